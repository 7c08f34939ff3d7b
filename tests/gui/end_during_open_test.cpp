// The end the system asks for while an open waits on a question, as main() runs the
// program (a test program of its own: the application object is made and ended by the
// program, as in use). SIGTERM while "Otevřít soubor parametrů" asks ends the open there:
// no parameter file read, no recomputation started, nothing more asked; the program ends
// with 0 and its settings stored. After the application object nothing of the program's
// GUI is left in its globals (the frame's record holds no icon, no command), and a
// worker's report handed over then is dropped, never run on the worker's own thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <future>
#include <thread>

#include "example_pd_files.h"
#include "gui/Program.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "model/KonecUnit.h"
#include "model/PocitejThread.h"
#include "model/SouboryUnit.h"
#include "mp2_builder.h"

namespace {

// The program folder with its icons (the frame loads them at its start) and the examples.
bool pripravSlozku(const QString& slozka) {
    const QDir ikony(QStringLiteral(ICONS_DIR));
    if (!QDir(slozka).mkpath(QStringLiteral("Icony"))) return false;
    const QStringList soubory = ikony.entryList(QDir::Files);
    if (soubory.isEmpty()) return false;
    for (const QString& f : soubory)
        if (!QFile::copy(ikony.filePath(f), QDir(slozka).filePath(QStringLiteral("Icony/") + f))) return false;
    return fx::writeExampleScans(slozka) && fx::writeExamplePdFiles(slozka);
}

// What the running program showed and did, taken inside its message loop.
struct Videno {
    QStringList okna;           // the modal windows that came up, in order
    int ikon = 0;               // the frame's icons that loaded
    bool ukoncenoPoOtevreni = false;
    bool pocitaPoOtevreni = true;  // a recomputation runs when the open has returned
};

}  // namespace

TEST(EndDuringOpen, ASignalWhileThePdChoiceAsksEndsTheOpenAndLeavesNothingBehind) {
    QTemporaryDir slozka;
    ASSERT_TRUE(slozka.isValid());
    ASSERT_TRUE(pripravSlozku(slozka.path()));
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(slozka.path()));
    const QString sken = QDir(slozka.path()).filePath(QString::fromLatin1(fx::kExampleScanMP2));

    static char jmeno[] = "end_during_open_test";
    static char* argv[] = {jmeno, nullptr};
    static int argc = 1;
    Videno v;
    const int rc = SpustProgram(argc, argv, [&](TForm1& okno) {
        for (const QIcon& i : Komponenty_Plocha.PL_ImagePanel) v.ikon += i.isNull() ? 0 : 1;
        // The signal comes while the PD choice asks, as a shutdown's would: through the
        // program's own handler, taken in the choice's loop. Any other window that comes
        // up is noted and closed, so that nothing waits for an answer.
        auto* hlidac = new QTimer(&okno);
        auto posledni = std::make_shared<QPointer<QWidget>>();
        QObject::connect(hlidac, &QTimer::timeout, [&v, posledni] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == posledni->data()) return;
            *posledni = w;
            if (qobject_cast<TFormVyberPD*>(w)) {
                v.okna << QStringLiteral("volba PD: ") + w->windowTitle();
                ::raise(SIGTERM);
                return;
            }
            v.okna << QStringLiteral("jiné: ") + w->windowTitle();
            w->close();
        });
        hlidac->start(10);
        // The open as "Otevřít soubor..." takes it once its file dialog has returned.
        rozdelJmeno(sken);
        zavolej(Sluzby.OtevriSoubor);
        vyprazdniObec();
        v.ukoncenoPoOtevreni = okno.ukonceno();
        v.pocitaPoOtevreni = PocitejDataBezi();
    });
    QDir::setCurrent(puvodni);

    EXPECT_EQ(rc, 0);
    EXPECT_EQ(v.okna, QStringList{QStringLiteral("volba PD: Otevřít soubor parametrů")});
    EXPECT_TRUE(v.ukoncenoPoOtevreni);
    // The open went no further than the question: no run started after it (one would
    // hold the end, and report to windows that are gone).
    EXPECT_FALSE(v.pocitaPoOtevreni);
    EXPECT_FALSE(PocitejDataBezi());
    EXPECT_TRUE(QFile::exists(QDir(slozka.path()).filePath(QStringLiteral("Vidometr.ini"))));

    // Past the application object: the frame's record let its icons and commands go with
    // the window (icons freed after the application crash, commands would be dangling).
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_GT(v.ikon, 0) << "the icons should have loaded while the window stood";
    EXPECT_TRUE(Komponenty_Plocha.PL_ImagePanel.empty());
    int akci = 0;
    for (QAction* a : Komponenty_Plocha.PL_Action_N) akci += a ? 1 : 0;
    EXPECT_EQ(akci, 0);
    EXPECT_EQ(Komponenty_Plocha.PL_Splash_TMS, nullptr);

    // A report handed over by a worker now has no main thread's loop to run it: it is
    // dropped, and the worker goes on. (The bound only keeps a hang from stopping the run.)
    std::atomic<bool> bezelo{false};
    std::promise<void> vraceno;
    std::future<void> hotovo = vraceno.get_future();
    std::thread pracovnik([&] {
        pocitejDispatcher().naHlavnimVlakne([&bezelo] { bezelo = true; });
        vraceno.set_value();
    });
    const bool vratilo = hotovo.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (vratilo) {
        pracovnik.join();
    } else {
        pracovnik.detach();
        ADD_FAILURE() << "the worker waits for ever for a report nobody runs";
    }
    EXPECT_FALSE(bezelo) << "the report ran on the worker's own thread";
}
