// The geometry editor's logic without a window: the layout of the four views, mouse
// positions as model points, drawing planes and circles, ending a figure, panning,
// rotating, the wheel, typed points and the file name of "Uložit jako...".
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "geometry/FormGemetrieBodRucne.h"
#include "geometry/GeometrieLogika.h"
#include "model/CteGDUnit.h"
#include "model/errors.h"

namespace {

struct Cara {
    float x1, y1, z1, x2, y2, z2;
};

std::vector<Cara> cary(const GPlanesRecord& r) {
    std::vector<Cara> v;
    for (size_t j = 0; j < r.N_Lines; ++j) v.push_back({r.X1[j], r.Y1[j], r.Z1[j], r.X2[j], r.Y2[j], r.Z2[j]});
    return v;
}

void ocekavejCary(const GPlanesRecord& r, const std::vector<Cara>& ocek, float tol = 1e-4f) {
    const auto v = cary(r);
    ASSERT_EQ(v.size(), ocek.size());
    for (size_t j = 0; j < v.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(v[j].x1, ocek[j].x1, tol);
        EXPECT_NEAR(v[j].y1, ocek[j].y1, tol);
        EXPECT_NEAR(v[j].z1, ocek[j].z1, tol);
        EXPECT_NEAR(v[j].x2, ocek[j].x2, tol);
        EXPECT_NEAR(v[j].y2, ocek[j].y2, tol);
        EXPECT_NEAR(v[j].z2, ocek[j].z2, tol);
    }
}

// A panel of 900 × 600 pixels: XY 5..450 × 20..295, XZ 455..890 × 20..295,
// YZ 455..890 × 325..595, 3D 5..450 × 325..595.
class GeometryEditing : public ::testing::Test {
protected:
    void SetUp() override {
        NulujGD();
        EditorGD = EditorGD_Rec{};
        GeometrieGL = GeometrieGL_Rec{};
        nastavVychoziPohledy(GeometrieGL);
        spoctiPohledy(GeometrieGL, 900, 600);
        ukonciKresleni();
        ZalozGD();
    }
    void TearDown() override { NulujGD(); }
    static void klik(int x, int y) {
        GeometrieMouseDown(TlacitkoGD::Leve, x, y);
        GeometrieMouseUp(TlacitkoGD::Leve);
    }
    static GPlanesRecord& rovina() { return *otevrenaRovina(); }
};

TEST(GeometryLayout, ViewSizesRectanglesAndViewportsOfA900x600Panel) {
    GeometrieGL_Rec g;
    spoctiPohledy(g, 900, 600);
    EXPECT_EQ(g.Viewport, (std::array<int32_t, 8>{445, 275, 435, 275, 435, 270, 445, 270}));
    struct Radek {
        PohledGD p;
        ObdelnikGD o;
        VyrezGD v;
    };
    const Radek tabulka[] = {
        {PohledGD::XY, {5, 20, 450, 295}, {5, 305, 445, 275}},
        {PohledGD::XZ, {455, 20, 890, 295}, {455, 305, 435, 275}},
        {PohledGD::YZ, {455, 325, 890, 595}, {455, 5, 435, 270}},
        {PohledGD::P3D, {5, 325, 450, 595}, {5, 5, 445, 270}},
    };
    for (const Radek& r : tabulka) {
        SCOPED_TRACE(int(r.p));
        const ObdelnikGD o = obdelnikPohledu(g, r.p);
        EXPECT_EQ((std::array{o.x0, o.y0, o.x1, o.y1}), (std::array{r.o.x0, r.o.y0, r.o.x1, r.o.y1}));
        const VyrezGD v = vyrezPohledu(g, r.p);
        EXPECT_EQ((std::array{v.x, v.y, v.w, v.h}), (std::array{r.v.x, r.v.y, r.v.w, r.v.h}));
        // Both edges belong to the view, one pixel beyond does not.
        EXPECT_TRUE(o.obsahuje(r.o.x0, r.o.y0));
        EXPECT_TRUE(o.obsahuje(r.o.x1, r.o.y1));
        EXPECT_FALSE(o.obsahuje(r.o.x0 - 1, r.o.y0));
        EXPECT_FALSE(o.obsahuje(r.o.x1, r.o.y1 + 1));
    }
}

TEST(GeometryLayout, HalvesRoundToTheEvenNeighbour) {
    struct Radek {
        int W, H;
        std::array<int32_t, 8> ocek;
    };
    const Radek tabulka[] = {
        // 445.5 -> 446, 435.5 -> 436, 300.5 -> 300, 295.5 -> 296
        {901, 651, {446, 300, 436, 300, 436, 296, 446, 296}},
        // 446.5 -> 446, 436.5 -> 436, 301.5 -> 302, 296.5 -> 296
        {903, 653, {446, 302, 436, 302, 436, 296, 446, 296}},
    };
    for (const Radek& r : tabulka) {
        GeometrieGL_Rec g;
        spoctiPohledy(g, r.W, r.H);
        EXPECT_EQ(g.Viewport, r.ocek) << r.W << "x" << r.H;
    }
}

TEST_F(GeometryEditing, PanelPositionsAsModelPoints) {
    struct Radek {
        PohledGD p;
        int X, Y;
        Bod3 ocek;
    };
    const Radek tabulka[] = {
        {PohledGD::XY, 5, 20, {-100, -100, 0}},
        {PohledGD::XY, 450, 295, {100, 100, 0}},
        {PohledGD::XY, 94, 130, {-60, -20, 0}},      // 89 of 445 px, 110 of 275 px
        {PohledGD::XY, 227, 157, {-0.224719f, -0.363636f, 0}},  // near the centre
        {PohledGD::XZ, 455, 20, {-100, 0, -100}},
        {PohledGD::XZ, 890, 295, {100, 0, 100}},
        {PohledGD::XZ, 542, 75, {-60, 0, -60}},      // 87 of 435 px, 55 of 275 px
        {PohledGD::YZ, 455, 325, {0, -100, -100}},
        {PohledGD::YZ, 542, 352, {0, -80, -60}},     // z across, y down: 27 of 270 px
        {PohledGD::YZ, 890, 595, {0, 100, 100}},
    };
    for (const Radek& r : tabulka) {
        for (bool absolutni : {false, true}) {
            const Bod3 b = bodModelu(GeometrieGL, r.p, r.X, r.Y, absolutni);
            EXPECT_NEAR(b.x, r.ocek.x, 1e-4) << r.X << "," << r.Y;
            EXPECT_NEAR(b.y, r.ocek.y, 1e-4) << r.X << "," << r.Y;
            EXPECT_NEAR(b.z, r.ocek.z, 1e-4) << r.X << "," << r.Y;
        }
    }
    // A mirrored range: the press takes the signed length, the move its size.
    GeometrieGL.MINX[0] = 50;
    GeometrieGL.MAXX[0] = -50;
    EXPECT_NEAR(bodModelu(GeometrieGL, PohledGD::XY, 94, 20, false).x, 30.0f, 1e-4);
    EXPECT_NEAR(bodModelu(GeometrieGL, PohledGD::XY, 94, 20, true).x, 70.0f, 1e-4);
}

TEST_F(GeometryEditing, TriangleInXYClosedByEsc) {
    VlozitObrazec(false);
    ASSERT_EQ(PGD_Data[0].Offset1.N_Planes, 1);
    EXPECT_TRUE(PGD_Data[0].Offset1.JsouData);
    EXPECT_FALSE(rovina().JePlane);
    EXPECT_FALSE(Geometrie.Necinny);

    klik(5, 20);  // P0 (-100, -100)
    EXPECT_TRUE(rovina().JePlane);
    EXPECT_TRUE(Geometrie.Okno_XY);
    ocekavejCary(rovina(), {{-100, -100, 0, -100, -100, 0}, {-100, -100, 0, -100, -100, 0}});
    // The open point follows the mouse: P0 -> M -> P0.
    GeometrieMouseMove(450, 295);
    ocekavejCary(rovina(), {{-100, -100, 0, 100, 100, 0}, {100, 100, 0, -100, -100, 0}});

    klik(450, 20);  // P1 (100, -100)
    GeometrieMouseMove(300, 200);
    klik(94, 295);  // P2 (-60, 100)
    ASSERT_TRUE(UkonciObrazec());
    ocekavejCary(rovina(), {{-100, -100, 0, 100, -100, 0}, {100, -100, 0, -60, 100, 0}, {-60, 100, 0, -100, -100, 0}});
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(rovina().Barva[j], (std::array<float, 3>{0, 0, 1}));
        EXPECT_EQ(rovina().Tloustka[j], 1.0f);
        EXPECT_FALSE(rovina().JeLines[j]);
    }
    EXPECT_TRUE(Geometrie.Necinny);
    EXPECT_FALSE(Geometrie.Vklada_Rovinu || Geometrie.Okno_XY || Geometrie.Okno_XZ || Geometrie.Okno_YZ);
    EXPECT_TRUE(EditorGD.Zmeneno);
    // 35 bytes of an empty geometry, 3 for the plane, 41 for each line.
    EXPECT_EQ(zapisGDData(PGD_Data[0], 0).size(), 35 + 3 + 3 * 41);

