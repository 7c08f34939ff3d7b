// Drawing of the scan view: a shown takt of 2 million points over all levels in the three-
// window layout with the default settings, at rest and moving (default and strong
// thinning), against a floor measured in the same run: the same squares in the same
// windows sent by plain vertex-array calls, prepared beforehand (no level walk, no tiles,
// no culling). The point layer is kept between redraws: the full frames move the view box
// by a step each time so that it is drawn again, the overlay-only case changes only the
// zoom box, one case goes through the real view panel (from the redraw request to the
// swapped frame), and one draws a takt of 20 million points. Labels of notes with Czech
// letters are drawn against the same labels without accents. A case whose frame shows no
// point, or that rasterises the layer another number of times than it means to, fails. Runs on whatever OpenGL the display offers (Mesa's software renderer under
// Xvfb): xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/gui_draw_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <GL/gl.h>
#include <memory>
#include <random>

#include "floor_windows.h"
#include "mainwindow/DrawSceneUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/VrstvaBoduUnit.h"
#include "model/GeneraceBodu.h"
#include "mainwindow/RozvrzeniUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/PocitejDataUnit.h"
#include "model/TypyUnit.h"
#include "platform/PismoGL.h"

namespace {

constexpr int kSirka = 1280, kVyska = 1024;
constexpr uint32_t kBodu = 2'000'000;

struct Prostredi {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QOffscreenSurface> povrch;
    std::unique_ptr<QOpenGLContext> kontext;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::array<BodyOkna, 3> podlaha;  // prepared squares of C, B, D
    bool ok = false;
};

// n points spread over X 0..950, Y 0..690, Z 0..230 mm and over all 101 levels, filed
// into tiles by the recomputation's own filing.
void naplnTakt(Peak_Channels_rec& tk, uint32_t n, unsigned seed) {
    tk = Peak_Channels_rec{};
    tk.Ma_Data = true;
    tk.Suma_chanel_All = n;
    tk.RE_Position.resize(n);
    tk.RE_Amplitude.resize(n);
    tk.VE_Bodu.resize(n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(0, 950), uy(0, 690), uz(0, 230);
    ZarazovacOblasti zarazovac(tk);
    for (uint32_t i = 0; i < n; ++i) {
        tk.RE_Position[i] = {ux(rng), uy(rng), uz(rng)};
        tk.RE_Amplitude[i] = uint8_t(i % 101);
        zarazovac.zarad(i);
    }
    tk.NON_Oblasti = uint32_t(tk.Oblasti.size());
    tk.aMinX = 0, tk.aMaxX = 950, tk.aMinY = 0, tk.aMaxY = 690, tk.aMinZ = 0, tk.aMaxZ = 230;
}

Prostredi& prostredi() {
    static Prostredi p = [] {
        Prostredi q;
        static int argc = 1;
        static char jmeno[] = "gui_draw_bench";
        static char* argv[] = {jmeno, nullptr};
        QSurfaceFormat fmt;
        fmt.setVersion(2, 1);
        fmt.setDepthBufferSize(24);
        QSurfaceFormat::setDefaultFormat(fmt);
        q.app = std::make_unique<QApplication>(argc, argv);
        q.kontext = std::make_unique<QOpenGLContext>();
        if (!q.kontext->create()) return q;
        q.povrch = std::make_unique<QOffscreenSurface>();
        q.povrch->setFormat(q.kontext->format());
        q.povrch->create();
        if (!q.kontext->makeCurrent(q.povrch.get())) return q;
        q.fbo = std::make_unique<QOpenGLFramebufferObject>(kSirka, kVyska,
                                                           QOpenGLFramebufferObject::CombinedDepthStencil);
        q.fbo->bind();

        // The data set: one takt, points spread over X 0..950, Y 0..690, Z 0..230 mm and
        // over all 101 levels, filed into tiles by the recomputation's own filing.
        Nastaveni = vychoziNastaveni();
        Urovne = vychoziUrovne();
        for (int k = 0; k < 110; ++k) Barvy_GL[size_t(k)] = {float(k % 7) / 6, float(k % 5) / 4, float(k % 3) / 2};
        VM_Data.clear();
        Stav_VM.Pocet_VM = 0;
        VytvorVM();
        VM_Rec& vm = aktualniVM();
        vm.Offset1.Data = vm.Offset4.Data = true;
        vm.Offset8->Data = true;
        vm.Offset8->Peak_Channels.resize(1);
        Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[0];
        naplnTakt(tk, kBodu, 12345);
        tk.Spoctena_Data = true;
        Window_Data_Rec& w = vm.Offset1;
        w.Channel_Show = 0;
        w.MINAMPLITUDA = 0;
        w.Zobraz_Okna = w.Zobraz_Souradnice = w.Zobraz_Data = true;
        NastavViewport(w, Nastaveni.Typ_Zobrazeni, kSirka, kVyska);
        w.ZoomH = Nastaveni.Vychozi_Zoom;
        w.MINX = 0, w.MAXX = float(w.Viewport[0][0]);
        w.MINY = 0, w.MAXY = float(w.Viewport[0][1]);
        w.MINZ = 0, w.MAXZ = float(w.Viewport[2][0]);
        spoctiVelikostiBodu(vm);  // point sizes and moving counts for the zoom

        for (uint8_t p = 1; p <= 3; ++p) sestavBody(tk, w, p, false, q.podlaha[p - 1u]);
        q.ok = true;
        return q;
    }();
    return p;
}

// Viewport and projection of one data window of the three-window layout.
void oknoDat(uint8_t p) { oknoDatPodlahy(aktualniVM().Offset1, p); }

// A step of the view box: the point layer is drawn again (the data stays in view).
void krokPohledu(int64_t i) {
    Window_Data_Rec& w = aktualniVM().Offset1;
    const float d = (i % 2) ? 0.25f : -0.25f;
    w.MINX += d, w.MAXX += d;
}

// Makes the bench's own context and framebuffer current again (a view panel that was
// shown and destroyed leaves no context current, and every GL call would do nothing).
bool pripravKontext(benchmark::State& state) {
    Prostredi& p = prostredi();
    if (!p.ok || !p.kontext->makeCurrent(p.povrch.get()) || !p.fbo->bind()) {
        state.SkipWithError("no OpenGL context");
        return false;
    }
    return true;
}

// Share of the C window's pixels (three-window layout) that are not the black background:
// a case whose frame holds no point measures nothing and fails.
double pokrytiC() {
    const auto& v = aktualniVM().Offset1.Viewport;
    const int w = v[0][0], h = v[0][1];
    if (w <= 0 || h <= 0) return 0;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(53, 23, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    size_t n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += (px[i] | px[i + 1] | px[i + 2]) != 0;
    return double(n) / double(size_t(w) * size_t(h));
}

// Fails the case when its last frame shows (almost) no point, or when the point layer
// was rasterised another number of times per frame than `vrstev` (-1: not checked).
void over(benchmark::State& state, int64_t snimku, uint64_t rastrovani, double vrstev) {
    const double pokryti = pokrytiC();
    state.counters["pokryti_C"] = pokryti;
    const double naSnimek = double(rastrovani) / double(std::max<int64_t>(snimku, 1));
    state.counters["vrstev"] = naSnimek;
    if (pokryti < 0.05)
        state.SkipWithError("the frame shows no points: the case measures nothing");
    else if (vrstev >= 0 && naSnimek != vrstev)
        state.SkipWithError("the point layer was not rasterised as often as the case means");
}

void snimek(benchmark::State& state, bool pohyb, bool silne, double vrstev = 3) {
    if (!pripravKontext(state)) return;
    Nastaveni = vychoziNastaveni();
    if (silne) Nastaveni.Redukce_Hodnoty = {1, 0, 101, 0};  // thin every level at any zoom
    spoctiVelikostiBodu(aktualniVM());
    Stav_VM.Pohyb = pohyb;
    int64_t i = 0;
    const uint64_t pred = pocetRastrovani();
    for (auto _ : state) {
        krokPohledu(i++);
        DrawScene(kSirka, kVyska, 1.0);
        glFinish();
    }
    Stav_VM.Pohyb = false;
    state.counters["bodu"] = double(kBodu);
    over(state, i, pocetRastrovani() - pred, vrstev);
}

void BM_PlnySnimek(benchmark::State& state) { snimek(state, false, false); }
void BM_PohybVychoziRedukce(benchmark::State& state) { snimek(state, true, false); }
void BM_PohybSilnaRedukce(benchmark::State& state) { snimek(state, true, true); }

// The same squares through the old path, every square a GL quad (for the ratio).
void BM_PlnySnimekQuady(benchmark::State& state) {
    kresliBodyPrimo(true);
    snimek(state, false, false, 0);
    kresliBodyPrimo(false);
}

// Only an overlay changes (the zoom box's corner moves): the kept layer is drawn as is.
void BM_JenPrekryvy(benchmark::State& state) {
    if (!pripravKontext(state)) return;
    Nastaveni = vychoziNastaveni();
    spoctiVelikostiBodu(aktualniVM());
    DrawScene(kSirka, kVyska, 1.0);
    const uint64_t pred = pocetRastrovani();
    auto& o = Ovladani_1;
    o.Skok_C = o.Skok_Znacka = true;
    o.Skok_SX1 = 100, o.Skok_SY1 = 100, o.Skok_SY2 = 300;
    int64_t i = 0;
    for (auto _ : state) {
        o.Skok_SX2 = float(200 + (i++ % 100));
        DrawScene(kSirka, kVyska, 1.0);
        glFinish();
    }
    o.Skok_C = o.Skok_Znacka = false;
    over(state, i, pocetRastrovani() - pred, 0);
}

// A takt of 20 million points in the same layout, the layer drawn again each frame.
void BM_PlnySnimek20M(benchmark::State& state) {
    if (!pripravKontext(state)) return;
    // The takt is swapped as a recomputation would leave it: filed, sizes for the zoom
    // (in snimek), the point layer's generation moved on.
    VM_Rec& vm = aktualniVM();
    Peak_Channels_rec puvodni = std::move(vm.Offset8->Peak_Channels[0]);
    naplnTakt(vm.Offset8->Peak_Channels[0], 20'000'000, 54321);
    vm.Offset8->Peak_Channels[0].Spoctena_Data = true;
    zmenaBodu();
    snimek(state, false, false);
    state.counters["bodu"] = 20e6;
    vm.Offset8->Peak_Channels[0] = std::move(puvodni);
    zmenaBodu();
    spoctiVelikostiBodu(vm);
}

// Through the real view panel: a redraw request until the frame is swapped. Returns the
// frames timed; `prvni` and `dalsi` get the layers rasterised by the first (untimed)
// frame and by the timed ones, `pokryti` the share of C showing points in the last
// frame. The panel and its context are gone on return.
int64_t snimkyPanelu(benchmark::State& state, bool prekryvy, uint64_t& prvni, uint64_t& dalsi, double& pokryti) {
    const uint64_t pred = pocetRastrovani();  // showing the panel may draw its first frame
    TMujPanelGL panel;
    panel.resize(kSirka, kVyska);
    panel.show();
    bool hotovo = false;
    QObject::connect(&panel, &QOpenGLWidget::frameSwapped, [&] { hotovo = true; });
    auto cekej = [&] {
        QElapsedTimer t;
        t.start();
        while (!hotovo && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        hotovo = false;
    };
    panel.update();
    cekej();
    prvni = pocetRastrovani() - pred;
    int64_t i = 0;
    for (auto _ : state) {
        if (prekryvy) {
            Ovladani_1.Skok_C = Ovladani_1.Skok_Znacka = true;
            Ovladani_1.Skok_SX1 = 100, Ovladani_1.Skok_SY1 = 100, Ovladani_1.Skok_SY2 = 300;
            Ovladani_1.Skok_SX2 = float(200 + (i % 100));
        } else {
            krokPohledu(i);
        }
        ++i;
        panel.update();
        cekej();
    }
    Ovladani_1.Skok_C = Ovladani_1.Skok_Znacka = false;
    dalsi = pocetRastrovani() - pred - prvni;
    // The panel's last frame: the share of the C window that shows points.
    const QImage img = panel.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
    const auto& v = aktualniVM().Offset1.Viewport;
    size_t n = 0, vsech = 0;
    for (int y = 23; y < 23 + v[0][1] && y < img.height(); ++y) {
        const uchar* r = img.constScanLine(img.height() - 1 - y);
        for (int x = 53; x < 53 + v[0][0] && x < img.width(); ++x, ++vsech) n += (r[4 * x] | r[4 * x + 1] | r[4 * x + 2]) != 0;
    }
    pokryti = vsech ? double(n) / double(vsech) : 0;
    return i;
}

void BM_PanelGL(benchmark::State& state) {
    if (!pripravKontext(state)) return;
    Nastaveni = vychoziNastaveni();
    spoctiVelikostiBodu(aktualniVM());
    const bool prekryvy = state.range(0) == 1;
    uint64_t prvni = 0, dalsi = 0;
    double pokryti = 0;
    const int64_t snimku = snimkyPanelu(state, prekryvy, prvni, dalsi, pokryti);
    const double naSnimek = double(dalsi) / double(std::max<int64_t>(snimku, 1));
    state.counters["vrstev"] = naSnimek;
    state.counters["pokryti_C"] = pokryti;
    if (prvni < 3 || pokryti < 0.05)
        state.SkipWithError("the panel drew no point layer: the case measures nothing");
    else if (naSnimek != (prekryvy ? 0.0 : 3.0))
        state.SkipWithError("the point layer was not rasterised as often as the case means");
}

void BM_Podlaha(benchmark::State& state) {
    if (!pripravKontext(state)) return;
    Prostredi& p = prostredi();
    for (auto _ : state) {
        glViewport(0, 0, kSirka, kVyska);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (uint8_t w = 1; w <= 3; ++w) {
            oknoDat(w);
            kresliBody(p.podlaha[w - 1u]);
        }
        glFinish();
    }
    uint64_t ctverce = 0;
    for (const auto& b : p.podlaha) ctverce += b.ctverce();
    state.counters["ctvercu"] = double(ctverce);
    over(state, 1, 0, -1);
}

// Labels of located indications, 200 a frame in the view's font: notes with Czech letters
// (range 1) against the same notes without their accents (range 0, the floor). The glyphs
// outside ASCII are built by the first, untimed frame; a timed frame that builds one fails.
void BM_PopiskyPoznamek(benchmark::State& state) {
    if (!pripravKontext(state)) return;
    const bool cesky = state.range(0) == 1;
    GlyphFontGL pismo(pismoPopisku(12));
    if (!pismo.vytvor()) {
        state.SkipWithError("no display lists in this context");
        return;
    }
    const QString poznamka = cesky ? QStringLiteral("Zkušební poznámka: trhlina u svaru, ověřit ultrazvukem")
                                   : QStringLiteral("Zkusebni poznamka: trhlina u svaru, overit ultrazvukem");
    auto snimek = [&] {
        glViewport(0, 0, kSirka, kVyska);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSirka, 0, kVyska, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1, 0, 0);
        for (int k = 0; k < 200; ++k) {
            glRasterPos2i(10 + (k % 4) * 310, 10 + (k / 4) * 20);
            pismo.vypis(QString::number(k + 1) + QStringLiteral(": ") + poznamka);
        }
        glFinish();
    };
    snimek();
    const uint64_t pred = pismo.pocetSestaveni();
    for (auto _ : state) snimek();
    state.counters["glyfu_navic"] = double(pismo.pocetDalsichZnaku());
    if (pismo.pocetSestaveni() != pred) state.SkipWithError("a redraw built glyphs again");
    pismo.uvolni();
}

}  // namespace

BENCHMARK(BM_PopiskyPoznamek)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Arg(0)->Arg(1);
BENCHMARK(BM_Podlaha)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlnySnimek)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PohybVychoziRedukce)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PohybSilnaRedukce)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JenPrekryvy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlnySnimekQuady)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PanelGL)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(0)->Arg(1);
BENCHMARK(BM_PlnySnimek20M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Podlaha)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Name("BM_Podlaha_again");
