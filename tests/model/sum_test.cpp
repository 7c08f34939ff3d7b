// Noise-evaluation files and the intake of noise scans: the file's bytes, its damaged
// forms, the per-takt statistics of both scan generations and the list changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "CteNastaveniUnit.h"
#include "CteSUMUnit.h"
#include "SumPrijemUnit.h"
#include "errors.h"
#include "file_test_support.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "startup_files_builder.h"
#include "sum_builder.h"
#include "ui_callbacks.h"

namespace {

// The spaces in a dump only group fields; they are dropped before decoding. Adjacent string
// literals join with nothing between them, so each quoted piece has to hold whole bytes, two
// digits per byte, or what follows shifts by half a byte.
QByteArray hex(const char* h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }

// One file "A.SCN", one takt "S1" at 45°, 10 peaks in class 40 and 10 in class 60.
const char* const kMalySoubor =
    // header
    "00 00 00 00 08 f9 e5 40"  // date_time 45000.25
    "01 00"                    // num_FileMP 1
    "01 00"                    // num_chanel 1
    "01 00"                    // p_kr_zes, p_kr_zaz
    "00 00 a0 40"              // kr_proc 5.0
    "00 00 00 40"              // kr_deci 2.0
    "00 00 a0 41"              // kr_zazn 20.0
    // file 0
    "05 4100 2e00 5300 4300 4e00"  // "A.SCN"
    "e8 03 00 00"                  // size_FileMP 1000
    "64 00 00 00"                  // Suma_Steps 100
    "14 00 00 00"                  // Suma_Peak 20
    // takt 0
    "02 5300 3100"    // probe_id "S1"
    "00 00 34 42"     // Angle 45.0
    "14 00 00 00"     // Suma_Peak_chanel_Nemen 20
    "12 00 00 00"     // Suma_Peak_chanel 18 (corrected)
    "02"              // NumberAmplitude 2
    "28 0a000000 0a000000"  // class 40: 10, 10
    "3c 0a000000 08000000"  // class 60: 10, 8
    "00 00 48 42"     // Average_Amplitud_Proc 50.0
    "00 00 c8 41"     // Average_Amplitud_Deci 25.0
    "00 00 00 00"     // Korekce_Proc 0
    "00 00 00 00"     // Korekce_Deci 0
    "00 00 20 c1"     // Korekce_Zaznam -10.0
    // file means
    "00 00 48 42"     // 50.0
    "00 00 c8 41";    // 25.0

// The dump is decoded field by field and then encoded again. Numbers are little-endian and texts
// are a length byte followed by UTF-16 units, so "A.SCN" takes 1 + 5 × 2 bytes. The takt's stored
// mean of 50.0 belongs to the raw counts, (10 × 40 + 10 × 60) / 20; the corrected counts 10 and 8
// would give 880 / 18, about 48.9.
TEST(SumFile, HandAnnotatedFileReadsAndWritesBack) {
    const QByteArray b = hex(kMalySoubor);
    const SUMRecord s = cteSUMData(b.constData(), size_t(b.size()));
    EXPECT_EQ(s.date_time, 45000.25);
    EXPECT_EQ(s.num_FileMP, 1);
    EXPECT_EQ(s.num_chanel, 1);
    EXPECT_TRUE(s.p_kr_zes);
    EXPECT_FALSE(s.p_kr_zaz);
    EXPECT_EQ(s.kr_proc, 5.0f);
    EXPECT_EQ(s.kr_deci, 2.0f);
    EXPECT_EQ(s.kr_zazn, 20.0f);
    ASSERT_EQ(s.Data_FileMP.size(), 1u);
    const Data_FileMP_Rec& f = s.Data_FileMP[0];
    EXPECT_EQ(f.neme_FileMP, "A.SCN");
    EXPECT_EQ(f.size_FileMP, 1000);
    EXPECT_EQ(f.Suma_Steps, 100u);
    EXPECT_EQ(f.Suma_Peak, 20u);
    ASSERT_EQ(f.Stat_chanel.size(), 1u);
    const Stat_chanel_Rec& t = f.Stat_chanel[0];
    EXPECT_EQ(t.probe_id, "S1");
    EXPECT_EQ(t.Angle, 45.0f);
    EXPECT_EQ(t.Suma_Peak_chanel_Nemen, 20u);
    EXPECT_EQ(t.Suma_Peak_chanel, 18u);
    ASSERT_EQ(t.NumberAmplitude, 2);
    EXPECT_EQ(t.Stat_amplitude[1].Amplitude, 60);
    EXPECT_EQ(t.Stat_amplitude[1].Suma_Peak_Amplitude_Nemen, 10u);
    EXPECT_EQ(t.Stat_amplitude[1].Suma_Peak_Amplitude, 8u);
    EXPECT_EQ(t.Average_Amplitud_Proc, 50.0f);
    EXPECT_EQ(t.Average_Amplitud_Deci, 25.0f);
    EXPECT_EQ(t.Korekce_Zaznam, -10.0f);
    EXPECT_EQ(f.Average_Amplitud_Deci, 25.0f);
    // Comparing the bytes also covers the fields with no check of their own above, such as
    // Korekce_Proc and the file's mean in percent.
    EXPECT_EQ(zapisSUMData(s), b);
}

// NovySUM works in two places at once: it writes the file and leaves the same record as the one
// element of the global SUM_Data. CteSUM then refills SUM_Data from the file, and ZapisujSUM takes
// what it writes from there, so the order of the calls matters.
TEST(SumFile, NewEvaluationIs26BytesWithItsDefaults) {
    QTemporaryDir dir;
    const QString p = dir.filePath("nova.SUM");
    NovySUM(p);
    const QByteArray b = file_test::nacti(p);
    ASSERT_EQ(b.size(), 26);
    // The first 8 bytes hold the moment of creation and differ from run to run, so the comparison
    // starts behind them: no files, no takts, the two criterion flags as 1 and 0, then 5.0, 2.0
    // and 20.0 as floats.
    EXPECT_EQ(b.mid(8), hex("0000 0000 01 00 0000a040 00000040 0000a041"));
    ASSERT_EQ(SUM_Data.size(), 1u);
    double d;
    // The double is copied out with memcpy because the bytes in the array need not be aligned for
    // one. The result is right on a little-endian machine, which is the order in the file.
    std::memcpy(&d, b.constData(), 8);
    EXPECT_EQ(d, SUM_Data[0].date_time);
    EXPECT_GT(d, 40000.0);  // a date of this century, not zero

    // Read and written again: the same 26 bytes, nothing after them.
    CteSUM(p);
    EXPECT_TRUE(SUM_Data[0].Data_FileMP.empty());
    ZapisujSUM(dir.filePath("znovu.SUM"));
    EXPECT_EQ(file_test::nacti(dir.filePath("znovu.SUM")), b);
}

// Two files of two takts, with values that agree with each other: the first takt's mean is (10 ×
// 12 + 20 × 99) / 30 = 70, and the file means 35 and -6.25 are the averages of 70 and 0 and of
// -12.5 and 0. Tests that need a damaged or reordered file change a copy of this one.
fx::sum::Sum dvaSoubory() {
    fx::sum::Sum s;
    s.created = 46001.5;
    s.taktCount = 2;
    s.countCriterion = true;
    s.critDeci = 1.5f;
    for (int j = 0; j < 2; ++j) {
        fx::sum::File f;
        f.name = j == 0 ? QStringLiteral("kontrola_č1.SCN") : QStringLiteral("Šum2.SCN");
        f.size = 1500000 + j;
        f.steps = 250;
        f.peaks = 30;
        for (int t = 0; t < 2; ++t) {
            fx::sum::Takt k;
            // A probe name outside ASCII and an empty one are both needed: the first shows that
            // units are kept at full width, the second that a text of zero length does not put the
            // reader out of step.
            k.probe = t == 0 ? QStringLiteral("Sonda Ž") : QString();
            k.angle = t == 0 ? 45.7f : 60.0f;
            k.peaksRead = k.peaks = t == 0 ? 30 : 0;
            if (t == 0) k.classes = {{12, 10, 10}, {99, 20, 20}};  // the second takt has no class
            k.meanProc = t == 0 ? 70.0f : 0;
            k.meanDeci = t == 0 ? -12.5f : 0;
            // Only the second file carries a correction, so a reader that mixed up the two files'
            // takts would be noticed.
            k.corrDeci = j == 1 ? 0.5f : 0;
            f.takts.push_back(k);
        }
        f.meanProc = 35.0f;
        f.meanDeci = -6.25f;
        s.files.push_back(f);
    }
    return s;
}

TEST(SumFile, BuilderFileRoundTripsByteForByte) {
    const QByteArray b = fx::sum::build(dvaSoubory());
    const SUMRecord s = cteSUMData(b.constData(), size_t(b.size()));
    EXPECT_EQ(s.Data_FileMP[0].neme_FileMP, QStringLiteral("kontrola_č1.SCN"));
    EXPECT_EQ(s.Data_FileMP[1].Stat_chanel[0].probe_id, QStringLiteral("Sonda Ž"));
    EXPECT_EQ(s.Data_FileMP[1].Stat_chanel[1].NumberAmplitude, 0);
    EXPECT_EQ(s.Data_FileMP[1].Stat_chanel[0].Korekce_Deci, 0.5f);
    EXPECT_EQ(zapisSUMData(s), b);

    // Bytes after the last file block are ignored.
    const QByteArray delsi = b + QByteArray("xyz");
    EXPECT_EQ(zapisSUMData(cteSUMData(delsi.constData(), size_t(delsi.size()))), b);
}

// The value 255 in the length byte is a marker and not a length, so a name of exactly 255 units
// already needs the long form. For 300 the bytes are 255, 0x2C, 0x01.
TEST(SumFile, NamesOf254And255UnitsRoundTrip) {
    for (int n : {254, 255, 300}) {
        fx::sum::Sum s;
        // Without takts the file block is just the name, the three counts and the two means, so
        // the name is the only part whose size changes between the rounds.
        s.taktCount = 0;
        fx::sum::File f;
        f.name = QString(n, QChar(0x0161));  // š, outside 8 bits
        s.files.push_back(f);
        // Index 26 is the first byte behind the 26-byte header, which is where the first file's
        // name starts.
        const QByteArray b = fx::sum::build(s);
        // 254: one length byte; 255 and more: 255, then the length as uint16.
        EXPECT_EQ(uint8_t(b[26]), n < 255 ? n : 255) << n;
        if (n >= 255) {
            EXPECT_EQ(uint8_t(b[27]) | (uint8_t(b[28]) << 8), n);
        }
        const SUMRecord r = cteSUMData(b.constData(), size_t(b.size()));
        EXPECT_EQ(r.Data_FileMP[0].neme_FileMP, f.name) << n;
        EXPECT_EQ(zapisSUMData(r), b) << n;
    }
}

// Each case spoils one thing in an otherwise valid file and expects FileFormatError. Any other
// exception is not caught here and fails the test, so a bad count must be noticed by the reader
// itself and not surface as, say, a failed allocation.
TEST(SumFile, DamagedFilesAreRefused) {
    struct Pripad {
        const char* co;
        QByteArray bytes;
    };
    std::vector<Pripad> pripady;
    auto s = dvaSoubory();
    {
        auto d = s;
        d.fileCountOverride = 60000;  // far more files than the bytes hold
        pripady.push_back({"file count", fx::sum::build(d)});
    }
    {
        auto d = s;
        // The header announces 40000 takts for every file while the two files still hold two each.
        d.taktCount = 40000;
        pripady.push_back({"takt count", fx::sum::build(d)});
    }
    {
        auto d = s;
        // One more than the 100 classes a takt may have. The limit applies to the number of
        // entries, not of distinct values, since repeated classes are accepted.
        d.files[0].takts[0].classCountOverride = 101;
        pripady.push_back({"101 classes", fx::sum::build(d)});
    }
    {
        auto d = s;
        d.files[0].takts[0].classCountOverride = 200;
        pripady.push_back({"class count past the end", fx::sum::build(d)});
    }
    for (uint8_t a : {uint8_t(0), uint8_t(101)}) {
        auto d = s;
        // The values directly outside the permitted range of 1 to 100; both ends of the range
        // itself are read in ClassEntriesOutOfOrderOrRepeatedAreRead. The spoiled entry is the
        // second one, so the check has to be made for entries after the first too.
        d.files[1].takts[0].classes[1].amplitude = a;  // 0, above 100
        pripady.push_back({"class value", fx::sum::build(d)});
    }
    {
        auto d = s;
        // The name needs at least 255 units here: only then is byte 26 the marker and bytes 27 and
        // 28 the length word overwritten below. With a shorter name those two bytes would be its
        // first character.
        d.files[0].name = QString(255, 'a');
        QByteArray b = fx::sum::build(d);
        b[27] = char(0xff);
        b[28] = char(0xff);  // 65535 units announced
        pripady.push_back({"name length", b});
    }
    const QByteArray cela = fx::sum::build(s);
    // Every proper prefix from one byte short down to a single byte is tried, so no field at the
    // end of the file can be optional. An empty input is not among the cases.
    for (int cut = 1; cut < cela.size(); ++cut) pripady.push_back({"cut", cela.left(cela.size() - cut)});

    for (const Pripad& p : pripady) {
        try {
            cteSUMData(p.bytes.constData(), size_t(p.bytes.size()));
            // The size tells the many "cut" cases apart when one of them fails.
            ADD_FAILURE() << p.co << " (" << p.bytes.size() << " bytes) was read";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("poškozený"))) << p.co;
        }
    }
}

