// The scan view inside the real main window: created at the first show, laid out with the
// side panels, drawn after its first redraw request, driven by mouse, keys, wheel and the
// view commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/TypyUnit.h"
#include "startup_files_builder.h"

namespace {

// One recomputed point of level 60 at (x, y, z), half edge 4 mm, in one tile.
void jedenBod(Peak_Channels_rec& tk, double x, double y, double z) {
    tk = Peak_Channels_rec{};
    tk.Ma_Data = tk.Spoctena_Data = true;
    tk.Suma_chanel_All = 1;
    tk.RE_Position = {{x, y, z}};
    tk.RE_Amplitude = {60};
    tk.VE_Bodu = {4};
    tk.Oblasti.resize(1);
    tk.NON_Oblasti = 1;
    auto& o = tk.Oblasti[0];
    o.N_Data[60] = {0};
    o.NON_Data[60] = o.NON_Data_Pohyb[60] = 1;
    o.O_MINX = o.O_MAXX = float(x), o.O_MINY = o.O_MAXY = float(y), o.O_MINZ = o.O_MAXZ = float(z);
    tk.aMinX = tk.aMaxX = float(x), tk.aMinY = tk.aMaxY = float(y), tk.aMinZ = tk.aMaxZ = float(z);
}

QRgb barva(const QImage& img, int x, int yZdola) {
    const QImage i = img.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const uchar* p = i.constScanLine(i.height() - 1 - yZdola) + 4 * x;
    return qRgb(p[0], p[1], p[2]);
}

// Waits until the pending redraw request has been served (the timer fires on a busy
// machine later than its 50 ms).
void pockejNaPrekresleni() {
    for (int i = 0; i < 3000 && Stav_VM.Obnovit; ++i) QTest::qWait(10);
    EXPECT_FALSE(Stav_VM.Obnovit);
}

TEST(ViewWindow, CreatedLaidOutDrawnAndDriven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fx::SettingsFile s;
    s.Typ_Zobrazeni = 3;           // C only
    s.Mys_Funkce = {0, 1, 2};      // left Pohyb, wheel zoom, right Plynulý zoom
    s.Mys_Rychlost = {2, 2, 2, 10, 10, 10, 1, 1, 1};
    s.Klavesy_Rychlost = {25, 1, 1, 1, 1};
    s.Panely.fill(1);
    for (int i = 9; i <= 17; ++i) s.Panely[size_t(i)] = 0;  // no side panels at first
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), s));
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    auto* okno = new TForm1;
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    pockejNaPrekresleni();  // the view's first redraw request has been served
    auto& K = Komponenty_Plocha;
    ASSERT_EQ(K.PL_PanelGL_GL.size(), 1u);
    auto* panel = qobject_cast<TMujPanelGL*>(K.PL_PanelGL_GL[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("frmOknoGL0"));
    EXPECT_EQ(K.PL_Panel_GL[0]->objectName(), QStringLiteral("paOknoGL0"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->mysZapojena);
    EXPECT_FALSE(Stav_VM.Obnovit);

    // Window sizes follow the container: C = container - 70 in both directions.
    QWidget* kontejner = K.PL_Panel_GL[0];
    Window_Data_Rec& w = aktualniVM().Offset1;
    EXPECT_EQ(w.Viewport[0][0], kontejner->width() - 70);
    EXPECT_EQ(w.Viewport[0][1], kontejner->height() - 70);
    EXPECT_EQ(w.Channel_Show, -1);
    EXPECT_EQ(w.Co_Zobraz, 2);

    // Showing "Informace" narrows the container by the 100 px column (+ the 8 px frame).
    const int sirka = kontejner->width();
    akce(22)->trigger();
    EXPECT_TRUE(Nastaveni.Panely[10]);
    EXPECT_TRUE(akce(22)->isChecked());
    EXPECT_EQ(kontejner->width(), sirka - 100);
    EXPECT_TRUE(Stav_VM.Obnovit);  // the resize requested a redraw with new window sizes
    pockejNaPrekresleni();  // the resize requested a redraw with new window sizes
    EXPECT_EQ(w.Viewport[0][0], kontejner->width() - 70);
    akce(22)->trigger();
    EXPECT_FALSE(Nastaveni.Panely[10]);
    EXPECT_EQ(kontejner->width(), sirka);
    pockejNaPrekresleni();

    // A recomputed takt shown as the takt selection would show it.
    VM_Rec& vm = aktualniVM();
    vm.Offset4.Data = true;
    vm.Offset8->Data = true;
    vm.Offset8->Peak_Channels.resize(1);
    jedenBod(vm.Offset8->Peak_Channels[0], 100, 100, 0);
    w.Channel_Show = 0;
    w.Zobraz_Okna = w.Zobraz_Souradnice = w.Zobraz_Data = true;
    w.ZoomH = 1.0f;
    const int Cw = w.Viewport[0][0], Ch = w.Viewport[0][1];
    w.MINX = 0, w.MAXX = float(Cw), w.MINY = 0, w.MAXY = float(Ch), w.MINZ = -10, w.MAXZ = 10;
    Barvy_GL[9 + 60] = {0, 1, 0};
    DrawOknoGL();
    QImage img = panel->grabFramebuffer();
    img.save(QStringLiteral(TEST_OUTPUT_DIR "/view_in_window.png"));
    // 1 mm per pixel: (100, 100) at x 53 + 100, y 23 + Ch - 100.
    EXPECT_EQ(barva(img, 153, 23 + Ch - 100), qRgb(0, 255, 0));

    // Pan with the left button: 2 mm per pixel, the picture follows the mouse.
    const int H = panel->height();
    const QPoint a(300, H - 200);
    QTest::mousePress(panel, Qt::LeftButton, {}, a);
    EXPECT_TRUE(Ovladani_1.Pohyb_L);
    QTest::mouseMove(panel, a + QPoint(10, 0));
    EXPECT_FLOAT_EQ(w.MINX, -20);
    EXPECT_TRUE(Stav_VM.Pohyb);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, a + QPoint(10, 0));
    EXPECT_FALSE(Ovladani_1.Pohyb_L);
    // The movement state ends with a full redraw (at least 300 ms; a loaded machine may
    // serve the timer later).
    for (int i = 0; i < 3000 && Stav_VM.Pohyb; ++i) QTest::qWait(10);
    EXPECT_FALSE(Stav_VM.Pohyb);

    // Key "Směr +X:" (Windows code 39, the right arrow) moves the box by 25 mm on release.
    panel->setFocus();
    QTest::keyRelease(panel, Qt::Key_Right);
    EXPECT_FLOAT_EQ(w.MINX, 5);
    // A key bound to nothing changes nothing.
    QTest::keyRelease(panel, Qt::Key_F12);
    EXPECT_FLOAT_EQ(w.MINX, 5);

    // The wheel zooms out by 0.01 x 10 about the centre.
    const float stred = (w.MINX + w.MAXX) / 2;
    QWheelEvent kolo(QPointF(300, H - 200), panel->mapToGlobal(QPointF(300, H - 200)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &kolo);
    EXPECT_FLOAT_EQ(w.ZoomH, 1.1f);
    EXPECT_NEAR((w.MINX + w.MAXX) / 2, stred, 1e-3);
    EXPECT_NEAR(w.MAXX - w.MINX, Cw * 1.1f, 1e-2);

    // "100% Zoom" returns to the default zoom, "Začátek skenu" to the scan start.
    povol(37, true);
    akce(37)->trigger();
    EXPECT_FLOAT_EQ(w.ZoomH, 1.0f);
    EXPECT_NEAR(w.MAXX - w.MINX, Cw, 1e-2);
    vm.Offset8->Scan_start_x = -7.5f;
    povol(38, true);
    akce(38)->trigger();
    EXPECT_FLOAT_EQ(w.MINX, -8);  // -7.5 rounds to the even -8
    // The span kept (Cw, up to float rounding of the zoom steps) and rounded to whole mm.
    EXPECT_NEAR(w.MAXX, float(Cw) - 8, 1.0f);
    EXPECT_EQ(w.MAXX, std::nearbyint(w.MAXX));

    okno->close();
    delete okno;
    QDir::setCurrent(puvodni);
}

}  // namespace
