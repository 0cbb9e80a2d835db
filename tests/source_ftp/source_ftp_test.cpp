// Whole import runs whose set comes from an FTP server of 127.0.0.1, run by
// quervane-scenario with the server's port as "ftp_port". Each run is
// checked against its transcript and against the same run made from a local
// copy of the server's folder: the base files must be the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ftp/ftp_test_servers.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using ftp_test::ReadFile;
using ftp_test::WriteFile;

const fs::path kSets = fs::path(QUERVANE_SOURCE_DIR) / "tests" / "source_ftp" / "sets";

// The statuses of a template set's conversion, after the picker.
const Lines kConversion{"status Lecture du fichier descriptif",
                        "status lecture des titres",
                        "status lecture des editions",
                        "status lecture des voitures  ",
                        "status lecture des lots",
                        "status lecture des journaux",
                        "status Lecture du routage: RA123400     ",
                        "status lecture des libelles de sac",
                        "status FIN NORMALE"};

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
    return files;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& [name, content] : Files(folder)) names.push_back(name);
    return names;
}

// One scenario folder: the set's configuration and data, its "in" folder
// copied as "import" (the local candidate), donnees.ini and script.json.
class Scenario {
public:
    Scenario(const std::string& set, const std::string& donnees, const std::string& answers,
             int ftpPort) {
        const fs::path from = kSets / set;
        for (const char* part : {"config", "data", "TEMP"})
            if (fs::exists(from / part))
                fs::copy(from / part, root() / part, fs::copy_options::recursive);
        fs::copy(from / "in", root() / "import", fs::copy_options::recursive);
        fs::create_directories(root() / "work");
        fs::create_directories(root() / "TEMP");
        WriteFile(root() / "config" / "donnees.ini", donnees);
        std::ostringstream script;
        script << "{\"now\": \"2026-12-07T09:30:00\", \"ftp_port\": " << ftpPort
               << ", \"answers\": " << answers << "}";
        WriteFile(root() / "script.json", script.str());
    }

