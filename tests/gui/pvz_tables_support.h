#pragma once
// The PVZ page's tables emptied between cases, marked as a fresh save would leave them.
#include "model/TabulkyPVZUnit.h"

inline void vymazTabulkyPVZ(TabulkyPVZ& t) {
    t.Hlavicky.clear();
    t.Jednotky.clear();
    t.Takty.clear();
    t.Pohyby.clear();
    oznacTabulkyPVZ(t);
}
