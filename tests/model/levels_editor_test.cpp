// The amplitude levels as the level editor changes them: the Dn rule, the two palettes,
// the level files (*.COL) read whole (any finite table, refused only where a value cannot
// be used) and written back byte for byte, the level search and groups on such tables, the thinning
// step of the settings dialog, and vmdump's col and levels-roundtrip.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <limits>

#include "CteNastaveniUnit.h"
#include "CteVMUnit.h"
#include "PocitejDataUnit.h"
#include "UrovneUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "file_test_support.h"
#include "recompute_fixture.h"
#include "startup_files_builder.h"

namespace {

uint32_t rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

bool uloz(const QString& path, const QByteArray& b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

}  // namespace

TEST(LevelsEditor, DnRuleFromTheCalibrationLevel) {
    // Calibration level at 0 dB, base reflector 2.0: a level of 12 dB gets 2 × 1.059254^12
    // = 2 × 1.99527 = 3.99 (by hand), the calibration level exactly 2.0.
    Urovne_Rec u;
    for (int i = 0; i < 100; ++i) u.dB[size_t(i)] = float(i - 40);  // level 41 is 0 dB
    u.Uroven_Kalibrace = 41;
    u.Zakladni_Vada = 2.0f;
    ASSERT_TRUE(PrepocitejDnUrovni(u));
    EXPECT_EQ(u.Dn[40], 2.0f);
    EXPECT_NEAR(u.Dn[52], 3.9905f, 5e-4);   // level 53: 12 dB
    EXPECT_NEAR(u.Dn[34], 1.4159f, 5e-4);   // level 35: -6 dB, 2 / 1.059254^6 = 2 / 1.41257
    EXPECT_EQ(dnUrovne(2.0f, 12.0f, 0.0f), u.Dn[52]);

    // A calibration level without a dB value changes nothing.
    for (uint8_t bad : {uint8_t(0), uint8_t(101), uint8_t(255)}) {
        Urovne_Rec v = u;
        v.Uroven_Kalibrace = bad;
        v.Zakladni_Vada = 5.0f;
        EXPECT_FALSE(PrepocitejDnUrovni(v));
        EXPECT_EQ(v.Dn, u.Dn);
    }
}

TEST(LevelsEditor, StandardPalette) {
    Urovne_Rec u;
    u.Barva.fill(0x123456);
    StandartniPaleta(u);
    const struct {
        int uroven;
        uint32_t barva;
    } tab[] = {
        {1, rgb(255, 255, 255)}, {2, rgb(245, 255, 245)}, {25, rgb(10, 255, 10)}, {26, rgb(0, 255, 0)},
        {50, rgb(0, 10, 245)},   {51, rgb(0, 0, 255)},    {75, rgb(245, 0, 10)},  {76, rgb(255, 0, 0)},
        {99, rgb(20, 0, 0)},     {100, 0},
    };
    for (const auto& t : tab) EXPECT_EQ(u.Barva[size_t(t.uroven - 1)], t.barva) << "level " << t.uroven;
}

TEST(LevelsEditor, KeyLevelPalette) {
    // Level 1 white and level 100 black as the tables were filled, red picked for level 50.
    std::array<uint32_t, 100> klice{};
    klice[0] = rgb(255, 255, 255);
    klice[49] = rgb(255, 0, 0);
    klice[99] = 0;
    Urovne_Rec u;
    ASSERT_TRUE(VytvorPaletuKlicovychUrovni(u, {1, 100, 50}, klice));
    // Span 1 (from 0) .. 50 of 50 steps: green and blue fall by 255/50 = 5.1 a step.
    EXPECT_EQ(u.Barva[0], rgb(255, 255, 255));
    EXPECT_EQ(u.Barva[1], rgb(255, 250, 250));   // 255 + round(-5.1)
    EXPECT_EQ(u.Barva[49], rgb(255, 5, 5));      // one step short of red: 255 + round(-249.9)
    EXPECT_EQ(u.Barva[50], rgb(255, 0, 0));      // red itself starts the next span
    EXPECT_EQ(u.Barva[74], rgb(133, 0, 0));      // level 75, s = 24: 255 + round(-122.4)
    EXPECT_EQ(u.Barva[99], rgb(5, 0, 0));        // one step short of black

    // Without a picked colour nothing changes.
    Urovne_Rec v;
    v.Barva.fill(7);
    EXPECT_FALSE(VytvorPaletuKlicovychUrovni(v, {}, klice));
    EXPECT_EQ(v.Barva[0], 7u);

    // Level 1 picked twice: the spans still end at level 100 and write nothing beyond it.
    Urovne_Rec w;
    ASSERT_TRUE(VytvorPaletuKlicovychUrovni(w, {1, 100, 1}, klice));
    EXPECT_EQ(w.Barva[0], rgb(255, 255, 255));
    EXPECT_EQ(w.Barva[99], rgb(3, 3, 3));  // 255 + round(-255/100 × 99 = -252.45)
}

TEST(LevelsEditor, LevelFileHandAnnotated) {
    // 1205 bytes; the fields follow each other without a gap.
    QByteArray b(1205, '\0');
    b[0] = char(7);                                                       // calibration level 7 %
    b[1] = 0, b[2] = 0, b[3] = char(0x20), b[4] = char(0x40);             // base reflector 2.5f at 1
    b[5] = 0, b[6] = 0, b[7] = char(0xC0), b[8] = char(0xC0);             // dB[1] = -6.0f at 5
    b[401] = 0, b[402] = 0, b[403] = char(0x20), b[404] = char(0x41);     // dB[100] = 10.0f
    b[405] = 0, b[406] = 0, b[407] = char(0x80), b[408] = char(0x3F);     // Dn[1] = 1.0f at 405
    b[805] = char(0x11), b[806] = char(0x22), b[807] = char(0x33);        // Barva[1] = 0x332211 at 805
    b[1201] = char(0xAA), b[1202] = char(0xBB), b[1203] = char(0xCC);     // Barva[100] = 0xCCBBAA
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("ruka.COL")), out = dir.filePath(QStringLiteral("kopie.COL"));
    ASSERT_TRUE(uloz(in, b));
    const Urovne_Rec u = CteSouborUrovni(in);
    EXPECT_EQ(u.Uroven_Kalibrace, 7);
    EXPECT_EQ(u.Zakladni_Vada, 2.5f);
    EXPECT_EQ(u.dB[0], -6.0f);
    EXPECT_EQ(u.dB[99], 10.0f);
    EXPECT_EQ(u.Dn[0], 1.0f);
    EXPECT_EQ(u.Barva[0], 0x332211u);
    EXPECT_EQ(u.Barva[99], 0xCCBBAAu);
    ZapisujUrovneSoubor(out, u);
    EXPECT_EQ(file_test::nacti(out), b);
}

