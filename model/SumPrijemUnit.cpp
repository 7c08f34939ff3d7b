/*
 * Counts the peaks of a noise scan per takt and amplitude class, derives the mean amplitudes and
 * edits the list of scans in an evaluation. The bytes of a scan pass through the reader for their
 * format into one TaktSumu per takt, and zaznamTaktu turns each of these into its stored entry.
 * The dB means are read off a curve built from the shared table Urovne.dB, so they hold for the
 * table in force at intake. The evaluation is touched only when AktualizujSUM has accepted the
 * finished scan.
 */
#include "SumPrijemUnit.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "CteMP1Unit.h"
#include "CteMP2Unit.h"
#include "CteNastaveniUnit.h"
#include "JeSouborMP.h"
#include "OtevritSouborUnit.h"
#include "ScanImportDiagnostics.h"
#include "binary_io.h"
#include "errors.h"
#include "numeric.h"
#include "ui_callbacks.h"

const char* const kChybaOtevreniMP = "Chyba při otvírání souboru dat - MP";
const char* const kJinyPocetTaktuSumu =
    "Tento soubor má jiný počet taktů. Nelze použít pro zpracování v tomto souboru pro vyhodnocení šumových skenů.";

namespace {
[[noreturn]] void nelzeOtevrit() { throw RefusedError(QString::fromUtf8(kChybaOtevreniMP)); }
// A file that cannot be read at all is named with the cause.
[[noreturn]] void nelzeOtevrit(const QString& cesta, const QString& proc) {
    const QString zprava = zpravaNeotevrenehoSouboru(QString::fromUtf8(kChybaOtevreniMP), cesta);
    // The cause is appended only when the helper gave back the bare warning; a message that
    // already says more is thrown as it is.
    throw RefusedError(zprava != QString::fromUtf8(kChybaOtevreniMP) || proc.isEmpty()
                           ? zprava
                           : QStringLiteral("%1: %2").arg(zprava, proc));
}

// The class counts of one takt before they become its entry.
struct TaktSumu {
    QString sonda;
    float uhel = 0;
    uint32_t pocet = 0;
    std::array<uint32_t, 100> tridy{};
};

// Only classes with a count get an entry, so the list is sparse, ascending by class and at most
// 100 long, which fits the uint8_t count. The measured and the current peak count start equal;
// korigujZaznamy later changes the current one and keeps the measured one as its base.
Stat_chanel_Rec zaznamTaktu(const TaktSumu& t) {
    Stat_chanel_Rec z;
    z.probe_id = t.sonda;
    z.Angle = t.uhel;
    z.Suma_Peak_chanel_Nemen = z.Suma_Peak_chanel = t.pocet;
    for (int k = 1; k <= 100; ++k) {
        const uint32_t c = t.tridy[size_t(k - 1)];
        if (c > 0) z.Stat_amplitude.push_back({uint8_t(k), c, c});
    }
    z.NumberAmplitude = uint8_t(z.Stat_amplitude.size());
    const auto [proc, deci] = PrumerTaktu(t.tridy, t.pocet);
    z.Average_Amplitud_Proc = proc;
    z.Average_Amplitud_Deci = deci;
    return z;
}

std::vector<TaktSumu> taktyMP1(const char* data, size_t size, Data_FileMP_Rec& f, QString& varovani) {
    PMP1Record h;
    cteMP1Parametry(data, size, h);
    DMP1Record d;
    ScanImportDiagnostics diag;
    cteMP1Data(data, size, h, d, diag);
    // The warning is built with the file name in f, so the caller has to set the name before this
    // call.
    varovani = varovaniKonceSouboruMP1(diag, f.neme_FileMP);
    const size_t n = std::min<size_t>(h.num_channels, kMP1ChannelSlots);
    f.Suma_Steps = d.Suma_Steps;
    f.Suma_Peak = d.Suma_indication;
    std::vector<TaktSumu> t(n);
    for (size_t i = 0; i < n; ++i) {
        t[i].sonda = textPoleMP1(h.channel_information_block[i].Probe_Name.data(), h.channel_information_block[i].Probe_Name.size());
        t[i].uhel = h.channel_block[i].Angle;
        // A takt the data part does not reach keeps its name and angle, with all counts zero.
        if (i >= d.Peak_Channels.size()) continue;
        const Peak_Channels_MP1_rec& pc = d.Peak_Channels[i];
        t[i].pocet = pc.Suma_Chanel;
        // Class k sits at index k in the reader's table but at k - 1 here; the reader's slot 0 is
        // not taken over.
        for (size_t k = 1; k <= 100; ++k) t[i].tridy[k - 1] = pc.Amplitude[k].Suma_Amplitude;
    }
    return t;
}

std::vector<TaktSumu> taktyMP2(const char* data, size_t size, Data_FileMP_Rec& f) {
    PMPRecord h;
    cteMP2Parametry(data, size, h);
    DMPRecord d;
    cteMP2Data(data, size, h, d);
    const int32_t nn = h.Offset3.INumChannels;
    if (nn <= 0) nelzeOtevrit();
    // The takt count ends up in a uint16_t: 65536 takts would wrap to 0 there and the file means
    // would be divided by zero.
    if (nn > 65535)
        throw FileFormatError(QStringLiteral("Sken má %1 taktů; vyhodnocení šumu jich pojme nejvýše 65535.").arg(nn));
    const size_t n = size_t(nn);
    std::vector<TaktSumu> t(n);

    // Peaks of takts the scan lacks, or with an amplitude outside 1..100, have no counter.
    const Pulse_Echo_Data_MP2_Rec& pe = d.Offset20;
    // The raster and peak counts are bounded by the rows and entries really held, so a count
    // larger than its list cannot lead the loops past the end.
    const size_t rastry = std::min<size_t>(pe.Basic.dwRasters, pe.PeakEntry.size());
    for (size_t r = 0; r < rastry; ++r) {
        const auto& radek = pe.PeakEntry[r];
        const size_t pocet = std::min<size_t>(r < pe.dwPeaks.size() ? pe.dwPeaks[r] : 0, radek.size());
        for (size_t e = 0; e < pocet; ++e) {
            const PeakEntry_Rec& p = radek[e];
            if (p.nChanlD < 1 || p.nChanlD > n || p.bAmp < 1 || p.bAmp > 100) continue;
            // Takt and amplitude are numbered from 1: a peak of takt 3 with amplitude 47 raises
            // t[2].pocet and t[2].tridy[46].
            TaktSumu& tk = t[size_t(p.nChanlD - 1)];
            ++tk.pocet;
            ++tk.tridy[size_t(p.bAmp - 1)];
        }
    }
    f.Suma_Peak = pe.Suma_indication;

    const Scan_Scan_Axis_Information_Rec& o7 = h.Offset7;
    f.Suma_Steps = 0;
    if (o7.m_nFastAxisNumber >= 0 && size_t(o7.m_nFastAxisNumber) < o7.Axis.size()) {
        const Scan_Rec& a = o7.Axis[size_t(o7.m_nFastAxisNumber)];
        // A zero step would divide by zero, so the step count then stays 0. An axis from 0 to 300
        // with step 0.5 gives 600.
        if (a.m_fStepSize != 0)
            f.Suma_Steps = num::Round<uint32_t>(std::fabs((long double)a.m_fEnd - a.m_fStart) / a.m_fStepSize);
    }

    // The probe list and the probe-pan list are taken at the same index; the last match wins.
    const size_t sondy = std::min({size_t(std::max<int16_t>(h.Offset5.nNumProbes, 0)), h.Offset5.Pan.size(), h.Offset2.Probe.size()});
    for (size_t i = 0; i < n && i < h.Offset3.Channel.size(); ++i) {
        const int16_t rx = h.Offset3.Channel[i].m_nRxProbeID;
        for (size_t j = 0; j < sondy; ++j) {
            const Probe_Pan_Rec& pan = h.Offset5.Pan[j];
            const Probe_Information_Map_Rec& pr = h.Offset2.Probe[j];
            // Both links must hold: the channel's receiving probe names the pan's connection, and
            // the pan's ID is that of the probe at the same index. A takt without a match keeps an
            // empty name and angle 0.
            if (rx == pan.m_nConn && pan.m_nID == int32_t(pr.m_nID)) {
                t[i].sonda = pr.m_szName;
                t[i].uhel = pr.m_fBeamAngle;
            }
        }
    }
    return t;
}
}  // namespace

