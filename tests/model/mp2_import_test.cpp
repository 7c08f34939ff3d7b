// Import of MICROPLUS II scans: header and sections, takt order, probes, DAC curves,
// the peaks of every raster, damaged files, and the vmdump view of an import.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <memory>
#include <random>

#include "CteMP2Unit.h"
#include "JeSouborMP.h"
#include "file_stamp.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "byte_builder.h"
#include "errors.h"
#include "import_test_support.h"
#include "mp2_builder.h"
#include "ui_callbacks.h"

namespace mp2 = fx::mp2;

namespace {

using import_test::expectPos;
using import_test::freshSlot;
using import_test::Imported;

// Builds a fresh slot, runs the importer over the bytes in memory and hands the slot back. An
// exception from importMP2 passes straight through and takes the slot with it, so tests that must
// look at the slot after a refusal create it themselves with freshSlot and call importMP2
// directly.
std::unique_ptr<Imported> importBytes(const QByteArray& b) {
    auto r = freshSlot();
    importMP2(b.constData(), size_t(b.size()), r->vm, r->diag);
    return r;
}

// Adds two MP2 checks to the shared ones. A successful import sets Version to 2 and fills the
// channel count, so zeros in both show that no half-converted header stayed behind.
void expectClean(const Imported& r) {
    import_test::expectCleanSlot(r);
    EXPECT_EQ(r.vm.Offset0.Version, 0);
    EXPECT_EQ(r.vm.Offset4.VM_Num_Channels, 0);
}

// Puts the channel first, so a raster reads as a list of channel and amplitude pairs. The channel
// byte counts from 1 while takts count from 0: peak(2, ...) lands in Peak_Channels[1].
mp2::Peak peak(uint8_t chan, uint8_t amp, uint16_t range, float x, float y) {
    return mp2::peak(amp, range, x, y, chan);
}

}  // namespace

// ---------------------------------------------------------------- hand-made file

TEST(MP2Import, HandAnnotatedFile) {
    // The bytes are written one by one, without mp2_builder, so a mistake shared by the builder
    // and the reader can't hide here. Each offset in the comments below is the running size of
    // this buffer.
    fx::Bytes b;
    // Header, 596 bytes: kind mark, dwOffset3 = 596 at 516 + 4*2, dwOffset20 = 675 at 516 + 4*19.
    b.u8(0xB5).u8(0x2B).u8(0x49).u8(0x49).padTo(596);
    // The offset table starts at 516 with four bytes per section and counts sections from 1, so
    // section n has its entry at 516 + 4 * (n - 1). Only sections 3 and 20 get an entry, and the
    // checks below rely on the others being taken as absent.
    b.putU32At(524, 596);
    b.putU32At(592, 675);
    // 596: section 3, INumChannels = 1
    b.i32(1);
    // 600: the channel, 75 bytes
    b.i16(1).u8(1).i16(1).u8(1)        // m_sVersion, m_bDefined, m_nID = 1, m_bEnabled      (6)
        .u16(0).u32(0)                 // m_ChanType, m_dwChanSubType                        (12)
        .i16(1).i16(1)                 // m_nTxProbeID, m_nRxProbeID                         (16)
        .f32(0).f32(0).f32(0).f32(0).f32(0)  // gain, voltage, pulse width, HPF, LPF          (36)
        .u16(0).f32(0).f32(0)          // m_rectifyType, m_fRFF, m_fPRFHz                    (46)
        .i16(0)                        // m_nDACCurvelID = 0: no DAC                         (48)
        .f32(25.0f)                    // m_fDigFreq                                         (52)
        .u8(0).f32(0)                  // m_cDACTrigger, m_fDACGain                          (57)
        .f32(3250.0f)                  // m_fVelocity                                        (61)
        .u16(0).i32(0).u16(0).u16(0)   // m_wFlags, m_nNumAvg, m_AvgType, m_gateUnits        (71)
        .i32(0);                       // nGates                                             (75)
    // Header entry 20 already names 675, so the channel must end exactly there. Any field added or
    // resized above shifts the peaks away from that offset, and this stops the test before the
    // import gives misleading failures.
    ASSERT_EQ(b.size(), 675);
    // 675: section 20, Basic_Rec: six floats, dwRasters = 2
    b.f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).u32(2);
    // 703: raster 0, one peak: takt 1, amplitude 64, depth 300, X 12.5, Y -3
    b.u32(1);
    // A peak takes 32 bytes: four single bytes, two 16-bit values, five floats and one 32-bit
    // value. With its four-byte count, raster 0 covers 36 bytes, from 703 to 739.
    b.u8(1).u8(0).u8(64).u8(0).u16(300).u16(0).f32(12.5f).f32(-3.0f).f32(0).f32(0).f32(0).u32(0);
    // 739: raster 1, two peaks: takt 1 (amp 100, depth 7, X 1, Y 2) and channel 2, which
    // the file does not have (skipped, counted)
    b.u32(2);
    b.u8(1).u8(0).u8(100).u8(0).u16(7).u16(0).f32(1.0f).f32(2.0f).f32(0).f32(0).f32(0).u32(0);
    b.u8(2).u8(0).u8(50).u8(0).u16(9).u16(0).f32(0).f32(0).f32(0).f32(0).f32(0).u32(0);
    // Raster 1 adds a count and two peaks, 4 + 2 * 32 = 68 bytes, and 739 + 68 = 807. The file
    // ends with its last peak, with no trailing bytes.
    ASSERT_EQ(b.size(), 807);

    auto r = importBytes(b.data());
    const VM_Rec& vm = r->vm;
    EXPECT_TRUE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.Version, 2);
    EXPECT_EQ(vm.Offset0.Type_File, 1);
    ASSERT_EQ(vm.Offset2.MP_Num_Channels, 1);
    const auto& c = vm.Offset2.MP_Channels_Data_Block.at(0);
    EXPECT_EQ(c.Material_velocity, 3250.0f);
    EXPECT_EQ(c.Digi_freq, 25.0f);
    EXPECT_EQ(c.Probe_id, QString());  // no pan, no probe
    EXPECT_EQ(c.Probe_direction, 0);
    // No scanner or scan-axis section: both axis numbers (0) name no axis.
    EXPECT_EQ(vm.Offset2.Size_X, 0);
    EXPECT_EQ(r->diag.AxisNumbersOutOfRange, 2u);
    EXPECT_FALSE(vm.Offset2.Scan_bidirect);  // m_DataCollectionDir 0
    // Direction 0 gives a one-way scan with Direct 1. The built scan in the next test has
    // direction 2 and expects the opposite pair, Scan_bidirect true and Direct 0.
    EXPECT_EQ(vm.Offset2.Direct, 1);

    const Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    EXPECT_TRUE(pe.Data);
    // Of the three peaks in the file only the accepted two are in the sum. The one for channel 2
    // shows up in the diagnostics counter instead, so the two numbers together account for the
    // whole file.
    EXPECT_EQ(pe.Suma_Indication, 2u);
    EXPECT_EQ(r->diag.PeaksChannelOutOfRange, 1u);
    ASSERT_EQ(pe.Peak_Channels.size(), 1u);
    const Peak_Channels_rec& t = pe.Peak_Channels[0];
    EXPECT_TRUE(t.Ma_Data);
    EXPECT_TRUE(t.Ma_Nacteno);
    EXPECT_EQ(t.Suma_chanel_All, 2u);
    // The arrays of a takt run in parallel: index j in N_Step, Step, OR_Amplitude and OR_Position
    // describes the same peak. N_Step holds the raster number from 0, and Step is 1 on even
    // rasters and 0 on odd ones.
    EXPECT_EQ(t.N_Step, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(t.Step, (std::vector<uint8_t>{1, 0}));  // raster 0 even -> 1
    EXPECT_EQ(t.OR_Amplitude, (std::vector<uint8_t>{64, 100}));
    ASSERT_EQ(t.OR_Position.size(), 2u);
    // The third coordinate is the peak's raw 16-bit depth, taken over without scaling: 300 in the
    // file is 300 here.
    expectPos(t.OR_Position[0], 12.5, -3.0, 300);
    expectPos(t.OR_Position[1], 1.0, 2.0, 7);
    EXPECT_FALSE(t.ZapnutaDAC);
    EXPECT_FALSE(t.OR_DAC.DAC_Data);
}

