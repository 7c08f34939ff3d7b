// An end begun is not waited on: the open's wait for a redraw and the import splash's
// pause for reading return at once once the end has begun (and the wait as soon as it
// begins), counted by the waits' own clock and by what they handle, never by time. The
// PD choice of a loaded scan ("Otevřít soubor parametrů" from the menu) closed by the end
// starts no recomputation, and a run's reports that come after the main window is gone
// touch nothing of it (the address checker sees any that would).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "example_pd_files.h"
#include "large_scan_support.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/OtevreniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "model/KonecUnit.h"
#include "model/PocitejThread.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "mp2_builder.h"
#include "platform/Nahrady.h"
#include "wait_until.h"

namespace {

// A clock for the redraw wait that moves on 100 ms at each reading and counts them; at
// reading `konecPri` (0: never) it begins the end, as a signal handled meanwhile would.
struct Hodiny {
    int cteni = 0;
    int konecPri = 0;
    qint64 operator()() {
        const qint64 t = qint64(cteni) * 100;
        if (++cteni == konecPri) ZacniKonec();
        return t;
    }
};

class EndWaits : public ::testing::Test {
protected:
    void TearDown() override {
        nahrady().hodinyPrekresleni = nullptr;
        Stav_VM.Obnovit = false;
        ZrusKonec();
    }
};

}  // namespace

// A redraw asked for that never comes (no view draws it). Without an end the wait gives up
// at its limit of 5000 ms: readings at 0, 100, ..., 5000, i.e. 51. Begun before, the wait
// reads no clock at all; begun at the third reading, it stops there.
TEST_F(EndWaits, TheWaitForARedrawEndsWithTheEnd) {
    const struct {
        const char* pripad;
        bool konecPredem;
        int konecPri;
        int cteni;
    } pripady[] = {
        {"bez konce", false, 0, 51},
        {"konec začal předem", true, 0, 0},
        {"konec začne během čekání", false, 3, 3},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        ZrusKonec();
        auto hodiny = std::make_shared<Hodiny>();
        hodiny->konecPri = p.konecPri;
        nahrady().hodinyPrekresleni = [hodiny] { return (*hodiny)(); };
        if (p.konecPredem) ZacniKonec();
        Stav_VM.Obnovit = true;
        CekejNaPrekresleni();
        EXPECT_EQ(hodiny->cteni, p.cteni);
        // Nothing drew: the redraw is still asked for.
        EXPECT_TRUE(Stav_VM.Obnovit);
    }
}

// The splash's pause for reading handles the events meanwhile (a timer of 0 ms ticks at
// every turn): once the end has begun it handles none, it returns at once.
TEST_F(EndWaits, TheSplashPauseIsNotMadeOnceTheEndHasBegun) {
    GuiUi gui;
    for (bool konec : {false, true}) {
        SCOPED_TRACE(konec ? "konec začal" : "bez konce");
        if (konec) ZacniKonec();
        int tiku = 0;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&tiku] { ++tiku; });
        t.start(0);
        gui.pause(50);
        t.stop();
        if (konec)
            EXPECT_EQ(tiku, 0);
        else
            EXPECT_GT(tiku, 0);
    }
}

// A loaded scan, its PD choice opened again from the menu; the end begins while it asks
// (as a signal's does, through the main window). The choice's answer is not taken and
// the recomputation that would follow it does not start.
TEST_F(EndWaits, AnEndWhileThePdChoiceOfALoadedScanAsksStartsNoRecomputation) {
    QTemporaryDir prog, data;
    ASSERT_TRUE(prog.isValid() && data.isValid());
    const QString puvodni = QDir::currentPath();
    QDir::setCurrent(prog.path());
    ASSERT_TRUE(fx::writeExampleScans(data.path()));
    ASSERT_TRUE(fx::writeExamplePdFiles(data.path()));
    GuiUi gui;
    setUi(&gui);
    auto* okno = new TForm1;
    okno->show();
    ASSERT_TRUE(gui_test::cekejNa([okno] { return okno->shown(); }));

    // The open's own choice is answered "Pokračovat bez souboru s PD"; the one from the
    // menu is left to the end.
    int volba = 0;
    QStringList jine;
    QPointer<QWidget> posledni;
    QTimer hlidac;
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == posledni) return;
        posledni = w;
        if (auto* d = qobject_cast<TFormVyberPD*>(w)) {
            if (++volba == 1)
                d->reject();
            else
                okno->ukonciBezOtazek();
            return;
        }
        jine << w->windowTitle();
        w->close();
    });
    hlidac.start(10);
    rozdelJmeno(QDir(data.path()).filePath(QString::fromLatin1(fx::kExampleScanMP2)));
    OtevritMPVM();
    vyprazdniObec();
    CekejNaPocitejData();
    ASSERT_FALSE(VM_Data.empty());
    ASSERT_TRUE(aktualniVM().Offset8 && aktualniVM().Offset8->Data);

    OtevritPDClick();
    const bool pocita = PocitejDataBezi();
    EXPECT_EQ(volba, 2);
    EXPECT_TRUE(okno->ukonceno());
    EXPECT_FALSE(pocita);
    EXPECT_TRUE(jine.isEmpty()) << jine.join(QStringLiteral(" | ")).toStdString();

    hlidac.stop();
    ZastavPocitejData();
    delete okno;
    setUi(nullptr);
    QDir::setCurrent(puvodni);
}

// The main window destroyed while a large scan's recomputation still runs: the run's
// later reports find no window and are dropped (its commands, menus and takt items are
// freed with it), the run ends, and the frame's record names nothing of the gone window.
TEST_F(EndWaits, ReportsAfterTheMainWindowIsGoneAreDropped) {
    fx::mp2::SyntheticSpec spec;
    spec.rasters = 40;
    spec.peaksPerRaster = 5000;
    gui_test::VelkySken s(spec);
    ASSERT_TRUE(s.otevreno);
    ASSERT_TRUE(PocitejDataBezi()) << "the scan's recomputation should still run";
    delete s.okno;
    s.okno = nullptr;
    // The reports still to come are handled here.
    CekejNaPocitejData();
    EXPECT_FALSE(PocitejDataBezi());
    EXPECT_EQ(akce(0), nullptr);
    EXPECT_TRUE(Komponenty_Plocha.PL_SUB3_SUB9ITE.empty());
    EXPECT_TRUE(Komponenty_Plocha.PL_ImagePanel.empty());
}
