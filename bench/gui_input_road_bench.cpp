// The input road of the scan view in the real main window: a MICROPLUS II scan of one takt
// opened with its PD file through the open road, the window at 1600 x 1000 with all its
// panels, toolbars, the status row and the amplitude legend, view type 1, thinning while
// moving off. Input goes in as the window system hands it to Qt (mouse and key events to
// the main window's QWindow, wheel events to the view panel). Cases: the zoom box's second
// corner dragged with the left button held, the X, Y and Z distance tools' lines following
// the mouse, the amplitude tool's cursor, the cursor readouts alone (no tool, no button), a
// wheel zoom step and a key pan (Right / Left, 20 mm).
//
// Each sample is timed from the event to the first frame swapped after it ("median_ms",
// the time of the case); "settled_ms" goes on until the events it left behind are handled,
// "to_compose_ms" until the window's composition begins and "compose_ms" is that
// composition to the swap; "cpu_ms" is the CPU time of all the process's threads. The
// floor: the same squares of the 2 million point takt's whole view as GL_QUADS from client
// arrays (prepared beforehand), clear + draw + glFinish, at the view panel's size; the
// machine may be shared, so every case measures it again next to its samples and reports
// its median as a multiple of it ("x_podlahy"). Also per sample: the windows' point layers
// rasterised whole ("vrstev"), the partial redraws that walked the points ("pruchodu"), the
// frames ("snimku"). A table at the end gives each case against the same case at 20 000
// points, both as multiples of their floors.
//
// Runs the takts of 2 million and 20 000 points; with --takt_20m the wheel, key and zoom-box
// cases on a takt of 20 million points as well (about 2 GB of memory, once).
// GUI_INPUT_ROAD_SAMPLES=n takes n samples per case; with PERF_CTL naming the control FIFO of
// "perf record --control=fifo:<fifo> -D -1" the profile covers the samples alone. Runs on
// whatever OpenGL the display offers:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/gui_input_road_bench
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <GL/gl.h>
#include <sys/resource.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "floor_windows.h"
#include "gui/Podsystemy.h"
#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/DrawSceneUnit.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/OtevreniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/VrstvaBoduUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/PocitejThread.h"
#include "model/TypyUnit.h"
#include "mp2_builder.h"
#include "pd_builder.h"

// The window system's entries into Qt's input handling (QtGui), as the platform plugin
// calls them for the X server's events.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace {

constexpr int kSirkaOkna = 1600, kVyskaOkna = 1000;

// ---------------------------------------------------------------- the program

struct Program {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> slozkaProgramu, slozkaDat;
    std::unique_ptr<GuiUi> ui;
    TForm1* okno = nullptr;
    QTimer* odpovedi = nullptr;  // answers the PD choice, closes anything else (owned by the app)
    QStringList jine;     // windows closed that the road should not have shown
    uint64_t otevreno = 0;  // points of the takt open now
    uint64_t snimky = 0;    // frames swapped by the view panel
    QElapsedTimer hodiny;   // from the event of a sample
    double kompoziceOd = -1, kompoziceDo = -1;  // the first composition after it (ms)
    double podlahaMs = 0;   // the floor (2 million points)
};

Program& program() {
    static Program p;
    return p;
}

int& argcQt() {
    static int n = 1;
    return n;
}
char** argvQt() {
    static char jmeno[] = "gui_input_road_bench";
    static char* v[] = {jmeno, nullptr};
    return v;
}