// Levels with the dB values 0, 0, 6, 6, 9 give a = 1, 3, 5 and d = 0, 6, 9. No dB value occurs
// twice, so the slope between neighbours is never zero; korigujPrumer divides by it.
ZlomyUrovni zlomyUrovni() {
    ZlomyUrovni z{{1}, {Urovne.dB[0]}};
    for (int k = 2; k <= 100; ++k) {
        const float v = Urovne.dB[size_t(k - 1)];
        if (std::find(z.d.begin(), z.d.end(), v) != z.d.end()) continue;
        z.a.push_back(k);
        z.d.push_back(v);
    }
    return z;
}

// Interpolates linearly between neighbouring breakpoints: with 3 % at 6 dB and 5 % at 9 dB, a mean
// of 4 % gives 1 * 3 / 2 + 6 = 7.5 dB. The negated test sends a NaN to 0 as well.
long double dBPrumeru(long double p) {
    if (!(p >= 1)) return 0;
    const ZlomyUrovni z = zlomyUrovni();
    for (size_t m = 0; m + 1 < z.a.size(); ++m)
        if (z.a[m] <= p && p < z.a[m + 1])
            return (p - z.a[m]) * (((long double)z.d[m + 1] - z.d[m]) / (z.a[m + 1] - z.a[m])) + z.d[m];
    // At or above the last breakpoint the curve ends at its last value.
    return z.d.back();
}

