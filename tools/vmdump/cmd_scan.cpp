// vmdump scan FILE: opens a MICROPLUS scan the way the program's open road does and
// prints the data set. Steps: import -> (merge of a PD file) -> (recomputation) -> print.
#include <QFileInfo>
#include <cstdio>

#include "CteMP1Unit.h"
#include "CteMP2Unit.h"
#include "CteVMUnit.h"
#include "JeSouborMP.h"
#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"
#include "cmd_pd.h"
#include "cmd_scan.h"
#include "dump_vm.h"
#include "recompute_opts.h"
#include "errors.h"
#include "ui_callbacks.h"
#include "vmdump.h"

// The open road for a *.SCN file: kind test, file names, close reset, import, data test.
void vmdumpImportScan(const QString& path) {
    const QFileInfo fi(path);
    SPUB_OBEC.CeleCesta = fi.path();
    SPUB_OBEC.CeleJmeno = fi.fileName();
    SPUB_OBEC.CelePripona = fi.suffix().isEmpty() ? QString() : QStringLiteral(".") + fi.suffix();
    NulujVM(aktualniVM());
    if (!JeSouborMP())
        throw FileFormatError(zpravaNeotevrenehoSouboru(QStringLiteral("Chyba při otvírání souboru dat - MP"),
                                                        spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno)));
    SOUB_MP.CeleCesta = SPUB_OBEC.CeleCesta;
    SOUB_MP.CelePripona = SPUB_OBEC.CelePripona;
    SOUB_MP.CeleJmeno = SPUB_OBEC.CeleJmeno;
    // Scan number: characters 3..6 of the name, orientation: character 7.
    SPUB_PROG.CeleSken = SOUB_MP.CeleJmeno.mid(2, 4);
    SPUB_PROG.CeleOrientace = SOUB_MP.CeleJmeno.mid(6, 1);
    if (SOUB_MP.MP_Version == 1) NactiMP1();
    else NactiMP2();
    const VM_Rec& vm = aktualniVM();
    if (!(vm.Offset4.Data && vm.Offset8 && vm.Offset8->Data)) {
        ui().message(MessageKind::Error, QStringLiteral("Chyba"), QStringLiteral("Soubor neobsahuje žádná data"));
        return;
    }
    // A file cut inside a line: what was read stays, the user is told.
    if (const QString varovani = varovaniPoImportuMP(); !varovani.isEmpty())
        ui().message(MessageKind::Warning, QString(), varovani);
}

namespace {

int cmdScan(const VmdumpArgs& a, Json& j) {
    RecomputeOptions ro;
    QString roError;
    if (!parseRecomputeOptions(a, ro, roError)) {
        std::fprintf(stderr, "vmdump scan: %s\n", qPrintable(roError));
        return 1;
    }
    vmdumpStartup(a.progdir);
    vmdumpImportScan(a.positional[0]);
    const QString pd = a.option(QStringLiteral("--pd"));
    if (!pd.isEmpty()) vmdumpMergePd(pd, a.option(QStringLiteral("--pd-scan")));
    if (!runRecompute(ro, roError)) {
        std::fprintf(stderr, "vmdump scan: %s\n", qPrintable(roError));
        return 1;
    }

    j.beginObject();
    dumpVMFields(j, aktualniVM());
    j.key("diagnostics");
    dumpDiagnostics(j, Scan_Import_Diagnostics);
    dumpRecompute(j, ro);
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

VMDUMP_COMMAND("scan",
               "scan FILE [--pd PDFILE [--pd-scan TEXT]] [--recompute [--tiles] [--zoom Z]\n"
               "      [--set-shift K:X,Y]... [--set-backlash K:C]... [--set-gain K:DB]... [--dac-off K]...\n"
               "      [--dac K:H,G;H,G;...]... [--flags PABO]]   (takt K counted from 0)",
               cmdScan);