// Handles what is due now: returns once the event loop has nothing more to do.
void dober() {
    QAbstractEventDispatcher* d = QThread::currentThread()->eventDispatcher();
    for (int i = 0; i < 1000 && d->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Until no request of the view (redraw, point sizes, movement) is pending.
void dobehniCasovace() {
    QElapsedTimer t;
    t.start();
    while ((Casovac_GL().ceka() || Casovac_Bodu().ceka() || Casovac_Pohybu().ceka()) && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    dober();
}

TMujPanelGL* panel() { return aktualniPanelGL(); }
QWindow* oknoSystemu() { return program().okno->windowHandle(); }

// The main window as the program shows it, once.
bool spustProgram() {
    Program& p = program();
    if (p.okno) return true;
    p.slozkaProgramu = std::make_unique<QTemporaryDir>();
    p.slozkaDat = std::make_unique<QTemporaryDir>();
    if (!p.slozkaProgramu->isValid() || !p.slozkaDat->isValid()) return false;
    QDir::setCurrent(p.slozkaProgramu->path());
    p.ui = std::make_unique<GuiUi>();
    setUi(p.ui.get());
    p.okno = new TForm1;
    p.okno->show();
    for (int i = 0; i < 300 && !p.okno->shown(); ++i) pump(10);
    pump(200);
    // 1600 x 1000, not maximised: the same window on any screen.
    p.okno->setWindowState(Qt::WindowNoState);
    p.okno->setGeometry(0, 0, kSirkaOkna, kVyskaOkna);
    pump(300);
    p.odpovedi = new QTimer(p.app.get());
    QObject::connect(p.odpovedi, &QTimer::timeout, [] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (auto* d = qobject_cast<TFormVyberPD*>(w)) {
            d->Tlacitka[0]->click();  // the PD file of the scan, preselected
            return;
        }
        QString co = w->metaObject()->className() + QStringLiteral(" ") + w->windowTitle();
        if (auto* m = qobject_cast<QMessageBox*>(w)) co += QStringLiteral(": ") + m->text();
        program().jine << co;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    p.odpovedi->start(10);
    return true;
}

// The view box around the whole takt, its scale kept equal on the three axes.
void celyTakt() {
    VM_Rec& vm = aktualniVM();
    Window_Data_Rec& w = vm.Offset1;
    const Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[size_t(w.Channel_Show)];
    const auto& v = w.Viewport;
    const double Cw = v[0][0], Ch = v[0][1], Dw = v[2][0];
    const double z = 1.02 * std::max({(tk.aMaxX - tk.aMinX) / Cw, (tk.aMaxY - tk.aMinY) / Ch, (tk.aMaxZ - tk.aMinZ) / Dw});
    const double cx = (tk.aMinX + tk.aMaxX) / 2, cy = (tk.aMinY + tk.aMaxY) / 2, cz = (tk.aMinZ + tk.aMaxZ) / 2;
    w.ZoomH = float(z);
    w.MINX = float(cx - Cw * z / 2), w.MAXX = float(cx + Cw * z / 2);
    w.MINY = float(cy - Ch * z / 2), w.MAXY = float(cy + Ch * z / 2);
    w.MINZ = float(cz - Dw * z / 2), w.MAXZ = float(cz + Dw * z / 2);
    PrepocitejVelikostBodu();
    if (SluzbyNastroju.ZobrazZoom) SluzbyNastroju.ZobrazZoom();
    DrawOknoGL();
    dobehniCasovace();
}

// A scan of `bodu` peaks in one takt (rasters x peaks per raster, X along the raster),
// opened with its PD file (PD1234.C) through the open road.
bool otevriTakt(uint64_t bodu, std::string& chyba) {
    Program& p = program();
    if (!spustProgram()) return chyba = "the main window did not start", false;
    if (p.otevreno == bodu) return true;
    fx::mp2::SyntheticSpec spec;
    spec.numTakts = 1;
    switch (bodu) {
        case 20'000: spec.rasters = 100, spec.peaksPerRaster = 200; break;
        case 2'000'000: spec.rasters = 1000, spec.peaksPerRaster = 2000; break;
        case 20'000'000: spec.rasters = 3200, spec.peaksPerRaster = 6250; break;
        default: return chyba = "no scan of that size", false;
    }
    const QString slozka = p.slozkaDat->path();
    const QString sken = QDir(slozka).filePath(QStringLiteral("AB1234C.scn"));
    if (fx::mp2::writeSynthetic(sken, spec) != int64_t(bodu)) return chyba = "the scan was not written", false;
    {
        // Its PD file, which the PD choice preselects: one probe of 45 degrees, one takt.
        fx::PdFile pd;
        pd.scale_x = pd.scale_y = "00000000";  // scale 1: the scan's own positions
        pd.channels[0].Probe_Delay = 2.5;
        if (!fx::savePdFile(pd, QDir(slozka).filePath(QStringLiteral("PD1234.C")))) return chyba = "no PD file", false;
    }
    p.jine.clear();
    rozdelJmeno(sken);
    OtevritMPVM();
    vyprazdniObec();
    CekejNaPocitejData();
    pump(200);
    QFile::remove(sken);  // the data are read; the disk is freed
    if (!p.jine.isEmpty()) return chyba = ("the open road showed: " + p.jine.join(", ")).toStdString(), false;
    if (VM_Data.empty() || !aktualniVM().Offset8 || aktualniVM().Offset1.Channel_Show < 0)
        return chyba = "the scan did not open", false;
    const Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels[size_t(aktualniVM().Offset1.Channel_Show)];
    if (tk.RE_Position.size() != bodu || !tk.Spoctena_Data) return chyba = "the takt is not the one written", false;
    if (!panel() || !panel()->isVisible()) return chyba = "no view panel", false;
    static bool pripojeno = false;
    if (!pripojeno) {
        // The first composition after an event: when it began and when it was swapped.
        QObject::connect(panel(), &QOpenGLWidget::aboutToCompose, [] {
            Program& p = program();
            if (p.kompoziceOd < 0 && p.hodiny.isValid()) p.kompoziceOd = double(p.hodiny.nsecsElapsed()) / 1e6;
        });
        QObject::connect(panel(), &QOpenGLWidget::frameSwapped, [] {
            Program& p = program();
            ++p.snimky;
            if (p.kompoziceDo < 0 && p.hodiny.isValid()) p.kompoziceDo = double(p.hodiny.nsecsElapsed()) / 1e6;
        });
        pripojeno = true;
    }
    p.otevreno = bodu;
    // As measured in the program: thinning while moving off, a key step of 20 mm.
    Nastaveni.Redukce[1] = false;
    Nastaveni.Klavesy_Rychlost[0] = 20;
    panel()->setFocus(Qt::OtherFocusReason);
    celyTakt();
    return true;
}

// ---------------------------------------------------------------- the floor

// The squares of the 2 million point takt's whole view, prepared once, with the view box
// and window sizes they were made for.
struct Podlaha {
    bool pripravena = false;
    std::array<BodyOkna, 3> body;
    Window_Data_Rec w;
    int sirka = 0, vyska = 0;
    uint64_t ctverce = 0;
};
Podlaha& podlaha() {
    static Podlaha p;
    return p;
}

void pripravPodlahu() {
    Podlaha& p = podlaha();
    if (p.pripravena) return;
    p.w = aktualniVM().Offset1;
    const Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels[size_t(p.w.Channel_Show)];
    p.ctverce = 0;
    for (uint8_t o = 1; o <= 3; ++o) {
        sestavBody(tk, p.w, o, false, p.body[o - 1u]);
        p.ctverce += p.body[o - 1u].ctverce();
    }
    p.sirka = panel()->width(), p.vyska = panel()->height();
    p.pripravena = true;
}

// Those squares, every square a GL quad from client arrays, clear + draw + glFinish, in
// a framebuffer of the panel's size in a context of the bench's own; the median of
// `opakovani` pictures. The machine is shared: every case measures its own floor next to
// its samples.
double zmerPodlahu(int opakovani) {
    const Podlaha& p = podlaha();
    if (!p.pripravena) return 0;
    const Window_Data_Rec& w = p.w;
    QOpenGLContext kontext;
    kontext.setFormat(QSurfaceFormat::defaultFormat());
    if (!kontext.create()) return 0;
    QOffscreenSurface povrch;
    povrch.setFormat(kontext.format());
    povrch.create();
    if (!kontext.makeCurrent(&povrch)) return 0;
    double ms = 0;
    {
        QOpenGLFramebufferObject fbo(p.sirka, p.vyska, QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo.bind();
        std::vector<double> casy;
        for (int i = 0; i < opakovani; ++i) {
            QElapsedTimer t;
            t.start();
            glViewport(0, 0, p.sirka, p.vyska);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            for (uint8_t o = 1; o <= 3; ++o) {
                oknoDatPodlahy(w, o);
                kresliBody(p.body[o - 1u]);
            }
            glFinish();
            casy.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(casy.begin(), casy.end());
        ms = casy[casy.size() / 2];
        fbo.release();
    }
    kontext.doneCurrent();
    return ms;
}

// The floor of the 2 million point takt, ready before any case.
bool podlahaPripravena(std::string& chyba) {
    if (podlaha().pripravena) return true;
    if (!otevriTakt(2'000'000, chyba)) return false;
    pripravPodlahu();
    return true;
}

void BM_Podlaha(benchmark::State& state) {
    std::string chyba;
    if (!podlahaPripravena(chyba)) return state.SkipWithError(chyba.c_str());
    std::vector<double> casy;
    for (auto _ : state) {
        const double ms = zmerPodlahu(1);
        state.SetIterationTime(ms / 1e3);
        casy.push_back(ms);
    }
    std::sort(casy.begin(), casy.end());
    program().podlahaMs = casy[casy.size() / 2];
    state.counters["ctvercu"] = double(podlaha().ctverce);
    state.counters["median_ms"] = program().podlahaMs;
}

// ---------------------------------------------------------------- input

enum class Pripad { ZoomBox, CaraX, CaraY, CaraZ, Amplituda, Kurzor, Kolecko, Klavesa };

const char* nazev(Pripad p) {
    switch (p) {
        case Pripad::ZoomBox: return "zoom_box";
        case Pripad::CaraX: return "x_line";
        case Pripad::CaraY: return "y_line";
        case Pripad::CaraZ: return "z_line";
        case Pripad::Amplituda: return "amplitude_cursor";
        case Pripad::Kurzor: return "cursor_readouts";
        case Pripad::Kolecko: return "wheel_zoom";
        case Pripad::Klavesa: return "key_pan";
    }
    return "?";
}

// A point of the view panel given as (x from the left, y from the bottom), in the main
// window's coordinates.
QPointF vOkne(double x, double y) {
    const QPoint p(int(x), panel()->height() - int(y));
    return QPointF(panel()->mapTo(program().okno, p));
}

Qt::MouseButtons g_tlacitka;
int g_cas = 1000;

void mys(QEvent::Type typ, QPointF kde, Qt::MouseButton tlacitko = Qt::NoButton) {
    if (typ == QEvent::MouseButtonPress) g_tlacitka |= tlacitko;
    if (typ == QEvent::MouseButtonRelease) g_tlacitka &= ~Qt::MouseButtons(tlacitko);
    g_cas += 16;
    QWindow* w = oknoSystemu();
    qt_handleMouseEvent(w, kde, w->mapToGlobal(kde.toPoint()), g_tlacitka, tlacitko, typ, Qt::NoModifier, g_cas);
}

void klavesa(QEvent::Type typ, int k) {
    qt_handleKeyEvent(oknoSystemu(), typ, k, Qt::NoModifier, QString(), false, 1);
}

// The profile switched on for the samples of a case and off after them (PERF_CTL).
void profil(bool zapnout) {
    static FILE* f = [] {
        const char* cesta = std::getenv("PERF_CTL");
        return cesta ? std::fopen(cesta, "w") : nullptr;
    }();
    if (!f) return;
    std::fputs(zapnout ? "enable\n" : "disable\n", f);
    std::fflush(f);
}

// Samples per case (GUI_INPUT_ROAD_SAMPLES overrides).
int64_t vzorku(int64_t vychozi) {
    const char* n = std::getenv("GUI_INPUT_ROAD_SAMPLES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : vychozi;
}

// CPU time of the whole process (all its threads: the GUI, the point layer's, the
// software renderer's), ms: what a sample costs whatever the load of the machine.
double cpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

struct Vysledek {
    double medianMs = 0, p90Ms = 0, ustaleniMs = 0, vrstev = 0, pruchodu = 0, snimku = 0, podlahaMs = 0;
    double predKompoziciMs = 0, kompoziceMs = 0;  // event -> composition begins; the composition
    double cpuMs = 0;                             // CPU time of the process per sample (median)
};
std::map<std::pair<std::string, uint64_t>, Vysledek> g_vysledky;

void BM_Cesta(benchmark::State& state, Pripad pripad, uint64_t bodu) {
    std::string chyba;
    if (!podlahaPripravena(chyba) || !otevriTakt(bodu, chyba)) return state.SkipWithError(chyba.c_str());
    // The floor next to the samples, as the load of the machine is now.
    const double podlahaMs = zmerPodlahu(3);
    const Window_Data_Rec& w = aktualniVM().Offset1;
    const auto& v = w.Viewport;
    const double Cw = v[0][0], Ch = v[0][1], Bw = v[1][0], Bh = v[1][1];
    // Points in the C and B windows (x from the left, y from the bottom).
    auto vC = [&](double fx, double fy) { return vOkne(53 + fx * Cw, 23 + fy * Ch); };
    auto vB = [&](double fx, double fy) { return vOkne(53 + fx * Bw, Ch + 43 + fy * Bh); };
    panel()->setFocus(Qt::OtherFocusReason);
    NulujVsechnyRezimy();
    DrawOknoGL();
    dobehniCasovace();

    // The mode or tool of the case.
    switch (pripad) {
        case Pripad::ZoomBox:
            Nastaveni.Mys_Funkce[0] = 3;
            mys(QEvent::MouseMove, vC(0.30, 0.70));
            mys(QEvent::MouseButtonPress, vC(0.30, 0.70), Qt::LeftButton);
            break;
        case Pripad::CaraX: akce(48)->trigger(); break;
        case Pripad::CaraY: akce(49)->trigger(); break;
        case Pripad::CaraZ: akce(50)->trigger(); break;
        case Pripad::Amplituda: akce(51)->trigger(); break;
        default: break;
    }
    dobehniCasovace();

    std::vector<double> casy, ustaleni, predKompozici, kompozice, cpu;
    uint64_t vrstev = 0, pruchodu = 0, snimku = 0;
    int64_t i = 0;
    profil(true);
    for (auto _ : state) {
        const double s = (i % 2) ? 0.02 : 0.0;  // every sample moves something
        const uint64_t r0 = pocetRastrovani(), c0 = pocetPruchoduCasti(), s0 = program().snimky;
        const double cpu0 = cpuMs();
        QElapsedTimer& t = program().hodiny;
        t.start();
        program().kompoziceOd = program().kompoziceDo = -1;
        switch (pripad) {
            case Pripad::ZoomBox: mys(QEvent::MouseMove, vC(0.55 + s, 0.35 - s)); break;
            case Pripad::CaraX:
            case Pripad::CaraY:
            case Pripad::Amplituda:
            case Pripad::Kurzor: mys(QEvent::MouseMove, vC(0.40 + s + 0.001 * double(i % 50), 0.50 + s)); break;
            case Pripad::CaraZ: mys(QEvent::MouseMove, vB(0.50, 0.40 + s + 0.002 * double(i % 50))); break;
            case Pripad::Kolecko: {
                const QPointF p = QPointF(panel()->mapFrom(program().okno, vC(0.5, 0.5).toPoint()));
                QWheelEvent e(p, panel()->mapToGlobal(p), QPoint(), QPoint(0, (i % 2) ? -120 : 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(panel(), &e);
                break;
            }
            case Pripad::Klavesa: {
                const int k = (i % 2) ? Qt::Key_Left : Qt::Key_Right;
                klavesa(QEvent::KeyPress, k);
                t.restart();  // the view steps on the release
                program().kompoziceOd = program().kompoziceDo = -1;
                klavesa(QEvent::KeyRelease, k);
                break;
            }
        }
        // The first frame swapped after the event, then what the event left behind (the
        // frame settled: nothing more to handle).
        QElapsedTimer limit;
        limit.start();
        while (program().snimky == s0 && limit.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 1);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (program().kompoziceOd >= 0 && program().kompoziceDo >= program().kompoziceOd) {
            predKompozici.push_back(program().kompoziceOd);
            kompozice.push_back(program().kompoziceDo - program().kompoziceOd);
        }
        dober();
        const double hotovo = double(t.nsecsElapsed()) / 1e6;
        cpu.push_back(cpuMs() - cpu0);
        state.SetIterationTime(ms / 1e3);
        casy.push_back(ms);
        ustaleni.push_back(hotovo);
        vrstev += pocetRastrovani() - r0;
        pruchodu += pocetPruchoduCasti() - c0;
        snimku += program().snimky - s0;
        ++i;
        if (pripad == Pripad::Kolecko || pripad == Pripad::Klavesa) {
            // The zoom's point sizes and the end of the movement come after their timers:
            // they belong to the step, not to the next sample.
            state.PauseTiming();
            dobehniCasovace();
            state.ResumeTiming();
        }
    }

    profil(false);

    // Out of the mode or tool again.
    switch (pripad) {
        case Pripad::ZoomBox: mys(QEvent::MouseButtonRelease, vC(0.55, 0.35), Qt::LeftButton); break;
        case Pripad::CaraX: akce(48)->trigger(); break;
        case Pripad::CaraY: akce(49)->trigger(); break;
        case Pripad::CaraZ: akce(50)->trigger(); break;
        case Pripad::Amplituda: akce(51)->trigger(); break;
        default: break;
    }
    NulujVsechnyRezimy();
    if (pripad == Pripad::Kolecko) celyTakt();
    DrawOknoGL();
    dobehniCasovace();

    if (casy.empty()) return;
    std::sort(casy.begin(), casy.end());
    std::sort(ustaleni.begin(), ustaleni.end());
    Vysledek r;
    r.medianMs = casy[casy.size() / 2];
    r.ustaleniMs = ustaleni[ustaleni.size() / 2];
    r.podlahaMs = podlahaMs;
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    r.predKompoziciMs = median(predKompozici);
    r.kompoziceMs = median(kompozice);
    r.cpuMs = median(cpu);
    r.p90Ms = casy[std::min(casy.size() - 1, casy.size() * 9 / 10)];
    r.vrstev = double(vrstev) / double(casy.size());
    r.pruchodu = double(pruchodu) / double(casy.size());
    r.snimku = double(snimku) / double(casy.size());
    g_vysledky[{nazev(pripad), bodu}] = r;
    state.counters["bodu"] = double(bodu);
    state.counters["median_ms"] = r.medianMs;
    state.counters["p90_ms"] = r.p90Ms;
    state.counters["floor_ms"] = podlahaMs;
    state.counters["x_podlahy"] = r.medianMs / podlahaMs;
    state.counters["settled_ms"] = r.ustaleniMs;
    state.counters["to_compose_ms"] = r.predKompoziciMs;
    state.counters["compose_ms"] = r.kompoziceMs;
    state.counters["cpu_ms"] = r.cpuMs;
    state.counters["vrstev"] = r.vrstev;
    state.counters["pruchodu"] = r.pruchodu;
    state.counters["snimku"] = r.snimku;
}

void souhrn() {
    std::printf("\nFloor (the 2 000 000 point takt's %llu squares as GL_QUADS, clear + draw + glFinish): %.1f ms "
                "in its own case; each case measures it again next to its samples\n",
                (unsigned long long)podlaha().ctverce, program().podlahaMs);
    std::printf("%-18s %10s %10s %10s %10s %10s %10s %10s %10s %8s %8s %8s %12s\n", "case", "points", "floor ms",
                "median ms", "x floor", "settled ms", "to compose", "compose", "cpu ms", "layers", "walks", "frames",
                "x 20k case");
    for (const auto& [k, r] : g_vysledky) {
        const auto maly = g_vysledky.find({k.first, 20'000});
        // The same redraw at 20 000 points, as a multiple of its own floor.
        double pomer = 0;
        if (maly != g_vysledky.end() && maly->second.medianMs > 0 && maly->second.podlahaMs > 0 && r.podlahaMs > 0)
            pomer = (r.medianMs / r.podlahaMs) / (maly->second.medianMs / maly->second.podlahaMs);
        std::printf("%-18s %10llu %10.1f %10.1f %10.4f %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f %8.2f %12.2f\n",
                    k.first.c_str(), (unsigned long long)k.second, r.podlahaMs, r.medianMs,
                    r.podlahaMs > 0 ? r.medianMs / r.podlahaMs : 0, r.ustaleniMs, r.predKompoziciMs, r.kompoziceMs,
                    r.cpuMs, r.vrstev, r.pruchodu, r.snimku, pomer);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // --takt_20m: the takt of 20 million points as well.
    bool velky = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--takt_20m") == 0)
            velky = true;
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    args.push_back(nullptr);

    nastavFormatGL();  // as the program does
    program().app = std::make_unique<QApplication>(argcQt(), argvQt());
    PripojPodsystemy();

    const Pripad vsechny[] = {Pripad::ZoomBox, Pripad::CaraX,     Pripad::CaraY,  Pripad::CaraZ,
                              Pripad::Amplituda, Pripad::Kurzor, Pripad::Kolecko, Pripad::Klavesa};
    benchmark::RegisterBenchmark("BM_Podlaha", BM_Podlaha)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    std::vector<uint64_t> velikosti = {2'000'000, 20'000};
    if (velky) velikosti.push_back(20'000'000);
    for (uint64_t b : velikosti)
        for (Pripad p : vsechny) {
            // The 20 million point takt: the full redraws once, a few samples.
            if (b == 20'000'000 && p != Pripad::Klavesa && p != Pripad::Kolecko && p != Pripad::ZoomBox) continue;
            const std::string jmeno = std::string("BM_Cesta/") + nazev(p) + "/" + std::to_string(b);
            benchmark::RegisterBenchmark(jmeno.c_str(), BM_Cesta, p, b)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(vzorku(b == 20'000'000 ? 5 : (p == Pripad::Kolecko || p == Pripad::Klavesa) ? 9 : 25));
        }
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    souhrn();

    Program& p = program();
    ZastavPocitejData();
    if (p.okno) {
        p.okno->close();
        delete p.okno;
        p.okno = nullptr;
    }
    setUi(nullptr);
    p.ui.reset();
    p.app.reset();  // before the exit handlers: Qt's own clean-up needs the program still whole
    return 0;
}