    // Idle: clicks place nothing, Esc and a double click change nothing.
    klik(200, 200);
    EXPECT_FALSE(UkonciObrazec());
    GeometrieDblClick();
    EXPECT_EQ(rovina().N_Lines, 3);
}

TEST_F(GeometryEditing, DoubleClickEndsTheChainWithTheClosingLineTwice) {
    VlozitObrazec(false);
    klik(5, 20);     // P0 (-100, -100)
    klik(450, 20);   // P1 (100, -100)
    klik(94, 295);   // P2 (-60, 100)
    klik(94, 130);   // P3 (-60, -20), the first click of the double click
    GeometrieDblClick();
    ocekavejCary(rovina(), {{-100, -100, 0, 100, -100, 0},
                            {100, -100, 0, -60, 100, 0},
                            {-60, 100, 0, -60, -20, 0},
                            {-60, -20, 0, -100, -100, 0},
                            {-60, -20, 0, -100, -100, 0}});
    EXPECT_TRUE(Geometrie.Necinny);
    EXPECT_FALSE(Geometrie.Okno_XY);
}

TEST_F(GeometryEditing, EscRightAfterTheFirstPointAndBeforeAnyPoint) {
    VlozitObrazec(false);
    klik(94, 130);
    ASSERT_TRUE(UkonciObrazec());
    ocekavejCary(rovina(), {{-60, -20, 0, -60, -20, 0}});

    // Esc before any point: the empty plane stays as it is; drawing ends.
    VlozitObrazec(false);
    ASSERT_TRUE(UkonciObrazec());
    EXPECT_EQ(PGD_Data[0].Offset1.N_Planes, 2);
    EXPECT_EQ(rovina().N_Lines, 0);
    EXPECT_FALSE(rovina().JePlane);
    EXPECT_TRUE(Geometrie.Necinny);
}

