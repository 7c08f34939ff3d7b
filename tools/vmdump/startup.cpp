#include "InicializaceUnit.h"
#include "vmdump.h"

void vmdumpStartup(const QString& progdir) {
    // Headless: no screen, the default resolution is 1920x1080.
    InicializujProgram(progdir);
}
