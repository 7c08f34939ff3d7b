/*
 * Turns command-line corrections into changes of the current data set, runs the program's own
 * computation on it and prints what came out. Parsing fills only RecomputeOptions; runRecompute
 * then writes the values into aktualniVM(), requests up to two runs and waits for each. While they
 * run, g_recording collects the reports in g_reports, which dumpRecompute prints together with the
 * data set as the runs left it, so the order is parse, run, dump. Running and printing both do
 * nothing unless any() holds: corrections, a zoom or --tiles given alone start no run and are not
 * applied.
 */
#include "recompute_opts.h"

#include <QStringList>

#include "PocitejThread.h"
#include "TypyUnit.h"

namespace {

// One record serves three kinds of report. Which fields carry a value depends on kind; the rest
// keep their defaults, and dumpRecompute prints only those that belong to the kind.
struct ReportEntry {
    QString kind;
    bool all = false;
    int takt = 0;
    QString message;
};
// Kept in order of arrival. Nothing here empties it between the two runs, so with both --recompute
// and --flags the second run's reports follow the first's.
std::vector<ReportEntry> g_reports;

// The program's reports as the data sees them, recorded for the output.
class RecordingReports : public PocitejReports {
public:
    // The base class is called first in each override, so recording adds to its handling and does
    // not replace it.
    void start(bool all, int takt) override {
        PocitejReports::start(all, takt);
        g_reports.push_back({QStringLiteral("start"), all, takt, {}});
    }
    void taktDone(int takt) override {
        PocitejReports::taktDone(takt);
        g_reports.push_back({QStringLiteral("taktDone"), false, takt, {}});
    }
    void end(const QString& zprava) override {
        PocitejReports::end(zprava);
        g_reports.push_back({QStringLiteral("end"), false, 0, zprava});
    }
};
// Registered by address in runRecompute, so it has static lifetime and outlives the runs that
// report to it.
RecordingReports g_recording;

// Splits at the first colon: "3:10,20" gives takt 3 and rest "10,20". A missing colon (-1) and an
// empty number (0) both fail at c <= 0, and then takt is not written, so callers must test the
// result before reading it. The upper limit is checked in runRecompute, where the number of takts
// is known.
bool taktPrefix(const QString& v, int& takt, QString& rest) {
    const qsizetype c = v.indexOf(QLatin1Char(':'));
    if (c <= 0) return false;
    bool ok = false;
    takt = v.left(c).toInt(&ok);
    rest = v.mid(c + 1);
    return ok && takt >= 0;
}

// Surrounding spaces are accepted, and the decimal separator is a point whatever the locale, which
// leaves the comma free to separate values.
bool toFloat(const QString& s, float& f) {
    bool ok = false;
    f = s.trimmed().toFloat(&ok);
    return ok;
}
bool toInt(const QString& s, int32_t& i) {
    bool ok = false;
    i = s.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

// Stops at the first malformed value. Options read before it stay in o, so after a false result o
// is only partly filled.
bool parseRecomputeOptions(const VmdumpArgs& a, RecomputeOptions& o, QString& error) {
    o.recompute = a.flag(QStringLiteral("--recompute"));
    o.tiles = a.flag(QStringLiteral("--tiles"));
    // Returns false itself, so a caller can set the message and leave in one statement.
    auto bad = [&](const QString& name, const QString& v) {
        error = QStringLiteral("bad value for %1: %2").arg(name, v);
        return false;
    };
    for (const QString& v : a.options(QStringLiteral("--set-shift"))) {
        int k;
        QString r;
        int32_t x, y;
        // A failed prefix gives an empty list, so the size test below covers it too and also
        // guards p[0] and p[1]. "2:5,-3" gives takt 2, x 5, y -3.
        const QStringList p = taktPrefix(v, k, r) ? r.split(QLatin1Char(',')) : QStringList();
        if (p.size() != 2 || !toInt(p[0], x) || !toInt(p[1], y)) return bad(QStringLiteral("--set-shift"), v);
        o.shifts.push_back({k, x, y});
    }
    for (const QString& v : a.options(QStringLiteral("--set-backlash"))) {
        int k;
        QString r;
        int32_t c;
        if (!taktPrefix(v, k, r) || !toInt(r, c)) return bad(QStringLiteral("--set-backlash"), v);
        o.backlashes.push_back({k, c});
    }
    for (const QString& v : a.options(QStringLiteral("--set-gain"))) {
        int k;
        QString r;
        float g;
        if (!taktPrefix(v, k, r) || !toFloat(r, g)) return bad(QStringLiteral("--set-gain"), v);
        o.gains.push_back({k, g});
    }
    for (const QString& v : a.options(QStringLiteral("--dac-off"))) {
        bool ok = false;
        const int k = v.toInt(&ok);
        if (!ok || k < 0) return bad(QStringLiteral("--dac-off"), v);
        o.dacOff.push_back(k);
    }
    for (const QString& v : a.options(QStringLiteral("--dac"))) {
        int k;
        QString r;
        if (!taktPrefix(v, k, r)) return bad(QStringLiteral("--dac"), v);
        RecomputeOptions::Dac d{k, {}};
        // Skipping empty parts allows a closing semicolon: "1:10,0;20,6.5;" gives two points for
        // takt 1.
        for (const QString& bod : r.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList hg = bod.split(QLatin1Char(','));
            DAC_Data_Point_Rec pt;
            if (hg.size() != 2 || !toFloat(hg[0], pt.Hloubka) || !toFloat(hg[1], pt.Gain))
                return bad(QStringLiteral("--dac"), v);
            d.points.push_back(pt);
        }
        // "1:" and "1:;" pass the prefix test but hold no point; an empty curve is refused.
        if (d.points.empty()) return bad(QStringLiteral("--dac"), v);
        o.dacs.push_back(std::move(d));
    }
    const QString zoom = a.option(QStringLiteral("--zoom"));
    if (!zoom.isEmpty()) {
        float z;
        // Written as !(z > 0) so that NaN, for which every comparison is false, is refused along
        // with zero and negative values.
        if (!toFloat(zoom, z) || !(z > 0)) return bad(QStringLiteral("--zoom"), zoom);
        o.zoom = z;
    }
    const QString flags = a.option(QStringLiteral("--flags"));
    // Presence decides, not content: an empty text stored here still counts in any() and asks for
    // a run with all four flags off. Lower case is accepted, so "pb" is stored as "PB".
    if (a.flag(QStringLiteral("--flags"))) {
        for (QChar c : flags)
            if (!QStringLiteral("PABO").contains(c.toUpper())) return bad(QStringLiteral("--flags"), flags);
        o.flags = flags.toUpper();
    }
    return true;
}

// Corrections are applied kind by kind, not in command-line order; within one kind the later value
// for a takt wins. A takt out of range ends the work before any run starts, but corrections
// written before it remain in the data set.
bool runRecompute(const RecomputeOptions& o, QString& error) {
    if (!o.any()) return true;
    VM_Rec& vm = aktualniVM();
    // Without Offset8 the count is 0, so takt() refuses every number and the loop over channels is
    // not entered; neither reaches the null pointer.
    const int n = vm.Offset8 ? int(vm.Offset8->Peak_Channels.size()) : 0;
    auto takt = [&](int k) -> Peak_Channels_rec* {
        if (k < 0 || k >= n) {
            error = QStringLiteral("takt %1 out of range (the data set has %2 takts)").arg(k).arg(n);
            return nullptr;
        }
        return &vm.Offset8->Peak_Channels[size_t(k)];
    };
    for (const auto& s : o.shifts) {
        Peak_Channels_rec* t = takt(s.takt);
        if (!t) return false;
        t->Coordation_x = s.x;
        t->Coordation_y = s.y;
    }
    for (const auto& b : o.backlashes) {
        Peak_Channels_rec* t = takt(b.takt);
        if (!t) return false;
        t->Composition_falsity = b.c;
    }
    for (const auto& g : o.gains) {
        Peak_Channels_rec* t = takt(g.takt);
        if (!t) return false;
        t->Difference_gain = g.db;
    }
    for (int k : o.dacOff) {
        Peak_Channels_rec* t = takt(k);
        if (!t) return false;
        t->ZapnutaDAC = false;
    }
    for (const auto& d : o.dacs) {
        Peak_Channels_rec* t = takt(d.takt);
        if (!t) return false;
        // The three members change together, so that NON_Point matches the length of the new
        // curve. ZapnutaDAC is left as it stands.
        t->RE_DAC.DAC_Data = true;
        t->RE_DAC.DR_DAC_Data = d.points;
        t->RE_DAC.NON_Point = int32_t(d.points.size());
    }
    if (o.zoom) vm.Offset1.ZoomH = *o.zoom;

    // The after-load update shows the lowest takt with data.
    if (vm.Offset1.Channel_Show < 0)
        for (int k = 0; k < n; ++k)
            if (vm.Offset8->Peak_Channels[size_t(k)].Ma_Data) {
                vm.Offset1.Channel_Show = k;
                // The first hit is the lowest takt. If no takt has Ma_Data, Channel_Show stays
                // negative.
                break;
            }

    // Set before the first request, so that its start report is recorded too.
    setPocitejReports(&g_recording);
    if (o.recompute) {
        Stav_VM.Pocitej_Polohy = true;
        Stav_VM.Pocitej_Amplitudy = true;
        Stav_VM.Pocitej_Body = true;
        Stav_VM.Pocitej_Oblasti = true;
        SpustPocitejData(true, 0, true);
        // The flags in Stav_VM are shared and the next block overwrites them, so the first run has
        // to end before that.
        CekejNaPocitejData();
    }
    if (o.flags) {
        Stav_VM.Pocitej_Polohy = o.flags->contains(QLatin1Char('P'));
        Stav_VM.Pocitej_Amplitudy = o.flags->contains(QLatin1Char('A'));
        Stav_VM.Pocitej_Body = o.flags->contains(QLatin1Char('B'));
        Stav_VM.Pocitej_Oblasti = o.flags->contains(QLatin1Char('O'));
        SpustPocitejData(true, 0, false);
        CekejNaPocitejData();
    }
    // Taken back only after the waits, so that the last reports of a run are still recorded.
    setPocitejReports(nullptr);
    return true;
}

void dumpRecompute(Json& j, const RecomputeOptions& o) {
    if (!o.any()) return;
    j.key("recompute").beginObject();
    j.key("reports").beginArray();
    for (const ReportEntry& r : g_reports) {
        j.beginObject();
        j.field("kind", r.kind);
        // These texts must match the ones pushed in RecordingReports; any other kind is printed as
        // a message.
        if (r.kind == QLatin1String("start")) {
            j.field("C_ALL_Takt", r.all);
            j.field("C_Takt", r.takt);
        } else if (r.kind == QLatin1String("taktDone")) {
            j.field("Z_Takt", r.takt);
        } else {
            j.field("message", r.message);
        }
        j.endObject();
    }
    j.endArray();
    const VM_Rec& vm = aktualniVM();
    j.key("Offset1").beginObject();
    j.field("ZoomH", vm.Offset1.ZoomH);
    j.field("Channel_Show", vm.Offset1.Channel_Show);
    j.field("MINX", vm.Offset1.MINX);
    j.field("MAXX", vm.Offset1.MAXX);
    j.field("MINY", vm.Offset1.MINY);
    j.field("MAXY", vm.Offset1.MAXY);
    j.field("MINZ", vm.Offset1.MINZ);
    j.field("MAXZ", vm.Offset1.MAXZ);
    j.endObject();
    // Without --tiles or without Offset8 the key is left out altogether, not printed as an empty
    // array.
    if (o.tiles && vm.Offset8) {
        j.key("Peak_Channels").beginArray();
        for (const Peak_Channels_rec& t : vm.Offset8->Peak_Channels) {
            j.beginObject();
            j.field("Suma_chanel_Red", t.Suma_chanel_Red);
            j.field("NON_Oblasti", t.NON_Oblasti);
            j.key("Oblasti").beginArray();
            for (const Oblasti_Rec& ob : t.Oblasti) {
                j.beginObject();
                j.field("O_MINX", ob.O_MINX);
                j.field("O_MAXX", ob.O_MAXX);
                j.field("O_MINY", ob.O_MINY);
                j.field("O_MAXY", ob.O_MAXY);
                j.field("O_MINZ", ob.O_MINZ);
                j.field("O_MAXZ", ob.O_MAXZ);
                j.fieldArray("NON_Data", ob.NON_Data);
                j.fieldArray("NON_Data_Redukce", ob.NON_Data_Redukce);
                j.fieldArray("NON_Data_Pohyb", ob.NON_Data_Pohyb);
                j.key("N_Data").beginArray();
                for (const auto& l : ob.N_Data) j.array(l);
                j.endArray();
                j.endObject();
            }
            j.endArray();
            j.endObject();
        }
        j.endArray();
    }
    j.endObject();
}
