// The settings, levels and report-header files of the program folder, and start-up.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "CteGDUnit.h"
#include "CteNastaveniUnit.h"
#include "CtePDUnit.h"
#include "CteVDUnit.h"
#include "CteVMUnit.h"
#include "InicializaceUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "binary_io.h"
#include "ole_date.h"
#include "startup_files_builder.h"
#include "ui_callbacks.h"
#include "vmdump_runner.h"

namespace {

// QByteArray::fromHex skips anything that is not a hex digit, so a mistyped literal gives shorter
// or shifted bytes and no error. Adjacent string literals join before the call, which lets the
// tables below put one field in each piece.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// Succeeds when the whole array was accepted by write. Truncate matters because tests save shorter
// files over longer ones in the same folder: without it the old tail would stay and a short-file
// case would read a full-length file. The file is closed when f leaves the function, so a reader
// called next sees all the bytes.
bool saveBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// A file that cannot be opened gives the same empty array as an empty file. Callers therefore
// compare with non-empty bytes or check the size before they slice.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records under test (Nastaveni, Urovne, Hlavicka_Zaznamu and others) are globals that outlive
// a test, so each test starts by resetting them. The readers and writers take no path: they find
// their files through SPUB_PROG.CeleCestaProgram, which is why the fixture sets that and the tests
// build the same path with file().
class StartupFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setUi(nullptr);
        // The recorder is shared by the tests, and many of them count messages. It is emptied
        // before start-up runs, so a message raised by start-up itself would still show in the
        // tests that expect none.
        recordingUi().messages.clear();
        // A clean program state with the built-in defaults, then the folder under test.
        InicializujProgram(QString());
        // Must come after InicializujProgram, which was given an empty folder. From here a test
        // can call one reader or writer by itself against the temporary folder, with the built-in
        // defaults as the known state underneath.
        SPUB_PROG.CeleCestaProgram = dir.path();
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    const std::vector<RecordedMessage>& messages() const { return recordingUi().messages; }

    // The folder is deleted together with the fixture object, and gtest makes a new fixture for
    // each test, so files do not pass from one test to the next.
    QTemporaryDir dir;
};

// ---- Settings ------------------------------------------------------------------------

