/*
 * Draws the takt rows as boxes with number, angle and direction line, using fixed-function OpenGL
 * in a QOpenGLWidget. TaktyShow starts a short one-shot timer that ends in ObnovNahled, which
 * requests a repaint; paintGL then rebuilds the font if InitGL is set and calls MalujNahled. The
 * flags, timer and visible range live in the shared ParametryGL, while the rows come from a
 * callback.
 */
#include "ParametryFormNahled.h"

#include <QOpenGLContext>
#include <QTimer>
#include <GL/gl.h>

#include "platform/PismoGL.h"

TNahledParametru::TNahledParametru(std::function<const std::vector<parametry::RadekTaktu>&()> radky,
                                   QWidget* parent)
    : QOpenGLWidget(parent), radky_(std::move(radky)), pismo_(pismoPopisku(10)) {
    setObjectName(QStringLiteral("NahledParametru"));
}

TNahledParametru::~TNahledParametru() { UvolniGL(); }

void TNahledParametru::TaktyShow() {
    if (ParametryGL.Casovac) delete ParametryGL.Casovac.data();
    ParametryGL.InitGL = true;
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setInterval(50);
    connect(t, &QTimer::timeout, this, [this] { ObnovNahled(); });
    ParametryGL.Casovac = t;
    ParametryGL.Casovac_Bezi = true;
    t->start();
}

void TNahledParametru::ObnovNahled() {
    if (ParametryGL.Casovac_Bezi) {
        // This may run inside the timer's own timeout signal, so the timer is deleted later rather
        // than destroyed while it is still emitting.
        if (ParametryGL.Casovac) ParametryGL.Casovac->deleteLater();
        ParametryGL.Casovac = nullptr;
        ParametryGL.Casovac_Bezi = false;
    }
    // Before the page was ever shown there is no context of ours to draw into.
    if (!isVisible()) return;
    update();
}

void TNahledParametru::initializeGL() {
    ParametryGL.InitGL = true;
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { UvolniGL(); });
}

void TNahledParametru::InicializujGL() {
    ZrusFontGL();
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    pismo_.vytvor();
}

void TNahledParametru::ZrusFontGL() {
    pismo_.uvolni();
}

// Releasing the font needs its context current, so this runs both from the destructor, before the
// base class drops the context, and on aboutToBeDestroyed. A widget that never got a context has
// nothing to release.
void TNahledParametru::UvolniGL() {
    if (!context()) return;
    makeCurrent();
    ZrusFontGL();
    doneCurrent();
}

void TNahledParametru::paintGL() {
    if (ParametryGL.InitGL) {
        InicializujGL();
        ParametryGL.InitGL = false;
    }
    ++kresleni_;
    MalujNahled();
}

void TNahledParametru::text(const QString& t, float x, float y, float z) {
    if (!pismo_.jeVytvoreno() || t.isEmpty()) return;
    // The raster position latches the current colour, so callers must set glColor before calling
    // text().
    glRasterPos3f(x, y, z);
    pismo_.vypis(t);
}

void TNahledParametru::MalujNahled() {
    // A painter used on the widget may have left its own state bound.
    const qreal dpr = devicePixelRatioF();
    // The viewport is in physical pixels: a width of 300 at a ratio of 1.5 gives 450.
    glViewport(0, 0, int(width() * dpr), int(height() * dpr));
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(1, 1, 1, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const ParametryGL_Rec& g = ParametryGL;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom MAXY, top MINY: y grows downwards on the screen.
    glOrtho(g.MINX, g.MAXX, g.MAXY, g.MINY, 100, -100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glColor3f(1, 0, 0);
    glLineWidth(1);
    glBegin(GL_LINES);
    glVertex3f(g.MINX + 10, g.MINY + 30, 0);
    glVertex3f(g.MINX + 30, g.MINY + 30, 0);
    glVertex3f(g.MINX + 20, g.MINY + 15, 0);
    glVertex3f(g.MINX + 20, g.MINY + 45, 0);
    glEnd();
    glColor3f(0, 0, 0);
    text(QStringLiteral("+x"), g.MINX + 32, g.MINY + 33, 5);
    text(QStringLiteral("-x"), g.MINX + 5, g.MINY + 33, 5);
    text(QStringLiteral("+y"), g.MINX + 18, g.MINY + 55, 5);
    text(QStringLiteral("-y"), g.MINX + 18, g.MINY + 10, 5);

    const std::vector<parametry::RadekTaktu>& radky = radky_();
    glColor3f(0, 0.5f, 1);
    for (const auto& r : radky) {
        // The offset is the box centre: 100, 50 gives a box from 92 to 108 and from 25 to 75.
        const float x = r.OffsetX, y = r.OffsetY;
        glBegin(GL_QUADS);
        glVertex3f(x - 8, y - 25, 10);
        glVertex3f(x + 8, y - 25, 10);
        glVertex3f(x + 8, y + 25, 10);
        glVertex3f(x - 8, y + 25, 10);
        glEnd();
    }
    for (const auto& r : radky) {
        const float x = r.OffsetX, y = r.OffsetY;
        glColor3f(0, 0, 0);
        text(r.Cislo, x - 8, y - 12, 5);
        text(parametry::textCisla(r.Uhel), x - 2, y + 5, 5);
        if (r.Uhel != 0) {
            float dx = 0, dy = 0;
            // The line starts at the centre, so 40 reaches 15 past the box edge in y, and 15
            // reaches 7 past it in x. Any other Smer draws no line.
            if (r.Smer == QLatin1String("+y")) dy = 40;
            else if (r.Smer == QLatin1String("-y")) dy = -40;
            else if (r.Smer == QLatin1String("+x")) dx = 15;
            else if (r.Smer == QLatin1String("-x")) dx = -15;
            if (dx != 0 || dy != 0) {
                glColor3f(0, 0.5f, 1);
                glLineWidth(2);
                glBegin(GL_LINES);
                glVertex3f(x, y, 8);
                glVertex3f(x + dx, y + dy, 10);
                glEnd();
                glLineWidth(1);
            }
        }
    }
    glFlush();
}