// Class entries out of order or repeated are read as they stand (the overview lists
// them by amplitude), shown by vmdump in stored order and written back unchanged.
TEST(SumFile, ClassEntriesOutOfOrderOrRepeatedAreRead) {
    auto d = dvaSoubory();
    // Class 60 comes twice with different counts, so merging the entries or sorting them would
    // change the result. The values 1 and 100 are the two ends of the permitted range.
    d.files[1].takts[0].classes = {{60, 3, 3}, {40, 5, 5}, {60, 7, 6}, {1, 2, 2}, {100, 1, 1}};
    const QByteArray b = fx::sum::build(d);
    const SUMRecord s = cteSUMData(b.constData(), size_t(b.size()));
    const Stat_chanel_Rec& t = s.Data_FileMP[1].Stat_chanel[0];
    ASSERT_EQ(t.NumberAmplitude, 5);
    ASSERT_EQ(t.Stat_amplitude.size(), 5u);
    const int tridy[5][3] = {{60, 3, 3}, {40, 5, 5}, {60, 7, 6}, {1, 2, 2}, {100, 1, 1}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.Stat_amplitude[i].Amplitude, tridy[i][0]) << i;
        EXPECT_EQ(t.Stat_amplitude[i].Suma_Peak_Amplitude_Nemen, uint32_t(tridy[i][1])) << i;
        EXPECT_EQ(t.Stat_amplitude[i].Suma_Peak_Amplitude, uint32_t(tridy[i][2])) << i;
    }
    EXPECT_EQ(s.Data_FileMP[1].Average_Amplitud_Proc, 35.0f);  // what follows is read in step
    EXPECT_EQ(zapisSUMData(s), b);

    QTemporaryDir dir;
    ASSERT_TRUE(fx::sum::save(d, dir.filePath("poradi.SUM")));
    QByteArray out;
    ASSERT_EQ(file_test::vmdump({"sum", dir.filePath("poradi.SUM")}, &out), 0) << out.toStdString();
    // The path leads to the takt changed above: second file, first takt.
    const QJsonArray a = QJsonDocument::fromJson(out)
                             .object()["Data_FileMP"]
                             .toArray()[1]
                             .toObject()["Stat_chanel"]
                             .toArray()[0]
                             .toObject()["Stat_amplitude"]
                             .toArray();
    ASSERT_EQ(a.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a[i].toObject()["Amplitude"].toInt(), tridy[i][0]) << i;
        EXPECT_EQ(a[i].toObject()["Suma_Peak_Amplitude"].toInt(), tridy[i][2]) << i;
    }
}

