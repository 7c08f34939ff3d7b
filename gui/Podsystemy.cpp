#include "gui/Podsystemy.h"

#include "viewtools/PripojNastroje.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    PripojNastroje();
}
