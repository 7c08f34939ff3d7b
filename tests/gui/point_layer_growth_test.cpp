// The kept point layer taking the amplitude tool's changes: one point enlarged, the point
// before it given its size back, over and over. The layer kept by one panel must show,
// after any number of such steps, exactly what a panel that draws the layer afresh shows;
// a point that grows and shrinks back is drawn without walking the other points.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <QtTest/QTest>
#include <memory>
#include <random>

#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/RozvrzeniUnit.h"
#include "mainwindow/VrstvaBoduUnit.h"
#include "model/GeneraceBodu.h"
#include "model/PocitejDataUnit.h"
#include "view_test_support.h"

namespace {

class RustBodu : public view_test::PohledVOkne {
protected:
    void SetUp() override {
        PohledVOkne::SetUp();
        for (int a = 0; a <= 100; ++a)
            Barvy_GL[size_t(9 + a)] = {float(a % 5 + 1) / 5, float(a / 5 % 5) / 4, float(a / 25) / 4};
        Nastaveni.Typ_Zobrazeni = 1;
        NastavViewport(w(), 1, 900, 700);
        w().MINX = 0, w().MAXX = 400, w().MINY = 0, w().MAXY = 300, w().MINZ = 0, w().MAXZ = 200;
        w().MINAMPLITUDA = 20;
        // 6000 points, half edges 1.0 .. 3.0 mm by level, filed by the recomputation's filing;
        // the moving counts keep the first third of every list.
        Peak_Channels_rec& tk = takt();
        tk = Peak_Channels_rec{};
        tk.Ma_Data = tk.Spoctena_Data = true;
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> ux(-20, 420), uy(-20, 320), uz(-10, 210);
        ZarazovacOblasti z(tk);
        for (uint32_t i = 0; i < 6000; ++i) {
            tk.RE_Position.push_back({ux(rng), uy(rng), uz(rng)});
            const int a = int(rng() % 101);
            tk.RE_Amplitude.push_back(uint8_t(a));
            tk.VE_Bodu.push_back(1.0f + float(a) / 50);
            z.zarad(i);
        }
        tk.Suma_chanel_All = 6000;
        tk.NON_Oblasti = uint32_t(tk.Oblasti.size());
        for (auto& o : tk.Oblasti)
            for (size_t q = 0; q < o.NON_Data.size(); ++q) o.NON_Data_Pohyb[q] = o.NON_Data[q] / 3;
        zmenaBodu();
        panel_ = std::make_unique<TMujPanelGL>();
        panel_->resize(900, 700);
        panel_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel_.get()));
        snimek();
    }
    void TearDown() override {
        panel_.reset();
        Stav_VM.Pohyb = false;
    }
    Window_Data_Rec& w() { return aktualniVM().Offset1; }
    Peak_Channels_rec& takt() { return aktualniVM().Offset8->Peak_Channels[0]; }
    QImage snimek() { return panel_->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888_Premultiplied); }
    // The same view drawn by a panel of its own: a new context keeps no layer.
    QImage znovu() {
        TMujPanelGL p;
        p.resize(900, 700);
        p.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&p));
        return p.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    // A point drawn in every window at rest: inside the view box, of a shown level.
    uint32_t vykresleny(uint32_t od) {
        const Peak_Channels_rec& tk = takt();
        for (uint32_t i = od;; ++i) {
            const Position& p = tk.RE_Position[i];
            if (p.X > 10 && p.X < 390 && p.Y > 10 && p.Y < 290 && p.Z > 10 && p.Z < 190 && tk.RE_Amplitude[i] >= 30)
                return i;
        }
    }
    static int ruznych(const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }
    // The amplitude tool's step: the point taken before gets its size back, point i is
    // enlarged by `kolikrat`.
    void vezmi(uint32_t i, float kolikrat) {
        Peak_Channels_rec& tk = takt();
        if (vzaty_ >= 0) {
            const float zvetsena = tk.VE_Bodu[size_t(vzaty_)];
            tk.VE_Bodu[size_t(vzaty_)] = vlastni_;
            zmenaVelikostiBodu(tk, uint32_t(vzaty_), zvetsena);
        }
        vlastni_ = tk.VE_Bodu[i];
        tk.VE_Bodu[i] = vlastni_ * kolikrat;
        zmenaVelikostiBodu(tk, i, vlastni_);
        vzaty_ = int64_t(i);
    }

    std::unique_ptr<TMujPanelGL> panel_;
    int64_t vzaty_ = -1;
    float vlastni_ = 0;
};

