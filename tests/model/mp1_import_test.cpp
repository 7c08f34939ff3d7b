// Import of MICROPLUS I scans: the packed header, the peak stream with its words,
// groups and lines, the order of the points, DAC curves, damaged files, the kind test
// of scan files and the vmdump view of an import.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <random>

#include "CteMP1Unit.h"
#include "CteVMUnit.h"
#include "JeSouborMP.h"
#include "SouboryUnit.h"
#include "byte_builder.h"
#include "errors.h"
#include "import_test_support.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "ui_callbacks.h"

namespace mp1 = fx::mp1;

namespace {

using import_test::expectPos;
using import_test::freshSlot;
using import_test::Imported;

std::unique_ptr<Imported> importBytes(const QByteArray& b) {
    auto r = freshSlot();
    importMP1(b.constData(), size_t(b.size()), r->vm, r->diag);
    return r;
}

void expectClean(const Imported& r) { import_test::expectCleanSlot(r); }

mp1::Line line(uint32_t position, std::vector<mp1::Group> groups) {
    mp1::Line l;
    l.position = position;
    l.groups = std::move(groups);
    return l;
}

mp1::Group group(uint32_t axial, std::vector<mp1::Peak> peaks) {
    mp1::Group g;
    g.axial = axial;
    g.peaks = std::move(peaks);
    return g;
}

}  // namespace

// ---------------------------------------------------------------- hand-made file

