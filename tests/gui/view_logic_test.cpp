// The scan view's logic without a window: window sizes, client-area layout, scale ticks,
// level groups, point sizes for the zoom, navigation steps, fly-to, zoom box, mouse modes,
// keys, wheel and the one-shot requests (on a fake clock).
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>

#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/RozvrzeniUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/TypyUnit.h"
#include "view_test_support.h"

namespace {

// A clock the test advances by hand; timers fire in deadline order.
struct FalesneHodiny {
    struct Casovac : CasovacZaklad {
        FalesneHodiny* h;
        long long konec = -1;
        explicit Casovac(FalesneHodiny* hh) : h(hh) { h->vsechny.push_back(this); }
        ~Casovac() override { std::erase(h->vsechny, this); }
        void spust(int ms) override { konec = h->ted + ms; }
        void zastav() override { konec = -1; }
    };
    long long ted = 0;
    std::vector<Casovac*> vsechny;
    void posun(long long ms) {
        const long long cil = ted + ms;
        for (;;) {
            Casovac* dalsi = nullptr;
            for (Casovac* c : vsechny)
                if (c->konec >= 0 && c->konec <= cil && (!dalsi || c->konec < dalsi->konec)) dalsi = c;
            if (!dalsi) break;
            ted = dalsi->konec;
            dalsi->konec = -1;
            if (dalsi->tick) dalsi->tick();
        }
        ted = cil;
    }
};

class Pohled : public view_test::PohledBezOkna {
protected:
    FalesneHodiny hodiny;
    void SetUp() override {
        nastavTovarnuCasovacu([this] { return std::make_unique<FalesneHodiny::Casovac>(&hodiny); });
        PohledBezOkna::SetUp();
    }
    void TearDown() override { nastavTovarnuCasovacu(nullptr); }
};

// ---------------------------------------------------------------- window sizes, layout

TEST_F(Pohled, WindowSizesFromContainer) {
    Nastaveni.Podil_Z = 30;
    NastavViewport(w(), 1, 1090, 790);
    // Dw = Round((1090 - 90) * 30 / 100) = 300; Cw = 1000 - 300; Ch = 790 - 90 - 300.
    EXPECT_EQ(w().Viewport[0], (std::array<int32_t, 2>{700, 400}));
    EXPECT_EQ(w().Viewport[1], (std::array<int32_t, 2>{700, 300}));
    EXPECT_EQ(w().Viewport[2], (std::array<int32_t, 2>{300, 400}));
    NastavViewport(w(), 3, 800, 600);
    EXPECT_EQ(w().Viewport[0], (std::array<int32_t, 2>{730, 530}));
    EXPECT_EQ(w().Viewport[1], (std::array<int32_t, 2>{700, 300}));  // kept
    NastavViewport(w(), 4, 500, 400);
    EXPECT_EQ(w().Viewport[2], (std::array<int32_t, 2>{430, 330}));
    NastavViewport(w(), 2, 300, 200);
    EXPECT_EQ(w().Viewport[1], (std::array<int32_t, 2>{230, 130}));
}

TEST(Rozlozeni, ClientAreaByPanelFlags) {
    // Window 1000 x 800, dock 60, status 20: H = 800 - (60 + 20 + 29) = 691.
    std::array<bool, 18> p{};
    auto r = spoctiRozlozeni(1000, 800, 60, 20, p);
    EXPECT_FALSE(r.sloupec);
    EXPECT_FALSE(r.lista);
    EXPECT_EQ(r.kontejner, QRect(0, 61, 992, 691));

    p[9] = p[10] = true;  // Amplituda and Informace
    r = spoctiRozlozeni(1000, 800, 60, 20, p);
    EXPECT_EQ(r.L, QRect(813, 61, 180, 691));
    EXPECT_EQ(r.A, QRect(0, 0, 80, 691));
    EXPECT_EQ(r.I, QRect(80, 0, 100, 691));
    EXPECT_FALSE(r.stranky);
    EXPECT_EQ(r.kontejner, QRect(0, 61, 1000 - 180 - 8, 691));

    p = {};
    p[11] = true;  // Ruční zaměřování only
    r = spoctiRozlozeni(1000, 800, 60, 20, p);
    EXPECT_EQ(r.L.width(), 180);
    EXPECT_EQ(r.P, QRect(0, 0, 180, 691));

    p = {};
    p[9] = true;  // Amplituda alone: 80 wide at W - 87
    r = spoctiRozlozeni(1000, 800, 60, 20, p);
    EXPECT_EQ(r.L, QRect(913, 61, 80, 691));

    p = {};
    p[14] = p[17] = true;  // Posun souřadnic and Velikost bodu
    r = spoctiRozlozeni(1000, 800, 60, 20, p);
    EXPECT_TRUE(r.lista);
    EXPECT_EQ(r.T, QRect(0, 61, 992, 40));
    EXPECT_FALSE(r.tlacitko[0]);
    EXPECT_EQ(r.tlacitka[1], QRect(20, 5, 130, 30));
    EXPECT_EQ(r.tlacitka[4], QRect(160, 5, 130, 30));
    // The container goes below the bar: top 60 + 40 + 2, height 691 - 40 - 1.
    EXPECT_EQ(r.kontejner, QRect(0, 102, 992, 650));
}

// ---------------------------------------------------------------- scales

TEST(Stupnice, TickSpacingAndLabelOffsets) {
    struct Pripad {
        float span;
        int P;
        float krok;
    } pripady[] = {
        {100, 400, 30},   // f 0.25 -> g 0.3
        {200, 400, 60},   // f 0.5 (an exact tenth goes up) -> g 0.6
        {10, 400, 10},    // f 0.025 -> g 0.1
        {1000, 400, 260}, // f 2.5 -> g 2.6
    };
    for (const auto& c : pripady) {
        const auto t = spoctiTicky(0, c.span, c.P, 0, 1000);
        ASSERT_TRUE(t.platne);
        EXPECT_NEAR(t.krok, c.krok, 1e-4) << c.span;
    }
    EXPECT_EQ(posunPopiskuVodorovne(0), 7);
    EXPECT_EQ(posunPopiskuVodorovne(-99), 7);
    EXPECT_EQ(posunPopiskuVodorovne(100), 13);
    EXPECT_EQ(posunPopiskuVodorovne(-100), 20);
    EXPECT_EQ(posunPopiskuSvisle(0), 19);
    EXPECT_EQ(posunPopiskuSvisle(-5), 16);
    EXPECT_EQ(posunPopiskuSvisle(-50), 10);
    EXPECT_EQ(posunPopiskuSvisle(1500), 3);
    EXPECT_EQ(posunPopiskuSvisle(999), 8);
    EXPECT_EQ(posunPopiskuSvisle(10), 13);
    EXPECT_EQ(posunPopiskuSvisle(-999), 5);
    EXPECT_EQ(posunPopiskuSvisle(-1000), 0);
}

TEST(Stupnice, TickCountIsBoundedAndEdgesHold) {
    // start = end: one tick, base line of length zero.
    auto t = spoctiTicky(0, 100, 400, 50, 50);
    EXPECT_EQ(t.n, 0);
    EXPECT_EQ(t.i0, 0);
    EXPECT_EQ(t.i1, 0);
    // A 100 km scale seen over 100 mm: n = 100000 / 30 ~ 3333 ticks, only those near the
    // pane are walked (pane 5000..5100 mm, margin 30 g + step = 39 mm).
    t = spoctiTicky(5000, 5100, 400, 0, 100000);
    EXPECT_EQ(t.n, 3333);
    EXPECT_GE(t.i0, (5000 - 40) / 30 - 1);
    EXPECT_LE(t.i1, (5100 + 40) / 30 + 1);
    EXPECT_GE(5000.0, t.i0 * 30.0 + 0);
    EXPECT_LE(5100.0, t.i1 * 30.0);
    // No window, or values that are not numbers: nothing to draw, no loop.
    EXPECT_FALSE(spoctiTicky(0, 100, 0, 0, 100).platne);
    EXPECT_FALSE(spoctiTicky(0, INFINITY, 400, 0, 100).platne);
    EXPECT_FALSE(spoctiTicky(0, 100, 400, NAN, 100).platne);
    EXPECT_FALSE(spoctiTicky(-3e38f, 3e38f, 1, 0, 100).platne);  // f overflows
    // A huge span with a finite pane still walks only a handful of ticks.
    t = spoctiTicky(0, 100, 400, -1e30f, 1e30f);
    ASSERT_TRUE(t.platne);
    EXPECT_LT(t.i1 - t.i0, 20);
}

// ---------------------------------------------------------------- level groups

TEST_F(Pohled, LevelGroups) {
    Urovne.dB.fill(-6);
    Urovne.dB[0] = Urovne.dB[1] = Urovne.dB[3] = 0;  // levels 1, 2 and 4
    for (int i = 0; i < 100; ++i) Urovne.Dn[size_t(i)] = float(i);  // all distinct
    VytvorTabulkyUrovni();
    EXPECT_EQ(w().N_Pole_dB, 2);
    EXPECT_EQ(w().N_Pole_Am_dB, (std::vector<uint8_t>{3, 97}));
    EXPECT_EQ(w().A_Pole_dB, (std::vector<float>{0, -6}));
    EXPECT_EQ(w().A_Pole_Am_dB[0], (std::vector<uint8_t>{1, 2, 4}));
    EXPECT_EQ(w().A_Pole_Am_dB[1].front(), 3);
    EXPECT_EQ(w().A_Pole_Am_dB[1][1], 5);
    EXPECT_EQ(w().A_Pole_Am_dB[1].back(), 100);
    EXPECT_EQ(w().N_Pole_Dn, 100);
    EXPECT_EQ(w().A_Pole_Am_Dn[99], (std::vector<uint8_t>{100}));

    Urovne.dB.fill(3);
    VytvorTabulkyUrovni();
    EXPECT_EQ(w().N_Pole_dB, 1);
    ASSERT_EQ(w().A_Pole_Am_dB[0].size(), 100u);
    EXPECT_EQ(w().A_Pole_Am_dB[0][99], 100);

    w().Data = false;  // no view: the tables stay
    Urovne.dB.fill(1);
    VytvorTabulkyUrovni();
    EXPECT_EQ(w().A_Pole_dB, (std::vector<float>{3}));
}

// ---------------------------------------------------------------- point sizes, thinning

TEST_F(Pohled, MarkerSizesAndPointSizesForZoom) {
    Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels[0];
    tk.Ma_Data = tk.Spoctena_Data = true;
    tk.Suma_chanel_All = 2;
    tk.RE_Amplitude = {10, 90};
    tk.VE_Bodu = {0, 0};
    Nastaveni.Velikost_Bodu[10] = 4;
    Nastaveni.Velikost_Bodu[90] = 8;
    Nastaveni.Zoom_Bodu = 100;
    Nastaveni.Zavislost_Na_Zoomu = 1;
    w().ZoomH = 0.5f;  // z = 50
    PrepocitejVelikostBodu();
    EXPECT_FLOAT_EQ(Velikost_Znacky, 2.5f);  // 50 x 0.1 / 2
    EXPECT_FLOAT_EQ(Velikost_Krize, 5.0f);   // 50 x 0.2 / 2
    EXPECT_FLOAT_EQ(tk.VE_Bodu[0], 1.0f);    // 4 / 100 x 50 / 2
    EXPECT_FLOAT_EQ(tk.VE_Bodu[1], 2.0f);

    Nastaveni.Zavislost_Na_Zoomu = 2;
    Nastaveni.Velikost_Bodu_Pri_Zoomu = 2;
    w().ZoomH = 2.0f;  // z = 200
    PrepocitejVelikostBodu();
    EXPECT_FLOAT_EQ(Velikost_Znacky, 14.75f);  // (200 x 0.145 + 0.5) / 2
    EXPECT_FLOAT_EQ(Velikost_Krize, 29.25f);   // (200 x 0.29 + 0.5) / 2
    EXPECT_FLOAT_EQ(tk.VE_Bodu[0], 3.0f);      // ((4 - 2) / 100 x 200 + 2) / 2

    // A takt under recomputation is not touched.
    tk.Spoctena_Data = false;
    w().ZoomH = 0.5f;
    PrepocitejVelikostBodu();
    EXPECT_FLOAT_EQ(tk.VE_Bodu[0], 3.0f);
    EXPECT_FLOAT_EQ(Velikost_Znacky, 0.5f * 100 * 0.145f / 2 + 0.25f);

    Nastaveni.Zavislost_Na_Zoomu = 0;
    w().Channel_Show = -1;  // no takt: the marker sizes stay
    PrepocitejVelikostBodu();
    EXPECT_FLOAT_EQ(Velikost_Krize, (50 * 0.29f + 0.5f) / 2);
}

TEST_F(Pohled, MovingCountsByZoomAndCount) {
    Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels[0];
    tk.Ma_Data = tk.Spoctena_Data = true;
    tk.Suma_chanel_All = 160000;
    tk.Suma_chanel_Red = 160000;
    tk.Oblasti.resize(1);
    tk.NON_Oblasti = 1;
    auto& o = tk.Oblasti[0];
    o.NON_Data[5] = 1000;
    o.NON_Data[60] = 1000;
    o.NON_Data_Redukce[5] = 400;
    Nastaveni.Redukce = {false, true};
    Nastaveni.Redukce_Hodnoty = {1, 20, 50, 20000};
    Nastaveni.Zavislost_Na_Zoomu = 3;  // sizes untouched
    w().ZoomH = 0.6f;
    // k = 0.1 + (0.6 - 0.6 x 40 / 80) + (0.3 - 0.3 x 140000 / 280000) = 0.55
    PrepocitejVelikostBodu();
    EXPECT_EQ(o.NON_Data_Pohyb[5], 550u);
    EXPECT_EQ(o.NON_Data_Pohyb[60], 1000u);  // level 60 >= RH2: all
    // Thinning by position on: the reduced counts are scaled (400 x 0.55).
    Nastaveni.Redukce = {true, true};
    PrepocitejVelikostBodu();
    EXPECT_EQ(o.NON_Data_Pohyb[5], 220u);
    // Zoom at the threshold: the counts are the source counts.
    w().ZoomH = 0.2f;
    PrepocitejVelikostBodu();
    EXPECT_EQ(o.NON_Data_Pohyb[5], 400u);
}

// ---------------------------------------------------------------- steps

TEST_F(Pohled, ZoomSteps) {
    typ(3, {800, 600, 0, 0, 0, 0});
    box(0, 800, 0, 600, -7, 9);
    w().ZoomH = 1.0f;
    ZoomKlavesou(2, 10);
    EXPECT_FLOAT_EQ(w().ZoomH, 1.1f);
    EXPECT_FLOAT_EQ(w().MINX, -40);
    EXPECT_FLOAT_EQ(w().MAXX, 840);
    EXPECT_FLOAT_EQ(w().MINY, -30);
    EXPECT_FLOAT_EQ(w().MAXY, 630);
    EXPECT_FLOAT_EQ(w().MINZ, -7);
    EXPECT_FLOAT_EQ(w().MAXZ, 9);
    EXPECT_TRUE(Casovac_Bodu().ceka());
    EXPECT_TRUE(Casovac_Pohybu().ceka());

    w().ZoomH = 0.02f;
    ZoomKlavesou(1, 5);  // 0.02 - 0.05 < 0.009
    EXPECT_FLOAT_EQ(w().ZoomH, 0.01f);

    // A window smaller than its margins keeps its axes instead of turning them over.
    typ(3, {-20, -10, 0, 0, 0, 0});
    box(0, 800, 0, 600, -7, 9);
    ZoomKlavesou(2, 10);
    EXPECT_FLOAT_EQ(w().MINX, 0);
    EXPECT_FLOAT_EQ(w().MAXX, 800);
    typ(3, {800, 600, 0, 0, 0, 0});

    // The mouse zoom acts only with the cursor in a window.
    w().ZoomH = 1.0f;
    Poloha_Mysi.Mys_X = 20, Poloha_Mysi.Mys_Y = 300;  // on the scale left of C
    ZoomMysi({5, 5, 5}, 1);
    EXPECT_FLOAT_EQ(w().ZoomH, 1.0f);
    Poloha_Mysi.Mys_X = 400;
    ZoomMysi({5, 5, 5}, 1);
    EXPECT_FLOAT_EQ(w().ZoomH, 0.95f);
}

TEST_F(Pohled, AmplitudeAndKeySteps) {
    typ(2, {0, 0, 800, 600, 0, 0});
    box(0, 800, 0, 600, 0, 100);
    w().MINAMPLITUDA = 98;
    AmplitudaKlavesou(2, 2.5f);  // k = 2 (halves to even)
    EXPECT_EQ(w().MINAMPLITUDA, 100);
    AmplitudaKlavesou(2, 2.5f);
    EXPECT_EQ(w().MINAMPLITUDA, 100);
    w().MINAMPLITUDA = 3;
    AmplitudaKlavesou(1, 5);
    EXPECT_EQ(w().MINAMPLITUDA, 1);

    // +Y in the B layout: nothing moves, the modes end and the movement is armed.
    Casovac_Pohybu().zrus();
    Ovladani_1.Zoom_L = true;
    Ovladani_1.Skok_Znacka = true;
    PohybKlavesou(3, 50);
    EXPECT_FLOAT_EQ(w().MINY, 0);
    EXPECT_FLOAT_EQ(w().MAXY, 600);
    EXPECT_FALSE(Ovladani_1.Zoom_L);
    EXPECT_FALSE(Ovladani_1.Skok_Znacka);
    EXPECT_TRUE(Casovac_Pohybu().ceka());
    PohybKlavesou(1, 50);
    EXPECT_FLOAT_EQ(w().MINX, 50);
    PohybKlavesou(6, 10);
    EXPECT_FLOAT_EQ(w().MAXZ, 90);
    // The amplitude key keeps a zoom box.
    Ovladani_1.Skok_Znacka = true;
    AmplitudaKlavesou(1, 1);
    EXPECT_TRUE(Ovladani_1.Skok_Znacka);
}

TEST_F(Pohled, PanStaysInTheWindowWhereItStarted) {
    // Layout 1: C at x 53..453, y 23..323; B above at y 343..543.
    typ(1, {400, 300, 400, 200, 200, 300});
    box(0, 400, 0, 300, 0, 200);
    const std::array<float, 3> s{2, 3, 4};
    Ovladani_1.Pohyb_L = true;
    auto tah = [&](int dx, int dy, float mx, float my) {
        Poloha_Mysi.Dolu_X = 100, Poloha_Mysi.Dolu_Y = 100;
        Poloha_Mysi.Tah_X = 100 + dx, Poloha_Mysi.Tah_Y = 100 + dy;
        Poloha_Mysi.Mys_X = mx, Poloha_Mysi.Mys_Y = my;
        PohybMysi(s);
    };
    tah(10, -5, 200, 200);  // in C: X -= 2 x 10, Y -= 3 x -5
    EXPECT_FLOAT_EQ(w().MINX, -20);
    EXPECT_FLOAT_EQ(w().MINY, 15);
    EXPECT_TRUE(Ovladani_1.Pohyb_C);
    tah(10, 10, 200, 400);  // over B: stands still
    EXPECT_FLOAT_EQ(w().MINX, -20);
    EXPECT_FLOAT_EQ(w().MINZ, 0);
    tah(-5, 0, 200, 200);  // back over C
    EXPECT_FLOAT_EQ(w().MINX, -10);
}

TEST_F(Pohled, ViewCommands) {
    typ(3, {800, 600, 0, 0, 0, 0});
    box(100, 500, 0, 200, 0, 0);
    Nastaveni.Vychozi_Zoom = 1.0f;
    w().ZoomH = 0.5f;
    ASSERT_TRUE(zoom100(aktualniVM(), 3));
    EXPECT_FLOAT_EQ(w().MINX, -100);
    EXPECT_FLOAT_EQ(w().MAXX, 700);
    EXPECT_FLOAT_EQ(w().MINY, -200);
    EXPECT_FLOAT_EQ(w().MAXY, 400);

    aktualniVM().Offset8->Scan_start_x = 12.5f;
    box(40, 440, 0, 0, 0, 0);
    ASSERT_TRUE(zacatekSkenu(aktualniVM(), 1));
    EXPECT_FLOAT_EQ(w().MINX, 12);  // 12.5 rounds to the even 12
    EXPECT_FLOAT_EQ(w().MAXX, 412);

    w().Channel_Show = -1;
    EXPECT_FALSE(zoom100(aktualniVM(), 3));
}

// ---------------------------------------------------------------- fly-to

TEST_F(Pohled, FlyToCurrentCentreEndsAfterOneStep) {
    typ(3, {800, 600, 0, 0, 0, 0});
    w().ZoomH = 0.8f;
    box(0, 640, 0, 480, -5, 5);
    EXPECT_EQ(PreletNaBod(320, 240, 0, 80, 80), 1);
    EXPECT_FALSE(Stav_VM.Prelet);
    EXPECT_FALSE(Stav_VM.Pohyb);
}

TEST_F(Pohled, FlyToZoomsOutTravelsAndZoomsIn) {
    typ(3, {800, 600, 0, 0, 0, 0});
    w().ZoomH = 1.0f;
    box(0, 800, 0, 600, -5, 5);  // centre 400, 300, 0
    // N = 160 / 8 = 20; zoom way 20 + 70 >= 20, so Zm = 10 + 20 / 2 = 20, W = 0. The zoom
    // runs 100 -> 20 in 80 steps (at 20 in step 81, which already steps on to 19), then
    // 19 -> 10 in steps 82..90; step 91 finds everything reached.
    // The zoom readout follows every zoom step of the flight: 99, 98, ... 20, 19, ... 10.
    std::vector<int> readout;
    SluzbyNastroju.ZobrazZoom = [&] { readout.push_back(int(std::lround(w().ZoomH * 100))); };
    const int kroky = PreletNaBod(560, 300, 0, 80, 10);
    EXPECT_EQ(kroky, 91);
    std::vector<int> zoomy;
    for (int z = 99; z >= 10; --z) zoomy.push_back(z);
    EXPECT_EQ(readout, zoomy);
    EXPECT_NEAR(w().ZoomH, 0.10f, 1e-4);
    const float cx = (w().MAXX - w().MINX) / 2 + w().MINX;
    EXPECT_NEAR(cx, 552, 1e-2);  // 19 steps of 8 mm
    EXPECT_NEAR(w().MAXX - w().MINX, 800 * 0.10f, 1e-2);
    EXPECT_FALSE(Stav_VM.Pohyb);
}

TEST_F(Pohled, FlyToStopsWhenClearedFromOutside) {
    typ(3, {800, 600, 0, 0, 0, 0});
    w().ZoomH = 1.0f;
    box(0, 800, 0, 600, -5, 5);
    QTimer::singleShot(0, [] { Stav_VM.Prelet = false; });
    EXPECT_EQ(PreletNaBod(5000, 300, 0, 80, 10), 1);
    EXPECT_FALSE(Stav_VM.Prelet);
    EXPECT_FALSE(Stav_VM.Pohyb);
}

TEST_F(Pohled, FlyToNeverInvertsTheBox) {
    typ(3, {800, 600, 0, 0, 0, 0});
    w().ZoomH = 0.03f;
    box(0, 24, 0, 18, -5, 5);
    PreletNaBod(12, 9, 0, -50, -50);
    EXPECT_GE(w().ZoomH, 0.0099f);
    EXPECT_LT(w().MINX, w().MAXX);
    EXPECT_LT(w().MINY, w().MAXY);
}

// ---------------------------------------------------------------- zoom box

class ZoomBox : public Pohled {
protected:
    static constexpr int vyska = 500;  // panel height: y from the top = 500 - y from the bottom
    void SetUp() override {
        Pohled::SetUp();
        Nastaveni.Mys_Funkce = {3, 1, 0};
        Velikost_Znacky = 5;
    }
    void stisk(int x, int yb) { PanelGLMouseDown(Tlacitko::Leve, x, vyska - yb, vyska); }
    void tah(int x, int yb) { PanelGLMouseMove(x, vyska - yb, vyska); }
    void pust(int x, int yb) { PanelGLMouseUp(Tlacitko::Leve, x, vyska - yb, vyska); }
};

TEST_F(ZoomBox, DrawPlaceAndApplyInLayoutC) {
    typ(3, {800, 400, 0, 0, 0, 0});
    box(0, 800, 0, 400, -5, 5);
    w().ZoomH = 1.0f;
    stisk(153, 323);  // X 100, Y 400 - 300 = 100
    EXPECT_TRUE(Ovladani_1.Skok_Znacka && Ovladani_1.Skok_Tah && Ovladani_1.Skok_C);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX1, 100);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY1, 100);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ1, -5);  // the view's MINZ in layouts 2..4
    tah(553, 123);  // X 500, Y 300: 400 x 200 fits 2 : 1
    EXPECT_TRUE(Ovladani_1.Skok_Potvrzeni);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX2, 500);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY2, 300);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ2, 5);  // the view's MAXZ
    pust(553, 123);
    EXPECT_TRUE(Ovladani_1.Skok_Umisten);
    EXPECT_FALSE(Ovladani_1.Skok_Tah);
    stisk(553, 123);  // not on the handle: no grab
    EXPECT_FALSE(Ovladani_1.Skok_Posun);
    pust(553, 123);   // on the confirmation point: apply
    EXPECT_FLOAT_EQ(w().MINX, 100);
    EXPECT_FLOAT_EQ(w().MAXX, 500);
    EXPECT_FLOAT_EQ(w().MINY, 100);
    EXPECT_FLOAT_EQ(w().MAXY, 300);
    EXPECT_FLOAT_EQ(w().MINZ, -5);
    EXPECT_FLOAT_EQ(w().ZoomH, 0.5f);
    EXPECT_FALSE(Ovladani_1.Skok_Znacka);  // the box is gone
}

