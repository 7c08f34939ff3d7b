// Second look at the scan view: the position and backlash tool overlays drawn into the
// three-window layout, and the arithmetic of window sizes, recentring and the zoom box.
// Panel pixels are (x from the left, y from the bottom); the image row is height - 1 - y.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QtTest/QTest>
#include <limits>

#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/DrawSceneUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/RozvrzeniUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/TypyUnit.h"
#include "view_test_support.h"

namespace {

const QRgb CERNA = qRgb(0, 0, 0), BILA = qRgb(255, 255, 255);

class Nastroje : public view_test::PohledVOkne {
protected:
    void SetUp() override {
        PohledVOkne::SetUp();
        VM_Rec& vm = aktualniVM();
        // One small point in a corner so that every window has data to draw over.
        Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[0];
        tk.Ma_Data = tk.Spoctena_Data = true;
        tk.Suma_chanel_All = 1;
        tk.RE_Position.push_back({390, 290, 190});
        tk.RE_Amplitude.push_back(30);
        tk.VE_Bodu.push_back(1);
        tk.Oblasti.resize(1);
        tk.NON_Oblasti = 1;
        Oblasti_Rec& o = tk.Oblasti[0];
        o.N_Data[30].push_back(0);
        o.NON_Data[30] = o.NON_Data_Pohyb[30] = 1;
        o.O_MINX = o.O_MAXX = 390, o.O_MINY = o.O_MAXY = 290, o.O_MINZ = o.O_MAXZ = 190;
        tk.aMinX = 0, tk.aMaxX = 400, tk.aMinY = 0, tk.aMaxY = 300, tk.aMinZ = 0, tk.aMaxZ = 200;
        // C 400 x 300 at (53, 23), B 400 x 200 at (53, 343), D 200 x 300 at (473, 23), 1 mm/px:
        // C: x = 53 + X, y = 23 + (300 - Y); B: x = 53 + X, y = 343 + (200 - Z);
        // D: x = 473 + Z, y = 23 + (300 - Y).
        Nastaveni.Typ_Zobrazeni = 1;
        vm.Offset1.Viewport = {{{400, 300}, {400, 200}, {200, 300}}};
        vm.Offset1.MINX = 0, vm.Offset1.MAXX = 400, vm.Offset1.MINY = 0, vm.Offset1.MAXY = 300;
        vm.Offset1.MINZ = 0, vm.Offset1.MAXZ = 200;
        // Decoys: the other tool's fields hold other values, so reading the wrong ones shows.
        auto& t = Ovladani_2;
        t.Mereni_Poloha_SX1 = 30, t.Mereni_Poloha_SX2 = 370, t.Mereni_Poloha_SY1 = 20, t.Mereni_Poloha_SY2 = 280;
        t.Mereni_Poloha_SZ1 = 170;
        t.Mereni_Vakl_SX1 = 30, t.Mereni_Vakl_SX2 = 370, t.Mereni_Vakl_SY1 = 20, t.Mereni_Vakl_SY2 = 280;
        t.Mereni_Vakl_SZ1 = 170;
    }

    QImage kresli(const char* jmeno) { return PohledVOkne::kresli(690, 590, jmeno); }
    // A 2 px line along a whole pixel coordinate may cover either neighbour of it.
    bool svisla(const QImage& img, int x, int y) const { return nekde(img, QRect(x - 1, y, 2, 1), BILA); }
    bool vodorovna(const QImage& img, int x, int y) const { return nekde(img, QRect(x, y - 1, 1, 2), BILA); }