TEST(MP1Import, HandAnnotatedFile) {
    fx::Bytes b;
    b.padTo(10658);  // header of zeros, then the fields below patched in
    QByteArray f = b.data();
    auto put = [&f](int at, std::initializer_list<int> bytes) {
        for (int v : bytes) f[at++] = char(v);
    };
    put(805, {2});                             // num_channels
    // channel_block entry 1 at 806 + 56 = 862
    put(862 + 6, {2});                         // DAC number 2
    put(862 + 11, {0x00, 0x00, 0x34, 0x42});   // beam angle 45.0f
    put(862 + 20, {37, 0});                    // probe delay 37 tenths
    put(862 + 54, {0xB2, 0x0C});               // velocity 3250
    put(4446 + 21, {0x8A, 'x', 0});            // probe name of channel 1: "Šx" (0x8A = Š)
    put(6145, {'T', 'e', 's', 't', 0});        // szClient
    // i16_point_DAC_block entry 2 at 10005 + 2*53 = 10111: 2 points (15 mm, 6 dB), (40 mm, 12 dB)
    put(10111 + 4, {2, 15, 0, 6, 40, 0, 12});

    // Line 0 at 10658: line_len 16, prev 0, position 500.
    fx::Bytes s;
    s.u32(16).u32(0).u32(500);    // 12 bytes
    s.u16(0xFFFE);                // filler (14)
    s.u16(0xFFFF).u16(0);         // axial low 0xFFFF: count 16, not above 16, so a position: 65535 (18)
    s.u8(1).u8(8).u16(120);       // channel 1, code 8 -> class 50, depth 120 (22)
    s.u8(0).u8(16).u16(7);        // channel 0, code 16 -> class 100, depth 7 (26)
    s.u8(2).u8(1).u16(5);         // channel 2 >= num_channels: skipped (30)
    s.u8(0xFF);                   // end of group (31)
    s.u16(0xFFFF);                // count 33 > 16: end of line
    // Line 1: line_len 21, prev 16, position 501.
    s.u32(21).u32(16).u32(501);
    s.u16(3).u16(1);              // axial 3 + 65536 * 1 = 65539
    s.u8(1).u8(1).u16(9);         // channel 1, code 1 -> class 7, depth 9
    s.u8(0xFF);
    s.u16(0xFFFF);
    // A line header cut short after 5 bytes: dropped.
    s.u32(99).u8(0);
    f.append(s.data());

    auto r = importBytes(f);
    const VM_Rec& vm = r->vm;
    EXPECT_TRUE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.Version, 1);
    EXPECT_EQ(vm.Offset0.Type_File, 1);
    EXPECT_EQ(vm.Offset2.Name_npp, QStringLiteral("Test"));
    EXPECT_FALSE(vm.Offset2.Scan_bidirect);  // scan_bidirect 0
    EXPECT_EQ(vm.Offset2.Direct, 1);
    ASSERT_EQ(vm.Offset2.MP_Num_Channels, 2);
    const auto& c1 = vm.Offset2.MP_Channels_Data_Block.at(1);
    EXPECT_EQ(c1.Probe_id, QStringLiteral("Šx"));
    EXPECT_EQ(c1.Angle, 45.0f);
    EXPECT_EQ(c1.Probe_dilay, 3.7f);  // 37 / 10
    EXPECT_EQ(c1.Material_velocity, 3250.0f);
    EXPECT_EQ(c1.Probe_direction, 1);
    EXPECT_EQ(vm.Offset2.MP_Channels_Data_Block.at(0).Probe_direction, 0);  // angle 0

    const Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    EXPECT_TRUE(pe.Data);
    EXPECT_EQ(pe.Suma_Indication, 3u);
    EXPECT_EQ(r->diag.PeaksChannelOutOfRange, 1u);
    EXPECT_EQ(r->diag.TruncatedTailBytes, 5u);
    ASSERT_EQ(pe.Peak_Channels.size(), 2u);
    const Peak_Channels_rec& t0 = pe.Peak_Channels[0];
    EXPECT_EQ(t0.OR_Amplitude, (std::vector<uint8_t>{100}));
    expectPos(t0.OR_Position.at(0), 65535, 500, 7);
    EXPECT_FALSE(t0.ZapnutaDAC);
    // Channel 1: class 7 (line 1) before class 50 (line 0).
    const Peak_Channels_rec& t1 = pe.Peak_Channels[1];
    EXPECT_EQ(t1.Suma_chanel_All, 2u);
    EXPECT_EQ(t1.OR_Amplitude, (std::vector<uint8_t>{7, 50}));
    EXPECT_EQ(t1.N_Step, (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ(t1.Step, (std::vector<uint8_t>{1, 0}));
    ASSERT_EQ(t1.OR_Position.size(), 2u);
    expectPos(t1.OR_Position[0], 65539, 501, 9);
    expectPos(t1.OR_Position[1], 65535, 500, 120);
    EXPECT_TRUE(t1.ZapnutaDAC);
    EXPECT_EQ(t1.OR_DAC.DAC_Curve, 2);
    EXPECT_EQ(t1.RE_DAC.DAC_Curve, 0);
    for (const Dac_Data_Rec* d : {&t1.OR_DAC, &t1.RE_DAC}) {
        EXPECT_TRUE(d->DAC_Data);
        EXPECT_EQ(d->NON_Point, 2);
        ASSERT_EQ(d->DR_DAC_Data.size(), 2u);
        EXPECT_EQ(d->DR_DAC_Data[0].Hloubka, 15.0f);
        EXPECT_EQ(d->DR_DAC_Data[0].Gain, 6.0f);
        EXPECT_EQ(d->DR_DAC_Data[1].Hloubka, 40.0f);
        EXPECT_EQ(d->DR_DAC_Data[1].Gain, 12.0f);
    }
}

// ---------------------------------------------------------------- builder files

TEST(MP1Import, HeaderFieldsOfABuiltScan) {
    mp1::Scan s = mp1::simpleScan(3);
    s.szClient = QByteArray("Elektr\xe1rna");  // 0xE1 = á
    s.szRemarks = QByteArray(1000, 'r');       // no zero byte: 999 characters are taken
    s.axis[2].counts_per_rev = -7;
    s.channels[2].dac_number = 0;
    s.lines.push_back(line(1, {group(2, {{0, 4, 3}})}));
    auto r = importBytes(mp1::build(s));
    const VM_Rec& vm = r->vm;
    const MP_File_Header_Rec& mp = vm.Offset2;
    EXPECT_TRUE(mp.Data);
    EXPECT_EQ(mp.Name_npp, QStringLiteral("Elektrárna"));
    EXPECT_EQ(mp.Part, QStringLiteral("Svar 1"));
    EXPECT_EQ(mp.Num_operator_ut, QStringLiteral("Novak"));
    EXPECT_EQ(mp.Note, QString(999, QLatin1Char('r')));
    EXPECT_EQ(mp.Axial_Raster_Length, 100.0f);
    EXPECT_EQ(mp.Circular_scan_Length, 1000.0f);
    EXPECT_EQ(mp.CPR, (std::array<int32_t, 4>{4000, 4000, -7, 4000}));
    EXPECT_EQ(mp.Enc_circum, (std::array<int32_t, 4>{100, 100, 100, 100}));
    EXPECT_EQ(mp.scaling_factor, (std::array<int32_t, 4>{40, 40, 40, 40}));
    EXPECT_TRUE(mp.Scan_bidirect);  // scan_bidirect 1
    EXPECT_EQ(mp.Direct, 0);
    EXPECT_EQ(mp.Size_X, 0);
    ASSERT_EQ(mp.MP_Num_Channels, 3);
    const char* names[] = {"S1", "S2", "S3"};
    const float angles[] = {0.0f, 45.0f, 60.0f};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& c = mp.MP_Channels_Data_Block[size_t(k)];
        EXPECT_EQ(c.Probe_id, QString::fromLatin1(names[k]));
        EXPECT_EQ(c.Angle, angles[k]);
        EXPECT_EQ(c.Probe_dilay, 2.5f);  // 25 tenths
        EXPECT_EQ(c.Material_velocity, k == 0 ? 5920.0f : 3250.0f);
        EXPECT_EQ(c.Probe_direction, k == 0 ? 0 : 1);
        EXPECT_EQ(c.Offset_X, 0.0f);
        EXPECT_EQ(c.Digi_freq, 0.0f);
        EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block.at(size_t(k)).Probe_surface, 1);
    }
    const VM_Header_Rec& h = vm.Offset4;
    EXPECT_TRUE(h.Data);
    EXPECT_EQ(h.Part, QStringLiteral("Svar 1"));
    EXPECT_EQ(h.Note_MP, mp.Note);
    EXPECT_EQ(h.Note_PD, QStringLiteral("zachovat"));
    EXPECT_EQ(h.CPR, mp.CPR);
    EXPECT_EQ(h.Axial_Raster_Length, 100.0f);
    EXPECT_EQ(h.Scale_X, 1.0f);
    EXPECT_EQ(h.Slow_axes, 1);
    EXPECT_TRUE(h.Meandr);
    EXPECT_TRUE(h.Scan_bidirect);
}

