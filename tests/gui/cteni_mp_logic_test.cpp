// What the MICROPLUS settings viewers show, without a window: the code tables, the
// statistics of a takt, the indication rows and their pages, the probe and gate lookups
// and the list selections of a MICROPLUS II takt. Expected values are worked by hand.
#include <gtest/gtest.h>

#include <QLocale>

#include "parameters/CteniMPLogika.h"

using namespace mpview;

namespace {

// The tables are probed at their ends and just outside: a code without an entry must give an empty
// text, also when it is negative. Some tables do not follow the obvious pattern:
// skipCorrectionText() says "Yes" for 0, and the bank codes have a gap at 2, with 3 meaning
// reverse and 4 forward.
TEST(CteniMPKody, TablesOfMicroplusI) {
    struct Case {
        QString got, want;
    } cases[] = {
        {highPassText(4), ""},               {highPassText(-1), ""},
        {lowPassText(6), "Širokopásmové"},
        {lowPassText(7), "Pouze horní"},     {lowPassText(8), ""},
        {rectifierText(3), ""},
        {globalText(0), "Takt"},             {globalText(7), "Global"},
        {funcShort(0), "DS"},                {funcShort(2), "BW"},
        {probeShort(0), "Shear"},            {probeShort(1), "Comp"},
        {triggerShort(0), "TX"},             {triggerShort(2), "IF"},
        {bankShort(0), "Fwd"},               {bankShort(1), "Rev"},
        {bankShort(2), ""},                  {bankShort(3), "Rev"},
        {bankShort(4), "Fwd"},               {bankShort(5), ""},
        {bidirectText(0), "Uni-directional"}, {bidirectText(1), "Bi-directional"},
        {yesNoText(0), "No"},                {geometryText(1), "Curved"},
        {skipCorrectionText(0), "Yes"},      {skipCorrectionText(1), "No"},
        {ascanReductionText(3), "Posn Averaging"}, {ascanReductionText(4), ""},
        {funcLong(1), "Loss of Signal"},     {probeLong(0), "Shear"},
        {bankLong(3), "Reverse"},            {bankLong(2), ""},
        {triggerLong(0), "TX"},              {triggerLong(2), "Interface"},
        {probeModeText(1), "Twin"},          {depthModeText(0), "First Backwall"},
        {pulserText(1), "Remote"},
    };
    // The texts are already computed when the array is built, so a failure reports the two texts
    // but not the code that was passed; search for the expected text to find the row.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// The filter frequencies stand beside lengths such as "0,0 mm" on the same page: they take
// the separator of the locale as those do.
TEST(CteniMPKody, FilterFrequenciesTakeTheSeparatorOfTheLocale) {
    // A default-constructed QLocale is the current default, so it has to be taken before the loop
    // replaces that default.
    const QLocale puvodni;
    struct Case {
        QLocale locale;
        // Each name gives the table and the code, so high3 is highPassText(3). "10 MHz" has no
        // decimals and must read the same in both locales, while "7.0 MHz" keeps its zero and its
        // separator.
        const char *high0, *high3, *low0, *low4, *low5, *rect2;
    } cases[] = {
        {QLocale::c(), "0.1 MHz", "2.5 MHz", "1.5 MHz", "7.5 MHz", "10 MHz", "7.0 MHz"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), "0,1 MHz", "2,5 MHz", "1,5 MHz", "7,5 MHz", "10 MHz",
         "7,0 MHz"},
    };
    for (const Case& c : cases) {
        // The text functions take no locale and go by the default one, which is global to the
        // process.
        QLocale::setDefault(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(highPassText(0), QString::fromUtf8(c.high0));
        EXPECT_EQ(highPassText(3), QString::fromUtf8(c.high3));
        EXPECT_EQ(lowPassText(0), QString::fromUtf8(c.low0));
        EXPECT_EQ(lowPassText(4), QString::fromUtf8(c.low4));
        EXPECT_EQ(lowPassText(5), QString::fromUtf8(c.low5));
        EXPECT_EQ(rectifierText(2), QString::fromUtf8(c.rect2));
        // The texts without a number stay as they are.
        EXPECT_EQ(lowPassText(6), QStringLiteral("Širokopásmové"));
        EXPECT_EQ(lowPassText(7), QStringLiteral("Pouze horní"));
    }
    // The checks above are EXPECTs, which do not leave the function, so this line is reached even
    // after a failed comparison and later tests get their locale back.
    QLocale::setDefault(puvodni);
}

// The argument is divided by ten: 12.5 goes down to 12 and 13.5 up to 14, while 12.6 is no half
// and rounds normally. 65535, the largest 16-bit value, gives 6553.5 and so 6554.
TEST(CteniMPKody, TenthsRoundHalvesToEven) {
    EXPECT_EQ(tenthsRounded(125), 12);
    EXPECT_EQ(tenthsRounded(135), 14);
    EXPECT_EQ(tenthsRounded(126), 13);
    EXPECT_EQ(tenthsRounded(65535), 6554);
}

TEST(CteniMPKody, TablesAreClampedToTheHeader) {
    PMP1Record h;
    // Counts come from the header of a file and may exceed the tables. They are cut to 65 takts
    // and 6 curves, so loops that use them stay within the tables.
    h.num_channels = 200;
    h.num_dacs = 9;
    EXPECT_EQ(taktCount(h), 65);
    EXPECT_EQ(dacCurveCount(h), 6);
    // The number of curves is limited from below too: a header with none still counts as one.
    h.num_dacs = 0;
    EXPECT_EQ(dacCurveCount(h), 1);
    Point_DAC_Rec d;
    d.Num_Points = 40;
    EXPECT_EQ(dacPointCount(d), 16);
    // The offsets are stored as byte pairs, low byte first. Takt 64 therefore uses bytes 128 and
    // 129, and 0x34 + 0x12 x 256 = 0x1234.
    h.probe_radial_offset[2 * 64] = 0x34;
    h.probe_radial_offset[2 * 64 + 1] = 0x12;
    EXPECT_EQ(radialOffset(h, 64), 0x1234);
    // Takt 65 is the first one past the table and must give 0 without reading beyond it.
    EXPECT_EQ(radialOffset(h, 65), 0);
}

TEST(CteniMPKody, GlobalOrTaktFilters) {
    PMP1Record h;
    // The takt's own values, in order: pulse width 300, high pass code 2, low pass code 4.
    h.channel_block[1].Fields13_18 = {300, 2, 4, 1, 0, 0};
    // A zero in the header means that there is no global value, so the takt's own value has to be
    // used.
    h.high_pass_filter1 = 0;
    h.pulse_width1 = 0;
    TaktFilters f = taktFilters(h, 1);
    EXPECT_EQ(f.pulseWidth, 300);
    EXPECT_EQ(f.highPass, 2);
    // This test leaves the default locale alone, so the expected text takes on whatever decimal
    // point that locale has.
    EXPECT_EQ(highPassText(f.highPass), QStringLiteral("1.0 MHz").replace(QLatin1Char('.'), QLocale().decimalPoint()));
    // A header value other than zero overrides the takt. Each setting is decided separately: the
    // low pass code still comes from the takt and stays 4.
    h.high_pass_filter1 = 3;
    h.pulse_width1 = 100;
    f = taktFilters(h, 1);
    EXPECT_EQ(f.highPass, 3);
    EXPECT_EQ(f.pulseWidth, 100);
    EXPECT_EQ(f.lowPass, 4);
}

// Builds the peaks of a takt from pairs of amplitude class and count. The counter n runs on across
// the classes, so no two peaks share a position: for {7, 2}, {100, 1} the third has axial position
// 1002, circumferential position -7 and depth 42.
Peak_Channels_MP1_rec peaks(std::initializer_list<std::pair<int, int>> classes) {
    Peak_Channels_MP1_rec p;
    int n = 0;
    for (auto [cls, count] : classes) {
        // The stored sum and the length of the list must agree, as must the total of the takt
        // below.
        p.Amplitude[size_t(cls)].Suma_Amplitude = uint32_t(count);
        for (int k = 0; k < count; ++k) {
            PeakEntry_MP1_Rec e;
            e.Amplitude = uint8_t(cls);
            e.Level = uint8_t(cls == 100 ? 16 : 1);
            e.axial_qp = 1000 + n;
            e.circ_posnDB = -5 - n;
            e.depth = uint16_t(40 + n);
            p.Amplitude[size_t(cls)].PeakEntry.push_back(e);
            ++n;
        }
        p.Suma_Chanel += uint32_t(count);
    }
    return p;
}

TEST(CteniMPStatistika, MeanAmplitudeAndGain) {
    // Entry i belongs to i + 1 percent, which is why 30 % is set at index 29. All other entries
    // stay 0.
    std::array<float, 100> dB{};
    dB[29] = 10.0f;  // 30 %
    dB[30] = 12.0f;  // 31 %
    // 3 x 7 % + 1 x 100 % = 121 over 4 peaks = 30.25 %; 10 + 0.25 * 2 = 10.5 dB.
    TaktStatistics s = taktStatistics(peaks({{7, 3}, {100, 1}}), dB);
    EXPECT_EQ(s.countText, "4");
    EXPECT_EQ(s.amplitudeText, "30.25 %");
    EXPECT_EQ(s.gainText, "10.50 dB");

    // With every peak in class 100 the mean lies at the end of the table, where no following point
    // exists to interpolate towards.
    s = taktStatistics(peaks({{100, 5}}), dB);
    EXPECT_EQ(s.amplitudeText, "100.00 %");
    EXPECT_EQ(s.gainText, "0.00 dB");  // no interval at 100 %

    // Without peaks there is no mean to divide out, so dashes are shown, while the count still
    // reads "0".
    s = taktStatistics(peaks({}), dB);
    EXPECT_EQ(s.countText, "0");
    EXPECT_EQ(s.amplitudeText, "---");
    EXPECT_EQ(s.gainText, "---");

    // Exactly on a table point.
    EXPECT_FLOAT_EQ(gainOfAmplitude(31.0f, dB), 12.0f);
    // The last interval, between 99 % and 100 %, must still be usable. Both its ends are 0 in this
    // table.
    EXPECT_FLOAT_EQ(gainOfAmplitude(99.5f, dB), 0.0f);
}

TEST(CteniMPIndikace, ClassRowsThenPeaksNumberedAcrossClasses) {
    const Peak_Channels_MP1_rec p = peaks({{7, 2}, {100, 1}});
    IndicationRows r(&p);
    // Two class rows and three peak rows; classes without peaks get no row.
    ASSERT_EQ(r.rowCount(), 5);
    EXPECT_EQ(r.cell(0, 0), "Amplituda: 7");
    EXPECT_EQ(r.cell(0, 3), "Celkem indikací: ");
    EXPECT_EQ(r.cell(0, 4), "2");
    EXPECT_EQ(r.cell(0, 1), "");
    EXPECT_EQ(r.cell(1, 0), "1.");
    EXPECT_EQ(r.cell(1, 1), "7");
    EXPECT_EQ(r.cell(1, 2), "1");
    EXPECT_EQ(r.cell(1, 3), "1000");
    EXPECT_EQ(r.cell(1, 4), "-5");
    EXPECT_EQ(r.cell(1, 5), "40");
    EXPECT_EQ(r.cell(2, 0), "2.");
    EXPECT_EQ(r.cell(3, 0), "Amplituda: 100");
    // The number goes on from the previous class, so the row index and the peak number drift apart
    // by one more with each class row.
    EXPECT_EQ(r.cell(4, 0), "3.");
    EXPECT_EQ(r.cell(4, 2), "16");
    // Row 5 is one past the end and must give an empty text.
    EXPECT_EQ(r.cell(5, 0), "");
    EXPECT_EQ(r.pageCount(), 1);
    const PageControls c = pageControls(0, 1);
    EXPECT_TRUE(c.label.isEmpty());
    EXPECT_FALSE(c.next);
    EXPECT_FALSE(c.previous);

    // A takt without peak data has no rows but still counts one page, so the page controls always
    // have a valid page to describe.
    IndicationRows prazdny(nullptr);
    EXPECT_EQ(prazdny.rowCount(), 0);
    EXPECT_EQ(prazdny.pageCount(), 1);
}

TEST(CteniMPIndikace, PagesOfOneHundredThousandRows) {
    // 250,000 peaks of class 50: 250,001 rows, pages of 100,000, 100,000 and 50,001.
    Peak_Channels_MP1_rec p;
    // The sum and the list are set together, here and for the smaller case below. The peaks
    // themselves are left at their defaults because only the numbering is checked.
    p.Amplitude[50].Suma_Amplitude = 250000;
    p.Amplitude[50].PeakEntry.resize(250000);
    IndicationRows r(&p);
    EXPECT_EQ(r.rowCount(), 250001);
    EXPECT_EQ(r.pageCount(), 3);
    EXPECT_EQ(r.pageRows(0), 100000);
    EXPECT_EQ(r.pageRows(2), 50001);
    EXPECT_EQ(r.pageRows(3), 0);
    // Row 0 is the class row, so within a single class the peak number equals the row index: page
    // 1 starts at row 100000, which is peak 100000.
    EXPECT_EQ(r.cell(r.pageStart(1), 0), "100000.");
    EXPECT_EQ(r.cell(250000, 0), "250000.");

    // Exactly one full page stays one page.
    p.Amplitude[50].Suma_Amplitude = 99999;
    // 99,999 peaks and their class row make exactly 100,000 rows.
    p.Amplitude[50].PeakEntry.resize(99999);
    EXPECT_EQ(IndicationRows(&p).pageCount(), 1);

    // Pages count from 0 inside and from 1 in the label. The first page has no previous one and
    // the last has no next one.
    struct {
        int page, pages;
        const char* label;
        bool next, previous;
    } cases[] = {{0, 3, "1 / 3", true, false}, {1, 3, "2 / 3", true, true}, {2, 3, "3 / 3", false, true}};
    for (const auto& c : cases) {
        const PageControls k = pageControls(c.page, c.pages);
        EXPECT_EQ(k.label, c.label);
        EXPECT_EQ(k.next, c.next);
        EXPECT_EQ(k.previous, c.previous);
    }
}

// Builds a header in which channels refer to connectors, pan entries carry connector and probe ID,
// and probes are found by that ID. Wrong links show in the results because the two probes differ
// in angle and the pan entries in offsets.
PMPRecord mp2Header() {
    PMPRecord h;
    h.Offset1.m_fCompVel = 5920;
    h.Offset1.m_fShearVel = 3250;
    h.Offset1.m_fCouplantVel = 1480;
    Probe_Information_Map_Rec a, b;
    a.m_nID = 101;
    a.m_fBeamAngle = 45;
    b.m_nID = 102;
    b.m_fBeamAngle = 60;
    h.Offset2.Probe = {a, b};
    h.Offset2.INumProbes = 2;
    Probe_Pan_Rec p1, p2, p3;
    // 0x10065 is 65536 + 101, so comparing the full number with probe ID 101 would find nothing.
    p1.m_nID = 0x10065;  // low 16 bits 101
    p1.m_nConn = 1;
    p1.m_fOffsetX = 12.4f;
    p1.m_fOffsetY = -7.6f;
    p2.m_nID = 102;
    p2.m_nConn = 2;
    p3.m_nID = 102;  // a later entry of connector 2 wins
    p3.m_nConn = 2;
    p3.m_fOffsetX = 30;
    h.Offset5.Pan = {p1, p2, p3};
    h.Offset5.nNumProbes = 3;
    Channel_Map_Rec c;
    c.m_nTxProbeID = 1;
    c.m_nRxProbeID = 2;
    c.m_fGain = 42.26f;
    c.m_fVelocity = 3250;
    c.m_nDACCurvelID = 1;
    c.m_cDACTrigger = 1;
    Gates_Rec g;
    // The gates are stored out of order, so a lookup that takes the position for the ID gets the
    // wrong gate. Start and threshold follow from the ID: gate 3 starts at 30 and has threshold
    // 23.
    for (int id : {1, 0, 2, 3}) {
        g.m_nID = int16_t(id);
        g.m_DispleyMode = uint16_t(id == 3 ? 9 : id);  // mode 9 is outside the table
        g.m_fStart = 10.0f * float(id);
        g.m_fWidth = 5.0f;
        g.m_nThreshold = int16_t(20 + id);
        c.Gates.push_back(g);
    }
    c.nGates = 4;
    Channel_Map_Rec bezBran;
    bezBran.m_nRxProbeID = 7;  // no pan entry
    h.Offset3.Channel = {c, bezBran};
    h.Offset3.INumChannels = 2;
    return h;
}

TEST(CteniMPDva, LookupsAndSummaryRow) {
    const PMPRecord h = mp2Header();
    ASSERT_NE(panOfProbe(h, 2), nullptr);
    EXPECT_EQ(panOfProbe(h, 2)->m_fOffsetX, 30.0f);
    EXPECT_EQ(panOfProbe(h, 9), nullptr);
    ASSERT_NE(probeOfPan(h, panOfProbe(h, 1)), nullptr);
    // Connector 1 leads to the pan entry with low 16 bits 101, and that to the probe with 45
    // degrees.
    EXPECT_EQ(probeOfPan(h, panOfProbe(h, 1))->m_fBeamAngle, 45.0f);

    const std::array<QString, 14> r = summaryRow(h, 0);
    // Numbers are padded to a fixed width, so the leading spaces count. The offsets 30 and 0 and
    // the angle 60 belong to receiver connector 2; the transmitter's entry would give 12, -8 and
    // 45. Start, width and threshold are those of gate 3.
    const char* want[14] = {"1", "1", "ED", " 3250", "I/f", "   30", "    0", " 42.3", " 30.0", "  5.0", "23", "1", "2",
                            " 60.0"};
    for (int k = 0; k < 14; ++k) EXPECT_EQ(r[size_t(k)], want[k]) << "column " << k;

    const std::array<QString, 14> e = summaryRow(h, 1);
    // The second channel has no gates and its receiver connector 7 has no pan entry, so the
    // columns that depend on them stay blank instead of showing zeros.
    for (int k : {2, 5, 6, 8, 9, 10, 13}) EXPECT_TRUE(e[size_t(k)].isEmpty()) << "column " << k;
    EXPECT_EQ(e[4], "Tx");
    // Index 2 is past the two channels and gives an empty row.
    EXPECT_TRUE(summaryRow(h, 2)[0].isEmpty());
}

TEST(CteniMPDva, ThreeGatesFillBothGroups) {
    const PMPRecord h = mp2Header();
    const GateGroups g = gateGroups(h.Offset3.Channel[0]);
    ASSERT_TRUE(g.first && g.second);
    EXPECT_EQ(g.first->m_nID, 1);
    EXPECT_EQ(g.second->m_nID, 3);
    const GateGroups none = gateGroups(h.Offset3.Channel[1]);
    EXPECT_EQ(none.first, nullptr);
    EXPECT_EQ(none.second, nullptr);
    Channel_Map_Rec jedna;
    jedna.Gates.resize(1);
    jedna.Gates[0].m_nID = 4;
    // The stored count is not to be relied on alone: the search has to stop at the end of the
    // list, find the single gate and leave the second group empty.
    jedna.nGates = 5;  // more than the list holds
    EXPECT_NE(gateGroups(jedna).first, nullptr);
    EXPECT_EQ(gateGroups(jedna).second, nullptr);
}

// The result is the index in a list, and -1 means that no entry fits. Frequencies match with a
// small tolerance, so 12.96 is taken as 13 but 13.1 is not. Averaging goes by powers of two, 256 =
// 2^8 giving 8, and DAC curves count from 1, so curve 2 of 3 is item 1.
TEST(CteniMPDva, ListSelections) {
    struct {
        int got, want;
    } cases[] = {
        {lowPassItem(13.0f), 5},      {lowPassItem(12.96f), 5},  {lowPassItem(13.1f), -1},
        {lowPassItem(0.55f), 0},      {lowPassItem(23.0f), 6},   {rectifierItem(20.4f), 6},
        {rectifierItem(10.2f), 5},    {rectifierItem(3.0f), -1}, {highPassItem(4.3f), 5},
        {highPassItem(6.0f), 6},      {highPassItem(7.02f), 7},  {highPassItem(8.0f), -1},
        {digitisingItem(39.6f), 2},   {digitisingItem(30.0f), -1}, {digitisingItem(160.4f), 0},
        {digitisingItem(5.0f), 5},    {averagingItem(3), -1},    {averagingItem(0), 0},
        {averagingItem(256), 8},      {rectifyModeItem(3), 3},   {rectifyModeItem(4), -1},
        {dacCurveItem(0, 3), -1},     {dacCurveItem(2, 3), 1},   {dacCurveItem(4, 3), -1},
        {gateModeItem(6), 6},         {gateModeItem(7), -1},     {unitsItem(0), 0},
        {unitsItem(1), 1},            {unitsItem(5), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

    System_Information_Rec s;
    s.m_fCompVel = 3000;
    s.m_fShearVel = 3000;  // a later equality replaces an earlier one
    s.m_fCouplantVel = 1480;
    EXPECT_EQ(velocityModeItem(3000, s), 1);
    EXPECT_EQ(velocityModeItem(1480, s), 2);
    // A velocity equal to none of the three selects nothing.
    EXPECT_EQ(velocityModeItem(1000, s), -1);
}

TEST(CteniMPDva, ValuesShownAsStored) {
    // The second argument is the number of decimals. The result is a number and not a text, so it
    // must equal the literal exactly.
    EXPECT_EQ(shownValue(42.26, 1), 42.3);
    EXPECT_EQ(shownValue(-7.6, 0), -8.0);
    EXPECT_EQ(shownValue(20000, 0), 20000.0);
}

}  // namespace
