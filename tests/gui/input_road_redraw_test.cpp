// Mouse input over the scan view in the real main window that only moves an overlay (the
// zoom box, a tool's lines, the amplitude tool's cross): every move is drawn from the kept
// point layer, in one frame, also across the movement state that the zoom box enters and
// leaves; with thinning while moving on, the moving layer is drawn once and then kept too.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>

#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/VrstvaBoduUnit.h"
#include "model/CteVMUnit.h"
#include "model/GeneraceBodu.h"
#include "model/TypyUnit.h"
#include "open_road_test_support.h"

namespace {

using gui_test::pump;

// The view's requests on real timers, except that the end of the movement state waits
// until the test lets it go: a move's frames may take longer than the movement's 300 ms
// on a loaded machine, and the state the move left must still be there to be checked.
class DrzenyPohyb : public CasovacZaklad {
public:
    DrzenyPohyb() {
        t_.setSingleShot(true);
        QObject::connect(&t_, &QTimer::timeout, [this] {
            if (tick) tick();
        });
        vsechny().push_back(this);
    }
    ~DrzenyPohyb() override { std::erase(vsechny(), this); }
    void spust(int ms) override {
        ms_ = ms;
        ceka_ = true;
        if (ms != Casovac_Pohybu().interval()) t_.start(ms);
    }
    void zastav() override {
        ceka_ = false;
        t_.stop();
    }
    // The held end of the movement runs on its timer from now.
    static void pust() {
        for (DrzenyPohyb* c : vsechny())
            if (c->ceka_ && !c->t_.isActive()) c->t_.start(c->ms_);
    }

private:
    static std::vector<DrzenyPohyb*>& vsechny() {
        static std::vector<DrzenyPohyb*> v;
        return v;
    }
    QTimer t_;
    int ms_ = 0;
    bool ceka_ = false;
};

class CestaVstupu : public gui_test::MainWindowSuite {
protected:
    void SetUp() override {
        MainWindowSuite::SetUp();
        nastavTovarnuCasovacu([] { return std::make_unique<DrzenyPohyb>(); });
        // One takt of 40 rasters x 500 peaks, opened without a PD file.
        const QString scan = cesta("AB1234C.scn");
        fx::mp2::SyntheticSpec spec;
        spec.numTakts = 1;
        spec.rasters = 40;
        spec.peaksPerRaster = 500;
        ASSERT_EQ(fx::mp2::writeSynthetic(scan, spec), 20'000);
        QTimer odpovedi;
        QObject::connect(&odpovedi, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        odpovedi.start(20);
        otevri(scan);
        odpovedi.stop();
        ASSERT_TRUE(aktualniVM().Offset8 && aktualniVM().Offset1.Channel_Show == 0);
        ASSERT_NE(panel(), nullptr);
        snimky_ = 0;
        spojeni_ = QObject::connect(panel(), &QOpenGLWidget::frameSwapped, panel(), [this] { ++snimky_; });

        // The whole takt in view.
        Window_Data_Rec& w = aktualniVM().Offset1;
        const Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels[0];
        const auto& v = w.Viewport;
        const double z = 1.05 * std::max({(tk.aMaxX - tk.aMinX) / v[0][0], (tk.aMaxY - tk.aMinY) / v[0][1],
                                          (tk.aMaxZ - tk.aMinZ) / v[2][0]});
        const double cx = (tk.aMinX + tk.aMaxX) / 2, cy = (tk.aMinY + tk.aMaxY) / 2, cz = (tk.aMinZ + tk.aMaxZ) / 2;
        w.ZoomH = float(z);
        w.MINX = float(cx - v[0][0] * z / 2), w.MAXX = float(cx + v[0][0] * z / 2);
        w.MINY = float(cy - v[0][1] * z / 2), w.MAXY = float(cy + v[0][1] * z / 2);
        w.MINZ = float(cz - v[2][0] * z / 2), w.MAXZ = float(cz + v[2][0] * z / 2);
        PrepocitejVelikostBodu();
        NulujVsechnyRezimy();
        Nastaveni.Mys_Funkce[0] = 3;  // the left button draws the zoom box
        panel()->setFocus();
        DrawOknoGL();
        ustal();
    }
    void TearDown() override {
        QObject::disconnect(spojeni_);  // the panel outlives the test
        QTest::mouseRelease(panel(), Qt::LeftButton, Qt::NoModifier, bodC(0.5, 0.5));
        NulujVsechnyRezimy();
        const Nastaveni_Rec vychozi = vychoziNastaveni();
        Nastaveni.Mys_Funkce = vychozi.Mys_Funkce;
        Nastaveni.Redukce = vychozi.Redukce;
        akce(6)->trigger();  // close the scan
        pump(50);
        ustal();
        nastavTovarnuCasovacu(nullptr);
        MainWindowSuite::TearDown();
    }

    static TMujPanelGL* panel() { return aktualniPanelGL(); }
    // A point of the C window at a share of its width and height, in panel coordinates.
    static QPoint bodC(double fx, double fy) {
        const auto& v = aktualniVM().Offset1.Viewport;
        return QPoint(53 + int(fx * v[0][0]), panel()->height() - (23 + int(fy * v[0][1])));
    }
    // Until no request of the view is pending and the window has nothing left to paint.
    void ustal() {
        DrzenyPohyb::pust();
        for (int i = 0; i < 3000 && (Casovac_GL().ceka() || Casovac_Bodu().ceka() || Casovac_Pohybu().ceka()); ++i)
            pump(10);
        pump(50);
    }
    // One move with the buttons given, and the frames that the move leaves to be drawn.
    void posun(QPoint p, Qt::MouseButtons tlacitka) {
        QMouseEvent e(QEvent::MouseMove, p, panel()->mapToGlobal(p), Qt::NoButton, tlacitka, Qt::NoModifier);
        QApplication::sendEvent(panel(), &e);
        pump(20);
    }

    int snimky_ = 0;
    QMetaObject::Connection spojeni_;
};

TEST_F(CestaVstupu, ZoomBoxDragDrawsFromTheKeptLayer) {
    Nastaveni.Redukce[1] = false;  // thinning while moving off: moving shows the same points
    const uint64_t vrstvy = pocetRastrovani(), kresleni = pocetPrekresleni();
    const int snimky = snimky_;
    QTest::mousePress(panel(), Qt::LeftButton, Qt::NoModifier, bodC(0.2, 0.7));
    for (int i = 0; i < 6; ++i) posun(bodC(0.4 + 0.05 * i, 0.3), Qt::LeftButton);
    EXPECT_TRUE(Ovladani_1.Skok_Potvrzeni);
    // Every move redraws (and the movement may have ended meanwhile, with a redraw of its
    // own), none draws the point layer again.
    const uint64_t prekresleno = pocetPrekresleni() - kresleni;
    EXPECT_GE(prekresleno, 6u);
    EXPECT_EQ(pocetRastrovani(), vrstvy);
    // One frame for each redraw: the readouts that a move changed go with the view.
    EXPECT_LE(uint64_t(snimky_ - snimky), prekresleno + 1);
    // The end of the movement redraws, from the same layer.
    ustal();
    posun(bodC(0.7, 0.3), Qt::LeftButton);
    EXPECT_TRUE(Stav_VM.Pohyb);
    const uint64_t predKoncem = pocetPrekresleni();
    ustal();
    EXPECT_FALSE(Stav_VM.Pohyb);
    EXPECT_EQ(pocetPrekresleni(), predKoncem + 1);
    EXPECT_EQ(pocetRastrovani(), vrstvy);
}

TEST_F(CestaVstupu, WithThinningWhileMovingTheMovingLayerIsDrawnOnce) {
    Nastaveni.Redukce[1] = true;
    PrepocitejVelikostBodu();
    DrawOknoGL();
    ustal();
    const uint64_t vrstvy = pocetRastrovani();
    QTest::mousePress(panel(), Qt::LeftButton, Qt::NoModifier, bodC(0.2, 0.7));
    // The first move enters the movement: the three windows' moving layers are drawn.
    posun(bodC(0.4, 0.3), Qt::LeftButton);
    EXPECT_EQ(pocetRastrovani(), vrstvy + 3);
    for (int i = 1; i < 6; ++i) posun(bodC(0.4 + 0.05 * i, 0.3), Qt::LeftButton);
    EXPECT_EQ(pocetRastrovani(), vrstvy + 3);
    // At rest again the layers at rest are still kept, and so are the moving ones for the
    // next movement of the same drag.
    ustal();
    EXPECT_FALSE(Stav_VM.Pohyb);
    posun(bodC(0.5, 0.25), Qt::LeftButton);
    EXPECT_TRUE(Stav_VM.Pohyb);
    EXPECT_EQ(pocetRastrovani(), vrstvy + 3);
}

TEST_F(CestaVstupu, ToolMovesDrawFromTheKeptLayerInOneFrameEach) {
    // The X distance tool's lines and the amplitude tool's cross follow the mouse.
    for (int prikaz : {48, 51}) {
        SCOPED_TRACE(prikaz);
        akce(prikaz)->trigger();
        ustal();
        const uint64_t vrstvy = pocetRastrovani(), kresleni = pocetPrekresleni();
        const int snimky = snimky_;
        for (int i = 0; i < 6; ++i) posun(bodC(0.3 + 0.07 * i, 0.4 + 0.03 * i), Qt::NoButton);
        const uint64_t prekresleno = pocetPrekresleni() - kresleni;
        EXPECT_GE(prekresleno, 6u);
        EXPECT_EQ(pocetRastrovani(), vrstvy);
        EXPECT_LE(uint64_t(snimky_ - snimky), prekresleno + 1);
        akce(prikaz)->trigger();
        ustal();
    }
}

}  // namespace