TEST_F(GeometryEditing, ClicksInTheOtherViewsAndInTheGaps) {
    VlozitObrazec(false);
    klik(542, 75);   // XZ: (-60, 0, -60)
    EXPECT_TRUE(Geometrie.Okno_XZ);
    EXPECT_FALSE(Geometrie.Okno_XY);
    klik(542, 352);  // YZ: (0, -80, -60)
    EXPECT_TRUE(Geometrie.Okno_YZ);
    EXPECT_FALSE(Geometrie.Okno_XZ);
    // A gap between the views: nothing placed, no view followed.
    klik(452, 100);
    EXPECT_FALSE(Geometrie.Okno_XY || Geometrie.Okno_XZ || Geometrie.Okno_YZ);
    EXPECT_EQ(rovina().N_Lines, 3);
    GeometrieMouseMove(100, 100);  // no view followed: the open point stays
    // The 3D view places nothing either.
    klik(100, 400);
    EXPECT_EQ(rovina().N_Lines, 3);
    ASSERT_TRUE(UkonciObrazec());
    ocekavejCary(rovina(), {{-60, 0, -60, 0, -80, -60}, {0, -80, -60, -60, 0, -60}});
}

TEST_F(GeometryEditing, OpenPointWidensTheDepthRangesOfTheOtherViews) {
    // XY panned to one millimetre per pixel: x 150 lies at pixel 255.
    GeometrieGL.MINX[0] = -100;
    GeometrieGL.MAXX[0] = 345;
    VlozitObrazec(false);
    klik(5, 20);
    GeometrieMouseMove(255, 295);
    EXPECT_EQ(GeometrieGL.MAXX[2], 150.0f);   // YZ's depth
    EXPECT_EQ(GeometrieGL.MINX[2], -100.0f);
    EXPECT_EQ(GeometrieGL.MINY[1], -100.0f);  // XZ's depth: y within -100..100
    EXPECT_EQ(GeometrieGL.MAXY[1], 100.0f);
    // Ranges only grow.
    GeometrieMouseMove(100, 100);
    EXPECT_EQ(GeometrieGL.MAXX[2], 150.0f);

    // Drawn in XZ: x widens YZ's depth, z widens XY's depth.
    GeometrieGL = GeometrieGL_Rec{};
    nastavVychoziPohledy(GeometrieGL);
    spoctiPohledy(GeometrieGL, 900, 600);
    GeometrieGL.MINZ[1] = -300;
    GeometrieGL.MAXZ[1] = -25;  // 1 mm per pixel vertically
    VlozitObrazec(false);
    klik(455, 20);               // (-100, 0, -300)
    EXPECT_EQ(GeometrieGL.MINZ[0], -100.0f);  // a click alone widens nothing
    GeometrieMouseMove(455, 21);
    EXPECT_EQ(GeometrieGL.MINZ[0], -300.0f);
    EXPECT_EQ(GeometrieGL.MAXZ[0], 100.0f);
}