// ---------------------------------------------------------------- builder files

namespace {
// Three takts; takt 1 has DAC curve 7, takt 2 names curve 9 that no curve has.
mp2::Scan threeTakts() {
    // The base for most tests below, which change one thing in it. Its four peaks are split
    // unevenly on purpose: takt 0 gets one, takt 1 gets three and takt 2 none, so a mix-up of
    // takts changes the counts as well as the values.
    mp2::Scan s = mp2::simpleScan(3);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49 MICROPLUS II");  // the kind mark
    s.report->m_szClient = mp2::Str(QByteArray("Elektr\xe1rna"));  // 0xE1 = á in Windows-1250
    s.channels->list[1].m_nDACCurvelID = 7;
    s.channels->list[2].m_nDACCurvelID = 9;
    mp2::DacCurve d;
    d.m_nID = 7;
    // Each pair is depth, then gain; they come back as Hloubka and Gain.
    d.points = {{10.0f, 1.5f}, {20.0f, 3.0f}};
    s.dacs->list.push_back(d);
    s.scanner->axes[0].m_units = 5;  // fast axis (0) in degrees
    s.scanAxes->m_DataCollectionDir = 2;
    // The first raster lists channel 2 before channel 1, so the importer has to sort peaks into
    // takts by their channel byte and can't rely on their order within a raster.
    s.pulseEcho->rasters = {
        {peak(2, 30, 100, 1.5f, 2.5f), peak(1, 100, 5, 0.0f, 0.0f)},
        {peak(2, 45, 101, 3.0f, 4.0f)},
        {peak(2, 0, 102, -1.0f, 0.25f)},
    };
    return s;
}
}  // namespace

TEST(MP2Import, HeaderFieldsOfABuiltScan) {
    auto r = importBytes(mp2::build(threeTakts()));
    const VM_Rec& vm = r->vm;
    EXPECT_TRUE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.Version, 2);
    EXPECT_EQ(vm.Offset0.Type_File, 1);

    const MP_File_Header_Rec& mp = vm.Offset2;
    EXPECT_TRUE(mp.Data);
    // The single byte 0xE1 must arrive as one letter. Decoding the string as UTF-8 would fail on
    // it, because a plain r follows where a continuation byte is needed.
    EXPECT_EQ(mp.Name_npp, QStringLiteral("Elektrárna"));
    EXPECT_EQ(mp.Part, QStringLiteral("Svar 1"));
    EXPECT_EQ(mp.Num_operator_ut, QStringLiteral("Novak"));
    EXPECT_EQ(mp.Note, QStringLiteral("Zkusebni sken"));
    EXPECT_EQ(mp.Size_X, 1);  // fast axis 0 has m_units 5
    EXPECT_EQ(mp.Size_Y, 0);
    EXPECT_TRUE(mp.Scan_bidirect);  // direction 2 = both
    EXPECT_EQ(mp.Direct, 0);
    EXPECT_EQ(mp.Axial_Raster_Length, 0.0f);
    EXPECT_EQ(mp.CPR, (std::array<int32_t, 4>{}));
    ASSERT_EQ(mp.MP_Num_Channels, 3);
    // Probe k+1 sits on pan k (offset X 10k, Y -5, shoe skew 90); beam skews 0.
    struct Want {
        // The expected values differ between takts wherever the scan allows it, so a takt that
        // received its neighbour's probe or pan fails on the name and on Offset_X.
        const char* name;
        float angle, velocity, offX;
        uint8_t dir;
    } want[] = {{"P1", 0.0f, 5920.0f, 0.0f, 0},   // angle 0 -> 0
                {"P2", 45.0f, 3250.0f, 10.0f, 1},  // 90 + 0 = 90 -> +y
                {"P3", 60.0f, 3250.0f, 20.0f, 1}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& c = mp.MP_Channels_Data_Block[size_t(k)];
        EXPECT_EQ(c.Probe_id, QString::fromLatin1(want[k].name));
        EXPECT_EQ(c.Angle, want[k].angle);
        EXPECT_EQ(c.Material_velocity, want[k].velocity);
        EXPECT_EQ(c.Probe_dilay, 2.5f);
        EXPECT_EQ(c.Digi_freq, 50.0f);
        EXPECT_EQ(c.Offset_X, want[k].offX);
        EXPECT_EQ(c.Offset_Y, -5.0f);
        EXPECT_EQ(c.Probe_direction, want[k].dir);
        // The channel table is held twice, in Offset2 and again in Offset4. Comparing the second
        // with the first, which was just checked against fixed values, shows that both were filled
        // from the same probe and pan.
        const auto& v = vm.Offset4.VM_Channels_Data_Block.at(size_t(k));
        EXPECT_EQ(v.Probe_id, c.Probe_id);
        EXPECT_EQ(v.Offset_X, c.Offset_X);
        EXPECT_EQ(v.Probe_direction, c.Probe_direction);
        EXPECT_EQ(v.Probe_surface, 1);
    }
    const VM_Header_Rec& h = vm.Offset4;
    EXPECT_TRUE(h.Data);
    EXPECT_EQ(h.Name_npp, QStringLiteral("Elektrárna"));
    EXPECT_EQ(h.Note_MP, QStringLiteral("Zkusebni sken"));
    EXPECT_EQ(h.Note_PD, QStringLiteral("zachovat"));
    EXPECT_EQ(h.VM_Num_Channels, 3);
    EXPECT_EQ(h.Size_X, 1);
    EXPECT_EQ(h.Scale_X, 1.0f);
    EXPECT_EQ(h.Scale_Y, 1.0f);
    EXPECT_EQ(h.Fast_axes, 0);
    EXPECT_EQ(h.Slow_axes, 1);
    EXPECT_EQ(h.Slow_axes_zobraz, 1);
    EXPECT_TRUE(h.Scan_bidirect);
    EXPECT_EQ(h.Direct, 0);
    EXPECT_TRUE(h.Meandr);
    EXPECT_FALSE(h.Dve_Osy);
}

