// The file picker on local folders and on FTP servers of 127.0.0.1.
#include "dialogs/LoadFile.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <functional>

#include "platform/codepage.h"
#include "platform/headless/headless_backend.h"
#include "platform/settings.h"
#include "resources/resource.h"
#include "tests/ftp/ftp_test_servers.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Rows = std::vector<LigneGrille>;

constexpr COLORREF kSelection = RGB(180, 180, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// 05/03/2024 14:07:09 and 06/03/2024 08:00:00, universal time.
constexpr long long kMarch5 = 1709647629;
constexpr long long kMarch6 = 1709712000;

void MakeFile(const fs::path& path, std::size_t size, long long time = kMarch5) {
    ftp_test::WriteFile(path, std::string(size, 'x'));
    const utimbuf times{static_cast<time_t>(time), static_cast<time_t>(time)};
    ::utime(path.c_str(), &times);
}

// Acts on the picker once it has opened, as an operator would.
class OperatorBackend : public plat::headless::HeadlessBackend {
public:
    std::function<void(CLoadFile&, CGrid&)> act;

    void RunModal(CDialog& dlg) override {
        dlg.RunInitDialog();
        auto& picker = dynamic_cast<CLoadFile&>(dlg);
        if (dlg.IsOpen() && act) act(picker, *dlg.GetControl<CGrid>(IDC_FICHIERS));
        if (dlg.IsOpen()) dlg.PressButton(IDCANCEL);
    }
};

Rows DataRows(const CGrid& grid) {
    Rows rows;
    for (int r = 1; r < grid.GetRows(); ++r)
        rows.push_back(
            {grid.GetTextMatrix(r, 0), grid.GetTextMatrix(r, 1), grid.GetTextMatrix(r, 2)});
    return rows;
}

std::vector<COLORREF> RowColours(const CGrid& grid, int row) {
    return {grid.GetCell(row, 0)->back, grid.GetCell(row, 1)->back, grid.GetCell(row, 2)->back};
}

std::string Text(const CDialog& dlg, int id) {
    return dlg.GetDlgItem(id)->GetWindowText();
}

class LoadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.ok());
        root = temp.path() / "IMPORT";
        MakeFile(root / "B.ZIP", 9, kMarch6);
        MakeFile(root / "A.ZIP", 10, kMarch5);
        MakeFile(root / "c.txt", 3);
        MakeFile(root / "ARCH" / "OLD.ZIP", 4);
        fs::create_directories(root / ".cache");
        start = root.string() + "\\";
        dlg.sPath = start;
        dlg.sExtension = "ZIP";
        dlg.bSubDirectory = true;
    }

    // Opens the picker, lets act work on it, and returns what DoModal gave.
    int Run(std::function<void(CLoadFile&, CGrid&)> act) {
        plat::ui::ScopedBackend installed(backend);
        backend.act = std::move(act);
        return dlg.DoModal();
    }

    ftp_test::TempFolder temp;
    fs::path root;
    std::string start;
    OperatorBackend backend;
    CLoadFile dlg;
};

TEST_F(LoadFileTest, ListsTheSubFoldersThenTheMatchingFilesWithSizesAndDates) {
    Run([&](CLoadFile& d, CGrid& grid) {
        EXPECT_EQ(DataRows(grid), (Rows{{"[ARCH]", "", ""},
                                        {"A.ZIP", "10", "05/03/2024 14:07:09"},
                                        {"B.ZIP", "9", "06/03/2024 08:00:00"}}));
        EXPECT_EQ(grid.GetTextMatrix(0, 0), "Nom");
        EXPECT_EQ(grid.GetTextMatrix(0, 1), "Taille (Octets)");
        EXPECT_EQ(grid.GetTextMatrix(0, 2), "Date");
        EXPECT_EQ(grid.GetCell(0, 1)->alignment, GRID_ALIGN_CENTER_CENTER);
        EXPECT_EQ(grid.GetCell(2, 1)->alignment, GRID_ALIGN_LEFT_TOP);
        EXPECT_EQ(grid.GetColWidth(0), 5100);
        EXPECT_EQ(grid.GetColWidth(2), 2000);
        EXPECT_EQ(grid.GetGridColor(), RGB(200, 200, 255));
        EXPECT_EQ(d.FirstFile, 1);
        EXPECT_EQ(d.NbFiles, 3);
        EXPECT_EQ(Text(d, IDC_CHEMIN), start);
        EXPECT_TRUE(d.GetDlgItem(IDC_CHEMIN)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_AUTO_MODIF)->IsWindowVisible());
    });
}

