// The real main window, shown once for a whole test suite with a program folder of its
// own, and the open road as the open command takes it after its dialog.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/OtevreniUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/PocitejThread.h"
#include "model/SouboryUnit.h"

namespace gui_test {

inline void pump(int ms = 50) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class MainWindowSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prog_ = new QTemporaryDir;
        QDir::setCurrent(prog_->path());
        ui_ = new GuiUi;
        setUi(ui_);
        PripojOtevirani();
        okno_ = new TForm1;
        okno_->show();
        for (int i = 0; i < 200 && !okno_->shown(); ++i) pump(10);
        pump(200);
    }
    static void TearDownTestSuite() {
        ZastavPocitejData();
        okno_->close();
        delete okno_;
        okno_ = nullptr;
        setUi(nullptr);
        delete ui_;
        delete prog_;
    }
    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        Nastaveni.Panely[1] = true;
        Nastaveni.Typ_Zobrazeni = 1;
    }
    void TearDown() override {
        CekejNaPocitejData();
        pump(20);
    }

    QString cesta(const QString& jmeno) const { return QDir(data_.path()).filePath(jmeno); }

    // Opens a file through the open routine as the command does after its dialog, and
    // waits for the recomputation it starts.
    void otevri(const QString& soubor) {
        rozdelJmeno(soubor);
        OtevritMPVM();
        vyprazdniObec();
        CekejNaPocitejData();
        pump(100);
    }

    static QString titulek() { return okno_->windowTitle(); }

    QTemporaryDir data_;
    static inline QTemporaryDir* prog_ = nullptr;
    static inline GuiUi* ui_ = nullptr;
    static inline TForm1* okno_ = nullptr;
};

}  // namespace gui_test
