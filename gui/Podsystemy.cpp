#include "gui/Podsystemy.h"

// One line per subsystem: its own connect routine, declared in its folder.

void PripojPodsystemy() {
}