TEST_F(ZoomBox, TooTallBoxIsCutAndReleaseElsewhereRemovesIt) {
    typ(3, {800, 400, 0, 0, 0, 0});
    box(0, 800, 0, 400, -5, 5);
    stisk(153, 323);
    tah(553, 23);  // Y 400: 400 x 300 too tall for 2 : 1 -> 200
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX2, 500);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY2, 300);
    tah(203, 223);  // X 150, Y 200: 50 x 100 too tall -> 25
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX2, 150);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY2, 125);
    pust(203, 223);
    stisk(700, 50);
    pust(700, 50);
    EXPECT_FLOAT_EQ(w().MINX, 0);  // not applied
    EXPECT_FALSE(Ovladani_1.Skok_Znacka);
    EXPECT_FALSE(Ovladani_1.Skok_L);
}

TEST_F(ZoomBox, DepthExtentInThreeWindowLayout) {
    // C 400 x 400, D 200 wide: Z of the box = 200 x 200 / 400 = 100 mm.
    typ(1, {400, 400, 400, 200, 200, 400});
    box(0, 400, 0, 400, 0, 200);
    aktualniVM().Offset8->Peak_Channels[0].aMinZ = 30;  // inside MINZ..MAXZ
    stisk(53 + 100, 23 + 300);  // X 100, Y 100
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ1, 30);
    tah(53 + 300, 23 + 100);  // X 300, Y 300
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY2, 300);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ2, 130);
    NulujRezimSkokovyZoom();
    aktualniVM().Offset8->Peak_Channels[0].aMinZ = -50;  // below MINZ: the box starts at MINZ
    stisk(53 + 100, 23 + 300);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ1, 0);
}