    // Runs the import; the runner's exit status.
    int Run() const {
        std::string command = "'";
        command.append(QUERVANE_SCENARIO).append("' '").append(root().string());
        command.append("' >/dev/null 2>&1");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Lines Transcript() const {
        Lines lines;
        std::istringstream text(ReadFile(root() / "transcript.txt"));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    fs::path root() const { return folder_.path(); }

private:
    ftp_test::TempFolder folder_;
};

void ExpectSameBase(const Scenario& ftp, const Scenario& local) {
    const auto data = Files(ftp.root() / "data");
    EXPECT_GT(data.size(), 2u) << "no base files were written";
    EXPECT_EQ(data, Files(local.root() / "data"));
    EXPECT_EQ(Files(ftp.root() / "work"), Files(local.root() / "work"));
}

// A folder that the FTP servers serve: "in" holds the set's "in" folder.
fs::path ServedCopy(const ftp_test::TempFolder& folder, const std::string& set) {
    const fs::path root = folder.path() / "served";
    fs::create_directories(root);
    fs::copy(kSets / set / "in", root / "in", fs::copy_options::recursive);
    return root;
}

TEST(SourceFtpTest, ATemplateSetIsFetchedUntilTheFirstMissingNumberAndConverted) {
    ftp_test::TempFolder serverFolder;
    const fs::path served = ServedCopy(serverFolder, "template");
    ftp_test::Server server =
        ftp_test::StartPyftpdlib(served, "jean", "secret", serverFolder.path() / "log");
    if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;
    ASSERT_TRUE(server.failure.empty()) << server.failure;

    const std::string donnees = "J{id}_{n}.TXT\r\n..\\import\r\nftp://jean:secret@127.0.0.1/in\r\n";
    Scenario ftp("template", donnees,
                 R"([{"drive-chooser": 1}, {"file-picker": {"pick": "0412"}}])", server.port);
    Scenario local("template", donnees,
                   R"([{"drive-chooser": 0}, {"file-picker": {"pick": "0412"}}])", server.port);
    ASSERT_EQ(ftp.Run(), 0);
    ASSERT_EQ(local.Run(), 0);

    EXPECT_EQ(ftp.Transcript(), Concat({"status ", "drive-chooser ..\\import | ftp://127.0.0.1/in/",
                                        "file-picker ftp://127.0.0.1/in/"},
                                       kConversion));
    const Lines expected{"J0412_1.TXT", "J0412_2.TXT", "J0412_3.TXT",
                         "J0412_4.TXT", "J0412_5.TXT", "J0412_6.TXT"};
    EXPECT_EQ(Names(ftp.root() / "TEMP"), expected);
    for (const std::string& name : expected)
        EXPECT_EQ(ReadFile(ftp.root() / "TEMP" / name), ReadFile(served / "in" / name)) << name;
    ExpectSameBase(ftp, local);
    EXPECT_EQ(ReadFile(ftp.root() / "transcript.txt").find("secret"), std::string::npos);
}

// Candidates that name the server's port themselves: the script's default
// port leads nowhere (port 9), so only the address's port can reach the
// server. Two candidates differ only by their password: the chooser tells
// them apart by their rank, the right one converts the set, the wrong one
// is refused once and the run fails.
TEST(SourceFtpTest, ACandidateWithItsPortAndCredentialsWorksAndAWrongPasswordFailsOnce) {
    ftp_test::TempFolder serverFolder;
    const fs::path served = ServedCopy(serverFolder, "template");
    ftp_test::Server server =
        ftp_test::StartPyftpdlib(served, "jean", "secret", serverFolder.path() / "log");
    if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;
    ASSERT_TRUE(server.failure.empty()) << server.failure;

    const std::string address = "127.0.0.1:" + std::to_string(server.port) + "/in/";
    const std::string donnees =
        "J{id}_{n}.TXT\r\nftp://jean:faux@" + address + "\r\nftp://jean:secret@" + address + "\r\n";
    const std::string chooser =
        "drive-chooser ftp://jean@" + address + " (1) | ftp://jean@" + address + " (2)";
    constexpr int kNowhere = 9;
    Scenario right("template", donnees,
                   R"([{"drive-chooser": 1}, {"file-picker": {"pick": "0412"}}])", kNowhere);
    ASSERT_EQ(right.Run(), 0);
    EXPECT_EQ(right.Transcript(),
              Concat({"status ", chooser, "file-picker ftp://" + address}, kConversion));

    Scenario wrong("template", donnees,
                   R"([{"drive-chooser": 0}, {"file-picker": {"pick": "0412"}}])", kNowhere);
    ASSERT_EQ(wrong.Run(), 0);
    const Lines transcript = wrong.Transcript();
    ASSERT_EQ(transcript.size(), 5u);
    EXPECT_EQ(transcript[1], chooser);
    EXPECT_EQ(transcript[3].rfind("message Identification refus", 0), 0u) << transcript[3];
    EXPECT_EQ(transcript[4], "status Echec de l'importation");
    for (const Scenario* run : {&right, &wrong}) {
        const std::string text = ReadFile(run->root() / "transcript.txt");
        EXPECT_EQ(text.find("secret"), std::string::npos);
        EXPECT_EQ(text.find("faux"), std::string::npos);
    }
}

// vsftpd lists with LIST only, to anonymous users; the archive sits in a
// folder whose name has a blank and accents, and is itself named with a
// blank.
TEST(SourceFtpTest, AnArchiveInAnAccentedFolderIsFetchedExtractedAndConverted) {
    ftp_test::TempFolder serverFolder;
    const fs::path served = ServedCopy(serverFolder, "zip");
    const std::string folder = "\xC3\x89t\xC3\xA9 2024";  // "Été 2024"
    fs::create_directories(served / "in" / folder);
    fs::rename(served / "in" / "SET 1.ZIP", served / "in" / folder / "SET 1.ZIP");
    fs::permissions(served / "in" / folder, fs::perms(0555));
    fs::permissions(served / "in", fs::perms(0555));
    fs::permissions(served, fs::perms(0555));
    ftp_test::Server server = ftp_test::StartVsftpd(served, serverFolder.path());
    if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;
    ASSERT_TRUE(server.failure.empty()) << server.failure;

    const std::string donnees = "ZIP\r\n..\\import\r\nftp://127.0.0.1/in/\r\n";
    const std::string answers =
        R"({"file-picker": {"enter": [")" + folder + R"("], "pick": "SET 1.ZIP"}}])";
    Scenario ftp("zip", donnees, R"([{"drive-chooser": 1}, )" + answers, server.port);
    fs::create_directories(ftp.root() / "import" / folder);
    Scenario local("zip", donnees, R"([{"drive-chooser": 0}, )" + answers, server.port);
    fs::create_directories(local.root() / "import" / folder);
    fs::rename(local.root() / "import" / "SET 1.ZIP",
               local.root() / "import" / folder / "SET 1.ZIP");
    ASSERT_EQ(ftp.Run(), 0);
    ASSERT_EQ(local.Run(), 0);

    const Lines transcript = ftp.Transcript();
    ASSERT_GE(transcript.size(), 4u);
    EXPECT_EQ(transcript[1], "drive-chooser ..\\import | ftp://127.0.0.1/in/");
    EXPECT_EQ(transcript[2], "file-picker ftp://127.0.0.1/in/");
    EXPECT_EQ(transcript[3], "status Extraction du fichier zippé");
    EXPECT_EQ(transcript.back(), "status FIN NORMALE");
    // What an earlier run left went before the download; the fetched archive
    // stays, and the extracted set was deleted at the end.
    EXPECT_EQ(Names(ftp.root() / "TEMP"), (Lines{"SET 1.ZIP"}));
    ExpectSameBase(ftp, local);
}

// The template set served to "jean" for the picker's two listings, with the
// transfer's login refused.
struct LimitedServer {
    LimitedServer() {
        const fs::path served = ServedCopy(folder, "template");
        const fs::path script =
            fs::path(QUERVANE_SOURCE_DIR) / "tests" / "source_ftp" / "limited_login_server.py";
        int out = -1;
        process = ftp_test::Process::Spawn(
            {ftp_test::kPython, script.string(), served.string(), "jean", "secret", "2"},
            folder.path() / "log", &out);
        if (process) port = ftp_test::ReadAnnouncedPort(out, 10000);
    }

    ftp_test::TempFolder folder;
    std::unique_ptr<ftp_test::Process> process;
    int port = 0;
};

// The picker's listings log in; the transfer's login is refused. The
// operator is told once, and the run fails there: what an earlier run left
// in "..\TEMP\" is not taken for the set.
TEST(SourceFtpTest, ARefusedLoginAtTheTransferIsToldOnceAndTheRunFails) {
    const LimitedServer server;
    ASSERT_TRUE(server.process);
    if (server.port == 0) GTEST_SKIP() << "the limited server did not start (pyftpdlib?)";
    const int port = server.port;

    const std::string donnees = "J{id}_{n}.TXT\r\nftp://jean:secret@127.0.0.1/in/\r\n";
    Scenario ftp("template", donnees,
                 R"([{"drive-chooser": 0}, {"file-picker": {"pick": "0412"}}])", port);
    for (const auto& entry : fs::directory_iterator(ftp.root() / "import"))
        if (entry.path().filename().string().rfind("J0412_", 0) == 0)
            fs::copy(entry.path(), ftp.root() / "TEMP" / entry.path().filename());
    ASSERT_EQ(ftp.Run(), 0);

    const Lines transcript = ftp.Transcript();
    ASSERT_EQ(transcript.size(), 5u);
    EXPECT_EQ(transcript[2], "file-picker ftp://127.0.0.1/in/");
    EXPECT_EQ(transcript[3].rfind("message Identification refus", 0), 0u) << transcript[3];
    EXPECT_NE(transcript[3].find("127.0.0.1"), std::string::npos) << transcript[3];
    EXPECT_EQ(transcript[4], "status Echec de l'importation");
    EXPECT_EQ(ReadFile(ftp.root() / "transcript.txt").find("secret"), std::string::npos);
}

// A refused login on a machine where no run has staged anything yet: the
// operator is told, and no staging folder is left behind for nothing.
TEST(SourceFtpTest, ARefusedLoginCreatesNoStagingFolder) {
    const LimitedServer server;
    ASSERT_TRUE(server.process);
    if (server.port == 0) GTEST_SKIP() << "the limited server did not start (pyftpdlib?)";
    const int port = server.port;

    Scenario ftp("template", "J{id}_{n}.TXT\r\nftp://jean:secret@127.0.0.1/in/\r\n",
                 R"([{"drive-chooser": 0}, {"file-picker": {"pick": "0412"}}])", port);
    fs::remove_all(ftp.root() / "TEMP");
    ASSERT_EQ(ftp.Run(), 0);

    const Lines transcript = ftp.Transcript();
    ASSERT_GE(transcript.size(), 4u);
    EXPECT_EQ(transcript[3].rfind("message ", 0), 0u) << transcript[3];
    EXPECT_FALSE(fs::exists(ftp.root() / "TEMP"));
}

// A server that closes the connection in the middle of the file: one
// message, no partial file, and the run fails there.
TEST(SourceFtpTest, AServerClosingMidFileIsToldOnceAndLeavesNoPartialFile) {
    ftp_test::TempFolder serverFolder;
    ftp_test::Server server =
        ftp_test::StartSlowServer("close-mid-file", serverFolder.path() / "log");
    if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;
    ASSERT_TRUE(server.failure.empty()) << server.failure;

    Scenario ftp("template", "J{id}_{n}.TXT\r\nftp://127.0.0.1/in/\r\n",
                 R"([{"drive-chooser": 0}, {"file-picker": {"pick": "0412"}}])", server.port);
    ASSERT_EQ(ftp.Run(), 0);
    const Lines transcript = ftp.Transcript();
    ASSERT_GE(transcript.size(), 4u);
    EXPECT_EQ(transcript[2], "file-picker ftp://127.0.0.1/in/");
    EXPECT_EQ(transcript[3].rfind("message ", 0), 0u) << transcript[3];
    EXPECT_NE(transcript[3].find("/in/J0412_1.TXT"), std::string::npos) << transcript[3];
    int ftpMessages = 0;
    for (const std::string& line : transcript)
        ftpMessages += line.rfind("message ", 0) == 0 && line.find("FTP") != std::string::npos;
    EXPECT_EQ(ftpMessages, 1) << "the transfer's failure is told once";
    EXPECT_EQ(transcript.back(), "status Echec de l'importation");
    EXPECT_EQ(transcript.size(), 5u);
    EXPECT_TRUE(Names(ftp.root() / "TEMP").empty());
}

}  // namespace