TEST_F(StartupFiles, SmallSettingsFileAnnotatedByHand) {
    // 51 bytes: the file ends two bytes into Klavesy_Rychlost[0].
    const QByteArray bytes =
        hex("000102"                      // 0  Mys_Funkce 0, 1, 2
            "0000003f" "0000c03f" "00004040"  // 3  left:  0.5, 1.5, 3.0
            "000080bf" "00000040" "00000000"  // 15 wheel: -1.0, 2.0, 0.0
            "00002041" "0000803f" "0000803f"  // 27 right: 10.0, 1.0, 1.0
            "4142434445464748494a"        // 39 Klavesy 'A'..'J' = 65..74
            "0100");                      // 49 low half of Klavesy_Rychlost[0]
    // Guards the hex table above: 3 + 9·4 + 10 = 49 bytes of complete fields, then 2 bytes of the
    // next float.
    ASSERT_EQ(bytes.size(), 51);
    ASSERT_TRUE(saveBytes(file(kSouborNastaveni), bytes));

    // A file that ends early is not a failure. The reader takes the bytes that exist, even part of
    // a number, and still returns true.
    ASSERT_TRUE(CteNastaveni());
    EXPECT_EQ(Nastaveni.Mys_Funkce, (std::array<uint8_t, 3>{0, 1, 2}));
    EXPECT_EQ(Nastaveni.Mys_Rychlost[0], (std::array<float, 3>{0.5f, 1.5f, 3.0f}));
    EXPECT_EQ(Nastaveni.Mys_Rychlost[1], (std::array<float, 3>{-1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(Nastaveni.Mys_Rychlost[2], (std::array<float, 3>{10.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Nastaveni.Klavesy, (std::array<uint8_t, 10>{65, 66, 67, 68, 69, 70, 71, 72, 73, 74}));
    // 3.0f is 0x40400000; the two bytes present replace its low half: 0x40400001.
    uint32_t bits;
    // memcpy shows the float's bit pattern without breaking the aliasing rules. Numbers in the
    // file are little-endian, so the first two bytes of a float are its low half.
    std::memcpy(&bits, &Nastaveni.Klavesy_Rychlost[0], 4);
    EXPECT_EQ(bits, 0x40400001u);
    // Everything after keeps the defaults start-up put there.
    EXPECT_EQ(Nastaveni.Klavesy_Rychlost[1], 1.0f);
    // Typ_Zobrazeni sits at offset 69 and the fields checked after it lie further on, all past the
    // 51 bytes of the file.
    EXPECT_EQ(Nastaveni.Typ_Zobrazeni, 1);
    EXPECT_EQ(Nastaveni.Zoom_Bodu, 100.0f);
    EXPECT_EQ(Nastaveni.Panely[17], true);
    EXPECT_TRUE(messages().empty());
}

TEST_F(StartupFiles, DefaultSettingsWrittenByHandCheckedOffsets) {
    // Assigned again so that the expected bytes depend on vychoziNastaveni() and not on how
    // start-up was called in SetUp.
    Nastaveni = vychoziNastaveni();  // 1920x1080 without a screen
    ZapisujNastaveni();
    const QByteArray b = readAll(file(kSouborNastaveni));
    // The record is packed with no padding: 69 bytes up to Typ_Zobrazeni, 1 for it, 4 for the
    // resolution, 8 for two floats, 36 for nine colours, 1 for Zavislost_Na_Zoomu, 404 for 101
    // point sizes, 8 for two floats, 2 flags, 16 for four floats, 3 flags, 8 + 8 + 12 + 24 for
    // 32-bit integers and 18 panel flags. The offsets below follow from this sum.
    ASSERT_EQ(b.size(), 622);
    EXPECT_EQ(b.mid(0, 3), hex("030100"));
    // The speeds are three rows of three floats starting at offset 3, so the right button's row
    // begins at 3 + 2·12 = 27.
    EXPECT_EQ(b.mid(27, 12), hex("00004040" "0000803f" "0000803f"));  // right button 3, 1, 1
    EXPECT_EQ(b.mid(39, 10), hex("27252628" "5141585a" "3132"));  // 39 37 38 40 Q A X Z 1 2
    EXPECT_EQ(b.mid(69, 1), hex("01"));
    // Two 16-bit numbers, width first, low byte first: 80 07 is 0x0780.
    EXPECT_EQ(b.mid(70, 4), hex("80073804"));          // 1920 = 0x0780, 1080 = 0x0438
    EXPECT_EQ(b.mid(74, 4), hex("0000a041"));          // 20.0
    EXPECT_EQ(b.mid(82, 4), hex("ffffff00"));          // background white
    EXPECT_EQ(b.mid(118, 1), hex("02"));
    EXPECT_EQ(b.mid(119, 4), hex("00008040"));         // 4.0
    // Point sizes start at 119, so the last of the 101 elements is at 119 + 4·100 = 519. Checking
    // both ends shows that the array has its full length in the file.
    EXPECT_EQ(b.mid(519, 4), hex("00008040"));         // element 100
    // Two neighbouring floats, Velikost_Bodu_Pri_Zoomu and Zoom_Bodu. 0.6 has no exact float, and
    // 0x3F19999A is the nearest one.
    EXPECT_EQ(b.mid(523, 8), hex("9a99193f0000c842"));  // 0.6, 100.0
    EXPECT_EQ(b.mid(531, 2), hex("0001"));
    // The fourth float of Redukce_Hodnoty: 533 + 4·3 = 545.
    EXPECT_EQ(b.mid(545, 4), hex("00409c46"));         // 20000.0
    EXPECT_EQ(b.mid(549, 3), hex("010100"));
    EXPECT_EQ(b.mid(552, 8), hex("32000000" "64000000"));  // 50 %, level 100 (0 dB)
    // The dB values in the remark are not stored. The file holds the level numbers that the
    // built-in dB table gives for them, as 32-bit integers.
    EXPECT_EQ(b.mid(560, 8), hex("32000000" "64000000"));  // levels 50 (-6 dB), 100 (0 dB)
    EXPECT_EQ(b.mid(568, 12), hex("05000000" "06000000" "02000000"));
    // Panel flags take one byte each, 604 + 18 = 622, so they reach exactly to the end of the
    // file.
    EXPECT_EQ(b.mid(604, 18), QByteArray(18, '\x01'));

    // The same record written again gives the same bytes.
    ZapisujNastaveni();
    // Also shows that the writer replaces the file: appending would give 1244 bytes.
    EXPECT_EQ(readAll(file(kSouborNastaveni)), b);
}

TEST_F(StartupFiles, SettingsRoundTripAgainstBuilder) {
    // The values have to stay within the ranges the reader accepts. One outside, such as 2 for
    // Mys_Funkce[1], would be replaced by its default with a warning, and both the field
    // comparisons and the final check for no messages would fail.
    fx::SettingsFile s;
    s.Mys_Funkce = {1, 0, 2};
    // The builder keeps the nine speeds in one flat row while the program has a 3×3 array. Element
    // [b][a] is number 3·b + a, so the right button's X speed is number 6.
    s.Mys_Rychlost = {0.5f, 1, 2, 3, 4, 5, 6, 7, 8.25f};
    s.Klavesy = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    s.Klavesy_Rychlost = {9, 8, 7, 6, 5};
    s.Typ_Zobrazeni = 4;
    s.Rozliseni = {1280, 1024};
    s.Podil_Z = 35.5f;
    s.Vychozi_Zoom = 1.5f;
    s.Barvy = {1, 2, 3, 4, 5, 6, 7, 8, 0x00123456};
    s.Zavislost_Na_Zoomu = 1;
    // Quarters are exact in binary, so the sizes 0 to 25.0 can be compared for equality without a
    // tolerance.
    for (int i = 0; i < 101; ++i) s.Velikost_Bodu[size_t(i)] = float(i) / 4;
    s.Velikost_Bodu_Pri_Zoomu = 0.75f;
    s.Zoom_Bodu = 250;
    s.Redukce = {1, 0};
    s.Redukce_Hodnoty = {2, 30, 40, 50000};
    s.Zamerovani = {0, 1, 1};
    s.Zamerovani_Hodnoty = {75, 42};
    s.AZ_Urovne = {10, 90};
    s.AZ_Vzdalenost = {-1, 0, 7};
    s.AZ_Objem = {1, -2, 3, -4, 5, -6};
    // Alternating flags would expose a shift by one byte, which a row of equal flags would hide.
    s.Panely = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    const QByteArray built = fx::settingsFileBytes(s);
    ASSERT_EQ(built.size(), 622);
    ASSERT_TRUE(saveBytes(file(kSouborNastaveni), built));

    ASSERT_TRUE(CteNastaveni());
    const Nastaveni_Rec& n = Nastaveni;
    EXPECT_EQ(n.Mys_Funkce, s.Mys_Funkce);
    for (int b = 0; b < 3; ++b)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(n.Mys_Rychlost[b][a], s.Mys_Rychlost[size_t(3 * b + a)]);
    EXPECT_EQ(n.Klavesy, s.Klavesy);
    EXPECT_EQ(n.Klavesy_Rychlost, s.Klavesy_Rychlost);
    EXPECT_EQ(n.Typ_Zobrazeni, 4);
    EXPECT_EQ(n.Rozliseni, s.Rozliseni);
    EXPECT_EQ(n.Podil_Z, 35.5f);
    EXPECT_EQ(n.Vychozi_Zoom, 1.5f);
    EXPECT_EQ(n.Barvy, s.Barvy);
    EXPECT_EQ(n.Zavislost_Na_Zoomu, 1);
    EXPECT_EQ(n.Velikost_Bodu, s.Velikost_Bodu);
    EXPECT_EQ(n.Velikost_Bodu_Pri_Zoomu, 0.75f);
    EXPECT_EQ(n.Zoom_Bodu, 250.0f);
    EXPECT_EQ(n.Redukce, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(n.Redukce_Hodnoty, s.Redukce_Hodnoty);
    EXPECT_EQ(n.Zamerovani, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(n.Zamerovani_Hodnoty, s.Zamerovani_Hodnoty);
    EXPECT_EQ(n.AZ_Urovne, s.AZ_Urovne);
    EXPECT_EQ(n.AZ_Vzdalenost, s.AZ_Vzdalenost);
    EXPECT_EQ(n.AZ_Objem, s.AZ_Objem);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(n.Panely[size_t(i)], i % 2 == 0) << i;
    EXPECT_TRUE(messages().empty());

    // Written back: the very bytes the builder made.
    ZapisujNastaveni();
    // Field checks alone could miss a reader and a writer that share the same mistake. The builder
    // lays out the bytes on its own, so equality here ties both directions to the file format.
    EXPECT_EQ(readAll(file(kSouborNastaveni)), built);
}

TEST_F(StartupFiles, ShortAndLongSettingsFiles) {
    fx::SettingsFile s;
    s.AZ_Objem = {11, 12, 13, 14, 15, 16};
    s.Panely.fill(1);
    const QByteArray full = fx::settingsFileBytes(s);

    // 600 bytes: AZ_Objem starts at 580, so 20 bytes fill its elements 0..4.
    Nastaveni.AZ_Objem.fill(77);
    // Start-up sets the panels to true and the file holds true as well, so false can remain only
    // if the reader leaves these flags alone.
    Nastaveni.Panely.fill(false);
    ASSERT_TRUE(saveBytes(file(kSouborNastaveni), full.left(600)));
    ASSERT_TRUE(CteNastaveni());
    // 600 - 580 = 20 bytes make five integers. The sixth keeps the marker 77, which shows that the
    // reader does not clear or default what the file lacks.
    EXPECT_EQ(Nastaveni.AZ_Objem, (std::array<int32_t, 6>{11, 12, 13, 14, 15, 77}));
    EXPECT_EQ(Nastaveni.Panely, (std::array<bool, 18>{}));
    // Offsets 568 to 579 are inside the 600 bytes, so these three come from the file, where the
    // builder left its own defaults.
    EXPECT_EQ(Nastaveni.AZ_Vzdalenost, (std::array<int32_t, 3>{5, 6, 2}));

    // Bytes beyond 622 are ignored.
    ASSERT_TRUE(saveBytes(file(kSouborNastaveni), full + QByteArray(100, '\x07')));
    ASSERT_TRUE(CteNastaveni());
    // The last integer and the last panel flag are the fields nearest the end, so they show that
    // the 100 extra bytes neither shifted nor overwrote anything.
    EXPECT_EQ(Nastaveni.AZ_Objem[5], 16);
    EXPECT_TRUE(Nastaveni.Panely[17]);

    // An empty file changes nothing.
    Nastaveni.Podil_Z = 33;
    ASSERT_TRUE(saveBytes(file(kSouborNastaveni), QByteArray()));
    ASSERT_TRUE(CteNastaveni());
    // CteNastaveni lays the file over whatever Nastaveni holds and does not reset it first. Code
    // that wants defaults for the fields a file lacks must set them before the call, as start-up
    // does.
    EXPECT_EQ(Nastaveni.Podil_Z, 33.0f);
    EXPECT_TRUE(messages().empty());
}

TEST_F(StartupFiles, SettingsValuesOutOfRangeTakeDefaultsWithWarning) {
    struct Case {
        // Serves as the trace label and is also searched for in the warning, so it must be spelled
        // as the reader prints it, index included.
        const char* field;
        // Plain function pointers suffice because the lambdas in the table capture nothing.
        void (*set)(fx::SettingsFile&);
        bool (*isDefault)(const Nastaveni_Rec&);
    };
    // Each row damages one field. Zero, NaN and infinity are separate rows for Zoom_Bodu because
    // one comparison does not catch them all: NaN <= 0 is false, and infinity is positive. Limits
    // can depend on the element, as 2 is valid for Mys_Funkce[2] but not for Mys_Funkce[1].
    // Rozliseni is replaced as a pair: a width of 0 also discards the usable height 768.
    const Case cases[] = {
        {"Zoom_Bodu", [](fx::SettingsFile& s) { s.Zoom_Bodu = 0; },
         [](const Nastaveni_Rec& n) { return n.Zoom_Bodu == 100.0f; }},
        {"Zoom_Bodu", [](fx::SettingsFile& s) { s.Zoom_Bodu = std::numeric_limits<float>::quiet_NaN(); },
         [](const Nastaveni_Rec& n) { return n.Zoom_Bodu == 100.0f; }},
        {"Zoom_Bodu", [](fx::SettingsFile& s) { s.Zoom_Bodu = std::numeric_limits<float>::infinity(); },
         [](const Nastaveni_Rec& n) { return n.Zoom_Bodu == 100.0f; }},
        {"Vychozi_Zoom", [](fx::SettingsFile& s) { s.Vychozi_Zoom = -1; },
         [](const Nastaveni_Rec& n) { return n.Vychozi_Zoom == 1.0f; }},
        {"Typ_Zobrazeni", [](fx::SettingsFile& s) { s.Typ_Zobrazeni = 0; },
         [](const Nastaveni_Rec& n) { return n.Typ_Zobrazeni == 1; }},
        {"Typ_Zobrazeni", [](fx::SettingsFile& s) { s.Typ_Zobrazeni = 6; },
         [](const Nastaveni_Rec& n) { return n.Typ_Zobrazeni == 1; }},
        {"Mys_Funkce[0]", [](fx::SettingsFile& s) { s.Mys_Funkce[0] = 4; },
         [](const Nastaveni_Rec& n) { return n.Mys_Funkce[0] == 3; }},
        // The wheel has only two functions.
        {"Mys_Funkce[1]", [](fx::SettingsFile& s) { s.Mys_Funkce[1] = 2; },
         [](const Nastaveni_Rec& n) { return n.Mys_Funkce[1] == 1; }},
        {"Mys_Funkce[2]", [](fx::SettingsFile& s) { s.Mys_Funkce[2] = 255; },
         [](const Nastaveni_Rec& n) { return n.Mys_Funkce[2] == 0; }},
        {"Podil_Z", [](fx::SettingsFile& s) { s.Podil_Z = 100; },
         [](const Nastaveni_Rec& n) { return n.Podil_Z == 20.0f; }},
        {"Rozliseni", [](fx::SettingsFile& s) { s.Rozliseni = {0, 768}; },
         [](const Nastaveni_Rec& n) { return n.Rozliseni == std::array<uint16_t, 2>{1920, 1080}; }},
        {"AZ_Urovne[1]", [](fx::SettingsFile& s) { s.AZ_Urovne[1] = 101; },
         [](const Nastaveni_Rec& n) { return n.AZ_Urovne[1] == 100; }},
        {"Zamerovani_Hodnoty[1]", [](fx::SettingsFile& s) { s.Zamerovani_Hodnoty[1] = 0; },
         [](const Nastaveni_Rec& n) { return n.Zamerovani_Hodnoty[1] == 100; }},
        // Values that are not numbers: the right button's X speed defaults to 3, the zoom
        // key speed to 1, point sizes to 4, the minimum point count to 20000.
        {"Mys_Rychlost[2][0]", [](fx::SettingsFile& s) { s.Mys_Rychlost[6] = std::numeric_limits<float>::quiet_NaN(); },
         [](const Nastaveni_Rec& n) { return n.Mys_Rychlost[2][0] == 3.0f; }},
        {"Klavesy_Rychlost[4]", [](fx::SettingsFile& s) { s.Klavesy_Rychlost[4] = std::numeric_limits<float>::infinity(); },
         [](const Nastaveni_Rec& n) { return n.Klavesy_Rychlost[4] == 1.0f; }},
        {"Velikost_Bodu[50]", [](fx::SettingsFile& s) { s.Velikost_Bodu[50] = -std::numeric_limits<float>::infinity(); },
         [](const Nastaveni_Rec& n) { return n.Velikost_Bodu[50] == 4.0f; }},
        {"Redukce_Hodnoty[3]", [](fx::SettingsFile& s) { s.Redukce_Hodnoty[3] = std::numeric_limits<float>::quiet_NaN(); },
         [](const Nastaveni_Rec& n) { return n.Redukce_Hodnoty[3] == 20000.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Messages pile up across the rows, and the check below wants exactly one for each row.
        recordingUi().messages.clear();
        fx::SettingsFile s;
        // Differs from the default 5, 6, 2, so the last check in the loop can tell values read
        // from the file from values put back by a fallback.
        s.AZ_Vzdalenost = {9, 8, 7};
        c.set(s);
        // Each row writes a complete file, which overwrites every field, so Nastaveni needs no
        // reset between rows.
        ASSERT_TRUE(saveBytes(file(kSouborNastaveni), fx::settingsFileBytes(s)));
        ASSERT_TRUE(CteNastaveni());
        EXPECT_TRUE(c.isDefault(Nastaveni));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].kind, MessageKind::Warning);
        EXPECT_TRUE(messages()[0].text.contains(QString::fromLatin1(c.field))) << messages()[0].text.toStdString();
        // The rest of the file was taken as it is.
        EXPECT_EQ(Nastaveni.AZ_Vzdalenost, (std::array<int32_t, 3>{9, 8, 7}));
    }
}

// ---- Levels --------------------------------------------------------------------------

TEST_F(StartupFiles, LevelsRoundTripAndShortFile) {
    const fx::LevelsFile l;  // calibration 50, dB = 20·log10(i/50) to 0.1 dB, Dn = 2i/50
    const QByteArray built = fx::levelsFileBytes(l);
    // 1 byte for the calibration level, 4 for the base reflector, then dB, Dn and Barva with 100
    // four-byte values each: 5 + 3·400 = 1205. The arrays start at offsets 5, 405 and 805.
    ASSERT_EQ(built.size(), 1205);
    ASSERT_TRUE(saveBytes(file(kSouborUrovne), built));
    ASSERT_TRUE(CteUrovne());
    EXPECT_EQ(Urovne.Uroven_Kalibrace, 50);
    EXPECT_EQ(Urovne.Zakladni_Vada, 2.0f);
    EXPECT_EQ(Urovne.dB, l.dB);
    EXPECT_EQ(Urovne.Dn, l.Dn);
    EXPECT_EQ(Urovne.Barva, l.Barva);
    // Levels count from 1 and arrays from 0, so level 25 is element 24. The same shift applies to
    // all three arrays.
    EXPECT_FLOAT_EQ(Urovne.dB[24], -6.0f);  // 20·log10(25/50) = -6.02 → -6.0
    EXPECT_FLOAT_EQ(Urovne.Dn[99], 4.0f);   // 2 · 100/50
    ZapisujUrovne();
    EXPECT_EQ(readAll(file(kSouborUrovne)), built);

    // Five bytes (calibration level 30, base reflector 3.0) are no level table: the file is
    // damaged and the built-in table stays whole.
    Urovne = vychoziUrovne();
    ASSERT_TRUE(saveBytes(file(kSouborUrovne), hex("1e" "00004040")));
    // Unlike a short settings file, a short levels file is refused as a whole. Both values in it
    // are complete and in range, yet neither 30 nor 3.0 is taken, and the result is false.
    EXPECT_FALSE(CteUrovne());
    EXPECT_EQ(Urovne.Uroven_Kalibrace, 80);
    EXPECT_EQ(Urovne.Zakladni_Vada, 2.0f);
    EXPECT_EQ(Urovne.dB[99], 0.0f);
    EXPECT_EQ(Urovne.Barva[0], 0x00FF0000u);
    ASSERT_EQ(messages().size(), 1u);
    // The text is compared in full because it carries the path, the actual size and the smallest
    // accepted size.
    EXPECT_EQ(messages()[0].text, QStringLiteral("Soubor „%1“ je poškozený: má 5 bajtů, soubor tohoto druhu nejméně 1205. "
                                                 "Nic z něj se nečte.\nPoužijí se výchozí hodnoty.")
                                      .arg(file(kSouborUrovne)));
}

TEST_F(StartupFiles, CalibrationLevelOutOfRangeTakesDefault) {
    // The valid range is 1 to 100. 0 and 101 are its nearest neighbours outside, and 255 is the
    // largest value the byte can hold.
    for (uint8_t bad : {uint8_t(0), uint8_t(101), uint8_t(255)}) {
        recordingUi().messages.clear();
        fx::LevelsFile l;
        l.Uroven_Kalibrace = bad;
        ASSERT_TRUE(saveBytes(file(kSouborUrovne), fx::levelsFileBytes(l)));
        ASSERT_TRUE(CteUrovne());
        EXPECT_EQ(Urovne.Uroven_Kalibrace, 80);
        // Replacing the calibration level leaves the tables alone. The file's dB values stay
        // relative to level 50, so level 80 still reads 20·log10(80/50) = 4.1 dB and not 0.
        EXPECT_EQ(Urovne.dB, l.dB);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].kind, MessageKind::Warning);
        EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("Uroven_Kalibrace")));
    }
}

// A level table of finite numbers is the user's, in any order and of any magnitude: it
// loads without a word and is used as it stands.
TEST_F(StartupFiles, UsableLevelsLoadWithoutAWord) {
    const QString p = file(kSouborUrovne);
    struct Pripad {
        const char* co;
        // Applied to the builder's regular table just before it is written, so each row states
        // only its difference from that table.
        std::function<void(fx::LevelsFile&)> zmen;
    };
    // The rows hold finite but unusual values: tables that do not rise steadily, levels that share
    // one dB, extreme magnitudes, negative sizes. In the second row level 60 already rounds to 1.6
    // dB (20·log10(60/50) = 1.58), so three levels have the same value. A range or order check
    // added to the reader would break these rows.
    const Pripad pripady[] = {
        {"level 30 dips to -40 dB", [](fx::LevelsFile& l) { l.dB[29] = -40; }},
        {"levels 60 to 62 at 1.6 dB, level 70 at -10 dB again (level 16's)",
         [](fx::LevelsFile& l) { l.dB[60] = l.dB[61] = 1.6f, l.dB[69] = -10.0f; }},
        {"-154.64 dB at level 1, 154.64 dB at level 100",
         [](fx::LevelsFile& l) { l.dB[0] = -154.64f, l.dB[99] = 154.64f, l.Dn[0] = 2.7228e-4f, l.Dn[99] = 14691.0f; }},
        {"Dn of -1 and 3e6 mm", [](fx::LevelsFile& l) { l.Dn[4] = -1, l.Dn[9] = 3e6f; }},
        {"reflector -0.5 mm", [](fx::LevelsFile& l) { l.Zakladni_Vada = -0.5f; }},
        {"reflector 25 mm", [](fx::LevelsFile& l) { l.Zakladni_Vada = 25.0f; }},
        {"colours with a highest byte", [](fx::LevelsFile& l) { l.Barva[2] = 0xFF0000FFu, l.Barva[3] = 0x01000000u; }},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.co);
        recordingUi().messages.clear();
        // The built-in table has calibration level 80 and the file has 50, so the checks below
        // cannot pass on values left from the previous row.
        Urovne = vychoziUrovne();
        fx::LevelsFile l;  // calibration 50, dB = 20·log10(i/50) to 0.1 dB, Dn = 2i/50
        c.zmen(l);
        ASSERT_TRUE(saveBytes(p, fx::levelsFileBytes(l)));
        ASSERT_TRUE(CteUrovne());
        // gtest evaluates the streamed part after a failure, and then the list has at least one
        // element, so messages()[0] is not reached on an empty list.
        EXPECT_TRUE(messages().empty()) << messages()[0].text.toStdString();
        EXPECT_EQ(Urovne.Uroven_Kalibrace, 50);
        EXPECT_EQ(Urovne.Zakladni_Vada, l.Zakladni_Vada);
        EXPECT_EQ(Urovne.dB, l.dB);
        EXPECT_EQ(Urovne.Dn, l.Dn);
        EXPECT_EQ(Urovne.Barva, l.Barva);
    }

    // The whole start-up, as the program starts in that folder.
    fx::LevelsFile l;
    l.dB[0] = -154.64f;
    l.dB[69] = -10.0f;
    ASSERT_TRUE(saveBytes(p, fx::levelsFileBytes(l)));
    // Runs the start-up through the vmdump tool. The outcome is seen as an exit code and JSON, and
    // the messages raised during start-up are listed in that JSON.
    const VmdumpRun r = runVmdumpTool({QStringLiteral("--progdir"), dir.path(), QStringLiteral("levels")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject o = r.json();
    EXPECT_TRUE(o.value(QStringLiteral("messages")).toArray().isEmpty()) << r.out.constData();
    const QJsonArray dB = o.value(QStringLiteral("Urovne")).toObject().value(QStringLiteral("dB")).toArray();
    // JSON numbers come back as double, and -154.64 as a double differs from -154.64f. Narrowing
    // to float makes them comparable, while -10.0 and 6.0 are exact in both types.
    EXPECT_EQ(float(dB[0].toDouble()), -154.64f);
    EXPECT_EQ(dB[69].toDouble(), -10.0);
    EXPECT_EQ(dB[99].toDouble(), 6.0);  // 20·log10(100/50) to 0.1 dB
}

// A value that cannot be used (no finite number) takes its built-in one, level by level;
// the rest of the file is kept, and one warning names what was damaged.
TEST_F(StartupFiles, DamagedLevelsAreMendedWithOneWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const QString p = file(kSouborUrovne);
    struct Pripad {
        const char* co;
        // std::function is needed here because the lambdas capture nan and inf by reference, which
        // a plain function pointer cannot hold.
        std::function<void(fx::LevelsFile&)> poskod;
        const char* zprava;  // after "Soubor „…“: "
    };
    // The warning names the first damaged value by its level, counted from 1, and adds a count
    // when there is more than one. Dn[4] and Dn[7] are damaged, so it says level 5 and a count of
    // 2. With dB[99] alone it says level 100 and gives no count.
    const Pripad pripady[] = {
        {"dB not numbers", [&](fx::LevelsFile& l) { l.dB.fill(nan); },
         "hodnota nan pole dB úrovně 1 není konečné číslo (počet takových hodnot: 100), "
         "tyto úrovně dostanou vestavěné hodnoty dB."},
        {"dB infinite at level 100", [&](fx::LevelsFile& l) { l.dB[99] = inf; },
         "hodnota inf pole dB úrovně 100 není konečné číslo, tyto úrovně dostanou vestavěné hodnoty dB."},
        {"reflector infinite", [&](fx::LevelsFile& l) { l.Zakladni_Vada = inf; },
         "hodnota inf pole Zakladni_Vada není konečné číslo, použije se 2."},
        {"Dn", [&](fx::LevelsFile& l) { l.Dn[4] = -inf, l.Dn[7] = nan; },
         "hodnota -inf pole Dn úrovně 5 není konečné číslo (počet takových hodnot: 2), "
         "tyto hodnoty se vypočtou ze základní náhradní vady."},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.co);
        recordingUi().messages.clear();
        // Without the reset, values mended in the previous row could pass for values read in this
        // one.
        Urovne = vychoziUrovne();
        fx::LevelsFile l;  // calibration 50, dB = 20·log10(i/50) to 0.1 dB, Dn = 2i/50
        c.poskod(l);
        ASSERT_TRUE(saveBytes(p, fx::levelsFileBytes(l)));
        ASSERT_TRUE(CteUrovne());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].kind, MessageKind::Warning);
        EXPECT_EQ(messages()[0].text, QStringLiteral("Soubor „%1“: ").arg(p) + QString::fromUtf8(c.zprava));
        EXPECT_EQ(Urovne.Uroven_Kalibrace, 50);
    }

    // The mended values, by hand. The built-in dB table: 20·log10(i/100).
    const auto nacti = [&](const std::function<void(fx::LevelsFile&)>& poskod) {
        // Writes a damaged file, loads it over a fresh built-in table and returns the builder's
        // record, so the caller can compare the untouched fields. The checks inside are EXPECT,
        // since ASSERT leaves its function with a bare return and this lambda returns a value.
        fx::LevelsFile l;
        poskod(l);
        EXPECT_TRUE(saveBytes(p, fx::levelsFileBytes(l)));
        Urovne = vychoziUrovne();
        EXPECT_TRUE(CteUrovne());
        return l;
    };
    fx::LevelsFile l = nacti([&](fx::LevelsFile& f) { f.dB.fill(nan); });
    // Level 1 of the built-in table: 20·log10(1/100) = -40.
    EXPECT_FLOAT_EQ(Urovne.dB[0], -40.0f);
    EXPECT_NEAR(Urovne.dB[49], -6.0206f, 1e-4);
    EXPECT_EQ(Urovne.dB[99], 0.0f);
    EXPECT_EQ(Urovne.Dn, l.Dn);  // Dn of the file kept
    EXPECT_EQ(Urovne.Barva, l.Barva);
    // Only the damaged level: the user's dip at level 30 stays, level 100 takes 0 dB.
    l = nacti([&](fx::LevelsFile& f) { f.dB[99] = inf, f.dB[29] = -40; });
    // The replacement comes from the built-in scale, where level 100 is 0 dB. It is not fitted to
    // the file's scale, where the same level was 6 dB and its neighbour keeps 5.9.
    EXPECT_EQ(Urovne.dB[99], 0.0f);
    EXPECT_EQ(Urovne.dB[29], -40.0f);
    EXPECT_EQ(Urovne.dB[98], 5.9f);  // 20·log10(99/50) = 5.93 → 5.9, the file's
    l = nacti([&](fx::LevelsFile& f) { f.Zakladni_Vada = nan; });
    EXPECT_EQ(Urovne.Zakladni_Vada, 2.0f);
    // A mended base reflector does not cause the dB table to be recalculated or replaced.
    EXPECT_EQ(Urovne.dB, l.dB);
    // Dn by the rule, 2 · 1.059254^(dB − dB[50] = 0): level 5 at -20 dB, level 8 at -15.9 dB.
    l = nacti([&](fx::LevelsFile& f) { f.Dn[4] = -inf, f.Dn[7] = nan; });
    // 1.059254 is about 10^(1/40), so 20 dB below calibration gives 2·10^(-0.5) = 0.6325. The
    // exponent uses the file's own dB values and calibration level 50, not the built-in ones.
    EXPECT_FLOAT_EQ(Urovne.Dn[4], 0.63245225f);
    // Level 8 has 20·log10(8/50) = -15.92, stored as -15.9, and 2·10^(-15.9/40) = 0.8008. The
    // rounded value from the file goes into the rule.
    EXPECT_FLOAT_EQ(Urovne.Dn[7], 0.80080765f);
    // Level 6 lies between the two damaged ones and keeps its value, so Dn is mended level by
    // level and not recalculated as a table.
    EXPECT_FLOAT_EQ(Urovne.Dn[5], 0.24f);  // 2 · 6/50, as the file holds it
    // A dB so far from the calibration level's that the rule gives no number: the built-in
    // Dn of level 5, about 2·sqrt(5/80) = 0.5.
    l = nacti([&](fx::LevelsFile& f) { f.dB[4] = 1e30f, f.Dn[4] = nan; });
    // 1e30 is a finite number, so the reader keeps it. The power 1.059254^1e30 overflows, and that
    // is what leads to the built-in Dn in the next check.
    EXPECT_EQ(Urovne.dB[4], 1e30f);
    EXPECT_NEAR(Urovne.Dn[4], 0.5f, 1e-4);
}

// Bytes at random, 1205 of them: one warning naming every damaged field, the rest as the
// bytes hold it, and levels the program can use.
TEST_F(StartupFiles, RandomLevelsFileGivesSoundLevels) {
    QByteArray b(fx::kLevelsFileSize, '\0');
    // The seed is fixed, so the bytes look random but are the same in each run, and a failure can
    // be repeated. The unsigned arithmetic wraps at 32 bits by definition.
    uint32_t x = 12345;
    for (char& c : b) {
        x = x * 1103515245u + 12345u;
        // Takes the top byte because the low bits of such a generator repeat after very short
        // periods.
        c = char(x >> 24);
    }
    // From here chosen bytes are overwritten, so the damage the test relies on does not depend on
    // what the generator produced. The four bytes of a float go in low byte first: 00 00 C0 7F is
    // 0x7FC00000.
    b[0] = char(200);                                     // calibration level 200 %
    b[1] = 0, b[2] = 0, b[3] = char(0xC0), b[4] = char(0x7F);  // reflector: a NaN
    b[25] = 0, b[26] = 0, b[27] = char(0x80), b[28] = char(0x7F);  // dB[6] (5 + 4·5): +inf
    b[433] = 0, b[434] = 0, b[435] = char(0xC0), b[436] = char(0xFF);  // Dn[8] (405 + 4·7): a NaN
    b[805 + 3] = char(0x80);                              // Barva[1]: highest byte 0x80
    ASSERT_TRUE(saveBytes(file(kSouborUrovne), b));
    ASSERT_TRUE(CteUrovne());
    // Four kinds of damage still give a single message, so the reader gathers its findings for the
    // whole file before it reports.
    ASSERT_EQ(messages().size(), 1u);
    const QString t = messages()[0].text;
    // Dn is looked for without a level number because the warning names the first damaged level,
    // and the random bytes may hold an unusable Dn below the one planted at level 8.
    for (const char* pole : {"pole Uroven_Kalibrace", "pole Zakladni_Vada", "pole dB úrovně 6", "pole Dn"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(pole))) << pole << ": " << t.toStdString();
    // A set highest byte in a colour does not count as damage. The colour is stored as it is,
    // which the comparison with barva1 confirms.
    EXPECT_FALSE(t.contains(QStringLiteral("Barva"))) << t.toStdString();
    EXPECT_EQ(Urovne.Uroven_Kalibrace, 80);
    EXPECT_EQ(Urovne.Zakladni_Vada, 2.0f);
    EXPECT_NEAR(Urovne.dB[5], -24.437f, 1e-3);  // built-in: 20·log10(6/100)
    // Covers mended levels too: where a dB is huge, the Dn rule can overflow, and the result must
    // still be a finite number.
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(std::isfinite(Urovne.dB[size_t(i)])) << i;
        EXPECT_TRUE(std::isfinite(Urovne.Dn[size_t(i)])) << i;
    }
    uint32_t barva1;
    // Offset 805 is not a multiple of four, so the value is copied out and not read through a cast
    // pointer.
    std::memcpy(&barva1, b.constData() + 805, 4);
    EXPECT_EQ(Urovne.Barva[0], barva1);
    EXPECT_GE(barva1, 0x80000000u);
    // What was mended is sound: written and read again, no word.
    recordingUi().messages.clear();
    ZapisujUrovne();
    ASSERT_TRUE(CteUrovne());
    EXPECT_TRUE(messages().empty());
}