// A file cut short, or one that is missing, replaces nothing: the evaluation open before
// stays whole, and the refused file is left as it was.
TEST(SumFile, FailedOpenKeepsTheEvaluationOpenBefore) {
    QTemporaryDir dir;
    const QString p = dir.filePath("zly.SUM");
    QByteArray b = fx::sum::build(dvaSoubory());
    // The file ends with a 4-byte mean, so dropping 3 bytes leaves one byte of it. The reader has
    // then been through nearly the whole content before it fails, which would show if it filled
    // SUM_Data as it went along.
    b.chop(3);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    SUMRecord drive = novySUMRecord(1);
    // The default is 20, so 33 shows that the old record really stayed and was not replaced by a
    // fresh one.
    drive.kr_zazn = 33.0f;
    SUM_Data.assign(1, drive);
    EXPECT_THROW(CteSUM(p), FileFormatError);
    ASSERT_EQ(SUM_Data.size(), 1u);
    // Records are compared by their encoded bytes, which takes in every stored field at once.
    EXPECT_EQ(zapisSUMData(SUM_Data.front()), zapisSUMData(drive));
    // A file that cannot be opened raises ProgramError, unlike the damaged content above.
    EXPECT_THROW(CteSUM(dir.filePath("chybi.SUM")), ProgramError);
    ASSERT_EQ(SUM_Data.size(), 1u);
    EXPECT_EQ(zapisSUMData(SUM_Data.front()), zapisSUMData(drive));
    EXPECT_EQ(file_test::nacti(p), b);
    // SUM_Data is global and would otherwise carry this record into later tests.
    SUM_Data.clear();
}

