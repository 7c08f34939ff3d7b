/*
 * Works out what the grid and the graph show for one takt across the files of an evaluation, and
 * applies manual corrections to its entries. File 0 is the reference: differences, colours and
 * graph limits are measured against its entry for the same takt. The corrections are written into
 * the same means and counts that the display routines read, so cells and limits have to be asked
 * for again after one. The dB flag selects which of the two stored means is used.
 */
#include "SumVyhodnoceniUnit.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "CteNastaveniUnit.h"
#include "SumPrijemUnit.h"
#include "number_format.h"
#include "numeric.h"

QString cisloText(double v, int desetin) { return num::formatF(v, 0, desetin, QLocale()); }

namespace {
// A null result stands for a file or takt out of range; the callers then return an empty text, no
// colour or the default limits.
const Stat_chanel_Rec* takt(const SUMRecord& s, int t, int f) {
    if (f < 0 || size_t(f) >= s.Data_FileMP.size()) return nullptr;
    const auto& k = s.Data_FileMP[size_t(f)].Stat_chanel;
    if (t < 0 || size_t(t) >= k.size()) return nullptr;
    return &k[size_t(t)];
}
double prumer(const Stat_chanel_Rec& k, bool dB) { return dB ? k.Average_Amplitud_Deci : k.Average_Amplitud_Proc; }
}  // namespace

QString hlavickaMrizky(int sloupec, bool dB) {
    switch (sloupec) {
        case 0: return QStringLiteral("Soubor");
        case 1: return QStringLiteral("Celkem záznamů");
        case 3: return dB ? QStringLiteral("Průměrné zesílení") : QStringLiteral("Průměrná amplituda");
        default: return QStringLiteral("Rozdíl");
    }
}

QString textBunky(const SUMRecord& s, int t, int f, int sloupec, bool dB) {
    const Stat_chanel_Rec* k = takt(s, t, f);
    const Stat_chanel_Rec* k0 = takt(s, t, 0);
    if (!k || !k0) return QString();
    const QString jednotka = dB ? QStringLiteral(" dB") : QStringLiteral(" %");
    switch (sloupec) {
        case 0: return s.Data_FileMP[size_t(f)].neme_FileMP;
        case 1: return QString::number(k->Suma_Peak_chanel);
        case 2:
            // A reference takt without records has nothing to compare with.
            if (f == 0 || k0->Suma_Peak_chanel == 0) return QStringLiteral("---");
            // 120 records against 100 in the reference show as 20 %, so a positive value means
            // more records than the reference.
            return cisloText((double(k->Suma_Peak_chanel) / k0->Suma_Peak_chanel - 1) * 100, 1) + QStringLiteral(" %");
        case 3: return cisloText(prumer(*k, dB), 2) + jednotka;
        case 4:
            if (f == 0) return QStringLiteral("---");
            // Here the file is subtracted from the reference: means of 40 and 35 show as 5, so a
            // positive value means the file lies lower.
            return cisloText(double(float(prumer(*k0, dB) - prumer(*k, dB))), 1) + jednotka;
    }
    return QString();
}

BarvaBunky barvaBunky(const SUMRecord& s, int t, int f, int sloupec, bool dB) {
    const Stat_chanel_Rec* k = takt(s, t, f);
    const Stat_chanel_Rec* k0 = takt(s, t, 0);
    if (!k || !k0) return BarvaBunky::Zadna;
    if (s.p_kr_zes && (sloupec == 3 || sloupec == 4)) {
        // The correction is tested before the limit, so a corrected mean stays blue even when it
        // exceeds the limit. Both colours need the criterion switched on.
        if ((dB ? k->Korekce_Deci : k->Korekce_Proc) != 0) return BarvaBunky::Modra;
        const float kr = dB ? s.kr_deci : s.kr_proc;
        if (std::fabs(float(prumer(*k, dB) - prumer(*k0, dB))) > kr) return BarvaBunky::Cervena;
    }
    if (s.p_kr_zaz && (sloupec == 1 || sloupec == 2)) {
        if (k->Korekce_Zaznam != 0) return BarvaBunky::Modra;
        if (k0->Suma_Peak_chanel != 0 &&
            std::fabs((double(k->Suma_Peak_chanel) / k0->Suma_Peak_chanel - 1) * 100) > s.kr_zazn)
            return BarvaBunky::Zelena;
    }
    return BarvaBunky::Zadna;
}

