/*
 * Runs the setup of the GUI in a fixed order: four platform steps first, then the connect routines
 * of the subsystems.
 */
#include "gui/Podsystemy.h"

#include "geometry/PripojGeometrii.h"
#include "evaluation/PripojHodnoceni.h"
#include "noise/PripojSum.h"
#include "parameters/PripojCteniMP.h"
#include "parameters/PripojParametry.h"
#include "parameters/TvorbaSouboruVPPDPripoj.h"
#include "platform/Accessibility.h"
#include "platform/ListChoice.h"
#include "platform/FocusKeys.h"
#include "platform/Pisma.h"
#include "settings/PripojNastaveni.h"
#include "viewtools/PripojNastroje.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    nahradWindowsPisma();
    installAccessibility();
    installListChoiceRule();
    installFocusKeys();
    PripojNastroje();
    PripojCteniMP();
    PripojParametry();
    PripojTvorbuVPPD();
    PripojNastaveni();
    PripojSum();
    // Ends in registrujGeometrii, which registers the editor as the window of "Tvorba geometrie".
    PripojGeometrii();
    PripojHodnoceni();
}