TEST(MP1Import, StreamEdgeCases) {
    {   // A 0xFFFF word inside a line is an axial position.
        auto r = importBytes(mp1::build(mp1::withFFFFAxialWord()));
        const auto& pc = r->vm.Offset8->Peak_Channels;
        EXPECT_EQ(pc.at(0).OR_Amplitude, (std::vector<uint8_t>{50}));
        expectPos(pc.at(0).OR_Position.at(0), 131071, 7, 300);  // 0x0001FFFF
        EXPECT_EQ(pc.at(1).OR_Amplitude, (std::vector<uint8_t>{100}));
        expectPos(pc.at(1).OR_Position.at(0), 65535, 7, 301);
    }
    {   // Fillers at the line start, between groups and before the end word.
        auto r = importBytes(mp1::build(mp1::withFillerWords()));
        const auto& pc = r->vm.Offset8->Peak_Channels;
        EXPECT_EQ(r->vm.Offset8->Suma_Indication, 4u);
        EXPECT_EQ(pc.at(0).OR_Amplitude, (std::vector<uint8_t>{7, 19}));  // codes 1, 3
        expectPos(pc.at(0).OR_Position.at(0), 10, 3, 100);
        expectPos(pc.at(0).OR_Position.at(1), 20, 3, 210);
        EXPECT_EQ(pc.at(1).OR_Amplitude, (std::vector<uint8_t>{13, 25}));  // codes 2, 4
        EXPECT_EQ(pc.at(1).N_Step, (std::vector<uint16_t>{0, 1}));
        expectPos(pc.at(1).OR_Position.at(1), 30, 4, 220);
    }
    {   // Channels 2 and 200 of a two-channel scan are skipped and counted.
        auto r = importBytes(mp1::build(mp1::withSkippedChannels()));
        EXPECT_EQ(r->vm.Offset8->Suma_Indication, 2u);
        EXPECT_EQ(r->diag.PeaksChannelOutOfRange, 2u);
        EXPECT_EQ(r->vm.Offset8->Peak_Channels.at(1).OR_Amplitude, (std::vector<uint8_t>{19}));
    }
    {   // Lines 0..3: Step 0 on even lines, 1 on odd ones.
        auto r = importBytes(mp1::build(mp1::withOddEvenLines()));
        const Peak_Channels_rec& t = r->vm.Offset8->Peak_Channels.at(0);
        EXPECT_EQ(t.N_Step, (std::vector<uint16_t>{0, 1, 2, 3}));
        EXPECT_EQ(t.Step, (std::vector<uint8_t>{0, 1, 0, 1}));
        ASSERT_EQ(t.OR_Position.size(), 4u);
        expectPos(t.OR_Position[1], 49, 110, 1);  // axial 50 - 1
        expectPos(t.OR_Position[3], 47, 130, 3);
        EXPECT_FALSE(r->vm.Offset8->Peak_Channels.at(1).Ma_Data);
    }
    {   // Codes 16 down to 1 in the stream: the points go by class, lowest first.
        auto r = importBytes(mp1::build(mp1::withAllAmplitudeClasses()));
        const Peak_Channels_rec& t = r->vm.Offset8->Peak_Channels.at(0);
        EXPECT_EQ(t.OR_Amplitude, (std::vector<uint8_t>{7, 13, 19, 25, 32, 38, 44, 50, 57, 63, 69, 75, 82, 88,
                                                        94, 100}));
        ASSERT_EQ(t.OR_Position.size(), 16u);
        EXPECT_EQ(t.OR_Position[0].Z, 1001);   // code 1
        EXPECT_EQ(t.OR_Position[15].Z, 1016);  // code 16
    }
}