TEST(MP2Import, PeaksAndDacOfABuiltScan) {
    auto r = importBytes(mp2::build(threeTakts()));
    const Pulse_Echo_Data_Rec& pe = *r->vm.Offset8;
    EXPECT_TRUE(pe.Data);
    // 1 + 3 + 0 peaks over the three takts; none of them is skipped.
    EXPECT_EQ(pe.Suma_Indication, 4u);
    ASSERT_EQ(pe.Peak_Channels.size(), 3u);

    const Peak_Channels_rec& t0 = pe.Peak_Channels[0];
    EXPECT_TRUE(t0.Ma_Data);
    EXPECT_EQ(t0.N_Step, (std::vector<uint16_t>{0}));
    EXPECT_EQ(t0.Step, (std::vector<uint8_t>{1}));
    EXPECT_EQ(t0.OR_Amplitude, (std::vector<uint8_t>{100}));
    expectPos(t0.OR_Position.at(0), 0, 0, 5);
    EXPECT_FALSE(t0.ZapnutaDAC);
    EXPECT_EQ(t0.OR_DAC.DAC_Curve, 0);

    // Takt 1: its peaks in file order, raster after raster; Step 1 on even rasters.
    const Peak_Channels_rec& t1 = pe.Peak_Channels[1];
    EXPECT_EQ(t1.Suma_chanel_All, 3u);
    EXPECT_EQ(t1.N_Step, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(t1.Step, (std::vector<uint8_t>{1, 0, 1}));
    // The last amplitude is 0 and the peak is still kept. Zero is the lower end of the accepted
    // range, not a mark for a missing peak.
    EXPECT_EQ(t1.OR_Amplitude, (std::vector<uint8_t>{30, 45, 0}));
    ASSERT_EQ(t1.OR_Position.size(), 3u);
    expectPos(t1.OR_Position[0], 1.5, 2.5, 100);
    expectPos(t1.OR_Position[1], 3.0, 4.0, 101);
    expectPos(t1.OR_Position[2], -1.0, 0.25, 102);
    EXPECT_TRUE(t1.ZapnutaDAC);
    EXPECT_EQ(t1.OR_DAC.DAC_Curve, 7);
    EXPECT_EQ(t1.RE_DAC.DAC_Curve, 0);
    // Both DAC records get the same points from curve 7. They differ only in the number: OR_DAC
    // keeps 7, while RE_DAC has 0, so code that needs the curve number must take it from OR_DAC.
    for (const Dac_Data_Rec* d : {&t1.OR_DAC, &t1.RE_DAC}) {
        EXPECT_TRUE(d->DAC_Data);
        EXPECT_EQ(d->NON_Point, 2);
        ASSERT_EQ(d->DR_DAC_Data.size(), 2u);
        EXPECT_EQ(d->DR_DAC_Data[0].Hloubka, 10.0f);
        EXPECT_EQ(d->DR_DAC_Data[0].Gain, 1.5f);
        EXPECT_EQ(d->DR_DAC_Data[1].Hloubka, 20.0f);
        EXPECT_EQ(d->DR_DAC_Data[1].Gain, 3.0f);
        EXPECT_TRUE(d->HL_DAC_Data.empty());
    }
    // Takt 2 received nothing: no data, empty arrays (its missing curve 9 is never looked up).
    const Peak_Channels_rec& t2 = pe.Peak_Channels[2];
    EXPECT_FALSE(t2.Ma_Data);
    EXPECT_EQ(t2.Suma_chanel_All, 0u);
    EXPECT_TRUE(t2.OR_Position.empty());
}

TEST(MP2Import, MissingDacCurveKeepsItsNumber) {
    mp2::Scan s = threeTakts();
    // Channel 3 is takt 2, the one that names curve 9. Curves are looked up only for takts that
    // received peaks, so without this peak the missing curve would go unnoticed, as it does in the
    // test above.
    s.pulseEcho->rasters = {{peak(3, 20, 1, 0, 0)}};
    auto r = importBytes(mp2::build(s));
    const Peak_Channels_rec& t2 = r->vm.Offset8->Peak_Channels.at(2);
    EXPECT_TRUE(t2.Ma_Data);
    // The number from the channel survives the failed lookup, while the switch, the data flags and
    // the point count all say there is no curve. A reader has to test DAC_Data or ZapnutaDAC; a
    // non-zero DAC_Curve alone doesn't mean points exist.
    EXPECT_EQ(t2.OR_DAC.DAC_Curve, 9);
    EXPECT_FALSE(t2.ZapnutaDAC);
    EXPECT_FALSE(t2.OR_DAC.DAC_Data);
    EXPECT_FALSE(t2.RE_DAC.DAC_Data);
    EXPECT_EQ(t2.OR_DAC.NON_Point, 0);
}

TEST(MP2Import, LaterPanAndLaterCurveWin) {
    mp2::Scan s = threeTakts();
    // Connection 1 already has a pan carrying P1. This one is appended, so it is read later and
    // must replace the first for takt 0, with its probe, offsets and skew together.
    mp2::Pan extra;  // second pan on connection 1, carrying probe 102 (P3, angle 60)
    extra.m_nID = 102;
    extra.m_nConn = 1;
    extra.m_fOffsetX = 77.0f;
    extra.m_fOffsetY = 8.0f;
    // The first pan on this connection has shoe skew 90. A skew of 0 turns the expected direction
    // from 1 to 3, which shows that the skew came from the new pan too.
    extra.m_fShoeSkew = 0.0f;
    s.pans->list.push_back(extra);
    mp2::DacCurve d2;  // second curve number 7
    d2.m_nID = 7;
    d2.points = {{5.0f, 9.5f}};
    s.dacs->list.push_back(d2);
    auto r = importBytes(mp2::build(s));
    const auto& c0 = r->vm.Offset2.MP_Channels_Data_Block.at(0);
    EXPECT_EQ(c0.Probe_id, QStringLiteral("P3"));
    EXPECT_EQ(c0.Angle, 60.0f);
    EXPECT_EQ(c0.Offset_X, 77.0f);
    EXPECT_EQ(c0.Offset_Y, 8.0f);
    EXPECT_EQ(c0.Probe_direction, 3);  // skews 0 + 0 -> +x
    const Peak_Channels_rec& t1 = r->vm.Offset8->Peak_Channels.at(1);
    // The later curve replaces the earlier one whole. Joining the two would leave three points
    // here, and keeping the first would leave two.
    ASSERT_EQ(t1.OR_DAC.DR_DAC_Data.size(), 1u);
    EXPECT_EQ(t1.OR_DAC.NON_Point, 1);
    EXPECT_EQ(t1.OR_DAC.DR_DAC_Data[0].Hloubka, 5.0f);
    EXPECT_EQ(t1.OR_DAC.DR_DAC_Data[0].Gain, 9.5f);
}

TEST(MP2Import, TaktWithoutPanCarriesThePreviousProbe) {
    mp2::Scan s = mp2::simpleScan(3);
    // Without an angle the direction is 0 whatever the skews are. P1 has angle 0 by default, so it
    // needs a real angle before the carried skew of 180 can show as direction 4.
    s.probes->list[0].m_fBeamAngle = 45.0f;
    s.pans->list[0].m_fShoeSkew = 180.0f;
    s.pans->list.erase(s.pans->list.begin() + 1);  // takt 1's receiving probe has no pan
    auto r = importBytes(mp2::build(s));
    const auto& b = r->vm.Offset2.MP_Channels_Data_Block;
    EXPECT_EQ(b[0].Probe_id, QStringLiteral("P1"));
    EXPECT_EQ(b[0].Probe_direction, 4);  // 180 + 0 -> -x
    EXPECT_EQ(b[1].Probe_id, QStringLiteral("P1"));
    EXPECT_EQ(b[1].Angle, 45.0f);
    EXPECT_EQ(b[1].Probe_dilay, 2.5f);
    EXPECT_EQ(b[1].Offset_X, 0.0f);
    // Offsets belong to the pan and aren't carried along with the probe. Pan 0 has offset Y -5, so
    // a carried value would show here as -5 instead of 0. The X check can't tell the difference,
    // as pan 0 has X 0 anyway.
    EXPECT_EQ(b[1].Offset_Y, 0.0f);
    EXPECT_EQ(b[1].Probe_direction, 4);  // the carried shoe skew 180
    // Takt 0 has velocity 5920 in this scan, so 3250 can't have been carried over with P1.
    EXPECT_EQ(b[1].Material_velocity, 3250.0f);  // its own channel's
    EXPECT_EQ(b[2].Probe_id, QStringLiteral("P3"));

    // The first takt without a pan has no probe to carry.
    mp2::Scan s2 = mp2::simpleScan(2);
    // Now the gap is at takt 0, so nothing has been carried yet and the probe fields keep their
    // empty values. Takt 1 has its own pan and isn't affected by the gap before it.
    s2.pans->list.erase(s2.pans->list.begin());
    auto r2 = importBytes(mp2::build(s2));
    const auto& b2 = r2->vm.Offset2.MP_Channels_Data_Block;
    EXPECT_EQ(b2[0].Probe_id, QString());
    EXPECT_EQ(b2[0].Angle, 0.0f);
    EXPECT_EQ(b2[0].Probe_direction, 0);
    EXPECT_EQ(b2[1].Probe_id, QStringLiteral("P2"));
}

TEST(MP2Import, ProbeDirectionFromSkews) {
    // The codes are 0 for none, 1 for +y, 2 for -y, 3 for +x and 4 for -x. Each skew is cut toward
    // zero on its own and then the two are added. The sums 0, 180, -90 and 270 have codes of their
    // own; a sum that matches none of them, such as 89, falls to +y.
    struct Case {
        float angle, shoe, beam;
        uint8_t dir;
    } cases[] = {
        {45, 89.9f, 0.5f, 1},  // Trunc 89 + Trunc 0 = 89: other -> +y
        {45, 180.7f, 0, 4},    // 180 -> -x
        {45, -90, 0, 2},       // -90 -> -y
        {45, 270, 0, 2},
        {45, 0, 0, 3},         // 0 -> +x
        {45, 45, 45, 1},       // 90 -> +y
        {45, 0.9f, -0.9f, 3},  // 0 + 0
        {0, 180, 0, 0},        // no angle, no direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shoe << " " << c.beam);
        EXPECT_EQ(smerSondyMP2(c.angle, c.shoe, c.beam), c.dir);
    }
}

TEST(MP2Import, ChannelsAreSortedByNumber) {
    // Numbers 5 (a, probe P1), 5 (b, P2), 3 (P3) in file order become 3, b, a.
    auto r = importBytes(mp2::build(mp2::withUnsortedChannels()));
    // Channels with equal numbers come out in reverse file order, b before a. A stable sort would
    // give P3, P1, P2 and fail here. The order matters beyond the names, since peaks address takts
    // by their position in the sorted list.
    const auto& b = r->vm.Offset2.MP_Channels_Data_Block;
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].Probe_id, QStringLiteral("P3"));
    EXPECT_EQ(b[1].Probe_id, QStringLiteral("P2"));
    EXPECT_EQ(b[2].Probe_id, QStringLiteral("P1"));
}

