// Pixels of the scan view: a recomputed data set built by hand is drawn into the OpenGL
// panel and the grabbed frame is checked at positions worked out from the layout rules.
// Panel pixels below are given as (x from the left, y from the bottom); the image row is
// height - 1 - y.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QtTest/QTest>
#include <cmath>

#include "mainwindow/DrawSceneUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/TypyUnit.h"
#include "view_test_support.h"

namespace {

struct Bod {
    double X, Y, Z;
    uint8_t uroven;
    float ve;    // half edge, mm
    int oblast;  // tile index
};

// A takt with its points filed into the given tiles (each tile boxes its own points).
void naplnTakt(Peak_Channels_rec& tk, const std::vector<Bod>& body, int nOblasti) {
    tk = Peak_Channels_rec{};
    tk.Ma_Data = tk.Spoctena_Data = true;
    tk.Suma_chanel_All = uint32_t(body.size());
    tk.Oblasti.resize(size_t(nOblasti));
    tk.NON_Oblasti = uint32_t(nOblasti);
    for (auto& o : tk.Oblasti) {
        o.O_MINX = o.O_MINY = o.O_MINZ = 1e9f;
        o.O_MAXX = o.O_MAXY = o.O_MAXZ = -1e9f;
    }
    for (size_t i = 0; i < body.size(); ++i) {
        const Bod& b = body[i];
        tk.RE_Position.push_back({b.X, b.Y, b.Z});
        tk.RE_Amplitude.push_back(b.uroven);
        tk.VE_Bodu.push_back(b.ve);
        Oblasti_Rec& o = tk.Oblasti[size_t(b.oblast)];
        o.N_Data[b.uroven].push_back(uint32_t(i));
        o.NON_Data[b.uroven] += 1;
        o.NON_Data_Pohyb[b.uroven] += 1;
        o.O_MINX = std::min(o.O_MINX, float(b.X)), o.O_MAXX = std::max(o.O_MAXX, float(b.X));
        o.O_MINY = std::min(o.O_MINY, float(b.Y)), o.O_MAXY = std::max(o.O_MAXY, float(b.Y));
        o.O_MINZ = std::min(o.O_MINZ, float(b.Z)), o.O_MAXZ = std::max(o.O_MAXZ, float(b.Z));
    }
    tk.aMinX = 100, tk.aMaxX = 300, tk.aMinY = 100, tk.aMaxY = 200, tk.aMinZ = 0, tk.aMaxZ = 100;
}

const QRgb CERNA = qRgb(0, 0, 0), ZLUTA = qRgb(255, 255, 0), CERVENA = qRgb(255, 0, 0), ZELENA = qRgb(0, 255, 0),
           MODRA = qRgb(0, 0, 255);

class Kresleni : public view_test::PohledVOkne {
protected:
    void SetUp() override {
        PohledVOkne::SetUp();
        Barvy_GL[1] = {1, 1, 0};
        Barvy_GL[2] = {0, 1, 1};
        Barvy_GL[3] = {1, 0, 1};
        Barvy_GL[9 + 50] = {0, 0, 1};
        Barvy_GL[9 + 70] = {0, 1, 0};
    }
    Window_Data_Rec& w() { return aktualniVM().Offset1; }
    Peak_Channels_rec& takt() { return aktualniVM().Offset8->Peak_Channels[0]; }
};

#define EXPECT_PIXEL(img, x, y, c) \
    EXPECT_EQ(barva(img, x, y), c) << "at (" << (x) << ", " << (y) << ")"

TEST_F(Kresleni, SquareOfLevelColourAtTwoZooms) {
    // C only: panel 470 x 370 gives the window 400 x 300 at (53, 23).
    Nastaveni.Typ_Zobrazeni = 3;
    w().Viewport[0] = {400, 300};
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = -10, w().MAXZ = 10;
    naplnTakt(takt(), {{100, 100, 0, 30, 5, 0}, {400.5, 150, 0, 70, 20, 0}, {200, 300, 0, 50, 3, 0}}, 1);
    QImage img = kresli(470, 370, "view_c_zoom1");
    // 1 mm per pixel: the centre (100, 100) at x 53 + 100, y 23 + (300 - 100); edge 10 px.
    EXPECT_PIXEL(img, 153, 223, CERVENA);
    EXPECT_PIXEL(img, 149, 219, CERVENA);
    EXPECT_PIXEL(img, 157, 227, CERVENA);
    EXPECT_PIXEL(img, 147, 223, CERNA);
    EXPECT_PIXEL(img, 159, 223, CERNA);
    EXPECT_PIXEL(img, 153, 229, CERNA);
    // X 400.5 lies past MAXX: its 40 px square would reach into the window, yet is absent.
    EXPECT_FALSE(nekde(img, QRect(420, 50, 33, 150), ZELENA));
    // A point on the face Y = MAXY is drawn (cut at the window's lower edge).
    EXPECT_PIXEL(img, 253, 24, MODRA);

    // 0.5 mm per pixel: X 50..250 over 400 px, Y 50..200 over 300 px; edge 20 px.
    w().MINX = 50, w().MAXX = 250, w().MINY = 50, w().MAXY = 200;
    img = kresli(470, 370, "view_c_zoom2");
    // Centre at x 53 + (100 - 50) x 2 = 153, y 23 + (200 - 100) x 2 = 223.
    EXPECT_PIXEL(img, 153, 223, CERVENA);
    EXPECT_PIXEL(img, 144, 214, CERVENA);
    EXPECT_PIXEL(img, 162, 232, CERVENA);
    EXPECT_PIXEL(img, 142, 223, CERNA);
    EXPECT_PIXEL(img, 164, 223, CERNA);
    EXPECT_PIXEL(img, 153, 234, CERNA);
}

TEST_F(Kresleni, HigherLevelCoversAndThinningWhileMoving) {
    Nastaveni.Typ_Zobrazeni = 3;
    w().Viewport[0] = {400, 300};
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = -10, w().MAXZ = 10;
    // Level 70 in tile 0 and level 30 in tile 1 at the same place: 70 is drawn later.
    naplnTakt(takt(), {{200, 150, 0, 70, 5, 0}, {200, 150, 0, 30, 8, 1}, {300, 100, 0, 50, 5, 1}}, 2);
    QImage img = kresli(470, 370, "view_levels");
    EXPECT_PIXEL(img, 253, 173, ZELENA);  // x 53 + 200, y 23 + 150
    EXPECT_PIXEL(img, 253 + 6, 173, CERVENA);  // the larger square of level 30 shows around it
    EXPECT_PIXEL(img, 353, 223, MODRA);

    // Moving with thinning on: level 50 of tile 1 has a moving count of 0.
    takt().Oblasti[1].NON_Data_Pohyb[50] = 0;
    Nastaveni.Redukce[1] = true;
    Stav_VM.Pohyb = true;
    img = kresli(470, 370, "view_moving");
    EXPECT_PIXEL(img, 353, 223, CERNA);
    EXPECT_PIXEL(img, 253, 173, ZELENA);
    // Thinning off: the same picture as at rest.
    Nastaveni.Redukce[1] = false;
    img = kresli(470, 370, "view_moving_full");
    EXPECT_PIXEL(img, 353, 223, MODRA);
    Stav_VM.Pohyb = false;

    // MINAMPLITUDA 71 leaves only... nothing of these levels; above 100 nothing at all.
    w().MINAMPLITUDA = 60;
    img = kresli(470, 370, "view_min_amplitude");
    EXPECT_PIXEL(img, 253, 173, ZELENA);
    EXPECT_PIXEL(img, 253 + 6, 173, CERNA);
    EXPECT_PIXEL(img, 353, 223, CERNA);
}

TEST_F(Kresleni, ThreeWindowsShowTheirProjections) {
    // C 400 x 300, B 400 x 200 above it, D 200 x 300 right of it.
    Nastaveni.Typ_Zobrazeni = 1;
    w().Viewport = {{{400, 300}, {400, 200}, {200, 300}}};
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = 0, w().MAXZ = 200;
    naplnTakt(takt(), {{100, 100, 50, 30, 4, 0}, {300, 200, 250, 70, 4, 0}}, 1);
    QImage img = kresli(690, 590, "view_cbd");
    EXPECT_PIXEL(img, 153, 223, CERVENA);  // C: x 53 + 100, y 23 + (300 - 100)
    EXPECT_PIXEL(img, 153, 493, CERVENA);  // B at (53, 343): y 343 + (200 - 50)
    EXPECT_PIXEL(img, 523, 223, CERVENA);  // D at (473, 23): x 473 + 50, y 23 + 200
    // Z 250 lies outside the box: absent from every window.
    EXPECT_FALSE(nekde(img, QRect(0, 0, 690, 590), ZELENA));
}

TEST_F(Kresleni, FramesAndScales) {
    Nastaveni.Typ_Zobrazeni = 3;
    w().Viewport[0] = {400, 300};
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = -10, w().MAXZ = 10;
    w().Zobraz_Okna = true;
    w().Zobraz_Souradnice = true;
    naplnTakt(takt(), {{100, 100, 0, 30, 5, 0}}, 1);
    QImage img = kresli(470, 370, "view_frames_scales");
    // Frame: the viewport (50, 20, 406, 306), 3 px lines along its edges.
    EXPECT_PIXEL(img, 50, 150, ZLUTA);
    EXPECT_PIXEL(img, 455, 150, ZLUTA);
    EXPECT_PIXEL(img, 250, 20, ZLUTA);
    EXPECT_PIXEL(img, 250, 325, ZLUTA);
    EXPECT_PIXEL(img, 53, 150, CERNA);
    // Horizontal scale over (53, 326, 400, 30): f = 1, g = 1.1, ticks every 110 mm from
    // aMinX - 500 = -400: -70, 40, 150, ... The tick at X 40 runs from y 12 to 5 of the pane.
    // (A 1 px line on a pixel border may fall on either side of it.)
    EXPECT_TRUE(nekde(img, QRect(92, 326 + 7, 2, 3), ZLUTA));
    EXPECT_PIXEL(img, 98, 326 + 8, CERNA);
    // Its base line along y 5 of the pane.
    EXPECT_TRUE(nekde(img, QRect(300, 326 + 4, 1, 2), ZLUTA));
    // The label "40" starts 7 g = 7.7 mm left of the tick, 17 px up: glyphs at x 85..100.
    EXPECT_TRUE(nekde(img, QRect(84, 326 + 17, 18, 12), ZLUTA));
    EXPECT_FALSE(nekde(img, QRect(102, 326 + 17, 40, 12), ZLUTA));
    // Vertical scale over (3, 23, 50, 300), 40 units wide: the tick at Y 40 runs from 28 to
    // 33 units (x 3 + 35 .. 3 + 41), at y 23 + (300 - 40).
    EXPECT_TRUE(nekde(img, QRect(40, 282, 1, 2), ZLUTA));
    EXPECT_PIXEL(img, 46, 283, CERNA);
    // Base line along x = 33 units (3 + 41.25).
    EXPECT_PIXEL(img, 44, 100, ZLUTA);
    // The data still there.
    EXPECT_PIXEL(img, 153, 223, CERVENA);
}

TEST_F(Kresleni, OverlaysOfZoomBoxAndTools) {
    Nastaveni.Typ_Zobrazeni = 3;
    w().Viewport[0] = {400, 300};
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = -10, w().MAXZ = 10;
    naplnTakt(takt(), {{350, 250, 0, 30, 2, 0}}, 1);
    auto& o = Ovladani_1;
    o.Skok_C = o.Skok_Znacka = o.Skok_Potvrzeni = true;
    o.Skok_SX1 = 100, o.Skok_SY1 = 100, o.Skok_SX2 = 300, o.Skok_SY2 = 200;
    Velikost_Znacky = 5;
    Ovladani_2.Mereni_X = true;
    Ovladani_2.Mereni_SX1 = 50, Ovladani_2.Mereni_SX2 = 500;  // one end outside: both drawn
    Ovladani_2.Mereni_Amp = true;
    Ovladani_2.Mereni_Amp_X = 350, Ovladani_2.Mereni_Amp_Y = 50;
    Velikost_Krize = 10;
    Barvy_GL[5] = {0.5f, 0.5f, 0.5f};
    QImage img = kresli(470, 370, "view_overlays");
    // Handle (colour 2) around corner 1 at x 153, y 23 + 200; confirmation point (colour 3)
    // around corner 2 at x 353, y 123.
    EXPECT_PIXEL(img, 153, 223, qRgb(0, 255, 255));
    EXPECT_PIXEL(img, 353, 123, qRgb(255, 0, 255));
    // Outline between them, colour 2: the top edge at y 223 from x 158 to 353.
    EXPECT_PIXEL(img, 250, 223, qRgb(0, 255, 255));
    EXPECT_PIXEL(img, 353, 180, qRgb(0, 255, 255));
    // X distance tool (colour 4, white): a line at X 50 across the window.
    EXPECT_PIXEL(img, 103, 100, qRgb(255, 255, 255));
    // The amplitude cross at (350, 50): arms of 10 mm.
    EXPECT_PIXEL(img, 403 - 8, 273, qRgb(255, 255, 255));
    EXPECT_PIXEL(img, 403, 273 + 8, qRgb(255, 255, 255));
}

TEST_F(Kresleni, DistanceToolsInTheirWindowsOnly) {
    // C 400 x 300 at (53, 23), B 400 x 200 at (53, 343), D 200 x 300 at (473, 23).
    Nastaveni.Typ_Zobrazeni = 1;
    w().Viewport = {{{400, 300}, {400, 200}, {200, 300}}};
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = 0, w().MAXZ = 200;
    naplnTakt(takt(), {{390, 290, 190, 30, 1, 0}}, 1);
    auto& o = Ovladani_2;
    o.Mereni_X = o.Mereni_Y = o.Mereni_Z = true;
    o.Mereni_SX1 = 100, o.Mereni_SX2 = 300;
    o.Mereni_SY1 = 150, o.Mereni_SY2 = 1000;  // one end outside: both lines drawn
    o.Mereni_SZ1 = 50, o.Mereni_SZ2 = -500;
    const QRgb BILA = qRgb(255, 255, 255), ORANZOVA = qRgb(255, 128, 0), AZUROVA = qRgb(0, 128, 255);
    Barvy_GL[4] = {1, 1, 1};
    Barvy_GL[5] = {1, 128 / 255.0f, 0};
    Barvy_GL[6] = {0, 128 / 255.0f, 1};
    QImage img = kresli(690, 590, "view_distance_tools");
    const QRect C(53, 23, 400, 300), B(53, 343, 400, 200), D(473, 23, 200, 300);
    // X: lines at X 100 in C (x 153) and in B; none in D.
    EXPECT_TRUE(nekde(img, QRect(152, 100, 2, 1), BILA));
    EXPECT_TRUE(nekde(img, QRect(352, 100, 2, 1), BILA));
    EXPECT_TRUE(nekde(img, QRect(152, 450, 2, 1), BILA));
    EXPECT_FALSE(nekde(img, D, BILA));
    // Y: a line at Y 150 (y 23 + 150) across C and across D; none in B.
    EXPECT_TRUE(nekde(img, QRect(300, 172, 1, 2), ORANZOVA));
    EXPECT_TRUE(nekde(img, QRect(600, 172, 1, 2), ORANZOVA));
    EXPECT_FALSE(nekde(img, B, ORANZOVA));
    // Z: a line at Z 50 across B (y 343 + 150) and down D (x 473 + 50); none in C.
    EXPECT_TRUE(nekde(img, QRect(300, 492, 1, 2), AZUROVA));
    EXPECT_TRUE(nekde(img, QRect(522, 100, 2, 1), AZUROVA));
    EXPECT_FALSE(nekde(img, C, AZUROVA));
    // Both ends outside the range: nothing.
    o.Mereni_SX1 = -50, o.Mereni_SX2 = 500;
    img = kresli(690, 590, "view_distance_tools_outside");
    EXPECT_FALSE(nekde(img, QRect(0, 0, 690, 590), BILA));
}

TEST_F(Kresleni, ResultsAndGeometryOverlays) {
    Nastaveni.Typ_Zobrazeni = 3;
    w().Viewport[0] = {400, 300};
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = -10, w().MAXZ = 10;
    naplnTakt(takt(), {{350, 250, 0, 30, 2, 0}}, 1);
    VM_Rec& vm = aktualniVM();
    // One indication of takt 0 at (200, 200, 0) with its box 150..250 x 180..220.
    vm.Offset6.Data = true;
    vm.Offset6.Indik_Chanel.resize(1);
    Indik_Rec d;
    d.X = 200, d.Y = 200, d.Z = 0, d.X1 = 150, d.X2 = 250, d.Y1 = 180, d.Y2 = 220, d.Z1 = 0, d.Z2 = 5;
    d.Cislo = QStringLiteral("7");
    d.Note = QStringLiteral("ab");
    vm.Offset6.Indik_Chanel[0].Indik = {d};
    vm.Offset6.Indik_Chanel[0].N_Indik_Chanel = 1;
    // A geometry line at Y 50, Z 0 from X 50 to 350, 3 px, blue; a plane that is off.
    vm.Offset5.Data = true;
    Lines_Rec l;
    l.Barva = {0, 0, 1};
    l.Tloustka = 3;
    l.X1 = 50, l.Y1 = 50, l.X2 = 350, l.Y2 = 50;
    vm.Offset5.Lines = {l};
    vm.Offset5.N_Lines = 1;
    Planes_Rec pl;
    pl.JePlane = false;
    pl.N_Lines = 1;
    pl.JeLines = {true};
    pl.Barva = {{0, 1, 0}};
    pl.Tloustka = {3};
    pl.X1 = {50}, pl.Y1 = {100}, pl.Z1 = {0}, pl.X2 = {350}, pl.Y2 = {100}, pl.Z2 = {0};
    vm.Offset5.Planes = {pl};
    vm.Offset5.N_Planes = 1;
    w().Zobraz_VD = w().Zobraz_GD = true;
    QImage img = kresli(470, 370, "view_results_geometry");
    // The cross: arms of 10 mm about x 253, y 23 + 100.
    EXPECT_TRUE(nekde(img, QRect(253 - 7, 122, 1, 2), CERVENA));
    EXPECT_TRUE(nekde(img, QRect(252, 123 + 7, 2, 1), CERVENA));
    // The box in the X-Y plane: its edge at Y 180 (y 143) from X 150 to 250.
    EXPECT_TRUE(nekde(img, QRect(230, 142, 1, 2), CERVENA));
    // The label "7: ab" from (185, 190): x 238, y 133, in the colour of the indication.
    EXPECT_TRUE(nekde(img, QRect(238, 134, 40, 12), CERVENA));
    // The geometry line at y 23 + 250 in blue; the plane that is off is not drawn.
    EXPECT_TRUE(nekde(img, QRect(200, 272, 1, 3), MODRA));
    EXPECT_FALSE(nekde(img, QRect(200, 220, 1, 10), ZELENA));
    // Without the flags neither is drawn.
    w().Zobraz_VD = w().Zobraz_GD = false;
    img = kresli(470, 370, "view_results_geometry_off");
    EXPECT_FALSE(nekde(img, QRect(238, 134, 40, 12), CERVENA));
    EXPECT_FALSE(nekde(img, QRect(200, 272, 1, 3), MODRA));
}

TEST_F(Kresleni, NothingWithoutData) {
    Nastaveni.Typ_Zobrazeni = 3;
    w().Viewport[0] = {400, 300};
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = -10, w().MAXZ = 10;
    w().Zobraz_Okna = true;
    naplnTakt(takt(), {{100, 100, 0, 30, 5, 0}}, 1);
    takt().Spoctena_Data = false;  // still being recomputed: frames only
    QImage img = kresli(470, 370, "view_not_recomputed");
    EXPECT_PIXEL(img, 153, 223, CERNA);
    EXPECT_PIXEL(img, 50, 150, ZLUTA);
    // The 3D type clears the panel.
    takt().Spoctena_Data = true;
    Nastaveni.Typ_Zobrazeni = 5;
    img = kresli(470, 370, "view_type5");
    EXPECT_FALSE(nekde(img, QRect(0, 0, 470, 370), ZLUTA));
    EXPECT_FALSE(nekde(img, QRect(0, 0, 470, 370), CERVENA));
    // Degenerate windows and a degenerate box draw nothing and do not fail.
    Nastaveni.Typ_Zobrazeni = 3;
    w().Viewport[0] = {0, -5};
    w().Zobraz_Souradnice = true;
    img = kresli(40, 30, "view_tiny");
    w().Viewport[0] = {400, 300};
    w().MINX = w().MAXX = 7;
    img = kresli(470, 370, "view_flat_box");
    EXPECT_PIXEL(img, 153, 223, CERNA);
}

}  // namespace