// Two peaks in class 10 and one in class 40 give 60 / 3 = 20 %. The dB value is that of the mean
// percentage, not a mean of the peaks' dB values. The product is 64-bit because 100 times a large
// count overflows 32 bits; without peaks both results are 0.
std::pair<float, float> PrumerTaktu(const std::array<uint32_t, 100>& tridy, uint32_t pocet) {
    float soucet = 0;
    for (int k = 1; k <= 100; ++k) soucet = float((long double)soucet + (long double)(int64_t(k) * tridy[size_t(k - 1)]));
    const long double p = pocet == 0 ? 0.0L : (long double)soucet / pocet;
    return {float(p), float(dBPrumeru(p))};
}

SkenSumu statistikaSkenu(const char* data, size_t size, const QString& jmeno) {
    SkenSumu s;
    s.druh = druhSouboruMP(data, size);
    if (s.druh == 0) nelzeOtevrit();
    Data_FileMP_Rec& f = s.zaznam;
    f.neme_FileMP = jmeno;
    f.size_FileMP = int32_t(std::min<size_t>(size, size_t(INT32_MAX)));
    const std::vector<TaktSumu> t = s.druh == 1 ? taktyMP1(data, size, f, s.varovani) : taktyMP2(data, size, f);
    if (t.empty()) nelzeOtevrit();
    s.pocetTaktu = uint16_t(t.size());
    float proc = 0, deci = 0;
    for (const TaktSumu& tk : t) {
        f.Stat_chanel.push_back(zaznamTaktu(tk));
        proc = float((long double)proc + f.Stat_chanel.back().Average_Amplitud_Proc);
        deci = float((long double)deci + f.Stat_chanel.back().Average_Amplitud_Deci);
    }
    // Each takt weighs the same whatever its peak count: takts with 20 % and 40 % give 30 %, and a
    // takt without peaks pulls the mean down with its 0.
    f.Average_Amplitud_Proc = float((long double)proc / s.pocetTaktu);
    f.Average_Amplitud_Deci = float((long double)deci / s.pocetTaktu);
    return s;
}