TEST_F(ZoomBox, ApplyInLayoutDKeepsX) {
    typ(4, {0, 0, 0, 0, 600, 300});
    box(-50, 50, 0, 300, 0, 600);
    // Press at Z 0, Y 0 (x 53, top of the window), drag to Z 300, Y 150.
    stisk(53, 23 + 300);
    tah(53 + 300, 23 + 150);
    pust(53 + 300, 23 + 150);
    stisk(53 + 300, 23 + 150);
    pust(53 + 300, 23 + 150);
    EXPECT_FLOAT_EQ(w().MINZ, 0);
    EXPECT_FLOAT_EQ(w().MAXZ, 300);
    EXPECT_FLOAT_EQ(w().MINY, 0);
    EXPECT_FLOAT_EQ(w().MAXY, 150);
    EXPECT_FLOAT_EQ(w().ZoomH, 0.5f);
    EXPECT_FLOAT_EQ(w().MINX, -50);
}

TEST_F(ZoomBox, ZeroBoxIsGrabbedAndMovedWithinTheWindow) {
    typ(3, {800, 400, 0, 0, 0, 0});
    box(0, 800, 0, 400, -5, 5);
    stisk(153, 323);
    pust(153, 323);  // a box of size zero
    stisk(153, 323);  // handle and confirmation point coincide: a grab
    EXPECT_TRUE(Ovladani_1.Skok_Posun);
    pust(153, 323);
    EXPECT_TRUE(Ovladani_1.Skok_Umisten);
    EXPECT_FLOAT_EQ(w().MINX, 0);
    // Pressed elsewhere and released on its confirmation point, the empty box is dropped
    // without emptying the view.
    stisk(600, 100);
    pust(153, 323);
    EXPECT_FALSE(Ovladani_1.Skok_Znacka);
    EXPECT_FLOAT_EQ(w().MINX, 0);
    EXPECT_FLOAT_EQ(w().MAXX, 800);
    EXPECT_FLOAT_EQ(w().ZoomH, 1.0f);

    // A real box, grabbed by its handle and moved by 100 px.
    NulujRezimSkokovyZoom();
    stisk(153, 323);
    tah(353, 223);  // X 100..300, Y 100..200
    pust(353, 223);
    stisk(155, 321);  // within 5 mm of the first corner
    EXPECT_TRUE(Ovladani_1.Skok_Posun);
    tah(255, 321);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX1, 202);
    // The second corner keeps its offset: 202 - (100 - 300), 102 - (100 - 200).
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX2, 402);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY1, 102);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY2, 202);
    // The second corner would land at x 700 + 200 px, past the window's 853: the box stays.
    tah(700, 321);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX1, 202);
    pust(700, 321);
    EXPECT_FALSE(Ovladani_1.Skok_Posun);
    EXPECT_TRUE(Ovladani_1.Skok_Umisten);
}