TEST_F(LoadFileTest, FoldersCanBeEnteredAndLeftButNotAboveTheStartFolder) {
    Run([&](CLoadFile& d, CGrid& grid) {
        EXPECT_EQ(grid.FindRow(0, "<-"), -1);
        grid.InputClick(1, 0);
        EXPECT_EQ(d.sCompletePath, start + "ARCH\\");
        EXPECT_EQ(Text(d, IDC_CHEMIN), start + "ARCH\\");
        EXPECT_EQ(DataRows(grid), (Rows{{"<-", "", ""}, {"OLD.ZIP", "4", "05/03/2024 14:07:09"}}));
        EXPECT_EQ(d.FilePosition, -1);
        grid.InputClick(1, 0);
        EXPECT_EQ(d.sCompletePath, start);
        EXPECT_EQ(grid.GetTextMatrix(1, 0), "[ARCH]");
        EXPECT_EQ(d.NbLevels, 0);
    });
}

TEST_F(LoadFileTest, APickedFileIsReturnedWithTheFolderItIsIn) {
    const int result = Run([&](CLoadFile&, CGrid& grid) {
        grid.InputClick(1, 0);
        grid.InputClick(grid.FindRow(0, "OLD.ZIP"), 2);
        EXPECT_EQ(RowColours(grid, 2), std::vector<COLORREF>(3, kSelection));
        EXPECT_EQ(RowColours(grid, 1), std::vector<COLORREF>(3, kWhite));
        dynamic_cast<CDialog&>(*grid.GetParent()).PressButton(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dlg.bValide);
    EXPECT_EQ(dlg.sFileName, "OLD.ZIP");
    EXPECT_EQ(dlg.sCompletePath, start + "ARCH\\");
}

TEST_F(LoadFileTest, OkWithoutAPickDoesNothingAndAnEditedNameIsReturned) {
    Run([&](CLoadFile& d, CGrid& grid) {
        d.PressButton(IDOK);
        EXPECT_TRUE(d.IsOpen());
        grid.InputClick(grid.FindRow(0, "B.ZIP"), 0);
        EXPECT_EQ(Text(d, IDC_NOM_FICHIER), "B.ZIP");
        grid.InputClick(grid.FindRow(0, "A.ZIP"), 0);
        d.GetControl<CEdit>(IDC_NOM_FICHIER)->InputText("AUTRE.ZIP");
        d.PressButton(IDOK);
    });
    EXPECT_TRUE(dlg.bValide);
    EXPECT_EQ(dlg.sFileName, "AUTRE.ZIP");
}

// Without a click, a typed name picks the row that shows it, without regard
// to case: a folder is entered, a file confirmed under its shown name; a
// name that no row shows keeps the picker open.
TEST_F(LoadFileTest, ATypedNameEntersAFolderOrConfirmsAListedFile) {
    Run([&](CLoadFile& d, CGrid& grid) {
        auto* nom = d.GetControl<CEdit>(IDC_NOM_FICHIER);
        for (const char* absent : {"NOPE.ZIP", "c.txt", "<-", "[ARCH]"}) {
            SCOPED_TRACE(absent);
            nom->InputText(absent);
            d.PressButton(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.sCompletePath, start);
        }
        nom->InputText("arch");
        d.PressButton(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.sCompletePath, start + "ARCH\\");
        EXPECT_EQ(DataRows(grid), (Rows{{"<-", "", ""}, {"OLD.ZIP", "4", "05/03/2024 14:07:09"}}));
        EXPECT_EQ(Text(d, IDC_NOM_FICHIER), "");
        nom->InputText("old.zip");
        d.PressButton(IDOK);
    });
    EXPECT_TRUE(dlg.bValide);
    EXPECT_EQ(dlg.sFileName, "OLD.ZIP");
    EXPECT_EQ(dlg.sCompletePath, start + "ARCH\\");
}

// After a click the name field is taken as it stands, emptied too.
TEST_F(LoadFileTest, AnEmptiedNameIsReturnedEmpty) {
    Run([&](CLoadFile& d, CGrid& grid) {
        grid.InputClick(grid.FindRow(0, "B.ZIP"), 0);
        d.GetControl<CEdit>(IDC_NOM_FICHIER)->InputText("");
        d.PressButton(IDOK);
    });
    EXPECT_TRUE(dlg.bValide);
    EXPECT_EQ(dlg.sFileName, "");
}

TEST_F(LoadFileTest, CancelLeavesItUnconfirmed) {
    EXPECT_EQ(Run([](CLoadFile&, CGrid& grid) { grid.InputClick(2, 0); }), IDCANCEL);
    EXPECT_FALSE(dlg.bValide);
}

TEST_F(LoadFileTest, ADoubleClickOnAFileConfirmsIt) {
    Run([&](CLoadFile&, CGrid& grid) {
        grid.InputDoubleClick(3, 0);  // nothing selected yet
        grid.InputClick(1, 0);        // into ARCH
        grid.InputDoubleClick(1, 0);  // the up row is no file
        grid.InputClick(1, 0);        // back
        grid.InputClick(3, 0);
        grid.InputDoubleClick(3, 0);
    });
    EXPECT_TRUE(dlg.bValide);
    EXPECT_EQ(dlg.sFileName, "B.ZIP");
    EXPECT_EQ(dlg.sCompletePath, start);
}

TEST_F(LoadFileTest, SortingKeepsTheFolderRowsAndTheSelectedFile) {
    MakeFile(root / "C.ZIP", 100, kMarch5 - 86400);
    Run([&](CLoadFile& d, CGrid& grid) {
        grid.InputClick(2, 0);  // A.ZIP
        grid.InputClick(0, 1);  // "Taille (Octets)"
        EXPECT_EQ(DataRows(grid), (Rows{{"[ARCH]", "", ""},
                                        {"B.ZIP", "9", "06/03/2024 08:00:00"},
                                        {"A.ZIP", "10", "05/03/2024 14:07:09"},
                                        {"C.ZIP", "100", "04/03/2024 14:07:09"}}));
        EXPECT_EQ(d.FilePosition, 2);
        EXPECT_EQ(RowColours(grid, 3), std::vector<COLORREF>(3, kSelection));
        EXPECT_EQ(RowColours(grid, 2), std::vector<COLORREF>(3, kWhite));
        grid.InputClick(0, 1);
        EXPECT_EQ(grid.GetTextMatrix(2, 0), "B.ZIP");
        grid.InputClick(0, 2);  // "Date": oldest first
        EXPECT_EQ(grid.GetTextMatrix(2, 0), "C.ZIP");
        EXPECT_EQ(grid.GetTextMatrix(4, 0), "B.ZIP");
        EXPECT_EQ(d.FilePosition, 2);
        grid.InputClick(0, 0);
        EXPECT_EQ(grid.GetTextMatrix(2, 0), "A.ZIP");
        EXPECT_EQ(RowColours(grid, 2), std::vector<COLORREF>(3, kSelection));
        EXPECT_TRUE(grid.IsWindowVisible());
        d.PressButton(IDOK);
    });
    EXPECT_EQ(dlg.sFileName, "A.ZIP");
}

TEST_F(LoadFileTest, FiltersChooseTheFilesAndTheirShownNames) {
    MakeFile(root / "J0412_1.TXT", 1);
    MakeFile(root / "J0412_2.TXT", 1);
    MakeFile(root / "j0999_1.txt", 1);
    MakeFile(root / "J0001.SIT", 1);
    MakeFile(root / "J0001.A.SIT", 1);
    // A folder that a template matches is listed with the files.
    fs::create_directories(root / "J0500_1.TXT");
    struct Row {
        const char* filter;
        std::vector<std::string> files;
    };
    for (const Row& row : {
             Row{"*",
                 {"A.ZIP", "B.ZIP", "c.txt", "J0001.A.SIT", "J0001.SIT", "J0412_1.TXT",
                  "J0412_2.TXT", "j0999_1.txt"}},
             Row{"txt", {"c.txt", "J0412_1.TXT", "J0412_2.TXT", "j0999_1.txt"}},
             Row{"J{id}_{n}.TXT", {"0412", "0500", "0999"}},
             // A local name is cut at its first ".".
             Row{"J*.SIT", {"J0001", "J0001"}},
         }) {
        CLoadFile picker;
        picker.sPath = start;
        picker.sExtension = row.filter;
        OperatorBackend operatorBackend;
        plat::ui::ScopedBackend installed(operatorBackend);
        operatorBackend.act = [&](CLoadFile& d, CGrid& grid) {
            std::vector<std::string> names;
            for (int r = d.FirstFile + 1; r <= d.NbFiles; ++r)
                names.push_back(grid.GetTextMatrix(r, 0));
            EXPECT_EQ(names, row.files) << row.filter;
            EXPECT_EQ(d.FirstFile, 0) << "no folder rows without bSubDirectory";
        };
        picker.DoModal();
    }
}

TEST_F(LoadFileTest, AFolderWithNothingToListSaysSoAndCloses) {
    plat::headless::HeadlessBackend scripted;
    plat::ui::ScopedBackend installed(scripted);
    fs::create_directories(temp.path() / "EMPTY" / ".hidden");
    dlg.sPath = (temp.path() / "EMPTY").string() + "\\";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.bValide);
    EXPECT_EQ(scripted.Lines(), (Lines{"file-picker " + dlg.sPath, "message Absence de fichier"}));

    dlg.sPath = (temp.path() / "MISSING").string() + "\\";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(scripted.Lines().back(), "message Absence de fichier");
}

TEST_F(LoadFileTest, AScriptedOperatorEntersPicksAndEdits) {
    plat::headless::Answer answer;
    answer.kind = plat::headless::AnswerKind::FilePicker;
    answer.picker.enter = {"ARCH"};
    answer.picker.pick = "OLD.ZIP";
    answer.picker.edit = "OLD2.ZIP";
    plat::headless::HeadlessBackend scripted({answer});
    plat::ui::ScopedBackend installed(scripted);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(scripted.Lines(), Lines{"file-picker " + start});
    EXPECT_EQ(dlg.sFileName, "OLD2.ZIP");
    EXPECT_EQ(dlg.sCompletePath, start + "ARCH\\");
}

TEST_F(LoadFileTest, TwentyLevelsDeepNoFolderIsListed) {
    fs::path deep = root / "ARCH";
    for (int i = 1; i <= 21; ++i) deep /= std::string(1, 'L') + std::to_string(i);
    MakeFile(deep.parent_path() / "HERE.ZIP", 1);  // at level 21 below the start
    MakeFile(deep / "DEEPER.ZIP", 1);
    Run([&](CLoadFile& d, CGrid& grid) {
        grid.InputClick(grid.FindRow(0, "[ARCH]"), 0);
        for (int i = 1; i < 20; ++i)
            grid.InputClick(grid.FindRow(0, "[L" + std::to_string(i) + "]"), 0);
        EXPECT_EQ(d.NbLevels, 20);
        EXPECT_EQ(DataRows(grid), (Rows{{"<-", "", ""}}));
        grid.InputClick(1, 0);
        EXPECT_EQ(d.NbLevels, 19);
        EXPECT_EQ(grid.GetTextMatrix(2, 0), "[L19]");
    });
}

TEST_F(LoadFileTest, CaptionButtonAndCheckBoxFollowTheCaller) {
    dlg.sTitre = plat::Cp1252FromUtf8("Sélection de titre à importer");
    dlg.IdValidation = 164;
    dlg.bAskAutoModif = true;
    dlg.bAutoModif = 1;
    Run([&](CLoadFile& d, CGrid&) {
        EXPECT_EQ(d.GetWindowText(), dlg.sTitre);
        EXPECT_EQ(Text(d, IDOK), "Absence de fichier");
        auto* check = d.GetControl<CButton>(IDC_AUTO_MODIF);
        EXPECT_TRUE(check->IsWindowVisible());
        EXPECT_TRUE(check->IsWindowEnabled());
        EXPECT_EQ(check->GetCheck(), 1);
        check->InputCheck(0);
        d.GetControl<CGrid>(IDC_FICHIERS)->InputClick(2, 0);
        d.PressButton(IDOK);
    });
    EXPECT_EQ(dlg.bAutoModif, 0);
}

TEST(LoadFileFtpAddressTest, AStartAddressDeeperThanTwentyLevelsListsNothing) {
    plat::headless::HeadlessBackend scripted;
    plat::ui::ScopedBackend installed(scripted);
    CLoadFile dlg;
    std::string folders;
    for (char level = 'a'; level <= 'u'; ++level) folders += std::string(1, level) + "/";
    dlg.sPath = "ftp://u:p@127.0.0.1/" + folders;
    dlg.sExtension = "ZIP";
    dlg.bSubDirectory = true;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.NbLevels, CLoadFile::kNiveauxMax);
    EXPECT_EQ(scripted.Lines(), (Lines{"file-picker ftp://127.0.0.1/" + folders.substr(0, 40),
                                       "message Absence de fichier"}));
}

