#include "dialogs/LoadFile.h"

#include "platform/fs/fs.h"
#include "platform/inet/ftp_address.h"
#include "platform/ui/message_box.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kCouleurLignes = RGB(200, 200, 255);
constexpr COLORREF kCouleurSelection = RGB(180, 180, 255);
constexpr COLORREF kBlanc = RGB(255, 255, 255);
constexpr long kLargeurs[3] = {5100, 2000, 2000};
constexpr const char* kLigneRetour = "<-";

LigneGrille LigneDossier(const std::string& nom) {
    return {"[" + nom + "]", "", ""};
}

LigneGrille LigneFichier(std::string nom, long long taille, long long date) {
    return {std::move(nom), std::to_string(taille), TexteDate(date)};
}

}  // namespace

CLoadFile::CLoadFile(CWnd* pParent) : CDialog(IDD_LOADFILE, pParent) {
    Bind(IDC_FICHIERS, plat::ui::Event::Clicked, &CLoadFile::OnClickFichiers);
    Bind(IDC_FICHIERS, plat::ui::Event::DoubleClicked, &CLoadFile::OnDblClickFichiers);
}

CLoadFile::~CLoadFile() = default;

void CLoadFile::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NOM_FICHIER, sFileName);
    DDX_Text(pDX, IDC_CHEMIN, sCompletePath);
    DDX_Check(pDX, IDC_AUTO_MODIF, bAutoModif);
}

std::string CLoadFile::GetScriptDescription() const {
    return plat::ftp::WithoutCredentials(sCompletePath);
}

bool CLoadFile::EstFtp() const {
    return plat::ftp::IsFtpAddress(sPath);
}

CGrid* CLoadFile::Grille() const {
    return GetControl<CGrid>(IDC_FICHIERS);
}

bool CLoadFile::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!sTitre.empty()) SetWindowText(sTitre);
    if (IdValidation != 0) {
        if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(LoadString(IdValidation));
    }
    if (bSubDirectory) {
        if (CWnd* chemin = GetDlgItem(IDC_CHEMIN)) chemin->ShowWindow(SW_SHOW);
    }
    PreparerGrille();

    bValide = false;
    bEchecFtp = false;
    NbLevels = 0;
    if (EstFtp()) PreparerNiveauxFtp();
    NbBaseLevels = NbLevels;

    FillGrid();
    if (NbFiles == 0) {
        // A failed listing has said what failed: no folder is empty then.
        if (!bEchecFtp) AfxMessageBox(IDS_ABSENCE_FICHIER);
        EndDialog(IDCANCEL);
        return true;
    }
    if (bAskAutoModif) {
        if (CWnd* autoModif = GetDlgItem(IDC_AUTO_MODIF)) {
            autoModif->ShowWindow(SW_SHOW);
            autoModif->EnableWindow(true);
        }
        UpdateData(false);
    }
    return true;
}

void CLoadFile::PreparerGrille() {
    CGrid* grille = Grille();
    if (grille == nullptr) return;
    grille->SetCols(3);
    grille->SetRows(1);
    grille->SetFixedRows(1);
    grille->SetGridColor(kCouleurLignes);
    const UINT titres[3] = {IDS_NOM, IDS_TAILLE, IDS_DATE};
    for (int colonne = 0; colonne < 3; ++colonne) {
        grille->SetColWidth(colonne, kLargeurs[colonne]);
        grille->SetRow(0);
        grille->SetCol(colonne);
        grille->SetText(LoadString(titres[colonne]));
        grille->SetCellAlignment(GRID_ALIGN_CENTER_CENTER);
    }
}

// "ftp://user:pass@host/in/data/" opens two levels deep (in, data) and
// becomes "ftp://user:pass@host/". Levels beyond the deepest the picker
// walks are dropped: such a folder lists nothing.
void CLoadFile::PreparerNiveauxFtp() {
    sPath = RemplacerTout(sPath, "\\", "");
    const std::size_t arobase = sPath.rfind('@');
    const std::size_t debutHote = arobase != std::string::npos ? arobase + 1 : 6;
    const std::size_t barre = sPath.find('/', debutHote);
    if (barre == std::string::npos) {
        sPath += '/';
        return;
    }
    const std::string dossier = sPath.substr(barre);
    sPath.resize(barre + 1);
    for (std::size_t debut = 1; debut < dossier.size();) {
        std::size_t fin = dossier.find('/', debut);
        if (fin == std::string::npos) fin = dossier.size();
        // Every name between two "/" is a level, an empty one too.
        if (NbLevels < kNiveauxMax) sSubDirectory[NbLevels++] = dossier.substr(debut, fin - debut);
        debut = fin + 1;
    }
}