TEST(LevelsEditor, LevelFileRoundTripAndRefusals) {
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("Urovne.dat"));
    fx::LevelsFile lf;
    lf.Uroven_Kalibrace = 64;
    const QByteArray bytes = fx::levelsFileBytes(lf);
    ASSERT_EQ(bytes.size(), 1205);
    ASSERT_TRUE(uloz(dat, bytes));
    // "Urovne.dat" loads as a *.COL file and is written back unchanged.
    const QString col = dir.filePath(QStringLiteral("x.COL"));
    ZapisujUrovneSoubor(col, CteSouborUrovni(dat));
    EXPECT_EQ(file_test::nacti(col), bytes);

    // A file that is too short, or whose calibration level is out of range, is refused whole.
    struct Pripad {
        const char* nazev;
        QByteArray obsah;
    };
    QByteArray spatnaKal0 = bytes, spatnaKal101 = bytes;
    spatnaKal0[0] = 0;
    spatnaKal101[0] = char(101);
    const Pripad pripady[] = {
        {"5 bytes", bytes.left(5)},
        {"1204 bytes", bytes.left(1204)},
        {"empty", QByteArray()},
        {"calibration 0", spatnaKal0},
        {"calibration 101", spatnaKal101},
    };
    for (const Pripad& p : pripady) {
        const QString f = dir.filePath(QStringLiteral("bad.COL"));
        ASSERT_TRUE(uloz(f, p.obsah));
        EXPECT_THROW(CteSouborUrovni(f), FileFormatError) << p.nazev;
    }
    EXPECT_THROW(CteSouborUrovni(dir.filePath(QStringLiteral("chybi.COL"))), FileIoError);
    // Bytes beyond 1205 are ignored.
    ASSERT_TRUE(uloz(dat, bytes + QByteArray(10, 'x')));
    EXPECT_EQ(CteSouborUrovni(dat).Uroven_Kalibrace, 64);
}

