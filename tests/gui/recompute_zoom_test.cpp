// Zooming with the keys while the recomputation of a large scan runs: the worker sizes
// its points for the zoom of its request, the view's steps never reach it, and after the
// run the shown takt has the sizes of the zoom in force. Under the thread checker this
// test shows any access the worker shares with the zoom steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OtevreniUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/PocitejThread.h"
#include "model/TypyUnit.h"
#include "mp2_builder.h"

namespace {

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

TEST(RecomputeZoom, KeyZoomDuringTheRunLeavesTheShownTaktSizedForTheZoomInForce) {
    QTemporaryDir prog, data;
    ASSERT_TRUE(prog.isValid() && data.isValid());
    QDir::setCurrent(prog.path());
    // 4 takts of 40 rasters x 2500 peaks: 100000 peaks, a run of many zoom steps.
    fx::mp2::SyntheticSpec spec;
    spec.numTakts = 4;
    spec.rasters = 40;
    spec.peaksPerRaster = 2500;
    const QString scan = QDir(data.path()).filePath(QStringLiteral("AB1234C.scn"));
    ASSERT_GT(fx::mp2::writeSynthetic(scan, spec), 0);
    {
        QFile f(scan);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray("\xB5\x2B\x49\x49", 4));
    }

    GuiUi gui;
    setUi(&gui);
    auto* okno = new TForm1;
    okno->show();
    for (int i = 0; i < 200 && !okno->shown(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The PD choice: go on without a PD file; any other window is closed.
    QTimer odpovedi;
    QObject::connect(&odpovedi, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    odpovedi.start(20);

    rozdelJmeno(scan);
    OtevritMPVM();
    vyprazdniObec();
    ASSERT_TRUE(PocitejDataBezi()) << "the scan's recomputation should still run";
    int kroky = 0;
    // Zoom out by the key ('2', speed 1: 0.01 mm/px) while the worker runs.
    while (PocitejDataBezi()) {
        ZoomKlavesou(2, 1.0f);
        ++kroky;
        pump(2);
    }
    CekejNaPocitejData();
    pump(300);  // the point-size request of the last step
    EXPECT_GT(kroky, 0);

    const VM_Rec& vm = aktualniVM();
    const int k = vm.Offset1.Channel_Show;
    ASSERT_GE(k, 0);
    const Peak_Channels_rec& t = vm.Offset8->Peak_Channels[size_t(k)];
    ASSERT_TRUE(t.Spoctena_Data);
    ASSERT_FALSE(t.VE_Bodu.empty());
    // The built-in settings: zoom dependence 2, size 4, size at zoom 0.6, point zoom 100:
    // half edge = ((4 - 0.6) / 100 x Z + 0.6) / 2 with Z = zoom x 100.
    const long double Z = (long double)vm.Offset1.ZoomH * 100;
    const float ocekavana = float(((4.0L - (long double)0.6f) / 100 * Z + (long double)0.6f) / 2);
    size_t jine = 0;
    for (float v : t.VE_Bodu) jine += v != ocekavana;
    EXPECT_EQ(jine, 0u) << "zoom " << vm.Offset1.ZoomH << ", expected " << ocekavana << ", first " << t.VE_Bodu[0];

    okno->close();
    delete okno;
    setUi(nullptr);
}
