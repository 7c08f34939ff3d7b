// vmdump col FILE: a level file (*.COL) read as the level editor reads it, then taken
// over as its "OK" does (conversion tables and colours rebuilt), printed as `levels`.
#include <cstdio>

#include "InicializaceUnit.h"
#include "UrovneUnit.h"
#include "cmd_startup.h"
#include "vmdump.h"

namespace {

int cmdCol(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 1) {
        std::fprintf(stderr, "usage: vmdump col FILE\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    Urovne = CteSouborUrovni(a.positional[0]);
    VytvorPrevody();
    PrevedBarvy();
    vmdumpPrintLevels(j);
    return 0;
}

}  // namespace

VMDUMP_COMMAND("col", "col FILE                 a level file (*.COL) printed as levels prints Urovne.dat", cmdCol);
