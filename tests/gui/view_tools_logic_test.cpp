// The measuring tools without a window: the hit test and the mapping per tool, the readout
// texts, the nearest-point search over real tiles, the candidate list, and the amplitude
// tool's enlargement and takt.
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

#include "view_test_support.h"
#include "viewtools/MereniUnit.h"
#include "viewtools/NastrojeUnit.h"
#include "model/PocitejDataUnit.h"

namespace {

using view_test::PohledBezOkna;

// Layout 1: C 400 x 300 at (53, 23), B 400 x 200 at (53, 343), D 200 x 300 at (473, 23).
// X 100..300 over 400 px (0.5 mm/px), Y -50..100 over 300 px (0.5), Z 10..60 over 200 px (0.25).
class MapovaniNastroju : public PohledBezOkna {
protected:
    void SetUp() override {
        PohledBezOkna::SetUp();
        typ(1, {400, 300, 400, 200, 200, 300});
        box(100, 300, -50, 100, 10, 60);
    }
};

TEST_F(MapovaniNastroju, HitTestAndMappingPerAxis) {
    struct Pripad {
        float x, y;
        Osa osa;
        std::optional<double> mm;
    };
    const std::vector<Pripad> tabulka = {
        {53, 23, Osa::X, 100},        // C bottom-left edge pixel: MINX
        {53, 23, Osa::Y, 100},        // ... and MAXY at the bottom
        {453, 323, Osa::X, 300},      // C top-right edge pixel
        {453, 323, Osa::Y, -50},      // top edge: MINY
        {253, 173, Osa::Y, 25},       // middle of C
        {454, 23, Osa::X, {}},        // right of C, in the gap before D
        {53, 333, Osa::X, {}},        // gap between C and B
        {53, 343, Osa::X, 100},       // B bottom-left
        {53, 343, Osa::Z, 60},        // B bottom: MAXZ
        {53, 543, Osa::Z, 10},        // B top: MINZ
        {253, 443, Osa::Y, {}},       // B does not show Y
        {473, 23, Osa::Z, 10},        // D left edge: MINZ
        {673, 23, Osa::Z, 60},        // D right edge: MAXZ
        {473, 100, Osa::Y, 61.5},     // D: 100 - 0.5 * 77
        {500, 100, Osa::X, {}},       // D does not show X
        {674, 100, Osa::Z, {}},       // right of D
        {52, 100, Osa::X, {}},        // left margin
    };
    for (const auto& p : tabulka) {
        const auto v = souradniceNaOse(1, w(), p.x, p.y, p.osa);
        ASSERT_EQ(v.has_value(), p.mm.has_value()) << p.x << "," << p.y << " axis " << int(p.osa);
        if (p.mm) {
            EXPECT_NEAR(double(*v), *p.mm, 1e-9) << p.x << "," << p.y;
        }
    }
}

TEST_F(MapovaniNastroju, SingleWindowLayoutsAndLayoutFive) {
    // Layout 2, B only (400 x 200 at (53, 23)): X and Z there, Y nowhere.
    typ(2, {0, 0, 400, 200, 0, 0});
    EXPECT_NEAR(double(*souradniceNaOse(2, w(), 53, 23, Osa::Z)), 60.0, 1e-9);
    EXPECT_FALSE(souradniceNaOse(2, w(), 100, 100, Osa::Y));
    // Layout 4, D only: Z across from MINZ.
    typ(4, {0, 0, 0, 0, 200, 300});
    EXPECT_NEAR(double(*souradniceNaOse(4, w(), 53, 23, Osa::Z)), 10.0, 1e-9);
    EXPECT_FALSE(souradniceNaOse(4, w(), 100, 100, Osa::X));
    // Layout 5 takes no input; a window of no pixels holds nothing.
    typ(5, {400, 300, 400, 200, 200, 300});
    EXPECT_FALSE(souradniceNaOse(5, w(), 100, 100, Osa::X));
    typ(3, {0, 300, 0, 0, 0, 0});
    EXPECT_FALSE(souradniceNaOse(3, w(), 53, 23, Osa::X));
}

TEST_F(MapovaniNastroju, PointOfAPositionToolTakesTheMiddleOfTheHiddenAxis) {
    // C: Z in the middle of 10..60; B: Y in the middle of -50..100; D: X in the middle of 100..300.
    const auto c = bodNaOse(1, w(), 53, 23, Osa::X);
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, (std::array<float, 3>{100, 100, 35}));
    const auto b = bodNaOse(1, w(), 453, 343, Osa::X);
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, (std::array<float, 3>{300, 25, 60}));
    const auto d = bodNaOse(1, w(), 473, 323, Osa::Y);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, (std::array<float, 3>{200, -50, 10}));
    EXPECT_FALSE(bodNaOse(1, w(), 473, 323, Osa::X));
}