// ---- intake ----

// Levels whose dB value is half the amplitude: every breakpoint is one level.
struct PolovicniUrovne : ::testing::Test {
    // Urovne is global, so its value is kept when the fixture is built, before SetUp changes it,
    // and put back in TearDown. Tests of this fixture may therefore overwrite the levels freely.
    Urovne_Rec puvodni = Urovne;
    RecordingUi zaznam;
    void SetUp() override {
        // The level of class k is stored at index k - 1, so 40 % gives 20 dB and 100 % gives 50
        // dB.
        for (int k = 1; k <= 100; ++k) Urovne.dB[size_t(k - 1)] = 0.5f * float(k);
        setUi(&zaznam);
    }
    void TearDown() override {
        Urovne = puvodni;
        // The callbacks point at a member of the fixture and must be detached before the fixture
        // is destroyed.
        setUi(nullptr);
    }
};

// Takts are numbered from 1 in these peaks, while Stat_chanel is indexed from 0: pik(1, 40) is
// counted in Stat_chanel[0].
fx::mp2::Peak pik(int takt, int amp) {
    fx::mp2::Peak p;
    p.nChanlD = uint8_t(takt);
    p.bAmp = uint8_t(amp);
    return p;
}

// A MICROPLUS II scan of n takts, marked as such at its start.
fx::mp2::Scan mp2(int takty) {
    fx::mp2::Scan s = fx::mp2::simpleScan(takty);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49", 4) + "MICROPLUS II";
    return s;
}

// Each inner vector becomes one raster. The length of 100 with a step of 0.3 does not divide
// evenly, so the expected Suma_Steps of 333 also shows that a whole number of steps comes out.
QByteArray mp2Sken(int takty, const std::vector<std::vector<fx::mp2::Peak>>& rastry) {
    fx::mp2::Scan s = mp2(takty);
    s.pulseEcho->rasters = rastry;
    s.scanAxes->axes[0].m_fEnd = 100.0f;
    s.scanAxes->axes[0].m_fStepSize = 0.3f;  // 333.3 steps
    return fx::mp2::build(s);
}

