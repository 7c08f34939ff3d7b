// A scan of 2 million peaks opened in the real main window: its takt drawn in the three
// windows with the X measuring tool's lines over the points, and a screenshot for the eye.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <set>

#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteVMUnit.h"
#include "model/GeneraceBodu.h"
#include "model/TypyUnit.h"
#include "open_road_test_support.h"
#include "viewtools/RucniZamerovaniUnit.h"

namespace {

using gui_test::pump;

class VelkyTakt : public gui_test::MainWindowSuite {
protected:
    static TMujPanelGL* panel() { return aktualniPanelGL(); }
    // Mouse at (x from the left, y from the bottom) of the view panel; the move is sent to
    // the panel directly, as the pointer of the X server reports it late under load.
    static QPoint bod(int x, int y) { return QPoint(x, panel()->height() - y); }
    static void klikni(int x, int y) {
        const QPointF p = bod(x, y);
        QMouseEvent e(QEvent::MouseMove, p, panel()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel(), &e);
        QTest::mouseClick(panel(), Qt::LeftButton, Qt::NoModifier, bod(x, y));
        pump(20);
    }
    // The panel's frame; pixels read as (x from the left, y from the bottom).
    static QImage ramec() { return panel()->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888); }
    static QRgb barva(const QImage& img, int x, int y) {
        const uchar* p = img.constScanLine(img.height() - 1 - y) + 4 * x;
        return qRgb(p[0], p[1], p[2]);
    }
    static QRgb naRgb(const std::array<float, 3>& c) {
        return qRgb(int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)), int(std::lround(c[2] * 255)));
    }
};

TEST_F(VelkyTakt, TwoMillionPointsWithTheXToolDrawnOverThem) {
    // One takt of 200 rasters x 10000 peaks, the MICROPLUS II mark in its header text.
    const QString scan = cesta("AB1234C.scn");
    fx::mp2::SyntheticSpec spec;
    spec.numTakts = 1;
    spec.rasters = 200;
    spec.peaksPerRaster = 10000;
    ASSERT_EQ(fx::mp2::writeSynthetic(scan, spec), 2'000'000);
    QTimer odpovedi;  // the PD choice goes on without a PD file
    QObject::connect(&odpovedi, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    odpovedi.start(20);
    otevri(scan);
    odpovedi.stop();

    VM_Rec& vm = aktualniVM();
    ASSERT_TRUE(vm.Offset8 && vm.Offset8->Data);
    ASSERT_EQ(vm.Offset1.Channel_Show, 0);
    const Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[0];
    ASSERT_TRUE(tk.Spoctena_Data);
    ASSERT_EQ(tk.RE_Position.size(), 2'000'000u);

    Window_Data_Rec& w = vm.Offset1;
    ASSERT_TRUE(w.Zobraz_Data);
    const int Cw = w.Viewport[0][0], Ch = w.Viewport[0][1];
    ASSERT_GT(Cw, 200);
    ASSERT_GT(Ch, 100);
    // The C window's box over the takt's points (the view after the open starts at the
    // scan's beginning, which the recomputed positions may lie away from).
    const float sx = (w.MAXX - w.MINX), sy = (w.MAXY - w.MINY);
    w.MINX = std::floor(tk.aMinX), w.MAXX = w.MINX + sx;
    w.MINY = std::floor(tk.aMinY), w.MAXY = w.MINY + sy;
    const float sz = w.MAXZ - w.MINZ;
    w.MINZ = std::floor(tk.aMinZ) - 5, w.MAXZ = w.MINZ + sz;
    zmenaBodu();

    // The X tool from the manual-locating panel, its two lines set by two clicks in C at
    // a quarter and at three quarters of the window's width.
    ASSERT_TRUE(rucniZamerovaniExistuje());
    Komponenty_RucniZamerovani.Tlacitka[0]->click();
    ASSERT_TRUE(Ovladani_2.Mereni_X);
    const int x1 = 53 + Cw / 4, x2 = 53 + 3 * Cw / 4;
    klikni(x1, 23 + Ch / 2);
    klikni(x2, 23 + Ch / 3);
    DrawOknoGL();
    pump(50);
    const QImage img = ramec();
    okno_->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/large_takt_view_window.png"));

    // The tool's two lines run down the C window over the points, in the tool colour.
    const QRgb nastroj = naRgb(Barvy_GL[4]);
    for (int x : {x1, x2}) {
        int naCare = 0;
        for (int y = 23; y < 23 + Ch; ++y)
            for (int dx = -1; dx <= 1; ++dx) naCare += barva(img, x + dx, y) == nastroj ? 1 : 0;
        EXPECT_GT(naCare, Ch * 9 / 10) << "the X line at " << x;
    }
    // Points of many levels fill much of C left of the first line.
    std::set<QRgb> urovne;
    for (int k = 9; k <= 109; ++k) urovne.insert(naRgb(Barvy_GL[size_t(k)]));
    std::set<QRgb> videne;
    int bodu = 0, pixelu = 0;
    for (int y = 23; y < 23 + Ch; ++y)
        for (int x = 53; x < x1 - 2; ++x) {
            ++pixelu;
            const QRgb c = barva(img, x, y);
            if (urovne.count(c)) ++bodu, videne.insert(c);
        }
    EXPECT_GT(bodu, pixelu / 4);
    EXPECT_GE(videne.size(), 10u);

    akce(6)->trigger();  // close the scan
    pump(50);
}

}  // namespace