TEST(MP1Import, ClassOrderBeatsStreamOrderAcrossLines) {
    // A 100 % peak early in the file comes after a 50 % peak from its end.
    mp1::Scan s = mp1::simpleScan(1);
    s.lines.push_back(line(0, {group(1, {{0, 16, 1}})}));
    s.lines.push_back(line(1, {group(2, {{0, 8, 2}, {0, 0, 9}, {0, 17, 9}})}));  // codes 0 and 17 are strays
    s.lines.push_back(line(2, {group(3, {{0, 8, 3}})}));
    auto r = importBytes(mp1::build(s));
    const Peak_Channels_rec& t = r->vm.Offset8->Peak_Channels.at(0);
    EXPECT_EQ(t.OR_Amplitude, (std::vector<uint8_t>{50, 50, 100}));
    EXPECT_EQ(t.N_Step, (std::vector<uint16_t>{1, 2, 0}));
    EXPECT_EQ(r->diag.PeaksAmplitudeOutOfRange, 2u);
    EXPECT_EQ(r->vm.Offset8->Suma_Indication, 3u);
}

TEST(MP1Import, FileWithoutPeaksConvertsTheHeaderOnly) {
    mp1::Scan s = mp1::simpleScan(2);
    s.lines.push_back(line(0, {group(1, {{5, 3, 1}})}));  // only a channel the file lacks
    auto r = importBytes(mp1::build(s));
    EXPECT_TRUE(r->vm.Offset4.Data);
    EXPECT_EQ(r->vm.Offset4.VM_Num_Channels, 2);
    EXPECT_FALSE(r->vm.Offset8->Data);
    EXPECT_TRUE(r->vm.Offset8->Peak_Channels.empty());
}

TEST(MP1Import, PeakCutShortAtTheEndIsDropped) {
    mp1::Scan s = mp1::simpleScan(1);
    s.lines.push_back(line(0, {group(1, {{0, 4, 1}})}));
    s.lines[0].endWord = false;  // the line runs on to the end of the file
    QByteArray b = mp1::build(s);
    // A further group whose peak is cut after its channel and code bytes.
    b.append(QByteArray("\x05\x00\x00\x00\x00\x03", 6));  // axial 5, then channel 0, code 3 and no depth
    auto r = importBytes(b);
    EXPECT_EQ(r->vm.Offset8->Suma_Indication, 1u);
    EXPECT_EQ(r->diag.TruncatedTailBytes, 2u);
}

TEST(MP1Import, LargeFileFilledInBlocks) {
    // 200 lines of 1000 groups of 25 peaks (about 21 MB), one channel: the second pass
    // runs in several blocks of lines. Peak g has code 1 + g % 16, line g / 25000, group
    // (g % 25000) / 25 (odd lines run back: axial 999 - group), depth 100 + g % 400.
    // Each class holds 5,000,000 / 16 = 312,500 peaks; class of code k at index
    // (k - 1) * 312500 + m holds peak g = (k - 1) + 16 m.
    const QString path = QStringLiteral(TEST_OUTPUT_DIR "/mp1_large.scn");
    mp1::SyntheticSpec spec;
    spec.numChannels = 1;
    spec.lines = 200;
    spec.groupsPerLine = 1000;
    spec.peaksPerGroup = 25;
    ASSERT_EQ(mp1::writeSynthetic(path, spec), 5000000);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto r = importBytes(f.readAll());
    const Peak_Channels_rec& t = r->vm.Offset8->Peak_Channels.at(0);
    ASSERT_EQ(t.Suma_chanel_All, 5000000u);
    struct Sample {
        size_t index;
        uint8_t amp;
        double axial, line, depth;
        uint8_t step;
    } samples[] = {
        {0, 7, 0, 0, 100, 0},                // g 0
        {725100, 19, 64, 64, 102, 0},        // code 3, m 100100: g 1601602, line 64, group 64
        {1423500, 32, 959, 111, 104, 1},     // code 5, m 173500: g 2776004, line 111, group 40
        {2387500, 50, 0, 128, 107, 0},       // code 8, m 200000: g 3200007, line 128, group 0
        {4999999, 100, 0, 199, 499, 1},      // code 16, last: g 4999999, line 199, group 999
    };
    for (const Sample& smp : samples) {
        SCOPED_TRACE(smp.index);
        EXPECT_EQ(t.OR_Amplitude.at(smp.index), smp.amp);
        expectPos(t.OR_Position.at(smp.index), smp.axial, smp.line, smp.depth);
        EXPECT_EQ(t.N_Step.at(smp.index), uint16_t(smp.line));
        EXPECT_EQ(t.Step.at(smp.index), smp.step);
    }
    EXPECT_TRUE(std::is_sorted(t.OR_Amplitude.begin(), t.OR_Amplitude.end()));
}

