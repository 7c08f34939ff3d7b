// The kept point layer of the scan view against every square sent as a GL quad: the
// same picture on random clouds at several zooms and point sizes in every layout, and
// a layer that is drawn again only when what it shows changed (wholly, or only around
// one enlarged point).
#include <gtest/gtest.h>

#include <QImage>
#include <QtTest/QTest>
#include <random>

#include "mainwindow/DrawSceneUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/RozvrzeniUnit.h"
#include "mainwindow/VrstvaBoduUnit.h"
#include "model/GeneraceBodu.h"
#include "model/PocitejDataUnit.h"
#include "view_test_support.h"

namespace {

// n points over X 0..400, Y 0..300, Z 0..200 and all levels, with the half edges given
// per level, filed into tiles by the recomputation's filing.
void nahodnyMrak(Peak_Channels_rec& tk, uint32_t n, unsigned seed, float (*polovina)(int)) {
    tk = Peak_Channels_rec{};
    tk.Ma_Data = tk.Spoctena_Data = true;
    tk.Suma_chanel_All = n;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(0, 400), uy(0, 300), uz(0, 200);
    ZarazovacOblasti z(tk);
    for (uint32_t i = 0; i < n; ++i) {
        tk.RE_Position.push_back({ux(rng), uy(rng), uz(rng)});
        const int a = int(rng() % 101);
        tk.RE_Amplitude.push_back(uint8_t(a));
        tk.VE_Bodu.push_back(polovina(a));
        z.zarad(i);
    }
    for (auto& o : tk.Oblasti) o.NON_Data_Pohyb = o.NON_Data;
    tk.NON_Oblasti = uint32_t(tk.Oblasti.size());
    tk.aMinX = 0, tk.aMaxX = 400, tk.aMinY = 0, tk.aMaxY = 300, tk.aMinZ = 0, tk.aMaxZ = 200;
}

class VrstvaBodu : public view_test::PohledVOkne {
protected:
    void SetUp() override {
        PohledVOkne::SetUp();
        // A distinct colour per level.
        for (int a = 0; a <= 100; ++a)
            Barvy_GL[size_t(9 + a)] = {float(a % 5 + 1) / 5, float(a / 5 % 5) / 4, float(a / 25) / 4};
        aktualniVM().Offset1.MINAMPLITUDA = 0;
    }
    void TearDown() override { kresliBodyPrimo(false); }
    Window_Data_Rec& w() { return aktualniVM().Offset1; }
    Peak_Channels_rec& takt() { return aktualniVM().Offset8->Peak_Channels[0]; }
};

uint32_t bajty(const QImage& img, int x, int y) {
    const uchar* p = img.constScanLine(y) + 4 * x;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Pixels that differ, and whether every one of them lies on an edge of the picture of
// the squares (a neighbour of another colour in either frame).
struct Rozdil {
    uint64_t bodu = 0, ruznych = 0;
    bool jenNaHranach = true;
};
Rozdil porovnej(const QImage& a, const QImage& b) {
    Rozdil r;
    const uint32_t pozadi = bajty(a, 0, 0);
    auto naHrane = [&](const QImage& img, int x, int y) {
        const uint32_t c = bajty(img, x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u < 0 || v < 0 || u >= img.width() || v >= img.height()) continue;
                if (bajty(img, u, v) != c) return true;
            }
        return false;
    };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t p = bajty(a, x, y), q = bajty(b, x, y);
            if (p != pozadi || q != pozadi) ++r.bodu;
            if (p == q) continue;
            ++r.ruznych;
            if (!naHrane(a, x, y) && !naHrane(b, x, y)) r.jenNaHranach = false;
        }
    return r;
}

}  // namespace