// ---------------------------------------------------------------- texts

class TextyNastroju : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        Prevody = {};
        Prevody.A_Am = {30, 100};
        Prevody.P_Am_dB = {{-10.46f}, {0.0f}};
        Prevody.P_Am_Dn = {{1.26f}, {2.0f}};
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(TextyNastroju, DistanceReadouts) {
    struct Pripad {
        float e1, e2;
        std::array<const char*, 4> texty;
    };
    const std::vector<Pripad> tabulka = {
        {249.5f, 249.5f, {"250", "250", "0", "250"}},  // switched on at MAXX 250: R(249.5) = 250
        {10.4f, 13.6f, {"10", "14", "4", "12"}},
        {0, 5, {"0", "5", "5", "2"}},  // R(2.5) = 2
        {0, 3, {"0", "3", "3", "2"}},  // R(1.5) = 2
        {0, 1, {"0", "1", "1", "0"}},  // R(0.5) = 0
        {30, 10, {"30", "10", "20", "20"}},
        {10.4f, 15.5f, {"10", "16", "6", "13"}},
        {10, 15, {"10", "15", "5", "12"}},
        {-3.5f, -0.4f, {"-4", "0", "4", "-2"}},
    };
    for (const auto& p : tabulka) {
        const auto t = textyVzdalenosti(p.e1, p.e2);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(t[i], QString::fromLatin1(p.texty[i])) << p.e1 << " " << p.e2 << " row " << i;
    }
    EXPECT_EQ(textyVzdalenostiVypnuto(), (std::array<QString, 4>{"--", "--", "--", "--"}));
}

TEST_F(TextyNastroju, PositionAndHalfSpanResults) {
    EXPECT_EQ(textPosunu(120.3f, 95.6f), QStringLiteral("-25"));
    EXPECT_EQ(textPosunu(7.0f, 7.0f), QStringLiteral("0"));
    EXPECT_EQ(textPoloviny(100, 103), QStringLiteral("2"));
    EXPECT_EQ(textPoloviny(100, 105), QStringLiteral("2"));
    EXPECT_EQ(textPoloviny(105, 100), QStringLiteral("-2"));
}

TEST_F(TextyNastroju, AmplitudeZoomCursorAndStatusTexts) {
    EXPECT_EQ(textAmplitudy(57, 1), QStringLiteral("57 %"));
    EXPECT_EQ(textAmplitudy(30, 2), QStringLiteral("-10,5 dB"));
    EXPECT_EQ(textAmplitudy(100, 2), QStringLiteral("0,0 dB"));
    EXPECT_EQ(textAmplitudy(30, 3), QStringLiteral("1,3 mm"));
    EXPECT_TRUE(textAmplitudy(30, 4).isNull());
    EXPECT_EQ(textBezAmplitudy(1), QStringLiteral("-- %"));
    EXPECT_EQ(textBezAmplitudy(2), QStringLiteral("-- dB"));
    EXPECT_EQ(textBezAmplitudy(3), QStringLiteral("-- mm"));
    EXPECT_EQ(zoomProcenta(0.125f), 12);
    EXPECT_EQ(zoomProcenta(1.0f), 100);
    EXPECT_EQ(formatCisla(3.14159L, 5, 1), QStringLiteral("  3,1"));
    EXPECT_EQ(formatCisla(-123.46L, 5, 1), QStringLiteral("-123,5"));
    EXPECT_EQ(textStavPoloha(Position{120.4, -35.2, 17.5}), QStringLiteral("Pos: 120, -35, 18 mm"));
    EXPECT_EQ(textStavAmplituda(100, 2), QStringLiteral("Amp: 0,0 dB"));
    EXPECT_EQ(textStavAmplituda(30, 3), QStringLiteral("Amp: 1,3 mm"));
    EXPECT_EQ(textStavAmplituda(30, 1), QStringLiteral("Amp: 30 %"));
    EXPECT_EQ(textStavTakt(0), QStringLiteral("Ch: 1"));
}