TEST_F(RustBodu, StepsOfTheAmplitudeToolShowWhatAWholeRedrawShows) {
    std::mt19937 rng(5);
    const uint64_t cele = pocetRastrovani(), pruchody = pocetPruchoduCasti();
    // 40 steps over random points (inside and outside the view box, shown levels and
    // not), the same point twice in a row among them, and big enlargements that reach
    // over many neighbours.
    for (int k = 0; k < 40; ++k) {
        const uint32_t i = k % 7 == 3 && vzaty_ >= 0 ? uint32_t(vzaty_) : uint32_t(rng() % 6000);
        vezmi(i, k % 5 == 0 ? 6.0f : 1.5f);
        snimek();
    }
    // Only the kept layer drawn, and no walk over the points: every change was a growth
    // or the shrinking back of one.
    EXPECT_EQ(pocetRastrovani(), cele);
    EXPECT_EQ(pocetPruchoduCasti(), pruchody);
    const QImage drzena = snimek();
    EXPECT_EQ(ruznych(drzena, znovu()), 0);
}

TEST_F(RustBodu, ShrinkingWithoutKeptPixelsDrawsThemFromAllPoints) {
    // An enlarged point taken into a layer drawn whole (a new view box) has no pixels kept
    // from before its growth: its shrinking back walks the points around it.
    vezmi(vykresleny(100), 4.0f);
    snimek();
    w().MAXX = 395;
    zmenaBodu();
    snimek();
    const uint64_t pruchody = pocetPruchoduCasti();
    vezmi(vykresleny(200), 4.0f);
    snimek();
    EXPECT_EQ(pocetPruchoduCasti(), pruchody + 1);
    EXPECT_EQ(ruznych(snimek(), znovu()), 0);
}

TEST_F(RustBodu, OverlappingChangesKeepNoStalePixels) {
    // Two neighbours enlarged one after the other over each other, then the first given its
    // size back: the pixels kept from before its growth no longer hold what lies there.
    Peak_Channels_rec& tk = takt();
    const uint32_t a = vykresleny(300);
    uint32_t b = a;
    double nejblizsi = 1e9;
    for (uint32_t i = 0; i < 6000; ++i) {
        const Position &p = tk.RE_Position[i], &q = tk.RE_Position[a];
        const double d = std::hypot(p.X - q.X, p.Y - q.Y);
        if (i != a && d < nejblizsi && tk.RE_Amplitude[i] >= 30 && p.Z > 10 && p.Z < 190) nejblizsi = d, b = i;
    }
    ASSERT_LT(nejblizsi, 12.0);
    auto zmen = [&](uint32_t i, float nova) {
        const float stara = tk.VE_Bodu[i];
        tk.VE_Bodu[i] = nova;
        zmenaVelikostiBodu(tk, i, stara);
        snimek();
    };
    const float va = tk.VE_Bodu[a], vb = tk.VE_Bodu[b];
    zmen(a, va * 8);
    zmen(b, vb * 8);
    zmen(a, va);
    EXPECT_EQ(ruznych(snimek(), znovu()), 0);
    // A change of any kind within a box between a growth and its shrinking back.
    zmen(a, va * 8);
    tk.VE_Bodu[b] = vb * 3;
    const Position& p = tk.RE_Position[b];
    const double h = vb * 8;
    zmenaBoduVOblasti({p.X - h, p.X + h, p.Y - h, p.Y + h, p.Z - h, p.Z + h});
    snimek();
    zmen(a, va);
    zmen(b, vb);
    EXPECT_EQ(ruznych(snimek(), znovu()), 0);
}

TEST_F(RustBodu, MovingLayerWithThinningTakesTheStepsToo) {
    // Thinning while moving: points past their list's moving count are not drawn, and the
    // steps over such points leave the moving layer as it is.
    Nastaveni.Redukce[1] = true;
    Stav_VM.Pohyb = true;
    snimek();
    std::mt19937 rng(8);
    for (int k = 0; k < 25; ++k) {
        vezmi(uint32_t(rng() % 6000), 3.0f);
        snimek();
    }
    EXPECT_EQ(ruznych(snimek(), znovu()), 0);
    // At rest again: the layer at rest takes the same steps.
    Stav_VM.Pohyb = false;
    EXPECT_EQ(ruznych(snimek(), znovu()), 0);
}

}  // namespace
