// The amplitude levels as the level editor changes them: the Dn rule, the two palettes,
// the level files (*.COL) read strictly and written back byte for byte, the thinning
// step of the settings dialog, and vmdump's col and levels-roundtrip.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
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

// A level file whose values the editor never makes is refused whole, with what is damaged
// (the editor keeps its values); at the limits it is taken. The level writer refuses the
// same values, so no file of the program is refused when read back.
TEST(LevelsEditor, DamagedLevelFileRefusedAndNeverWritten) {
    QTemporaryDir dir;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Hand-annotated bytes: calibration level 50 (0x32), reflector 2.0f (00 00 00 40),
    // then dB, Dn and colours of 100 levels. A rising dB table: level i is (i - 50) dB.
    QByteArray zdravy(1205, '\0');
    zdravy[0] = char(50);
    zdravy[4] = char(0x40);
    auto singl = [](QByteArray& b, int posun, float v) { std::memcpy(b.data() + posun, &v, 4); };
    for (int i = 0; i < 100; ++i) singl(zdravy, 5 + 4 * i, float(i + 1 - 50));
    struct Pripad {
        const char* co;
        std::function<void(QByteArray&)> poskod;
        const char* vada;  // nullptr: taken
    };
    const Pripad pripady[] = {
        {"sound", [](QByteArray&) {}, nullptr},
        {"limits", [&](QByteArray& b) { singl(b, 5, -100), singl(b, 401, 100), singl(b, 1, 20), singl(b, 405, 150); },
         nullptr},
        {"dB NaN at 5", [&](QByteArray& b) { singl(b, 5, nan); },
         "hodnota nan pole dB úrovně 1 je mimo povolený rozsah -100 až 100"},
        {"dB falls at level 3 (offset 13)", [&](QByteArray& b) { singl(b, 13, -60); },
         "hodnota -60 pole dB úrovně 3 je menší než hodnota -48 úrovně 2 (hodnoty dB nesmějí s úrovní klesat)"},
        {"reflector 20.5 at 1", [&](QByteArray& b) { singl(b, 1, 20.5f); },
         "hodnota 20.5 pole Zakladni_Vada je mimo povolený rozsah 0 až 20"},
        {"Dn of level 100 (offset 801) negative", [&](QByteArray& b) { singl(b, 801, -0.25f); },
         "hodnota -0.25 pole Dn úrovně 100 je mimo povolený rozsah 0 až 2000104"},
        {"highest byte of colour 1 (offset 808)", [](QByteArray& b) { b[808] = 1; },
         "hodnota 0x01000000 pole Barva úrovně 1 není barva (nejvyšší bajt není nula)"},
        {"calibration 0 and every dB NaN",
         [&](QByteArray& b) {
             b[0] = 0;
             for (int i = 0; i < 100; ++i) singl(b, 5 + 4 * i, nan);
         },
         "hodnota 0 pole Uroven_Kalibrace je mimo povolený rozsah 1 až 100; hodnota nan pole dB úrovně 1 je mimo "
         "povolený rozsah -100 až 100 (počet takových hodnot: 100)"},
    };
    const QString f = dir.filePath(QStringLiteral("p.COL")), kopie = dir.filePath(QStringLiteral("kopie.COL"));
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.co);
        QByteArray b = zdravy;
        p.poskod(b);
        ASSERT_TRUE(uloz(f, b));
        if (!p.vada) {
            const Urovne_Rec u = CteSouborUrovni(f);
            ZapisujUrovneSoubor(kopie, u);
            EXPECT_EQ(file_test::nacti(kopie), b);
            continue;
        }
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
    QByteArray b = zdravy;
    singl(b, 5, nan);
    ASSERT_TRUE(uloz(f, b));
    QByteArray o;
    EXPECT_EQ(file_test::vmdump({QStringLiteral("col"), f}, &o), 2);
    EXPECT_TRUE(QString::fromUtf8(o).contains(QStringLiteral("pole dB úrovně 1"))) << o.constData();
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