TEST(MP2Import, StringsScannerVersionsAndSectionOrder) {
    {
        auto r = importBytes(mp2::build(mp2::withLongStrings()));
        // The two lengths lie on either side of 255, the largest value one byte can hold, so both
        // a short and a long string length are read. The operator's name has its usual value,
        // which shows that the long strings didn't disturb it.
        EXPECT_EQ(r->vm.Offset2.Name_npp, QString(254, QLatin1Char('a')));
        EXPECT_EQ(r->vm.Offset2.Part, QString(300, QLatin1Char('b')));
        EXPECT_EQ(r->vm.Offset2.Num_operator_ut, QStringLiteral("Novak"));
    }
    {
        const QByteArray b = mp2::build(mp2::withScannerVersions());
        // The raw reader is called directly because the converted record doesn't carry these axis
        // fields.
        PMPRecord m;
        cteMP2Parametry(b.constData(), size_t(b.size()), m);
        ASSERT_EQ(m.Offset6.Axis.size(), 3u);
        EXPECT_EQ(m.Offset6.Axis[0].m_ID, 10);
        EXPECT_EQ(m.Offset6.Axis[0].m_IDir, 0);  // version 1 ends after m_ID
        EXPECT_EQ(m.Offset6.Axis[1].m_ID, 20);
        EXPECT_EQ(m.Offset6.Axis[1].m_IDir, -2);
        // The second entry has a direction but no hold position, so that field stays at 0; the
        // third has both. Each entry has its own length, and a wrong length for one would garble
        // the m_ID or name of the next.
        EXPECT_EQ(m.Offset6.Axis[1].m_fPosnHold, 0);
        EXPECT_EQ(m.Offset6.Axis[2].m_IDir, -3);
        EXPECT_EQ(m.Offset6.Axis[2].m_fPosnHold, 3);
        EXPECT_EQ(m.Offset6.Axis[2].m_szName, QStringLiteral("A3"));
        // The section after them is read from its own offset.
        EXPECT_EQ(m.Offset7.Axis.size(), 2u);
        EXPECT_EQ(m.Offset7.Axis[1].m_nAxisNumber, 1);
        auto r = importBytes(b);
        EXPECT_EQ(r->vm.Offset2.Size_X, 1);  // fast axis 0 is the version-1 entry in degrees
    }
    {
        // Sections must be found through the offset table. A reader that walked on from the end of
        // one section to the next would take the wrong bytes for peaks here.
        auto r = importBytes(mp2::build(mp2::withSectionsOutOfOrder()));
        const Peak_Channels_rec& t = r->vm.Offset8->Peak_Channels.at(0);
        EXPECT_EQ(t.OR_Amplitude, (std::vector<uint8_t>{50}));
        expectPos(t.OR_Position.at(0), 1.0, 2.0, 10);
        EXPECT_EQ(r->vm.Offset2.Name_npp, QStringLiteral("Elektrarna"));
    }
}

