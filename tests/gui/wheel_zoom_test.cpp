// Zooming the three-window view by wheel, keys and the zoom box: the ranges after a number
// of steps, with a takt laid out as a fresh scan opens (data in the top-left corner of C and
// at the surface of B).
#include <gtest/gtest.h>

#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/DrawSceneUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/RozvrzeniUnit.h"
#include "mainwindow/TaktyUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/TypyUnit.h"
#include "view_test_support.h"

namespace {

struct Rozsahy {
    float minX, maxX, minY, maxY, minZ, maxZ;
};

class ZoomPohledu : public view_test::PohledBezOkna {
protected:
    int zobrazeni = 0;
    void SetUp() override {
        // The default settings: wheel "Plynulý zoom", speed 1; keys '1' in, '2' out.
        PohledBezOkna::SetUp();
        SluzbyNastroju.ZobrazZoom = [this] { ++zobrazeni; };
        VM_Rec& vm = aktualniVM();
        Peak_Channels_rec& t = vm.Offset8->Peak_Channels[0];
        t.Spoctena_Data = true;
        // The takt of the report: 60 x 100 mm, depths -6.2..10.3 mm.
        t.aMinX = 0, t.aMaxX = 60, t.aMinY = 0, t.aMaxY = 100, t.aMinZ = -6.2f, t.aMaxZ = 10.3f;
        Nastaveni.Typ_Zobrazeni = 1;
        // Cw 800, Ch 400, Bw 800, Bh 200, Dw 200, Dh 400.
        w().Viewport = {{{800, 400}, {800, 200}, {200, 400}}};
        // As the view opens at zoom 1: X from the scan start, Y a quarter above it, Z from 0.
        w().ZoomH = 1.0f;
        w().MINX = 0, w().MAXX = 800, w().MINY = -100, w().MAXY = 300, w().MINZ = 0, w().MAXZ = 200;
    }
    void ocekavej(const Rozsahy& r, const char* kde) {
        SCOPED_TRACE(kde);
        EXPECT_NEAR(w().MINX, r.minX, 0.02);
        EXPECT_NEAR(w().MAXX, r.maxX, 0.02);
        EXPECT_NEAR(w().MINY, r.minY, 0.02);
        EXPECT_NEAR(w().MAXY, r.maxY, 0.02);
        EXPECT_NEAR(w().MINZ, r.minZ, 0.02);
        EXPECT_NEAR(w().MAXZ, r.maxZ, 0.02);
    }
};

// Wheel up over C, one notch at a time (speed 1: 0.01 mm/px per notch). Every span is its
// pixel size x zoom; the corner the data lie in stays put while the span holds the data.
TEST_F(ZoomPohledu, WheelInOverCKeepsTheDataOfEveryAxis) {
    struct Pripad {
        int zarazek;  // notches made so far
        float zoom;
        Rozsahy r;
        const char* proc;
    };
    const Pripad pripady[] = {
        // 0.95: X 800 x 0.95 = 760 from 0; Z 200 x 0.95 = 190 from 0 (about the centre it
        // would be 5..195 and the points above 5 mm deep would be gone); Y about its centre
        // 100: 100 -+ 400 x 0.95 / 2 = -90..290, which still holds Y 0..100.
        {5, 0.95f, {0, 760, -90, 290, 0, 190}, "5 notches"},
        // 0.5: X 0..400, Z 0..100; Y 100 -+ 100 = 0..200 just holds the data.
        {50, 0.5f, {0, 400, 0, 200, 0, 100}, "50 notches"},
        // 0.25: Y from 0 now (spans 196, 192, ... down to 100).
        {75, 0.25f, {0, 200, 0, 100, 0, 50}, "75 notches"},
        // 0.1: X 0..80 holds 0..60; Z 0..20 holds 0..10.3; Y 40 < 100 cannot hold the data
        // and zooms about the centre 50 that it reached at 100 mm: 30..70.
        {90, 0.1f, {0, 80, 30, 70, 0, 20}, "90 notches"},
    };
    int hotovo = 0;
    for (const auto& p : pripady) {
        for (; hotovo < p.zarazek; ++hotovo) KoleckoMysi(120, 400, 200);  // C: x 53..853, y 23..423
        EXPECT_NEAR(w().ZoomH, p.zoom, 1e-4) << p.proc;
        ocekavej(p.r, p.proc);
    }
    EXPECT_EQ(zobrazeni, 90);
    // A notch down zooms out about the centre (the old box lies inside the new one):
    // 0.11: X 40 -+ 44 = -4..84, Y 50 -+ 22 = 28..72, Z 10 -+ 11 = -1..21.
    KoleckoMysi(-120, 400, 200);
    ocekavej({-4, 84, 28, 72, -1, 21}, "one notch out");
}

// The points the view draws: a shallow strong reflector and two weaker ones stay in the
// picture while the wheel zooms in over C, 90 notches down to 0.1 mm/px (X 0..80, Y 30..70,
// Z 0..20 as above); about the centre the first would go at the first notch (MINZ 1 > 0.5).
TEST_F(ZoomPohledu, WheelKeepsThePointsInThePicture) {
    Peak_Channels_rec& t = aktualniVM().Offset8->Peak_Channels[0];
    const struct {
        double X, Y, Z;
        uint8_t uroven;
    } body[] = {{20, 35, 0.5, 100}, {40, 50, 5, 60}, {55, 65, 10.3, 30}, {5, 2, -6.2, 10}};
    t.Ma_Data = true;
    t.Oblasti.resize(1);
    t.NON_Oblasti = 1;
    Oblasti_Rec& o = t.Oblasti[0];
    o.O_MINX = 0, o.O_MAXX = 100, o.O_MINY = 0, o.O_MAXY = 100, o.O_MINZ = -100, o.O_MAXZ = 0;
    for (size_t i = 0; i < std::size(body); ++i) {
        t.RE_Position.push_back({body[i].X, body[i].Y, body[i].Z});
        t.RE_Amplitude.push_back(body[i].uroven);
        t.VE_Bodu.push_back(1.0f);
        o.N_Data[body[i].uroven].push_back(uint32_t(i));
        o.NON_Data[body[i].uroven] += 1;
        o.NON_Data_Pohyb[body[i].uroven] += 1;
    }
    auto videt = [&] {
        VybraneBody v;
        vyberBody(t, w(), false, v);
        return v.body.size();
    };
    // Z from 0: the point at -6.2 mm lies above the box from the start; three are drawn.
    ASSERT_EQ(videt(), 3u);
    for (int i = 1; i <= 90; ++i) {
        KoleckoMysi(120, 400, 200);
        ASSERT_EQ(videt(), 3u) << "notch " << i << ", Z " << w().MINZ << ".." << w().MAXZ;
    }
}

// The same over B and D, and with the zoom keys: the step is the same wherever it starts.
TEST_F(ZoomPohledu, KeysAndOtherWindowsZoomAlike) {
    struct Pripad {
        const char* kde;
        float x, y;  // cursor for the wheel; x < 0: key '1' (zoom in, key speed 1)
    };
    const Pripad pripady[] = {
        {"B", 400, 500},  // B: y 443..643
        {"D", 950, 200},  // D: x 873..1073
        {"key 1", -1, 0},
    };
    for (const auto& p : pripady) {
        SetUp();
        for (int i = 0; i < 5; ++i) {
            if (p.x < 0)
                EXPECT_EQ(KlavesaUvolnena('1'), 1);
            else
                KoleckoMysi(120, p.x, p.y);
        }
        ocekavej({0, 760, -90, 290, 0, 190}, p.kde);
    }
    // Key '2' zooms out: 1.01 about the centres: X 400 -+ 404, Y 100 -+ 202, Z 100 -+ 101.
    SetUp();
    EXPECT_EQ(KlavesaUvolnena('2'), 1);
    ocekavej({-4, 804, -102, 302, -1, 201}, "key 2");
}

// Without a recomputed takt (or in the single-window layouts, whose hidden axis stays put)
// the zoom keeps the centre of every axis it recentres.
TEST_F(ZoomPohledu, CentreKeptWithoutDataOrInSingleWindow) {
    aktualniVM().Offset8->Peak_Channels[0].Spoctena_Data = false;
    for (int i = 0; i < 5; ++i) KoleckoMysi(120, 400, 200);
    // 0.95: X 400 -+ 380, Y 100 -+ 190, Z 100 -+ 95.
    ocekavej({20, 780, -90, 290, 5, 195}, "takt not recomputed");

    SetUp();
    Nastaveni.Typ_Zobrazeni = 3;
    w().Viewport[0] = {800, 400};
    w().MINZ = -6, w().MAXZ = 10;  // the takt's depths, as the C layout sets them
    for (int i = 0; i < 5; ++i) KoleckoMysi(120, 400, 200);
    ocekavej({20, 780, -90, 290, -6, 10}, "C only");
}

// A single-window layout sets its hidden axis to the takt's bounds in whole millimetres,
// outwards, so the shallowest (-6.2) and the deepest (10.3) points stay in the C window;
// the zoom keeps that axis.
TEST_F(ZoomPohledu, SingleWindowHiddenAxisHoldsAllPoints) {
    Peak_Channels_rec& t = aktualniVM().Offset8->Peak_Channels[0];
    t.aMinX = -0.5f, t.aMaxX = 59.5f;  // a half goes outwards too (not to the even 0 and 60)
    t.aMinY = 2.5f, t.aMaxY = 97.5f;
    const struct {
        int typ;
        float mn, mx;  // the hidden axis after the takt choice
        const char* osa;
    } pripady[] = {{3, -7, 11, "Z in C"}, {2, 2, 98, "Y in B"}, {4, -1, 60, "X in D"}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.osa);
        Nastaveni.Typ_Zobrazeni = uint8_t(p.typ);
        NastavRozsahTaktu();
        const Osa o = p.typ == 3 ? Osa::Z : p.typ == 2 ? Osa::Y : Osa::X;
        EXPECT_FLOAT_EQ(minOsy(w(), o), p.mn);
        EXPECT_FLOAT_EQ(maxOsy(w(), o), p.mx);
    }
    // C only: wheel in over C keeps Z.
    Nastaveni.Typ_Zobrazeni = 3;
    NastavRozsahTaktu();
    for (int i = 0; i < 5; ++i) KoleckoMysi(120, 400, 200);
    EXPECT_FLOAT_EQ(w().MINZ, -7);
    EXPECT_FLOAT_EQ(w().MAXZ, 11);
}