TEST(PrikazUlozeni, StoreButtonRows) {
    // data, results attached, amplitude tool on -> command
    EXPECT_EQ(prikazUlozeni(true, true, true), 52);
    EXPECT_EQ(prikazUlozeni(true, true, false), 53);
    EXPECT_EQ(prikazUlozeni(true, false, true), 54);
    EXPECT_EQ(prikazUlozeni(true, false, false), 54);
    EXPECT_EQ(prikazUlozeni(false, true, true), 55);
}

// ---------------------------------------------------------------- searches on real tiles

struct B {
    double x, y, z;
    uint8_t a;
};

// A takt of the given points filed into tiles by the recomputation's own filer.
Peak_Channels_rec takt(const std::vector<B>& body) {
    Peak_Channels_rec tk;
    tk.Ma_Data = tk.Spoctena_Data = true;
    for (const B& b : body) {
        tk.RE_Position.push_back({b.x, b.y, b.z});
        tk.RE_Amplitude.push_back(b.a);
        tk.VE_Bodu.push_back(2.0f);
    }
    tk.Suma_chanel_All = uint32_t(body.size());
    ZarazovacOblasti z(tk);
    for (uint32_t i = 0; i < body.size(); ++i) z.zarad(i);
    return tk;
}

BoxHledani boxKolem(float x, float y, float r) {
    BoxHledani b;
    b.lo = {x - r, y - r, -1000};
    b.hi = {x + r, y + r, 1000};
    return b;
}

TEST(NejblizsiBod, TieRulesAndTheTwoAxisRule) {
    // Same distances: the higher level wins (walked later), though listed first.
    {
        const auto tk = takt({{21, 20, 5, 70}, {19, 20, 5, 40}});
        EXPECT_EQ(HledejNejblizsiBod(tk, 1, Osa::X, Osa::Y, 20, 20, boxKolem(20, 20, 5)), 0u);
    }
    // Same level and distances, one tile: the later entry.
    {
        const auto tk = takt({{21, 20, 5, 50}, {19, 20, 5, 50}});
        EXPECT_EQ(HledejNejblizsiBod(tk, 1, Osa::X, Osa::Y, 20, 20, boxKolem(20, 20, 5)), 1u);
    }
    // Same level and distances, two tiles: the point of the later tile (the tile made second).
    {
        const auto tk = takt({{150, 20, 5, 50}, {50, 20, 5, 50}});
        ASSERT_EQ(tk.NON_Oblasti, 2u);
        ASSERT_EQ(tk.Oblasti[1].N_Data[50].at(0), 1u);
        EXPECT_EQ(HledejNejblizsiBod(tk, 1, Osa::X, Osa::Y, 100, 20, boxKolem(100, 20, 60)), 1u);
    }
    // Nearer on Y (and in a straight line) but farther on X: not taken.
    {
        const auto tk = takt({{23, 20, 5, 50}, {20, 20.5, 5, 50}});
        EXPECT_EQ(HledejNejblizsiBod(tk, 1, Osa::X, Osa::Y, 20, 20, boxKolem(20, 20, 5)), 0u);
    }
    // Below the lowest shown level: never; outside the box: never.
    {
        const auto tk = takt({{20, 20, 5, 9}, {40, 20, 5, 90}});
        EXPECT_FALSE(HledejNejblizsiBod(tk, 10, Osa::X, Osa::Y, 20, 20, boxKolem(20, 20, 5)));
    }
    // A takt whose arrays are being recomputed is not searched.
    {
        auto tk = takt({{20, 20, 5, 50}});
        tk.Spoctena_Data = false;
        EXPECT_FALSE(HledejNejblizsiBod(tk, 1, Osa::X, Osa::Y, 20, 20, boxKolem(20, 20, 5)));
    }
}

