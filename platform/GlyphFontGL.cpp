#include "GlyphFontGL.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>
#include <GL/gl.h>

uint32_t vytvorGlyphyGL(const QFont& font, int prvni, int pocet) {
    const GLuint base = glGenLists(pocet);
    if (base == 0) return 0;
    QFont f(font);
    f.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(f);
    const int vyska = fm.ascent() + fm.descent();
    for (int c = prvni; c < prvni + pocet; ++c) {
        const QChar ch(c);
        const int posun = std::max(1, fm.horizontalAdvance(ch));
        const int sirka = posun + 2;
        QImage img(sirka, std::max(1, vyska), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        if (ch.isPrint()) {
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
        glNewList(base + GLuint(c - prvni), GL_COMPILE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glBitmap(sirka, img.height(), 0, float(fm.descent()), float(posun), 0, bity.data());
        glEndList();
    }
    return base;
}
