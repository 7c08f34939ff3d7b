#pragma once
// The "Informace" information panel: the scan's header and the shown takt's probe and
// corrections, display only.
#include <QString>
#include <array>

#include "model/CteVMUnit.h"

class QLabel;
class QWidget;

// The ten value texts (plant, scan, orientation, angle, direction, probe id, shift X,
// shift Y, backlash, gain) of data set `vm` by the panel's rules.
std::array<QString, 10> textyInformace(const VM_Rec& vm);

struct Komponenty_Informace_Rec {
    QLabel* Titulek = nullptr;
    std::array<QLabel*, 19> Popisky{};  // labels 0..18; the values are the even ones
};
extern Komponenty_Informace_Rec Komponenty_Informace;

void VytvorObsahInformace(QWidget* ramec);
void ZrusObsahInformace();
// Writes the non-null texts into the value labels, when the panel is shown and built.
void ZapisInformace(const std::array<QString, 10>& texty);
// One value label (0..9 as in textyInformace), when the panel is shown and built.
void ZapisInformaci(int i, const QString& text);