namespace {

void singl(QByteArray& b, int posun, float v) { std::memcpy(b.data() + posun, &v, 4); }
void barva(QByteArray& b, int posun, uint32_t v) { std::memcpy(b.data() + posun, &v, 4); }

// Hand-annotated bytes: calibration level 75 (0x4B) at 0, reflector 2.0f (00 00 00 40) at
// 1; level i at (i - 75) / 2 dB (offset 1 + 4i), Dn i / 4 mm (offset 401 + 4i) and the
// colour red i (offset 801 + 4i). Every value is exact in a single.
QByteArray pulDecibelovaTabulka() {
    QByteArray b(1205, '\0');
    b[0] = char(75);
    b[4] = char(0x40);
    for (int i = 1; i <= 100; ++i) {
        singl(b, 1 + 4 * i, float(i - 75) / 2);
        singl(b, 401 + 4 * i, float(i) / 4);
        barva(b, 801 + 4 * i, uint32_t(i));
    }
    return b;
}

// The table of the reported fault: level 70 dips to -4 dB (below -3 at level 69, the value
// of level 67 again), levels 90 to 92 hold 7.5 dB, level 1 -154.64 dB, level 3 a colour
// with a highest byte.
QByteArray tabulkaSPoklesem() {
    QByteArray b = pulDecibelovaTabulka();
    singl(b, 1 + 4 * 70, -4.0f);
    singl(b, 1 + 4 * 91, 7.5f);
    singl(b, 1 + 4 * 92, 7.5f);
    singl(b, 1 + 4 * 1, -154.64f);
    barva(b, 801 + 4 * 3, 0xFF0000FFu);
    return b;
}

}  // namespace

// Any table of finite numbers is one the level search and the groups work with: whatever
// its order or magnitude, a level file loads as it stands and the writer repeats it byte
// for byte.
TEST(LevelsEditor, UsableLevelFilesLoadAsTheyStandAndWriteBack) {
    QTemporaryDir dir;
    const struct {
        const char* co;
        std::function<void(QByteArray&)> zmen;
    } pripady[] = {
        {"rising by half a dB", [](QByteArray&) {}},
        {"level 70 dips to -4 dB, the value of level 67", [](QByteArray& b) { singl(b, 281, -4.0f); }},
        {"levels 90 to 92 at 7.5 dB", [](QByteArray& b) { singl(b, 365, 7.5f), singl(b, 369, 7.5f); }},
        {"every level at 0 dB", [](QByteArray& b) { for (int i = 1; i <= 100; ++i) singl(b, 1 + 4 * i, 0.0f); }},
        {"falling all the way", [](QByteArray& b) { for (int i = 1; i <= 100; ++i) singl(b, 1 + 4 * i, float(75 - i) / 2); }},
        {"-154.64 dB at level 1, 154.64 dB at level 100, their Dn by the rule",
         [](QByteArray& b) {
             singl(b, 5, -154.64f), singl(b, 401, 154.64f);
             // 2 × 1.059254^(∓154.64), level 75 at 0 dB: 2.7228e-4 and 14691 mm
             singl(b, 405, 2.7228e-4f), singl(b, 801, 14691.0f);
         }},
        {"Dn of 3e6 mm and of -1 mm", [](QByteArray& b) { singl(b, 409, 3e6f), singl(b, 413, -1.0f); }},
        {"reflector 25 mm", [](QByteArray& b) { singl(b, 1, 25.0f); }},
        {"reflector -0.5 mm", [](QByteArray& b) { singl(b, 1, -0.5f); }},
        {"colours with a highest byte", [](QByteArray& b) { barva(b, 813, 0xFF0000FFu), barva(b, 817, 0x01000000u); }},
        {"calibration level 1", [](QByteArray& b) { b[0] = 1; }},
        {"calibration level 100", [](QByteArray& b) { b[0] = char(100); }},
        {"the reported table", [](QByteArray& b) { b = tabulkaSPoklesem(); }},
    };
    const QString f = dir.filePath(QStringLiteral("p.COL")), kopie = dir.filePath(QStringLiteral("kopie.COL"));
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co);
        QByteArray b = pulDecibelovaTabulka();
        p.zmen(b);
        ASSERT_TRUE(uloz(f, b));
        Urovne_Rec u;
        try {
            u = CteSouborUrovni(f);
        } catch (const ProgramError& e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        EXPECT_TRUE(vadyUrovni(u).empty());
        EXPECT_EQ(std::memcmp(u.dB.data(), b.constData() + 5, 400), 0);
        EXPECT_EQ(std::memcmp(u.Dn.data(), b.constData() + 405, 400), 0);
        EXPECT_EQ(std::memcmp(u.Barva.data(), b.constData() + 805, 400), 0);
        ZapisujUrovneSoubor(kopie, u);
        EXPECT_EQ(file_test::nacti(kopie), b);
        ASSERT_EQ(file_test::vmdump({QStringLiteral("levels-roundtrip"), f, kopie}), 0);
        EXPECT_EQ(file_test::nacti(kopie), b);
    }
}

