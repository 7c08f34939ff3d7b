// A large MICROPLUS II scan opened in the real main window, its recomputation still
// running when the open returns: for tests of what the user may do meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/OtevreniUnit.h"
#include "model/PocitejThread.h"
#include "mp2_builder.h"

namespace gui_test {

class VelkySken {
public:
    // Writes the scan (`spec`), shows the main window and opens the scan through the open
    // routine; the PD choice goes on without a PD file, any other window is closed.
    explicit VelkySken(const fx::mp2::SyntheticSpec& spec) {
        if (!prog_.isValid() || !data_.isValid()) return;
        QDir::setCurrent(prog_.path());
        const QString scan = QDir(data_.path()).filePath(QStringLiteral("AB1234C.scn"));
        if (fx::mp2::writeSynthetic(scan, spec) <= 0) return;
        {
            // The MICROPLUS II mark at the start of the free header text.
            QFile f(scan);
            if (!f.open(QIODevice::ReadWrite)) return;
            f.write(QByteArray("\xB5\x2B\x49\x49", 4));
        }
        setUi(&gui_);
        okno = new TForm1;
        okno->show();
        for (int i = 0; i < 3000 && !okno->shown(); ++i) QTest::qWait(10);
        QObject::connect(&odpovedi_, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        odpovedi_.start(20);
        rozdelJmeno(scan);
        OtevritMPVM();
        vyprazdniObec();
        otevreno = true;
    }
    ~VelkySken() {
        ZastavPocitejData();
        if (okno) {
            okno->close();
            delete okno;
        }
        setUi(nullptr);
    }

    bool otevreno = false;
    TForm1* okno = nullptr;

private:
    QTemporaryDir prog_, data_;
    GuiUi gui_;
    QTimer odpovedi_;
};

}  // namespace gui_test
