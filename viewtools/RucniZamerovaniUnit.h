#pragma once
// The manual-locating panel "R. zaměř.": the buttons of the distance tools and of the
// amplitude tool, the readouts of the distances and of the found point, the amplitude
// value and the store button. The storing of a located indication reads the readouts'
// texts back, so they are plain whole numbers, "--" without a value.
#include <QString>
#include <array>

#include "NastrojeUnit.h"
#include "model/UlozeniZamereniUnit.h"

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

struct Komponenty_RucniZamerovani_Rec {
    std::array<QLabel*, 5> Popisky{};   // "1:", "2:", "D:", "GS:", "AS:"
    std::array<QLabel*, 6> Konce{};     // X start, X end, Y start, Y end, Z start, Z end
    std::array<QLabel*, 3> Delky{};     // D: X, Y, Z
    std::array<QLabel*, 3> Stredy{};    // GS: X, Y, Z
    std::array<QLabel*, 3> Bod{};       // AS: X, Y, Z
    QLabel* Amplituda = nullptr;        // the amplitude value
    QPushButton* Ulozit = nullptr;      // the store button
    std::array<QToolButton*, 4> Tlacitka{};  // "X", "Y", "Z", "Maximum"
    int PrikazUlozit = 55;              // the command the store button carries
};
extern Komponenty_RucniZamerovani_Rec Komponenty_RucniZamerovani;

// The panel's controls built into its frame (then filled by the fill rules); freed.
void VytvorObsahRucniZamerovani(QWidget* ramec);
void ZrusObsahRucniZamerovani();
// The panel exists.
bool rucniZamerovaniExistuje();

// The fill rules: tool buttons, store button, distance readouts, point row and amplitude
// value from the current data set and the tool state. Without `prikazyNastroju` the
// enabled state of the tool commands 48 to 51 is left as it is (the close keeps it).
void NaplnRucniZamerovani(bool prikazyNastroju = true);
// One column of distance readouts from its tool (or "--" while the tool is off).
void ZapisVzdalenost(Osa osa);
// The point row and the amplitude value from the amplitude tool (or "--").
void ZapisBodAmplitudy();
// The amplitude value alone, in the view's unit (the amplitude panel's unit button).
void ZapisHodnotuAmplitudy();
// The readouts' texts that the store reads back. While the panel is not built, the texts
// it would show for the tool state (the store button of the automatic-locating panel
// stays reachable then).
OdectyZamereni odectyRucnihoZamereni();
// Binds the store button to command n (52 to 55).
void NavazTlacitkoUlozeni(int prikaz);
// The "down" state of tool button i (0 X, 1 Y, 2 Z, 3 Maximum).
void NastavTlacitkoNastroje(int i, bool dole);
