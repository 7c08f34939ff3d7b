#include "gui/Podsystemy.h"

#include "evaluation/PripojAZamer.h"
#include "geometry/PripojGeometrii.h"
#include "evaluation/PripojHodnoceni.h"
#include "parameters/PripojCteniMP.h"
#include "parameters/PripojParametry.h"
#include "parameters/TvorbaSouboruVPPDPripoj.h"
#include "viewtools/PripojNastroje.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    PripojNastroje();
    PripojAZamer();  // after the view tools: it chains their takt hooks
    PripojCteniMP();
    PripojParametry();
    PripojTvorbuVPPD();
    PripojGeometrii();
    PripojHodnoceni();
}
