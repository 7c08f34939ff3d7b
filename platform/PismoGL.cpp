/*
 * Builds a panel's label glyphs and frees them with its context current, either on request or when
 * that context is about to go.
 */
#include "PismoGL.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

QFont pismoPopisku(int pixelSize) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

void vypisTextGL(GlyphFontGL* pismo, QStringView text) {
    if (pismo) pismo->vypis(text);
}

void PismoPaneluGL::vytvor(QOpenGLWidget* panel) {
    pismo_.vytvor();
    QObject::connect(panel->context(), &QOpenGLContext::aboutToBeDestroyed, panel, [this, panel] {
        panel->makeCurrent();
        pismo_.uvolni();
        // A direct call runs while the context still exists; a queued one would come too late.
        panel->doneCurrent();
    }, Qt::DirectConnection);
}

void PismoPaneluGL::uvolni(QOpenGLWidget* panel) {
    if (!panel->context()) return;
    panel->makeCurrent();
    pismo_.uvolni();
    panel->doneCurrent();
}