TEST_F(GeometryEditing, CircleOfSixtyLinesFollowsTheMouse) {
    VlozitObrazec(true);
    klik(542, 75);  // XZ places nothing for a circle
    EXPECT_EQ(rovina().N_Lines, 0);
    EXPECT_TRUE(Geometrie.Okno_XZ);
    GeometrieMouseMove(545, 80);  // no lines yet: nothing to move
    EXPECT_EQ(rovina().N_Lines, 0);

    klik(94, 130);  // centre (-60, -20)
    ASSERT_EQ(rovina().N_Lines, 60);
    EXPECT_TRUE(rovina().JePlane);
    for (size_t j = 0; j < 60; ++j) {
        EXPECT_TRUE(rovina().JeLines[j]);
        EXPECT_EQ(rovina().X1[j], -60.0f);
        EXPECT_EQ(rovina().Y2[j], -20.0f);
    }
    GeometrieMouseMove(183, 130);  // (-20, -20): radius 40, starting at 0 degrees
    const auto& r = rovina();
    EXPECT_NEAR(r.X1[0], -20.0f, 1e-4);
    EXPECT_NEAR(r.Y1[0], -20.0f, 1e-4);
    // 40 cos 6° = 39.780876, 40 sin 6° = 4.181138
    EXPECT_NEAR(r.X2[0], -20.219124f, 1e-4);
    EXPECT_NEAR(r.Y2[0], -15.818862f, 1e-4);
    EXPECT_NEAR(r.X1[15], -60.0f, 1e-4);  // 90 degrees
    EXPECT_NEAR(r.Y1[15], 20.0f, 1e-4);
    EXPECT_NEAR(r.X1[30], -100.0f, 1e-4);  // 180 degrees
    EXPECT_NEAR(r.X2[59], -20.0f, 1e-4);  // the ring closes
    EXPECT_NEAR(r.Y2[59], -20.0f, 1e-4);
    for (size_t j = 0; j < 60; ++j) EXPECT_EQ(r.Z1[j], 0.0f);

    // Esc keeps the whole ring.
    ASSERT_TRUE(UkonciObrazec());
    EXPECT_EQ(rovina().N_Lines, 60);
    EXPECT_NEAR(rovina().X2[59], -20.0f, 1e-4);
}

TEST_F(GeometryEditing, InsertWhileDrawingEndsTheOpenFigureFirst) {
    VlozitObrazec(false);
    klik(5, 20);
    klik(450, 20);
    VlozitObrazec(true);
    const Data_Rec& d = PGD_Data[0].Offset1;
    ASSERT_EQ(d.N_Planes, 2);
    ocekavejCary(d.Planes[0], {{-100, -100, 0, 100, -100, 0}, {100, -100, 0, -100, -100, 0}});
    EXPECT_TRUE(Geometrie.Vklada_Kruznici);
    EXPECT_FALSE(Geometrie.Vklada_Rovinu || Geometrie.Okno_XY);
}

