// What the MICROPLUS I and II imports write into the data set, field by field, for one
// small scan of each kind. The slot starts dirty (every header field the import owns holds
// a foreign value), so a field the import forgets to set shows up. Expected values are
// worked out by hand from the builders' input values.
#include <gtest/gtest.h>

#include <memory>

#include "CteMP1Unit.h"
#include "CteMP2Unit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "import_test_support.h"
#include "mp1_builder.h"
#include "mp2_builder.h"

namespace mp1 = fx::mp1;
namespace mp2 = fx::mp2;

namespace {

using import_test::expectPos;
using import_test::Imported;

// A slot holding values of some earlier data set in every header field the import sets,
// and in the few it must leave alone.
std::unique_ptr<Imported> dirtySlot() {
    auto r = std::make_unique<Imported>();
    VM_Rec& vm = r->vm;
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    vm.Offset0.Version = 9;
    vm.Offset0.Type_File = 2;
    vm.Offset0.NAME_MP = QStringLiteral("stary.scn");
    vm.Offset0.NAME_VM = QStringLiteral("stary.drw");
    MP_File_Header_Rec& mp = vm.Offset2;
    mp.Size_X = mp.Size_Y = 1;
    mp.Axial_Raster_Length = 11;
    mp.Circular_scan_Length = 12;
    mp.scaling_factor = {1, 2, 3, 4};
    mp.Enc_circum = {5, 6, 7, 8};
    mp.CPR = {9, 10, 11, 12};
    mp.Scan_bidirect = true;
    mp.Direct = 7;
    mp.MP_Channels_Data_Block.resize(9);
    VM_Header_Rec& h = vm.Offset4;
    h.Note_VM = QStringLiteral("stara poznamka");
    for (QString& s : h.Name_staff) s = QStringLiteral("Kdosi");
    h.Note_PD = QStringLiteral("zachovat");
    h.Temperature_UT = 21.5f;
    h.Humidity_UT = 60.0f;
    h.VM_Channels_Data_Block.resize(9);
    h.ZERX = 5;
    h.Radius_X = 6;
    h.Size_X = 1;
    h.Scale_X = 3;
    h.Coordinate_x = 4;
    h.ZERY = 15;
    h.Radius_Y = 16;
    h.Size_Y = 1;
    h.Scale_Y = 13;
    h.Coordinate_y = 14;
    h.Axial_Raster_Length = 21;
    h.Circular_scan_Length = 22;
    h.Scaling_factor = {31, 32, 33, 34};
    h.Enc_circum = {35, 36, 37, 38};
    h.CPR = {39, 40, 41, 42};
    h.Fast_axes = 2;
    h.Slow_axes = 3;
    h.Fast_axes_zobraz = 1;
    h.Slow_axes_zobraz = 0;
    h.Scan_bidirect = true;
    h.Direct = 7;
    h.Meandr = false;
    h.Dve_Osy = true;
    h.Dve_Osy_Typ = 1;
    h.Dve_Osy_Draha = {3, 4};
    return r;
}

// The fields both imports set the same way, whatever the file says.
void expectFixedHeaderFields(const VM_Header_Rec& h) {
    EXPECT_TRUE(h.Data);
    EXPECT_EQ(h.Note_VM, QString());
    for (const QString& s : h.Name_staff) EXPECT_EQ(s, QString());
    EXPECT_EQ(h.Note_PD, QStringLiteral("zachovat"));  // not the import's
    EXPECT_EQ(h.Temperature_UT, 21.5f);
    EXPECT_EQ(h.Humidity_UT, 60.0f);
    EXPECT_EQ(h.ZERX, 0.0f);
    EXPECT_EQ(h.Radius_X, 0.0f);
    EXPECT_EQ(h.Scale_X, 1.0f);
    EXPECT_EQ(h.Coordinate_x, 0.0f);
    EXPECT_EQ(h.ZERY, 0.0f);
    EXPECT_EQ(h.Radius_Y, 0.0f);
    EXPECT_EQ(h.Scale_Y, 1.0f);
    EXPECT_EQ(h.Coordinate_y, 0.0f);
    EXPECT_EQ(h.Fast_axes, 0);
    EXPECT_EQ(h.Slow_axes, 1);
    EXPECT_EQ(h.Fast_axes_zobraz, 0);
    EXPECT_EQ(h.Slow_axes_zobraz, 1);
    EXPECT_TRUE(h.Meandr);
    EXPECT_FALSE(h.Dve_Osy);
    EXPECT_EQ(h.Dve_Osy_Typ, 0);
    EXPECT_EQ(h.Dve_Osy_Draha[0], 0.0f);
    EXPECT_EQ(h.Dve_Osy_Draha[1], 0.0f);
}

// A takt with peaks starts from zero values apart from its flags.
void expectFreshTakt(const Peak_Channels_rec& t) {
    EXPECT_TRUE(t.Ma_Data);
    EXPECT_TRUE(t.Ma_Nacteno);
    EXPECT_FALSE(t.Spoctena_Data);
    EXPECT_FALSE(t.Ma_Ulozit);
    EXPECT_FALSE(t.Ma_Zamereno);
    EXPECT_EQ(t.Suma_chanel_Red, 0u);
    EXPECT_EQ(t.Koef_Redukce_Zoom, 0.0f);
    EXPECT_EQ(t.Coordation_x, 0);
    EXPECT_EQ(t.Composition_falsity, 0);
    EXPECT_EQ(t.Difference_gain, 0.0f);
    EXPECT_EQ(t.RE_DAC.DAC_Curve, 0);
    EXPECT_TRUE(t.OR_DAC.HL_DAC_Data.empty());
    EXPECT_TRUE(t.RE_Position.empty());
    EXPECT_FALSE(t.AZ_Zamereno);
    EXPECT_EQ(t.AZ_N_Indikace, 0);
    EXPECT_TRUE(t.AZ_Indikace.empty());
}

void expectNoDac(const Peak_Channels_rec& t) {
    EXPECT_FALSE(t.ZapnutaDAC);
    for (const Dac_Data_Rec* d : {&t.OR_DAC, &t.RE_DAC}) {
        EXPECT_FALSE(d->DAC_Data);
        EXPECT_EQ(d->NON_Point, 0);
        EXPECT_TRUE(d->DR_DAC_Data.empty());
    }
}

mp1::Group group1(uint32_t axial, std::vector<mp1::Peak> peaks) {
    mp1::Group g;
    g.axial = axial;
    g.peaks = std::move(peaks);
    return g;
}

mp1::Line line1(uint32_t position, std::vector<mp1::Group> groups) {
    mp1::Line l;
    l.position = position;
    l.groups = std::move(groups);
    return l;
}

mp2::Peak peak2(uint8_t chan, uint8_t amp, uint16_t range, float x, float y) {
    mp2::Peak p;
    p.nChanlD = chan;
    p.bAmp = amp;
    p.wRange = range;
    p.rRawX = x;
    p.rRawY = y;
    p.rRealX = 999.0f;  // never read
    p.rRealZ = -999.0f;
    return p;
}

// ---------------------------------------------------------------- MICROPLUS I

mp1::Scan smallMP1() {
    mp1::Scan s;
    s.file_id = "MICROPLUS V5.0";
    s.axial_length = 65535;
    s.circ_length = 4000000000u;  // above 2^31: unsigned
    s.scan_bidirect = 0x0100;     // a uint16 Boolean with its low byte 0: still true
    s.szClient = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 bytes, no zero within them
    s.szItem = "Sv\x9e";                          // 0x9E = "ž"
    s.szOperator = "Nov\xe1k";                    // 0xE1 = "á"
    s.szRemarks = "Pozn";

    mp1::Channel c0;  // a straight probe without DAC
    c0.probe_id = "S1";
    c0.probe_angle = 0.0f;
    c0.probe_delay = 25;
    c0.velocity = 5920;
    c0.dac_number = 0;
    mp1::Channel c1;  // an angle probe on DAC number 5, the last entry
    c1.probe_id = "\x8a" "2";  // 0x8A = "Š"
    c1.probe_angle = -30.5f;
    c1.probe_delay = 123;
    c1.velocity = 3230;
    c1.dac_number = 5;
    mp1::Channel c2;  // DAC number 3 but no peaks
    c2.probe_id = "S3";
    c2.probe_angle = 70.0f;
    c2.probe_delay = 0;
    c2.velocity = 3250;
    c2.dac_number = 3;
    s.channels = {c0, c1, c2};

    s.dacs.resize(6);
    s.dacs[0].points = {{999, 99}};  // entry 0 belongs to no channel
    s.dacs[4].points = {{444, 44}};  // the neighbour of entry 5
    s.dacs[5].points.push_back({65535, 255});
    for (uint16_t i = 1; i < 16; ++i) s.dacs[5].points.push_back({uint16_t(10 * i), uint8_t(i)});
    s.dacs[3].points = {{30, 3}};

    const int32_t cpr[4] = {4000, -1, 2048, 360};
    const int32_t enc[4] = {100, 200, -300, 400};
    const int32_t scal[4] = {40, 41, 42, -43};
    for (size_t i = 0; i < 4; ++i) {
        s.axis[i].counts_per_rev = cpr[i];
        s.axis[i].enc_circum = enc[i];
        s.axis[i].scaling_factor = scal[i];
    }

    // Line 0: group at axial low 0xFFF6, high 0xFFFF -> 0xFFFFFFF6, as int32 -10.
    //   channel 1 code 8 -> class Trunc(203/4) = 50, depth 65535
    //   channel 0 code 3 -> class Trunc(78/4) = 19, depth 10
    // Line 1 at position 0xFFFFFFFF (as int32 -1): group at axial 70000 (low 4464, high 1):
    //   channel 1 code 2 -> class Trunc(53/4) = 13, depth 20
    //   channel 1 code 8 -> class 50, depth 21
    // Line 2 at position 2: group at axial 5:
    //   channel 1 code 16 -> class Trunc(403/4) = 100, depth 30
    //   channel 3 (= num_channels) code 16: not stored
    s.lines.push_back(line1(500, {group1(0xFFFFFFF6u, {{1, 8, 65535}, {0, 3, 10}})}));
    s.lines.push_back(line1(0xFFFFFFFFu, {group1(70000, {{1, 2, 20}, {1, 8, 21}})}));
    s.lines.push_back(line1(2, {group1(5, {{1, 16, 30}, {3, 16, 31}})}));
    return s;
}

}  // namespace