// Three of the 23 peaks have no place in the statistics, one for its takt and two for their
// amplitude. They stay in the file's Suma_Peak but are absent from the takts' counts, so the takt
// sums do not have to add up to the file's.
TEST_F(PolovicniUrovne, Mp2ScanGivesCountsHistogramsAndMeans) {
    std::vector<fx::mp2::Peak> r0, r1;
    for (int i = 0; i < 10; ++i) r0.push_back(pik(1, 40));
    for (int i = 0; i < 10; ++i) r1.push_back(pik(1, 60));
    r1.push_back(pik(3, 50));   // no such takt
    r1.push_back(pik(2, 0));    // no class 0
    r1.push_back(pik(2, 101));  // nor above 100
    const QByteArray b = mp2Sken(2, {r0, r1});
    const SkenSumu s = statistikaSkenu(b.constData(), size_t(b.size()), QStringLiteral("X.SCN"));
    EXPECT_EQ(s.druh, 2);
    EXPECT_EQ(s.pocetTaktu, 2);
    const Data_FileMP_Rec& f = s.zaznam;
    EXPECT_EQ(f.neme_FileMP, "X.SCN");
    EXPECT_EQ(f.size_FileMP, b.size());
    EXPECT_EQ(f.Suma_Steps, 333u);
    EXPECT_EQ(f.Suma_Peak, 23u);  // as the scan counts them, all of them
    ASSERT_EQ(f.Stat_chanel.size(), 2u);
    const Stat_chanel_Rec& t0 = f.Stat_chanel[0];
    EXPECT_EQ(t0.probe_id, "P1");
    EXPECT_EQ(t0.Angle, 0.0f);
    EXPECT_EQ(t0.Suma_Peak_chanel_Nemen, 20u);
    EXPECT_EQ(t0.Suma_Peak_chanel, 20u);
    ASSERT_EQ(t0.NumberAmplitude, 2);
    EXPECT_EQ(t0.Stat_amplitude[0].Amplitude, 40);
    EXPECT_EQ(t0.Stat_amplitude[0].Suma_Peak_Amplitude, 10u);
    EXPECT_EQ(t0.Stat_amplitude[1].Amplitude, 60);
    EXPECT_EQ(t0.Stat_amplitude[1].Suma_Peak_Amplitude_Nemen, 10u);
    EXPECT_EQ(t0.Average_Amplitud_Proc, 50.0f);
    EXPECT_EQ(t0.Average_Amplitud_Deci, 25.0f);
    EXPECT_EQ(t0.Korekce_Proc, 0.0f);
    const Stat_chanel_Rec& t1 = f.Stat_chanel[1];
    EXPECT_EQ(t1.probe_id, "P2");
    EXPECT_EQ(t1.Angle, 45.0f);
    // Takt 2 received only amplitudes 0 and 101, so it counts as empty. Its means are expected to
    // be 0, which means the division by the number of records has to be avoided.
    EXPECT_EQ(t1.Suma_Peak_chanel, 0u);
    EXPECT_EQ(t1.NumberAmplitude, 0);
    EXPECT_EQ(t1.Average_Amplitud_Proc, 0.0f);
    EXPECT_EQ(t1.Average_Amplitud_Deci, 0.0f);
    // File means over both takts.
    EXPECT_EQ(f.Average_Amplitud_Proc, 25.0f);
    // The empty takt takes part with its zeros: (50 + 0) / 2 = 25 and (25 + 0) / 2 = 12.5.
    // Weighting by the number of records would give 50 and 25 instead.
    EXPECT_EQ(f.Average_Amplitud_Deci, 12.5f);
}