    const QRect C{53, 23, 400, 300}, B{53, 343, 400, 200}, D{473, 23, 200, 300};
};

TEST_F(Nastroje, PositionToolXDrawsItsBracketInCAndB) {
    auto& t = Ovladani_2;
    t.Mereni_Poloha_X = true;
    t.Mereni_Poloha_SX1 = 100, t.Mereni_Poloha_SX2 = 300, t.Mereni_Poloha_SY1 = 200, t.Mereni_Poloha_SZ1 = 50;
    QImage img = kresli("review_position_x");
    // C: leg at X 100 (x 153) from Y 299.5 down to Y 200 (y 23.5 .. 123), a step along
    // Y 200 (y 123) to X 300 (x 353), leg at X 300 from Y 200 to Y 0.5 (y 123 .. 322.5).
    EXPECT_TRUE(svisla(img, 153, 60));    // Y 263: on the first leg
    EXPECT_FALSE(svisla(img, 153, 200));  // Y 123: below the step, no first leg
    EXPECT_TRUE(vodorovna(img, 250, 123));
    EXPECT_TRUE(svisla(img, 353, 200));
    EXPECT_FALSE(svisla(img, 353, 60));
    // B: leg at X 100 from Z 199.5 to Z 50 (y 343.5 .. 493), step along Z 50 (y 493),
    // leg at X 300 from Z 50 to Z 0.5 (y 493 .. 542.5).
    EXPECT_TRUE(svisla(img, 153, 400));
    EXPECT_FALSE(svisla(img, 153, 520));
    EXPECT_TRUE(vodorovna(img, 250, 493));
    EXPECT_TRUE(svisla(img, 353, 520));
    EXPECT_FALSE(svisla(img, 353, 400));
    // Nothing in D.
    EXPECT_FALSE(nekde(img, D, BILA));

    // One end outside the range of X still draws the bracket; both outside draw nothing.
    t.Mereni_Poloha_SX1 = -50;
    img = kresli("review_position_x_one_end");
    EXPECT_TRUE(svisla(img, 353, 200));
    EXPECT_TRUE(vodorovna(img, 250, 123));
    t.Mereni_Poloha_SX2 = 401;
    img = kresli("review_position_x_outside");
    EXPECT_FALSE(nekde(img, QRect(0, 0, 690, 590), BILA));
}

TEST_F(Nastroje, PositionToolYDrawsItsBracketInCAndD) {
    auto& t = Ovladani_2;
    t.Mereni_Poloha_Y = true;
    t.Mereni_Poloha_SY1 = 100, t.Mereni_Poloha_SY2 = 250, t.Mereni_Poloha_SX1 = 100, t.Mereni_Poloha_SZ1 = 50;
    QImage img = kresli("review_position_y");
    // C: from X 0.5 along Y 100 (y 223) to X 100 (x 153), up the leg at X 100 to Y 250
    // (y 73), then along Y 250 to X 399.5 (x 452.5).
    EXPECT_TRUE(vodorovna(img, 100, 223));
    EXPECT_FALSE(vodorovna(img, 300, 223));
    EXPECT_TRUE(svisla(img, 153, 150));
    EXPECT_TRUE(vodorovna(img, 300, 73));
    EXPECT_FALSE(vodorovna(img, 100, 73));
    // D: from Z 0.5 along Y 100 (y 223) to Z 50 (x 523), along Z 50 to Y 250, then along
    // Y 250 (y 73) to Z 199.5 (x 672.5).
    EXPECT_TRUE(vodorovna(img, 490, 223));
    EXPECT_FALSE(vodorovna(img, 600, 223));
    EXPECT_TRUE(svisla(img, 523, 150));
    EXPECT_TRUE(vodorovna(img, 600, 73));
    EXPECT_FALSE(vodorovna(img, 490, 73));
    EXPECT_FALSE(nekde(img, B, BILA));

    // Both ends outside the range of Y: nothing.
    t.Mereni_Poloha_SY1 = -1, t.Mereni_Poloha_SY2 = 301;
    img = kresli("review_position_y_outside");
    EXPECT_FALSE(nekde(img, QRect(0, 0, 690, 590), BILA));
}

TEST_F(Nastroje, BacklashToolFollowsTheFastAxis) {
    auto& t = Ovladani_2;
    t.Mereni_Vakl = true;
    t.Mereni_Vakl_SX1 = 100, t.Mereni_Vakl_SX2 = 300, t.Mereni_Vakl_SY1 = 200, t.Mereni_Vakl_SZ1 = 50;
    t.Mereni_Vakl_SY2 = 250;
    aktualniVM().Offset4.Fast_axes_zobraz = 0;
    QImage img = kresli("review_backlash_x");
    // The X bracket as the position tool draws it ...
    EXPECT_TRUE(svisla(img, 153, 60));
    EXPECT_FALSE(svisla(img, 153, 200));
    EXPECT_TRUE(vodorovna(img, 250, 123));
    EXPECT_TRUE(svisla(img, 353, 200));
    EXPECT_TRUE(svisla(img, 153, 400));
    EXPECT_TRUE(svisla(img, 353, 520));
    // ... plus the middle 100 + (300 - 100) / 2 = 200 (x 253) over the whole height:
    // in C from y 23.5 to 322.5, in B from y 343.5 to 542.5.
    EXPECT_TRUE(svisla(img, 253, 30));
    EXPECT_TRUE(svisla(img, 253, 300));
    EXPECT_TRUE(svisla(img, 253, 360));
    EXPECT_TRUE(svisla(img, 253, 530));
    EXPECT_FALSE(nekde(img, D, BILA));

    // Fast axis along Y: the Y bracket in C and D (legs at Y 200 and 250 joined at X 100 /
    // Z 50) and the middle 200 + (250 - 200) / 2 = 225 (y 23 + 75 = 98) across C and D.
    aktualniVM().Offset4.Fast_axes_zobraz = 1;
    img = kresli("review_backlash_y");
    EXPECT_TRUE(vodorovna(img, 60, 98));
    EXPECT_TRUE(vodorovna(img, 440, 98));
    EXPECT_TRUE(vodorovna(img, 480, 98));
    EXPECT_TRUE(vodorovna(img, 660, 98));
    // C: from X 0.5 along Y 200 (y 123) to X 100; leg at X 100 to Y 250 (y 73); on to X 399.5.
    EXPECT_TRUE(vodorovna(img, 100, 123));
    EXPECT_FALSE(vodorovna(img, 300, 123));
    EXPECT_TRUE(svisla(img, 153, 110));
    EXPECT_TRUE(vodorovna(img, 300, 73));
    // D: along Y 200 to Z 50 (x 523), along Z 50, then along Y 250 to Z 199.5.
    EXPECT_TRUE(vodorovna(img, 490, 123));
    EXPECT_FALSE(vodorovna(img, 600, 123));
    EXPECT_TRUE(svisla(img, 523, 110));
    EXPECT_TRUE(vodorovna(img, 600, 73));
    EXPECT_FALSE(nekde(img, B, BILA));

    // Y ends outside the range: nothing; any other axis value: nothing either.
    t.Mereni_Vakl_SY1 = 301, t.Mereni_Vakl_SY2 = 400;
    img = kresli("review_backlash_y_outside");
    EXPECT_FALSE(nekde(img, QRect(0, 0, 690, 590), BILA));
    t.Mereni_Vakl_SY1 = 200, t.Mereni_Vakl_SY2 = 250;
    aktualniVM().Offset4.Fast_axes_zobraz = 2;
    img = kresli("review_backlash_other");
    EXPECT_FALSE(nekde(img, QRect(0, 0, 690, 590), BILA));
    // The tool off: nothing.
    aktualniVM().Offset4.Fast_axes_zobraz = 0;
    t.Mereni_Vakl = false;
    img = kresli("review_backlash_off");
    EXPECT_FALSE(nekde(img, QRect(0, 0, 690, 590), BILA));
}

TEST_F(Nastroje, FramesAndScalesOfTheThreeWindowLayout) {
    const QRgb ZLUTA = qRgb(255, 255, 0);
    Barvy_GL[1] = {1, 1, 0};
    aktualniVM().Offset1.Zobraz_Okna = true;
    aktualniVM().Offset1.Zobraz_Souradnice = true;
    aktualniVM().Offset1.Zobraz_Data = false;
    // Depth 0..400 on 200 px: 2 mm per pixel in B and D.
    aktualniVM().Offset1.MAXZ = 400;
    Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels[0];
    tk.aMinX = 0, tk.aMinY = 0, tk.aMinZ = 0, tk.aMaxZ = 100;
    QImage img = kresli("review_cbd_frames_scales");
    auto zluta = [&](QRect r) { return nekde(img, r, ZLUTA); };
    // Frames 3 px outside each window: B (50, 340, 406, 206), D (470, 20, 206, 306).
    EXPECT_TRUE(zluta(QRect(50, 440, 1, 1)));
    EXPECT_TRUE(zluta(QRect(455, 440, 1, 1)));
    EXPECT_TRUE(zluta(QRect(250, 340, 1, 1)));
    EXPECT_TRUE(zluta(QRect(250, 545, 1, 1)));
    EXPECT_TRUE(zluta(QRect(470, 150, 1, 1)));
    EXPECT_TRUE(zluta(QRect(675, 150, 1, 1)));
    EXPECT_TRUE(zluta(QRect(570, 20, 1, 1)));
    EXPECT_TRUE(zluta(QRect(570, 325, 1, 1)));
    EXPECT_FALSE(zluta(QRect(100, 380, 300, 100)));  // inside B nothing

    // Depth scale above D, pane (473, 327, 200, 30), Z 0..400: f = 2, g = 2.1, a tick every
    // 210 mm from aMinZ - 100 = -100: 110 (x 473 + 55) and 320 (x 473 + 160), from y 5 to 12.
    EXPECT_TRUE(zluta(QRect(527, 327 + 7, 2, 3)));
    EXPECT_TRUE(zluta(QRect(632, 327 + 7, 2, 3)));
    EXPECT_FALSE(zluta(QRect(560, 327 + 7, 40, 4)));
    // n = round(400 / 210) = 2: the base line (y 5) ends at -100 + 2 x 210 = 320 (x 633).
    EXPECT_TRUE(zluta(QRect(600, 327 + 4, 1, 2)));
    EXPECT_FALSE(zluta(QRect(640, 327 + 4, 30, 2)));
    // The label "110" starts 13 g = 27.3 mm left of its tick: x 473 + 41.35, 17 px up.
    EXPECT_TRUE(zluta(QRect(513, 327 + 17, 26, 12)));

    // Depth scale left of B, pane (3, 343, 50, 200) with Z growing downwards: the same ticks
    // at y 343 + (400 - 110) / 2 = 488 and 343 + (400 - 320) / 2 = 383, x 38..44.
    EXPECT_TRUE(zluta(QRect(40, 487, 1, 2)));
    EXPECT_TRUE(zluta(QRect(40, 382, 1, 2)));
    EXPECT_FALSE(zluta(QRect(40, 420, 1, 40)));

    // X scale above B, pane (53, 546, 400, 30), X 0..400: f = 1, a tick every 110 mm from
    // -500: 50 (x 103) and 160 (x 213).
    EXPECT_TRUE(zluta(QRect(102, 546 + 7, 2, 3)));
    EXPECT_TRUE(zluta(QRect(212, 546 + 7, 2, 3)));
    EXPECT_FALSE(zluta(QRect(130, 546 + 7, 60, 4)));

    // Y scale left of C, pane (3, 23, 50, 300): ticks at Y 50, 160, 270 (y 273, 163, 53).
    EXPECT_TRUE(zluta(QRect(40, 272, 1, 2)));
    EXPECT_TRUE(zluta(QRect(40, 162, 1, 2)));
    EXPECT_TRUE(zluta(QRect(40, 52, 1, 2)));
    EXPECT_FALSE(zluta(QRect(40, 180, 1, 60)));
}

TEST_F(Nastroje, ZoomBoxIsDrawnInEveryWindowOfItsPlane) {
    const QRgb AZUROVA = qRgb(0, 255, 255), FIALOVA = qRgb(255, 0, 255);
    Barvy_GL[2] = {0, 1, 1};  // handle and outline
    Barvy_GL[3] = {1, 0, 1};  // confirmation point
    auto& o = Ovladani_1;
    o.Skok_B = o.Skok_Znacka = o.Skok_Potvrzeni = true;
    o.Skok_SX1 = 100, o.Skok_SY1 = 100, o.Skok_SZ1 = 50;
    o.Skok_SX2 = 300, o.Skok_SY2 = 200, o.Skok_SZ2 = 150;
    Velikost_Znacky = 5;
    QImage img = kresli("review_zoom_box_cbd");
    auto je = [&](QRect r, QRgb c) { return nekde(img, r, c); };
    // C (X across, Y down): handle at (53 + 100, 23 + 200), confirmation at (353, 123).
    EXPECT_TRUE(je(QRect(152, 222, 3, 3), AZUROVA));
    EXPECT_TRUE(je(QRect(352, 122, 3, 3), FIALOVA));
    EXPECT_TRUE(je(QRect(250, 222, 1, 2), AZUROVA));  // edge along Y1
    // B (X across, Z down): handle at (153, 343 + 150), confirmation at (353, 343 + 50);
    // the outline along Z1 (y 493), down X2 (x 353), along Z2 (y 393), up X1 (x 153).
    EXPECT_TRUE(je(QRect(152, 492, 3, 3), AZUROVA));
    EXPECT_TRUE(je(QRect(352, 392, 3, 3), FIALOVA));
    EXPECT_TRUE(je(QRect(250, 492, 1, 2), AZUROVA));
    EXPECT_TRUE(je(QRect(352, 450, 2, 1), AZUROVA));
    EXPECT_TRUE(je(QRect(250, 392, 1, 2), AZUROVA));
    EXPECT_TRUE(je(QRect(152, 440, 2, 1), AZUROVA));
    // D (Z across, Y down): handle at (473 + 50, 223), confirmation at (473 + 150, 123).
    EXPECT_TRUE(je(QRect(522, 222, 3, 3), AZUROVA));
    EXPECT_TRUE(je(QRect(622, 122, 3, 3), FIALOVA));
    EXPECT_TRUE(je(QRect(575, 222, 1, 2), AZUROVA));
    EXPECT_TRUE(je(QRect(622, 180, 2, 1), AZUROVA));
    EXPECT_TRUE(je(QRect(575, 122, 1, 2), AZUROVA));
    EXPECT_TRUE(je(QRect(522, 170, 2, 1), AZUROVA));
    // The squares are 2 x 5 mm = 10 px: none of their colour 8 px off the corners.
    EXPECT_FALSE(je(QRect(361, 131, 1, 1), FIALOVA));
    EXPECT_FALSE(je(QRect(631, 131, 1, 1), FIALOVA));

    // Drawn towards smaller values: the handle and the confirmation point change places.
    std::swap(o.Skok_SX1, o.Skok_SX2), std::swap(o.Skok_SY1, o.Skok_SY2), std::swap(o.Skok_SZ1, o.Skok_SZ2);
    img = kresli("review_zoom_box_cbd_reversed");
    EXPECT_TRUE(je(QRect(352, 392, 3, 3), AZUROVA));
    EXPECT_TRUE(je(QRect(152, 492, 3, 3), FIALOVA));
    EXPECT_TRUE(je(QRect(250, 392, 1, 2), AZUROVA));
    EXPECT_TRUE(je(QRect(622, 122, 3, 3), AZUROVA));
    EXPECT_TRUE(je(QRect(575, 222, 1, 2), AZUROVA));

    // The outline only after a drag.
    o.Skok_Potvrzeni = false;
    img = kresli("review_zoom_box_cbd_no_outline");
    EXPECT_FALSE(je(QRect(250, 392, 1, 2), AZUROVA));
    EXPECT_TRUE(je(QRect(352, 392, 3, 3), AZUROVA));
}

TEST_F(Nastroje, PointSquaresInTheSingleDepthLayouts) {
    const QRgb CERVENA = qRgb(255, 0, 0);
    // Three points of level 30, half edge 5 mm, in one tile.
    auto body = [&](std::vector<Position> p) {
        Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels[0];
        tk.RE_Position = p;
        tk.RE_Amplitude.assign(p.size(), 30);
        tk.VE_Bodu.assign(p.size(), 5);
        tk.Suma_chanel_All = uint32_t(p.size());
        Oblasti_Rec& o = tk.Oblasti[0];
        o.N_Data[30].clear();
        for (uint32_t i = 0; i < p.size(); ++i) o.N_Data[30].push_back(i);
        o.NON_Data[30] = o.NON_Data_Pohyb[30] = uint32_t(p.size());
        o.O_MINX = o.O_MINY = o.O_MINZ = -1000, o.O_MAXX = o.O_MAXY = o.O_MAXZ = 1000;
    };
    Window_Data_Rec& w = aktualniVM().Offset1;
    // B only, 400 x 300 at (53, 23): X 0..400 across, Z 0..300 down, Y 0..60 hidden.
    Nastaveni.Typ_Zobrazeni = 2;
    w.Viewport = {{{0, 0}, {400, 300}, {0, 0}}};
    w.MINX = 0, w.MAXX = 400, w.MINY = 0, w.MAXY = 60, w.MINZ = 0, w.MAXZ = 300;
    body({{100, 50, 100}, {300, 60, 200}, {200, 61, 150}});
    QImage img = kresli("review_points_b");
    // (X 100, Z 100) at (153, 23 + 200); the square 10 px: 148..158.
    EXPECT_TRUE(nekde(img, QRect(153, 223, 1, 1), CERVENA));
    EXPECT_TRUE(nekde(img, QRect(149, 219, 1, 1), CERVENA));
    EXPECT_FALSE(nekde(img, QRect(146, 223, 1, 1), CERVENA));
    EXPECT_FALSE(nekde(img, QRect(153, 230, 1, 1), CERVENA));
    // Y on the face MAXY: drawn at (353, 123); Y 61 lies outside: not drawn at (253, 173).
    EXPECT_TRUE(nekde(img, QRect(353, 123, 1, 1), CERVENA));
    EXPECT_FALSE(nekde(img, QRect(245, 165, 17, 17), CERVENA));

    // D only, 400 x 300 at (53, 23): Z 0..400 across, Y 0..300 down, X -10..10 hidden.
    Nastaveni.Typ_Zobrazeni = 4;
    w.Viewport = {{{0, 0}, {0, 0}, {400, 300}}};
    w.MINX = -10, w.MAXX = 10, w.MINY = 0, w.MAXY = 300, w.MINZ = 0, w.MAXZ = 400;
    body({{0, 100, 100}, {10, 200, 300}, {10.5, 150, 200}});
    img = kresli("review_points_d");
    EXPECT_TRUE(nekde(img, QRect(153, 223, 1, 1), CERVENA));  // (Z 100, Y 100)
    EXPECT_TRUE(nekde(img, QRect(157, 227, 1, 1), CERVENA));
    EXPECT_FALSE(nekde(img, QRect(160, 223, 1, 1), CERVENA));
    EXPECT_TRUE(nekde(img, QRect(353, 123, 1, 1), CERVENA));  // X on the face MAXX
    EXPECT_FALSE(nekde(img, QRect(245, 165, 17, 17), CERVENA));  // X 10.5: outside
}

TEST_F(Nastroje, AmplitudeCrossInEachWindow) {
    auto& t = Ovladani_2;
    t.Mereni_Amp = true;
    t.Mereni_Amp_X = 200, t.Mereni_Amp_Y = 150, t.Mereni_Amp_Z = 100;
    Velikost_Krize = 10;
    QImage img = kresli("review_amplitude_cross");
    // Arms of 10 mm (10 px) about C (253, 23 + 150), B (253, 343 + 100), D (473 + 100, 173).
    for (const QPoint c : {QPoint(253, 173), QPoint(253, 443), QPoint(573, 173)}) {
        EXPECT_TRUE(vodorovna(img, c.x() - 8, c.y())) << c.x() << ", " << c.y();
        EXPECT_TRUE(vodorovna(img, c.x() + 8, c.y())) << c.x() << ", " << c.y();
        EXPECT_TRUE(svisla(img, c.x(), c.y() - 8)) << c.x() << ", " << c.y();
        EXPECT_TRUE(svisla(img, c.x(), c.y() + 8)) << c.x() << ", " << c.y();
        EXPECT_FALSE(nekde(img, QRect(c.x() + 5, c.y() + 5, 1, 1), BILA)) << c.x() << ", " << c.y();
        EXPECT_FALSE(vodorovna(img, c.x() + 13, c.y())) << c.x() << ", " << c.y();
    }
}

// ---------------------------------------------------------------- arithmetic without a picture

class Navigace : public view_test::PohledBezOkna {
protected:
    void TearDown() override { zrusVsechnyCasovace(); }
    Peak_Channels_rec& takt() { return aktualniVM().Offset8->Peak_Channels[0]; }
};

TEST_F(Navigace, HundredPercentZoomRecentresByTheLayoutsPixelSizes) {
    Nastaveni.Vychozi_Zoom = 0.5f;
    // B only, Bw 600, Bh 200: X 0..400 -> d = (400 - 300) / 2 = 50 -> 50..350;
    // Z 0..200 -> d = (200 - 100) / 2 = 50 -> 50..150; Y is not shown and stays.
    typ(2, {111, 222, 600, 200, 333, 444});
    box(0, 400, 10, 20, 0, 200);
    w().ZoomH = 1.0f;
    ASSERT_TRUE(zoom100(aktualniVM(), 2));
    EXPECT_FLOAT_EQ(w().ZoomH, 0.5f);
    EXPECT_FLOAT_EQ(w().MINX, 50);
    EXPECT_FLOAT_EQ(w().MAXX, 350);
    EXPECT_FLOAT_EQ(w().MINZ, 50);
    EXPECT_FLOAT_EQ(w().MAXZ, 150);
    EXPECT_FLOAT_EQ(w().MINY, 10);
    EXPECT_FLOAT_EQ(w().MAXY, 20);

    // D only, Dw 300, Dh 500: Y 0..100 -> d = (100 - 250) / 2 = -75 -> -75..175;
    // Z 0..100 -> d = (100 - 150) / 2 = -25 -> -25..125; X stays.
    typ(4, {111, 222, 333, 444, 300, 500});
    box(7, 9, 0, 100, 0, 100);
    ASSERT_TRUE(zoom100(aktualniVM(), 4));
    EXPECT_FLOAT_EQ(w().MINY, -75);
    EXPECT_FLOAT_EQ(w().MAXY, 175);
    EXPECT_FLOAT_EQ(w().MINZ, -25);
    EXPECT_FLOAT_EQ(w().MAXZ, 125);
    EXPECT_FLOAT_EQ(w().MINX, 7);
    EXPECT_FLOAT_EQ(w().MAXX, 9);

    // Without the combined header nothing happens.
    aktualniVM().Offset4.Data = false;
    w().ZoomH = 2.0f;
    EXPECT_FALSE(zoom100(aktualniVM(), 4));
    EXPECT_FLOAT_EQ(w().ZoomH, 2.0f);
}

TEST_F(Navigace, ScanStartByLayout) {
    // D only: the depth span 150 moves to the takt's smallest depth 12.5:
    // MINZ = round(12.5) = 12 (halves to even), MAXZ = round(162.5) = 162; X stays.
    typ(4, {0, 0, 0, 0, 300, 500});
    box(40, 440, 0, 100, -25, 125);
    takt().aMinZ = 12.5f;
    aktualniVM().Offset8->Scan_start_x = 99;
    ASSERT_TRUE(zacatekSkenu(aktualniVM(), 4));
    EXPECT_FLOAT_EQ(w().MINZ, 12);
    EXPECT_FLOAT_EQ(w().MAXZ, 162);
    EXPECT_FLOAT_EQ(w().MINX, 40);
    // B only: X span 300 from the scan start -3.5: round(-3.5) = -4, round(296.5) = 296.
    aktualniVM().Offset8->Scan_start_x = -3.5f;
    box(0, 300, 0, 100, 0, 50);
    ASSERT_TRUE(zacatekSkenu(aktualniVM(), 2));
    EXPECT_FLOAT_EQ(w().MINX, -4);
    EXPECT_FLOAT_EQ(w().MAXX, 296);
    EXPECT_FLOAT_EQ(w().MINZ, 0);
    // The 3D type changes nothing.
    ASSERT_TRUE(zacatekSkenu(aktualniVM(), 5));
    EXPECT_FLOAT_EQ(w().MINX, -4);
    EXPECT_FLOAT_EQ(w().MINZ, 0);
}

TEST_F(Navigace, PanInTheDepthWindows) {
    // Layout 1: C 400 x 300 at (53, 23), B 400 x 200 at (53, 343), D 200 x 300 at (473, 23).
    typ(1, {400, 300, 400, 200, 200, 300});
    box(0, 400, 0, 300, 0, 200);
    const std::array<float, 3> s{2, 3, 4};
    auto tah = [&](int dx, int dy, float mx, float my) {
        Poloha_Mysi.Dolu_X = 100, Poloha_Mysi.Dolu_Y = 100;
        Poloha_Mysi.Tah_X = 100 + dx, Poloha_Mysi.Tah_Y = 100 + dy;
        Poloha_Mysi.Mys_X = mx, Poloha_Mysi.Mys_Y = my;
        PohybMysi(s);
    };
    tah(10, -5, 550, 200);  // in D: Z -= 4 x 10, Y -= 3 x -5
    EXPECT_FLOAT_EQ(w().MINZ, -40);
    EXPECT_FLOAT_EQ(w().MAXZ, 160);
    EXPECT_FLOAT_EQ(w().MINY, 15);
    EXPECT_FLOAT_EQ(w().MAXY, 315);
    EXPECT_FLOAT_EQ(w().MINX, 0);
    EXPECT_TRUE(Ovladani_1.Pohyb_D);
    EXPECT_TRUE(Stav_VM.Pohyb);
    tah(10, -5, 200, 400);  // over B while D holds the drag: nothing
    EXPECT_FLOAT_EQ(w().MINX, 0);
    // A new drag in B: X -= 2 x 10, Z -= 4 x -5.
    Ovladani_1.Pohyb_D = false;
    tah(10, -5, 200, 400);
    EXPECT_FLOAT_EQ(w().MINX, -20);
    EXPECT_FLOAT_EQ(w().MAXX, 380);
    EXPECT_FLOAT_EQ(w().MINZ, -20);
    EXPECT_FLOAT_EQ(w().MAXZ, 180);
    EXPECT_FLOAT_EQ(w().MINY, 15);
    EXPECT_TRUE(Ovladani_1.Pohyb_B);
    // In the gap between C and D (x 460) no window acts.
    Ovladani_1.Pohyb_B = false;
    tah(10, -5, 463, 200);
    EXPECT_FLOAT_EQ(w().MINX, -20);
    EXPECT_FALSE(Ovladani_1.Pohyb_C || Ovladani_1.Pohyb_B || Ovladani_1.Pohyb_D);
}

TEST_F(Navigace, ZoomBoxInTheDepthWindowsOfTheThreeWindowLayout) {
    // C 400 x 400 at (53, 23), B 400 x 200 at (53, 443), D 200 x 400 at (473, 23), 1 mm/px.
    typ(1, {400, 400, 400, 200, 200, 400});
    box(0, 400, 0, 400, 0, 200);
    Nastaveni.Mys_Funkce = {3, 1, 0};
    Velikost_Znacky = 5;
    takt().aMinX = 40, takt().aMinY = 30, takt().aMinZ = -10;
    const int H = 700;  // panel height: y from the top = 700 - y from the bottom
    auto stisk = [&](int x, int yb) { PanelGLMouseDown(Tlacitko::Leve, x, H - yb, H); };
    auto tah = [&](int x, int yb) { PanelGLMouseMove(x, H - yb, H); };
    auto pust = [&](int x, int yb) { PanelGLMouseUp(Tlacitko::Leve, x, H - yb, H); };

    // B: press at X 100, Z 50 (x 153, y 443 + 150); the third axis Y starts at aMinY 30.
    stisk(153, 593);
    EXPECT_TRUE(Ovladani_1.Skok_B);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX1, 100);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ1, 50);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY1, 30);
    // Drag to X 300, Z 150 (x 353, y 493): 200 x 100 fits 400 : 200. The Y extent is
    // 100 x Ch / Bh = 100 x 400 / 200 = 200: Y 30..230.
    tah(353, 493);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX2, 300);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ2, 150);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY2, 230);
    pust(353, 493);
    // The handle is tested in every window: in C around (X 100, Y 30) = (153, 23 + 370).
    stisk(153, 393);
    EXPECT_TRUE(Ovladani_1.Skok_Posun);
    EXPECT_TRUE(Ovladani_1.Skok_C);
    EXPECT_FALSE(Ovladani_1.Skok_B);
    pust(153, 393);
    NulujRezimSkokovyZoom();

    // D: press at Z 20, Y 100 (x 473 + 20, y 23 + 300); the third axis X starts at aMinX 40.
    stisk(493, 323);
    EXPECT_TRUE(Ovladani_1.Skok_D);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ1, 20);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY1, 100);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX1, 40);
    // Drag to Z 120, Y 300 (x 593, y 123): 100 x 200 fits 200 : 400; the X extent is
    // 200 x Cw / Dh = 200 x 400 / 400 = 200: X 40..240.
    tah(593, 123);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ2, 120);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SY2, 300);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SX2, 240);
    pust(593, 123);
    // Press and release on the confirmation point: every axis takes the box, and the
    // zoom is |MAXX - MINX| / Cw = 200 / 400.
    stisk(593, 123);
    pust(593, 123);
    EXPECT_FLOAT_EQ(w().MINX, 40);
    EXPECT_FLOAT_EQ(w().MAXX, 240);
    EXPECT_FLOAT_EQ(w().MINY, 100);
    EXPECT_FLOAT_EQ(w().MAXY, 300);
    EXPECT_FLOAT_EQ(w().MINZ, 20);
    EXPECT_FLOAT_EQ(w().MAXZ, 120);
    EXPECT_FLOAT_EQ(w().ZoomH, 0.5f);
    EXPECT_FALSE(Ovladani_1.Skok_Znacka);
}

