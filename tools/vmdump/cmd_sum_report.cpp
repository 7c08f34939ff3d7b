// vmdump sum-report SUM OUT.pdf: the printed noise report, painted to PDF by the same
// routine the preview prints with; the texts of each page are printed too.
#include <QFileInfo>
#include <cstdio>

#include "CteSUMUnit.h"
#include "noise/export/TiskSumUnit.h"
#include "vmdump.h"

namespace {
int cmdSumReport(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "usage: vmdump sum-report SUM OUT.pdf\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    CteSUM(a.positional[0]);
    const SestavaSUM r = rozvrhniSestavuSUM(SUM_Data.front(), QFileInfo(a.positional[0]).fileName());
    ulozSestavuSUMPdf(r, a.positional[1]);
    j.beginObject();
    j.field("written", a.positional[1]);
    j.field("pages", r.stran);
    j.key("texts").beginArray();
    for (const TextSestavy& t : r.texty) {
        j.beginObject();
        j.field("page", t.strana);
        j.field("x", t.x);
        j.field("y", t.y);
        j.field("text", t.text);
        j.endObject();
    }
    j.endArray();
    vmdumpMessages(j);
    j.endObject();
    return 0;
}
}  // namespace

VMDUMP_COMMAND("sum-report", "sum-report SUM OUT.pdf", cmdSumReport);
