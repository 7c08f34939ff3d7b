#include "gui/Podsystemy.h"

#include "noise/PripojSum.h"
#include "parameters/PripojCteniMP.h"
#include "parameters/TvorbaSouboruVPPDPripoj.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    PripojCteniMP();
    PripojTvorbuVPPD();
    PripojSum();
}