// ---------------------------------------------------------------- mouse modes

TEST_F(Pohled, MouseModesOfTheTwoButtons) {
    typ(3, {800, 400, 0, 0, 0, 0});
    box(0, 800, 0, 400, -5, 5);
    const int H = 500;
    Nastaveni.Mys_Funkce = {0, 1, 2};  // left Pohyb, right Plynulý zoom
    Nastaveni.Mys_Rychlost[0] = {1, 1, 1};
    Nastaveni.Mys_Rychlost[2] = {10, 10, 10};
    PanelGLMouseDown(Tlacitko::Leve, 300, 200, H);
    EXPECT_TRUE(Ovladani_1.Pohyb_L);
    PanelGLMouseMove(310, 200, H);  // pans X by -10
    EXPECT_FLOAT_EQ(w().MINX, -10);
    EXPECT_EQ(Poloha_Mysi.Dolu_X, 310);
    PanelGLMouseDown(Tlacitko::Prave, 310, 200, H);  // ends Pohyb, starts the zoom
    EXPECT_FALSE(Ovladani_1.Pohyb_L);
    EXPECT_TRUE(Ovladani_1.Zoom_P);
    PanelGLMouseMove(300, 200, H);  // left by 10 px: one step in, 0.1
    EXPECT_FLOAT_EQ(w().ZoomH, 0.9f);
    // Recentred about 390 on 800 x 0.9 = 720 mm; the pan did not step again.
    EXPECT_NEAR(w().MINX, 30, 1e-3);
    EXPECT_NEAR(w().MAXX, 750, 1e-3);
    PanelGLMouseUp(Tlacitko::Prave, 300, 200, H);
    EXPECT_FALSE(Ovladani_1.Zoom_P);

    // Both buttons Pohyb: the right press during a left drag changes nothing.
    Nastaveni.Mys_Funkce = {0, 1, 0};
    PanelGLMouseDown(Tlacitko::Leve, 300, 200, H);
    PanelGLMouseDown(Tlacitko::Prave, 300, 200, H);
    EXPECT_TRUE(Ovladani_1.Pohyb_L);
    EXPECT_FALSE(Ovladani_1.Pohyb_P);
    PanelGLMouseUp(Tlacitko::Leve, 300, 200, H);
    EXPECT_FALSE(Ovladani_1.Pohyb_L);
}