// The picker opened on the ZIP files of an address where no server answers.
void OpenWhereNoServerAnswers(CLoadFile& dlg, const std::string& address) {
    dlg.sPath = address;
    dlg.sExtension = "ZIP";
    dlg.bSubDirectory = true;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Every name between two "/" of the start address is a level, an empty one
// too.
TEST(LoadFileFtpAddressTest, AnEmptyLevelOfTheStartAddressIsKept) {
    plat::headless::HeadlessBackend scripted;
    plat::ui::ScopedBackend installed(scripted);
    CLoadFile dlg;
    OpenWhereNoServerAnswers(dlg, "ftp://u:p@127.0.0.1:9/in//LOT1");
    EXPECT_EQ(dlg.NbLevels, 3);
    EXPECT_EQ(dlg.sSubDirectory[1], "");
    ASSERT_FALSE(scripted.Lines().empty());
    EXPECT_EQ(scripted.Lines()[0], "file-picker ftp://127.0.0.1:9/in//LOT1/");
}

// Keeps the type of every message box.
class TypedBackend : public plat::headless::HeadlessBackend {
public:
    std::vector<UINT> types;
    int MessageBox(CWnd* owner, std::string_view text, std::string_view caption,
                   UINT type) override {
        types.push_back(type);
        return HeadlessBackend::MessageBox(owner, text, caption, type);
    }
};

// Each of the folder's two listings fails on its own and says so.
// One failure, one message: the first listing that fails ends the listings,
// and no "Absence de fichier" follows what the server failed at.
TEST(LoadFileFtpAddressTest, AServerThatCannotBeReachedIsToldOnce) {
    TypedBackend scripted;
    plat::ui::ScopedBackend installed(scripted);
    CLoadFile dlg;
    // Port 9 of the address, where nothing answers.
    OpenWhereNoServerAnswers(dlg, "ftp://u:p@127.0.0.1:9/in/");
    ASSERT_EQ(scripted.Lines().size(), 2u);
    EXPECT_EQ(scripted.Lines()[0], "file-picker ftp://127.0.0.1:9/in/");
    EXPECT_EQ(scripted.Lines()[1].rfind("message ", 0), 0u);
    EXPECT_NE(scripted.Lines()[1].find("127.0.0.1"), std::string::npos) << scripted.Lines()[1];
    EXPECT_EQ(scripted.types, (std::vector<UINT>{MB_OK | MB_ICONEXCLAMATION}));
    EXPECT_TRUE(dlg.bEchecFtp);
}

// ---- FTP folders ----

const plat::InternetTimeouts kShortTimeouts{5, 5, 3};
const std::string kAccentedFolder1252 = "\xC9t\xE9 2024";  // "Été 2024"

class LoadFileFtpTest : public ftp_test::ServerSuite<LoadFileFtpTest> {
public:
    static ftp_test::Server StartServer(const fs::path& folder) {
        const fs::path root = folder / "root";
        MakeFile(root / "in" / "data" / "a b.ZIP", 1234, kMarch5);
        MakeFile(root / "in" / "data" / "J0412_1.TXT", 5, kMarch6);
        MakeFile(root / "in" / "data" / "J0412_2.TXT", 5, kMarch6);
        MakeFile(root / "in" / "data" / "sub" / "X.ZIP", 7, kMarch6);
        MakeFile(root / "in" / "data" / plat::Utf8FromCp1252(kAccentedFolder1252) / "Y.ZIP", 1);
        MakeFile(root / "in" / "top.ZIP", 1);
        return ftp_test::StartPyftpdlib(root, "jean", "secret", folder / "pyftpdlib.log");
    }

protected:
    void SetUp() override {
        ServerSuite::SetUp();
        if (!ServerReady()) return;
        port_ = std::make_unique<ftp_test::ScopedPortOverride>(server_->port);
        dlg.m_Session.SetTimeouts(kShortTimeouts);
        dlg.sExtension = "ZIP";
        dlg.bSubDirectory = true;
    }

    std::unique_ptr<ftp_test::ScopedPortOverride> port_;
    CLoadFile dlg;
};

TEST_F(LoadFileFtpTest, OpensAtTheAddressFolderAndNeverShowsTheCredentials) {
    // The run appends a backslash to every candidate folder.
    dlg.sPath = "ftp://jean:secret@127.0.0.1/in/data\\";
    OperatorBackend backend;
    plat::ui::ScopedBackend installed(backend);
    backend.act = [&](CLoadFile& d, CGrid& grid) {
        EXPECT_EQ(d.sPath, "ftp://jean:secret@127.0.0.1/");
        EXPECT_EQ(d.NbLevels, 2);
        EXPECT_EQ(d.NbBaseLevels, 2);
        EXPECT_EQ(Text(d, IDC_CHEMIN), "ftp://127.0.0.1/in/data/");
        EXPECT_EQ(d.GetScriptDescription(), "ftp://127.0.0.1/in/data/");
        // Names in order without regard to case: "s" comes before "É".
        EXPECT_EQ(DataRows(grid), (Rows{{"[sub]", "", ""},
                                        {"[" + kAccentedFolder1252 + "]", "", ""},
                                        {"a b.ZIP", "1234", "05/03/2024 14:07:09"}}));
        grid.InputClick(grid.FindRow(0, "[sub]"), 0);
        EXPECT_EQ(Text(d, IDC_CHEMIN), "ftp://127.0.0.1/in/data/sub/");
        EXPECT_EQ(DataRows(grid), (Rows{{"<-", "", ""}, {"X.ZIP", "7", "06/03/2024 08:00:00"}}));
        grid.InputClick(1, 0);
        EXPECT_EQ(grid.FindRow(0, "<-"), -1) << "no way above the start folder";
        grid.InputClick(grid.FindRow(0, "[" + kAccentedFolder1252 + "]"), 0);
        EXPECT_EQ(grid.GetTextMatrix(2, 0), "Y.ZIP");
        grid.InputClick(2, 0);
        d.PressButton(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.sFileName, "Y.ZIP");
    EXPECT_EQ(dlg.sCompletePath,
              "ftp://jean:secret@127.0.0.1/in/data/" + kAccentedFolder1252 + "/");
    for (const std::string& line : backend.Lines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(LoadFileFtpTest, TemplatesShowTheIdentifiers) {
    dlg.sPath = "ftp://jean:secret@127.0.0.1/in/data/";
    dlg.sExtension = "J{id}_{n}.TXT";
    dlg.bSubDirectory = false;
    OperatorBackend backend;
    plat::ui::ScopedBackend installed(backend);
    backend.act = [&](CLoadFile&, CGrid& grid) {
        EXPECT_EQ(DataRows(grid), (Rows{{"0412", "5", "06/03/2024 08:00:00"}}));
    };
    dlg.DoModal();
}

TEST_F(LoadFileFtpTest, ARefusedLoginOrAMissingFolderIsToldOnceThenNothingIsListed) {
    const struct {
        const char* address;
        const char* what;  // in the message
    } cases[] = {
        {"ftp://jean:wrong@127.0.0.1/in/", "mot de passe"},
        {"ftp://jean:secret@127.0.0.1/nowhere/", "nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        plat::headless::HeadlessBackend scripted;
        plat::ui::ScopedBackend installed(scripted);
        dlg.sPath = c.address;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(scripted.Lines().size(), 2u);
        EXPECT_EQ(scripted.Lines()[1].rfind("message ", 0), 0u);
        EXPECT_NE(scripted.Lines()[1].find("127.0.0.1"), std::string::npos) << scripted.Lines()[1];
        EXPECT_NE(scripted.Lines()[1].find(c.what), std::string::npos) << scripted.Lines()[1];
        EXPECT_EQ(scripted.Transcript().find("wrong"), std::string::npos);
        EXPECT_TRUE(dlg.bEchecFtp);
    }
}

TEST(LoadFileFtpVsftpdTest, ListsAnAnonymousServerThatHasOnlyLIST) {
    ftp_test::TempFolder folder;
    const fs::path root = folder.path() / "root";
    MakeFile(root / "in" / "SET 1.ZIP", 321, kMarch5);
    fs::create_directories(root / "in" / "Old Sets");
    fs::permissions(root / "in", fs::perms(0555));
    fs::permissions(root, fs::perms(0555));
    ftp_test::Server server = ftp_test::StartVsftpd(root, folder.path());
    if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;
    ASSERT_TRUE(server.failure.empty()) << server.failure;
    ftp_test::ScopedPortOverride port(server.port);

    CLoadFile dlg;
    dlg.m_Session.SetTimeouts(kShortTimeouts);
    dlg.sPath = "ftp://127.0.0.1/in";
    dlg.sExtension = "zip";
    dlg.bSubDirectory = true;
    OperatorBackend backend;
    plat::ui::ScopedBackend installed(backend);
    backend.act = [&](CLoadFile& d, CGrid& grid) {
        EXPECT_EQ(d.sPath, "ftp://127.0.0.1/");
        EXPECT_EQ(DataRows(grid),
                  (Rows{{"[Old Sets]", "", ""}, {"SET 1.ZIP", "321", "05/03/2024 14:07:09"}}));
        grid.InputClick(2, 0);
        d.PressButton(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.sCompletePath, "ftp://127.0.0.1/in/");
    EXPECT_EQ(dlg.sFileName, "SET 1.ZIP");
}

TEST(LoadFileFtpBadServerTest, AListingThatNeverComesEndsWithOneMessage) {
    ftp_test::TempFolder folder;
    ftp_test::Server server = ftp_test::StartSlowServer("stall-list", folder.path() / "log");
    if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;
    ASSERT_TRUE(server.failure.empty()) << server.failure;
    ftp_test::ScopedPortOverride port(server.port);

    plat::headless::HeadlessBackend scripted;
    plat::ui::ScopedBackend installed(scripted);
    CLoadFile dlg;
    dlg.m_Session.SetTimeouts({3, 3, 2});
    dlg.sPath = "ftp://127.0.0.1/in/";
    dlg.sExtension = "TXT";
    dlg.bSubDirectory = true;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(scripted.Lines().size(), 2u);
    EXPECT_EQ(scripted.Lines()[1].rfind("message ", 0), 0u);
}

TEST(LoadFileFtpBadServerTest, FolderNamesWithBlanksFromADosListing) {
    ftp_test::TempFolder folder;
    ftp_test::Server server = ftp_test::StartSlowServer("normal", folder.path() / "log");
    if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;
    ASSERT_TRUE(server.failure.empty()) << server.failure;
    ftp_test::ScopedPortOverride port(server.port);

    OperatorBackend backend;
    plat::ui::ScopedBackend installed(backend);
    CLoadFile dlg;
    dlg.m_Session.SetTimeouts({3, 3, 2});
    dlg.sPath = "ftp://127.0.0.1/in/";
    dlg.sExtension = "TXT";
    dlg.bSubDirectory = true;
    backend.act = [&](CLoadFile&, CGrid& grid) {
        EXPECT_EQ(grid.GetTextMatrix(1, 0), "[Old Sets]");
        EXPECT_EQ(grid.GetTextMatrix(2, 0), "J0412_1.TXT");
        EXPECT_EQ(grid.GetTextMatrix(2, 1), "1000");
    };
    dlg.DoModal();
}

}  // namespace