// The level search and the groups on the reported table, read as vmdump col and the
// level editor read it.
TEST(LevelsEditor, LevelSearchAndGroupsOnATableThatDipsAndRepeats) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("pokles.COL"));
    ASSERT_TRUE(uloz(f, tabulkaSPoklesem()));
    Urovne = CteSouborUrovni(f);

    // The first level whose value is not below v; 0 at or below level 1, 100 past level 99.
    const struct {
        float v;
        int uroven;
    } hledani[] = {
        {-200.0f, 0}, {-154.64f, 0}, {-100.0f, 2},  // level 2: -36.5
        {-4.0f, 67},  {-3.75f, 68},  {-3.0f, 69},   // level 70's -4 is found at 67
        {-2.75f, 71}, {-2.0f, 71},                  // past the dip: level 71 at -2
        {7.25f, 90},  {7.5f, 90},    {7.75f, 93},   // the plateau: its first level, then level 93 at 9
        {12.0f, 99},  {12.25f, 100}, {1000.0f, 100},
    };
    for (const auto& h : hledani) EXPECT_EQ(int(urovenDB(h.v)), h.uroven) << h.v;

    // Groups by equal value in the order of first appearance: level i is group i - 1 up to
    // level 69; level 70 joins level 67's group (66); levels 91 and 92 join level 90's
    // (88); 97 groups in all.
    QByteArray o;
    ASSERT_EQ(file_test::vmdump({QStringLiteral("col"), f}, &o), 0) << o.constData();
    const QJsonObject j = QJsonDocument::fromJson(o).object();
    EXPECT_TRUE(j[QStringLiteral("messages")].toArray().isEmpty()) << o.constData();
    const QJsonObject p = j[QStringLiteral("Prevody")].toObject();
    EXPECT_EQ(p[QStringLiteral("N_dB")].toInt(), 97);
    const QJsonArray A = p[QStringLiteral("A_dB")].toArray(), Am = p[QStringLiteral("P_dB_Am")].toArray();
    ASSERT_EQ(A.size(), 97);
    ASSERT_EQ(Am.size(), 97);
    const struct {
        int skupina;
        float dB;
        std::vector<int> urovne;
    } skupiny[] = {
        {0, -154.64f, {1}}, {65, -4.5f, {66}},       {66, -4.0f, {67, 70}}, {68, -3.0f, {69}},
        {69, -2.0f, {71}},  {88, 7.5f, {90, 91, 92}}, {89, 9.0f, {93}},     {96, 12.5f, {100}},
    };
    for (const auto& s : skupiny) {
        SCOPED_TRACE(s.skupina);
        // vmdump prints a single's shortest text.
        EXPECT_EQ(float(A[s.skupina].toDouble()), s.dB);
        std::vector<int> u;
        for (const QJsonValue& v : Am[s.skupina].toArray()) u.push_back(v.toInt());
        EXPECT_EQ(u, s.urovne);
    }
    // The colour's highest byte is ignored: level 3 is pure red.
    const QJsonArray l3 = j[QStringLiteral("Barvy_GL")].toArray()[9 + 3].toArray();
    EXPECT_EQ(l3[0].toDouble(), 1.0);
    EXPECT_EQ(l3[1].toDouble(), 0.0);
    EXPECT_EQ(l3[2].toDouble(), 0.0);
}