// The limits a and b enclose the means, c tops the record counts. Means from 20 to 30 give 19 and
// 31; with a reference of 25 and a tolerance of 8, the band 17 to 33 widens them to 16 and 34, so
// its lines stay inside the graph.
MezeGrafu mezeGrafu(const SUMRecord& s, int t, bool dB) {
    MezeGrafu m;
    const Stat_chanel_Rec* k0 = takt(s, t, 0);
    if (!k0) return m;
    const float kr = dB ? s.kr_deci : s.kr_proc;
    float amin = prumer(*k0, dB), amax = amin;
    uint32_t cmax = 0;
    for (size_t f = 0; f < s.Data_FileMP.size(); ++f) {
        const Stat_chanel_Rec* k = takt(s, t, int(f));
        if (!k) continue;
        amin = std::min<float>(amin, prumer(*k, dB));
        amax = std::max<float>(amax, prumer(*k, dB));
        cmax = std::max(cmax, k->Suma_Peak_chanel);
    }
    m.a = amin - 1.0;
    m.b = amax + 1.0;
    if (s.p_kr_zes) {
        const double lo = prumer(*k0, dB) - kr, hi = prumer(*k0, dB) + kr;
        if (m.a >= lo) m.a = lo - 1;
        if (m.b <= hi) m.b = hi + 1;
    }
    // A tenth is left free above the highest count: 200 gives 220. If the reference plus its
    // tolerance reaches 240, the limit becomes 264.
    m.c = std::fabs(0.1 * cmax) + cmax;
    if (s.p_kr_zaz) {
        const double r = double(k0->Suma_Peak_chanel) * s.kr_zazn / 100 + k0->Suma_Peak_chanel;
        if (m.c <= r) m.c = r + std::fabs(0.1 * r);
    }
    return m;
}

void korigujPrumer(Stat_chanel_Rec& t, double hodnota, bool dB) {
    const float kor = float(std::clamp(std::isfinite(hodnota) ? hodnota : -100.0, -100.0, 100.0));
    // The old corrections come off both means first, so a new value replaces the previous one
    // instead of adding to it.
    t.Average_Amplitud_Deci -= t.Korekce_Deci;
    t.Average_Amplitud_Proc -= t.Korekce_Proc;
    if (dB) {
        const float p0 = t.Average_Amplitud_Proc;
        t.Korekce_Deci = kor;
        t.Average_Amplitud_Deci += kor;
        const ZlomyUrovni z = zlomyUrovni();
        const float d = t.Average_Amplitud_Deci;
        for (size_t j = 0; j + 1 < z.a.size(); ++j)
            if (z.d[j] <= d && d < z.d[j + 1]) {
                // Reads the curve backwards: between 3 % at 6 dB and 5 % at 9 dB the slope is 1.5,
                // so 7.5 dB gives 1.5 / 1.5 + 3 = 4 %.
                const long double sklon = ((long double)z.d[j + 1] - z.d[j]) / (z.a[j + 1] - z.a[j]);
                t.Average_Amplitud_Proc = float((d - (long double)z.d[j]) / sklon + z.a[j]);
            }
        // The change in the other unit is stored as its own correction; the next call needs it to
        // get back to the uncorrected mean.
        t.Korekce_Proc = t.Average_Amplitud_Proc - p0;
    } else {
        const float d0 = t.Average_Amplitud_Deci;
        t.Korekce_Proc = kor;
        t.Average_Amplitud_Proc += kor;
        // The same curve as the intake: at or above the last breakpoint its last value.
        if (t.Average_Amplitud_Proc >= 1) t.Average_Amplitud_Deci = float(dBPrumeru(t.Average_Amplitud_Proc));
        t.Korekce_Deci = t.Average_Amplitud_Deci - d0;
    }
}

void korigujZaznamy(Stat_chanel_Rec& t, double procent) {
    t.Korekce_Zaznam = float(std::clamp(std::isfinite(procent) ? procent : -100.0, -100.0, 100.0));
    // Starts from the measured count, so repeated corrections do not pile up and 0 restores it.
    // With 250 records, 10 gives 275 and -100 gives 0; the clamp below keeps a raised count within
    // uint32_t.
    const long double pridavek = (long double)t.Suma_Peak_chanel_Nemen * (t.Korekce_Zaznam / 100.0L);
    const long double n = (long double)t.Suma_Peak_chanel_Nemen + num::Round<int64_t>(pridavek);
    t.Suma_Peak_chanel = uint32_t(std::clamp<long double>(n, 0, 4294967295.0L));
}