TEST(MP2Import, FilesWithoutPeaks) {
    {   // No section 20: nothing is converted.
        mp2::Scan s = mp2::simpleScan(2);
        // With the peak section gone the importer returns normally: importBytes gives a slot back,
        // so nothing was thrown. The slot is as clean as after a refusal, and a caller can tell
        // the two apart only by the exception.
        s.pulseEcho.reset();
        auto r = importBytes(mp2::build(s));
        expectClean(*r);
    }
    {   // Rasters without peaks: the header is converted, the pulse-echo record stays empty.
        mp2::Scan s = mp2::simpleScan(2);
        // The section exists with two rasters of zero peaks each. That is enough for the header to
        // be converted, but Peak_Channels isn't even sized to the two takts, so code using it must
        // check Data first.
        s.pulseEcho->rasters = {{}, {}};
        auto r = importBytes(mp2::build(s));
        EXPECT_TRUE(r->vm.Offset4.Data);
        EXPECT_EQ(r->vm.Offset4.VM_Num_Channels, 2);
        EXPECT_FALSE(r->vm.Offset8->Data);
        EXPECT_TRUE(r->vm.Offset8->Peak_Channels.empty());
    }
    {   // No raster at all.
        // simpleScan leaves the raster list empty but has the section itself, so this behaves like
        // the empty rasters above and not like the missing section.
        auto r = importBytes(mp2::build(mp2::simpleScan(1)));
        EXPECT_TRUE(r->vm.Offset4.Data);
        EXPECT_FALSE(r->vm.Offset8->Data);
    }
}

TEST(MP2Import, TaktsBeyondAChannelByteGetNoPeaks) {
    // 300 channels: a peak's channel byte reaches takts 0..254 only.
    mp2::Scan s = mp2::simpleScan(1);
    s.channels->list.assign(300, s.channels->list[0]);
    // assign made 300 copies of one channel with the same number. The numbers 1 to 300 keep the
    // takts in a known order after sorting, so takt k is channel k + 1.
    for (int k = 0; k < 300; ++k) s.channels->list[size_t(k)].m_nID = int16_t(k + 1);
    // Channel byte 255 goes to takt 254, the last one a byte can name, and byte 1 goes to takt 0.
    // Byte 0 names no takt and is counted as stray.
    s.pulseEcho->rasters = {{peak(255, 10, 1, 0, 0), peak(1, 20, 2, 0, 0), peak(0, 30, 3, 0, 0)}};
    auto r = importBytes(mp2::build(s));
    const Pulse_Echo_Data_Rec& pe = *r->vm.Offset8;
    ASSERT_EQ(pe.Peak_Channels.size(), 300u);
    EXPECT_EQ(pe.Suma_Indication, 2u);
    EXPECT_EQ(pe.Peak_Channels[254].OR_Amplitude, (std::vector<uint8_t>{10}));
    EXPECT_EQ(pe.Peak_Channels[0].OR_Amplitude, (std::vector<uint8_t>{20}));
    EXPECT_FALSE(pe.Peak_Channels[255].Ma_Data);
    EXPECT_FALSE(pe.Peak_Channels[299].Ma_Data);
    EXPECT_EQ(r->diag.PeaksChannelOutOfRange, 1u);  // channel byte 0
}

TEST(MP2Import, StrayPeaksAreSkippedAndCounted) {
    mp2::Scan s = mp2::simpleScan(2);
    // Each stray peak breaks one rule only, so each counter can be checked by itself. The
    // amplitude limit lies between 100, accepted in the second raster, and 101, skipped here.
    s.pulseEcho->rasters = {{peak(0, 10, 1, 0, 0), peak(1, 101, 2, 0, 0), peak(3, 10, 3, 0, 0)},
                            {peak(2, 100, 4, 0, 0), peak(255, 5, 5, 0, 0)}};
    auto r = importBytes(mp2::build(s));
    EXPECT_EQ(r->diag.PeaksChannelOutOfRange, 3u);    // channels 0, 3 and 255 of 2 takts
    EXPECT_EQ(r->diag.PeaksAmplitudeOutOfRange, 1u);  // 101 %
    const Pulse_Echo_Data_Rec& pe = *r->vm.Offset8;
    EXPECT_EQ(pe.Suma_Indication, 1u);
    EXPECT_FALSE(pe.Peak_Channels.at(0).Ma_Data);
    EXPECT_EQ(pe.Peak_Channels.at(1).OR_Amplitude, (std::vector<uint8_t>{100}));
    // The kept peak has raster number 1 although nothing was kept from raster 0. The number is the
    // raster's position in the file, not a count of rasters that gave peaks.
    EXPECT_EQ(pe.Peak_Channels.at(1).N_Step, (std::vector<uint16_t>{1}));
}