SkenSumu statistikaSkenuSoubor(const QString& cesta) {
    std::unique_ptr<FileBytes> f;
    try {
        f = std::make_unique<FileBytes>(cesta, FileKind{});
    } catch (const FileIoError& e) {
        // A read failure leaves here as RefusedError, the type PridejSkenSumu catches and shows.
        nelzeOtevrit(cesta, e.message());
    }
    if (f->size() == 0) nelzeOtevrit(cesta, QString());
    return statistikaSkenu(f->data(), f->size(), QFileInfo(cesta).fileName());
}

bool AktualizujSUM(SUMRecord& s, ZmenaSUM zmena, int vybrany, const SkenSumu* novy) {
    const int n = int(s.Data_FileMP.size());
    SUMRecord r = s;  // date, criteria and every file that stays, corrections included
    switch (zmena) {
        case ZmenaSUM::Pridat: {
            if (!novy) return false;
            // The first scan sets the takt count of the evaluation; every later one has to match
            // it, since files are compared takt by takt.
            if (n > 0 && novy->pocetTaktu != s.num_chanel) {
                ui().message(MessageKind::Warning, QString(), QString::fromUtf8(kJinyPocetTaktuSumu));
                return false;
            }
            // num_FileMP is a uint16_t, so one more file would wrap it to 0.
            if (n >= 65535) {
                ui().message(MessageKind::Warning, QString(),
                             QStringLiteral("Vyhodnocení šumu pojme nejvýše 65535 souborů."));
                return false;
            }
            // The new scan goes behind the selected one: with three files, selection 1 inserts at
            // index 2 and a selection beyond the end appends. Selection -1 inserts at index 0,
            // which makes the scan the reference the others are compared with.
            const int kam = n == 0 ? 0 : std::clamp(vybrany, -1, n - 1) + 1;
            r.num_chanel = n == 0 ? novy->pocetTaktu : s.num_chanel;
            r.Data_FileMP.insert(r.Data_FileMP.begin() + kam, novy->zaznam);
            break;
        }
        case ZmenaSUM::Odebrat:
            if (vybrany < 0 || vybrany >= n) return false;
            r.Data_FileMP.erase(r.Data_FileMP.begin() + vybrany);
            if (r.Data_FileMP.empty()) r.num_chanel = 0;
            break;
        case ZmenaSUM::Dolu:
            if (vybrany < 0 || vybrany + 1 >= n) return false;
            std::swap(r.Data_FileMP[size_t(vybrany)], r.Data_FileMP[size_t(vybrany + 1)]);
            break;
        case ZmenaSUM::Nahoru:
            if (vybrany < 1 || vybrany >= n) return false;
            std::swap(r.Data_FileMP[size_t(vybrany - 1)], r.Data_FileMP[size_t(vybrany)]);
            break;
    }
    // The stored count is taken from the list in one place, after whichever change was made, so
    // the two cannot drift apart.
    r.num_FileMP = uint16_t(r.Data_FileMP.size());
    s = std::move(r);
    return true;
}

bool PridejSkenSumu(SUMRecord& s, const QString& cesta, int vybrany) {
    SkenSumu sken;
    try {
        sken = statistikaSkenuSoubor(cesta);
    } catch (const RefusedError& e) {
        ui().message(MessageKind::Warning, QString(), e.message());
        return false;
    }
    if (!AktualizujSUM(s, ZmenaSUM::Pridat, vybrany, &sken)) return false;
    // Shown only after the insert, so a scan refused for its takt count brings one message, not
    // two.
    if (!sken.varovani.isEmpty()) ui().message(MessageKind::Warning, QString(), sken.varovani);
    return true;
}