// Only a value that cannot be used at all damages a level file: a calibration level that
// indexes no level, a dB, Dn or reflector that is no finite number. Such a file is refused
// whole, with what is damaged (the editor keeps its values), and the writer refuses the
// same record, so no file of the program is refused when read back.
TEST(LevelsEditor, UnusableLevelFileRefusedAndNeverWritten) {
    QTemporaryDir dir;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* co;
        std::function<void(QByteArray&)> poskod;
        const char* vada;
    } pripady[] = {
        {"dB NaN at 5", [&](QByteArray& b) { singl(b, 5, nan); }, "hodnota nan pole dB úrovně 1 není konečné číslo"},
        {"dB infinite at 401", [&](QByteArray& b) { singl(b, 401, inf); },
         "hodnota inf pole dB úrovně 100 není konečné číslo"},
        {"Dn -inf of levels 5 and 6 (421, 425)", [&](QByteArray& b) { singl(b, 421, -inf), singl(b, 425, nan); },
         "hodnota -inf pole Dn úrovně 5 není konečné číslo (počet takových hodnot: 2)"},
        {"reflector NaN at 1", [&](QByteArray& b) { singl(b, 1, nan); },
         "hodnota nan pole Zakladni_Vada není konečné číslo"},
        {"calibration 0", [](QByteArray& b) { b[0] = 0; },
         "hodnota 0 pole Uroven_Kalibrace je mimo povolený rozsah 1 až 100"},
        {"calibration 101", [](QByteArray& b) { b[0] = char(101); },
         "hodnota 101 pole Uroven_Kalibrace je mimo povolený rozsah 1 až 100"},
        {"calibration 0 and every dB NaN",
         [&](QByteArray& b) {
             b[0] = 0;
             for (int i = 1; i <= 100; ++i) singl(b, 1 + 4 * i, nan);
         },
         "hodnota 0 pole Uroven_Kalibrace je mimo povolený rozsah 1 až 100; hodnota nan pole dB úrovně 1 není "
         "konečné číslo (počet takových hodnot: 100)"},
    };
    const QString f = dir.filePath(QStringLiteral("p.COL")), kopie = dir.filePath(QStringLiteral("kopie.COL"));
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co);
        QByteArray b = tabulkaSPoklesem();
        p.poskod(b);
        ASSERT_TRUE(uloz(f, b));
        try {
            CteSouborUrovni(f);
            ADD_FAILURE() << "taken";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Soubor „p.COL“ je poškozený: %1. Úrovně zůstávají beze změny.")
                                       .arg(QString::fromUtf8(p.vada)));
        }
        // The record those bytes hold is not written either; the old file stays.
        Urovne_Rec u;
        BinaryReader r(b);
        ctiUrovne(r, u);
        ASSERT_TRUE(uloz(kopie, "stary"));
        try {
            ZapisujUrovneSoubor(kopie, u);
            ADD_FAILURE() << "written";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Úrovně nelze uložit do souboru „%1“: %2.").arg(kopie, QString::fromUtf8(p.vada)));
        }
        EXPECT_EQ(file_test::nacti(kopie), QByteArray("stary"));
    }

    // vmdump col says it and prints nothing of the file.
    QByteArray b = tabulkaSPoklesem();
    singl(b, 5, nan);
    ASSERT_TRUE(uloz(f, b));
    QByteArray o;
    EXPECT_EQ(file_test::vmdump({QStringLiteral("col"), f}, &o), 2);
    EXPECT_TRUE(QString::fromUtf8(o).contains(QStringLiteral("pole dB úrovně 1"))) << o.constData();
}