// ---------------------------------------------------------------- damaged files

TEST(MP1Import, DamagedHeadersAreRefusedAndLeaveTheSlotClean) {
    auto base = [] {
        mp1::Scan s = mp1::simpleScan(2);
        s.lines.push_back(line(0, {group(1, {{0, 4, 1}, {1, 5, 2}})}));
        return s;
    };
    struct Case {
        const char* name;
        std::function<void(mp1::Scan&)> damage;
    };
    std::vector<Case> cases = {
        {"66 channels", [](mp1::Scan& s) { s.num_channels = 66; }},
        {"255 channels", [](mp1::Scan& s) { s.num_channels = 255; }},
        {"DAC number 6", [](mp1::Scan& s) { s.channels[1].dac_number = 6; }},
        {"17 DAC points",
         [](mp1::Scan& s) {
             s.channels[0].dac_number = 3;
             s.dacs.resize(4);
             s.dacs[3].num_points = 17;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mp1::Scan s = base();
        c.damage(s);
        const QByteArray b = mp1::build(s);
        auto r = freshSlot();
        try {
            importMP1(b.constData(), size_t(b.size()), r->vm, r->diag);
            ADD_FAILURE() << "accepted";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Soubor není platný záznam MICROPLUS I:")));
        }
        expectClean(*r);
    }
    {   // A DAC number beyond the table on a channel the file does not use is harmless.
        mp1::Scan s = base();
        s.channels.resize(3);
        s.channels[2].dac_number = 9;
        s.num_channels = 2;
        auto r = importBytes(mp1::build(s));
        EXPECT_TRUE(r->vm.Offset8->Data);
    }
    {   // Shorter than the start of the stream.
        const QByteArray b = mp1::build(base()).left(10000);
        auto r = freshSlot();
        EXPECT_THROW(importMP1(b.constData(), size_t(b.size()), r->vm, r->diag), FileFormatError);
        expectClean(*r);
    }
}

TEST(MP1Import, RandomBytesNeverCrash) {
    std::mt19937 rng(1104);
    mp1::Scan s = mp1::simpleScan(3);
    for (int i = 0; i < 20; ++i)
        s.lines.push_back(line(uint32_t(i), {group(uint32_t(i), {{uint8_t(i % 3), uint8_t(1 + i % 16), 7}})}));
    const QByteArray good = mp1::build(s);
    for (int i = 0; i < 300; ++i) {
        QByteArray b = good;
        if (i % 3 == 0) {
            // Random stream after a valid header.
            b = good.left(10658);
            const int n = int(rng() % 2000);
            for (int k = 0; k < n; ++k) b.append(char(rng()));
        } else if (i % 3 == 1) {
            // Random header bytes.
            for (int k = 0; k < 40; ++k) b[int(rng() % 10658u)] = char(rng());
        } else {
            b.resize(int(rng() % 12000));
            for (auto& ch : b) ch = char(rng());
        }
        auto r = freshSlot();
        try {
            importMP1(b.constData(), size_t(b.size()), r->vm, r->diag);
            // Whatever was stored is consistent.
            if (r->vm.Offset8->Data) {
                uint32_t sum = 0;
                for (const auto& t : r->vm.Offset8->Peak_Channels) {
                    EXPECT_EQ(t.OR_Position.size(), t.Suma_chanel_All);
                    for (uint8_t a : t.OR_Amplitude) EXPECT_TRUE(a >= 7 && a <= 100);
                    sum += t.Suma_chanel_All;
                }
                EXPECT_EQ(sum, r->vm.Offset8->Suma_Indication);
            }
        } catch (const FileFormatError&) {
            expectClean(*r);
        }
    }
}

// ---------------------------------------------------------------- the kind test

TEST(ScanKind, MarksInTheFirst60Bytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int kind;
    } cases[] = {
        {"V5.0 at 0", QByteArray("V5.0 scan"), 1},
        {"V994", QByteArray("xxV994"), 1},
        {"15.0", QByteArray("ver 15.0"), 1},
        {"1994", QByteArray("(c) 1994"), 1},
        {"MICROPLUS II", QByteArray("\xB5\x2B\x49\x49", 4), 2},
        {"both marks: II wins", QByteArray("\xB5\x2B\x49\x49 V5.0", 9), 2},
        {"II mark not at the start", QByteArray("x\xB5\x2B\x49\x49", 5), 0},
        {"V5.0 ending at byte 59", QByteArray(56, ' ') + "V5.0", 1},
        {"V5.0 from byte 58 of 62", QByteArray(58, ' ') + "V5.0", 0},
        {"V5.1", QByteArray("V5.1 2.50 V99"), 0},
        {"three bytes", QByteArray("\xB5\x2B\x49", 3), 0},
        {"empty", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(druhSouboruMP(c.bytes.constData(), size_t(c.bytes.size())), c.kind);
    }
}

TEST(ScanKind, FilesOfBothKindsAndJunk) {
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR "/scan_kind");
    QDir().mkpath(dir);
    mp1::Scan s1 = mp1::simpleScan(1);
    s1.file_id = "MICROPLUS V5.0";
    ASSERT_TRUE(mp1::save(s1, dir + QStringLiteral("/one.scn")));
    fx::mp2::Scan s2 = fx::mp2::simpleScan(1);
    s2.szHeader = QByteArray("\xB5\x2B\x49\x49", 4);
    ASSERT_TRUE(fx::mp2::save(s2, dir + QStringLiteral("/two.scn")));
    QFile junk(dir + QStringLiteral("/junk.scn"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(100, 'x'));
    junk.close();

    SPUB_OBEC.CeleCesta = dir;
    SOUB_MP.MP_Version = 0;
    SPUB_OBEC.CeleJmeno = QStringLiteral("one.scn");
    EXPECT_TRUE(JeSouborMP());
    EXPECT_EQ(SOUB_MP.MP_Version, 1);
    SPUB_OBEC.CeleJmeno = QStringLiteral("two.scn");
    EXPECT_TRUE(JeSouborMP());
    EXPECT_EQ(SOUB_MP.MP_Version, 2);
    // No mark, or no file: false, and the last kind stays.
    SPUB_OBEC.CeleJmeno = QStringLiteral("junk.scn");
    EXPECT_FALSE(JeSouborMP());
    EXPECT_EQ(SOUB_MP.MP_Version, 2);
    SPUB_OBEC.CeleJmeno = QStringLiteral("missing.scn");
    EXPECT_FALSE(JeSouborMP());
    EXPECT_EQ(SOUB_MP.MP_Version, 2);
}

// ---------------------------------------------------------------- the file road

TEST(MP1Import, NactiMP1ThroughTheFileAndVmdump) {
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR "/mp1_import");
    QDir().mkpath(dir);
    mp1::Scan s = mp1::simpleScan(2);
    s.file_id = "MICROPLUS V5.0";
    s.lines.push_back(line(10, {group(20, {{1, 12, 30}, {0, 2, 31}})}));
    s.lines.push_back(line(11, {group(21, {{1, 1, 32}})}));
    const QString name = QStringLiteral("XY0042A.SCN");
    ASSERT_TRUE(mp1::save(s, dir + QLatin1Char('/') + name));

    if (VM_Data.empty()) VytvorVM();
    NulujVM(aktualniVM());
    SOUB_MP.CeleCesta = dir;
    SOUB_MP.CeleJmeno = name;
    SPUB_PROG.CeleSken = QStringLiteral("0042");
    SPUB_PROG.CeleOrientace = QStringLiteral("A");
    recordingUi().progress.clear();
    NactiMP1();
    EXPECT_TRUE(PMP1_Data.empty());
    EXPECT_TRUE(DMP1_Data.empty());
    EXPECT_TRUE(recordingUi().progress.contains(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 1. </FONT>")));
    EXPECT_TRUE(recordingUi().progress.contains(
        QStringLiteral("Uložení dat <FONT color=\"clGreen\"> MP 1. </FONT> do paměti")));
    const VM_Rec& vm = aktualniVM();
    EXPECT_EQ(vm.Offset0.NAME_MP, name);
    EXPECT_EQ(vm.Offset2.Num_scan, QStringLiteral("0042"));
    EXPECT_EQ(vm.Offset8->Peak_Channels.at(1).OR_Amplitude, (std::vector<uint8_t>{7, 75}));  // codes 1, 12

    // The raw readers as the settings viewer uses them: entries by channel and class.
    CteMP1Parametry();
    CteMP1Data();
    ASSERT_EQ(DMP1_Data.size(), 1u);
    const DMP1Record& d = DMP1_Data[0];
    EXPECT_EQ(PMP1_Data[0].num_channels, 2);
    EXPECT_EQ(d.Suma_indication, 3u);
    EXPECT_EQ(d.Suma_Steps, 2u);
    ASSERT_EQ(d.size_rec.size(), 2u);
    EXPECT_EQ(d.size_rec[1].prev_line_len, d.size_rec[0].line_len);
    EXPECT_EQ(d.Peak_Channels.at(1).Suma_Chanel, 2u);
    const Amplitude_Record& a75 = d.Peak_Channels[1].Amplitude[75];
    ASSERT_EQ(a75.PeakEntry.size(), 1u);
    EXPECT_EQ(a75.Suma_Amplitude, 1u);
    EXPECT_EQ(a75.PeakEntry[0].axial_qp, 20);
    EXPECT_EQ(a75.PeakEntry[0].circ_posnDB, 10);
    EXPECT_EQ(a75.PeakEntry[0].depth, 30);
    EXPECT_EQ(a75.PeakEntry[0].Level, 12);
    EXPECT_EQ(a75.PeakEntry[0].N_Step, 0u);
    EXPECT_EQ(d.Peak_Channels[1].Amplitude[7].PeakEntry.at(0).Step, 1);
    UvolniMP1();

    QProcess p;
    p.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("scan"), dir + QLatin1Char('/') + name});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(o[QStringLiteral("Offset0")][QStringLiteral("Version")].toInt(), 1);
    EXPECT_EQ(o[QStringLiteral("Offset4")][QStringLiteral("Orientation")].toString(), QStringLiteral("A"));
    const QJsonObject t1 = o[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")].toArray()[1].toObject();
    EXPECT_EQ(t1[QStringLiteral("OR_Position")].toArray()[0].toArray(), (QJsonArray{21, 11, 32}));
    EXPECT_EQ(t1[QStringLiteral("N_Step")].toArray(), (QJsonArray{1, 0}));

    // A scan without peaks: the data set's header only, and the program's message.
    mp1::Scan empty = mp1::simpleScan(1);
    empty.file_id = "V994";
    ASSERT_TRUE(mp1::save(empty, dir + QStringLiteral("/XY0043A.SCN")));
    QProcess q;
    q.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("scan"), dir + QStringLiteral("/XY0043A.SCN")});
    ASSERT_TRUE(q.waitForFinished(60000));
    const QJsonObject e = QJsonDocument::fromJson(q.readAllStandardOutput()).object();
    EXPECT_TRUE(e[QStringLiteral("Offset4")][QStringLiteral("Data")].toBool());
    EXPECT_EQ(e[QStringLiteral("messages")].toArray()[0].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("Soubor neobsahuje žádná data"));

    // No mark: refused with the open road's message.
    QFile junk(dir + QStringLiteral("/junk.scn"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(20000, '\0'));
    junk.close();
    QProcess j;
    j.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("scan"), dir + QStringLiteral("/junk.scn")});
    ASSERT_TRUE(j.waitForFinished(60000));
    EXPECT_EQ(j.exitCode(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(j.readAllStandardOutput()).object()[QStringLiteral("refused")].toString(),
              QStringLiteral("Chyba při otvírání souboru dat - MP"));
}