// A plain TEST, since vychoziUrovne() returns a record and needs neither the folder nor the global
// state.
TEST(DefaultLevels, ReflectorRuleAndPalette) {
    const Urovne_Rec u = vychoziUrovne();
    EXPECT_EQ(u.Uroven_Kalibrace, 80);
    EXPECT_EQ(u.Zakladni_Vada, 2.0f);
    EXPECT_FLOAT_EQ(u.dB[0], -40.0f);         // 20·log10(1/100)
    EXPECT_NEAR(u.dB[49], -6.0206f, 1e-4);    // 20·log10(0.5)
    EXPECT_EQ(u.dB[99], 0.0f);
    // 1.059254 is about 10^(1/40), so Dn(i) ≈ 2·sqrt(i/80):
    EXPECT_FLOAT_EQ(u.Dn[79], 2.0f);          // the calibration level itself
    // Near and not equal: the constant is 10^(1/40) rounded to six decimals, so the square root
    // holds to about four places. At the calibration level the exponent is 0 and the result is
    // exact.
    EXPECT_NEAR(u.Dn[19], 1.0f, 1e-4);        // 2·sqrt(20/80) = 1
    EXPECT_NEAR(u.Dn[99], 2.23607f, 1e-4);    // 2·sqrt(100/80)
    EXPECT_NEAR(u.Dn[0], 0.223607f, 1e-5);    // 2·sqrt(1/80)
    EXPECT_EQ(u.Barva[0], 0x00FF0000u);       // level 1 blue
    // Colours hold red in the lowest byte and blue in the third, so 0x000000FF is red and
    // 0x00FF0000 is blue, the reverse of the usual RRGGBB notation.
    EXPECT_EQ(u.Barva[99], 0x000000FFu);      // level 100 red
    // Every level has a colour of its own.
    for (int i = 0; i < 100; ++i)
        for (int j = i + 1; j < 100; ++j) EXPECT_NE(u.Barva[size_t(i)], u.Barva[size_t(j)]) << i << " " << j;
}