TEST_F(Pohled, AmplitudeModeStepsOncePerEvent) {
    typ(3, {800, 400, 0, 0, 0, 0});
    box(0, 800, 0, 400, -5, 5);
    const int H = 500;
    Nastaveni.Mys_Funkce = {1, 1, 0};
    Nastaveni.Mys_Rychlost[0] = {3, 3, 3};
    w().MINAMPLITUDA = 50;
    int refresh = 0;
    SluzbyNastroju.ZmenMinAmplitudu = [&] { ++refresh; };
    Ovladani_1.Skok_Znacka = Ovladani_1.Skok_Umisten = true;  // a placed box
    PanelGLMouseDown(Tlacitko::Leve, 400, 200, H);
    PanelGLMouseMove(399, 200, H);
    EXPECT_EQ(w().MINAMPLITUDA, 47);
    PanelGLMouseMove(359, 200, H);
    EXPECT_EQ(w().MINAMPLITUDA, 44);
    const auto pred = pocetPrekresleni();
    PanelGLMouseMove(359, 100, H);  // vertical only: no step, still a redraw
    EXPECT_EQ(w().MINAMPLITUDA, 44);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
    PanelGLMouseMove(400, 100, H);  // right: raise
    EXPECT_EQ(w().MINAMPLITUDA, 47);
    EXPECT_EQ(refresh, 3);
    PanelGLMouseUp(Tlacitko::Leve, 400, 100, H);
    EXPECT_FALSE(Ovladani_1.Amplituda_L);
    EXPECT_TRUE(Ovladani_1.Skok_Znacka);  // the box stays
    // A press and release in Pohyb removes it.
    Nastaveni.Mys_Funkce = {0, 1, 0};
    PanelGLMouseDown(Tlacitko::Leve, 400, 100, H);
    PanelGLMouseUp(Tlacitko::Leve, 400, 100, H);
    EXPECT_FALSE(Ovladani_1.Skok_Znacka);
}