TEST_F(MapovaniNastroju, AllPointsSearchClampsItsBoxToTheView) {
    // View X 100..300; cursor at the C window's left edge (X 100, Y 100). A point at X 95
    // lies outside the view: the clamped box leaves it out, and the point at X 145 is found
    // although farther.
    aktualniVM().Offset8->Peak_Channels[0] = takt({{95, 100, 20, 50}, {145, 100, 20, 50}});
    const auto k = kurzorVOkne(1, w(), 53, 23);
    ASSERT_TRUE(k);
    EXPECT_EQ(HledejBodAmplitudy(aktualniVM().Offset8->Peak_Channels[0], w(), *k), 1u);
    // The status readout's box is not clamped: within 2 mm it finds the point outside the view.
    aktualniVM().Offset8->Peak_Channels[0] = takt({{98.5, 100, 20, 50}});
    EXPECT_EQ(HledejBodStavu(aktualniVM().Offset8->Peak_Channels[0], w(), *k), 0u);
    // The box widens by 50 mm a step until it finds a point 180 mm away.
    aktualniVM().Offset8->Peak_Channels[0] = takt({{280, 100, 20, 50}});
    EXPECT_EQ(HledejBodAmplitudy(aktualniVM().Offset8->Peak_Channels[0], w(), *k), 0u);
    // Nothing at or above the lowest level: the box grows to the whole view and gives up.
    w().MINAMPLITUDA = 60;
    EXPECT_FALSE(HledejBodAmplitudy(aktualniVM().Offset8->Peak_Channels[0], w(), *k));
}

TEST(SeznamMaxima, KeepsOnlyTheHighestLevelInsideTheDistanceBox) {
    // Distance ends X 10..20, Y 10..20, Z 0..5 give the box X 8..22, Y 8..22, Z -2..7.
    const auto tk = takt({{12, 12, 1, 40}, {15, 15, 1, 70}, {8, 22, 7, 70}, {30, 15, 1, 90}, {18, 18, 1, 40}});
    Promene_Ovladani_2_Rec o;
    o.Mereni_SX1 = 20, o.Mereni_SX2 = 10, o.Mereni_SY1 = 10, o.Mereni_SY2 = 20, o.Mereni_SZ1 = 0, o.Mereni_SZ2 = 5;
    SestavSeznamMaxima(tk, 1, boxVzdalenosti(o), o);
    EXPECT_EQ(o.Mereni_Max_A, 70);
    ASSERT_EQ(o.Mereni_Max_N_Bod, 2);
    ASSERT_EQ(o.Mereni_Max_P.size(), 2u);
    EXPECT_EQ(o.Mereni_Max_P[0].Mereni_Amp_C_Bod, 1u);
    EXPECT_EQ(o.Mereni_Max_P[1].Mereni_Amp_C_Bod, 2u);
    EXPECT_EQ(o.Mereni_Max_P[1].Mereni_Amp_Y, 22.0f);
    // The cursor near the level-40 point at (12, 12) still gets a level-70 candidate.
    EXPECT_EQ(HledejVSeznamu(o, Osa::X, Osa::Y, 12, 12), 1u);
    EXPECT_EQ(HledejVSeznamu(o, Osa::X, Osa::Y, 8, 23), 2u);
    o.Mereni_Max_P.clear();
    o.Mereni_Max_N_Bod = 0;
    EXPECT_FALSE(HledejVSeznamu(o, Osa::X, Osa::Y, 12, 12));
}

// ---------------------------------------------------------------- amplitude tool state

