#include "gui/Program.h"

#include <QAbstractEventDispatcher>
#include <QSessionManager>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "gui/Podsystemy.h"
#include "mainwindow/AplikaceUnit.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/OknoGLUnit.h"
#include "model/HlidaniUkladani.h"
#include "model/LimityProcesu.h"
#include "model/ui_callbacks.h"
#include "platform/SignalyKonce.h"

namespace {

// Runs `konec` when the application is asked to quit, before Qt closes its windows.
class KonecAplikace : public QObject {
public:
    KonecAplikace(QCoreApplication* app, std::function<void()> konec) : app_(app), konec_(std::move(konec)) {
        app_->installEventFilter(this);
    }
    ~KonecAplikace() override { app_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == app_ && e->type() == QEvent::Quit) konec_();
        return false;
    }

private:
    QCoreApplication* app_;
    std::function<void()> konec_;
};

// A line on the error output, written at once: it is all the user sees of a start refused
// before any window.
void naChybovyVystup(const QString& radek) {
    std::fprintf(stderr, "%s\n", radek.toUtf8().constData());
    std::fflush(stderr);
}

// The files the program may hold open at once: the display's connection, GLib's wakeup
// descriptors of every thread with a message loop, the watches of fonts and file dialogs,
// the OpenGL library's own, a data set and the settings being written at the end. Measured
// with every window and dialog shown in turn: 25 with the main window, 33 with a scan open
// and its question asked, 59 at most (3 of them the standard ones, which the count of free
// descriptors leaves out). The floor leaves a few over that for the workbook written and
// handed to its application, and lets a hard limit of 64 start. Under fewer a library ends
// the process at the first one it cannot open (GLib aborts), or a window waits for ever.
constexpr long long kPotrebaSouboru = 60;

// Said on the error output, before any window: with fewer files than the program needs it
// would end or hang later, with the user's work in it.
bool dostatekSouboru() {
    const long long volno = volnychDeskriptoru();
    if (volno < 0 || volno >= kPotrebaSouboru) return true;
    naChybovyVystup(QStringLiteral("Program nelze spustit: systém mu dovoluje otevřít už jen %1 souborů (ulimit -n), "
                                   "potřebuje jich nejméně %2.")
                    .arg(volno)
                    .arg(kPotrebaSouboru));
    return false;
}

// The address space (ulimit -v, the soft limit): under the least any machine needs the
// program is refused, with a line on the error output, before any window (the OpenGL library
// would crash as the main window is shown, or the program hang). Under the estimate of this
// machine's need (most of it the software renderer's threads, one per processor) the
// renderer gets fewer threads, or where none fit it is warned of and goes on: the estimate
// must never refuse a limit the program works under.
bool dostatekPameti() {
    const long long mez = limitAdresnihoProstoru();
    if (mez < 0) return true;
    const long long mb = mez / (1024 * 1024);
    if (mez < kNejmeneAdresnihoProstoruMB * 1024 * 1024) {
        naChybovyVystup(QStringLiteral("Program nelze spustit: systém mu dovoluje jen %1 MB adresního prostoru (ulimit "
                                       "-v), potřebuje nejméně %2 MB.")
                        .arg(mb)
                        .arg(kNejmeneAdresnihoProstoruMB));
        return false;
    }
    const int procesoru = procesoruProcesu();
    const int vlaken = vlakenKresleni(procesoru);
    const long long potreba = potrebaAdresnihoProstoruMB(procesoru, vlaken);
    // The renderer's threads take most of it: where the user has not set their number, the
    // renderer starts only as many as fit, and draws more slowly rather than failing.
    const char* nastaveno = std::getenv("LP_NUM_THREADS");
    if (mez < potreba * 1024 * 1024 && !(nastaveno && *nastaveno)) {
        if (const int vejde = vlakenKresleniDoMeze(mb, procesoru, vlaken); vejde >= 0) {
            ::setenv("LP_NUM_THREADS", QByteArray::number(vejde).constData(), 1);
            naChybovyVystup(QStringLiteral("Upozornění: systém programu dovoluje jen %1 MB adresního prostoru (ulimit -v): "
                                           "program kreslí s %2 %3 místo %4, aby se do něj vešel.")
                            .arg(mb)
                            .arg(vejde)
                            .arg(vejde == 1 ? QStringLiteral("vláknem") : QStringLiteral("vlákny"))
                            .arg(vlaken));
            return true;
        }
    }
    if (mez < potreba * 1024 * 1024) {
        naChybovyVystup(QStringLiteral("Upozornění: systém programu dovoluje jen %1 MB adresního prostoru (ulimit -v), "
                                       "na tomto počítači potřebuje asi %2 MB. Při zobrazení okna může skončit chybou.")
                        .arg(mb)
                        .arg(potreba));
    }
    return true;
}