// ---------------------------------------------------------------- damaged files

TEST(MP2Import, DamagedFilesAreRefusedAndLeaveTheSlotClean) {
    // A small valid scan, built anew for each case so that damage from one can't carry over to the
    // next. One peak for each takt is enough for the importer to have something to convert if it
    // missed the damage.
    auto base = [] {
        mp2::Scan s = mp2::simpleScan(2);
        s.pulseEcho->rasters = {{peak(1, 10, 1, 0, 0)}, {peak(2, 20, 2, 0, 0)}};
        return s;
    };
    struct Case {
        const char* name;
        std::function<void(mp2::Scan&)> damage;
    };
    // The overrides change only a stored count or offset, while the data stays as it is. The two
    // cuts shorten the finished file instead: 5 bytes leave the last 32-byte peak incomplete, and
    // 36 bytes remove the last raster exactly, its count and its one peak, while the raster count
    // still says 2.
    std::vector<Case> cases = {
        {"probe count 2^31", [](mp2::Scan& s) { s.probes->countOverride = 0x80000000u; }},
        {"probe count past end", [](mp2::Scan& s) { s.probes->countOverride = 100000; }},
        {"negative channel count", [](mp2::Scan& s) { s.channels->countOverride = -1; }},
        {"gate count past end", [](mp2::Scan& s) { s.channels->list[0].nGatesOverride = 1000000; }},
        {"DAC count past end", [](mp2::Scan& s) { s.dacs->countOverride = 50000; }},
        {"DAC points past end",
         [](mp2::Scan& s) {
             mp2::DacCurve d;
             // 2^30 points of a size that is a multiple of 4 bytes add up to a multiple of 2^32,
             // which is 0 in 32-bit arithmetic. A bounds check has to multiply in a wider type, or
             // divide the bytes that remain, to refuse this count.
             d.numPointsOverride = 1 << 30;
             s.dacs->list.push_back(d);
         }},
        {"negative pan count", [](mp2::Scan& s) { s.pans->countOverride = -1; }},
        {"axis count past end", [](mp2::Scan& s) { s.scanner->countOverride = 30000; }},
        {"scan-axis count past end", [](mp2::Scan& s) { s.scanAxes->countOverride = 30000; }},
        {"colour count past end",
         [](mp2::Scan& s) {
             // The table is put in first so that the file has this section at all; then its count
             // claims entries that aren't there.
             s.depthColours = mp2::ColourTable{};
             s.depthColours->countOverride = 30000;
         }},
        {"defect count past end",
         [](mp2::Scan& s) {
             s.defects = mp2::Defects{};
             s.defects->countOverride = 1000000;
         }},
        {"marker count past end",
         [](mp2::Scan& s) {
             s.markers = mp2::Markers{};
             s.markers->countOverride = -5;
         }},
        {"section offset past end", [](mp2::Scan& s) { s.offsetOverride[1] = 0x7FFFFFFFu; }},
        {"peak section offset past end", [](mp2::Scan& s) { s.offsetOverride[19] = 0x00FFFFFFu; }},
        {"raster count past end", [](mp2::Scan& s) { s.pulseEcho->dwRastersOverride = 1000000; }},
        {"peak count past end", [](mp2::Scan& s) { s.pulseEcho->countOverrides = {1000}; }},
        {"last peak cut short", [](mp2::Scan& s) { s.cutTail = 5; }},
        {"last raster missing", [](mp2::Scan& s) { s.cutTail = 36; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mp2::Scan s = base();
        c.damage(s);
        const QByteArray b = mp2::build(s);
        // The slot is created outside the try block so that it is still there after the throw and
        // can be inspected.
        auto r = freshSlot();
        try {
            importMP2(b.constData(), size_t(b.size()), r->vm, r->diag);
            // ADD_FAILURE doesn't end the test, so the remaining damages are still tried. An
            // exception of another type isn't caught here and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Soubor není platný záznam MICROPLUS II"))) <<
                e.message().toStdString();
        }
        expectClean(*r);
    }
    {   // Shorter than the header.
        // 500 bytes end before the offset table at 516, so no section offset can be read at all.
        const QByteArray b = mp2::build(base()).left(500);
        auto r = freshSlot();
        EXPECT_THROW(importMP2(b.constData(), size_t(b.size()), r->vm, r->diag), FileFormatError);
        expectClean(*r);
    }
}

TEST(MP2Import, TooManyChannelsAreRefused) {
    // 1025 channels fit in the file but more than a one-byte channel number can reach.
    mp2::Scan s = mp2::simpleScan(1);
    // The test above accepts 300 channels, so the limit isn't the 255 that a channel byte can
    // name; it lies somewhere between 300 and 1025.
    s.channels->list.assign(1025, s.channels->list[0]);
    const QByteArray b = mp2::build(s);
    auto r = freshSlot();
    EXPECT_THROW(importMP2(b.constData(), size_t(b.size()), r->vm, r->diag), FileFormatError);
    expectClean(*r);
}

TEST(MP2Import, RandomBytesNeverCrash) {
    // The seed is fixed, so a failing round comes back the same on every run. Adding or removing a
    // call to rng changes all the rounds after it.
    std::mt19937 rng(20261212);
    const QByteArray good = mp2::build(threeTakts());
    for (int i = 0; i < 300; ++i) {
        QByteArray b;
        if (i % 2 == 0) {
            b.resize(int(rng() % 3000));
            for (auto& ch : b) ch = char(rng());
            // The kind mark goes in front so that random bytes get as far as the header and
            // section checks. The size test keeps replace from lengthening a shorter buffer, and
            // buffers of 0 to 3 bytes stay in the mix.
            if (b.size() >= 4) b.replace(0, 4, QByteArray("\xB5\x2B\x49\x49", 4));
        } else {
            // A good file with a few bytes changed.
            b = good;
            // Six writes may hit the same byte twice or write back the value that was there, and a
            // changed coordinate is still valid data. Some of these files are therefore accepted,
            // and the test demands a clean slot only when one is refused.
            for (int k = 0; k < 6; ++k) b[int(rng() % uint32_t(b.size()))] = char(rng());
        }
        auto r = freshSlot();
        try {
            importMP2(b.constData(), size_t(b.size()), r->vm, r->diag);
        } catch (const FileFormatError&) {
            expectClean(*r);
        }
    }
}

// ---------------------------------------------------------------- a large file

TEST(MP2Import, LargeFileInBlocksFromMemoryAndFromTheFile) {
    // 61 rasters of 10,001 peaks (about 19.5 MB): the peak passes run in several blocks
    // and the file reader refills its windows. Takts 1..3 in turn: global peak g goes to
    // takt g % 3, raster g / 10001, index i = g % 10001; amplitude 1 + g % 100, depth
    // 100 + g % 400, X = i (odd rasters run back: 10000 - i), Y = raster.
    const QString path = QStringLiteral(TEST_OUTPUT_DIR "/mp2_large.scn");
    mp2::SyntheticSpec spec;
    spec.numTakts = 3;
    spec.rasters = 61;
    spec.peaksPerRaster = 10001;
    ASSERT_EQ(mp2::writeSynthetic(path, spec), 610061);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    auto fromMemory = importBytes(bytes);
    // The second import gets the same bytes plus the handle of the open file, so it takes the
    // file-reading path. After readAll the file position is at the end, which the reader has to
    // cope with, and f must stay open until the import returns.
    auto fromFile = freshSlot();
    importMP2(bytes.constData(), size_t(bytes.size()), fromFile->vm, fromFile->diag, QString(), QString(),
              f.handle());
    for (const Imported* r : {fromMemory.get(), fromFile.get()}) {
        const Pulse_Echo_Data_Rec& pe = *r->vm.Offset8;
        EXPECT_EQ(pe.Suma_Indication, 610061u);
        ASSERT_EQ(pe.Peak_Channels.size(), 3u);
        // 610061 = 3 * 203353 + 2
        EXPECT_EQ(pe.Peak_Channels[0].Suma_chanel_All, 203354u);
        // The remainder 2 means that the last two peaks, 610059 and 610060, go to takts 0 and 1.
        // Those two therefore have one peak more than takt 2.
        EXPECT_EQ(pe.Peak_Channels[1].Suma_chanel_All, 203354u);
        EXPECT_EQ(pe.Peak_Channels[2].Suma_chanel_All, 203353u);
        // Takt 1, j = 3334: g = 10003, raster 1, i = 2 -> X 9998, Y 1, amp 4, depth 103.
        const Peak_Channels_rec& t1 = pe.Peak_Channels[1];
        // This is takt 1's first peak in raster 1, since j = 3333 is g = 10000, the last peak of
        // raster 0. An importer that lost its place at a raster boundary would go wrong here.
        EXPECT_EQ(t1.OR_Amplitude.at(3334), 4);
        expectPos(t1.OR_Position.at(3334), 9998, 1, 103);
        EXPECT_EQ(t1.N_Step.at(3334), 1);
        EXPECT_EQ(t1.Step.at(3334), 0);
        // Takt 2's last peak: g = 610058, raster 60, i = 9998 -> amp 59, depth 158.
        const Peak_Channels_rec& t2 = pe.Peak_Channels[2];
        EXPECT_EQ(t2.OR_Amplitude.back(), 59);
        expectPos(t2.OR_Position.back(), 9998, 60, 158);
        EXPECT_EQ(t2.N_Step.back(), 60);
        EXPECT_EQ(t2.Step.back(), 1);
        // Takt 0, j = 100004: g = 300012, raster 29 (290029), i = 9983 -> X 17, amp 13, depth 112.
        const Peak_Channels_rec& t0 = pe.Peak_Channels[0];
        EXPECT_EQ(t0.OR_Amplitude.at(100004), 13);
        expectPos(t0.OR_Position.at(100004), 17, 29, 112);
    }
    // The checks above look at single peaks; this compares the arrays of the two imports from end
    // to end, so a fault where one window of the file meets the next can't slip between the
    // samples. The size check in the loop above makes the indexing valid.
    for (size_t k = 0; k < 3; ++k) {
        const Peak_Channels_rec& a = fromMemory->vm.Offset8->Peak_Channels[k];
        const Peak_Channels_rec& b = fromFile->vm.Offset8->Peak_Channels[k];
        EXPECT_EQ(a.OR_Amplitude, b.OR_Amplitude);
        EXPECT_EQ(a.N_Step, b.N_Step);
        // The form of std::equal with both end iterators also fails when the lengths differ.
        // Coordinates are compared exactly, because both imports convert the same bytes in the
        // same way.
        EXPECT_TRUE(std::equal(a.OR_Position.begin(), a.OR_Position.end(), b.OR_Position.begin(), b.OR_Position.end(),
                               [](const Position& x, const Position& y) { return x.X == y.X && x.Y == y.Y && x.Z == y.Z; }));
    }
}

// ---------------------------------------------------------------- the file road

TEST(MP2Import, NactiMP2ThroughTheFileAndVmdump) {
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR "/mp2_import");
    QDir().mkpath(dir);
    const QString name = QStringLiteral("AB1234C.SCN");
    ASSERT_TRUE(mp2::save(threeTakts(), dir + QLatin1Char('/') + name));

    // The slots, the file names and the raw records are globals shared with other tests in the
    // process. The slots are created only if no earlier test did so, and the current one is reset
    // so that old data can't satisfy the checks.
    if (VM_Data.empty()) VytvorVM();
    NulujVM(aktualniVM());
    SOUB_MP.CeleCesta = dir;
    SOUB_MP.CeleJmeno = name;
    // NactiMP2 takes no arguments. It finds the file through SOUB_MP and takes the scan number and
    // orientation from here, so all of these must be set before the call.
    SPUB_PROG.CeleSken = QStringLiteral("1234");
    SPUB_PROG.CeleOrientace = QStringLiteral("C");
    recordingUi().progress.clear();
    PMP_Data.resize(1);  // a stale raw record is freed by the import
    NactiMP2();
    EXPECT_TRUE(PMP_Data.empty());
    EXPECT_TRUE(DMP_Data.empty());
    EXPECT_EQ(Procenta_MP2, 100);
    EXPECT_TRUE(recordingUi().progress.contains(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 2. </FONT>")));
    EXPECT_TRUE(recordingUi().progress.contains(
        QStringLiteral("Uložení dat <FONT color=\"clGreen\"> MP 2. </FONT> do paměti")));
    const VM_Rec& vm = aktualniVM();
    EXPECT_EQ(vm.Offset0.NAME_MP, name);
    EXPECT_EQ(vm.Offset2.Num_scan, QStringLiteral("1234"));
    EXPECT_EQ(vm.Offset4.Orientation, QStringLiteral("C"));
    EXPECT_EQ(vm.Offset8->Suma_Indication, 4u);

    // The raw readers fill PMP_Data and DMP_Data as the settings viewer uses them.
    CteMP2Parametry();
    CteMP2Data();
    ASSERT_EQ(PMP_Data.size(), 1u);
    ASSERT_EQ(DMP_Data.size(), 1u);
    EXPECT_EQ(PMP_Data[0].Offset3.INumChannels, 3);
    const Pulse_Echo_Data_MP2_Rec& raw = DMP_Data[0].Offset20;
    EXPECT_EQ(raw.Suma_indication, 4u);
    // The raw record is still ordered by raster, not by takt: two peaks in raster 0 and one in
    // each of the others.
    EXPECT_EQ(raw.dwPeaks, (std::vector<uint32_t>{2, 1, 1}));
    // PeakEntry is indexed by raster, then by peak. The second peak of raster 0 still has its
    // channel byte 1 from the file; the step to takt 0 belongs to the conversion.
    EXPECT_EQ(raw.PeakEntry.at(0).at(1).nChanlD, 1);
    EXPECT_EQ(raw.PeakEntry.at(0).at(1).bAmp, 100);
    EXPECT_EQ(raw.PeakEntry.at(2).at(0).rRawY, 0.25f);
    UvolniMP2();

    QProcess p;
    p.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("scan"), dir + QLatin1Char('/') + name});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(o[QStringLiteral("Offset0")][QStringLiteral("Version")].toInt(), 2);
    // The other process gets nothing but the path and still reports 1234, the number in the file
    // name AB1234C.SCN. The globals set above can't reach it.
    EXPECT_EQ(o[QStringLiteral("Offset2")][QStringLiteral("Num_scan")].toString(), QStringLiteral("1234"));
    const QJsonObject t1 = o[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")].toArray()[1].toObject();
    // Takt 1's third peak as a list of X, Y and depth. The values -1 and 0.25 are exact in binary,
    // so the trip from float through JSON allows an exact comparison.
    EXPECT_EQ(t1[QStringLiteral("OR_Position")].toArray()[2].toArray(), (QJsonArray{-1, 0.25, 102}));
    EXPECT_EQ(t1[QStringLiteral("Step")].toArray(), (QJsonArray{1, 0, 1}));
    EXPECT_EQ(t1[QStringLiteral("OR_DAC")][QStringLiteral("DR_DAC_Data")].toArray()[1].toObject()
                  [QStringLiteral("Gain")].toDouble(),
              3.0);
    EXPECT_EQ(o[QStringLiteral("diagnostics")][QStringLiteral("PeaksChannelOutOfRange")].toInt(), 0);
    EXPECT_TRUE(o[QStringLiteral("messages")].toArray().isEmpty());

    // A damaged file is refused with its message.
    mp2::Scan bad = threeTakts();
    bad.pulseEcho->dwRastersOverride = 99999;
    ASSERT_TRUE(mp2::save(bad, dir + QStringLiteral("/AB9999C.SCN")));
    QProcess q;
    q.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("scan"), dir + QStringLiteral("/AB9999C.SCN")});
    ASSERT_TRUE(q.waitForFinished(60000));
    // A refusal has exit code 2 and still writes JSON to standard output, with the message under
    // its own key. A script can tell it from a successful dump by the code alone.
    EXPECT_EQ(q.exitCode(), 2);
    const QJsonObject e = QJsonDocument::fromJson(q.readAllStandardOutput()).object();
    EXPECT_TRUE(e[QStringLiteral("refused")].toString().contains(QStringLiteral("MICROPLUS II")));
}