TEST_F(Pohled, WaitingToolTakesTheLeftPressOnly) {
    typ(3, {800, 400, 0, 0, 0, 0});
    box(0, 800, 0, 400, -5, 5);
    const int H = 500;
    Nastaveni.Mys_Funkce = {0, 1, 2};
    int dolu = 0, tah = 0;
    SluzbyNastroju.MouseDown[0] = [&] { ++dolu; };
    SluzbyNastroju.MouseMove[0] = [&] { ++tah; };
    Ovladani_2.Mereni_X = Ovladani_2.Mereni_X1 = true;
    PanelGLMouseDown(Tlacitko::Leve, 300, 200, H);
    EXPECT_EQ(dolu, 1);
    EXPECT_FALSE(Ovladani_1.Pohyb_L);
    PanelGLMouseDown(Tlacitko::Prave, 300, 200, H);
    EXPECT_TRUE(Ovladani_1.Zoom_P);
    const float zoom = w().ZoomH;
    const auto pred = pocetPrekresleni();
    PanelGLMouseMove(250, 200, H);
    EXPECT_EQ(tah, 1);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
    EXPECT_FLOAT_EQ(w().ZoomH, zoom);  // no mode steps while a tool waits
}

TEST_F(Pohled, NoTaktShownLeavesNoTrace) {
    w().Channel_Show = -1;
    Poloha_Mysi.Mys_X = 7;
    PanelGLMouseDown(Tlacitko::Leve, 300, 200, 500);
    PanelGLMouseMove(301, 200, 500);
    EXPECT_FLOAT_EQ(Poloha_Mysi.Mys_X, 7);
    EXPECT_EQ(Poloha_Mysi.Dolu_X, 0);
    const auto pred = pocetPrekresleni();
    Nastaveni.Klavesy[0] = 0x41;
    EXPECT_EQ(KlavesaUvolnena(0x41), 0);
    KoleckoMysi(120, 300, 300);
    EXPECT_EQ(pocetPrekresleni(), pred);
}