// ---- Report header -------------------------------------------------------------------

TEST_F(StartupFiles, LoginAppAnnotatedByHandBothWays) {
    // Each text is a length byte followed by that many UTF-16 code units, low byte first, with no
    // terminator. Blok is one byte and Datum is an 8-byte double. The record has no fixed offsets:
    // a wrong length in one text shifts every field after it.
    const QByteArray bytes =
        hex("02" "4100" "6200"          // JE "Ab"
            "03"                        // Blok 3
            "01" "0d01"                 // Jmeno "č" (U+010D)
            "000000000000f83f"          // Datum 1.5
            "01" "2c67"                 // Zkousena_cast U+672C, not in Windows-1250
            "00"                        // UT_Pristroj ""
            "02" "5800" "5900");        // Manipulator "XY"
    ASSERT_TRUE(saveBytes(file(kSouborLoginApp), bytes));
    ASSERT_TRUE(CteLoginApp());
    const Hlavicka_Zaznamu_Rec& h = Hlavicka_Zaznamu;
    EXPECT_EQ(h.JE, QStringLiteral("Ab"));
    EXPECT_EQ(h.Blok, 3);
    EXPECT_EQ(h.Jmeno, QStringLiteral("č"));
    EXPECT_EQ(h.Datum, 1.5);
    EXPECT_EQ(h.Zkousena_cast, QString(QChar(0x672C)));
    EXPECT_EQ(h.UT_Pristroj, QString());
    EXPECT_EQ(h.Manipulator, QStringLiteral("XY"));

    // The writer gives the same bytes back.
    QFile::remove(file(kSouborLoginApp));
    // The old file was removed first, so a writer that did nothing would leave readAll with an
    // empty array and could not pass on the bytes the test had saved.
    ZapisujLoginApp();
    EXPECT_EQ(readAll(file(kSouborLoginApp)), bytes);
}

