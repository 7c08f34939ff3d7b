/*
 * Turns stored header and peak records of the two instruments into display texts, list selections
 * and page figures, without touching a widget. The lookups clamp the counts held in a record to
 * the size of its table before indexing it, and the pointers they return lead into the caller's
 * record, so that record must outlive them. A code without a text gives an empty string and a
 * value without a list item gives -1. IndicationRows keeps state: its constructor indexes the
 * amplitude classes once, and the row, cell and page queries then read that index together with
 * the peak record.
 */
#include "CteniMPLogika.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/number_format.h"
#include "model/numeric.h"

namespace mpview {

namespace {

// The code is the index into the table. Both ends are tested before the pointer moves, as a stored
// code can be negative or too large.
QString fromTable(std::initializer_list<const char*> items, int code) {
    if (code < 0 || code >= int(items.size())) return QString();
    return QString::fromUtf8(*(items.begin() + code));
}

QString flag(bool set, const char* yes, const char* no) { return QString::fromUtf8(set ? yes : no); }

// A filter frequency of the table with the separator of the locale, as the rest of the page.
QString frequencyFromTable(std::initializer_list<const char*> items, int code) {
    // "1.5 MHz" becomes "1,5 MHz" under a decimal comma; entries without a point, such as "10
    // MHz", and the empty text pass unchanged.
    return fromTable(items, code).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

}  // namespace

// ---------------------------------------------------------------- MICROPLUS I

QString globalText(uint16_t v) { return flag(v != 0, "Global", "Takt"); }
QString highPassText(int code) { return frequencyFromTable({"0.1 MHz", "0.5 MHz", "1.0 MHz", "2.5 MHz"}, code); }
QString lowPassText(int code) {
    return frequencyFromTable(
        {"1.5 MHz", "2.0 MHz", "3.0 MHz", "5.0 MHz", "7.5 MHz", "10 MHz", "Širokopásmové", "Pouze horní"}, code);
}
QString rectifierText(int code) { return frequencyFromTable({"2.5 MHz", "5.0 MHz", "7.0 MHz"}, code); }
QString funcShort(uint16_t v) { return flag(v != 0, "BW", "DS"); }
QString probeShort(uint16_t v) { return flag(v != 0, "Comp", "Shear"); }
QString triggerShort(uint16_t v) { return flag(v != 0, "IF", "TX"); }
// The empty entry keeps the place of code 2, so that 3 still gives "Rev" and 4 "Fwd"; removing it
// would shift both.
QString bankShort(int code) { return fromTable({"Fwd", "Rev", "", "Rev", "Fwd"}, code); }
QString bidirectText(uint16_t v) { return flag(v != 0, "Bi-directional", "Uni-directional"); }
QString yesNoText(uint8_t v) { return flag(v != 0, "Yes", "No"); }
QString geometryText(uint8_t v) { return flag(v != 0, "Curved", "Flat"); }
QString skipCorrectionText(uint16_t v) { return flag(v != 0, "No", "Yes"); }
QString ascanReductionText(int code) {
    return fromTable({"None", "Above Threshold", "First At Posn", "Posn Averaging"}, code);
}
QString funcLong(uint16_t v) { return flag(v != 0, "Loss of Signal", "Defect Search"); }
QString probeLong(uint16_t v) { return flag(v != 0, "Compression", "Shear"); }
QString bankLong(int code) { return fromTable({"Forward", "Reverse", "", "Reverse", "Forward"}, code); }
QString triggerLong(uint16_t v) { return flag(v != 0, "Interface", "TX"); }
QString probeModeText(uint16_t v) { return flag(v != 0, "Twin", "Single"); }
QString depthModeText(uint8_t v) { return flag(v != 0, "Backwall differences", "First Backwall"); }
QString pulserText(uint8_t v) { return flag(v != 0, "Remote", "Local"); }

int tenthsRounded(uint16_t v) { return num::Round<int>((long double)v / 10); }

int taktCount(const PMP1Record& h) { return std::min<int>(h.num_channels, kMP1ChannelSlots); }
// One more than num_dacs, so a header with num_dacs 0 still has one curve to show.
int dacCurveCount(const PMP1Record& h) { return std::min<int>(h.num_dacs + 1, kMP1DacEntries); }
int dacPointCount(const Point_DAC_Rec& d) { return std::min<int>(d.Num_Points, kMP1DacPoints); }

// Each takt has two bytes, the low one first: takt 3 reads bytes 6 and 7, and 0x2C, 0x01 give
// 0x012C = 300. A takt outside the table gives 0.
uint16_t radialOffset(const PMP1Record& h, int takt) {
    if (takt < 0 || takt >= kMP1ChannelSlots) return 0;
    const size_t i = size_t(takt) * 2;
    return uint16_t(h.probe_radial_offset[i] | (h.probe_radial_offset[i + 1] << 8));
}

// Each of the four values is decided separately, so one takt can mix common and own settings.
// Unlike radialOffset, a takt outside the table is moved to the nearest valid one.
TaktFilters taktFilters(const PMP1Record& h, int takt) {
    const Channel_Block_Rec& c = h.channel_block.at(size_t(std::clamp(takt, 0, kMP1ChannelSlots - 1)));
    auto pick = [](uint16_t global, uint16_t own) { return global != 0 ? global : own; };
    return {pick(h.pulse_width1, c.Fields13_18[0]), pick(h.high_pass_filter1, c.Fields13_18[1]),
            pick(h.low_pass_filter1, c.Fields13_18[2]), pick(h.rectifier_filter1, c.Fields13_18[3])};
}

// Finds the whole percent m with m <= a < m + 1 and interpolates between its neighbours. For a =
// 50.25 with dB[49] = 6.0 and dB[50] = 5.8 the slope is -0.2 and the result 0.25 * -0.2 + 6.0 =
// 5.95. Below 1 % no interval matches and the value stays 0.
float gainOfAmplitude(float a, const std::array<float, 100>& dB) {
    float value = 0;
    for (int m = 1; m <= 99; ++m) {
        const float pm = float(m), pn = float(m + 1);
        if (pm <= a && a < pn) {
            const float s = (dB[size_t(m)] - dB[size_t(m - 1)]) / (pn - pm);
            value = (a - pm) * s + dB[size_t(m - 1)];
            break;
        }
    }
    return value;
}

TaktStatistics taktStatistics(const Peak_Channels_MP1_rec& p, const std::array<float, 100>& dB) {
    TaktStatistics s;
    s.count = p.Suma_Chanel;
    s.countText = QString::number(p.Suma_Chanel);
    if (p.Suma_Chanel > 0) {
        float sum = 0;
        // The mean is weighted by class: 3 peaks in class 40 and 1 in class 80 give (120 + 80) / 4
        // = 50 %. Classes are indexed by their percent, so entry 0 is left out; each product is
        // formed in 64 bits before it becomes a float.
        for (int c = 1; c <= 100; ++c) sum += float(int64_t(c) * int64_t(p.Amplitude[size_t(c)].Suma_Amplitude));
        s.meanAmplitude = sum / float(p.Suma_Chanel);
        s.amplitudeText = num::formatF(s.meanAmplitude, 3, 2, QLocale()) + QStringLiteral(" %");
    } else {
        s.amplitudeText = QStringLiteral("---");
    }
    // A mean below 1 % lies under the first table interval, so dashes stand instead of a false 0
    // dB. This also covers a takt without peaks, whose mean stayed 0.
    if (num::Trunc<int64_t>(s.meanAmplitude) == 0)
        s.gainText = QStringLiteral("---");
    else
        s.gainText = num::formatF(gainOfAmplitude(s.meanAmplitude, dB), 3, 2, QLocale()) + QStringLiteral(" dB");
    return s;
}

// Records where each non-empty class starts. Class 10 with 2 peaks and class 12 with 3 give the
// runs {10, 0, 0} and {12, 3, 2} and 7 rows in total. Only the pointer is kept, so the peak record
// must stay alive and its PeakEntry lists unchanged while the object is used. Null gives an empty
// list.
IndicationRows::IndicationRows(const Peak_Channels_MP1_rec* p) : p_(p) {
    if (!p_) return;
    int64_t peaks = 0;
    for (int c = 1; c <= 100; ++c) {
        const Amplitude_Record& a = p_->Amplitude[size_t(c)];
        if (a.Suma_Amplitude == 0) continue;
        runs_.push_back({c, total_, peaks});
        total_ += 1 + int64_t(a.PeakEntry.size());
        peaks += int64_t(a.PeakEntry.size());
    }
}

const IndicationRows::ClassRun* IndicationRows::runOf(int64_t row) const {
    if (row < 0 || row >= total_) return nullptr;
    // The runs are in rising order of firstRow, so the run before the first one that starts after
    // the row holds it. With starts 0 and 3, row 2 belongs to the first run and row 3 to the
    // second.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), row,
                               [](int64_t r, const ClassRun& run) { return r < run.firstRow; });
    return it == runs_.begin() ? nullptr : &*(it - 1);
}

bool IndicationRows::isClassRow(int64_t row) const {
    const ClassRun* run = runOf(row);
    return run && run->firstRow == row;
}

QString IndicationRows::cell(int64_t row, int column) const {
    const ClassRun* run = runOf(row);
    if (!run) return QString();
    const Amplitude_Record& a = p_->Amplitude[size_t(run->cls)];
    if (row == run->firstRow) {
        switch (column) {
            case 0: return QStringLiteral("Amplituda: ") + QString::number(run->cls);
            case 3: return QStringLiteral("Celkem indikací: ");
            case 4: return QString::number(a.Suma_Amplitude);
            default: return QString();
        }
    }
    // One row is taken off for the class row. With a run of firstRow 3 and peaksBefore 2, row 5
    // gives k = 1 and the number 2 + 1 + 1 = "4.", so peaks are numbered through the whole list
    // and not per class.
    const int64_t k = row - run->firstRow - 1;
    const PeakEntry_MP1_Rec& e = a.PeakEntry[size_t(k)];
    switch (column) {
        case 0: return QString::number(run->peaksBefore + k + 1) + QLatin1Char('.');
        case 1: return QString::number(e.Amplitude);
        case 2: return QString::number(e.Level);
        case 3: return QString::number(e.axial_qp);
        case 4: return QString::number(e.circ_posnDB);
        case 5: return QString::number(e.depth);
        default: return QString();
    }
}

// Rounds up, so 100001 rows make 2 pages; an empty list still counts as one page.
int IndicationRows::pageCount() const {
    if (total_ <= kPageRows) return 1;
    return int((total_ + kPageRows - 1) / kPageRows);
}

// The last page holds the rest: of 250000 rows page 2 has 50000. A page before or past the list
// has 0 rows.
int64_t IndicationRows::pageRows(int page) const {
    const int64_t start = pageStart(page);
    if (page < 0 || start >= total_) return 0;
    return std::min<int64_t>(kPageRows, total_ - start);
}

// A single page gets no label and both buttons off. The page counts from 0 but is shown from 1:
// page 0 of 3 reads "1 / 3" with only next enabled.
PageControls pageControls(int page, int pages) {
    PageControls c;
    if (pages <= 1) return c;
    c.label = QString::number(page + 1) + QStringLiteral(" / ") + QString::number(pages);
    c.next = page + 1 < pages;
    c.previous = page > 0;
    return c;
}

// ---------------------------------------------------------------- MICROPLUS II

int channelCount(const PMPRecord& h) {
    return std::clamp<int>(h.Offset3.INumChannels, 0, int(h.Offset3.Channel.size()));
}

// The loop runs on after a match, because the last matching entry is the one that counts.
const Probe_Pan_Rec* panOfProbe(const PMPRecord& h, int probeNumber) {
    const auto& pans = h.Offset5.Pan;
    const int n = std::clamp<int>(h.Offset5.nNumProbes, 0, int(pans.size()));
    const Probe_Pan_Rec* found = nullptr;
    for (int i = 0; i < n; ++i)
        if (pans[size_t(i)].m_nConn == probeNumber) found = &pans[size_t(i)];
    return found;
}

const Probe_Information_Map_Rec* probeOfPan(const PMPRecord& h, const Probe_Pan_Rec* pan) {
    if (!pan) return nullptr;
    const auto& probes = h.Offset2.Probe;
    // The smaller count is chosen in 64 bits before the cast to int, so a huge stored count cannot
    // wrap to a negative one.
    const int n = int(std::min<uint64_t>(h.Offset2.INumProbes, probes.size()));
    // The low half is read as a signed number, so 0x00010005 looks for 5 and 0xFFFF for -1.
    const int16_t id = int16_t(uint16_t(uint32_t(pan->m_nID) & 0xFFFF));
    const Probe_Information_Map_Rec* found = nullptr;
    for (int i = 0; i < n; ++i)
        if (probes[size_t(i)].m_nID == id) found = &probes[size_t(i)];
    return found;
}

std::vector<const Gates_Rec*> validGates(const Channel_Map_Rec& c) {
    std::vector<const Gates_Rec*> v;
    const int n = std::clamp<int>(c.nGates, 0, int(c.Gates.size()));
    for (int i = 0; i < n; ++i)
        if (c.Gates[size_t(i)].m_nID > 0) v.push_back(&c.Gates[size_t(i)]);
    return v;
}

QString gateModeShort(int mode) { return fromTable({"RF", "Pk", "ED", "Thk", "Thk", "L/S"}, mode); }
QString dacTriggerText(int code) { return fromTable({"Tx", "I/f", "I/f"}, code); }

// A takt outside the channel list gives 14 empty texts. Cells whose gate, pan entry or probe is
// not found stay empty while the others are filled.
std::array<QString, 14> summaryRow(const PMPRecord& h, int takt) {
    std::array<QString, 14> r;
    if (takt < 0 || takt >= channelCount(h)) return r;
    const Channel_Map_Rec& c = h.Offset3.Channel[size_t(takt)];
    auto f = [](int sirka, int desetin, double v) { return num::formatF(v, sirka, desetin, QLocale()); };
    r[0] = QString::number(takt + 1);
    r[1] = QString::number(c.m_nDACCurvelID);
    const std::vector<const Gates_Rec*> gates = validGates(c);
    // Later gates overwrite earlier ones, but a mode without a text is passed over. The mode shown
    // can therefore come from an earlier gate than the start, width and threshold below, which are
    // read from the last valid gate.
    for (const Gates_Rec* g : gates)
        if (!gateModeShort(g->m_DispleyMode).isEmpty()) r[2] = gateModeShort(g->m_DispleyMode);
    r[3] = f(5, 0, c.m_fVelocity);
    r[4] = dacTriggerText(c.m_cDACTrigger);
    // Offsets and beam angle follow the receiving probe: its number finds the pan entry, and the
    // pan entry finds the probe.
    const Probe_Pan_Rec* pan = panOfProbe(h, c.m_nRxProbeID);
    if (pan) {
        r[5] = f(5, 0, pan->m_fOffsetX);
        r[6] = f(5, 0, pan->m_fOffsetY);
    }
    r[7] = f(5, 1, c.m_fGain);
    if (!gates.empty()) {
        const Gates_Rec* g = gates.back();
        r[8] = f(5, 1, g->m_fStart);
        r[9] = f(5, 1, g->m_fWidth);
        r[10] = QString::number(g->m_nThreshold);
    }
    r[11] = QString::number(c.m_nTxProbeID);
    r[12] = QString::number(c.m_nRxProbeID);
    if (const Probe_Information_Map_Rec* p = probeOfPan(h, pan)) r[13] = f(5, 1, p->m_fBeamAngle);
    return r;
}

// Only an exact match selects: 16 gives item 4, while 1 or 3 gives -1.
int averagingItem(int32_t numAvg) {
    static constexpr int32_t v[] = {0, 2, 4, 8, 16, 32, 64, 128, 256};
    for (int i = 0; i < 9; ++i)
        if (v[i] == numAvg) return i;
    return -1;
}

// Compares floats exactly, as both sides are stored values. The tests do not exclude each other,
// so when two system velocities are equal the later item wins.
int velocityModeItem(float v, const System_Information_Rec& s) {
    int item = -1;
    if (v == s.m_fCompVel) item = 0;
    if (v == s.m_fShearVel) item = 1;
    if (v == s.m_fCouplantVel) item = 2;
    return item;
}

// Compares after rounding to a whole number, so 79.6 selects item 1 (80). Infinity and NaN are
// turned away before the rounding.
int digitisingItem(float mhz) {
    if (!std::isfinite(mhz)) return -1;
    static constexpr int v[] = {160, 80, 40, 20, 10, 5};
    const long double r = num::roundEven(mhz);
    for (int i = 0; i < 6; ++i)
        if (r == v[i]) return i;
    return -1;
}

namespace {
// v - 0.05 <= value <= v + 0.05, both ends included, worked in the stored float's precision.
int windowItem(float value, std::initializer_list<double> centres) {
    // The first window that holds the value wins. With centres 0.6, 1.0 and 2.0 the value 2.04
    // gives item 2 and 2.06 gives -1.
    int i = 0;
    for (double c : centres) {
        if (double(value) >= c - 0.05 && double(value) <= c + 0.05) return i;
        ++i;
    }
    return -1;
}
}  // namespace

int lowPassItem(float mhz) { return windowItem(mhz, {0.6, 1.0, 2.0, 3.5, 7.0, 13.0, 23.0}); }
// Items 6 ("8.0") and 7 ("15.0") answer the codes near 6.0 and 7.0 that the instrument stores.
int highPassItem(float mhz) { return windowItem(mhz, {0.2, 0.4, 0.7, 1.3, 2.5, 4.3, 6.0, 7.0}); }
int rectifyModeItem(int type) { return type >= 0 && type <= 3 ? type : -1; }
int rectifierItem(float mhz) { return windowItem(mhz, {0.2, 0.4, 1.1, 2.0, 5.1, 10.2, 20.4}); }
// Curve numbers start at 1 and items at 0: with 3 curves number 3 selects item 2 and number 4
// nothing. Number 0 selects nothing either.
int dacCurveItem(int dacId, int numDacs) {
    if (dacId == 0) return -1;
    const int i = dacId - 1;
    return i >= 0 && i < numDacs ? i : -1;
}
int gateModeItem(int mode) { return mode >= 0 && mode <= 6 ? mode : -1; }
int unitsItem(int units) { return units == 0 ? 0 : 1; }

// Of three valid gates the first and the third are used and the middle one is left out. A single
// gate leaves second null, so it is not shown twice.
GateGroups gateGroups(const Channel_Map_Rec& c) {
    GateGroups g;
    const std::vector<const Gates_Rec*> v = validGates(c);
    if (!v.empty()) g.first = v.front();
    if (v.size() > 1) g.second = v.back();
    return g;
}

// Rounding goes through the text, so the number agrees with what is printed: 12.34 becomes 12.3. A
// value that is not finite becomes 0, and any decimals other than 0 count as 1.
double shownValue(double v, int decimals) {
    if (!std::isfinite(v)) return 0;
    const QString t = num::formatF(v, 5, decimals == 0 ? 0 : 1).trimmed();
    return t.toDouble();
}

// Without group separators 5920 stays "5920" in each locale. The 'g' format drops trailing zeros,
// so 12.0 reads "12".
QString shownText(double v, int decimals) {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(shownValue(v, decimals), 'g', 15);
}

}  // namespace mpview