// Unlike the peaks of the other generation, these number their takts from 0. The expected classes
// fit amplitude × 100 / 16 with halves rounded up: 6 gives 37.5 and so 38, 10 gives 62.5 and so
// 63, 8 gives 50.
TEST_F(PolovicniUrovne, Mp1ScanGivesCountsHistogramsAndMeans) {
    fx::mp1::Scan s = fx::mp1::simpleScan(2);
    s.file_id = "MICROPLUS V5.0";
    fx::mp1::Line l;
    fx::mp1::Group g;
    for (int i = 0; i < 10; ++i) g.peaks.push_back({0, 6, 10});   // class 38
    for (int i = 0; i < 10; ++i) g.peaks.push_back({0, 10, 10});  // class 63
    g.peaks.push_back({1, 8, 10});                                // class 50
    l.groups.push_back(g);
    // The second line has no peaks but still counts as a step: the expected Suma_Steps of 2 fits
    // the number of lines, not the position 5 set below.
    s.lines = {l, fx::mp1::Line{}};
    s.lines[1].position = 5;
    const QByteArray b = fx::mp1::build(s);
    const SkenSumu r = statistikaSkenu(b.constData(), size_t(b.size()), QStringLiteral("M.SCN"));
    EXPECT_EQ(r.druh, 1);
    EXPECT_EQ(r.pocetTaktu, 2);
    const Data_FileMP_Rec& f = r.zaznam;
    EXPECT_EQ(f.Suma_Steps, 2u);
    EXPECT_EQ(f.Suma_Peak, 21u);
    const Stat_chanel_Rec& t0 = f.Stat_chanel[0];
    EXPECT_EQ(t0.probe_id, "S1");
    EXPECT_EQ(t0.Angle, 0.0f);
    EXPECT_EQ(t0.Suma_Peak_chanel, 20u);
    ASSERT_EQ(t0.NumberAmplitude, 2);
    EXPECT_EQ(t0.Stat_amplitude[0].Amplitude, 38);
    EXPECT_EQ(t0.Stat_amplitude[1].Amplitude, 63);
    EXPECT_EQ(t0.Average_Amplitud_Proc, 50.5f);   // (380 + 630) / 20
    EXPECT_EQ(t0.Average_Amplitud_Deci, 25.25f);  // halfway between 25.0 and 25.5
    const Stat_chanel_Rec& t1 = f.Stat_chanel[1];
    EXPECT_EQ(t1.probe_id, "S2");
    EXPECT_EQ(t1.Angle, 45.0f);
    EXPECT_EQ(t1.Average_Amplitud_Proc, 50.0f);
    EXPECT_EQ(t1.Average_Amplitud_Deci, 25.0f);
    // The takts weigh the same although one has 20 peaks and the other a single one: (50.5 + 50) /
    // 2 = 50.25. A mean over all 21 peaks would be about 50.48.
    EXPECT_EQ(f.Average_Amplitud_Proc, 50.25f);
}

// dBPrumeru turns a mean amplitude in percent into dB by linear interpolation between the levels.
// Below 1 % it gives 0, and above 100 % it stays at the last level, so 130 gives the same 50 as
// 100.
TEST_F(PolovicniUrovne, DbOfAMeanFollowsTheLevelBreakpoints) {
    struct Pripad {
        long double p;
        long double db;
    };
    // Distinct levels: a whole class gives its level, 40.5 % lies halfway.
    for (const Pripad& c : {Pripad{0.5L, 0}, {1, 0.5L}, {40, 20}, {40.5L, 20.25L}, {99, 49.5L},
                            {100, 50}, {130, 50}})
        EXPECT_NEAR(double(dBPrumeru(c.p)), double(c.db), 1e-6) << double(c.p);
    // One dB value everywhere: a single breakpoint, whose value every mean above 1 % takes.
    Urovne.dB.fill(-3.0f);
    // Even with every level at -3 a mean below 1 % gives 0: the lower limit is tested before the
    // levels play any part.
    EXPECT_EQ(double(dBPrumeru(0.9L)), 0.0);
    EXPECT_EQ(double(dBPrumeru(50)), -3.0);
    // A repeated value does not start a new segment: 1→0, 2→0 (repeat), 3→1, then flat at 1.
    Urovne.dB.fill(1.0f);
    // Index 0 is the level of 1 % and index 1 that of 2 %. As the repeated 0 is skipped, the
    // segment runs from 1 % to 3 % and the result at 2 % is (2 - 1) / (3 - 1) = 0.5; with 2 % as a
    // breakpoint of its own it would be 0.
    Urovne.dB[0] = 0;
    Urovne.dB[1] = 0;
    EXPECT_NEAR(double(dBPrumeru(2)), 0.5, 1e-9);  // on the segment from 1 % to 3 %
}

// PridejSkenSumu reports a scan it cannot take through the UI callbacks and returns false; it does
// not throw. The three cases share one record, so a refusal that left something behind would also
// show in the cases after it.
TEST_F(PolovicniUrovne, KindZeroAndTaktlessScansAreRefusedWithTheWarning) {
    QTemporaryDir dir;
    const QString cizi = dir.filePath("cizi.SCN");
    QFile f(cizi);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200, 'x'));
    f.close();
    const QString bezTaktu = dir.filePath("bez.SCN");
    // This scan has the mark of its generation and is refused only because it holds no takts.
    ASSERT_TRUE(fx::mp2::save(mp2(0), bezTaktu));

    SUMRecord s = novySUMRecord(1);
    const QString chybi = dir.filePath("chybi.SCN");
    const struct {
        QString cesta;
        QString zprava;
    } pripady[] = {
        {cizi, QStringLiteral("Chyba při otvírání souboru dat - MP")},
        {bezTaktu, QStringLiteral("Chyba při otvírání souboru dat - MP")},
        // a file that cannot be read at all is named with the cause
        {chybi, QStringLiteral("Chyba při otvírání souboru dat - MP: „%1“ – soubor nebo složka neexistuje.").arg(chybi)},
    };
    for (const auto& [p, zprava] : pripady) {
        // The recorder gathers messages across calls, so it is emptied to let each case be checked
        // for exactly one.
        zaznam.messages.clear();
        EXPECT_FALSE(PridejSkenSumu(s, p, -1)) << p.toStdString();
        ASSERT_EQ(zaznam.messages.size(), 1u);
        EXPECT_EQ(zaznam.messages[0].text.toStdString(), zprava.toStdString());
        EXPECT_EQ(s.num_FileMP, 0);
    }
}

