/*
 * Draws the settings preview with fixed-function OpenGL inside a Qt widget. A change on the
 * settings page asks for a redraw through a short single-shot timer, or directly; both end in
 * DrawNahledGL, whose repaint makes Qt call paintGL and then DrawNahled. DrawNahled pulls the
 * page's state through the stav callback, stores the panel size, scales and window sizes in
 * members, and only then calls the drawing methods, which read those members and the shared
 * Promene_Nastaveni. DrawNahledOkna has to come first among them, because it sets the pixel
 * projection in which the labels, dimensions and colour samples are placed. The point-size subpage
 * takes a path of its own, with a projection in scene units.
 */
#include "NahledGLUnit.h"

#include <QFont>
#include <QLocale>
#include <QOpenGLContext>
#include <QTimer>
#include <GL/gl.h>
#include <vector>

#include "NastaveniLogika.h"
#include "NastaveniOkna.h"
#include "mainwindow/DrawSceneUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/InicializaceUnit.h"
#include "model/TypyUnit.h"
#include "platform/PismoGL.h"

namespace {

QString cislo(double v) { return textCisla(v, 1); }

void barvaPole(uint32_t c, float nahradni) {
    float r, g, b;
    if (!BarvaNaRGB(c, r, g, b)) r = g = b = nahradni;
    glColor3f(r, g, b);
}

void smycka(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void cara(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

void ctverec(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// A window's frame in preview pixels; x0, y0 is its lower left corner, since y grows upwards in
// the projection used here.
struct Okno {
    double x0, y0, w, h;
    char typ;  // 'C', 'B', 'D' or 'S' (single window)
};

}  // namespace

bool BarvaNaRGB(uint32_t barva, float& r, float& g, float& b) {
    const std::array<float, 3> c = barvaNaRGB(barva);
    r = c[0], g = c[1], b = c[2];
    return true;
}

// Each entry becomes x, y, red, green, blue, the order in which DrawNahledBod reads it. The
// positions are in the scene units of MINX..MAXY, not in pixels, and the fifteen points share five
// colours.
void naplnBodyNahledu(NastaveniGL_Rec& n) {
    const float a[3] = {0.1f, 1.0f, 0.2f}, b[3] = {0.25f, 1.0f, 0.5f}, c[3] = {0.35f, 0.8f, 0.75f},
                d[3] = {0.65f, 0.2f, 0.75f}, e[3] = {0.9f, 0.05f, 0.25f};
    const struct {
        float x, y;
        const float* k;
    } body[15] = {{-6, 2, a},  {-5, 2, b},  {5.5f, 2, b}, {-4, 2, c},    {5, 2, d},
                  {-2, 2, d},  {3, 2, e},   {-0.5f, 2, e}, {-4.5f, -3, b}, {6, -3, b},
                  {-2, -3, c}, {3, -3, d},  {-1, -3, d},  {2, -3, e},    {0, -3, e}};
    for (size_t i = 0; i < 15; ++i) n.Body[i] = {body[i].x, body[i].y, body[i].k[0], body[i].k[1], body[i].k[2]};
}

// Plain Arial of 12 pixels for the values, bold of 16 for the window names.
TNahledGL::TNahledGL(QWidget* parent)
    : QOpenGLWidget(parent), pisma_{GlyphFontGL([] {
                                        QFont f(QStringLiteral("Arial"));
                                        f.setPixelSize(12);
                                        return f;
                                    }()),
                                    GlyphFontGL(pismoPopisku(16))} {}

TNahledGL::~TNahledGL() { UvolniKontextNahledu(); }

// Stops the pending redraw before the fonts go, so that no timeout draws with released glyphs. The
// destructor calls it while the widget's context and the fonts still exist.
void TNahledGL::UvolniKontextNahledu() {
    if (casovac_) {
        casovac_->stop();
        NastaveniGL.Casovac_Bezi = false;
    }
    // There is no context until Qt has initialised the widget, and then there are no glyphs to
    // release either. Otherwise the context must be current, since GL objects are deleted in the
    // current one.
    if (context()) {
        makeCurrent();
        uvolniFonty();
        doneCurrent();
    }
}

void TNahledGL::uvolniFonty() {
    for (GlyphFontGL& p : pisma_) p.uvolni();
}

// Qt calls this again whenever the widget gets a new context, for example after moving to another
// top-level window, so the old glyphs are dropped and the fonts built anew for it.
void TNahledGL::initializeGL() {
    uvolniFonty();
    for (GlyphFontGL& p : pisma_) p.vytvor();
    // The connection is direct so that the fonts are released inside the signal, while the dying
    // context can still be made current. It is made to the present context, so each new one needs
    // its own.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        uvolniFonty();
        doneCurrent();
    }, Qt::DirectConnection);
}

// The timer is created on the first request and reused. Starting a running timer restarts it, so a
// burst gives one drawing: requests at 0, 30 and 60 ms draw once, at about 110 ms.
void TNahledGL::VytvorCasovacNahledu() {
    if (!casovac_) {
        casovac_ = new QTimer(this);
        casovac_->setSingleShot(true);
        casovac_->setInterval(50);
        connect(casovac_, &QTimer::timeout, this, [this] { chranene([this] { DrawNahledGL(); }); });
    }
    NastaveniGL.InitGL = true;
    casovac_->start();
    NastaveniGL.Casovac_Bezi = true;
}

bool TNahledGL::casovacBezi() const { return casovac_ && casovac_->isActive(); }

void TNahledGL::DrawNahledGL() {
    // The widget keeps its own context: nothing is to be re-created, only drawn.
    NastaveniGL.InitGL = false;
    // repaint draws before it returns, where update would only queue the drawing. A hidden widget
    // is skipped, but the flags around this line are still cleared.
    if (isVisible()) repaint();
    // A direct call while a delayed redraw is waiting cancels that one, as the picture is already
    // current.
    if (NastaveniGL.Casovac_Bezi) {
        if (casovac_) casovac_->stop();
        NastaveniGL.Casovac_Bezi = false;
    }
}

void TNahledGL::paintGL() {
    ++kresleni_;
    resetujStavGL();
    const double dpr = devicePixelRatioF();
    // The viewport is in device pixels while the projection uses logical ones, so the drawing code
    // need not know the screen scaling: a 300 × 200 widget at ratio 1.5 gets a 450 × 300 viewport.
    glViewport(0, 0, GLsizei(width() * dpr), GLsizei(height() * dpr));
    // This background lasts only on subpages that set none of their own; DrawNahledOkna and
    // DrawNahledBod clear again in another colour for subpages 0 to 3.
    const auto& bg = Barvy_GL[0];
    glClearColor(bg[0], bg[1], bg[2], 1.0f);
    glClearDepth(1.0);
    DrawNahled();
}

// The raster position takes over the current colour and passes through the current matrices, so
// set the colour and projection before calling. A position outside the view becomes invalid in
// OpenGL, so keep x, y inside the panel.
void TNahledGL::text(GlyphFontGL& pismo, float x, float y, const QString& t) {
    if (!pismo.jeVytvoreno()) return;
    glRasterPos2f(x, y);
    pismo.vypis(t);
}

void TNahledGL::DrawNahled() {
    // Without a callback the defaults apply: subpage 0 and a Z share of 20 %.
    const StavNahledu s = stav ? stav() : StavNahledu{};
    W_ = width(), H_ = height();
    sx_ = Promene_Nastaveni.Nahled_Meritko[0], sy_ = Promene_Nastaveni.Nahled_Meritko[1];
    const OknaNahledu o = spoctiOknaNahledu(W_, H_, sx_, sy_, s.podilZ);
    Sz_ = o.Sz, Wc_ = o.Wc, Hc_ = o.Hc;
    glShadeModel(GL_FLAT);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (s.podstranka == 3) {
        DrawNahledBod();
    } else {
        DrawNahledOkna(s);
        if (s.podstranka == 0) DrawNahledTyp();
        if (s.podstranka == 1) DrawNahledVelikost();
        if (s.podstranka == 2) DrawNahledBarvy(s);
    }
    glFlush();
}

namespace {
// The margins are 50 at the left and top and 20 at the right, bottom and between windows, times
// the scale. They must agree with the 90 that spoctiOknaNahledu subtracts: at W = 490, scale 1 and
// a 20 % share, Wc is 320 and Sz 80, so D spans 390 to 470 and leaves 20.
std::vector<Okno> oknaNahledu(double W, double H, double sx, double sy, double Sz, double Wc, double Hc) {
    if (Promene_Nastaveni.Nahled_Typ[0])
        return {{50 * sx, 20 * sy, Wc, Hc, 'C'}, {50 * sx, 40 * sy + Hc, Wc, Sz, 'B'}, {70 * sx + Wc, 20 * sy, Sz, Hc, 'D'}};
    return {{50 * sx, 20 * sy, W - 70 * sx, H - 70 * sy, 'S'}};
}
// The letter of the single window, the first set flag winning; '3' means that none of B, C and D
// is chosen.
char jedinyTyp() {
    if (Promene_Nastaveni.Nahled_Typ[1]) return 'B';
    if (Promene_Nastaveni.Nahled_Typ[2]) return 'C';
    if (Promene_Nastaveni.Nahled_Typ[3]) return 'D';
    return '3';
}
}  // namespace

void TNahledGL::DrawNahledOkna(const StavNahledu& s) {
    if (s.podstranka == 0 || s.podstranka == 1) {
        glClearColor(1, 1, 1, 1);
    } else if (s.podstranka == 2) {
        float r, g, b;
        if (!BarvaNaRGB(s.barvy[0], r, g, b)) r = g = b = 1;
        glClearColor(r, g, b, 1);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // One unit is one logical pixel from the lower left corner. These matrices stay set for the
    // methods DrawNahled calls next.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W_, 0, H_, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (s.podstranka == 2) barvaPole(s.barvy[1], 0);
    else glColor3f(0, 0, 0);
    glLineWidth(2);
    for (const Okno& o : oknaNahledu(W_, H_, sx_, sy_, Sz_, Wc_, Hc_))
        smycka(float(o.x0), float(o.y0), float(o.x0 + o.w), float(o.y0 + o.h));
}

// The raster position is the lower left corner of a letter, so each one starts about 10 units left
// of and below its window's centre, which roughly centres it.
void TNahledGL::DrawNahledTyp() {
    glColor3f(0, 0, 0);
    const float sx = float(sx_), sy = float(sy_), Wc = float(Wc_), Hc = float(Hc_), Sz = float(Sz_);
    if (Promene_Nastaveni.Nahled_Typ[0]) {
        text(pisma_[1], 40 * sx + Wc / 2, 10 * sy + Hc / 2, QStringLiteral("C"));
        text(pisma_[1], 40 * sx + Wc / 2, 30 * sy + Hc + Sz / 2, QStringLiteral("B"));
        text(pisma_[1], 60 * sx + Wc + Sz / 2, 10 * sy + Hc / 2, QStringLiteral("D"));
    } else if (Promene_Nastaveni.Nahled_Typ[4]) {
        text(pisma_[1], float(W_ / 2 - 10), float(H_ / 2 - 10), QStringLiteral("3D"));
    } else {
        text(pisma_[1], float(W_ / 2), float(H_ / 2 - 10), QString(QChar(jedinyTyp())));
    }
}

void TNahledGL::DrawNahledVelikost() {
    glColor3f(0, 0, 0);
    const double sx = sx_, sy = sy_;
    const QString DX = QStringLiteral("DX = "), DY = QStringLiteral("DY = "), DZ = QStringLiteral("DZ = ");
    auto t = [&](double x, double y, const QString& s) { text(pisma_[0], float(x), float(y), s); };
    if (Promene_Nastaveni.Nahled_Typ[0]) {
        t(Wc_ / 2 - 4, 30 * sy, DX + cislo(Wc_ / sx));
        t(60 * sx, 20 * sy + Hc_ / 2 - 5, DY + cislo(Hc_ / sy));
        t(20 * sx + Wc_ + Sz_ / 2 - 4, 30 * sy, DZ + cislo(Sz_ / sx));
        return;
    }
    const char j = jedinyTyp();
    // The 3D window has no plane dimensions to label.
    if (j == '3') return;
    const QString vodorovne = (j == 'D' ? DZ : DX) + cislo(W_ / sx - 70);
    const QString svisle = (j == 'B' ? DZ : DY) + cislo(H_ / sy - 70);
    t((W_ - 70 * sx) / 2, 30 * sy, vodorovne);
    t(60 * sx, sy * ((H_ / sy - 70) / 2 + 12), svisle);
}

void TNahledGL::DrawNahledBarvy(const StavNahledu& s) {
    const auto okna = oknaNahledu(W_, H_, sx_, sy_, Sz_, Wc_, Hc_);
    const char j = jedinyTyp();
    // Turns fractions of a window into pixels, so the samples scale with it: fraction 0.4 of a
    // window starting at 50 and 320 wide gives 178.
    auto bod = [](const Okno& o, double fx, double fy) { return std::pair<float, float>(float(o.x0 + fx * o.w), float(o.y0 + fy * o.h)); };
    glLineWidth(2);
    // Zoom rectangle and its confirmation point.
    for (const Okno& o : okna) {
        const double x0 = o.x0 + 10 * sx_, x1 = x0 + (o.typ == 'D' ? 0.15 : 0.2) * o.w;
        const double y0 = o.y0 + (o.typ == 'B' ? 0.8 : 0.75) * o.h, y1 = o.y0 + 0.95 * o.h;
        barvaPole(s.barvy[2], 0);
        smycka(float(x0), float(y0), float(x1), float(y1));
        barvaPole(s.barvy[3], 0);
        // A 10-pixel square over the rectangle's lower right corner, of fixed size whatever the
        // scale.
        ctverec(float(x1 - 8), float(y0 - 2), float(x1 + 2), float(y0 + 8));
    }
    // Locating lines X, Y, Z.
    for (const Okno& o : okna) {
        // A single window takes the lines of its chosen type; for '3' no branch below matches, so
        // 3D shows none.
        const char t = o.typ == 'S' ? j : o.typ;
        if (t == 'C' || t == 'B') {  // X across: lines at fx 0.4, 0.6
            barvaPole(s.barvy[4], 0);
            for (double f : {0.4, 0.6}) {
                const auto a = bod(o, f, 0), b = bod(o, f, 1);
                cara(a.first, a.second, b.first, b.second);
            }
        }
        if (t == 'C' || t == 'D') {  // Y: lines at fy 0.4, 0.6
            barvaPole(s.barvy[5], 0);
            for (double f : {0.4, 0.6}) {
                const auto a = bod(o, 0, f), b = bod(o, 1, f);
                cara(a.first, a.second, b.first, b.second);
            }
        }
        if (t == 'B' || t == 'D') {  // Z: at fy in B, at fx in D
            barvaPole(s.barvy[6], 0);
            for (double f : {0.4, 0.6}) {
                const auto a = t == 'B' ? bod(o, 0, f) : bod(o, f, 0);
                const auto b = t == 'B' ? bod(o, 1, f) : bod(o, f, 1);
                cara(a.first, a.second, b.first, b.second);
            }
        }
    }
    // Geometry and the located indication.
    for (const Okno& o : okna) {
        // The geometry sample is half as tall in B and in a single window, and its thin centre
        // line moves down with it to stay in the middle (0.15 instead of 0.2).
        const bool nizka = o.typ == 'B' || o.typ == 'S';
        barvaPole(s.barvy[7], 0);
        glLineWidth(2);
        const auto a = bod(o, 0.8, 0.1), b = bod(o, 0.9, nizka ? 0.2 : 0.3);
        smycka(a.first, a.second, b.first, b.second);
        glLineWidth(1);
        const auto c = bod(o, 0.78, nizka ? 0.15 : 0.2), d = bod(o, 0.92, nizka ? 0.15 : 0.2);
        cara(c.first, c.second, d.first, d.second);
        glLineWidth(2);
        barvaPole(s.barvy[8], 0);
        const auto e = bod(o, 0.45, 0.5), f = bod(o, 0.55, 0.5), g = bod(o, 0.5, 0.45), h = bod(o, 0.5, 0.55);
        cara(e.first, e.second, f.first, f.second);
        cara(g.first, g.second, h.first, h.second);
    }
}

void TNahledGL::DrawNahledBod() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const NastaveniGL_Rec& n = NastaveniGL;
    // glOrtho rejects equal bounds and would leave the identity matrix in place, so an empty range
    // shows just the white panel.
    if (n.MINX == n.MAXX || n.MINY == n.MAXY) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(n.MINX, n.MAXX, n.MINY, n.MAXY, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The shift moves only the points; the identity loaded after the loop keeps the captions and
    // dimension lines fixed to the panel.
    glTranslatef(n.PosunX, n.PosunY, 0);
    // Half the edge of a point in scene units, which is why the caption prints twice this value.
    const float h = Promene_Nastaveni.Nahled_Velikost_Bodu;
    for (const auto& b : n.Body) {
        glColor3f(b[2], b[3], b[4]);
        ctverec(b[0] - h, b[1] - h, b[0] + h, b[1] + h);
    }
    glLoadIdentity();
    glColor3f(0, 0, 0);
    // Captions and lines are placed by fractions of the visible range, so they keep their place on
    // the panel when the range changes.
    const float dx = n.MAXX - n.MINX, dy = n.MAXY - n.MINY;
    text(pisma_[0], n.MINX + 0.05f * dx, n.MINY + 0.95f * dy, QStringLiteral("Velikost bodu: ") + cislo(2.0 * h));
    glLineWidth(2);
    cara(n.MINX, n.MINY + 0.01f * dy, n.MAXX, n.MINY + 0.01f * dy);
    text(pisma_[0], n.MINX + 0.4f * dx, n.MINY + 0.02f * dy, QStringLiteral("DX = ") + cislo(dx));
    cara(n.MINX + 0.01f * dx, n.MINY, n.MINX + 0.01f * dx, n.MAXY);
    text(pisma_[0], n.MINX + 0.02f * dx, n.MINY + 0.48f * dy, QStringLiteral("DY = ") + cislo(dy));
}
