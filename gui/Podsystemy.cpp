#include "gui/Podsystemy.h"

#include "parameters/PripojParametry.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    PripojParametry();
}