TEST_F(StartupFiles, LoginAppEmptyTextsIs14Bytes) {
    fx::LoginFile f;
    f.JE = f.Jmeno = f.Zkousena_cast = f.UT_Pristroj = f.Manipulator = QString();
    f.Blok = 7;
    f.Datum = 44270.5;
    const QByteArray b = fx::loginFileBytes(f);
    // The smallest complete file: five length bytes of 0, one byte for Blok and eight for Datum.
    ASSERT_EQ(b.size(), 14);
    ASSERT_TRUE(saveBytes(file(kSouborLoginApp), b));
    // A leftover text that must vanish. A length of 0 means an empty text and has to overwrite the
    // field, which differs from a field missing at the end of the file.
    Hlavicka_Zaznamu.JE = QStringLiteral("staré");
    ASSERT_TRUE(CteLoginApp());
    EXPECT_TRUE(Hlavicka_Zaznamu.JE.isEmpty());
    EXPECT_TRUE(Hlavicka_Zaznamu.Manipulator.isEmpty());
    EXPECT_EQ(Hlavicka_Zaznamu.Blok, 7);
    EXPECT_EQ(Hlavicka_Zaznamu.Datum, 44270.5);
    ZapisujLoginApp();
    EXPECT_EQ(readAll(file(kSouborLoginApp)), b);
}