TEST_F(GeometryEditing, PanRotateAndRelease) {
    // A right drag of 10 px to the right in XY moves the picture right: both x bounds -10.
    GeometrieMouseDown(TlacitkoGD::Prave, 100, 100);
    EXPECT_TRUE(GeometrieMouseMove(110, 100));
    EXPECT_EQ(GeometrieGL.MINX[0], -110.0f);
    EXPECT_EQ(GeometrieGL.MAXX[0], 90.0f);
    // The drag goes on outside the view, up by 5 px: y bounds +5.
    GeometrieMouseMove(600, 95);
    EXPECT_EQ(GeometrieGL.MINX[0], -600.0f);
    EXPECT_EQ(GeometrieGL.MINY[0], -95.0f);
    EXPECT_EQ(GeometrieGL.MAXY[0], 105.0f);
    EXPECT_EQ(GeometrieGL.MINX[1], -100.0f);  // XZ untouched
    GeometrieMouseUp(TlacitkoGD::Prave);
    EXPECT_FALSE(GeometrieMouseMove(700, 95));
    EXPECT_EQ(GeometrieGL.MINX[0], -600.0f);

    // YZ: horizontal moves z, vertical moves y.
    GeometrieMouseDown(TlacitkoGD::Prave, 600, 400);
    GeometrieMouseMove(590, 410);
    EXPECT_EQ(GeometrieGL.MINZ[2], -90.0f);
    EXPECT_EQ(GeometrieGL.MAXY[2], 90.0f);
    GeometrieMouseUp(TlacitkoGD::Prave);

    // A left drag of 10 px upward in 3D adds 10 degrees about X; right 4 px, 4 about Y.
    GeometrieMouseDown(TlacitkoGD::Leve, 100, 400);
    EXPECT_TRUE(Geometrie.Rotace_3D);
    GeometrieMouseMove(104, 390);
    EXPECT_EQ(GeometrieGL.Natoceni_3D[0], 55.0f);
    EXPECT_EQ(GeometrieGL.Natoceni_3D[1], 49.0f);
    GeometrieMouseUp(TlacitkoGD::Leve);
    EXPECT_FALSE(Geometrie.Rotace_3D);

    // A right drag in 3D moves the model: x with the mouse, y against the screen's y.
    GeometrieMouseDown(TlacitkoGD::Prave, 100, 400);
    GeometrieMouseMove(103, 410);
    EXPECT_EQ(GeometrieGL.Posunuti_3D[0], 3.0f);
    EXPECT_EQ(GeometrieGL.Posunuti_3D[1], -10.0f);
}

TEST_F(GeometryEditing, OneWheelNotchPerView) {
    struct Radek {
        int x, y;
        std::array<float, 6> xy, xz, yz;  // MINX MAXX MINY MAXY MINZ MAXZ of each view
        float z3D;
        bool prekresli;
    };
    const std::array<float, 6> v = {-100, 100, -100, 100, -100, 100};
    const Radek tabulka[] = {
        {227, 157, {-94, 94, -94, 94, -100, 100}, v, v, -150, true},
        {600, 100, v, {-94, 94, -100, 100, -94, 94}, v, -150, true},
        {600, 400, v, v, {-100, 100, -94, 94, -94, 94}, -150, true},
        {100, 400, v, v, v, -156, true},  // the model moves 6 mm away
        {452, 100, v, v, v, -150, false},  // a gap
        {450, 295, {-94, 94, -94, 94, -100, 100}, v, v, -150, true},  // the corner belongs to XY
    };
    for (const Radek& r : tabulka) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        nastavVychoziPohledy(GeometrieGL);
        EXPECT_EQ(KoleckoGD(r.x, r.y, 120), r.prekresli);
        const auto& g = GeometrieGL;
        for (size_t i = 0; i < 3; ++i) {
            const auto& o = i == 0 ? r.xy : i == 1 ? r.xz : r.yz;
            EXPECT_EQ((std::array{g.MINX[i], g.MAXX[i], g.MINY[i], g.MAXY[i], g.MINZ[i], g.MAXZ[i]}), o) << i;
        }
        EXPECT_EQ(g.Posunuti_3D[2], r.z3D);
    }
    // Turned the other way the ranges grow.
    nastavVychoziPohledy(GeometrieGL);
    KoleckoGD(227, 157, -240);
    EXPECT_EQ(GeometrieGL.MINX[0], -112.0f);
    EXPECT_EQ(GeometrieGL.MAXY[0], 112.0f);
}

