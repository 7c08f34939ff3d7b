// vmdump locate SCAN [--pd PD] --takt K [recompute options]: the scan opened and
// recomputed as `scan` does, then the automatic locating of takt K (from 0) with the
// locating values of the settings, through the routine the locating thread runs.
// Prints AZ_Indikace in the order the locating produces it and the panel's rows in the
// order the panel lists them.
#include <cstdio>

#include "CteVMUnit.h"
#include "FreeAZamerUnit.h"
#include "cmd_pd.h"
#include "cmd_scan.h"
#include "errors.h"
#include "recompute_opts.h"
#include "vmdump.h"

namespace {

int cmdLocate(const VmdumpArgs& a, Json& j) {
    bool cisloOk = false;
    const int takt = a.option(QStringLiteral("--takt")).toInt(&cisloOk);
    if (a.positional.size() != 1 || !cisloOk) {
        std::fprintf(stderr, "usage: vmdump locate SCAN [--pd PDFILE] --takt K [recompute options of scan]\n");
        return 1;
    }
    RecomputeOptions ro;
    QString roError;
    if (!parseRecomputeOptions(a, ro, roError)) {
        std::fprintf(stderr, "vmdump locate: %s\n", qPrintable(roError));
        return 1;
    }
    ro.recompute = true;
    vmdumpStartup(a.progdir);
    vmdumpImportScan(a.positional[0]);
    const QString pd = a.option(QStringLiteral("--pd"));
    if (!pd.isEmpty()) vmdumpMergePd(pd, a.option(QStringLiteral("--pd-scan")));
    if (!runRecompute(ro, roError)) {
        std::fprintf(stderr, "vmdump locate: %s\n", qPrintable(roError));
        return 1;
    }
    VM_Rec& vm = aktualniVM();
    if (!vm.Offset8 || takt < 0 || size_t(takt) >= vm.Offset8->Peak_Channels.size())
        throw RefusedError(QStringLiteral("Takt %1 v datech není.").arg(takt + 1));
    Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[size_t(takt)];
    const float uhel = size_t(takt) < vm.Offset4.VM_Channels_Data_Block.size()
                           ? vm.Offset4.VM_Channels_Data_Block[size_t(takt)].Angle
                           : 0.0f;
    ZamerTakt(tk, uhel, parametryAZ(Nastaveni));

    j.beginObject();
    j.field("takt", takt);
    j.field("AZ_Zamereno", tk.AZ_Zamereno);
    j.field("AZ_N_Indikace", tk.AZ_N_Indikace);
    j.key("AZ_Indikace").beginArray();
    for (const AZ_Indikace_Rec& r : tk.AZ_Indikace) {
        j.beginObject();
        j.field("AZ_Amp", r.AZ_Amp);
        j.field("AZ_N_Amp", r.AZ_N_Amp);
        j.key("AZ_P_Amp").beginArray();
        for (const AZ_P_Amp_Rec& p : r.AZ_P_Amp) {
            j.beginObject();
            j.field("AZ_CB", p.AZ_CB).field("AZ_AX", p.AZ_AX).field("AZ_AY", p.AZ_AY).field("AZ_AZ", p.AZ_AZ);
            j.endObject();
        }
        j.endArray();
        j.field("AZ_X1", r.AZ_X1).field("AZ_X2", r.AZ_X2);
        j.field("AZ_Y1", r.AZ_Y1).field("AZ_Y2", r.AZ_Y2);
        j.field("AZ_Z1", r.AZ_Z1).field("AZ_Z2", r.AZ_Z2);
        j.endObject();
    }
    j.endArray();
    j.key("panel").beginArray();
    // No view panel exists here: the unit is the one a new view starts with (dB).
    const uint8_t jednotka = vm.Offset1.Co_Zobraz ? vm.Offset1.Co_Zobraz : 2;
    for (const RadekAZ& r : radkyAZ(tk, jednotka)) {
        j.beginObject();
        j.field("TA_ID", r.TA_ID).field("TA_X", r.TA_X).field("TA_Y", r.TA_Y).field("TA_Z", r.TA_Z);
        if (r.maMax) j.field("TA_Max", r.TA_Max);
        else j.key("TA_Max").null();
        j.endObject();
    }
    j.endArray();
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

VMDUMP_COMMAND("locate",
               "locate SCAN [--pd PDFILE [--pd-scan TEXT]] --takt K [--zoom Z] [--set-shift K:X,Y]...\n"
               "      [--set-backlash K:C]... [--set-gain K:DB]... [--dac-off K]... [--dac K:H,G;H,G;...]...\n"
               "      (takt K counted from 0; recomputed as scan --recompute)",
               cmdLocate);
