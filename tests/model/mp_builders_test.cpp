// Self-test of the MICROPLUS I and II fixture builders: sizes and bytes at offsets
// worked out by hand from the file layouts (never through the program's readers).
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "vmdump_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

uint32_t u32At(const QByteArray& b, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}
uint16_t u16At(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
float f32At(const QByteArray& b, int at) {
    const uint32_t u = u32At(b, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

QString outDir() {
    const QString d = QStringLiteral(TEST_OUTPUT_DIR) + "/mp_builders";
    QDir().mkpath(d);
    return d;
}

// ---------------------------------------------------------------- MICROPLUS I

TEST(Mp1Builder, HeaderOnlyEndsWhereTheStreamStartsUnlessTheTailIsKept) {
    fx::mp1::Scan s = fx::mp1::simpleScan(2);
    EXPECT_EQ(fx::mp1::build(s).size(), 10658);
    s.keepHeaderTail = true;
    EXPECT_EQ(fx::mp1::build(s).size(), 10709);
}

TEST(Mp1Builder, HeaderFieldsLandAtTheirOffsets) {
    fx::mp1::Scan s;
    s.axial_length = 0x1234;      // 85, unaligned uint16
    s.circ_length = 0xA1B2C3D4;   // 87
    s.scan_bidirect = 1;          // 171
    s.szClient = QByteArray(40, 'x');  // 6145, cut to 30
    s.szLocation = "L";           // 6175
    s.szRemarks = "poznamka";     // 6745
    s.channels.resize(2);
    s.channels[1].probe_angle = 45.0f;   // 806 + 56 + 11 = 873
    s.channels[1].dac_number = 2;        // 806 + 56 + 6 = 868
    s.channels[1].velocity = 3250;       // 806 + 56 + 54 = 916
    s.channels[1].probe_delay = 25;      // 806 + 56 + 20 = 882
    s.channels[1].probe_id = "SONDA2";   // 4446 + 21 = 4467
    s.dacs.resize(3);
    s.dacs[2].points = {{10, 3}, {0x0201, 7}};  // entry 2 at 10005 + 2*53 = 10111
    s.axis[1].counts_per_rev = 4000;     // 10377 + 83 + 17 = 10477
    s.axis[1].scaling_factor = -2;       // 10377 + 83 + 25 = 10485
    s.tube_max_thickness = 0xBEEF;       // 5999
    s.remote_pulser = 9;                 // 6002
    s.internal_radius = 0x01020304;      // 6003
    s.headerPatches = {{9976, "RB"}};    // aszRectBP
    s.keepHeaderTail = true;
    const QByteArray b = fx::mp1::build(s);

    EXPECT_EQ(b.mid(85, 2), hex("3412"));
    EXPECT_EQ(b.mid(87, 4), hex("d4c3b2a1"));
    EXPECT_EQ(u16At(b, 171), 1);
    EXPECT_EQ(uint8_t(b[805]), 2);               // num_channels from the channel list
    EXPECT_EQ(b.mid(6145, 30), QByteArray(30, 'x'));
    EXPECT_EQ(b[6175], 'L');                      // the next field is untouched by the cut
    EXPECT_EQ(b.mid(6745, 9), QByteArray("poznamka\0", 9));
    EXPECT_EQ(b.mid(873, 4), hex("00003442"));   // 45.0f = 0x42340000
    EXPECT_EQ(uint8_t(b[868]), 2);
    EXPECT_EQ(u16At(b, 916), 3250);
    EXPECT_EQ(u16At(b, 882), 25);
    EXPECT_EQ(b.mid(4467, 7), QByteArray("SONDA2\0", 7));
    // DAC entry 2: two words, count 2 at +4, pairs (uint16, uint8) from +5.
    EXPECT_EQ(b.mid(10111, 11), hex("0000" "0000" "02" "0a0003" "010207"));
    EXPECT_EQ(u32At(b, 10477), 4000u);
    EXPECT_EQ(u32At(b, 10485), 0xFFFFFFFEu);
    EXPECT_EQ(b.mid(5999, 8), hex("efbe" "00" "09" "04030201"));
    EXPECT_EQ(b.mid(9976, 3), QByteArray("RB\0", 3));
}

TEST(Mp1Builder, NumChannelsOverrideIsWrittenAsGiven) {
    fx::mp1::Scan s = fx::mp1::simpleScan(3);
    s.num_channels = 70;
    EXPECT_EQ(uint8_t(fx::mp1::build(s)[805]), 70);
}

// The annotated fixture: one line, one group at axial 0x0001FFFF, one peak.
TEST(Mp1Builder, AnnotatedOneLineStream) {
    fx::mp1::Scan s = fx::mp1::simpleScan(2);
    fx::mp1::Line l;
    l.position = 7;
    fx::mp1::Group g;
    g.axial = 0x0001FFFF;
    g.peaks = {{1, 8, 0x0102}};
    l.groups = {g};
    s.lines = {l};
    const QByteArray b = fx::mp1::build(s);
    // line_len = 12 header + 4 axial + 4 peak + 1 end byte = 21 = 0x15
    const QByteArray expected = hex(
        "15000000"   // line_len
        "00000000"   // prev_line_len (first line)
        "07000000"   // line position
        "ffff" "0100"  // axial low 0xFFFF, high 1
        "01" "08" "0201"  // channel 1, code 8, depth 0x0102
        "ff"         // end of the group
        "ffff");     // end of the line: running count 23 > 21
    EXPECT_EQ(b.size(), 10658 + 23);
    EXPECT_EQ(b.mid(10658), expected);
}

TEST(Mp1Builder, FillersCountInLineLengthAndChainToTheNextLine) {
    const QByteArray b = fx::mp1::build(fx::mp1::withFillerWords());
    // Line 0: 12 + (2 fillers*2 + 4 + 4 + 1) + (1 filler*2 + 4 + 2*4 + 1) + 3 fillers*2
    //       = 12 + 13 + 15 + 6 = 46; then its end word.
    EXPECT_EQ(u32At(b, 10658), 46u);
    EXPECT_EQ(b.mid(10658 + 12, 4), hex("feff" "feff"));
    EXPECT_EQ(b.mid(10658 + 46 - 6, 8), hex("feff" "feff" "feff" "ffff"));
    // Line 1 starts at 10658 + 48: line_len 12 + 9 = 21, prev_line_len 46, position 4.
    EXPECT_EQ(b.mid(10706, 12), hex("15000000" "2e000000" "04000000"));
    EXPECT_EQ(b.size(), 10706 + 21 + 2);
}

TEST(Mp1Builder, LineOverridesAndAMissingEndWord) {
    fx::mp1::Scan s = fx::mp1::simpleScan(1);
    fx::mp1::Line l;
    l.line_len = 5;
    l.prev_line_len = 99;
    l.endWord = false;
    l.groups.push_back({3, {{0, 1, 2}}, 0, false});  // group without its end byte
    s.lines = {l};
    const QByteArray b = fx::mp1::build(s);
    EXPECT_EQ(b.mid(10658), hex("05000000" "63000000" "00000000" "0300" "0000" "00010200"));
    s.streamTail = hex("abcd");
    s.cutTail = 3;  // the tail and the depth's high byte go
    EXPECT_EQ(fx::mp1::build(s).mid(10658 + 16), hex("000102"));
}

TEST(Mp1Builder, AmplitudeClassesOfTheSixteenCodes) {
    const int classes[16] = {7, 13, 19, 25, 32, 38, 44, 50, 57, 63, 69, 75, 82, 88, 94, 100};
    for (int code = 1; code <= 16; ++code) EXPECT_EQ(fx::mp1::amplitudeClass(code), classes[code - 1]) << code;

    const QByteArray b = fx::mp1::build(fx::mp1::withAllAmplitudeClasses());
    // 16 peaks in one group, codes 16 down to 1: first peak right after header + axial.
    EXPECT_EQ(u32At(b, 10658), 12u + 4 + 16 * 4 + 1);
    EXPECT_EQ(uint8_t(b[10658 + 16 + 1]), 16);
    EXPECT_EQ(uint8_t(b[10658 + 16 + 15 * 4 + 1]), 1);
}

TEST(Mp1Builder, EdgeCaseStreamsHoldWhatTheyPromise) {
    const QByteArray ffff = fx::mp1::build(fx::mp1::withFFFFAxialWord());
    EXPECT_EQ(ffff.mid(10658 + 12, 4), hex("ffff0100"));
    EXPECT_EQ(ffff.mid(10658 + 12 + 9, 4), hex("ffff0000"));

    const QByteArray skipped = fx::mp1::build(fx::mp1::withSkippedChannels());
    EXPECT_EQ(uint8_t(skipped[805]), 2);
    EXPECT_EQ(uint8_t(skipped[10658 + 16 + 4]), 2);     // second peak's channel
    EXPECT_EQ(uint8_t(skipped[10658 + 16 + 12]), 200);  // fourth peak's channel

    const QByteArray oddEven = fx::mp1::build(fx::mp1::withOddEvenLines());
    // Four lines of 12 + 9 bytes plus the end word each.
    EXPECT_EQ(oddEven.size(), 10658 + 4 * 23);
    EXPECT_EQ(u32At(oddEven, 10658 + 3 * 23 + 8), 130u);  // position of line 3
}

TEST(Mp1Builder, SyntheticFileHasTheComputedLayout) {
    const QString path = outDir() + "/synthetic_mp1.scn";
    fx::mp1::SyntheticSpec spec;
    spec.numChannels = 3;
    spec.lines = 3;
    spec.groupsPerLine = 2;
    spec.peaksPerGroup = 2;
    ASSERT_EQ(fx::mp1::writeSynthetic(path, spec), 12);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // Each line: 12 + 2 groups * (4 + 2*4 + 1) = 38 bytes, then the end word: 40.
    ASSERT_EQ(b.size(), 10658 + 3 * 40);
    EXPECT_EQ(uint8_t(b[805]), 3);
    EXPECT_EQ(b.mid(10658, 12), hex("26000000" "00000000" "00000000"));
    EXPECT_EQ(b.mid(10658 + 12, 8), hex("00000000" "00016400"));  // axial 0; ch 0 code 1 depth 100
    EXPECT_EQ(b.mid(10698, 12), hex("26000000" "26000000" "01000000"));
    EXPECT_EQ(b.mid(10698 + 12, 4), hex("01000000"));  // odd line runs back: axial 1 first
    EXPECT_EQ(b.mid(10658 + 38, 2), hex("ffff"));  // end word of line 0
}

// ---------------------------------------------------------------- MICROPLUS II

TEST(Mp2Builder, BareHeaderIs596BytesWithNoSections) {
    fx::mp2::Scan s;
    s.system.reset(); s.probes.reset(); s.channels.reset(); s.dacs.reset(); s.pans.reset();
    s.scanner.reset(); s.scanAxes.reset(); s.report.reset(); s.geometry.reset(); s.pulseEcho.reset();
    s.szHeader = "HEAD";
    s.nVersion = -3;
    s.Technique = 7;
    const QByteArray b = fx::mp2::build(s);
    ASSERT_EQ(b.size(), 596);
    EXPECT_EQ(b.left(5), QByteArray("HEAD\0", 5));
    EXPECT_EQ(u32At(b, 508), 0xFFFFFFFDu);
    EXPECT_EQ(u32At(b, 512), 7u);
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(u32At(b, 512 + 4 * n), 0u) << n;
}

// The annotated fixture: section 1 and section 20 with one raster of one peak.
TEST(Mp2Builder, AnnotatedSystemAndOnePeak) {
    fx::mp2::Scan s;
    s.probes.reset(); s.channels.reset(); s.dacs.reset(); s.pans.reset();
    s.scanner.reset(); s.scanAxes.reset(); s.report.reset(); s.geometry.reset();
    s.system = fx::mp2::System{2, 1, 1.0f, 2.0f, 3.0f, 0.5f, 300, 1000};
    fx::mp2::Peak p;
    p.nChanlD = 3;
    p.bAmp = 80;
    p.wRange = 0x0123;
    p.rRawX = 10.5f;
    p.rRawY = -1.0f;
    s.pulseEcho->rasters = {{p}};
    fx::mp2::Layout lay;
    const QByteArray b = fx::mp2::build(s, &lay);

    // Section 1 at 596 (0x254), 23 bytes; section 20 at 619 (0x26B).
    EXPECT_EQ(b.mid(516, 4), hex("54020000"));       // dwOffset1
    EXPECT_EQ(b.mid(592, 4), hex("6b020000"));       // dwOffset20 at 512 + 4*20
    EXPECT_EQ(b.mid(596, 23), hex("0200" "01" "0000803f" "00000040" "00004040" "0000003f"
                                  "2c01" "e803"));
    // Basic_Rec: 6 floats (0, 0, 1, 0, 0, 1), dwRasters 1 at 619 + 24 = 643.
    EXPECT_EQ(b.mid(619, 28), hex("00000000" "00000000" "0000803f" "00000000" "00000000"
                                  "0000803f" "01000000"));
    EXPECT_EQ(u32At(b, 647), 1u);                    // peaks of raster 0
    // Peak at 651: 03 00 50 00 | 2301 | 0000 | 10.5f = 0x41280000 | -1.0f = 0xBF800000 | 0...
    EXPECT_EQ(b.mid(651, 16), hex("03005000" "23010000" "00002841" "000080bf"));
    EXPECT_EQ(b.mid(667, 16), QByteArray(16, '\0'));
    EXPECT_EQ(b.size(), 683);
    EXPECT_EQ(lay.firstPeak, 651u);
    EXPECT_EQ(lay.size, 683u);
    EXPECT_EQ(lay.offsets[0], 596u);
    EXPECT_EQ(lay.offsets[19], 619u);
}

TEST(Mp2Builder, FixedSizeSectionsAndEntries) {
    const fx::mp2::Scan s = fx::mp2::simpleScan(1);
    fx::mp2::Layout lay;
    fx::mp2::build(s, &lay);
    const auto& o = lay.offsets;
    EXPECT_EQ(o[1] - o[0], 23u);  // system
    // channels: INumChannels 4 + 75 (fields with nGates) + one gate of 27
    EXPECT_EQ(o[3] - o[2], 4u + 75 + 27);
    // pans: 2+1+1+2+4+2 = 12, one entry of 20
    EXPECT_EQ(o[5] - o[4], 12u + 20);
    EXPECT_EQ(o[19] - o[8], 54u);  // geometry, then section 20 follows it
    EXPECT_EQ(o[9], 0u);           // section 10 absent
}

TEST(Mp2Builder, StringsShortLongAndForcedLong) {
    const fx::mp2::Scan s = fx::mp2::withLongStrings();
    fx::mp2::Layout lay;
    const QByteArray b = fx::mp2::build(s, &lay);
    const int r = int(lay.offsets[7]);
    // m_Version, m_bDefined, empty m_szDate and m_szCalib, then m_szClient of 254 bytes.
    EXPECT_EQ(b.mid(r, 6), hex("0100" "01" "00" "00" "fe"));
    EXPECT_EQ(b.mid(r + 6, 254), QByteArray(254, 'a'));
    // contract, datum, dimensions, drwing, equipment empty at r+260..r+264;
    // m_szItem at r+265: 255, uint16 300, then 300 bytes.
    EXPECT_EQ(b.mid(r + 260, 8), hex("0000000000" "ff2c01"));
    EXPECT_EQ(b.mid(r + 268, 300), QByteArray(300, 'b'));
    // location, material empty; m_szOperator in the long form: 255, uint16 5, "Novak".
    EXPECT_EQ(b.mid(r + 568, 10), hex("0000" "ff0500") + QByteArray("Novak"));
}

TEST(Mp2Builder, ScannerEntryTailFollowsItsVersion) {
    fx::mp2::Layout lay;
    fx::mp2::build(fx::mp2::withScannerVersions(), &lay);
    // Section head: 2 + 1 + string "Skener" (1 + 6) + nNumAxes 2 = 12.
    // Entry: 2+1+2+1 + name "Ax" (3) + 3 + 2+2+2 + 6*4 + 5*4 = 62; v2 +4 = 66; v3 +5 = 67.
    EXPECT_EQ(lay.offsets[6] - lay.offsets[5], 12u + 62 + 66 + 67);
}

TEST(Mp2Builder, SectionOrderGapsOverridesAndCutTail) {
    fx::mp2::Scan s = fx::mp2::withSectionsOutOfOrder();
    fx::mp2::Layout lay;
    const QByteArray b = fx::mp2::build(s, &lay);
    EXPECT_EQ(lay.offsets[19], 596u);                 // section 20 first
    // 28 Basic + 4 count + 32 peak = 64, then a gap of 3 before section 8.
    EXPECT_EQ(lay.offsets[7], 596u + 64 + 3);
    EXPECT_EQ(lay.firstPeak, 596u + 32);
    EXPECT_LT(lay.offsets[7], lay.offsets[2]);
    EXPECT_LT(lay.offsets[2], lay.offsets[0]);
    EXPECT_LT(lay.offsets[0], lay.offsets[1]);
    EXPECT_EQ(u32At(b, 592), 596u);

    s.offsetOverride[19] = 0;
    s.cutTail = 10;
    const QByteArray cut = fx::mp2::build(s, &lay);
    EXPECT_EQ(u32At(cut, 592), 0u);
    EXPECT_EQ(cut.size(), b.size() - 10);
}

TEST(Mp2Builder, CountOverridesAreWrittenAsGiven) {
    fx::mp2::Scan s = fx::mp2::simpleScan(1);
    s.probes->countOverride = 0x80000000u;
    s.pulseEcho->dwRastersOverride = 5;
    s.pulseEcho->rasters = {{}, {fx::mp2::Peak{}}};
    s.pulseEcho->countOverrides = {std::nullopt, 9u};
    fx::mp2::Layout lay;
    const QByteArray b = fx::mp2::build(s, &lay);
    EXPECT_EQ(u32At(b, int(lay.offsets[1])), 0x80000000u);
    const int pe = int(lay.offsets[19]);
    EXPECT_EQ(u32At(b, pe + 24), 5u);
    EXPECT_EQ(u32At(b, pe + 28), 0u);
    EXPECT_EQ(u32At(b, pe + 32), 9u);
    EXPECT_EQ(lay.firstPeak, uint32_t(pe + 36));
    EXPECT_EQ(b.size(), pe + 36 + 32);
}

TEST(Mp2Builder, SimpleScanWiresChannelsPansAndProbes) {
    const fx::mp2::Scan s = fx::mp2::simpleScan(3);
    fx::mp2::Layout lay;
    const QByteArray b = fx::mp2::build(s, &lay);
    // Channel 2 (third): entry at offset3 + 4 + 2*(75+27); m_nID at +3, m_nRxProbeID at +14.
    const int c = int(lay.offsets[2]) + 4 + 2 * 102;
    EXPECT_EQ(u16At(b, c + 3), 3);
    EXPECT_EQ(u16At(b, c + 14), 3);
    // Pan 2: at offset5 + 12 + 2*20: m_nID (int32) at +2 = 102, m_nConn at +6 = 3.
    const int p = int(lay.offsets[4]) + 12 + 40;
    EXPECT_EQ(u32At(b, p + 2), 102u);
    EXPECT_EQ(u16At(b, p + 6), 3);
    EXPECT_EQ(f32At(b, p + 16), 90.0f);  // shoe skew
}

TEST(Mp2Builder, SyntheticFileHasTheComputedLayout) {
    const QString path = outDir() + "/synthetic_mp2.scn";
    fx::mp2::SyntheticSpec spec;
    spec.numTakts = 2;
    spec.rasters = 3;
    spec.peaksPerRaster = 4;
    ASSERT_EQ(fx::mp2::writeSynthetic(path, spec), 12);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const int pe = int(u32At(b, 592));
    ASSERT_GT(pe, 596);
    // Basic 28, then 3 rasters of 4 + 4*32 bytes.
    ASSERT_EQ(b.size(), pe + 28 + 3 * 132);
    EXPECT_EQ(u32At(b, pe + 24), 3u);
    EXPECT_EQ(u32At(b, pe + 28), 4u);
    EXPECT_EQ(uint8_t(b[pe + 32]), 1);        // first peak: takt 1
    EXPECT_EQ(uint8_t(b[pe + 64]), 2);        // second: takt 2
    // Raster 1 runs back: its first peak has raw X 3 and raw Y 1.
    const int r1 = pe + 28 + 132 + 4;
    EXPECT_EQ(f32At(b, r1 + 8), 3.0f);
    EXPECT_EQ(f32At(b, r1 + 12), 1.0f);
    // The parameter sections before it are those of the simple scan of 2 takts.
    fx::mp2::Scan plain = fx::mp2::simpleScan(2);
    plain.pulseEcho.reset();
    EXPECT_EQ(pe, fx::mp2::build(plain).size());
}

TEST(ExampleScans, BothFilesAreWritten) {
    const QString d = outDir() + "/examples";
    ASSERT_TRUE(fx::writeExampleScans(d));
    const QFileInfo mp1(d + "/SK0101A.scn"), mp2(d + "/SK0202B.scn");
    ASSERT_TRUE(mp1.exists());
    ASSERT_TRUE(mp2.exists());
    // A few thousand peaks each: MICROPLUS I peaks are 4 bytes, II peaks 32 bytes.
    EXPECT_GT(mp1.size(), 10658 + 1000 * 4);
    EXPECT_GT(mp2.size(), 596 + 1000 * 32);
}

// ---------------------------------------------------------------- opened by the program

// Every builder's scan starts with the mark of its kind and is opened through the program's
// open road, as a user's file would be: a scan the open refuses would test nothing of the import.
TEST(MpBuilders, EveryBuildersScanIsOpenedByTheOpenRoad) {
    const QString d = outDir() + "/opened";
    QDir(d).removeRecursively();
    QDir().mkpath(d);
    auto mp1 = [](fx::mp1::Scan s) {
        return [s](const QString& p) { return fx::mp1::save(s, p); };
    };
    auto mp2 = [](fx::mp2::Scan s) {
        return [s](const QString& p) { return fx::mp2::save(s, p); };
    };
    fx::mp1::SyntheticSpec s1;
    s1.numChannels = 3;
    s1.lines = 3;
    s1.groupsPerLine = 2;
    s1.peaksPerGroup = 2;
    fx::mp2::SyntheticSpec s2;
    s2.numTakts = 2;
    s2.rasters = 3;
    s2.peaksPerRaster = 4;
    struct Pripad {
        const char* jak;
        std::function<bool(const QString&)> zapis;
        int druh;       // 1 MICROPLUS I, 2 MICROPLUS II
        int indikaci;   // peaks of the data set; -1: not counted here
    };
    const Pripad pripady[] = {
        {"MP1 simple scan, no lines", mp1(fx::mp1::simpleScan(2)), 1, 0},
        {"MP1 FFFF axial word", mp1(fx::mp1::withFFFFAxialWord()), 1, 2},
        {"MP1 filler words", mp1(fx::mp1::withFillerWords()), 1, 4},
        {"MP1 skipped channels (2 and 200 of 2)", mp1(fx::mp1::withSkippedChannels()), 1, 2},
        {"MP1 odd and even lines", mp1(fx::mp1::withOddEvenLines()), 1, 4},
        {"MP1 all amplitude classes", mp1(fx::mp1::withAllAmplitudeClasses()), 1, 16},
        {"MP1 synthetic 3 x 2 x 2", [&](const QString& p) { return fx::mp1::writeSynthetic(p, s1) == 12; }, 1, 12},
        {"MP1 default scan", mp1(fx::mp1::Scan{}), 1, 0},
        {"MP2 simple scan, no peaks", mp2(fx::mp2::simpleScan(3)), 2, 0},
        {"MP2 long strings", mp2(fx::mp2::withLongStrings()), 2, 0},
        {"MP2 unsorted channels", mp2(fx::mp2::withUnsortedChannels()), 2, 0},
        {"MP2 sections out of order", mp2(fx::mp2::withSectionsOutOfOrder()), 2, 1},
        {"MP2 scanner versions", mp2(fx::mp2::withScannerVersions()), 2, 0},
        {"MP2 synthetic 3 x 4", [&](const QString& p) { return fx::mp2::writeSynthetic(p, s2) == 12; }, 2, 12},
        {"MP2 default scan", mp2(fx::mp2::Scan{}), 2, 0},
    };
    int i = 0;
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jak);
        // Characters 3..6 and 7 of the name are the scan's number and orientation.
        const QString cesta = d + QStringLiteral("/AB%1C.scn").arg(++i, 4, 10, QLatin1Char('0'));
        ASSERT_TRUE(p.zapis(cesta));
        const VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), cesta});
        ASSERT_EQ(r.exitCode, 0) << r.out.left(400).toStdString() << r.err.toStdString();
        const QJsonObject j = r.json();
        EXPECT_FALSE(j.contains(QStringLiteral("refused"))) << r.out.left(400).toStdString();
        EXPECT_EQ(j[QStringLiteral("Offset0")][QStringLiteral("Version")].toInt(), p.druh);
        EXPECT_EQ(j[QStringLiteral("Offset0")][QStringLiteral("Type_File")].toInt(), 1);
        if (p.indikaci > 0) {
            EXPECT_EQ(j[QStringLiteral("Offset8")][QStringLiteral("Suma_Indication")].toInt(), p.indikaci);
            EXPECT_TRUE(j[QStringLiteral("messages")].toArray().isEmpty()) << r.out.left(400).toStdString();
        }
    }
    // The example scans: opened, with their few thousand peaks.
    ASSERT_TRUE(fx::writeExampleScans(d));
    for (const auto& [jmeno, druh] : {std::pair<const char*, int>{fx::kExampleScanMP1, 1}, {fx::kExampleScanMP2, 2}}) {
        SCOPED_TRACE(jmeno);
        const VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), d + QLatin1Char('/') + QString::fromLatin1(jmeno)});
        ASSERT_EQ(r.exitCode, 0) << r.out.left(400).toStdString();
        const QJsonObject j = r.json();
        EXPECT_FALSE(j.contains(QStringLiteral("refused")));
        EXPECT_EQ(j[QStringLiteral("Offset0")][QStringLiteral("Version")].toInt(), druh);
        EXPECT_GT(j[QStringLiteral("Offset8")][QStringLiteral("Suma_Indication")].toInt(), 1000);
        EXPECT_TRUE(j[QStringLiteral("messages")].toArray().isEmpty());
    }
}

}  // namespace