// ---------------------------------------------------------------- a file that ends inside a line

namespace {

// Three lines of six peaks in all, on two channels. Bytes of each line (header 12, a
// group is its axial position 4 + 4 per peak + the end byte 1, the end word 2):
//   line 0: 12 + (4 + 8 + 1) + (4 + 4 + 1) + 2 = 36, three peaks
//   line 1: 12 + (4 + 4 + 1) + 2 = 23, one peak
//   line 2: 12 + (4 + 8 + 1) + 2 = 27, two peaks; line_len 25 (its bytes before the end
//           word); within the line: header 0..11, axial 12..15, peaks 16..19 and 20..23,
//           end byte 24, end word 25..26.
mp1::Scan threeLines() {
    mp1::Scan s = mp1::simpleScan(2);
    s.file_id = "MICROPLUS V5.0";
    s.lines.push_back(line(0, {group(1, {{0, 4, 10}, {1, 8, 11}}), group(2, {{0, 16, 12}})}));
    s.lines.push_back(line(1, {group(3, {{1, 2, 13}})}));
    s.lines.push_back(line(2, {group(4, {{0, 1, 14}, {1, 1, 15}})}));
    return s;
}

QJsonObject vmdumpScan(const QString& path) {
    QProcess p;
    p.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("scan"), path});
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "vmdump did not finish";
        return {};
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString konecUprostred(const QString& jmeno) {
    return QStringLiteral("Soubor %1 končí uprostřed záznamu, jeho data mohou být neúplná.").arg(jmeno);
}