// The stamp "Přehled dat" compares with the file: the peaks past the first megabyte are
// read block by block and are not in the import's buffer, yet they are in its hash, the
// same bytes touched are no change, and another peak byte at the same size is one.
TEST(MP2Import, StampOfALargeScanKnowsItsPeaks) {
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR "/mp2_stamp");
    // Leftovers from an earlier run go first, so the size and hash below can only belong to the
    // file written here.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString name = QStringLiteral("AB0002A.scn");
    const QString cesta = dir + QLatin1Char('/') + name;
    mp2::SyntheticSpec spec;
    spec.rasters = 200;
    spec.peaksPerRaster = 3000;  // 19.2 MB of peaks: three blocks of the whole-content hash
    spec.numTakts = 4;
    ASSERT_EQ(mp2::writeSynthetic(cesta, spec), 600000);

    if (VM_Data.empty()) VytvorVM();
    NulujVM(aktualniVM());
    SOUB_MP.CeleCesta = dir;
    SOUB_MP.CeleJmeno = name;
    NactiMP2();
    ASSERT_EQ(SOUB_MP.Precteno.size, QFileInfo(cesta).size());
    // XXH3-128 over the XXH3-128s of the file's 1 MiB blocks, worked out outside the program
    // (xxhsum -H2): the rasters hashed as the import read them, the rest from its memory,
    // make the same.
    EXPECT_EQ(SOUB_MP.Precteno.celyHash.toHex().toStdString(), "599455e454b0031b0f7528b929c264da");

    // Gives the file a fixed modification time that differs only in the second. ReadWrite opens it
    // without truncating, and a failed open makes the helper return false before the time is set.
    auto nastavCas = [&](int s) {
        QFile f(cesta);
        return f.open(QIODevice::ReadWrite) &&
               f.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, s), Qt::UTC), QFileDevice::FileModificationTime);
    };
    ASSERT_TRUE(nastavCas(1));
    // The size is the same and the time is new, so the time alone can't decide. Only a comparison
    // of the content can show that nothing changed.
    EXPECT_NO_THROW(proverOtevrenySken(cesta, SOUB_MP.Precteno));

    {
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 12 << 20 is byte 12,582,912, well inside the 19.2 MB of peaks and far beyond the first
        // megabyte.
        ASSERT_TRUE(f.seek(12 << 20));
        char c = 0;
        ASSERT_TRUE(f.getChar(&c));
        // getChar moved the position on by one. Without going back, putChar would overwrite the
        // following byte with a value made from this one.
        ASSERT_TRUE(f.seek(12 << 20));
        // XOR with a non-zero value always gives a different byte, whatever was there. The closing
        // brace then closes and flushes the file, so a late write can't move the modification time
        // after it is set below.
        ASSERT_TRUE(f.putChar(char(c ^ 0x55)));
    }
    ASSERT_TRUE(nastavCas(2));
    // The size still matches, so the single changed byte has to be found through the content hash.
    EXPECT_THROW(proverOtevrenySken(cesta, SOUB_MP.Precteno), FileIoError);
    // The slot and the stamp are globals, so both are emptied here and later tests don't meet the
    // data of this large scan.
    NulujVM(aktualniVM());
    SOUB_MP.Precteno = {};
}