TEST(MPConversionReview, MicroplusIHeaderFields) {
    SPUB_PROG.CeleSken = QStringLiteral("0101");
    SPUB_PROG.CeleOrientace = QStringLiteral("A");
    const QByteArray b = mp1::build(smallMP1());
    auto r = dirtySlot();
    importMP1(b.constData(), size_t(b.size()), r->vm, r->diag, QStringLiteral("SK0101A.scn"),
              QStringLiteral("SK0101A.drw"));
    const VM_Rec& vm = r->vm;

    EXPECT_TRUE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.Version, 1);
    EXPECT_EQ(vm.Offset0.Type_File, 1);
    EXPECT_EQ(vm.Offset0.NAME_MP, QStringLiteral("SK0101A.scn"));
    EXPECT_EQ(vm.Offset0.NAME_VM, QStringLiteral("SK0101A.drw"));

    const MP_File_Header_Rec& mp = vm.Offset2;
    EXPECT_TRUE(mp.Data);
    EXPECT_EQ(mp.Name_npp, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123"));  // first 29 bytes
    EXPECT_EQ(mp.Num_scan, QStringLiteral("0101"));
    EXPECT_EQ(mp.Orientation, QStringLiteral("A"));
    EXPECT_EQ(mp.Part, QStringLiteral("Svž"));
    EXPECT_EQ(mp.Num_operator_ut, QStringLiteral("Novák"));
    EXPECT_EQ(mp.Note, QStringLiteral("Pozn"));
    EXPECT_EQ(mp.Size_X, 0);
    EXPECT_EQ(mp.Size_Y, 0);
    EXPECT_EQ(mp.Axial_Raster_Length, 65535.0f);
    EXPECT_EQ(mp.Circular_scan_Length, 4000000000.0f);  // 0xEE6B2800: 21 significant bits, exact
    EXPECT_EQ(mp.CPR, (std::array<int32_t, 4>{4000, -1, 2048, 360}));
    EXPECT_EQ(mp.Enc_circum, (std::array<int32_t, 4>{100, 200, -300, 400}));
    EXPECT_EQ(mp.scaling_factor, (std::array<int32_t, 4>{40, 41, 42, -43}));
    EXPECT_TRUE(mp.Scan_bidirect);
    EXPECT_EQ(mp.Direct, 0);
    ASSERT_EQ(mp.MP_Num_Channels, 3);
    ASSERT_EQ(mp.MP_Channels_Data_Block.size(), 3u);

    struct Want {
        const char16_t* probe;
        float angle, velocity, delay;
        uint8_t dir;
    } want[] = {
        {u"S1", 0.0f, 5920.0f, 2.5f, 0},     // 25 / 10; angle 0 -> no direction
        {u"Š2", -30.5f, 3230.0f, 12.3f, 1},  // 123 / 10; any angle but 0 -> +y
        {u"S3", 70.0f, 3250.0f, 0.0f, 1},
    };
    const VM_Header_Rec& h = vm.Offset4;
    ASSERT_EQ(h.VM_Num_Channels, 3);
    ASSERT_EQ(h.VM_Channels_Data_Block.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const MP_Channels_data_block_Rec& c = mp.MP_Channels_Data_Block[k];
        EXPECT_EQ(c.Probe_id, QString::fromUtf16(want[k].probe));
        EXPECT_EQ(c.Angle, want[k].angle);
        EXPECT_EQ(c.Material_velocity, want[k].velocity);
        EXPECT_EQ(c.Probe_dilay, want[k].delay);
        EXPECT_EQ(c.Digi_freq, 0.0f);
        EXPECT_EQ(c.Offset_X, 0.0f);
        EXPECT_EQ(c.Offset_Y, 0.0f);
        EXPECT_EQ(c.Probe_direction, want[k].dir);
        const VM_Channels_data_block_Rec& v = h.VM_Channels_Data_Block[k];
        EXPECT_EQ(v.Probe_id, QString::fromUtf16(want[k].probe));
        EXPECT_EQ(v.Angle, want[k].angle);
        EXPECT_EQ(v.Material_velocity, want[k].velocity);
        EXPECT_EQ(v.Probe_dilay, want[k].delay);
        EXPECT_EQ(v.Digi_freq, 0.0f);
        EXPECT_EQ(v.Offset_X, 0.0f);
        EXPECT_EQ(v.Offset_Y, 0.0f);
        EXPECT_EQ(v.Probe_direction, want[k].dir);
        EXPECT_EQ(v.Probe_surface, 1);
    }

    EXPECT_EQ(h.Name_npp, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123"));
    EXPECT_EQ(h.Num_scan, QStringLiteral("0101"));
    EXPECT_EQ(h.Orientation, QStringLiteral("A"));
    EXPECT_EQ(h.Part, QStringLiteral("Svž"));
    EXPECT_EQ(h.Num_operator_ut, QStringLiteral("Novák"));
    EXPECT_EQ(h.Note_MP, QStringLiteral("Pozn"));
    expectFixedHeaderFields(h);
    EXPECT_EQ(h.Size_X, 0);
    EXPECT_EQ(h.Size_Y, 0);
    EXPECT_EQ(h.Axial_Raster_Length, 65535.0f);
    EXPECT_EQ(h.Circular_scan_Length, 4000000000.0f);
    EXPECT_EQ(h.CPR, (std::array<int32_t, 4>{4000, -1, 2048, 360}));
    EXPECT_EQ(h.Enc_circum, (std::array<int32_t, 4>{100, 200, -300, 400}));
    EXPECT_EQ(h.Scaling_factor, (std::array<int32_t, 4>{40, 41, 42, -43}));
    EXPECT_TRUE(h.Scan_bidirect);
    EXPECT_EQ(h.Direct, 0);
}

TEST(MPConversionReview, MicroplusIHeaderTakesNumAndOrientationUpTo29Characters) {
    SPUB_PROG.CeleSken = QString(31, QLatin1Char('7'));
    SPUB_PROG.CeleOrientace = QString(30, QLatin1Char('B'));
    mp1::Scan s = smallMP1();
    s.scan_bidirect = 0;  // one direction: Direct 1
    const QByteArray b = mp1::build(s);
    auto r = dirtySlot();
    importMP1(b.constData(), size_t(b.size()), r->vm, r->diag);
    EXPECT_EQ(r->vm.Offset2.Num_scan, QString(29, QLatin1Char('7')));
    EXPECT_EQ(r->vm.Offset4.Orientation, QString(29, QLatin1Char('B')));
    EXPECT_FALSE(r->vm.Offset4.Scan_bidirect);
    EXPECT_EQ(r->vm.Offset4.Direct, 1);
    SPUB_PROG.CeleSken.clear();
    SPUB_PROG.CeleOrientace.clear();
}

TEST(MPConversionReview, MicroplusIPeaksAndDac) {
    const QByteArray b = mp1::build(smallMP1());
    auto r = dirtySlot();
    importMP1(b.constData(), size_t(b.size()), r->vm, r->diag);
    const Pulse_Echo_Data_Rec& pe = *r->vm.Offset8;
    EXPECT_TRUE(pe.Data);
    EXPECT_EQ(pe.Suma_Indication, 5u);  // 2 + 2 + 1 stored; the channel-3 peak is not
    EXPECT_EQ(r->diag.PeaksChannelOutOfRange, 1u);
    ASSERT_EQ(pe.Peak_Channels.size(), 3u);

    const Peak_Channels_rec& t0 = pe.Peak_Channels[0];
    expectFreshTakt(t0);
    EXPECT_EQ(t0.Suma_chanel_All, 1u);
    EXPECT_EQ(t0.OR_Amplitude, (std::vector<uint8_t>{19}));
    EXPECT_EQ(t0.N_Step, (std::vector<uint16_t>{0}));
    EXPECT_EQ(t0.Step, (std::vector<uint8_t>{0}));
    ASSERT_EQ(t0.OR_Position.size(), 1u);
    expectPos(t0.OR_Position[0], -10, 500, 10);
    EXPECT_EQ(t0.OR_DAC.DAC_Curve, 0);
    expectNoDac(t0);

    // Classes 13, 50, 50, 100; the two 50s in stream order (line 0, then line 1).
    const Peak_Channels_rec& t1 = pe.Peak_Channels[1];
    expectFreshTakt(t1);
    EXPECT_EQ(t1.Suma_chanel_All, 4u);
    EXPECT_EQ(t1.OR_Amplitude, (std::vector<uint8_t>{13, 50, 50, 100}));
    EXPECT_EQ(t1.N_Step, (std::vector<uint16_t>{1, 0, 1, 2}));
    EXPECT_EQ(t1.Step, (std::vector<uint8_t>{1, 0, 1, 0}));  // odd lines 1
    ASSERT_EQ(t1.OR_Position.size(), 4u);
    expectPos(t1.OR_Position[0], 70000, -1, 20);
    expectPos(t1.OR_Position[1], -10, 500, 65535);
    expectPos(t1.OR_Position[2], 70000, -1, 21);
    expectPos(t1.OR_Position[3], 5, 2, 30);
    // DAC number 5: entry 5 of the block (counted from 0), all 16 points.
    EXPECT_EQ(t1.OR_DAC.DAC_Curve, 5);
    EXPECT_TRUE(t1.ZapnutaDAC);
    for (const Dac_Data_Rec* d : {&t1.OR_DAC, &t1.RE_DAC}) {
        EXPECT_TRUE(d->DAC_Data);
        EXPECT_EQ(d->NON_Point, 16);
        ASSERT_EQ(d->DR_DAC_Data.size(), 16u);
        EXPECT_EQ(d->DR_DAC_Data[0].Hloubka, 65535.0f);
        EXPECT_EQ(d->DR_DAC_Data[0].Gain, 255.0f);
        EXPECT_EQ(d->DR_DAC_Data[1].Hloubka, 10.0f);
        EXPECT_EQ(d->DR_DAC_Data[1].Gain, 1.0f);
        EXPECT_EQ(d->DR_DAC_Data[15].Hloubka, 150.0f);
        EXPECT_EQ(d->DR_DAC_Data[15].Gain, 15.0f);
        EXPECT_TRUE(d->HL_DAC_Data.empty());
    }

    // No peak: nothing of the channel's DAC number 3 reaches the takt.
    const Peak_Channels_rec& t2 = pe.Peak_Channels[2];
    EXPECT_FALSE(t2.Ma_Data);
    EXPECT_FALSE(t2.Ma_Nacteno);
    EXPECT_EQ(t2.Suma_chanel_All, 0u);
    EXPECT_TRUE(t2.OR_Position.empty());
    EXPECT_TRUE(t2.N_Step.empty());
    EXPECT_EQ(t2.OR_DAC.DAC_Curve, 0);
    expectNoDac(t2);
}

TEST(MPConversionReview, MicroplusILineIndexKeepsItsLow16Bits) {
    // 65538 lines, only the last two carry a peak: line 65536 has N_Step 65536 mod 65536 = 0
    // and Step 0 (even), line 65537 N_Step 1 and Step 1.
    mp1::Scan s = smallMP1();
    s.lines.assign(65536, line1(0, {}));
    s.lines.push_back(line1(77, {group1(3, {{0, 16, 40}})}));
    s.lines.push_back(line1(78, {group1(4, {{0, 1, 41}})}));
    const QByteArray b = mp1::build(s);
    auto r = dirtySlot();
    importMP1(b.constData(), size_t(b.size()), r->vm, r->diag);
    const Peak_Channels_rec& t = r->vm.Offset8->Peak_Channels.at(0);
    EXPECT_EQ(t.OR_Amplitude, (std::vector<uint8_t>{7, 100}));  // code 1 -> 7 first
    EXPECT_EQ(t.N_Step, (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ(t.Step, (std::vector<uint8_t>{1, 0}));
    ASSERT_EQ(t.OR_Position.size(), 2u);
    expectPos(t.OR_Position[0], 4, 78, 41);
    expectPos(t.OR_Position[1], 3, 77, 40);
}

// ---------------------------------------------------------------- MICROPLUS II

namespace {

mp2::Scan smallMP2() {
    mp2::Scan s;
    s.szHeader = "MICROPLUS II";

    // Probes: 101 on pan A, 102 on pan B.
    mp2::Probe p101;
    p101.m_nID = 101;
    p101.m_szName = "P101";
    p101.m_fBeamAngle = 45.0f;
    p101.m_fBeamSkew = 0.5f;
    p101.m_fShoeDelay = 1.25f;
    mp2::Probe p102;
    p102.m_nID = 102;
    p102.m_szName = mp2::Str(QByteArray("\x8a" "p"));  // 0x8A = "Š"
    p102.m_fBeamAngle = 60.0f;
    p102.m_fBeamSkew = -0.9f;
    p102.m_fShoeDelay = 3.5f;
    s.probes->list = {p101, p102};

    // Pan A: probe number 0x10065, whose low 16 bits are 101, on connection 11.
    mp2::Pan a;
    a.m_nID = 0x10065;
    a.m_nConn = 11;
    a.m_fOffsetX = 1.5f;
    a.m_fOffsetY = -2.25f;
    a.m_fShoeSkew = 89.9f;
    mp2::Pan bpan;
    bpan.m_nID = 102;
    bpan.m_nConn = 12;
    bpan.m_fOffsetX = 3.0f;
    bpan.m_fOffsetY = 4.0f;
    bpan.m_fShoeSkew = 180.7f;
    s.pans->list = {a, bpan};

    // Channels in file order 3, 1, 2; sorted they are takts 0 (ID 1), 1 (ID 2), 2 (ID 3).
    mp2::Channel c1;
    c1.m_nID = 1;
    c1.m_nTxProbeID = 99;  // only the receiving probe counts
    c1.m_nRxProbeID = 11;
    c1.m_fDigFreq = 100.0f;
    c1.m_fVelocity = 5900.0f;
    c1.m_nDACCurvelID = -2;
    mp2::Channel c2;
    c2.m_nID = 2;
    c2.m_nRxProbeID = 12;
    c2.m_fDigFreq = 50.0f;
    c2.m_fVelocity = 3240.0f;
    c2.m_nDACCurvelID = 7;  // no curve has it
    mp2::Channel c3;
    c3.m_nID = 3;
    c3.m_nTxProbeID = 12;
    c3.m_nRxProbeID = 13;  // no pan on 13
    c3.m_fDigFreq = 25.0f;
    c3.m_fVelocity = 3230.0f;
    c3.m_nDACCurvelID = 0;
    s.channels->list = {c3, c1, c2};

    // Curve -2, then curve 65534 (0xFFFE, the same low 16 bits): the channel's -2
    // sign-extends and names only the first.
    mp2::DacCurve d1;
    d1.m_nID = -2;
    d1.points = {{12.5f, 3.25f}, {40.0f, 7.5f}};
    mp2::DacCurve d2;
    d2.m_nID = 65534;
    d2.points = {{1.0f, 1.0f}};
    s.dacs->list = {d1, d2};

    // Scanner axes 0 in mm, 1 and 2 in degrees; fast axis 0, slow axis 2.
    for (int i = 0; i < 3; ++i) {
        mp2::ScannerAxis ax;
        ax.m_szName = i == 0 ? "X" : (i == 1 ? "Y" : "R");
        ax.m_units = i == 0 ? 0 : 5;
        s.scanner->axes.push_back(ax);
    }
    s.scanAxes->m_nFastAxisNumber = 0;
    s.scanAxes->m_nSlowAxisNumber = 2;
    s.scanAxes->m_DataCollectionDir = 1;  // one direction

    s.report->m_szClient = "Klient";
    s.report->m_szItem = mp2::Str(QByteArray("D\xedl"));  // 0xED = "í"
    s.report->m_szOperator = "Op";
    s.report->m_szComment = "Pozn.";

    // Raster 0: takt 1 (nChanlD 2) amplitude 100; takt 0 amplitude 0 at range 65535;
    //           nChanlD 4 names no takt (3 channels).
    // Raster 1: takt 1 amplitude 37.
    // Raster 2: takt 2 amplitude 64.
    mp2::PulseEcho pe;
    pe.rasters = {
        {peak2(2, 100, 500, 1.5f, -2.5f), peak2(1, 0, 65535, 0.0f, 0.0f), peak2(4, 50, 9, 9.0f, 9.0f)},
        {peak2(2, 37, 7, 123.25f, 4.75f)},
        {peak2(3, 64, 1, -0.5f, 0.125f)},
    };
    s.pulseEcho = pe;
    return s;
}

}  // namespace

TEST(MPConversionReview, MicroplusIIHeaderFields) {
    SPUB_PROG.CeleSken = QStringLiteral("0202");
    SPUB_PROG.CeleOrientace = QStringLiteral("B");
    const QByteArray b = mp2::build(smallMP2());
    auto r = dirtySlot();
    importMP2(b.constData(), size_t(b.size()), r->vm, r->diag, QStringLiteral("SK0202B.scn"),
              QStringLiteral("SK0202B.drw"));
    SPUB_PROG.CeleSken.clear();
    SPUB_PROG.CeleOrientace.clear();
    const VM_Rec& vm = r->vm;

    EXPECT_TRUE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.Version, 2);
    EXPECT_EQ(vm.Offset0.Type_File, 1);
    EXPECT_EQ(vm.Offset0.NAME_MP, QStringLiteral("SK0202B.scn"));
    EXPECT_EQ(vm.Offset0.NAME_VM, QStringLiteral("SK0202B.drw"));

    const MP_File_Header_Rec& mp = vm.Offset2;
    EXPECT_TRUE(mp.Data);
    EXPECT_EQ(mp.Name_npp, QStringLiteral("Klient"));
    EXPECT_EQ(mp.Num_scan, QStringLiteral("0202"));
    EXPECT_EQ(mp.Orientation, QStringLiteral("B"));
    EXPECT_EQ(mp.Part, QStringLiteral("Díl"));
    EXPECT_EQ(mp.Num_operator_ut, QStringLiteral("Op"));
    EXPECT_EQ(mp.Note, QStringLiteral("Pozn."));
    EXPECT_EQ(mp.Size_X, 0);  // fast axis 0: mm
    EXPECT_EQ(mp.Size_Y, 1);  // slow axis 2: degrees
    EXPECT_EQ(mp.Axial_Raster_Length, 0.0f);
    EXPECT_EQ(mp.Circular_scan_Length, 0.0f);
    EXPECT_EQ(mp.scaling_factor, (std::array<int32_t, 4>{}));
    EXPECT_EQ(mp.Enc_circum, (std::array<int32_t, 4>{}));
    EXPECT_EQ(mp.CPR, (std::array<int32_t, 4>{}));
    EXPECT_FALSE(mp.Scan_bidirect);  // direction 1
    EXPECT_EQ(mp.Direct, 1);
    ASSERT_EQ(mp.MP_Num_Channels, 3);
    ASSERT_EQ(mp.MP_Channels_Data_Block.size(), 3u);

    // Takt 0 (ID 1): pan A -> probe 101; s = Trunc(89.9) + Trunc(0.5) = 89 + 0 = 89 -> other -> 1.
    // Takt 1 (ID 2): pan B -> probe 102; s = Trunc(180.7) + Trunc(-0.9) = 180 + 0 = 180 -> 4.
    // Takt 2 (ID 3): no pan on 13 -> carries probe 102 and skews 180.7 / -0.9 -> 4,
    //                offsets stay 0; velocity and frequency its own.
    struct Want {
        const char16_t* probe;
        float angle, velocity, delay, digi, offX, offY;
        uint8_t dir;
    } want[] = {
        {u"P101", 45.0f, 5900.0f, 1.25f, 100.0f, 1.5f, -2.25f, 1},
        {u"Šp", 60.0f, 3240.0f, 3.5f, 50.0f, 3.0f, 4.0f, 4},
        {u"Šp", 60.0f, 3230.0f, 3.5f, 25.0f, 0.0f, 0.0f, 4},
    };
    const VM_Header_Rec& h = vm.Offset4;
    ASSERT_EQ(h.VM_Num_Channels, 3);
    ASSERT_EQ(h.VM_Channels_Data_Block.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const MP_Channels_data_block_Rec& c = mp.MP_Channels_Data_Block[k];
        EXPECT_EQ(c.Probe_id, QString::fromUtf16(want[k].probe));
        EXPECT_EQ(c.Angle, want[k].angle);
        EXPECT_EQ(c.Material_velocity, want[k].velocity);
        EXPECT_EQ(c.Probe_dilay, want[k].delay);
        EXPECT_EQ(c.Digi_freq, want[k].digi);
        EXPECT_EQ(c.Offset_X, want[k].offX);
        EXPECT_EQ(c.Offset_Y, want[k].offY);
        EXPECT_EQ(c.Probe_direction, want[k].dir);
        const VM_Channels_data_block_Rec& v = h.VM_Channels_Data_Block[k];
        EXPECT_EQ(v.Probe_id, QString::fromUtf16(want[k].probe));
        EXPECT_EQ(v.Angle, want[k].angle);
        EXPECT_EQ(v.Material_velocity, want[k].velocity);
        EXPECT_EQ(v.Probe_dilay, want[k].delay);
        EXPECT_EQ(v.Digi_freq, want[k].digi);
        EXPECT_EQ(v.Offset_X, want[k].offX);
        EXPECT_EQ(v.Offset_Y, want[k].offY);
        EXPECT_EQ(v.Probe_direction, want[k].dir);
        EXPECT_EQ(v.Probe_surface, 1);
    }

    EXPECT_EQ(h.Name_npp, QStringLiteral("Klient"));
    EXPECT_EQ(h.Num_scan, QStringLiteral("0202"));
    EXPECT_EQ(h.Orientation, QStringLiteral("B"));
    EXPECT_EQ(h.Part, QStringLiteral("Díl"));
    EXPECT_EQ(h.Num_operator_ut, QStringLiteral("Op"));
    EXPECT_EQ(h.Note_MP, QStringLiteral("Pozn."));
    expectFixedHeaderFields(h);
    EXPECT_EQ(h.Size_X, 0);
    EXPECT_EQ(h.Size_Y, 1);
    EXPECT_EQ(h.Axial_Raster_Length, 0.0f);
    EXPECT_EQ(h.Circular_scan_Length, 0.0f);
    EXPECT_EQ(h.Scaling_factor, (std::array<int32_t, 4>{}));
    EXPECT_EQ(h.Enc_circum, (std::array<int32_t, 4>{}));
    EXPECT_EQ(h.CPR, (std::array<int32_t, 4>{}));
    EXPECT_FALSE(h.Scan_bidirect);
    EXPECT_EQ(h.Direct, 1);
}

TEST(MPConversionReview, MicroplusIIPeaksAndDac) {
    const QByteArray b = mp2::build(smallMP2());
    auto r = dirtySlot();
    importMP2(b.constData(), size_t(b.size()), r->vm, r->diag);
    const Pulse_Echo_Data_Rec& pe = *r->vm.Offset8;
    EXPECT_TRUE(pe.Data);
    EXPECT_EQ(pe.Suma_Indication, 4u);  // the nChanlD 4 peak is not stored
    EXPECT_EQ(r->diag.PeaksChannelOutOfRange, 1u);
    ASSERT_EQ(pe.Peak_Channels.size(), 3u);

    // Takt 0: one peak of raster 0 (even -> Step 1); its curve -2 matches curve -2 only.
    const Peak_Channels_rec& t0 = pe.Peak_Channels[0];
    expectFreshTakt(t0);
    EXPECT_EQ(t0.Suma_chanel_All, 1u);
    EXPECT_EQ(t0.N_Step, (std::vector<uint16_t>{0}));
    EXPECT_EQ(t0.Step, (std::vector<uint8_t>{1}));
    EXPECT_EQ(t0.OR_Amplitude, (std::vector<uint8_t>{0}));
    ASSERT_EQ(t0.OR_Position.size(), 1u);
    expectPos(t0.OR_Position[0], 0, 0, 65535);
    EXPECT_EQ(t0.OR_DAC.DAC_Curve, -2);
    EXPECT_TRUE(t0.ZapnutaDAC);
    for (const Dac_Data_Rec* d : {&t0.OR_DAC, &t0.RE_DAC}) {
        EXPECT_TRUE(d->DAC_Data);
        EXPECT_EQ(d->NON_Point, 2);
        ASSERT_EQ(d->DR_DAC_Data.size(), 2u);
        EXPECT_EQ(d->DR_DAC_Data[0].Hloubka, 12.5f);
        EXPECT_EQ(d->DR_DAC_Data[0].Gain, 3.25f);
        EXPECT_EQ(d->DR_DAC_Data[1].Hloubka, 40.0f);
        EXPECT_EQ(d->DR_DAC_Data[1].Gain, 7.5f);
        EXPECT_TRUE(d->HL_DAC_Data.empty());
    }

    // Takt 1: rasters 0 and 1 in file order; curve 7 is nowhere, so no DAC but its number.
    const Peak_Channels_rec& t1 = pe.Peak_Channels[1];
    expectFreshTakt(t1);
    EXPECT_EQ(t1.Suma_chanel_All, 2u);
    EXPECT_EQ(t1.N_Step, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(t1.Step, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(t1.OR_Amplitude, (std::vector<uint8_t>{100, 37}));
    ASSERT_EQ(t1.OR_Position.size(), 2u);
    expectPos(t1.OR_Position[0], 1.5, -2.5, 500);
    expectPos(t1.OR_Position[1], 123.25, 4.75, 7);
    EXPECT_EQ(t1.OR_DAC.DAC_Curve, 7);
    expectNoDac(t1);

    // Takt 2: raster 2 (even -> Step 1), no DAC.
    const Peak_Channels_rec& t2 = pe.Peak_Channels[2];
    expectFreshTakt(t2);
    EXPECT_EQ(t2.N_Step, (std::vector<uint16_t>{2}));
    EXPECT_EQ(t2.Step, (std::vector<uint8_t>{1}));
    EXPECT_EQ(t2.OR_Amplitude, (std::vector<uint8_t>{64}));
    ASSERT_EQ(t2.OR_Position.size(), 1u);
    expectPos(t2.OR_Position[0], -0.5, 0.125, 1);
    EXPECT_EQ(t2.OR_DAC.DAC_Curve, 0);
    expectNoDac(t2);
}

TEST(MPConversionReview, MicroplusIIRasterIndexKeepsItsLow16Bits) {
    // 65539 rasters, peaks only in the last three: raster 65536 -> N_Step 0, Step 1 (even);
    // 65537 -> N_Step 1, Step 0; 65538 -> N_Step 2, Step 1.
    mp2::Scan s = smallMP2();
    s.pulseEcho->rasters.assign(65536, {});
    s.pulseEcho->rasters.push_back({peak2(1, 10, 1, 0.0f, 0.0f)});
    s.pulseEcho->rasters.push_back({peak2(1, 20, 2, 0.0f, 0.0f)});
    s.pulseEcho->rasters.push_back({peak2(1, 30, 3, 0.0f, 0.0f)});
    const QByteArray b = mp2::build(s);
    auto r = dirtySlot();
    importMP2(b.constData(), size_t(b.size()), r->vm, r->diag);
    const Peak_Channels_rec& t = r->vm.Offset8->Peak_Channels.at(0);
    EXPECT_EQ(t.N_Step, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(t.Step, (std::vector<uint8_t>{1, 0, 1}));
    EXPECT_EQ(t.OR_Amplitude, (std::vector<uint8_t>{10, 20, 30}));
}