void CLoadFile::PreparerChemins() {
    const bool ftp = EstFtp();
    sCompletePath = ftp ? plat::ftp::WithoutCredentials(sPath) : sPath;
    sOnlyPath.assign(1, '/');
    // Over FTP the start address names its own levels, sub-folders or not.
    if (!bSubDirectory && !ftp) return;
    const char separateur = ftp ? '/' : '\\';
    for (int i = 0; i < NbLevels; ++i) {
        sCompletePath += sSubDirectory[i] + separateur;
        sOnlyPath += sSubDirectory[i] + '/';
    }
}

void CLoadFile::FillGrid() {
    NbFiles = 0;
    PreparerChemins();
    const FiltreFichiers filtre(sExtension);
    std::vector<LigneGrille> lignes;
    if (bSubDirectory && NbLevels > NbBaseLevels) lignes.push_back({kLigneRetour, "", ""});
    if (EstFtp()) {
        ListerFtp(filtre, lignes);
    } else {
        ListerLocal(filtre, lignes);
    }
    EcrireGrille(lignes);
    sFileName.clear();
    FilePosition = -1;
    UpdateData(false);
}

void CLoadFile::ListerLocal(const FiltreFichiers& filtre, std::vector<LigneGrille>& lignes) {
    if (bSubDirectory && NbLevels < kNiveauxMax) {
        for (const plat::DirEntry& entree : plat::ListDirectory(sCompletePath + "*.*")) {
            if (entree.isFolder && !entree.isHidden && entree.name != "." && entree.name != "..")
                lignes.push_back(LigneDossier(entree.name));
        }
    }
    FirstFile = static_cast<int>(lignes.size());
    for (const plat::DirEntry& entree : plat::ListDirectory(sCompletePath + filtre.Motif())) {
        // A pattern or template lists whatever matches it, folders too:
        // picked, such a folder fails to open as a file.
        if (entree.isFolder && (!filtre.EstModele() || entree.name == "." || entree.name == "..")) {
            continue;
        }
        lignes.push_back(
            LigneFichier(filtre.NomAfficheLocal(entree.name), entree.size, entree.lastWrite));
    }
}

// Each listing of the folder opens its own connection; a failure is shown
// once, ends the listings of the folder, and the grid keeps what could be
// listed.
void CLoadFile::ListerFtp(const FiltreFichiers& filtre, std::vector<LigneGrille>& lignes) {
    FirstFile = static_cast<int>(lignes.size());
    const std::optional<plat::ftp::FtpAddress> adresse = plat::ftp::ParseFtpAddress(sPath);
    if (!adresse || NbLevels >= kNiveauxMax) return;
    if (bSubDirectory) {
        const bool liste = ListerDossierFtp(*adresse, sOnlyPath, [&](CFtpFileFind& trouve) {
            if (trouve.IsDirectory()) lignes.push_back(LigneDossier(trouve.GetFileName()));
        });
        FirstFile = static_cast<int>(lignes.size());
        if (!liste) return;
    }
    ListerDossierFtp(*adresse, sOnlyPath + filtre.Motif(), [&](CFtpFileFind& trouve) {
        if (trouve.IsDirectory()) return;
        lignes.push_back(LigneFichier(filtre.NomAffiche(trouve.GetFileName()), trouve.GetLength(),
                                      trouve.GetLastWriteTime()));
    });
}