TEST_F(StartupFiles, LoginAppLongLengthPerField) {
    // A 300-character text in one field keeps the field's first characters, consumes all
    // 300 and the following fields still read correctly.
    QString longText;
    // The letters cycle with period 26, so a text cut from the wrong position would differ from
    // the expected beginning.
    for (int i = 0; i < 300; ++i) longText.append(QChar(u'a' + i % 26));
    // Pairs the same field in the builder's record and the program's record through member
    // pointers, so one loop body serves all five texts.
    struct Case {
        const char* field;
        QString fx::LoginFile::*member;
        QString Hlavicka_Zaznamu_Rec::*record;
        // The most characters the program keeps for the field. The file may hold more.
        int max;
    };
    const Case cases[] = {
        {"JE", &fx::LoginFile::JE, &Hlavicka_Zaznamu_Rec::JE, 10},
        {"Jmeno", &fx::LoginFile::Jmeno, &Hlavicka_Zaznamu_Rec::Jmeno, 20},
        {"Zkousena_cast", &fx::LoginFile::Zkousena_cast, &Hlavicka_Zaznamu_Rec::Zkousena_cast, 10},
        {"UT_Pristroj", &fx::LoginFile::UT_Pristroj, &Hlavicka_Zaznamu_Rec::UT_Pristroj, 15},
        {"Manipulator", &fx::LoginFile::Manipulator, &Hlavicka_Zaznamu_Rec::Manipulator, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        fx::LoginFile f;  // JE "EDU", Blok 1, Jmeno "Novák", ..., Manipulator "TORV"
        f.Blok = 9;
        f.*c.member = longText;
        // 300 does not fit into the one-byte length, so the builder has to use the longer escape
        // form of the count.
        ASSERT_TRUE(saveBytes(file(kSouborLoginApp), fx::loginFileBytes(f)));
        nulujHlavickuZaznamu(Hlavicka_Zaznamu);
        ASSERT_TRUE(CteLoginApp());
        EXPECT_EQ(Hlavicka_Zaznamu.*c.record, longText.left(c.max));
        // Blok follows JE and Datum follows Jmeno. If the reader had consumed only the characters
        // it keeps, the rest of the long text would be taken for these fields.
        EXPECT_EQ(Hlavicka_Zaznamu.Blok, 9);
        EXPECT_EQ(Hlavicka_Zaznamu.Datum, 44270.5);
        // The last text shows that the position is right to the end of the record. It is skipped
        // when it is the long text itself.
        if (c.member != &fx::LoginFile::Manipulator) {
            EXPECT_EQ(Hlavicka_Zaznamu.Manipulator, QStringLiteral("TORV"));
        }
        if (c.member != &fx::LoginFile::JE) {
            EXPECT_EQ(Hlavicka_Zaznamu.JE, QStringLiteral("EDU"));
        }
    }
    // The escape with a short count is accepted too.
    fx::LoginFile f;
    // Makes the builder use the escape form for short texts as well, where one length byte would
    // have been enough.
    f.longLengths = true;
    ASSERT_TRUE(saveBytes(file(kSouborLoginApp), fx::loginFileBytes(f)));
    ASSERT_TRUE(CteLoginApp());
    EXPECT_EQ(Hlavicka_Zaznamu.Jmeno, QStringLiteral("Novák"));
    EXPECT_EQ(Hlavicka_Zaznamu.UT_Pristroj, QStringLiteral("MP2"));
}

TEST_F(StartupFiles, LoginAppTruncatedKeepsTheRest) {
    // JE "EDU", Blok 4, then Jmeno announces 5 characters but only "No" is there.
    const QByteArray bytes = hex("03" "450044005500" "04" "05" "4e006f00");
    nulujHlavickuZaznamu(Hlavicka_Zaznamu);
    // Datum and Manipulator lie behind the cut, so they get markers that must survive the read.
    Hlavicka_Zaznamu.Datum = 100.25;
    Hlavicka_Zaznamu.Manipulator = QStringLiteral("M");
    ASSERT_TRUE(saveBytes(file(kSouborLoginApp), bytes));
    ASSERT_TRUE(CteLoginApp());
    EXPECT_EQ(Hlavicka_Zaznamu.JE, QStringLiteral("EDU"));
    EXPECT_EQ(Hlavicka_Zaznamu.Blok, 4);
    // Five characters are announced but four bytes remain, which is two UTF-16 units. The reader
    // keeps them as the text and still returns true.
    EXPECT_EQ(Hlavicka_Zaznamu.Jmeno, QStringLiteral("No"));
    EXPECT_EQ(Hlavicka_Zaznamu.Datum, 100.25);
    EXPECT_EQ(Hlavicka_Zaznamu.Manipulator, QStringLiteral("M"));
}

TEST_F(StartupFiles, LoginAppWriterCutsTextsToTheirFields) {
    Hlavicka_Zaznamu.JE = QStringLiteral("0123456789AB");  // 12 characters, field of 10
    Hlavicka_Zaznamu.Jmeno = QString(25, QChar(u'x'));
    Hlavicka_Zaznamu.Zkousena_cast = Hlavicka_Zaznamu.UT_Pristroj = Hlavicka_Zaznamu.Manipulator = QString();
    Hlavicka_Zaznamu.Blok = 2;
    Hlavicka_Zaznamu.Datum = 0;
    ZapisujLoginApp();
    const QByteArray b = readAll(file(kSouborLoginApp));
    // 1 + 2·10 + 1 + 1 + 2·20 + 8 + 1 + 1 + 1 = 74
    ASSERT_EQ(b.size(), 74);
    // JE takes its length byte and 20 bytes of text, offsets 0 to 20, Blok is at 21, so the length
    // of Jmeno is at 22. The lengths written are those after the cut, 10 and 20, not 12 and 25.
    EXPECT_EQ(uint8_t(b[0]), 10);
    EXPECT_EQ(uint8_t(b[22]), 20);
}

// The report header's texts hold their fields' length in characters: one outside the basic
// plane ("😀", D83D DE00) takes two code units of the file and is kept or cut whole, so a
// header with it opens again as it was written and no file gets half of it.
TEST_F(StartupFiles, LoginAppKeepsCharactersOutsideTheBasicPlaneWhole) {
    // The length byte counts UTF-16 units while the field limit counts characters. In the first
    // row nine digits and one emoji are 10 characters but 11 units, so the length is 0b. In the
    // second the emoji is the eleventh character and goes whole, leaving 0a. In the third a lone
    // half of a pair is written as the replacement character FFFD.
    const struct {
        QString JE;          // set before the write, 10 characters at most
        QString Manipulator; // 15 at most
        // Hex of the length byte and the code units. It is compared with the beginning of the
        // file, since JE is the first field.
        const char* je;      // the JE field as written
        QString jeZpet;
        QString manipulatorZpet;
    } pripady[] = {
        {QStringLiteral("123456789😀"), QStringLiteral("M"), "0b" "3100" "3200" "3300" "3400" "3500" "3600" "3700" "3800" "3900" "3dd8" "00de",
         QStringLiteral("123456789😀"), QStringLiteral("M")},
        {QStringLiteral("1234567890😀"), QStringLiteral("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"),
         "0a" "3100" "3200" "3300" "3400" "3500" "3600" "3700" "3800" "3900" "3000",
         QStringLiteral("1234567890"), QStringLiteral("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀")},
        {QStringLiteral("a") + QChar(0xD83D), QString(), "02" "6100" "fdff", QStringLiteral("a") + QChar(0xFFFD), QString()},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.je);
        nulujHlavickuZaznamu(Hlavicka_Zaznamu);
        Hlavicka_Zaznamu.JE = p.JE;
        Hlavicka_Zaznamu.Manipulator = p.Manipulator;
        ZapisujLoginApp();
        const QByteArray b = readAll(file(kSouborLoginApp));
        EXPECT_TRUE(b.startsWith(hex(p.je))) << b.toHex().toStdString();
        // Clears the record between writing and reading, so the texts compared below can come only
        // from the file.
        nulujHlavickuZaznamu(Hlavicka_Zaznamu);
        ASSERT_TRUE(CteLoginApp());
        EXPECT_EQ(Hlavicka_Zaznamu.JE, p.jeZpet);
        EXPECT_EQ(Hlavicka_Zaznamu.Manipulator, p.manipulatorZpet);
    }
    // Read from a file another writer made: the field's ten characters whole, the
    // eleventh dropped whole.
    const QByteArray cizi = hex("0d" "3100" "3200" "3300" "3400" "3500" "3600" "3700" "3800" "3900" "3dd8" "00de" "3dd8" "00de"
                                "02" "00" "0000000000000000" "00" "00" "00");
    // The length 0d is 13 units: nine digits and two emoji of two units each, together 11
    // characters for a field of 10.
    ASSERT_TRUE(saveBytes(file(kSouborLoginApp), cizi));
    ASSERT_TRUE(CteLoginApp());
    EXPECT_EQ(Hlavicka_Zaznamu.JE, QStringLiteral("123456789😀"));
    // Blok comes directly after the 13 units, so the value 2 shows that the dropped emoji was
    // still consumed in full.
    EXPECT_EQ(Hlavicka_Zaznamu.Blok, 2);
}