TEST_F(PolovicniUrovne, Mp1ScanEndingInsideALineIsTakenWithTheWarning) {
    // One line, one group of three class-50 peaks on takt 0: header 0..11, axial 12..15,
    // peaks 16..19, 20..23 and 24..27, end byte 28, end word 29..30. Five bytes off the
    // end leave 26: the third peak is cut after 2 of its 4 bytes, two peaks stay.
    fx::mp1::Scan s = fx::mp1::simpleScan(1);
    s.file_id = "MICROPLUS V5.0";
    fx::mp1::Line l;
    fx::mp1::Group g;
    for (int i = 0; i < 3; ++i) g.peaks.push_back({0, 8, 10});
    l.groups.push_back(g);
    s.lines = {l};
    QTemporaryDir dir;
    ASSERT_TRUE(fx::mp1::save(s, dir.filePath("CELY.SCN")));
    // The same scan is saved twice, first whole and then shortened, so the two entries below
    // differ only by the cut.
    s.cutTail = 5;
    ASSERT_TRUE(fx::mp1::save(s, dir.filePath("KUS.SCN")));

    SUMRecord sum = novySUMRecord(1);
    ASSERT_TRUE(PridejSkenSumu(sum, dir.filePath("CELY.SCN"), -1));
    EXPECT_TRUE(zaznam.messages.empty());
    // The cut scan is accepted: the call returns true and the warning only accompanies it. Index 0
    // puts the scan behind the whole one.
    ASSERT_TRUE(PridejSkenSumu(sum, dir.filePath("KUS.SCN"), 0));
    ASSERT_EQ(zaznam.messages.size(), 1u);
    EXPECT_EQ(zaznam.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(zaznam.messages[0].text,
              QStringLiteral("Soubor KUS.SCN končí uprostřed záznamu, jeho data mohou být neúplná."));
    ASSERT_EQ(sum.num_FileMP, 2);
    EXPECT_EQ(sum.Data_FileMP[0].Suma_Peak, 3u);
    EXPECT_EQ(sum.Data_FileMP[1].neme_FileMP, "KUS.SCN");
    EXPECT_EQ(sum.Data_FileMP[1].Suma_Peak, 2u);
    EXPECT_EQ(sum.Data_FileMP[1].Stat_chanel.at(0).Suma_Peak_chanel, 2u);
}

// The first scan fixes the number of takts for the whole evaluation, and later ones must match it.
// The refusal has to come before the record is touched, which the comparison of its encoded bytes
// before and after confirms.
TEST_F(PolovicniUrovne, ScanWithAnotherTaktCountIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(fx::mp2::save(mp2(4), dir.filePath("a.SCN")));
    ASSERT_TRUE(fx::mp2::save(mp2(5), dir.filePath("b.SCN")));
    SUMRecord s = novySUMRecord(1);
    ASSERT_TRUE(PridejSkenSumu(s, dir.filePath("a.SCN"), -1));
    EXPECT_EQ(s.num_chanel, 4);  // from the first file
    const QByteArray pred = zapisSUMData(s);
    EXPECT_FALSE(PridejSkenSumu(s, dir.filePath("b.SCN"), 0));
    ASSERT_EQ(zaznam.messages.size(), 1u);
    EXPECT_EQ(zaznam.messages[0].text,
              QStringLiteral("Tento soubor má jiný počet taktů. Nelze použít pro zpracování v tomto souboru pro "
                             "vyhodnocení šumových skenů."));
    EXPECT_EQ(zapisSUMData(s), pred);
}

// File names in list order, which lets the tests compare the order as a whole.
QStringList jmena(const SUMRecord& s) {
    QStringList l;
    for (const auto& f : s.Data_FileMP) l << f.neme_FileMP;
    return l;
}

// The index given to PridejSkenSumu is that of the selected file, and the new one goes directly
// behind it: D with index 1 lands between B and C. An empty list has nothing selected, hence -1
// for the first file.
TEST_F(PolovicniUrovne, ListChangesInsertRemoveAndMove) {
    QTemporaryDir dir;
    for (const char* n : {"A", "B", "C", "D"})
        ASSERT_TRUE(fx::mp2::save(mp2(2), dir.filePath(QStringLiteral("%1.SCN").arg(n))));
    SUMRecord s = novySUMRecord(7);
    s.kr_zazn = 33;
    ASSERT_TRUE(PridejSkenSumu(s, dir.filePath("A.SCN"), -1));
    ASSERT_TRUE(PridejSkenSumu(s, dir.filePath("B.SCN"), 0));
    ASSERT_TRUE(PridejSkenSumu(s, dir.filePath("C.SCN"), 1));
    EXPECT_EQ(jmena(s), QStringList({"A.SCN", "B.SCN", "C.SCN"}));
    s.Data_FileMP[2].Stat_chanel[0].Korekce_Zaznam = 5;  // a correction travels with its file

    ASSERT_TRUE(PridejSkenSumu(s, dir.filePath("D.SCN"), 1));  // B selected
    EXPECT_EQ(jmena(s), QStringList({"A.SCN", "B.SCN", "D.SCN", "C.SCN"}));
    EXPECT_EQ(s.num_FileMP, 4);
    ASSERT_TRUE(AktualizujSUM(s, ZmenaSUM::Odebrat, 2));
    EXPECT_EQ(jmena(s), QStringList({"A.SCN", "B.SCN", "C.SCN"}));
    // Dolu swaps the file with the next one and Nahoru with the previous one, so index 2 moved up
    // turns B, A, C into B, C, A.
    ASSERT_TRUE(AktualizujSUM(s, ZmenaSUM::Dolu, 0));
    EXPECT_EQ(jmena(s), QStringList({"B.SCN", "A.SCN", "C.SCN"}));
    ASSERT_TRUE(AktualizujSUM(s, ZmenaSUM::Nahoru, 2));
    EXPECT_EQ(jmena(s), QStringList({"B.SCN", "C.SCN", "A.SCN"}));
    // C was marked while at index 2 and now stands at 1, so its correction moved with it.
    EXPECT_EQ(s.Data_FileMP[1].Stat_chanel[0].Korekce_Zaznam, 5.0f);
    // Moves off either end and removals of nothing change nothing.
    EXPECT_FALSE(AktualizujSUM(s, ZmenaSUM::Dolu, 2));
    EXPECT_FALSE(AktualizujSUM(s, ZmenaSUM::Nahoru, 0));
    EXPECT_FALSE(AktualizujSUM(s, ZmenaSUM::Odebrat, -1));
    EXPECT_EQ(s.num_FileMP, 3);

    // Index 0 is removed each time because the rest moves up. With the last file gone the takt
    // count returns to 0, as in a new evaluation, while the criteria and the date are kept.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(AktualizujSUM(s, ZmenaSUM::Odebrat, 0));
    EXPECT_EQ(s.num_FileMP, 0);
    EXPECT_EQ(s.num_chanel, 0);
    EXPECT_EQ(s.kr_zazn, 33.0f);  // the criteria stay
    EXPECT_EQ(s.date_time, 7.0);
}

// The intake through vmdump: scans of both generations into a new file, written, read
// back by "sum" and written again unchanged.
TEST(SumVmdump, NoiseIntakeWritesAFileThatReadsBack) {
    QTemporaryDir dir;
    // The levels reach vmdump through the startup files in the directory given by --progdir, so
    // this test writes them to disk and does without the fixture that sets Urovne.
    fx::LevelsFile lv;
    for (int k = 1; k <= 100; ++k) lv.dB[size_t(k - 1)] = 0.5f * float(k);
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), {}, lv));
    std::vector<fx::mp2::Peak> r0;
    for (int i = 0; i < 10; ++i) r0.push_back(pik(1, 40));
    for (int i = 0; i < 10; ++i) r0.push_back(pik(1, 60));
    QFile f(dir.filePath("a.SCN"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mp2Sken(2, {r0}));
    f.close();
    ASSERT_TRUE(fx::mp2::save(mp2(3), dir.filePath("b.SCN")));

    QByteArray out;
    const QString sum = dir.filePath("n.SUM");
    // A refused scan does not make the command fail: the exit code is 0, the first scan is stored,
    // and the refusal appears in the output's "messages".
    ASSERT_EQ(file_test::vmdump({"--progdir", dir.path(), "noise", "new", dir.filePath("a.SCN"), dir.filePath("b.SCN"),
                                 "--out", sum},
                                &out),
              0)
        << out.toStdString();
    const QJsonObject j = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(j["num_FileMP"].toInt(), 1);  // b has 3 takts
    const QJsonObject t0 = j["Data_FileMP"].toArray()[0].toObject()["Stat_chanel"].toArray()[0].toObject();
    EXPECT_EQ(t0["Average_Amplitud_Proc"].toDouble(), 50.0);
    EXPECT_EQ(t0["Average_Amplitud_Deci"].toDouble(), 25.0);
    ASSERT_EQ(j["messages"].toArray().size(), 1);
    EXPECT_TRUE(j["messages"].toArray()[0].toObject()["text"].toString().startsWith("Tento soubor má jiný počet"));

    // With a file in place of "new" and no scans to add, the command only reads and writes, so the
    // copy has to match byte for byte.
    ASSERT_EQ(file_test::vmdump({"noise", sum, "--out", dir.filePath("m.SUM")}), 0);
    EXPECT_EQ(file_test::nacti(dir.filePath("m.SUM")), file_test::nacti(sum));
    QByteArray b = file_test::nacti(sum);
    b.chop(1);
    QFile g(dir.filePath("kratky.SUM"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(b);
    g.close();
    // One byte short is enough for "sum" to refuse the file, which it reports with exit code 2.
    EXPECT_EQ(file_test::vmdump({"sum", dir.filePath("kratky.SUM")}), 2);
}

}  // namespace