TEST_F(Navigace, StepsWithSpeedsThatAreNotNumbersLeaveTheViewUsable) {
    // Speeds come from the settings file; a damaged one may hold NaN or infinities.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    typ(3, {800, 600, 0, 0, 0, 0});
    box(0, 800, 0, 600, -5, 5);
    w().ZoomH = 1.0f;
    ZoomKlavesou(2, nan);
    ZoomKlavesou(2, inf);
    EXPECT_FLOAT_EQ(w().ZoomH, 1.0f);
    EXPECT_FLOAT_EQ(w().MINX, 0);
    EXPECT_FLOAT_EQ(w().MAXY, 600);
    // Zooming in by an infinite amount hits the lower limit: 0.01 mm/px, X 800 px x 0.01 = 8
    // mm about the centre 400 (396..404), Y 6 mm about 300 (297..303).
    ZoomKlavesou(1, inf);
    EXPECT_FLOAT_EQ(w().ZoomH, 0.01f);
    EXPECT_FLOAT_EQ(w().MINX, 396);
    EXPECT_FLOAT_EQ(w().MAXX, 404);
    EXPECT_FLOAT_EQ(w().MINY, 297);
    EXPECT_FLOAT_EQ(w().MAXY, 303);
    // A zoom past the float range: the recentring keeps the axes finite.
    ZoomKlavesou(2, 3e38f);
    EXPECT_FLOAT_EQ(w().MINX, 396);
    EXPECT_FLOAT_EQ(w().MAXX, 404);
    // Direction keys and the pan with such speeds move nothing.
    PohybKlavesou(1, nan);
    PohybKlavesou(3, inf);
    EXPECT_FLOAT_EQ(w().MINX, 396);
    EXPECT_FLOAT_EQ(w().MINY, 297);
    Poloha_Mysi.Dolu_X = 100, Poloha_Mysi.Dolu_Y = 100, Poloha_Mysi.Tah_X = 110, Poloha_Mysi.Tah_Y = 90;
    Poloha_Mysi.Mys_X = 200, Poloha_Mysi.Mys_Y = 200;
    PohybMysi({nan, inf, 1});
    EXPECT_FLOAT_EQ(w().MINX, 396);
    EXPECT_FLOAT_EQ(w().MAXY, 303);
    // Amplitude: +inf raises to the top, -inf lowers to the bottom, whatever the kind's sign.
    w().MINAMPLITUDA = 50;
    AmplitudaKlavesou(2, inf);
    EXPECT_EQ(w().MINAMPLITUDA, 100);
    AmplitudaKlavesou(1, -inf);  // 100 - (-inf): still the top
    EXPECT_EQ(w().MINAMPLITUDA, 100);
    AmplitudaKlavesou(2, -inf);  // raising by -inf: the bottom
    EXPECT_EQ(w().MINAMPLITUDA, 1);
    AmplitudaKlavesou(1, nan);   // rounds to 0: no change
    EXPECT_EQ(w().MINAMPLITUDA, 1);
}

