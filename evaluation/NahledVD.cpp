/*
 * Draws one indication's point image with OpenGL, framed by rulers. nastav stores what to draw and
 * requests a repaint; Qt then runs paintGL, which resets the GL state and calls DrawObrazVD. There
 * the projection number assigns the box ranges to the horizontal, vertical and depth axes, and
 * those ranges scale both the rulers and the drawing area. Labels need the font that initializeGL
 * creates.
 */
#include "NahledVD.h"

#include <QOpenGLContext>
#include <cmath>
#include <GL/gl.h>

#include "model/numeric.h"
#include "platform/PismoGL.h"

namespace {

int N(double v) { return num::Round<int>(v); }

// A range of the box and the mapping of a point onto the three drawing axes.
struct Osa {
    double r1, r2;
};

}  // namespace

// Both ends are rounded to the nearest multiple of 5 or 10, so the outer labels may lie slightly
// outside lo to hi. For 7 to 43 the step is 5, the ends become 5 and 45, and 40 / 5 + 1 gives nine
// labels.
StitkyPravitka stitkyPravitka(double lo, double hi) {
    StitkyPravitka s;
    const int rozpeti = N(hi - lo);
    int prvni = 0, pocet = 0;
    if (rozpeti < 50) {
        s.krok = 5;
        prvni = N(lo / 5) * 5;
        pocet = N((N(hi / 5) * 5 - prvni) / 5.0) + 1;
    } else {
        s.krok = rozpeti < 100 ? 10 : 20;
        // The start is a multiple of 10 even when the step is 20: 7 to 133 gives 10, 30, up to
        // 130.
        prvni = N(lo / 10) * 10;
        pocet = N((N(hi / 10) * 10 - prvni) / double(s.krok)) + 1;
    }
    for (int k = 0; k < pocet; ++k) s.hodnoty.push_back(prvni + k * s.krok);
    return s;
}

// Bold Arial of 10 pixels.
TNahledVD::TNahledVD(QWidget* parent) : QOpenGLWidget(parent), pismo_(pismoPopisku(10)) {}

TNahledVD::~TNahledVD() {
    // The font is released with its own context current, and before the base class destroys that
    // context.
    if (pismo_.jeVytvoreno() && context()) {
        makeCurrent();
        pismo_.uvolni();
        doneCurrent();
    }
}

// The image itself is not copied, so it must outlive every repaint until the next call replaces
// the pointer.
void TNahledVD::nastav(const ObrazNahledu& o, int zobrazeni) {
    o_ = o;
    zobrazeni_ = zobrazeni;
    update();
}

void TNahledVD::initializeGL() { pismo_.vytvor(); }

void TNahledVD::paintGL() {
    // A QPainter elsewhere may have left its state: start from a clean one.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Without a depth test the drawing order decides: later points cover earlier ones, and the
    // cross and frame cover them all.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glClearColor(1, 1, 1, 1);
    DrawObrazVD();
    glFlush();
}

