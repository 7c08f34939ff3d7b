// The real main window, shown once for a whole test suite with a program folder of its
// own, and the open road as the open command takes it after its dialog.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <initializer_list>
#include <vector>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/OtevreniUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/PocitejThread.h"
#include "model/SouboryUnit.h"
#include "mp2_builder.h"
#include "window_activation.h"

namespace gui_test {

inline void pump(int ms = 50) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Types a file name into the name box of file dialog `d`, showing folder `slozka`, and ends
// it with Return, the keys coming through the dialog's window as from the keyboard: while
// the box's completion list is up, to the list. `zacatek` first, then `zbytek`. `seznam`
// gets the completion list seen up after `zacatek`, null when none came up. Keys typed
// into a window that is not the active one go nowhere: when the dialog has no name box or
// does not become the active window, the test fails and the dialog is closed, so that its
// modal loop ends.
inline void napisJmenoSouboru(QFileDialog* d, const QString& slozka, const char* zacatek, const char* zbytek,
                              QPointer<QAbstractItemView>& seznam) {
    seznam = nullptr;
    d->setDirectory(slozka);
    auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!e) {
        d->reject();
        FAIL() << "the file dialog has no name box";
    }
    // The folder's names are read in the background, and the completion list comes up from
    // them: the bounds are only against a hang.
    if (auto* m = d->findChild<QFileSystemModel*>()) {
        QElapsedTimer t;
        t.start();
        while (m->rowCount(m->index(slozka)) == 0 && t.elapsed() < 30000) pump(20);
    }
    if (!ukazAktivni(*d)) {
        d->reject();
        FAIL() << "the file dialog did not become the active window";
    }
    e->setFocus();
    pump(50);
    const auto pis = [d](const char* t) {
        for (; *t; ++t) QTest::keyClick(d->windowHandle(), *t);
        pump(100);
    };
    pis(zacatek);
    QAbstractItemView* l = e->completer() ? e->completer()->popup() : nullptr;
    if (l) {
        QElapsedTimer t;
        t.start();
        while (!l->isVisible() && t.elapsed() < 30000) pump(20);
        if (l->isVisible()) seznam = l;
    }
    pis(zbytek);
    QTest::keyClick(d->windowHandle(), Qt::Key_Return);
}

// Every list standing on its own on screen (a completion list left behind), as
// "class width x height".
inline QStringList viditelneSeznamy() {
    QStringList l;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QAbstractItemView*>(w))
            l << QStringLiteral("%1 %2 x %3").arg(QString::fromLatin1(w->metaObject()->className())).arg(w->width()).arg(w->height());
    return l;
}

// A MICROPLUS II scan of `takty` takts with peaks only on the takts in `sDaty` (0-based),
// ranges from `rozsah` by `krok` per raster.
inline bool zapisMP2(const QString& cesta, int takty, std::initializer_list<int> sDaty, int rozsah = 50,
                     int krok = 10) {
    fx::mp2::Scan s = fx::mp2::simpleScan(takty);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49", 4) + "MICROPLUS II";
    fx::mp2::PulseEcho& pe = *s.pulseEcho;
    pe.rMinX = 0.0f;
    pe.rMaxX = 9.0f;
    pe.rMinY = 0.0f;
    pe.rMaxY = 4.0f;
    for (int r = 0; r < 5; ++r) {
        std::vector<fx::mp2::Peak> peaks;
        for (int x = 0; x < 10; ++x)
            for (int t : sDaty) {
                fx::mp2::Peak p;
                p.nChanlD = uint8_t(t + 1);
                p.bAmp = uint8_t(20 + 7 * x);
                p.wRange = uint16_t(rozsah + krok * r);
                p.rRawX = float(x);
                p.rRawY = float(r);
                peaks.push_back(p);
            }
        pe.rasters.push_back(peaks);
    }
    return fx::mp2::save(s, cesta);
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
        for (int i = 0; i < 3000 && !okno_->shown(); ++i) pump(10);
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