TEST_F(Pohled, CoordinateReadoutsOnlyWhenShown) {
    int n = 0;
    SluzbyNastroju.ZobrazSouradniceKurzoru = [&] { ++n; };
    SluzbyNastroju.ZobrazBodPodKurzorem = [&] { ++n; };
    PanelGLMouseMove(10, 10, 500);
    EXPECT_EQ(n, 0);
    w().Zobraz_Souradnice = true;
    PanelGLMouseMove(10, 10, 500);
    EXPECT_EQ(n, 2);
}

// ---------------------------------------------------------------- keys and wheel

TEST(Klavesy, WindowsCodesAndQtKeys) {
    struct {
        int qt;
        bool keypad;
        int vk;
    } pripady[] = {
        {Qt::Key_A, false, 0x41}, {Qt::Key_Z, false, 0x5A},     {Qt::Key_5, false, 0x35},
        {Qt::Key_5, true, 0x65},  {Qt::Key_Plus, true, 0x6B},   {Qt::Key_Minus, true, 0x6D},
        {Qt::Key_Minus, false, 0xBD}, {Qt::Key_Left, false, 0x25}, {Qt::Key_Down, false, 0x28},
        {Qt::Key_Left, true, 0x25},   {Qt::Key_PageUp, false, 0x21}, {Qt::Key_F5, false, 0x74},
        {Qt::Key_Space, false, 0x20}, {Qt::Key_Delete, false, 0x2E}, {Qt::Key_Escape, false, 0x1B},
    };
    for (const auto& c : pripady) EXPECT_EQ(vkZQt(c.qt, c.keypad), c.vk) << std::hex << c.vk;
    EXPECT_EQ(vkZQt(Qt::Key_Launch0, false), 0);
    bool kp = false;
    EXPECT_EQ(qtZVk(0x6B, &kp), int(Qt::Key_Plus));
    EXPECT_TRUE(kp);
    EXPECT_EQ(qtZVk(0x26, &kp), int(Qt::Key_Up));
    EXPECT_FALSE(kp);
    EXPECT_EQ(qtZVk(0xFF), 0);
}

TEST_F(Pohled, KeyReleaseRunsEveryMatchingBinding) {
    typ(3, {800, 600, 0, 0, 0, 0});
    box(0, 800, 0, 600, -5, 5);
    Nastaveni.Klavesy = {0x27, 0x25, 0x26, 0x28, 0x21, 0x22, 0x6D, 0x6B, 0x27, 0x6F};
    Nastaveni.Klavesy_Rychlost = {10, 20, 30, 5, 10};
    int zoomReadout = 0, ampRefresh = 0;
    SluzbyNastroju.ZobrazZoom = [&] { ++zoomReadout; };
    SluzbyNastroju.ZmenMinAmplitudu = [&] { ++ampRefresh; };
    auto pred = pocetPrekresleni();
    // The same code for +X and zoom in: both steps in table order, two redraws.
    EXPECT_EQ(KlavesaUvolnena(0x27), 2);
    EXPECT_EQ(pocetPrekresleni(), pred + 2);
    // +X by 10, then zoom in by 0.1 about the centre 410: span 720.
    EXPECT_FLOAT_EQ(w().ZoomH, 0.9f);
    EXPECT_FLOAT_EQ(w().MINX, 50);
    EXPECT_FLOAT_EQ(w().MAXX, 770);
    EXPECT_EQ(zoomReadout, 1);
    pred = pocetPrekresleni();
    EXPECT_EQ(KlavesaUvolnena(0x41), 0);  // bound to nothing
    EXPECT_EQ(pocetPrekresleni(), pred);
    w().MINAMPLITUDA = 1;
    EXPECT_EQ(KlavesaUvolnena(0x6D), 1);  // "Snižování:" at 1 stays 1
    EXPECT_EQ(w().MINAMPLITUDA, 1);
    EXPECT_EQ(ampRefresh, 1);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
}