void TNahledVD::DrawObrazVD() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!o_.obraz) return;
    const ListOfImage_Rec& img = *o_.obraz;
    // Viewports are in device pixels; the layout is in the panel's own pixels.
    const double dpr = devicePixelRatioF();
    auto viewport = [dpr](int x, int y, int w, int h) {
        glViewport(N(x * dpr), N(y * dpr), N(w * dpr), N(h * dpr));
    };
    Osa A{0, 0}, B{0, 0}, C{0, 0};
    double ch = 0, cv = 0;
    switch (zobrazeni_) {
        case 2:
            A = {double(o_.x1), double(o_.x2)};
            B = {double(o_.z1), double(o_.z2)};
            C = {double(o_.y1), double(o_.y2)};
            ch = o_.ax;
            cv = o_.az;
            break;
        case 3:
            A = {double(o_.z1), double(o_.z2)};
            B = {double(o_.y1), double(o_.y2)};
            C = {double(o_.x1), double(o_.x2)};
            ch = o_.az;
            cv = o_.ay;
            break;
        default:
            A = {double(o_.x1), double(o_.x2)};
            B = {double(o_.y1), double(o_.y2)};
            C = {double(o_.z1), double(o_.z2)};
            ch = o_.ax;
            cv = o_.ay;
            break;
    }
    auto text = [this](double x, double y, int v) {
        // GL takes the text colour from the colour current here, so glColor must come before this
        // call.
        glRasterPos2d(x, y);
        pismo_.vypis(QString::number(v));
    };
    const double posunH[] = {0.5, 2, 5}, posunV[] = {0.5, 2, 5};
    auto posun = [](const StitkyPravitka& s, const double* p) { return s.krok == 5 ? p[0] : s.krok == 10 ? p[1] : p[2]; };

    // Horizontal ruler.
    viewport(30, 175, 235, 25);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Same range and viewport width as the drawing area, so labels line up with the points. The
    // margin of 3 keeps the range non-zero when both box ends are equal.
    glOrtho(A.r1 - 3, A.r2 + 3, 0, 30, 0, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 0, 1);
    glLineWidth(1);
    glBegin(GL_LINES);
    glVertex2d(A.r1 - 3, 5);
    glVertex2d(A.r2 + 3, 5);
    glEnd();
    const StitkyPravitka sh = stitkyPravitka(A.r1 - 3, A.r2 + 3);
    for (int v : sh.hodnoty) text(v - posun(sh, posunH), 10, v);

    // Vertical ruler: values grow downwards.
    viewport(0, 10, 30, 165);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 30, B.r2 + 3, B.r1 - 3, 0, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 0, 1);
    glBegin(GL_LINES);
    glVertex2d(25, B.r2 + 3);
    glVertex2d(25, B.r1 - 3);
    glEnd();
    const StitkyPravitka sv = stitkyPravitka(B.r1 - 3, B.r2 + 3);
    for (int v : sv.hodnoty) text(5, v + posun(sv, posunV), v);

    // Drawing area.
    viewport(30, 10, 235, 165);
    const double SA = (A.r2 + 3) - (A.r1 - 3), SB = (B.r2 + 3) - (B.r1 - 3);
    // Sizes follow the visible range and so stay constant on screen: for a box of 0 to 94, SA is
    // 100, a cross arm is 10 and a point reaches about 1.95 to either side.
    const double sx = SA / 10, sy = SB / 10, tx = SA / 205 * 4, ty = SB / 155 * 3;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Depth d is drawn at z = d: points between C1 - 100 and C2 + 100 lie inside.
    glOrtho(A.r1 - 3, A.r2 + 3, B.r2 + 3, B.r1 - 3, -(C.r1 - 100), -(C.r2 + 100));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The shortest of the three counts wins, so neither array is read past its end.
    const size_t n = std::min({size_t(img.NON_Peak), img.Color.size(), img.Position.size()});
    glBegin(GL_QUADS);
    for (size_t j = 0; j < n; ++j) {
        const auto& c = img.Color[j];
        const auto& p = img.Position[j];
        double h = p[0], v = p[1], d = p[2];
        if (zobrazeni_ == 2) {
            v = p[2];
            d = p[1];
        } else if (zobrazeni_ == 3) {
            h = p[2];
            d = p[0];
        }
        glColor3d(c[0], c[1], c[2]);
        glVertex3d(h - tx, v - ty, d);
        glVertex3d(h + tx, v - ty, d);
        glVertex3d(h + tx, v + ty, d);
        glVertex3d(h - tx, v + ty, d);
    }
    glEnd();
    const double c1 = C.r1;
    glColor3f(1, 0, 0);
    glLineWidth(2);
    glBegin(GL_LINES);
    glVertex3d(ch - sx, cv, c1);
    glVertex3d(ch + sx, cv, c1);
    glVertex3d(ch, cv - sy, c1);
    glVertex3d(ch, cv + sy, c1);
    glEnd();
    glColor3f(1, 0.5f, 0);
    glLineWidth(1);
    glBegin(GL_LINES);
    // The lines run 5 beyond the box while the view ends at 3, so clipping carries them to the
    // edges.
    glVertex3d(A.r1, B.r2 + 5, c1);
    glVertex3d(A.r1, B.r1 - 5, c1);
    glVertex3d(A.r1 - 5, B.r2, c1);
    glVertex3d(A.r2 + 5, B.r2, c1);
    glVertex3d(A.r2, B.r1 - 5, c1);
    glVertex3d(A.r2, B.r2 + 5, c1);
    glVertex3d(A.r2 + 5, B.r1, c1);
    glVertex3d(A.r1 - 5, B.r1, c1);
    glEnd();
}