// ---- Start-up ------------------------------------------------------------------------

TEST_F(StartupFiles, MissingFilesGiveDefaultsQuietly) {
    InicializujProgram(dir.path(), 1600, 900);
    EXPECT_EQ(SPUB_PROG.CeleCestaProgram, dir.path());
    EXPECT_EQ(Nastaveni.Mys_Funkce, (std::array<uint8_t, 3>{3, 1, 0}));
    // With no settings file the default resolution is the screen size passed to start-up, not the
    // fixed 1920x1080.
    EXPECT_EQ(Nastaveni.Rozliseni, (std::array<uint16_t, 2>{1600, 900}));
    EXPECT_EQ(Nastaveni.Panely, (std::array<bool, 18>{true, true, true, true, true, true, true, true, true, true, true,
                                                      true, true, true, true, true, true, true}));
    // Built-in levels: 0 dB is level 100; -6 dB lies between level 50 (-6.02) and 51 (-5.85).
    EXPECT_EQ(Nastaveni.Zamerovani_Hodnoty, (std::array<int32_t, 2>{50, 100}));
    // Level 50 misses -6 dB by 0.02 and level 51 by 0.15, and the closer one is the result. Level
    // 100 is exactly 0 dB.
    EXPECT_EQ(Nastaveni.AZ_Urovne, (std::array<int32_t, 2>{50, 100}));
    EXPECT_EQ(Urovne.Uroven_Kalibrace, 80);
    EXPECT_TRUE(Hlavicka_Zaznamu.JE.isEmpty());
    EXPECT_EQ(Hlavicka_Zaznamu.Blok, 1);
    // A new header is dated with the current time. The unit is days, so 1.0 / 24 allows one hour
    // between start-up and this check.
    EXPECT_NEAR(Hlavicka_Zaznamu.Datum, ole::now(), 1.0 / 24);
    EXPECT_EQ(Prevody.N_Am, 100);
    EXPECT_EQ(Stav_VM.Pocet_VM, 1);
    EXPECT_EQ(Stav_VM.Aktualni_VM, 0);
    EXPECT_EQ(VM_Data.size(), 1u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(StartupFiles, LocatingLevelsFollowTheLevelsFileWhenSettingsAreMissing) {
    // Builder levels: dB(25) = 20·log10(25/50) = -6.02 → -6.0 exactly, dB(50) = 0.
    ASSERT_TRUE(fx::saveLevelsFile(fx::LevelsFile{}, file(kSouborUrovne)));
    InicializujProgram(dir.path());
    EXPECT_EQ(Nastaveni.Zamerovani_Hodnoty[1], 50);
    // The default levels are looked up in the dB table by their dB values, -6 and 0. Start-up must
    // therefore have the levels file in place when it works them out. With the built-in table they
    // would be 50 and 100.
    EXPECT_EQ(Nastaveni.AZ_Urovne, (std::array<int32_t, 2>{25, 50}));
    EXPECT_EQ(Urovne.Uroven_Kalibrace, 50);
}

TEST_F(StartupFiles, StartUpReadsAllThreeFilesAndIsRepeatable) {
    fx::SettingsFile s;
    s.Typ_Zobrazeni = 2;
    s.Barvy[0] = 0x00FF8000;
    fx::LoginFile h;
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), s, fx::LevelsFile{}, h));
    // The second pass starts from a filled state. Anything start-up adds to without clearing, such
    // as VM_Data or the count in Stav_VM, would come out doubled.
    for (int run = 0; run < 2; ++run) {
        InicializujProgram(dir.path());
        EXPECT_EQ(Nastaveni.Typ_Zobrazeni, 2);
        // The builder's resolution differs from the program's default 1920x1080, so it also proves
        // that the file was read. The same holds for calibration level 50 against 80.
        EXPECT_EQ(Nastaveni.Rozliseni, (std::array<uint16_t, 2>{1280, 1024}));
        EXPECT_EQ(Urovne.Uroven_Kalibrace, 50);
        EXPECT_EQ(Hlavicka_Zaznamu.Jmeno, QStringLiteral("Novák"));
        // 0x00FF8000 splits into red 00, green 80 and blue FF. Divided by 255 that gives 0,
        // 128/255 and 1, in the order red, green, blue.
        EXPECT_EQ(Barvy_GL[0], (std::array<float, 3>{0.0f, 128.0f / 255.0f, 1.0f}));
        EXPECT_EQ(Prevody.N_Am, 100);
        EXPECT_EQ(Stav_VM.Pocet_VM, 1);
        EXPECT_EQ(VM_Data.size(), 1u);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(StartupFiles, UnreadableFileGivesInformationAndDefaults) {
    // A folder where the settings file should be: it exists but cannot be read.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(kSouborNastaveni)));
    InicializujProgram(dir.path());
    EXPECT_EQ(Nastaveni.Mys_Funkce, (std::array<uint8_t, 3>{3, 1, 0}));
    EXPECT_EQ(Nastaveni.AZ_Urovne, (std::array<int32_t, 2>{50, 100}));
    // The other two files are missing and raise nothing, so this is the one message from start-up.
    // Its kind is Information, while a damaged value in a readable file gives a Warning.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].kind, MessageKind::Information);
    EXPECT_TRUE(messages()[0].text.contains(QString::fromLatin1(kSouborNastaveni)));
    EXPECT_EQ(VM_Data.size(), 1u);
}

TEST_F(StartupFiles, ResetsClearToolStateAndFileNames) {
    // Puts a non-default value into each group of state first. SetUp has already run start-up
    // once, so without this the checks below would pass even if the reset did nothing.
    SOUB_MP.CeleJmeno = QStringLiteral("a.scn");
    SOUB_MP.MP_Version = 2;
    SOUB_SU.VelikostSouboru_MP = 99;
    Ovladani_1.Zoom_L = true;
    Ovladani_1.Skok_SX2 = 5;
    Ovladani_2.Mereni_Max_P.push_back({});
    Velikost_Krize = 3;
    Stav_VM.Je_PD = true;
    PGD_Data.resize(1);
    PVD_Data.resize(2);
    PVP1_Data.resize(1);
    bool rawCleared = false;
    registerNulujDataSouboru([&rawCleared] { rawCleared = true; });
    InicializujProgram(dir.path());
    EXPECT_TRUE(rawCleared);
    EXPECT_TRUE(PGD_Data.empty());
    EXPECT_TRUE(PVD_Data.empty());
    EXPECT_TRUE(PVP1_Data.empty());
    EXPECT_TRUE(SOUB_MP.CeleJmeno.isEmpty());
    EXPECT_EQ(SOUB_MP.MP_Version, 0);
    EXPECT_EQ(SOUB_SU.VelikostSouboru_MP, 0u);
    EXPECT_FALSE(Ovladani_1.Zoom_L);
    EXPECT_EQ(Ovladani_1.Skok_SX2, 0.0f);
    EXPECT_TRUE(Ovladani_2.Mereni_Max_P.empty());
    EXPECT_EQ(Velikost_Krize, 0.0f);
    EXPECT_FALSE(Stav_VM.Je_PD);
}

// ---- vmdump --------------------------------------------------------------------------

QJsonObject runVmdump(const QStringList& args, int* rc = nullptr) {
    const VmdumpRun r = runVmdumpTool(args);
    // The exit code is handed out when the caller asks for it, and the JSON is returned in either
    // case.
    if (rc) *rc = r.exitCode;
    return r.json();
}

TEST_F(StartupFiles, VmdumpPrintsASmallSettingsFile) {
    // 70 bytes: up to and including Typ_Zobrazeni = 3; the rest stays at the defaults.
    fx::SettingsFile s;
    s.Mys_Funkce = {2, 0, 1};
    s.Typ_Zobrazeni = 3;
    ASSERT_TRUE(saveBytes(file(kSouborNastaveni), fx::settingsFileBytes(s).left(70)));
    // Starts at a value that the check for 0 rejects, so the check depends on runVmdump having set
    // it.
    int rc = -1;
    const QJsonObject o = runVmdump({QStringLiteral("--progdir"), dir.path(), QStringLiteral("settings")}, &rc);
    EXPECT_EQ(rc, 0);
    const QJsonObject n = o.value(QStringLiteral("Nastaveni")).toObject();
    EXPECT_EQ(n.value(QStringLiteral("Mys_Funkce")).toArray(), QJsonArray({2, 0, 1}));
    EXPECT_EQ(n.value(QStringLiteral("Typ_Zobrazeni")).toInt(), 3);
    // Rozliseni starts at offset 70, just past the cut, so the tool prints the program's default
    // and not the resolution in the builder's record.
    EXPECT_EQ(n.value(QStringLiteral("Rozliseni")).toArray(), QJsonArray({1920, 1080}));
    // 0.6f widened to double would be about 0.60000002. The tool prints the shortest decimal that
    // gives the same float, so the parsed number equals the literal 0.6.
    EXPECT_EQ(n.value(QStringLiteral("Velikost_Bodu_Pri_Zoomu")).toDouble(), 0.6);  // shortest text of 0.6f
    EXPECT_EQ(n.value(QStringLiteral("Panely")).toArray().size(), 18);
    EXPECT_TRUE(n.value(QStringLiteral("Panely")).toArray()[8].toBool());
    EXPECT_TRUE(o.value(QStringLiteral("messages")).toArray().isEmpty());
}

TEST_F(StartupFiles, VmdumpLevelsWithWarningAndLogin) {
    fx::LevelsFile l;
    l.Uroven_Kalibrace = 0;
    // Levels 1 to 50 share -3 dB and levels 51 to 100 share 0 dB.
    for (int i = 0; i < 100; ++i) l.dB[size_t(i)] = i < 50 ? -3.0f : 0.0f;  // two dB groups
    ASSERT_TRUE(fx::saveLevelsFile(l, file(kSouborUrovne)));
    fx::LoginFile h;
    h.JE = QStringLiteral("Dukovany");
    ASSERT_TRUE(fx::saveLoginFile(h, file(kSouborLoginApp)));

    int rc = -1;
    QJsonObject o = runVmdump({QStringLiteral("--progdir"), dir.path(), QStringLiteral("levels")}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(o.value(QStringLiteral("Urovne")).toObject().value(QStringLiteral("Uroven_Kalibrace")).toInt(), 80);
    const QJsonObject p = o.value(QStringLiteral("Prevody")).toObject();
    // Prevody groups the levels by equal dB. The table above has two distinct values, so N_dB is
    // 2, A_dB lists them, and N_dB_Am gives the number of levels in each group, 50 and 50.
    EXPECT_EQ(p.value(QStringLiteral("N_dB")).toInt(), 2);
    EXPECT_EQ(p.value(QStringLiteral("A_dB")).toArray(), QJsonArray({-3, 0}));
    EXPECT_EQ(p.value(QStringLiteral("N_dB_Am")).toArray(), QJsonArray({50, 50}));
    EXPECT_EQ(o.value(QStringLiteral("Barvy_GL")).toArray().size(), 110);
    const QJsonArray msgs = o.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(msgs.size(), 1);
    // The message kind is printed as a lower-case word, so JSON readers depend on this exact
    // spelling.
    EXPECT_EQ(msgs[0].toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("warning"));
    EXPECT_TRUE(msgs[0].toObject().value(QStringLiteral("text")).toString().contains(QStringLiteral("Uroven_Kalibrace")));

    o = runVmdump({QStringLiteral("--progdir"), dir.path(), QStringLiteral("login")}, &rc);
    EXPECT_EQ(rc, 0);
    const QJsonObject hz = o.value(QStringLiteral("Hlavicka_Zaznamu")).toObject();
    EXPECT_EQ(hz.value(QStringLiteral("JE")).toString(), QStringLiteral("Dukovany"));
    EXPECT_EQ(hz.value(QStringLiteral("Jmeno")).toString(), QStringLiteral("Novák"));
    EXPECT_EQ(hz.value(QStringLiteral("Datum")).toDouble(), 44270.5);

    // Without --progdir: the built-in defaults, whatever the working directory holds.
    o = runVmdump({QStringLiteral("settings")}, &rc);
    EXPECT_EQ(rc, 0);
    // 50 and 100 are the levels for -6 and 0 dB in the built-in table. The table saved above has
    // no -6 dB level and reaches 0 dB from level 51 on.
    EXPECT_EQ(o.value(QStringLiteral("Nastaveni")).toObject().value(QStringLiteral("AZ_Urovne")).toArray(),
              QJsonArray({50, 100}));
}

}  // namespace
