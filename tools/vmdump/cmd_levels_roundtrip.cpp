// vmdump levels-roundtrip IN OUT: a level file read by the level editor's reader and
// written again by the writer of "Urovne.dat" and *.COL files.
#include <QFileInfo>
#include <cstdio>

#include "CteNastaveniUnit.h"
#include "UrovneUnit.h"
#include "vmdump.h"

namespace {

int cmdLevelsRoundtrip(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "usage: vmdump levels-roundtrip IN OUT\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    const Urovne_Rec u = CteSouborUrovni(a.positional[0]);
    ZapisujUrovneSoubor(a.positional[1], u);
    j.beginObject();
    j.field("written", a.positional[1]);
    j.field("size", QFileInfo(a.positional[1]).size());
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

VMDUMP_COMMAND("levels-roundtrip", "levels-roundtrip IN OUT  a level file read and written by the level-file routines",
               cmdLevelsRoundtrip);