bool CLoadFile::ListerDossierFtp(const plat::ftp::FtpAddress& adresse, const std::string& motif,
                                 const std::function<void(CFtpFileFind&)>& chaque) {
    try {
        std::unique_ptr<CFtpConnection> connexion =
            m_Session.GetFtpConnection(adresse.host, adresse.user, adresse.password, adresse.port);
        CFtpFileFind trouve(*connexion);
        for (bool suite = trouve.FindFile(motif); suite;) {
            suite = trouve.FindNextFile();
            chaque(trouve);
        }
        connexion->Close();
        return true;
    } catch (const CInternetException& erreur) {
        bEchecFtp = true;
        AfxMessageBox(erreur.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

void CLoadFile::EcrireGrille(const std::vector<LigneGrille>& lignes) {
    NbFiles = static_cast<int>(lignes.size());
    CGrid* grille = Grille();
    if (grille == nullptr) return;
    grille->SetRows(NbFiles + 1);
    for (int ligne = 1; ligne <= NbFiles; ++ligne) {
        grille->SetRow(ligne);
        for (int colonne = 0; colonne < 3; ++colonne) {
            grille->SetCol(colonne);
            grille->SetText(lignes[ligne - 1][colonne]);
            grille->SetCellAlignment(GRID_ALIGN_LEFT_TOP);
            grille->SetCellBackColor(kBlanc);
        }
    }
}

void CLoadFile::ColorerLigne(int ligne, bool selectionnee) {
    CGrid* grille = Grille();
    if (grille == nullptr || ligne < 1 || ligne > NbFiles) return;
    grille->SetRow(ligne);
    for (int colonne = 0; colonne < 3; ++colonne) {
        grille->SetCol(colonne);
        grille->SetCellBackColor(selectionnee ? kCouleurSelection : kBlanc);
    }
}

void CLoadFile::OnClickFichiers() {
    CGrid* grille = Grille();
    if (grille == nullptr) return;
    const int ligne = grille->GetMouseRow();
    grille->ShowWindow(SW_HIDE);
    if (ligne == 0) {
        TrierColonne(grille->GetMouseCol());
    } else if (ligne >= 1 && ligne <= NbFiles) {
        if (ligne - 1 != FilePosition) {
            ColorerLigne(FilePosition + 1, false);
            FilePosition = ligne - 1;
            if (ligne <= FirstFile) {
                ChangerDossier(ligne);
            } else {
                ColorerLigne(ligne, true);
            }
        }
        if (ligne > FirstFile && FilePosition == ligne - 1) {
            sFileName = grille->GetTextMatrix(ligne, 0);
            if (CWnd* nom = GetDlgItem(IDC_NOM_FICHIER)) nom->SetWindowText(sFileName);
        }
    }
    grille->ShowWindow(SW_SHOW);
}

void CLoadFile::ChangerDossier(int ligne) {
    if (ligne == 1 && NbLevels > NbBaseLevels) {
        --NbLevels;
    } else if (NbLevels < kNiveauxMax) {
        std::string nom = Grille()->GetTextMatrix(ligne, 0);
        if (nom.size() >= 2 && nom.front() == '[' && nom.back() == ']')
            nom = nom.substr(1, nom.size() - 2);
        sSubDirectory[NbLevels++] = nom;
    }
    FillGrid();
}

void CLoadFile::TrierColonne(int colonne) {
    CGrid* grille = Grille();
    const int nombre = NbFiles - FirstFile;
    if (grille == nullptr || nombre <= 0 || colonne < 0 || colonne > 2) return;
    std::vector<LigneGrille> lignes(static_cast<std::size_t>(nombre));
    for (int i = 0; i < nombre; ++i)
        for (int c = 0; c < 3; ++c) lignes[i][c] = grille->GetTextMatrix(FirstFile + 1 + i, c);
    TriShell(lignes, colonne);
    for (int i = 0; i < nombre; ++i)
        for (int c = 0; c < 3; ++c) grille->SetTextMatrix(FirstFile + 1 + i, c, lignes[i][c]);

    // The picked file stays selected at its new row.
    ColorerLigne(FilePosition + 1, false);
    FilePosition = -1;
    for (int ligne = FirstFile + 1; ligne <= NbFiles && !sFileName.empty(); ++ligne) {
        if (grille->GetTextMatrix(ligne, 0) == sFileName) {
            FilePosition = ligne - 1;
            ColorerLigne(ligne, true);
            break;
        }
    }
}

void CLoadFile::OnDblClickFichiers() {
    CGrid* grille = Grille();
    if (grille == nullptr) return;
    const int ligne = grille->GetMouseRow();
    if (ligne > FirstFile && ligne <= NbFiles && FilePosition >= FirstFile) OnOK();
}

// Without a picked row, a name typed in the field picks the row that shows
// it, compared as the listing compares names (without regard to case): a
// folder is entered, a file taken under its shown name. A name that no row
// shows keeps the dialog open.
void CLoadFile::OnOK() {
    if (sFileName.empty()) {
        const std::string tape = GetDlgItem(IDC_NOM_FICHIER)
                                     ? GetDlgItem(IDC_NOM_FICHIER)->GetWindowText()
                                     : std::string();
        const int ligne = LigneNommee(tape);
        if (ligne == 0) return;
        if (ligne <= FirstFile) {
            ChangerDossier(ligne);
            return;
        }
        ColorerLigne(ligne, true);
        FilePosition = ligne - 1;
        sFileName = Grille()->GetTextMatrix(ligne, 0);
        if (CWnd* nom = GetDlgItem(IDC_NOM_FICHIER)) nom->SetWindowText(sFileName);
    }
    if (!UpdateData(true)) return;
    bValide = true;
    if (EstFtp()) {
        sCompletePath = sPath;
        for (int i = 0; i < NbLevels; ++i) sCompletePath += sSubDirectory[i] + '/';
    }
    EndDialog(IDOK);
}

int CLoadFile::LigneNommee(std::string_view nom) const {
    CGrid* grille = Grille();
    if (grille == nullptr || nom.empty()) return 0;
    for (int ligne = 1; ligne <= NbFiles; ++ligne) {
        std::string montre = grille->GetTextMatrix(ligne, 0);
        // Folder rows show "[name]"; the up row "<-" names no folder.
        if (ligne <= FirstFile && montre.size() >= 2 && montre.front() == '[' &&
            montre.back() == ']')
            montre = montre.substr(1, montre.size() - 2);
        else if (ligne <= FirstFile)
            continue;
        if (plat::CompareNames(montre, nom) == 0) return ligne;
    }
    return 0;
}

void CLoadFile::OnCancel() {
    bValide = false;
    CDialog::OnCancel();
}
