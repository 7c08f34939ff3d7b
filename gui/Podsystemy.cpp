#include "gui/Podsystemy.h"

#include "geometry/PripojGeometrii.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
    PripojGeometrii();
}