// A value in such a message reads as the user's numbers do.
TEST(LevelsEditor, ValueTextTakesTheLocaleSeparator) {
    const struct {
        float v;
        const char* c, *cs;
    } tab[] = {
        {-154.64f, "-154.64", "-154,64"},
        {2.0f, "2", "2"},
        {0.1f, "0.1", "0,1"},
        {std::numeric_limits<float>::quiet_NaN(), "nan", "nan"},
        {-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
    };
    for (const auto& t : tab) {
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(textHodnotyUrovni(t.v).toStdString(), t.c);
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        EXPECT_EQ(textHodnotyUrovni(t.v).toStdString(), t.cs);
    }
    QLocale::setDefault(QLocale::c());
}

TEST(LevelsEditor, ColExtension) {
    const struct {
        const char* zadane;
        const char* ulozene;
    } tab[] = {
        {"paleta", "paleta.COL"},       {"paleta.COL", "paleta.COL"}, {"x.col", "x.col"},
        {"/a/b.Col", "/a/b.Col"},       {"b.col.txt", "b.col.txt.COL"}, {"COL", "COL.COL"},
    };
    for (const auto& t : tab) EXPECT_EQ(jmenoSouboruCOL(QString::fromUtf8(t.zadane)), QString::fromUtf8(t.ulozene));
}

TEST(LevelsEditor, ThinningAppliedToEveryTakt) {
    rfx::vychoziNastaveni();
    Nastaveni.Redukce = {false, true};
    Nastaveni.Redukce_Hodnoty = {1, 20, 20, 20000};
    VM_Rec vm;
    vm.Offset1.Data = true;
    vm.Offset1.ZoomH = 0.6f;
    vm.Offset4.Data = true;
    vm.Offset4.VM_Num_Channels = 2;
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    vm.Offset8->Data = true;
    vm.Offset8->Peak_Channels.resize(2);
    for (auto& tk : vm.Offset8->Peak_Channels) {
        tk.Suma_chanel_All = 160000;
        tk.Oblasti.resize(1);
        tk.Oblasti[0].NON_Data[10] = 100;
        tk.Oblasti[0].NON_Data_Pohyb[10] = 1;
    }
    // Without pulse-echo data nothing changes.
    vm.Offset8->Data = false;
    PouzijNastaveniRedukce(vm);
    EXPECT_EQ(vm.Offset8->Peak_Channels[1].Oblasti[0].NON_Data_Pohyb[10], 1u);
    // Factor 0.55 at zoom 60 % and 160000 points (0.1 + 0.3 + 0.15), for both takts.
    vm.Offset8->Data = true;
    PouzijNastaveniRedukce(vm);
    EXPECT_EQ(vm.Offset8->Peak_Channels[0].Oblasti[0].NON_Data_Pohyb[10], 55u);
    EXPECT_EQ(vm.Offset8->Peak_Channels[1].Oblasti[0].NON_Data_Pohyb[10], 55u);
    // At "Min. zoom:" or below: the full counts.
    vm.Offset1.ZoomH = 0.2f;
    PouzijNastaveniRedukce(vm);
    EXPECT_EQ(vm.Offset8->Peak_Channels[1].Oblasti[0].NON_Data_Pohyb[10], 100u);
}

TEST(LevelsEditor, VmdumpColAndRoundTrip) {
    QTemporaryDir dir;
    fx::LevelsFile lf;
    lf.Uroven_Kalibrace = 33;
    lf.Barva[0] = 0x0000FF;
    const QByteArray bytes = fx::levelsFileBytes(lf);
    const QString in = dir.filePath(QStringLiteral("paleta.col")), out = dir.filePath(QStringLiteral("out.COL"));
    ASSERT_TRUE(uloz(in, bytes));

    QByteArray o;
    ASSERT_EQ(file_test::vmdump({QStringLiteral("col"), in}, &o), 0);
    const QJsonObject j = QJsonDocument::fromJson(o).object();
    EXPECT_EQ(j[QStringLiteral("Urovne")].toObject()[QStringLiteral("Uroven_Kalibrace")].toInt(), 33);
    // The colours and conversion tables follow the file: level 1 pure red.
    const QJsonArray l1 = j[QStringLiteral("Barvy_GL")].toArray()[10].toArray();
    EXPECT_EQ(l1[0].toDouble(), 1.0);
    EXPECT_EQ(l1[2].toDouble(), 0.0);
    EXPECT_EQ(j[QStringLiteral("Prevody")].toObject()[QStringLiteral("N_dB")].toInt() > 0, true);

    ASSERT_EQ(file_test::vmdump({QStringLiteral("levels-roundtrip"), in, out}), 0);
    EXPECT_EQ(file_test::nacti(out), bytes);

    ASSERT_TRUE(uloz(in, bytes.left(100)));
    EXPECT_EQ(file_test::vmdump({QStringLiteral("col"), in}, &o), 2);
    EXPECT_EQ(file_test::vmdump({QStringLiteral("col")}), 1);
}
