#include "gui/Podsystemy.h"

#include "evaluation/PripojHodnoceni.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    PripojHodnoceni();
}
