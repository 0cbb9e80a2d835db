// The drive and path chooser.
#include "dialogs/Lecteur.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/codepage.h"
#include "platform/headless/headless_backend.h"
#include "resources/resource.h"

namespace {

using Lines = std::vector<std::string>;
using plat::headless::Answer;
using plat::headless::AnswerKind;

Answer Choice(int index) {
    Answer answer;
    answer.kind = AnswerKind::DriveChooser;
    answer.index = index;
    return answer;
}

Answer Cancel() {
    Answer answer;
    answer.kind = AnswerKind::DriveChooser;
    answer.cancel = true;
    return answer;
}

std::string Utf8(const std::string& text1252) {
    return plat::Utf8FromCp1252(text1252);
}

TEST(LecteurTest, CandidatesAreShownAsTheOperatorReadsThem) {
    struct Row {
        const char* candidate;
        const char* shown;  // UTF-8
    };
    for (const Row& row : {
             Row{"C:", "C:\\ Lecteur invalide"},
             Row{"D:\\", "D:\\ Lecteur invalide"},
             Row{"q:/", "q:/ Lecteur invalide"},
             Row{"..\\import", "..\\import"},
             Row{"\\\\serveur\\partage\\", "\\\\serveur\\partage\\"},
             Row{"ftp://jean:secret@10.0.0.5/in/", "ftp://10.0.0.5/in/"},
             Row{"FTP://jean@10.0.0.5/in", "ftp://10.0.0.5/in/"},
             Row{"ftp://a@b@10.0.0.5", "ftp://10.0.0.5/"},
             Row{"ftp://10.0.0.5/in", "ftp://10.0.0.5/in/"},
             Row{"ftp://10.0.0.5/in/", "ftp://10.0.0.5/in/"},
             Row{"ftp:/x", "ftp:/x"},
         }) {
        EXPECT_EQ(Utf8(CLecteur::TexteCandidat(row.candidate)), row.shown) << row.candidate;
    }
}

TEST(LecteurTest, CandidatesThatWouldShowAlikeAreToldApart) {
    const struct {
        const char* name;
        std::vector<std::string> candidates;
        std::vector<std::string> shown;
    } cases[] = {
        {"distinct candidates keep their texts",
         {"..\\import", "ftp://lecteur:secret@127.0.0.1:2121/in/", "ftp://127.0.0.1/in/"},
         {"..\\import", "ftp://127.0.0.1:2121/in/", "ftp://127.0.0.1/in/"}},
        {"different users show their user",
         {"ftp://jean:a@host/in/", "ftp://paul:b@host/in/", "ftp://host/out/"},
         {"ftp://jean@host/in/", "ftp://paul@host/in/", "ftp://host/out/"}},
        {"only the password differs: the rank tells them apart",
         {"ftp://jean:a@host:2121/in", "..\\import", "ftp://jean:b@host:2121/in"},
         {"ftp://jean@host:2121/in/ (1)", "..\\import", "ftp://jean@host:2121/in/ (3)"}},
        {"an anonymous twin keeps its text, the other shows its user",
         {"ftp://host/in/", "ftp://jean:a@host/in/"},
         {"ftp://host/in/", "ftp://jean@host/in/"}},
        {"the same local folder twice",
         {"..\\import", "..\\import"},
         {"..\\import (1)", "..\\import (2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CLecteur::TextesCandidats(c.candidates), c.shown);
    }
}

TEST(LecteurTest, TheSystemRootShowsTheTypeOfItsFileSystem) {
    const std::string shown = Utf8(CLecteur::TexteCandidat("/"));
    EXPECT_EQ(shown.rfind("/ ", 0), 0u) << shown;
    EXPECT_EQ(shown.find("Lecteur invalide"), std::string::npos) << shown;
    const bool known = shown.find("Disque fixe") != std::string::npos ||
                       shown.find("Disque amovible") != std::string::npos ||
                       shown.find("Disque réseau") != std::string::npos ||
                       shown.find("Disque mémoire") != std::string::npos ||
                       shown.find("CD-ROM") != std::string::npos;
    EXPECT_TRUE(known) << shown;
}

class LecteurDialogTest : public ::testing::Test {
protected:
    void Show(std::vector<Answer> answers, int count = -1) {
        backend = std::make_unique<plat::headless::HeadlessBackend>(std::move(answers));
        plat::ui::ScopedBackend installed(*backend);
        dlg.NbDrives = count < 0 ? static_cast<int>(candidates.size()) : count;
        dlg.pCheminDrive = &candidates;
        result = dlg.DoModal();
    }

    std::vector<std::string> candidates{"..\\import", "ftp://u:p@127.0.0.1/in", "C:"};
    std::unique_ptr<plat::headless::HeadlessBackend> backend;
    CLecteur dlg;
    int result = 0;
};

TEST_F(LecteurDialogTest, ConfirmingReturnsTheIndexOfTheSelectedCandidate) {
    Show({Choice(1)});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dlg.bValide);
    EXPECT_EQ(dlg.NuLecteur, 1);
    EXPECT_EQ(backend->Lines(),
              Lines{"drive-chooser ..\\import | ftp://127.0.0.1/in/ | C:\\ Lecteur invalide"});
    // The caller's entries stay as they were: the run appends the backslash.
    EXPECT_EQ(candidates[2], "C:");
}

TEST_F(LecteurDialogTest, CancellingLeavesItUnconfirmed) {
    dlg.bValide = true;
    Show({Cancel()});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dlg.bValide);
}

TEST_F(LecteurDialogTest, WithoutCandidatesItDoesNotAppear) {
    Show({Choice(0)}, 0);
    EXPECT_FALSE(dlg.bValide);
    EXPECT_TRUE(backend->Lines().empty());
    EXPECT_EQ(backend->AnswersLeft(), 1u);

    candidates.clear();
    Show({Choice(0)}, 3);
    EXPECT_FALSE(dlg.bValide);
    EXPECT_TRUE(backend->Lines().empty());
}

TEST_F(LecteurDialogTest, OnlyNbDrivesCandidatesAreOffered) {
    Show({Choice(1)}, 2);
    EXPECT_EQ(backend->Lines(), Lines{"drive-chooser ..\\import | ftp://127.0.0.1/in/"});
    EXPECT_TRUE(dlg.bValide);
    EXPECT_EQ(dlg.NuLecteur, 1);
}

// A backend whose operator acts on the chooser by hand.
class ManualBackend : public plat::headless::HeadlessBackend {
public:
    std::function<void(CDialog&)> act;
    void RunModal(CDialog& dlg) override {
        dlg.RunInitDialog();
        if (dlg.IsOpen() && act) act(dlg);
        if (dlg.IsOpen()) dlg.PressButton(IDCANCEL);
    }
};

TEST(LecteurManualTest, ATypedTextIsAcceptedOnlyWhenItIsAShownCandidate) {
    std::vector<std::string> candidates{"..\\import", "..\\archives"};
    struct Row {
        const char* typed;
        bool accepted;
        int index;
    };
    for (const Row& row : {Row{"..\\elsewhere", false, 0}, Row{"", false, 0},
                           Row{"..\\ARCHIVES", true, 1}, Row{"..\\import", true, 0}}) {
        ManualBackend backend;
        plat::ui::ScopedBackend installed(backend);
        CLecteur dlg;
        dlg.NbDrives = 2;
        dlg.pCheminDrive = &candidates;
        bool stayedOpen = false;
        backend.act = [&](CDialog& d) {
            auto* combo = d.GetControl<CComboBox>(IDC_LECTEURS);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->GetCurSel(), 0);
            combo->InputText(row.typed);
            d.PressButton(IDOK);
            stayedOpen = d.IsOpen();
        };
        dlg.DoModal();
        EXPECT_EQ(dlg.bValide, row.accepted) << row.typed;
        EXPECT_EQ(stayedOpen, !row.accepted) << row.typed;
        if (row.accepted) {
            EXPECT_EQ(dlg.NuLecteur, row.index) << row.typed;
        }
    }
}

TEST(LecteurManualTest, RefreshingRefillsTheListAndSelectsTheFirstCandidateAgain) {
    std::vector<std::string> candidates{"..\\import", "..\\archives"};
    ManualBackend backend;
    plat::ui::ScopedBackend installed(backend);
    CLecteur dlg;
    dlg.NbDrives = 2;
    dlg.pCheminDrive = &candidates;
    backend.act = [&](CDialog& d) {
        auto* combo = d.GetControl<CComboBox>(IDC_LECTEURS);
        combo->InputSelect(1);
        candidates[0] = "ftp://x@10.1.1.1";
        d.PressButton(IDC_RAFRAICHIR);
        EXPECT_EQ(combo->Items(), (Lines{"ftp://10.1.1.1/", "..\\archives"}));
        EXPECT_EQ(combo->GetCurSel(), 0);
        combo->InputSelect(1);
        d.PressButton(IDOK);
    };
    dlg.DoModal();
    EXPECT_TRUE(dlg.bValide);
    EXPECT_EQ(dlg.NuLecteur, 1);
}

}  // namespace