// The main window's building, told to the end's deadline: from before it is shown until the
// program's loop first waits (the loops of start-up messages in between are the user's).
class StavbaOkna {
public:
    StavbaOkna() { SignalyKonce::stavbaOkna(true); }
    ~StavbaOkna() { konec(); }
    StavbaOkna(const StavbaOkna&) = delete;
    StavbaOkna& operator=(const StavbaOkna&) = delete;
    void poZobrazeni() {
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
            spojeni_ = QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [this] { konec(); });
        else
            konec();
    }
    void konec() {
        if (!stavi_) return;
        stavi_ = false;
        QObject::disconnect(spojeni_);
        SignalyKonce::stavbaOkna(false);
    }

private:
    bool stavi_ = true;
    QMetaObject::Connection spojeni_;
};

}  // namespace

void PripravPredAplikaci() {
    // Fixed-function OpenGL: a compatibility profile with the deprecated calls.
    nastavFormatGL();
}

void PripravAplikaci() {
    // The application object has set the C library's locale to the user's: its printf
    // would then write "-5,7" into files (the workbook library formats its numbers so).
    // Shown numbers take the user's separator from QLocale, which reads the environment.
    std::setlocale(LC_NUMERIC, "C");
    // Qt's standard dialogs and menus in Czech; without the catalogue they stay English.
    nactiPrekladyQt();
    PripojPodsystemy();
}

int SpustProgram(int& argc, char** argv, const std::function<void(TForm1&)>& poZobrazeni,
                 std::chrono::milliseconds lhutaKonce, const std::function<void()>& priStavbe) {
    // Before anything is opened or written.
    pripravLimityProcesu();
    if (!dostatekSouboru() || !dostatekPameti()) return 1;
    // A save of the window's thread to a slow disk is no hang for the end's deadline.
    nastavHlasUkladani(&SignalyKonce::ukladani);
    PripravPredAplikaci();
    TAplikace app(argc, argv);
    PripravAplikaci();
    // The program ends with its main window, which closes only after all the others.
    // Qt's own end at the last closed window would try to close windows once more
    // (and give up over any still shown): the main window's close alone decides.
    QApplication::setQuitOnLastWindowClosed(false);
    GuiUi gui;
    setUi(&gui);
    int rc = 0;
    {
        TForm1 okno;
        QObject::connect(&okno, &TForm1::zavreno, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        // A shutdown, kill or Ctrl+C ends the program as "Konec" does, without its
        // questions: the settings written, the program folder released.
        SignalyKonce signaly([&okno] { okno.ukonciBezOtazek(); }, lhutaKonce);
        // The desktop's session about to end asks about unsaved work as "Konec" does (a
        // "Ne" keeps the session and the program) and stores the settings. Nothing ends
        // here: this comes for a mere save of the session too, and another program may
        // still cancel the logout.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &okno, [&okno](QSessionManager& sezeni) {
            const bool smiSePtat = sezeni.allowsInteraction();
            if (!okno.priKonciSezeni(smiSePtat)) sezeni.cancel();
            if (smiSePtat) sezeni.release();
        });
        // The session's real end comes as the application's quit, which would close the
        // windows with their questions once more: it ends as a signal does.
        KonecAplikace konecSezeni(&app, [&okno] { okno.ukonciBezOtazek(); });
        // Building the window (its views, the start-up files, the first drawing on a loaded
        // machine) is work, not a hang: a signal meanwhile is taken once it stands. It
        // stands when the program's loop first has nothing left to do.
        StavbaOkna stavba;
        if (priStavbe) priStavbe();
        okno.show();
        stavba.poZobrazeni();
        if (poZobrazeni) QTimer::singleShot(0, &okno, [&okno, &poZobrazeni] { poZobrazeni(okno); });
        // A signal during a start-up message ended the program inside that message's own
        // loop, which took the exit along: the loop would now run for ever.
        if (!okno.ukonceno()) rc = QApplication::exec();
        stavba.konec();
        // Ended from outside the main window: as by a signal.
        okno.ukonciBezOtazek();
    }
    setUi(nullptr);
    return rc;
}