class NastrojAmplitudy : public MapovaniNastroju {
protected:
    void SetUp() override {
        MapovaniNastroju::SetUp();
        Nastaveni.Zamerovani = {true, false, false};
        Nastaveni.Zamerovani_Hodnoty = {50, 0};
        auto& tk = aktualniVM().Offset8->Peak_Channels;
        tk.resize(2);
        tk[0] = takt({{150, 50, 20, 50}, {250, 0, 30, 60}});
        tk[1] = takt({{150, 50, 20, 50}});
    }
    void TearDown() override { nastavKurzorKriz(false); }
    std::vector<float>& velikosti(int k) { return aktualniVM().Offset8->Peak_Channels[size_t(k)].VE_Bodu; }
    void presun(float x, float y) {
        Poloha_Mysi.Mys_X = x;
        Poloha_Mysi.Mys_Y = y;
        MereniAmpMouseMove();
    }
};

TEST_F(NastrojAmplitudy, EnlargesOnceRestoresOnMoveAndOnSwitchOff) {
    MereniAmpClick();
    ASSERT_TRUE(Ovladani_2.Mereni_Amp && Ovladani_2.Mereni_Amp_Vse);
    // The initial point: the first of the walk (level 50 before 60).
    EXPECT_EQ(Ovladani_2.Mereni_Amp_C_Bod, 0u);
    EXPECT_EQ(velikosti(0)[0], 3.0f);
    // Cursor over X 150, Y 50 (C: x = 53 + 100, y = 23 + 100): the same point, enlarged once.
    presun(153, 123);
    EXPECT_EQ(Ovladani_2.Mereni_Amp_C_Bod, 0u);
    EXPECT_EQ(velikosti(0)[0], 3.0f);
    // Near the second point (X 250, Y 0): the first gets its size back.
    presun(353, 223);
    EXPECT_EQ(Ovladani_2.Mereni_Amp_C_Bod, 1u);
    EXPECT_EQ(Ovladani_2.Mereni_Amp_A, 60);
    EXPECT_EQ(Ovladani_2.Mereni_Amp_Z, 30.0f);
    EXPECT_EQ(velikosti(0)[0], 2.0f);
    EXPECT_EQ(velikosti(0)[1], 3.0f);
    // Freeze, then the gap between windows: nothing changes.
    Poloha_Mysi.Mys_X = 460;
    MereniAmpMouseDown();
    EXPECT_FALSE(cekaNastroj(Nastroj::Amp));
    MereniAmpClick();
    EXPECT_FALSE(Ovladani_2.Mereni_Amp);
    EXPECT_EQ(velikosti(0)[1], 2.0f);
}

TEST_F(NastrojAmplitudy, NoEnlargementAtZeroPercentAndTheTaktSwitchEndsTheTool) {
    Nastaveni.Zamerovani_Hodnoty[0] = 0;
    MereniAmpClick();
    EXPECT_EQ(velikosti(0)[0], 2.0f);
    Nastaveni.Zamerovani_Hodnoty[0] = 50;
    presun(353, 223);
    EXPECT_EQ(velikosti(0)[1], 3.0f);
    // Another takt is shown: the tool ends and the size goes back into takt 0, not takt 1.
    w().Channel_Show = 1;
    MereniAmpPriZmeneTaktu();
    EXPECT_FALSE(Ovladani_2.Mereni_Amp);
    EXPECT_EQ(velikosti(0)[1], 2.0f);
    EXPECT_EQ(velikosti(1)[0], 2.0f);
}

TEST_F(NastrojAmplitudy, MaximumModeWithTheThreeDistanceTools) {
    Nastaveni.Zamerovani[1] = true;
    auto& o = Ovladani_2;
    o.Mereni_X = o.Mereni_Y = o.Mereni_Z = true;
    o.Mereni_SX1 = 100, o.Mereni_SX2 = 300, o.Mereni_SY1 = -50, o.Mereni_SY2 = 100, o.Mereni_SZ1 = 10, o.Mereni_SZ2 = 60;
    MereniAmpClick();
    EXPECT_TRUE(o.Mereni_Amp_Max);
    EXPECT_EQ(o.Mereni_Max_A, 60);
    EXPECT_EQ(o.Mereni_Amp_C_Bod, 1u);
    // The cursor over the level-50 point still takes the level-60 point.
    presun(153, 123);
    EXPECT_EQ(o.Mereni_Amp_C_Bod, 1u);
    // The distance tools stay as they were.
    EXPECT_TRUE(o.Mereni_X && o.Mereni_Y && o.Mereni_Z);
}

