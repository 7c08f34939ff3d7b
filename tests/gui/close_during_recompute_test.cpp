// Closing the main window while the recomputation of a large scan runs: the worker is
// stopped before the window and its data go, and nothing hangs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/OtevreniUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "model/PocitejThread.h"
#include "mp2_builder.h"

TEST(CloseDuringRecompute, WorkerStopsBeforeTheWindowCloses) {
    QTemporaryDir prog, data;
    ASSERT_TRUE(prog.isValid() && data.isValid());
    QDir::setCurrent(prog.path());
    // 8 takts of 40 rasters x 5000 peaks: 200000 peaks, a recomputation that outlasts
    // the close below by far.
    fx::mp2::SyntheticSpec spec;
    spec.rasters = 40;
    spec.peaksPerRaster = 5000;
    const QString scan = QDir(data.path()).filePath(QStringLiteral("AB1234C.scn"));
    ASSERT_GT(fx::mp2::writeSynthetic(scan, spec), 0);
    {
        // The MICROPLUS II mark at the start of the free header text.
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

    QElapsedTimer t;
    t.start();
    okno->close();
    EXPECT_FALSE(PocitejDataBezi());
    EXPECT_LT(t.elapsed(), 20000);
    delete okno;
    setUi(nullptr);
}