TEST_F(VrstvaBodu, SamePictureAsPlainQuadsInEveryLayout) {
    struct Pohled {
        float minX, maxX, minY, maxY, minZ, maxZ;
    };
    // 1 mm per pixel and beyond, finer (squares of many pixels), coarser (squares of
    // a pixel or less), and a box that cuts through the cloud off its grid.
    const Pohled pohledy[] = {{0, 400, 0, 300, 0, 200},
                              {37.3f, 170.9f, 51.1f, 151.7f, 20.2f, 110.6f},
                              {-200, 900, -100, 700, -50, 450},
                              {101.25f, 333.3f, 12.7f, 251.9f, 33.3f, 177.7f}};
    float (*velikosti[])(int) = {[](int) { return 1.5f; }, [](int a) { return 0.5f + float(a) / 25; },
                                 [](int a) { return a % 2 ? 0.26f : 2.75f; }};
    uint64_t bodu = 0, ruznych = 0;
    for (int typ = 1; typ <= 4; ++typ)
        for (size_t v = 0; v < std::size(velikosti); ++v)
            for (const Pohled& p : pohledy) {
                SCOPED_TRACE(testing::Message() << "layout " << typ << " sizes " << v << " box " << p.minX);
                Nastaveni.Typ_Zobrazeni = uint8_t(typ);
                NastavViewport(w(), typ, 900, 700);
                w().MINX = p.minX, w().MAXX = p.maxX, w().MINY = p.minY, w().MAXY = p.maxY;
                w().MINZ = p.minZ, w().MAXZ = p.maxZ;
                nahodnyMrak(takt(), 3000, unsigned(typ * 10 + v), velikosti[v]);
                kresliBodyPrimo(true);
                const QImage quady = kresli(900, 700, "point_layer_quads");
                kresliBodyPrimo(false);
                const QImage vrstva = kresli(900, 700, "point_layer_cached");
                const Rozdil r = porovnej(quady, vrstva);
                EXPECT_TRUE(r.jenNaHranach);
                EXPECT_GT(r.bodu, 1000u);
                EXPECT_LE(r.ruznych * 1000, r.bodu) << r.ruznych << " of " << r.bodu;
                bodu += r.bodu, ruznych += r.ruznych;
            }
    std::cout << "differing pixels: " << ruznych << " of " << bodu << " points' pixels\n";
}

TEST_F(VrstvaBodu, KeptWhileNothingChangesAndRedrawnAroundAnEnlargedPoint) {
    Nastaveni.Typ_Zobrazeni = 1;
    NastavViewport(w(), 1, 900, 700);
    w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = 0, w().MAXZ = 200;
    nahodnyMrak(takt(), 5000, 3, [](int) { return 1.5f; });
    TMujPanelGL panel;
    panel.resize(900, 700);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto snimek = [&] { return panel.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888_Premultiplied); };
    snimek();
    const uint64_t cele = pocetRastrovani(), casti = pocetCastecnychRastrovani();

    // An overlay-only redraw: the zoom box moves, the points stay.
    Ovladani_1.Skok_C = Ovladani_1.Skok_Znacka = true;
    Ovladani_1.Skok_SX1 = 100, Ovladani_1.Skok_SY1 = 100, Ovladani_1.Skok_SX2 = 300, Ovladani_1.Skok_SY2 = 200;
    snimek();
    EXPECT_EQ(pocetRastrovani(), cele);

    // One point enlarged, as the amplitude tool does: only around it.
    const uint32_t i = 1234;
    const Position& b = takt().RE_Position[i];
    const float stara = takt().VE_Bodu[i], nova = 12;
    takt().VE_Bodu[i] = nova;
    const double h = std::max(stara, nova);
    zmenaBoduVOblasti({b.X - h, b.X + h, b.Y - h, b.Y + h, b.Z - h, b.Z + h});
    const QImage castecne = snimek();
    EXPECT_EQ(pocetRastrovani(), cele);
    EXPECT_EQ(pocetCastecnychRastrovani(), casti + 3);  // once in each window

    // The same picture as drawn whole.
    zmenaBodu();
    const QImage cely = snimek();
    EXPECT_EQ(pocetRastrovani(), cele + 3);
    EXPECT_EQ(porovnej(castecne, cely).ruznych, 0u);

    // And back: the enlarged square is gone again.
    takt().VE_Bodu[i] = stara;
    zmenaBoduVOblasti({b.X - h, b.X + h, b.Y - h, b.Y + h, b.Z - h, b.Z + h});
    const QImage zpet = snimek();
    zmenaBodu();
    EXPECT_EQ(porovnej(zpet, snimek()).ruznych, 0u);
    EXPECT_GT(porovnej(zpet, cely).ruznych, 20u);

    // A new view box is a new layer (after the two whole redraws above).
    const uint64_t pred = pocetRastrovani();
    EXPECT_EQ(pred, cele + 6);
    w().MAXX = 350;
    snimek();
    EXPECT_EQ(pocetRastrovani(), pred + 3);
}
