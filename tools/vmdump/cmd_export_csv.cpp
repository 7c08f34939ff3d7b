// vmdump export-csv OTP OUT: the text export the evaluation window writes for the
// working records of a results file.
#include <cstdio>

#include "CteVDUnit.h"
#include "ZaznamyVDUnit.h"
#include "vmdump.h"

namespace {

int cmdExportCsv(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "usage: vmdump export-csv OTP OUT\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    const std::vector<ZaznamVD> zaznamy = naplnZaznamyVD(cteVDSoubor(a.positional[0]));
    exportujCSV(zaznamy, a.positional[1]);
    j.beginObject();
    j.field("written", a.positional[1]);
    j.field("rows", qint64(zaznamy.size()));
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

VMDUMP_COMMAND("export-csv", "export-csv OTP OUT", cmdExportCsv);