TEST_F(Navigace, KeyStepsMoveOnlyTheShownAxes) {
    // Per layout the direction keys +X, +Y, +Z by 10 mm; an axis moves only where shown.
    struct Pripad {
        int typ;
        float dx, dy, dz;
    };
    for (const Pripad& p : {Pripad{1, 10, 10, 10}, Pripad{2, 10, 0, 10}, Pripad{3, 10, 10, 0}, Pripad{4, 0, 10, 10},
                            Pripad{5, 0, 0, 0}}) {
        typ(p.typ, {400, 300, 400, 200, 200, 300});
        box(0, 400, 0, 300, 0, 200);
        zrusVsechnyCasovace();
        Stav_VM.Pohyb = false;
        PohybKlavesou(1, 10);
        PohybKlavesou(3, 10);
        PohybKlavesou(5, 10);
        EXPECT_FLOAT_EQ(w().MINX, p.dx) << "layout " << p.typ;
        EXPECT_FLOAT_EQ(w().MAXY, 300 + p.dy) << "layout " << p.typ;
        EXPECT_FLOAT_EQ(w().MINZ, p.dz) << "layout " << p.typ;
        // The 3D type arms no movement.
        EXPECT_EQ(Stav_VM.Pohyb, p.typ != 5) << "layout " << p.typ;
    }
}

}  // namespace
