#pragma once
// The five drop-down tool panels under the toggle buttons of the tool-button bar: jump to
// coordinates, coordinate shift, backlash compensation, gain change and point size. Each
// exists while its flag (settings Panely 13..17) is set, drops down while its button is
// down, and applies its values through the program's commands 65..72.
#include <array>

class QObject;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;
class TFloatSpinEdit;

struct Komponenty_Nastroje_Rec {
    // "Jdi na"
    std::array<TFloatSpinEdit*, 3> JdiNa{};  // X, Y, Z
    QPushButton* JdiNaProved = nullptr;
    // "Posun souřadnic"
    TFloatSpinEdit* PosunX = nullptr;
    TFloatSpinEdit* PosunY = nullptr;
    QPushButton* ZamerX = nullptr;
    QPushButton* ZamerY = nullptr;
    QListWidget* PosunTakty = nullptr;
    QPushButton* PosunProved = nullptr;
    // "Kompenzace vůle"
    TFloatSpinEdit* Vule = nullptr;
    QPushButton* ZamerVule = nullptr;
    QListWidget* VuleTakty = nullptr;
    QPushButton* VuleProved = nullptr;
    // "Úprava zesílení"
    TFloatSpinEdit* Zesileni = nullptr;
    QListWidget* ZesileniTakty = nullptr;
    QPushButton* ZesileniProved = nullptr;
    // "Nastavit velikost bodu"
    std::array<QTableWidget*, 4> Velikosti{};
    std::array<TFloatSpinEdit*, 4> EditoryVelikosti{};
    QPushButton* ZakladniVelikost = nullptr;
    int JednotkaVelikosti = 0;  // the unit of the last fill
};
extern Komponenty_Nastroje_Rec Komponenty_Nastroje;

// Tool panel k (0..4), or null while it does not exist.
QWidget* panelNastroje(int k);

void VytvorPanelyNastroju();
void VytvorPanelNastroje(int k);
void ZobrazPanelNastroje(int k);
void ZrusPanelNastroje(int k);
void ObnovPanelNastroje(int k);
// Toggle of the panel whose toolbar button `sender` is.
void PrepniPanelNastrojeClick(QObject* sender);

void ObnovPanelJdiNa();
void ObnovPanelPosunSouradnic();
void ObnovPanelKompenzaceVule();
void ObnovPanelZesileni();
void ObnovPanelVelikostBodu();

void ProvedJdiNaClick();
void ZamerPosunXClick();
void ZamerPosunYClick();
void ZamerKompenzaceVuleClick();
void ProvedPosunSouradnicClick();
void ProvedKompenzaceVuleClick();
void ProvedZesileniClick();
void ObnovVelikostBoduClick();

// Registers the panels with the main window (hooks, command handlers).
void PripojPanelyNastroju();
