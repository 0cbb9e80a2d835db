#include "dialogs/Lecteur.h"

#include <algorithm>

#include "platform/drives.h"
#include "platform/inet/ftp_address.h"
#include "resources/resource.h"

namespace {

constexpr std::size_t kLongueurRacine = 3;

bool ContientSeparateur(std::string_view chemin) {
    return chemin.find_first_of("\\/") != std::string_view::npos;
}

std::string TexteTypeLecteur(int type) {
    if (type < plat::DRIVE_UNKNOWN || type > plat::DRIVE_RAMDISK) type = plat::DRIVE_UNKNOWN;
    return LoadString(IDS_LECTEUR_INCONNU + static_cast<UINT>(type));
}

// "C:" -> "C:\ Lecteur invalide"; "/" -> "/ Disque fixe (SYSTEME)".
std::string TexteRacine(std::string_view candidat) {
    std::string racine(candidat);
    // On this system "/" separates folders as well as "\": a root written
    // "/" already has its separator.
    if (!ContientSeparateur(racine)) racine += '\\';
    const int type = plat::GetDriveType(racine);
    std::string label;
    plat::GetVolumeLabel(racine, label);
    std::string texte = racine + " " + TexteTypeLecteur(type);
    if (!label.empty() && type != plat::DRIVE_NO_ROOT_DIR) texte += " (" + label + ")";
    return texte;
}

// "ftp://user:pass@host/in" -> "ftp://host/in/" (with the user,
// "ftp://user@host/in/").
std::string TexteFtp(std::string_view candidat, bool avecUtilisateur = false) {
    std::string texte(candidat);
    const std::size_t arobase = texte.rfind('@');
    if (arobase != std::string::npos && arobase > 0) {
        texte = avecUtilisateur ? plat::ftp::WithoutPassword(candidat)
                                : "ftp://" + texte.substr(arobase + 1);
    }
    if (texte.empty() || texte.back() != '/') texte += '/';
    return texte;
}

// The indexes of the texts that another text equals.
std::vector<bool> EnDouble(const std::vector<std::string>& textes) {
    std::vector<bool> double_(textes.size(), false);
    for (std::size_t i = 0; i < textes.size(); ++i)
        for (std::size_t j = i + 1; j < textes.size(); ++j)
            if (textes[i] == textes[j]) double_[i] = double_[j] = true;
    return double_;
}

}  // namespace

CLecteur::CLecteur(CWnd* pParent) : CDialog(IDD_LECTEUR, pParent) {
    Bind(IDC_RAFRAICHIR, plat::ui::Event::Clicked, &CLecteur::OnRafraichir);
}

CLecteur::~CLecteur() = default;

std::string CLecteur::TexteCandidat(std::string_view candidat) {
    if (candidat.size() <= kLongueurRacine) return TexteRacine(candidat);
    if (plat::ftp::IsFtpAddress(candidat)) return TexteFtp(candidat);
    return std::string(candidat);
}

std::vector<std::string> CLecteur::TextesCandidats(const std::vector<std::string>& candidats) {
    std::vector<std::string> textes;
    for (const std::string& candidat : candidats) textes.push_back(TexteCandidat(candidat));
    std::vector<bool> double_ = EnDouble(textes);
    for (std::size_t i = 0; i < textes.size(); ++i) {
        if (double_[i] && plat::ftp::IsFtpAddress(candidats[i]) &&
            candidats[i].size() > kLongueurRacine)
            textes[i] = TexteFtp(candidats[i], true);
    }
    double_ = EnDouble(textes);
    for (std::size_t i = 0; i < textes.size(); ++i)
        if (double_[i]) textes[i] += " (" + std::to_string(i + 1) + ")";
    return textes;
}

int CLecteur::NombreCandidats() const {
    if (pCheminDrive == nullptr) return 0;
    return std::clamp(NbDrives, 0, static_cast<int>(pCheminDrive->size()));
}

bool CLecteur::OnInitDialog() {
    CDialog::OnInitDialog();
    bValide = false;
    if (NombreCandidats() == 0) {
        EndDialog(IDCANCEL);
        return true;
    }
    NuLecteur = 0;
    OnRafraichir();
    // The operator starts in the list: Enter then confirms the candidate.
    if (CWnd* liste = GetDlgItem(IDC_LECTEURS)) liste->SetFocus();
    return false;
}

void CLecteur::OnRafraichir() {
    auto* liste = GetControl<CComboBox>(IDC_LECTEURS);
    if (liste == nullptr) return;
    liste->ResetContent();
    std::vector<std::string> candidats;
    if (pCheminDrive)
        candidats.assign(pCheminDrive->begin(), pCheminDrive->begin() + NombreCandidats());
    for (const std::string& texte : TextesCandidats(candidats)) liste->AddString(texte);
    liste->SetCurSel(NuLecteur);
}

// A text typed by the operator names no candidate unless it is one of the
// shown texts; the caller indexes its own list, so anything else keeps the
// dialog open.
void CLecteur::OnOK() {
    auto* liste = GetControl<CComboBox>(IDC_LECTEURS);
    if (liste == nullptr) return;
    int choix = liste->GetCurSel();
    if (choix < 0) choix = liste->FindStringExact(-1, liste->GetWindowText());
    if (choix < 0 || choix >= NombreCandidats()) return;
    NuLecteur = choix;
    bValide = true;
    EndDialog(IDOK);
}

void CLecteur::OnCancel() {
    bValide = false;
    CDialog::OnCancel();
}
