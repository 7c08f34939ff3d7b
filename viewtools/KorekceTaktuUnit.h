#pragma once
// The arithmetic of the tool panels without a widget: the limits of typed values, the
// write of a correction into the chosen takts, and the rows of the point-size table.
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "model/CteVMUnit.h"

// Largest whole-millimetre value a panel's box takes (jump target, shift, backlash).
constexpr int32_t kMaxMm = 100000;

// The message of a refused point size.
QString chybaVelikostiBodu(const QString& text);

// Writes a correction into takt i (every takt with data, or only the shown takt when it
// has data) and returns the written takts in rising order.
std::vector<int> zapisDoTaktu(VM_Rec& vm, bool vsechny, const std::function<void(Peak_Channels_rec&)>& zapis);

// One row of the point-size table: the amplitude in the table's unit, the size shown, and
// the levels (in %) whose size the row sets.
struct RadekVelikosti {
    double typ = 0;
    float velikost = 0;
    std::vector<int> urovne;
};
// The rows of the four grids in unit `coZobraz` (1 %, 2 dB, 3 Dn), from the level tables
// of view state `w` and the sizes `vel` (entry L = level L %). No rows for another unit.
std::array<std::vector<RadekVelikosti>, 4> radkyVelikosti(int coZobraz, const Window_Data_Rec& w,
                                                          const std::array<float, 101>& vel);
// Width of the point-size panel for that unit.
int sirkaPaneluVelikosti(int coZobraz, const Window_Data_Rec& w);
// Sets the size of the row's levels (levels outside 1..100 are skipped).
void nastavVelikostRadku(const RadekVelikosti& r, float v, std::array<float, 101>& vel);
// A value rounded to one decimal as the table shows it.
double naJednoMisto(double v);