// "100% Zoom" recentres as the zoom steps do.
TEST_F(ZoomPohledu, HundredPercentZoomKeepsTheData) {
    w().ZoomH = 2.0f;
    w().MINX = 0, w().MAXX = 1600, w().MINY = -300, w().MAXY = 500, w().MINZ = 0, w().MAXZ = 400;
    // To 1.0: X 800 from 0; Y 100 -+ 200 = -100..300; Z 200 from 0.
    ASSERT_TRUE(zoom100(aktualniVM(), 1));
    ocekavej({0, 800, -100, 300, 0, 200}, "100 %");
}

// The zoom box drawn in C starts its depth at the takt's shallowest point when the box
// holds it, else at MINZ, so a box around the reflector keeps it.
TEST_F(ZoomPohledu, ZoomBoxInCKeepsTheDepthOfTheData) {
    Nastaveni.Mys_Funkce[0] = 3;  // left button: "Skokový zoom"
    // Panel 700 px high, y given from the top. In C, X = x - 53 and Y = 300 - (y' - 23) with
    // y' from the bottom: press at X 10, Y 20 is x 63, y' 303; drag to X 90, Y 60: x 143, y' 263.
    PanelGLMouseDown(Tlacitko::Leve, 63, 700 - 303, 700);
    PanelGLMouseMove(143, 700 - 263, 700);
    PanelGLMouseUp(Tlacitko::Leve, 143, 700 - 263, 700);
    // Extents 80 x 40 have the 2 : 1 of C; Z: aMinZ -6.2 is below MINZ 0, so from 0, extent
    // 40 x Dw 200 / Ch 400 = 20.
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ1, 0);
    EXPECT_FLOAT_EQ(Ovladani_1.Skok_SZ2, 20);
    PrepocitejVelikostBodu();
    PanelGLMouseDown(Tlacitko::Leve, 143, 700 - 263, 700);
    PanelGLMouseUp(Tlacitko::Leve, 143, 700 - 263, 700);
    // ZoomH = 80 / 800 = 0.1.
    EXPECT_NEAR(w().ZoomH, 0.1f, 1e-6);
    ocekavej({10, 90, 20, 60, 0, 20}, "box applied");
}

}  // namespace