TEST_F(Pohled, WheelSteps) {
    typ(3, {800, 600, 0, 0, 0, 0});
    box(0, 800, 0, 600, -5, 5);
    Nastaveni.Mys_Rychlost[1] = {10, 0, 0};
    w().MINAMPLITUDA = 50;
    // Function 0 while the left button drags in Amplituda: modes end, nothing else.
    Nastaveni.Mys_Funkce[1] = 0;
    Ovladani_1.Amplituda_L = true;
    Ovladani_1.Pohyb_P = Ovladani_1.Zoom_L = true;
    auto pred = pocetPrekresleni();
    KoleckoMysi(120, 400, 300);
    EXPECT_FALSE(Ovladani_1.Pohyb_P);
    EXPECT_FALSE(Ovladani_1.Zoom_L);
    EXPECT_EQ(w().MINAMPLITUDA, 50);
    EXPECT_EQ(pocetPrekresleni(), pred);
    Ovladani_1.Amplituda_L = false;
    KoleckoMysi(120, 400, 300);  // delta > 0: lower
    EXPECT_EQ(w().MINAMPLITUDA, 40);
    KoleckoMysi(-240, 400, 300);
    EXPECT_EQ(w().MINAMPLITUDA, 50);
    EXPECT_EQ(Poloha_Mysi.Kolecko, -240);
    pred = pocetPrekresleni();
    KoleckoMysi(0, 400, 300);  // no step, still a redraw
    EXPECT_EQ(w().MINAMPLITUDA, 50);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);

    // Function 1 outside every window: modes end, readout, no zoom change, redraw.
    Nastaveni.Mys_Funkce[1] = 1;
    int readout = 0;
    SluzbyNastroju.ZobrazZoom = [&] { ++readout; };
    Ovladani_1.Skok_Znacka = true;
    pred = pocetPrekresleni();
    KoleckoMysi(120, 10, 10);
    EXPECT_FALSE(Ovladani_1.Skok_Znacka);
    EXPECT_FLOAT_EQ(w().ZoomH, 1.0f);
    EXPECT_EQ(readout, 1);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
    KoleckoMysi(-120, 400, 300);  // out by 0.1
    EXPECT_FLOAT_EQ(w().ZoomH, 1.1f);
    // The 3D type: the steps change nothing, the view is redrawn.
    Nastaveni.Typ_Zobrazeni = 5;
    pred = pocetPrekresleni();
    KoleckoMysi(120, 400, 300);
    EXPECT_FLOAT_EQ(w().ZoomH, 1.1f);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
}

// ---------------------------------------------------------------- one-shot requests

TEST_F(Pohled, RedrawRequestsMerge) {
    const auto pred = pocetPrekresleni();
    VytvorCasovacGL();
    EXPECT_TRUE(Stav_VM.Obnovit);
    EXPECT_TRUE(w().InitGL);
    hodiny.posun(30);
    VytvorCasovacGL();  // does not restart the count
    hodiny.posun(19);
    EXPECT_EQ(pocetPrekresleni(), pred);
    EXPECT_TRUE(Stav_VM.Obnovit);
    hodiny.posun(1);  // 50 ms after the first request
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
    EXPECT_FALSE(Stav_VM.Obnovit);
    EXPECT_FALSE(w().InitGL);
    hodiny.posun(200);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
}

TEST_F(Pohled, DirectRedrawDropsThePendingRequest) {
    const auto pred = pocetPrekresleni();
    VytvorCasovacGL();
    DrawOknoGL();
    EXPECT_FALSE(Stav_VM.Obnovit);
    EXPECT_FALSE(w().InitGL);
    hodiny.posun(100);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
    // Dropping with nothing pending keeps an InitGL set elsewhere.
    w().InitGL = true;
    ZrusCasovacGL();
    EXPECT_TRUE(w().InitGL);
}

TEST_F(Pohled, PointSizeRequestRedrawsOnlyWhenPending) {
    auto pred = pocetPrekresleni();
    PrepocitejVelikostBodu();
    EXPECT_EQ(pocetPrekresleni(), pred);
    VytvorCasovacVelikostBodu();
    hodiny.posun(60);
    VytvorCasovacVelikostBodu();
    hodiny.posun(40);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
    hodiny.posun(500);
    EXPECT_EQ(pocetPrekresleni(), pred + 1);
}

TEST_F(Pohled, MovementStateEndsThreeHundredMsAfterTheFirstStep) {
    typ(3, {800, 600, 0, 0, 0, 0});
    box(0, 800, 0, 600, -5, 5);
    std::vector<long long> vyprseni;
    PohybKlavesou(1, 1);
    for (int t = 100; t < 1000; t += 100) {
        const auto pred = pocetPrekresleni();
        hodiny.posun(100);
        if (pocetPrekresleni() != pred) {
            vyprseni.push_back(hodiny.ted);
            EXPECT_FALSE(Stav_VM.Pohyb);
        }
        PohybKlavesou(1, 1);
        EXPECT_TRUE(Stav_VM.Pohyb);
    }
    EXPECT_EQ(vyprseni, (std::vector<long long>{300, 600, 900}));
    hodiny.posun(300);
    EXPECT_FALSE(Stav_VM.Pohyb);
}

}  // namespace

namespace {

TEST_F(Pohled, RequestArmedAgainByItsOwnHandlerStaysPending) {
    int tiky = 0;
    JednorazovyPozadavek* ja = nullptr;
    JednorazovyPozadavek p(10, [&] {
        ++tiky;
        ja->zrus();
        if (tiky < 3) ja->vytvor();
    });
    ja = &p;
    p.vytvor();
    hodiny.posun(10);
    EXPECT_EQ(tiky, 1);
    EXPECT_TRUE(p.ceka());
    hodiny.posun(10);
    hodiny.posun(10);
    EXPECT_EQ(tiky, 3);
    EXPECT_FALSE(p.ceka());
    // A handler that never drops its request leaves it idle after the expiry.
    JednorazovyPozadavek q(10, [] {});
    q.vytvor();
    hodiny.posun(10);
    EXPECT_FALSE(q.ceka());
    q.vytvor();
    EXPECT_TRUE(q.ceka());
    q.uvolni();
}

}  // namespace