// The one warning of a file that ends inside a line, or none.
void expectCutWarning(const QJsonObject& o, bool expected, const QString& jmeno) {
    const QJsonArray m = o[QStringLiteral("messages")].toArray();
    if (!expected) {
        EXPECT_TRUE(m.isEmpty()) << QJsonDocument(m).toJson().toStdString();
        return;
    }
    ASSERT_EQ(m.size(), 1) << QJsonDocument(m).toJson().toStdString();
    EXPECT_EQ(m[0].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("warning"));
    EXPECT_EQ(m[0].toObject()[QStringLiteral("text")].toString(), konecUprostred(jmeno));
}

}  // namespace

TEST(MP1Import, FileEndingInsideALineWarnsAndKeepsThePeaksBeforeTheEnd) {
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR "/mp1_cut");
    QDir().mkpath(dir);
    const struct {
        int cut;  // bytes taken off the end of the file
        uint32_t peaks;
        bool warning;
        const char* what;
    } cases[] = {
        {0, 6, false, "the whole file"},
        {1, 6, true, "the last byte of the end word gone"},
        {2, 6, false, "the end word gone: line 2 still holds the 25 bytes it announces"},
        {3, 6, true, "the group's end byte gone: 24 of line 2's 25 bytes"},
        {5, 5, true, "inside the last peak (2 of its 4 bytes)"},
        {7, 5, true, "after the first peak of line 2: 20 of its 25 bytes"},
        {11, 4, true, "after the axial position of line 2: 16 of 25 bytes"},
        {13, 4, true, "inside the axial position (2 of its 4 bytes)"},
        {20, 4, true, "inside the header of line 2 (7 of its 12 bytes)"},
        {27, 4, false, "on the boundary after line 1"},
        {28, 4, true, "inside the end word of line 1"},
        {29, 4, false, "line 1's end word gone: it still holds the 21 bytes it announces"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mp1::Scan s = threeLines();
        s.cutTail = c.cut;
        const QString name = QStringLiteral("XY%1A.SCN").arg(c.cut, 4, 10, QLatin1Char('0'));
        ASSERT_TRUE(mp1::save(s, dir + QLatin1Char('/') + name));
        const QJsonObject o = vmdumpScan(dir + QLatin1Char('/') + name);
        EXPECT_EQ(o[QStringLiteral("Offset8")][QStringLiteral("Suma_Indication")].toInteger(), c.peaks);
        expectCutWarning(o, c.warning, name);
    }
}

