#include "platform/inet/ftp_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace plat::ftp {
void PrintTo(const FtpAddress& a, std::ostream* os) {
    *os << "{user \"" << a.user << "\" password \"" << a.password << "\" host \"" << a.host
        << "\" folder \"" << a.folder << "\"}";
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
        {"12-colon without credentials is part of the host", "ftp://host:2121/in/",
         Anonymous("host:2121", "/in/"), "ftp://host:2121/in/"},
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

TEST(FtpAddress, AnonymousPasswordIsEmailStyle) {
    const std::string_view password = kAnonymousPassword;
    const auto at = password.find('@');
    ASSERT_NE(at, std::string_view::npos);
    EXPECT_GT(at, 0u);
    EXPECT_LT(at + 1, password.size());
}

}  // namespace
