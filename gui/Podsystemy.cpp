#include "gui/Podsystemy.h"

#include "settings/PripojNastaveni.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    PripojNastaveni();
}