TEST(MP1Import, CutExampleScanWarnsAndKeepsItsFirstLines) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(fx::writeExampleScans(tmp.path()));
    QFile f(tmp.filePath(QLatin1String(fx::kExampleScanMP1)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    ASSERT_GT(whole.size(), 40000);

    const QJsonObject o = vmdumpScan(f.fileName());
    expectCutWarning(o, false, QString());
    const qint64 all = o[QStringLiteral("Offset8")][QStringLiteral("Suma_Indication")].toInteger();
    ASSERT_GT(all, 0);

    // As a user cuts it: `head -c 40000`, and one byte short of the whole.
    for (const qsizetype n : {qsizetype(40000), whole.size() - 1}) {
        SCOPED_TRACE(n);
        QFile cut(tmp.filePath(QStringLiteral("cut.scn")));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(cut.write(whole.left(n)), n);
        cut.close();
        const QJsonObject c = vmdumpScan(cut.fileName());
        expectCutWarning(c, true, QStringLiteral("cut.scn"));
        const qint64 read = c[QStringLiteral("Offset8")][QStringLiteral("Suma_Indication")].toInteger();
        EXPECT_GT(read, 0);
        // 40000 bytes end within the lines: part of the peaks; the last byte is the end
        // word's, behind every peak.
        if (n == 40000)
            EXPECT_LT(read, all);
        else
            EXPECT_EQ(read, all);
    }
}
