#pragma once
// The point edits of the DAC-curve editor on a takt's working curve (RE_DAC): add,
// delete, restore the instrument's curve, and rebuild it from the editor's rows.
// The instrument's curve (OR_DAC) is never changed.
#include <QString>
#include <array>
#include <vector>

#include "CteVMUnit.h"

namespace dac {

// The editors' limits, repeated for typed values.
double omezVzdalenost(double v);  // 0..1000 mm; not a number gives 0
double omezZesileni(double v);    // -100..100 dB; not a number gives -100

// "Přidat bod": a point of 0 mm and 0 dB after the selected point (the first point of an
// empty curve). Returns the index of the new point, which becomes the selected one.
int pridejBod(Dac_Data_Rec& d, int vybrany);
// "Odstranit bod": removes the selected point. Returns the index selected afterwards
// (the same row, or the one above when the last row went; 0 for an empty curve).
int odeberBod(Dac_Data_Rec& d, int vybrany);
// "Obnov originální DAC křivku": the working curve becomes the instrument's; the DAC
// correction is switched on when that curve has points.
void obnovOriginal(Peak_Channels_rec& t);
// "Proveď": the working curve rebuilt from the rows (distance, gain texts), sorted by
// rising distance, and switched on when it has points. A text that is no number
// throws RefusedError naming its row; the takt is then left as it was.
void provedZRadku(Peak_Channels_rec& t, const std::vector<std::array<QString, 2>>& radky);

}  // namespace dac
