// vmdump sum FILE: a noise-evaluation file as its reader leaves it.
// vmdump sum-xlsx SUM OUT: the noise workbook.
// vmdump noise SUM_OR_new [SCAN...] [--out OUT]: the noise intake of the scans, in
// order, each appended after the last file, into the record read from SUM (or a new
// one); printed, and written to OUT by the program's writer.
#include <cstdio>

#include "CteSUMUnit.h"
#include "SumPrijemUnit.h"
#include "CteNastaveniUnit.h"
#include "binary_io.h"
#include "noise/export/ExportSUMUnit.h"
#include "ole_date.h"
#include "vmdump.h"

namespace {

// Writes members into an object that is already open, which lets cmdNoise add "written" beside
// them. The nesting follows the record: files, the channels of a file, the amplitudes of a
// channel.
void dumpSUM(Json& j, const SUMRecord& s) {
    j.field("date_time", s.date_time);
    j.field("num_FileMP", s.num_FileMP);
    j.field("num_chanel", s.num_chanel);
    j.field("p_kr_zes", s.p_kr_zes);
    j.field("p_kr_zaz", s.p_kr_zaz);
    j.field("kr_proc", s.kr_proc);
    j.field("kr_deci", s.kr_deci);
    j.field("kr_zazn", s.kr_zazn);
    j.key("Data_FileMP").beginArray();
    for (const Data_FileMP_Rec& f : s.Data_FileMP) {
        j.beginObject();
        j.field("neme_FileMP", f.neme_FileMP);
        j.field("size_FileMP", f.size_FileMP);
        j.field("Suma_Steps", f.Suma_Steps);
        j.field("Suma_Peak", f.Suma_Peak);
        j.key("Stat_chanel").beginArray();
        for (const Stat_chanel_Rec& t : f.Stat_chanel) {
            j.beginObject();
            j.field("probe_id", t.probe_id);
            j.field("Angle", t.Angle);
            j.field("Suma_Peak_chanel_Nemen", t.Suma_Peak_chanel_Nemen);
            j.field("Suma_Peak_chanel", t.Suma_Peak_chanel);
            j.field("NumberAmplitude", t.NumberAmplitude);
            j.key("Stat_amplitude").beginArray();
            // The loop follows the list's own length, not NumberAmplitude, which is printed above
            // just as stored.
            for (const Stat_amplitude_Rec& a : t.Stat_amplitude) {
                j.beginObject();
                j.field("Amplitude", a.Amplitude);
                j.field("Suma_Peak_Amplitude_Nemen", a.Suma_Peak_Amplitude_Nemen);
                j.field("Suma_Peak_Amplitude", a.Suma_Peak_Amplitude);
                j.endObject();
            }
            j.endArray();
            j.field("Average_Amplitud_Proc", t.Average_Amplitud_Proc);
            j.field("Average_Amplitud_Deci", t.Average_Amplitud_Deci);
            j.field("Korekce_Proc", t.Korekce_Proc);
            j.field("Korekce_Deci", t.Korekce_Deci);
            j.field("Korekce_Zaznam", t.Korekce_Zaznam);
            j.endObject();
        }
        j.endArray();
        j.field("Average_Amplitud_Proc", f.Average_Amplitud_Proc);
        j.field("Average_Amplitud_Deci", f.Average_Amplitud_Deci);
        j.endObject();
    }
    j.endArray();
}

int cmdSum(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 1) {
        std::fprintf(stderr, "usage: vmdump sum FILE\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    // Reading comes before the first brace. If it throws a ProgramError, main prints a document of
    // its own with "refused", and that must not follow a half-written one.
    CteSUM(a.positional[0]);
    j.beginObject();
    dumpSUM(j, SUM_Data.front());
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

int cmdNoise(const VmdumpArgs& a, Json& j) {
    if (a.positional.isEmpty()) {
        std::fprintf(stderr, "usage: vmdump noise SUM_OR_new [SCAN...] [--out OUT]\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    // The word is compared exactly, so a file really called new has to be given as ./new.
    if (a.positional[0] == QLatin1String("new"))
        SUM_Data.assign(1, novySUMRecord(ole::now()));
    else
        CteSUM(a.positional[0]);
    // Taken after the branch above, because filling SUM_Data can replace its elements and leave an
    // earlier reference dangling. It is a reference and not a copy, so that the added scans land
    // in SUM_Data itself; ZapisujSUM is handed only a path.
    SUMRecord& s = SUM_Data.front();
    // Argument 0 is the SUM file or "new", so scans start at 1. The position passed on is worked
    // out anew for each scan: with 2 files in the record it is 1, with none it is -1, as the size
    // becomes an int before the subtraction.
    for (qsizetype i = 1; i < a.positional.size(); ++i)
        PridejSkenSumu(s, a.positional[i], int(s.Data_FileMP.size()) - 1);
    const QString out = a.option(QStringLiteral("--out"));
    // Written before anything is printed, so "written" appears in the output only once the writer
    // has returned.
    if (!out.isEmpty()) ZapisujSUM(out);
    j.beginObject();
    dumpSUM(j, s);
    if (!out.isEmpty()) j.field("written", out);
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

// The workbook the noise window's "Tisk" writes, with the report header of --progdir.
int cmdSumXlsx(const VmdumpArgs& a, Json& j) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "usage: vmdump sum-xlsx SUM OUT\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    CteSUM(a.positional[0]);
    // The header record comes from vmdumpStartup, which therefore has to run before this call.
    ZapisSestavuSUM(SUM_Data.front(), Hlavicka_Zaznamu, a.positional[1]);
    j.beginObject();
    j.field("written", a.positional[1]);
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

VMDUMP_COMMAND("sum", "sum FILE", cmdSum);
VMDUMP_COMMAND("sum-xlsx", "sum-xlsx SUM OUT", cmdSumXlsx);
// The dots in [SCAN...] lift the upper limit on positional arguments, while the brackets keep the
// minimum at 1.
VMDUMP_COMMAND("noise", "noise SUM_OR_new [SCAN...] [--out OUT]", cmdNoise);
