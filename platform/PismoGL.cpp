#include "PismoGL.h"

#include <QFont>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <GL/gl.h>

#include "GlyphFontGL.h"

uint32_t vytvorPismoGL(int pixelSize) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return vytvorGlyphyGL(f, 32, 96);
}

void uvolniPismoGL(uint32_t base) {
    if (base != 0) glDeleteLists(base, 96);
}

void vypisTextGL(uint32_t base, const QString& text) {
    if (base == 0) return;
    for (QChar ch : text) {
        const ushort c = ch.unicode();
        if (c >= 32 && c <= 127) glCallList(base - 32 + c);
    }
}

void PismoPaneluGL::vytvor(QOpenGLWidget* panel) {
    base_ = vytvorPismoGL(pixelSize_);
    QObject::connect(panel->context(), &QOpenGLContext::aboutToBeDestroyed, panel, [this, panel] {
        panel->makeCurrent();
        uvolniVKontextu();
        panel->doneCurrent();
    }, Qt::DirectConnection);
}

void PismoPaneluGL::uvolni(QOpenGLWidget* panel) {
    if (!panel->context()) return;
    panel->makeCurrent();
    uvolniVKontextu();
    panel->doneCurrent();
}

void PismoPaneluGL::uvolniVKontextu() {
    if (QOpenGLContext::currentContext()) uvolniPismoGL(base_);
    base_ = 0;
}
