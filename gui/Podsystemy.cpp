#include "gui/Podsystemy.h"

#include "geometry/PripojGeometrii.h"
#include "evaluation/PripojHodnoceni.h"
#include "parameters/PripojCteniMP.h"
#include "parameters/PripojParametry.h"
#include "parameters/TvorbaSouboruVPPDPripoj.h"
#include "viewtools/PripojNastroje.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    PripojNastroje();
    PripojCteniMP();
    PripojParametry();
    PripojTvorbuVPPD();
    PripojGeometrii();
    PripojHodnoceni();
}
