#include "GlyphFontGL.h"

#include <QFontMetrics>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <algorithm>
#include <GL/gl.h>

namespace {

constexpr char32_t kPrvni = 32, kPosledni = 127;
constexpr int kPocet = int(kPosledni - kPrvni + 1);

// Compiles the bitmap glyph of `znak` into `seznam`. The bitmap covers the font's line
// box (ascent + descent) from the pen to two pixels past the advance. With `celyTvar` it
// grows to whatever ink lies outside that box: the carons and acutes over capitals reach
// above the ascent. The ASCII glyphs keep the bare line box they were always drawn with.
void sestavGlyf(const QFont& f, const QFontMetrics& fm, char32_t znak, GLuint seznam, bool celyTvar) {
    const QString s = QString::fromUcs4(&znak, 1);
    const int ascent = fm.ascent();
    const int vyska = std::max(1, fm.ascent() + fm.descent());
    const int posun = std::max(1, fm.horizontalAdvance(s));
    const int sirka = posun + 2;
    // The pen stands at (m, m + ascent) of a scratch image with a margin m around the box.
    const int m = celyTvar ? vyska : 0;
    QImage img(sirka + 2 * m, vyska + 2 * m, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    if (QChar::isPrint(znak)) {
        QPainter p(&img);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(m, m + ascent, s);
    }
    auto inkoust = [&img](int x, int y) { return qAlpha(img.pixel(x, y)) > 127; };
    QRect box(m, m, sirka, vyska);
    if (celyTvar) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (inkoust(x, y)) box |= QRect(x, y, 1, 1);
    }
    // glBitmap rows run from the bottom, each padded to whole bytes.
    const int radek = (box.width() + 7) / 8;
    std::vector<GLubyte> bity(size_t(radek) * size_t(box.height()), 0);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const int r = box.bottom() - y;
        for (int x = box.left(); x <= box.right(); ++x)
            if (inkoust(x, y)) {
                const int c = x - box.left();
                bity[size_t(r * radek + c / 8)] |= GLubyte(0x80 >> (c % 8));
            }
    }
    // The bitmap is unpacked when the list is compiled: tightly packed rows, whatever
    // the caller's pixel-store state is.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glNewList(seznam, GL_COMPILE);
    glBitmap(box.width(), box.height(), float(m - box.left()), float(box.bottom() + 1 - (m + ascent)), float(posun),
             0, bity.data());
    glEndList();
    glPopClientAttrib();
}

}  // namespace

GlyphFontGL::GlyphFontGL(const QFont& font) : font_(font) { font_.setStyleStrategy(QFont::NoAntialias); }

bool GlyphFontGL::vytvor() {
    // Lists of an earlier context went with it (or were freed by uvolni while it was current).
    base_ = 0;
    dalsi_.clear();
    const GLuint base = glGenLists(kPocet);
    if (base == 0) return false;
    const QFontMetrics fm(font_);
    for (char32_t c = kPrvni; c <= kPosledni; ++c) sestavGlyf(font_, fm, c, base + GLuint(c - kPrvni), false);
    sestaveni_ += kPocet;
    base_ = base;
    return true;
}

void GlyphFontGL::uvolni() {
    if (QOpenGLContext::currentContext()) {
        if (base_ != 0) glDeleteLists(base_, kPocet);
        for (const uint32_t l : std::as_const(dalsi_))
            if (l != 0) glDeleteLists(l, 1);
    }
    base_ = 0;
    dalsi_.clear();
}

uint32_t GlyphFontGL::glyf(char32_t znak) {
    const auto it = dalsi_.constFind(znak);
    if (it != dalsi_.cend()) return *it;
    GLuint l = 0;
    // A character without a shape (a control or format character) is remembered as nothing.
    if (QChar::isPrint(znak) && (l = glGenLists(1)) != 0) {
        sestavGlyf(font_, QFontMetrics(font_), znak, l, true);
        ++sestaveni_;
    }
    dalsi_.insert(znak, l);
    return l;
}

void GlyphFontGL::vypis(QStringView text) {
    if (base_ == 0) return;
    seznamy_.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            continue;  // half of a pair: no character
        }
        if (c == u'\r' || c == u'\n') {
            // A label is one line: a line break (CR, LF or CR LF) of a multi-line note
            // keeps its words apart as one space.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            seznamy_.push_back(base_);
            continue;
        }
        if (c < kPrvni) continue;
        if (c <= kPosledni) {
            seznamy_.push_back(base_ + (c - kPrvni));
        } else if (const uint32_t l = glyf(c)) {
            seznamy_.push_back(l);
        }
    }
    if (seznamy_.empty()) return;
    glPushAttrib(GL_LIST_BIT);
    glListBase(0);
    glCallLists(GLsizei(seznamy_.size()), GL_UNSIGNED_INT, seznamy_.data());
    glPopAttrib();
}
