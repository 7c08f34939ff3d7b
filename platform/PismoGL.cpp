#include "PismoGL.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <algorithm>
#include <vector>
#include <GL/gl.h>

uint32_t vytvorPismoGL(int pixelSize) {
    const GLuint base = glGenLists(96);
    if (base == 0) return 0;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(f);
    const int vyska = fm.ascent() + fm.descent();
    for (int c = 32; c < 128; ++c) {
        const QChar ch(c);
        const int posun = std::max(1, fm.horizontalAdvance(ch));
        const int sirka = posun + 2;
        QImage img(sirka, std::max(1, vyska), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(0, fm.ascent(), QString(ch));
        }
        // glBitmap rows run from the bottom, each padded to whole bytes.
        const int radek = (sirka + 7) / 8;
        std::vector<GLubyte> bity(size_t(radek * img.height()), 0);
        for (int y = 0; y < img.height(); ++y) {
            const int r = img.height() - 1 - y;
            for (int x = 0; x < sirka; ++x)
                if (qAlpha(img.pixel(x, y)) > 127) bity[size_t(r * radek + x / 8)] |= GLubyte(0x80 >> (x % 8));
        }
        glNewList(base + GLuint(c - 32), GL_COMPILE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glBitmap(sirka, img.height(), 0, float(fm.descent()), float(posun), 0, bity.data());
        glEndList();
    }
    return base;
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