TEST_F(NastrojAmplitudy, ClosingLetsThePointGoWithoutWritingIntoTheNextData) {
    MereniAmpClick();
    presun(353, 223);
    ASSERT_EQ(velikosti(0)[1], 3.0f);
    // The close resets the whole state; the next data set has sizes of its own.
    NulujOvladani();
    aktualniVM().Offset8->Peak_Channels[0] = takt({{150, 50, 20, 50}, {250, 0, 30, 60}});
    velikosti(0) = {4.0f, 4.0f};
    MereniAmpClick();
    EXPECT_EQ(velikosti(0)[0], 6.0f);
    EXPECT_EQ(velikosti(0)[1], 4.0f);
}

TEST_F(NastrojAmplitudy, ACandidateListOfTheCallerTakesItsFirstEntry) {
    ZapniMereniAmpSeznamem({{1, 250, 0, 30}, {0, 150, 50, 20}}, 60);
    EXPECT_TRUE(Ovladani_2.Mereni_Amp_Max);
    EXPECT_EQ(Ovladani_2.Mereni_Max_N_Bod, 2);
    EXPECT_EQ(Ovladani_2.Mereni_Amp_C_Bod, 1u);
    // The caller's point is taken at its present size, not enlarged.
    EXPECT_EQ(Ovladani_2.Mereni_Amp_V_Bod, 2.0f);
    EXPECT_EQ(velikosti(0)[1], 2.0f);
    // The tool's own find under the cursor enlarges as ever.
    presun(153, 123);
    EXPECT_EQ(Ovladani_2.Mereni_Amp_C_Bod, 0u);
    EXPECT_EQ(velikosti(0)[0], 3.0f);
    EXPECT_EQ(velikosti(0)[1], 2.0f);
    UkonciMereniAmp();
    EXPECT_EQ(velikosti(0)[0], 2.0f);
}

// ---------------------------------------------------------------- dispatch

