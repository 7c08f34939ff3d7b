#pragma once
// What the MICROPLUS settings viewers show, without any widget: the code tables, the
// per-takt peak statistics, the rows of the indication list and its pages, the probe
// and gate lookups of a MICROPLUS II takt and the choices of its drop-down lists.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "model/CteMP1Unit.h"
#include "model/CteMP2Unit.h"

namespace mpview {

// ---------------------------------------------------------------- MICROPLUS I

// Texts of the codes; a code outside its table gives an empty text. The filter
// frequencies take the separator of the locale ("0,1 MHz" in Czech).
QString globalText(uint16_t v);             // "Global" / "Takt"
QString highPassText(int code);             // "0.1 MHz" ...
QString lowPassText(int code);              // "1.5 MHz" ... "Pouze horní"
QString rectifierText(int code);            // "2.5 MHz" ...
QString funcShort(uint16_t v);              // "BW" / "DS"
QString probeShort(uint16_t v);             // "Comp" / "Shear"
QString triggerShort(uint16_t v);           // "IF" / "TX"
QString bankShort(int code);                // "Fwd" / "Rev"
QString bidirectText(uint16_t v);
QString yesNoText(uint8_t v);               // "Yes" / "No"
QString geometryText(uint8_t v);            // "Curved" / "Flat"
QString skipCorrectionText(uint16_t v);     // inverted: 0 "Yes"
QString ascanReductionText(int code);
// The takt settings window.
QString funcLong(uint16_t v);               // "Loss of Signal" / "Defect Search"
QString probeLong(uint16_t v);              // "Compression" / "Shear"
QString bankLong(int code);                 // "Forward" / "Reverse"
QString triggerLong(uint16_t v);            // "Interface" / "TX"
QString probeModeText(uint16_t v);          // "Twin" / "Single"
QString depthModeText(uint8_t v);           // "Backwall differences" / "First Backwall"
QString pulserText(uint8_t v);              // "Remote" / "Local"

// A value stored in tenths, rounded to whole units (halves to even).
int tenthsRounded(uint16_t v);

// Number of takts, DAC curves and points that the header's tables can hold.
int taktCount(const PMP1Record& h);
int dacCurveCount(const PMP1Record& h);     // curves 0 .. num_dacs, at most 6
int dacPointCount(const Point_DAC_Rec& d);
uint16_t radialOffset(const PMP1Record& h, int takt);

// The global-or-takt rule: the header's common value when it is not 0, else the takt's.
struct TaktFilters {
    uint16_t pulseWidth, highPass, lowPass, rectifier;
};
TaktFilters taktFilters(const PMP1Record& h, int takt);

// Statistics of one takt's peaks.
struct TaktStatistics {
    uint32_t count = 0;
    float meanAmplitude = 0;  // % (0 when there are no peaks)
    QString countText, amplitudeText, gainText;
};
// dB: the amplitude-to-dB table, dB[m - 1] for m = 1 .. 100 %.
TaktStatistics taktStatistics(const Peak_Channels_MP1_rec& p, const std::array<float, 100>& dB);
// The mean amplitude's dB by linear interpolation in the table; 0 at 100 % or more.
float gainOfAmplitude(float a, const std::array<float, 100>& dB);

// The rows of the indication list of one takt: per non-empty amplitude class a class
// row and then its peaks. Rows are worked out on demand, so millions cost no memory.
class IndicationRows {
public:
    static constexpr int kPageRows = 100000;
    explicit IndicationRows(const Peak_Channels_MP1_rec* p = nullptr);
    int64_t rowCount() const { return total_; }
    // Text of cell (row, column), row counted from 0 over the whole list.
    QString cell(int64_t row, int column) const;
    bool isClassRow(int64_t row) const;

    int pageCount() const;  // 1 for lists up to one page
    int64_t pageStart(int page) const { return int64_t(page) * kPageRows; }
    int64_t pageRows(int page) const;

private:
    struct ClassRun {
        int cls;
        int64_t firstRow;
        int64_t peaksBefore;  // peaks of the classes before it
    };
    const ClassRun* runOf(int64_t row) const;
    const Peak_Channels_MP1_rec* p_;
    std::vector<ClassRun> runs_;
    int64_t total_ = 0;
};

// The page label and the button states of the indication window on a page (from 0).
struct PageControls {
    QString label;
    bool next = false, previous = false;
};
PageControls pageControls(int page, int pages);

// ---------------------------------------------------------------- MICROPLUS II

int channelCount(const PMPRecord& h);
// The probe-pan entry of a probe number: the last whose m_nConn equals it; null if none.
const Probe_Pan_Rec* panOfProbe(const PMPRecord& h, int probeNumber);
// The probe of a pan entry: the last whose m_nID equals the entry's m_nID's low 16 bits.
const Probe_Information_Map_Rec* probeOfPan(const PMPRecord& h, const Probe_Pan_Rec* pan);
// Valid gates (m_nID above 0) in list order.
std::vector<const Gates_Rec*> validGates(const Channel_Map_Rec& c);

QString gateModeShort(int mode);     // "RF", "Pk", ...
QString dacTriggerText(int code);    // "Tx", "I/f"
// The 14 cells of the summary row of takt i.
std::array<QString, 14> summaryRow(const PMPRecord& h, int takt);

// Selections of the takt page's lists; -1 when the value selects nothing.
int averagingItem(int32_t numAvg);
int velocityModeItem(float v, const System_Information_Rec& s);
int digitisingItem(float mhz);
int lowPassItem(float mhz);
int highPassItem(float mhz);
int rectifyModeItem(int type);
int rectifierItem(float mhz);
int dacCurveItem(int dacId, int numDacs);
int gateModeItem(int mode);
int unitsItem(int units);
// The first valid gate fills "Brána 1", the last later one "Brána 2".
struct GateGroups {
    const Gates_Rec* first = nullptr;
    const Gates_Rec* second = nullptr;
};
GateGroups gateGroups(const Channel_Map_Rec& c);

// A value shown with a printf format as the spin boxes show it ("%5.1f" text read back).
double shownValue(double v, int decimals);
// Its text in the box: the value as stored, not limited by the box's range.
QString shownText(double v, int decimals);

}  // namespace mpview
