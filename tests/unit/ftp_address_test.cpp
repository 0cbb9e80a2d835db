#include "platform/inet/ftp_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace plat::ftp {
void PrintTo(const FtpAddress& a, std::ostream* os) {
    *os << "{user \"" << a.user << "\" password \"" << a.password << "\" host \"" << a.host
        << "\" folder \"" << a.folder << "\" port " << a.port << "}";
}
}  // namespace plat::ftp

namespace {

using plat::ftp::FtpAddress;
using plat::ftp::kAnonymousPassword;
using plat::ftp::kAnonymousUser;

FtpAddress Anonymous(std::string host, std::string folder) {
    return {std::string(kAnonymousUser), std::string(kAnonymousPassword), std::move(host),
            std::move(folder)};
}

FtpAddress WithPort(FtpAddress address, int port) {
    address.port = port;
    return address;
}

struct Row {
    const char* label;
    const char* address;
    std::optional<FtpAddress> expected;
    const char* shown;  // WithoutCredentials
};

TEST(FtpAddress, Grammar) {
    const std::vector<Row> rows = {
        {"01-anonymous with folder", "ftp://files.example.org/in/",
         Anonymous("files.example.org", "/in/"), "ftp://files.example.org/in/"},
        {"02-user and password", "ftp://jean:s3cret@10.0.0.5/in/",
         FtpAddress{"jean", "s3cret", "10.0.0.5", "/in/"}, "ftp://10.0.0.5/in/"},
        {"03-backslash appended by the run is removed", "ftp://jean:pw@host/in/\\",
         FtpAddress{"jean", "pw", "host", "/in/"}, "ftp://host/in/"},
        {"04-scheme in capitals", "FTP://Host/IN/", Anonymous("Host", "/IN/"), "ftp://Host/IN/"},
        {"05-no folder", "ftp://host", Anonymous("host", ""), "ftp://host"},
        {"06-root folder", "ftp://host/", Anonymous("host", "/"), "ftp://host/"},
        {"07-user without password keeps the anonymous password", "ftp://jean@host/in/",
         FtpAddress{"jean", std::string(kAnonymousPassword), "host", "/in/"}, "ftp://host/in/"},
        {"08-empty password", "ftp://jean:@host/", FtpAddress{"jean", "", "host", "/"},
         "ftp://host/"},
        {"09-credentials end at the last at sign", "ftp://me@corp:pa@ss@host/x/",
         FtpAddress{"me@corp", "pa@ss", "host", "/x/"}, "ftp://host/x/"},
        {"10-password may hold a colon", "ftp://u:a:b@host/", FtpAddress{"u", "a:b", "host", "/"},
         "ftp://host/"},
        {"11-colon after the at sign gives an empty password", "ftp://u@host/a:b/",
         FtpAddress{"u", "", "host", "/a:b/"}, "ftp://host/a:b/"},
        {"12-port after the host", "ftp://host:2121/in/", WithPort(Anonymous("host", "/in/"), 2121),
         "ftp://host:2121/in/"},
        {"12b-port with credentials", "ftp://u:p@127.0.0.1:9/in/",
         WithPort(FtpAddress{"u", "p", "127.0.0.1", "/in/"}, 9), "ftp://127.0.0.1:9/in/"},
        {"12c-port without folder", "ftp://u:p@host:65535",
         WithPort(FtpAddress{"u", "p", "host", ""}, 65535), "ftp://host:65535"},
        {"12d-no port after the colon stays in the host", "ftp://host:ab/in/",
         Anonymous("host:ab", "/in/"), "ftp://host:ab/in/"},
        {"12e-port out of range stays in the host", "ftp://host:70000/",
         Anonymous("host:70000", "/"), "ftp://host:70000/"},
        {"12f-empty port stays in the host", "ftp://host:/", Anonymous("host:", "/"),
         "ftp://host:/"},
        {"13-deep folder", "ftp://h/a/b/c/", Anonymous("h", "/a/b/c/"), "ftp://h/a/b/c/"},
        {"14-folder without final slash", "ftp://h/in", Anonymous("h", "/in"), "ftp://h/in"},
        {"15-1252 accents kept",
         "ftp://h/donn\xE9"
         "es/",
         Anonymous("h",
                   "/donn\xE9"
                   "es/"),
         "ftp://h/donn\xE9"
         "es/"},
        {"16-empty host", "ftp:///in/", Anonymous("", "/in/"), "ftp:///in/"},
        {"17-not an ftp address", "C:\\IMPORT\\", std::nullopt, "C:\\IMPORT\\"},
        {"18-http is not ftp", "http://host/in/", std::nullopt, "http://host/in/"},
        {"19-too short", "ftp:/", std::nullopt, "ftp:/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " | " + row.address);
        EXPECT_EQ(plat::ftp::ParseFtpAddress(row.address), row.expected);
        EXPECT_EQ(plat::ftp::WithoutCredentials(row.address), row.shown);
        EXPECT_EQ(plat::ftp::IsFtpAddress(row.address), row.expected.has_value());
    }
}

TEST(FtpAddress, WithoutPasswordKeepsTheUser) {
    const struct {
        const char* address;
        const char* shown;
    } rows[] = {
        {"ftp://lecteur:secret@127.0.0.1:2121/in/", "ftp://lecteur@127.0.0.1:2121/in/"},
        {"ftp://lecteur@host/in/", "ftp://lecteur@host/in/"},
        {"ftp://me@corp:pa@ss@host/x/", "ftp://me@corp@host/x/"},
        {"ftp://host/in/", "ftp://host/in/"},
        {"..\\import", "..\\import"},
    };
    for (const auto& row : rows) EXPECT_EQ(plat::ftp::WithoutPassword(row.address), row.shown);
}

TEST(FtpAddress, AnonymousPasswordIsEmailStyle) {
    const std::string_view password = kAnonymousPassword;
    const auto at = password.find('@');
    ASSERT_NE(at, std::string_view::npos);
    EXPECT_GT(at, 0u);
    EXPECT_LT(at + 1, password.size());
}

}  // namespace