TEST_F(GeometryEditing, TypedPoints) {
    // Before the first click, cursor over XZ: XZ is followed, two lines at the point.
    VlozitObrazec(false);
    ASSERT_TRUE(VlozBodRucne({10, 20, 30}, 600, 100));
    EXPECT_TRUE(Geometrie.Okno_XZ);
    ocekavejCary(rovina(), {{10, 20, 30, 10, 20, 30}, {10, 20, 30, 10, 20, 30}});
    // The open point then follows the mouse in XZ, at y 0.
    GeometrieMouseMove(542, 75);
    ocekavejCary(rovina(), {{10, 20, 30, -60, 0, -60}, {-60, 0, -60, 10, 20, 30}});
    UkonciObrazec();

    // The cursor outside every view: XY is taken. A typed z stays off the plane.
    VlozitObrazec(false);
    klik(452, 100);
    ASSERT_TRUE(VlozBodRucne({1, 2, 50}, 452, 100));
    EXPECT_TRUE(Geometrie.Okno_XY);
    klik(5, 20);
    UkonciObrazec();
    ocekavejCary(rovina(), {{1, 2, 50, -100, -100, 0}, {-100, -100, 0, 1, 2, 50}});

    // A circle being drawn: nothing is placed, a view is chosen.
    VlozitObrazec(true);
    EXPECT_FALSE(VlozBodRucne({10, 20, 30}, 600, 400));
    EXPECT_TRUE(Geometrie.Okno_YZ);
    EXPECT_EQ(rovina().N_Lines, 0);
    UkonciObrazec();

    // Idle: nothing.
    const size_t roviny = PGD_Data[0].Offset1.N_Planes;
    EXPECT_FALSE(VlozBodRucne({10, 20, 30}, 100, 100));
    EXPECT_EQ(PGD_Data[0].Offset1.N_Planes, roviny);
}

TEST_F(GeometryEditing, CountsStopAt65535) {
    VlozitObrazec(false);
    GPlanesRecord& r = rovina();
    umistiBodRoviny(r, {1, 1, 1});
    // A plane of 65535 lines takes no further point.
    for (auto* v : {&r.Tloustka, &r.X1, &r.Y1, &r.Z1, &r.X2, &r.Y2, &r.Z2}) v->resize(65535);
    r.JeLines.resize(65535);
    r.Barva.resize(65535);
    r.N_Lines = 65535;
    EXPECT_THROW(umistiBodRoviny(r, {2, 2, 2}), RefusedError);
    EXPECT_EQ(r.N_Lines, 65535);
    EXPECT_EQ(r.X1.size(), 65535u);

    Data_Rec& d = PGD_Data[0].Offset1;
    d.Planes.resize(65535);
    d.N_Planes = 65535;
    EXPECT_THROW(VlozitObrazec(false), RefusedError);
    EXPECT_EQ(d.N_Planes, 65535);
}

TEST_F(GeometryEditing, NewGeometrySavesToThirtyFiveBytes) {
    const PGDRecord& g = PGD_Data[0];
    EXPECT_EQ(g.Offset1.N_Planes, 0);
    EXPECT_FALSE(g.Offset1.JsouData);
    EXPECT_GT(g.Offset0.date_time_zaloz, 44000.0);  // today, not zero
    EXPECT_EQ(zapisGDData(g, 0).size(), 35);
}

TEST(GeometrySaveAsName, GeoAddedOnlyWhenMissing) {
    const std::pair<const char*, const char*> tabulka[] = {
        {"dil", "dil.GEO"},       {"dil.GEO", "dil.GEO"}, {"dil.geo", "dil.geo"},
        {"dil.Geo", "dil.Geo"},   {"a.b.geo", "a.b.geo"}, {"a.b", "a.b.GEO"},
        {"trubka.v2", "trubka.v2.GEO"},
    };
    for (const auto& [zvolene, ocek] : tabulka)
        EXPECT_EQ(jmenoSouboruGEO(QString::fromLatin1(zvolene)), QString::fromLatin1(ocek)) << zvolene;
}

}  // namespace
