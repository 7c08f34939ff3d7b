/*
 * Draws one picture of the scan view with fixed-function OpenGL: window frames, scales, the point
 * cloud and the overlays. DrawScene sets the pixel ratio, the font and the picture counter, resets
 * the GL state and picks a layout; the layout describes its windows and hands them to scena with a
 * callback for the scales. The view box and window sizes come from the current data set, so that
 * set must exist before a layout runs. With the depth test off, whatever is drawn later covers
 * what came before. Points reach the screen through the kept layer or, in direct mode, through
 * vyberBody, rozvinBody and kresliBody.
 */
#include "DrawSceneUnit.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "RozvrzeniUnit.h"
#include "VrstvaBoduUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/TypyUnit.h"
#include "model/numeric.h"
#include "platform/PismoGL.h"

namespace {

// Device pixels per logical pixel. Layout sizes stay logical and are multiplied by this in
// viewport().
double g_dpr = 1.0;
uint64_t g_snimek = 0;  // pictures drawn; one point walk serves the windows of one
bool g_primo = false;   // every square as a GL quad instead of the kept layer
GlyphFontGL* g_pismo = nullptr;  // the label font of the panel being drawn

Window_Data_Rec& pohled() { return aktualniVM().Offset1; }

// Null when the data set has no channel record or the shown index is out of range. The negative
// test comes before the cast, which would turn -1 into a huge index.
const Peak_Channels_rec* zobrazenyTakt() {
    const VM_Rec& vm = aktualniVM();
    const int c = vm.Offset1.Channel_Show;
    if (!vm.Offset8 || c < 0 || size_t(c) >= vm.Offset8->Peak_Channels.size()) return nullptr;
    return &vm.Offset8->Peak_Channels[size_t(c)];
}

// The index is not checked here. The point levels use 9 + level, so level 100 reads entry 109.
void barva(int i) {
    const auto& c = Barvy_GL[size_t(i)];
    glColor3f(c[0], c[1], c[2]);
}

// Takes logical pixels with the origin at the bottom left. Negative sizes become 0 because
// glViewport rejects them. At ratio 1.5, x = 53 gives 79.5 and rounds to 80.
void viewport(int x, int y, int w, int h) {
    glViewport(GLint(std::lround(x * g_dpr)), GLint(std::lround(y * g_dpr)), GLsizei(std::lround(std::max(w, 0) * g_dpr)),
               GLsizei(std::lround(std::max(h, 0) * g_dpr)));
}

bool konecne(std::initializer_list<double> v) {
    for (double d : v)
        if (!std::isfinite(d)) return false;
    return true;
}

// glOrtho refuses equal planes and leaves the old matrix in force; such a pane is skipped.
bool ortho(double l, double r, double b, double t, double n, double f) {
    // On false neither matrix has been touched, so the caller must not draw with what is still
    // loaded.
    if (l == r || b == t || n == f || !konecne({l, r, b, t, n, f})) return false;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(l, r, b, t, n, f);
    // Model view stays the current matrix, as an identity, so the rotation in otoc lands there and
    // does not add to an earlier one.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

// The data slab is widened by a hair: the points are culled against the view box on the
// CPU already, and a point lying on a face must not be lost to rounding in the clipper.
bool orthoData(double l, double r, double b, double t, double n, double f) {
    // Planes 0 and -100 give e = 0.002 and become 0.002 and -100.002. The constant part also
    // separates equal planes, so a view box with no depth still passes the test in ortho.
    const double e = 1e-5 * std::fabs(f - n) + 1e-3;
    if (n < f)
        n -= e, f += e;
    else
        n += e, f -= e;
    return ortho(l, r, b, t, n, f);
}

// Turns the data axis a window looks along into depth. For B a point (x, y, z) becomes (x, z, -y),
// for D it becomes (z, y, -x); C needs no turn.
void otoc(uint8_t p) {
    if (p == 2) glRotatef(270.0f, 1.0f, 0.0f, 0.0f);
    if (p == 3) glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
}


void cara(float x1, float y1, float z1, float x2, float y2, float z2) {
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
}

// ---------------------------------------------------------------- scales

enum class Stupnice { Vodorovna, Svisla };

// MIN, MAX and the pixel length P decide the tick spacing through spoctiTicky, while start and end
// give the range the scale covers. The caller must have set the pane's projection first.
void kresliOsu(Stupnice s, float MIN, float MAX, int32_t P, float start, float end) {
    // The colour has to be set before glRasterPos, which records the current colour together with
    // the position.
    barva(1);
    const TickyStupnice t = spoctiTicky(MIN, MAX, P, start, end);
    if (!t.platne) return;
    for (int64_t i = t.i0; i <= t.i1; ++i) {
        // Computed from start for every tick instead of adding the step repeatedly, so rounding
        // errors do not pile up along the axis.
        const float v = float((long double)start + (long double)i * t.krok);
        const int64_t w = num::Round<int64_t>((long double)v);
        if (s == Stupnice::Vodorovna)
            glRasterPos2f(float(v - posunPopiskuVodorovne(w) * (long double)t.g), 17.0f);
        else
            glRasterPos2f(float(posunPopiskuSvisle(w)), float(v + 7.0L * t.g));
        // Text is written before glBegin, since raster and bitmap calls are not allowed between
        // glBegin and glEnd.
        vypisText(QString::number(w));
        glLineWidth(1.0f);
        glBegin(GL_LINES);
        if (s == Stupnice::Vodorovna)
            cara(v, 12, 0, v, 5, 0);
        else
            cara(28, v, 0, 33, v, 0);
        glEnd();
    }
    const float konec = float((long double)start + (long double)t.n * t.krok);
    glBegin(GL_LINES);
    if (s == Stupnice::Vodorovna)
        cara(start, 5, 0, konec, 5, 0);
    else
        cara(33, start, 0, 33, konec, 0);
    glEnd();
}

// Pane and projection of a scale; false when the pane cannot be drawn.
bool panelVodorovny(int x, int y, int w, float MIN, float MAX) {
    // The pane is 30 logical pixels high and spans 30 units, so heights in kresliOsu are pixels
    // here.
    if (w <= 0) return false;
    viewport(x, y, w, 30);
    return ortho(MIN, MAX, 0, 30, -10, 10);
}

bool panelSvisly(int x, int y, int h, float MIN, float MAX) {
    if (h <= 0) return false;
    viewport(x, y, 50, h);
    // MAX is at the bottom and MIN at the top, as in projekceDat, so ticks line up with the points
    // beside them. The pane's 50 pixels span 40 units, which makes one unit 1.25 pixels.
    return ortho(0, 40, MAX, MIN, -10, 10);
}

// ---------------------------------------------------------------- windows

struct Okno {
    uint8_t p;  // 1 C, 2 B, 3 D
    int fx, fy;  // frame origin
    // The layouts place this 3 pixels inside the frame origin, and the frame is 6 larger than w
    // and h, leaving a border of 3 on each side.
    int dx, dy, w, h;  // data viewport
};

void ramecek(const Okno& o) {
    viewport(o.fx, o.fy, o.w + 6, o.h + 6);
    if (ortho(0, o.w + 6, 0, o.h + 6, -10, 10)) DrawRamecek(o.p);
}

// Screen edges come from the view box, with the vertical axis growing downwards. The near and far
// planes follow the signs left by otoc: a C window with Z from 0 to 100 and margin 5 gets planes 5
// and -105, which shows Z from -5 to 105.
bool projekceDat(const Okno& o, bool jediny) {
    const Window_Data_Rec& w = pohled();
    // A layout with one window gets 5 extra units of depth on both sides.
    const double m = jediny ? 5 : 0;
    bool ok = false;
    switch (o.p) {
        case 1:
            ok = orthoData(w.MINX, w.MAXX, w.MAXY, w.MINY, -(w.MINZ - m), -(w.MAXZ + m));
            break;
        case 2:
            ok = orthoData(w.MINX, w.MAXX, w.MAXZ, w.MINZ, w.MAXY + m, w.MINY - m);
            break;
        case 3:
            ok = orthoData(w.MINZ, w.MAXZ, w.MAXY, w.MINY, w.MINX - m, w.MAXX + m);
            break;
    }
    // Turning after a refused projection would multiply the rotation onto the previous window's
    // matrix.
    if (ok) otoc(o.p);
    return ok;
}

// Keeps the screen edges of the data projection but uses fixed depth planes, so the geometry is
// not cut by the view box along the line of sight. In C, planes 10 and -200 admit Z from -10 to
// 200.
bool projekceGeometrie(const Okno& o) {
    const Window_Data_Rec& w = pohled();
    bool ok = false;
    switch (o.p) {
        case 1: ok = ortho(w.MINX, w.MAXX, w.MAXY, w.MINY, 10, -200); break;
        case 2: ok = ortho(w.MINX, w.MAXX, w.MAXZ, w.MINZ, 600, -600); break;
        case 3: ok = ortho(w.MINZ, w.MAXZ, w.MAXY, w.MINY, 1000, -1500); break;
    }
    if (ok) otoc(o.p);
    return ok;
}

// The order here is the stacking order: frames, scales, then for each window its points, the
// overlays and the geometry.
void scena(const std::vector<Okno>& okna, bool jediny, void (*stupnice)(const Peak_Channels_rec&)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Window_Data_Rec& w = pohled();
    if (w.Zobraz_Okna)
        for (const auto& o : okna) ramecek(o);
    const Peak_Channels_rec* tk = zobrazenyTakt();
    // Without a valid shown takt only the frames are drawn.
    if (w.Zobraz_Souradnice && tk) stupnice(*tk);
    if (w.Zobraz_Data && tk && tk->Spoctena_Data) {
        if (!g_primo) {
            // The point layers of all windows first: one walk over the points for all.
            std::vector<OknoVrstvy> vrstvy;
            for (const auto& o : okna) {
                if (o.w <= 0 || o.h <= 0) continue;
                viewport(o.dx, o.dy, o.w, o.h);
                // prevodZGL has to be called while this window's viewport and projection are in
                // force.
                if (projekceDat(o, jediny)) vrstvy.push_back({o.p, prevodZGL()});
            }
            pripravVrstvyBodu(*tk, vrstvy);
        }
        for (const auto& o : okna) {
            if (o.w <= 0 || o.h <= 0) continue;
            // Viewport and projection are set again because the pass above leaves those of the
            // last window it handled.
            viewport(o.dx, o.dy, o.w, o.h);
            if (projekceDat(o, jediny)) {
                DrawData(o.p);
                DrawZoom(o.p);
                DrawMereni(o.p);
                DrawPoloha(o.p);
                DrawVakl(o.p);
                DrawZamerMaxA(o.p);
                if (w.Zobraz_VD) DrawVysledky();
            }
            // This replaces the data projection, so it must stay after everything drawn in data
            // coordinates.
            if (projekceGeometrie(o) && w.Zobraz_GD) DrawGeometrie();
        }
    }
    glFlush();
}

// Rows are 0 for C, 1 for B and 2 for D; column 0 is the width and column 1 the height, in logical
// pixels.
const auto& vp() { return pohled().Viewport; }

}  // namespace

// ---------------------------------------------------------------- layouts

void DrawSceneCBD() {
    // C sits at the lower left, B above it and D to its right. With C at 400 by 300, B's frame
    // starts at y = 340 and its data at 343, and D's frame starts at x = 470 and its data at 473.
    const auto& v = vp();
    const int Cw = v[0][0], Ch = v[0][1], Bw = v[1][0], Bh = v[1][1], Dw = v[2][0], Dh = v[2][1];
    scena({{1, 50, 20, 53, 23, Cw, Ch}, {2, 50, Ch + 40, 53, Ch + 43, Bw, Bh}, {3, Cw + 70, 20, Cw + 73, 23, Dw, Dh}},
          false, [](const Peak_Channels_rec& tk) {
              // Sizes are read again because a lambda that captures nothing is what converts to
              // the plain function pointer scena takes.
              const auto& v = vp();
              const int Cw = v[0][0], Ch = v[0][1], Bw = v[1][0], Bh = v[1][1], Dw = v[2][0];
              const Window_Data_Rec& w = pohled();
              // The scale covers the extent of the data plus a margin, while the pane shows the
              // view box part of it.
              if (panelSvisly(3, 23, Ch, w.MINY, w.MAXY)) DrawOsaY_C(tk.aMinY - 500, tk.aMaxY + 500);
              if (panelVodorovny(53, Ch + Bh + 46, Bw, w.MINX, w.MAXX)) DrawOsaX_B(tk.aMinX - 500, tk.aMaxX + 500);
              if (panelSvisly(3, Ch + 43, Bh, w.MINZ, w.MAXZ)) DrawOsaZ_B(tk.aMinZ - 100, tk.aMaxZ + 200);
              if (panelVodorovny(Cw + 73, Ch + 27, Dw, w.MINZ, w.MAXZ)) DrawOsaZ_D(tk.aMinZ - 100, tk.aMaxZ + 200);
          });
}

void DrawSceneB() {
    const int W = vp()[1][0], H = vp()[1][1];
    scena({{2, 50, 20, 53, 23, W, H}}, true, [](const Peak_Channels_rec& tk) {
        const int W = vp()[1][0], H = vp()[1][1];
        const Window_Data_Rec& w = pohled();
        // H + 26 is the top edge of the frame: 23 for the data origin, H for its height and 3 for
        // the border.
        if (panelVodorovny(53, H + 26, W, w.MINX, w.MAXX)) DrawOsaX_B(tk.aMinX - 500, tk.aMaxX + 500);
        if (panelSvisly(3, 23, H, w.MINZ, w.MAXZ)) DrawOsaZ_B(tk.aMinZ - 100, tk.aMaxZ + 200);
    });
}

void DrawSceneC() {
    const int W = vp()[0][0], H = vp()[0][1];
    scena({{1, 50, 20, 53, 23, W, H}}, true, [](const Peak_Channels_rec& tk) {
        const int W = vp()[0][0], H = vp()[0][1];
        const Window_Data_Rec& w = pohled();
        if (panelVodorovny(53, H + 26, W, w.MINX, w.MAXX)) DrawOsaX_C(tk.aMinX - 500, tk.aMaxX + 500);
        if (panelSvisly(3, 23, H, w.MINY, w.MAXY)) DrawOsaY_C(tk.aMinY - 500, tk.aMaxY + 500);
    });
}

void DrawSceneD() {
    const int W = vp()[2][0], H = vp()[2][1];
    scena({{3, 50, 20, 53, 23, W, H}}, true, [](const Peak_Channels_rec& tk) {
        const int W = vp()[2][0], H = vp()[2][1];
        const Window_Data_Rec& w = pohled();
        if (panelSvisly(3, 23, H, w.MINY, w.MAXY)) DrawOsaY_D(tk.aMinY - 500, tk.aMaxY + 500);
        if (panelVodorovny(53, H + 26, W, w.MINZ, w.MAXZ)) DrawOsaZ_D(tk.aMinZ - 100, tk.aMaxZ + 200);
    });
}

void DrawScene(int sirka, int vyska, double dpr, GlyphFontGL* pismo) {
    // Zero, negative and NaN ratios all fail the comparison and fall back to 1.
    g_dpr = dpr > 0 ? dpr : 1.0;
    // The font belongs to the panel: it is not kept past this drawing.
    g_pismo = pismo;
    struct Konec {
        // Runs on every way out, including the early return for an empty list.
        ~Konec() { g_pismo = nullptr; }
    } konec;
    // Must change before any window is drawn, because DrawData compares it to decide whether its
    // chosen points are still current.
    ++g_snimek;
    // Comes before the clears below, since a leftover scissor test or colour mask would restrict
    // them.
    resetujStavGL();
    viewport(0, 0, sirka, vyska);
    const auto& c = Barvy_GL[0];
    glClearColor(c[0], c[1], c[2], 0.0f);
    // The layouts read the current data set, so an empty list ends here with a cleared panel.
    if (VM_Data.empty()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    switch (Nastaveni.Typ_Zobrazeni) {
        case 1: DrawSceneCBD(); break;
        case 2: DrawSceneB(); break;
        case 3: DrawSceneC(); break;
        case 4: DrawSceneD(); break;
        // The 3D type has no picture: the panel is cleared rather than left with stale
        // contents of the compositor.
        default: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
    }
}

void DrawRamecek(uint8_t okno) {
    barva(1);
    glLineWidth(3.0f);
    const auto& v = vp();
    // Guards the okno - 1 index below; 0 would read before the first row.
    if (okno < 1 || okno > 3) return;
    const float w = float(v[okno - 1][0]) + 6, h = float(v[okno - 1][1]) + 6;
    glBegin(GL_LINES);
    cara(0, 0, 0, w, 0, 0);
    cara(w, 0, 0, w, h, 0);
    cara(w, h, 0, 0, h, 0);
    cara(0, h, 0, 0, 0, 0);
    glEnd();
}

// The scale functions differ in the view box axis and in the window side whose pixel length sets
// the tick density. They expect the pane to be set up already.
void DrawOsaX_C(float start, float end) {
    const auto& w = pohled();
    kresliOsu(Stupnice::Vodorovna, w.MINX, w.MAXX, vp()[0][0], start, end);
}
void DrawOsaY_C(float start, float end) {
    const auto& w = pohled();
    kresliOsu(Stupnice::Svisla, w.MINY, w.MAXY, vp()[0][1], start, end);
}
void DrawOsaX_B(float start, float end) {
    const auto& w = pohled();
    kresliOsu(Stupnice::Vodorovna, w.MINX, w.MAXX, vp()[1][0], start, end);
}
void DrawOsaZ_B(float start, float end) {
    const auto& w = pohled();
    kresliOsu(Stupnice::Svisla, w.MINZ, w.MAXZ, vp()[1][1], start, end);
}
void DrawOsaY_D(float start, float end) {
    const auto& w = pohled();
    kresliOsu(Stupnice::Svisla, w.MINY, w.MAXY, vp()[2][1], start, end);
}
void DrawOsaZ_D(float start, float end) {
    const auto& w = pohled();
    kresliOsu(Stupnice::Vodorovna, w.MINZ, w.MAXZ, vp()[2][0], start, end);
}

// Outside DrawScene the font is null, and that null is passed on.
void vypisText(const QString& text) {
    vypisTextGL(g_pismo, text);
}

// ---------------------------------------------------------------- point cloud

void vyberBody(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, VybraneBody& out) {
    // Cleared before the checks, so an early return leaves an empty result and not the previous
    // one.
    out.body.clear();
    out.behy.clear();
    if (!tk.Ma_Data || w.MINAMPLITUDA > 100) return;
    const size_t nOblasti = std::min<size_t>(tk.NON_Oblasti, tk.Oblasti.size());
    // Room for every listed point of the levels shown; the walk writes without checks.
    size_t odhad = 0;
    for (size_t t = 0; t < nOblasti; ++t) {
        const Oblasti_Rec& o = tk.Oblasti[t];
        // Counts whole lists, an upper bound: projdiSeznam calls back at most once per entry, so
        // the write pointer cannot run past the end.
        for (int q = w.MINAMPLITUDA; q <= 100; ++q) odhad += o.N_Data[size_t(q)].size();
    }
    out.body.resize(odhad);
    VybraneBody::Bod* d = out.body.data();
    // Levels form the outer loop so that points of one level are contiguous across tiles and can
    // be sent in one colour. Higher levels come later and cover lower ones.
    for (int q = w.MINAMPLITUDA; q <= 100; ++q) {
        const uint32_t prvni = uint32_t(d - out.body.data());
        for (size_t t = 0; t < nOblasti; ++t) {
            const Oblasti_Rec& o = tk.Oblasti[t];
            if (!oblastVPohledu(o, w)) continue;
            projdiSeznam(tk, o, q, w, pohyb, [&](double X, double Y, double Z, double h) {
                *d++ = {float(X - h), float(X + h), float(Y - h), float(Y + h), float(Z - h), float(Z + h),
                        float(X), float(Y), float(Z)};
            });
        }
        const uint32_t konec = uint32_t(d - out.body.data());
        // Levels without a visible point get no run. Three points at level 40, none at 41 and five
        // at 42 give {40, 0, 3} and {42, 3, 5}.
        if (konec > prvni) out.behy.push_back({uint8_t(q), prvni, konec - prvni});
    }
    // Cuts off the reserved room that culled points left unused.
    out.body.resize(size_t(d - out.body.data()));
}

void rozvinBody(const VybraneBody& v, uint8_t p, BodyOkna& out) {
    out.behy.clear();
    out.vrcholy.clear();
    if (p < 1 || p > 3) return;
    out.behy = v.behy;
    // Four corners of three floats per point.
    out.vrcholy.resize(v.body.size() * 12);
    float* d = out.vrcholy.data();
    for (const auto& b : v.body) {
        // Corners go around the edge of the square, as GL_QUADS needs; a crossed order would fold
        // it. In C, the point (10, 20, 5) with h = 2 gives (8, 18), (12, 18), (12, 22), (8, 22),
        // all at Z 5.
        switch (p) {
            case 1:  // (X +- h, Y +- h, Z)
                d[0] = b.x0, d[1] = b.y0, d[2] = b.z, d[3] = b.x1, d[4] = b.y0, d[5] = b.z;
                d[6] = b.x1, d[7] = b.y1, d[8] = b.z, d[9] = b.x0, d[10] = b.y1, d[11] = b.z;
                break;
            case 2:  // (X +- h, Y, Z +- h)
                d[0] = b.x0, d[1] = b.y, d[2] = b.z0, d[3] = b.x0, d[4] = b.y, d[5] = b.z1;
                d[6] = b.x1, d[7] = b.y, d[8] = b.z1, d[9] = b.x1, d[10] = b.y, d[11] = b.z0;
                break;
            default:  // (X, Y +- h, Z +- h)
                d[0] = b.x, d[1] = b.y0, d[2] = b.z0, d[3] = b.x, d[4] = b.y0, d[5] = b.z1;
                d[6] = b.x, d[7] = b.y1, d[8] = b.z1, d[9] = b.x, d[10] = b.y1, d[11] = b.z0;
                break;
        }
        d += 12;
    }
}

void sestavBody(const Peak_Channels_rec& tk, const Window_Data_Rec& w, uint8_t p, bool pohyb, BodyOkna& out) {
    VybraneBody v;
    vyberBody(tk, w, pohyb, v);
    rozvinBody(v, p, out);
}

// The vertices are read from client memory, so no array buffer may be bound; resetujStavGL sees to
// that.
void kresliBody(const BodyOkna& b) {
    if (b.behy.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, b.vrcholy.data());
    for (const auto& r : b.behy) {
        barva(9 + r.uroven);
        // Runs count squares and GL counts vertices: the run {42, 3, 5} starts at vertex 12 and
        // sends 20.
        glDrawArrays(GL_QUADS, GLint(r.prvni * 4), GLsizei(r.pocet * 4));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

void kresliBodyPrimo(bool primo) { g_primo = primo; }

void DrawData(uint8_t projekce) {
    const Peak_Channels_rec* tk = zobrazenyTakt();
    if (!tk) return;
    if (!g_primo) {
        // Relies on scena having prepared the layers of all windows beforehand.
        kresliVrstvuBodu(*tk, projekce);
        return;
    }
    // Kept between frames (no allocation per redraw). The windows of one picture share the
    // view box, so the walk is made once per picture and each window only lays out its
    // squares.
    static VybraneBody vyber;
    static BodyOkna body;
    // This start value differs from the first picture's number, so the first call makes the walk.
    // A repeated call without a new DrawScene reuses the earlier choice, even if the view has
    // changed.
    static uint64_t snimekVyberu = ~uint64_t(0);
    if (snimekVyberu != g_snimek) {
        // The shorter moving lists are used while the view moves, provided the setting allows it.
        const bool pohyb = Stav_VM.Pohyb && Nastaveni.Redukce[1];
        vyberBody(*tk, pohled(), pohyb, vyber);
        snimekVyberu = g_snimek;
    }
    rozvinBody(vyber, projekce, body);
    kresliBody(body);
}

void resetujStavGL() {
    if (QOpenGLContext* c = QOpenGLContext::currentContext()) {
        QOpenGLFunctions* f = c->functions();
        // Program 0 hands drawing back to the fixed-function pipeline.
        f->glUseProgram(0);
        // With a buffer still bound, glVertexPointer would take its pointer as an offset into that
        // buffer.
        f->glBindBuffer(GL_ARRAY_BUFFER, 0);
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        // The texture switch and texture matrix below act on the active unit, so unit 0 is
        // selected first.
        f->glActiveTexture(GL_TEXTURE0);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_FLAT);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // Pixel rows are then read as tightly packed, without padding to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glLineWidth(1.0f);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Model view is left as the current matrix, the mode ortho also leaves behind.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