TEST_F(MapovaniNastroju, MouseHandlersServeTheWaitingToolsInTheirFixedOrder) {
    std::vector<int> poradi;
    for (int i = 0; i < 7; ++i) {
        SluzbyNastroju.MouseDown[size_t(i)] = [&poradi, i] { poradi.push_back(i); };
        SluzbyNastroju.MouseMove[size_t(i)] = [&poradi, i] { poradi.push_back(10 + i); };
    }
    auto& o = Ovladani_2;
    o.Mereni_X = o.Mereni_X2 = true;
    o.Mereni_Y = o.Mereni_Y1 = true;
    o.Mereni_Z = o.Mereni_Z1 = true;
    o.Mereni_Amp = o.Mereni_Amp_Max = true;
    o.Mereni_Poloha_X = o.Mereni_Poloha_X1 = true;
    o.Mereni_Poloha_Y = o.Mereni_Poloha_Y2 = true;
    o.Mereni_Vakl = o.Mereni_Vakl1 = true;
    const int H = 600;
    PanelGLMouseMove(100, H - 100, H);
    EXPECT_EQ(poradi, (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    poradi.clear();
    PanelGLMouseDown(Tlacitko::Leve, 100, H - 100, H);
    EXPECT_EQ(poradi, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(Ovladani_1.Pohyb_L);
    // A right press still starts the right button's mode and reaches no tool.
    poradi.clear();
    Nastaveni.Mys_Funkce[2] = 0;
    PanelGLMouseDown(Tlacitko::Prave, 100, H - 100, H);
    EXPECT_TRUE(poradi.empty());
    EXPECT_TRUE(Ovladani_1.Pohyb_P);
    // A finished tool gets nothing.
    NulujMereniY();
    o.Mereni_Y = true;
    poradi.clear();
    PanelGLMouseMove(100, H - 100, H);
    EXPECT_EQ(std::count(poradi.begin(), poradi.end(), 11), 0);
}

// ---------------------------------------------------------------- two-click rule

TEST_F(MapovaniNastroju, DistanceToolsShareTwoClicksAndIgnoreOtherWindows) {
    MereniXClick();
    MereniYClick();
    EXPECT_EQ(Ovladani_2.Mereni_SX1, 299.5f);
    EXPECT_EQ(Ovladani_2.Mereni_SY1, -49.5f);
    EXPECT_TRUE(kurzorJeKriz());
    auto klik = [](float x, float y) {
        Poloha_Mysi.Mys_X = x, Poloha_Mysi.Mys_Y = y;
        if (cekaNastroj(Nastroj::X)) MereniXMouseDown();
        if (cekaNastroj(Nastroj::Y)) MereniYMouseDown();
    };
    auto pohyb = [](float x, float y) {
        Poloha_Mysi.Mys_X = x, Poloha_Mysi.Mys_Y = y;
        if (cekaNastroj(Nastroj::X)) MereniXMouseMove();
        if (cekaNastroj(Nastroj::Y)) MereniYMouseMove();
    };
    pohyb(153, 123);  // X 150, Y 50: both ends follow
    EXPECT_EQ(Ovladani_2.Mereni_SX2, 150.0f);
    klik(153, 123);
    // A click in B (X 250) gives X its second end; Y (not shown there) keeps waiting.
    klik(353, 400);
    EXPECT_FALSE(cekaNastroj(Nastroj::X));
    EXPECT_EQ(Ovladani_2.Mereni_SX2, 250.0f);
    EXPECT_TRUE(cekaNastroj(Nastroj::Y));
    EXPECT_EQ(Ovladani_2.Mereni_SY1, 50.0f);
    klik(460, 100);  // the gap: nothing
    EXPECT_TRUE(cekaNastroj(Nastroj::Y));
    klik(600, 223);  // D window: Y = 100 - 0.5 * 200 = 0
    EXPECT_FALSE(cekaNastroj(Nastroj::Y));
    EXPECT_EQ(Ovladani_2.Mereni_SY2, 0.0f);
    EXPECT_FALSE(kurzorJeKriz());
    // Switching X off leaves Y finished.
    MereniXClick();
    EXPECT_FALSE(Ovladani_2.Mereni_X);
    EXPECT_TRUE(Ovladani_2.Mereni_Y);
}

TEST_F(MapovaniNastroju, ToolCommandsDoNothingWithoutShownData) {
    aktualniVM().Offset8->Data = false;
    MereniXClick();
    MereniAmpClick();
    EXPECT_FALSE(Ovladani_2.Mereni_X);
    EXPECT_FALSE(Ovladani_2.Mereni_Amp);
    EXPECT_FALSE(kurzorJeKriz());
}

TEST_F(MapovaniNastroju, HalfSpanFollowsTheDisplayedFastAxis) {
    std::vector<QString> zapsano;
    VystupyPoloh.Vakl = [&](const QString& t) { zapsano.push_back(t); };
    aktualniVM().Offset4.Fast_axes_zobraz = 0;
    ZapniMereniVakl();
    Poloha_Mysi.Mys_X = 253, Poloha_Mysi.Mys_Y = 100;  // X 200
    MereniVaklMouseMove();
    MereniVaklMouseDown();
    Poloha_Mysi.Mys_X = 263;  // X 205
    MereniVaklMouseDown();
    EXPECT_EQ(zapsano.back(), QStringLiteral("2"));  // R(2.5) = 2
    EXPECT_EQ(Ovladani_2.Mereni_Vakl_SZ2, 35.0f);   // middle of the depth range in C
    EXPECT_FALSE(cekaNastroj(Nastroj::Vakl));
    // Fast axis Y in layout 2 (B only): no window takes a point.
    NulujMereniVakl();
    typ(2, {0, 0, 400, 200, 0, 0});
    aktualniVM().Offset4.Fast_axes_zobraz = 1;
    ZapniMereniVakl();
    zapsano.clear();
    Poloha_Mysi.Mys_X = 100, Poloha_Mysi.Mys_Y = 100;
    MereniVaklMouseDown();
    EXPECT_TRUE(cekaNastroj(Nastroj::Vakl));
    EXPECT_EQ(zapsano.back(), QStringLiteral("0"));
    VystupyPoloh = {};
    nastavKurzorKriz(false);
}

}  // namespace
