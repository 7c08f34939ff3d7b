// vmdump export-xlsx OTP OUT: the results report workbook the evaluation window's "Tisk"
// writes for that results file, with the report header of --progdir (Login.app).
#include <cstdio>

#include "CteNastaveniUnit.h"
#include "CteVDUnit.h"
#include "SouboryUnit.h"
#include "ZaznamyVDUnit.h"
#include "evaluation/export/SestavaUnit.h"
#include "vmdump.h"

namespace {

int cmdExportXlsx(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "usage: vmdump export-xlsx OTP OUT\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    const PVDRecord v = cteVDSoubor(a.positional[0]);
    ZapisSestavuVD(radkySestavyVD(naplnZaznamyVD(v)), Hlavicka_Zaznamu, 1, a.positional[1]);
    j.beginObject();
    j.field("written", a.positional[1]);
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

VMDUMP_COMMAND("export-xlsx", "export-xlsx OTP OUT", cmdExportXlsx);
