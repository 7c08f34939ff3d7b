/*
 * Paints a splash with a title, HTML items and a progress bar, and offers the same items and
 * percentage to assistive tools. The setters store their value and ask for a repaint; changes to
 * the items or the visible bar's position are also announced. Painted texts are numbered with the
 * items first and the bar after them. One layout, computed afresh from the current state by
 * rozvrh, serves both the painting and the reported rectangles.
 */
#include "ProgressSplash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>

QString htmlBarvy(const QString& text) {
    static const std::pair<const char*, const char*> barvy[] = {
        {"clBlack", "#000000"}, {"clMaroon", "#800000"}, {"clGreen", "#008000"}, {"clOlive", "#808000"},
        {"clNavy", "#000080"},  {"clPurple", "#800080"}, {"clTeal", "#008080"},  {"clGray", "#808080"},
        {"clSilver", "#c0c0c0"}, {"clRed", "#ff0000"},   {"clLime", "#00ff00"},  {"clYellow", "#ffff00"},
        {"clBlue", "#0000ff"},  {"clFuchsia", "#ff00ff"}, {"clAqua", "#00ffff"}, {"clWhite", "#ffffff"}};
    QString t = text;
    // Names are replaced wherever they stand, in the visible words as well as in the attributes.
    // None is the beginning of another, so their order does not matter.
    for (const auto& [jmeno, html] : barvy)
        t.replace(QLatin1String(jmeno), QLatin1String(html), Qt::CaseInsensitive);
    return t;
}

TProgressSplash::TProgressSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Showing the splash leaves the active window active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(sizeHint());
}

bool TProgressSplash::loadPicture(const QString& path) {
    QPixmap p;
    if (!p.load(path)) {
        // A failed load also drops the earlier picture, and the size goes back to that of the
        // plain ground.
        picture_ = QPixmap();
        resize(sizeHint());
        return false;
    }
    picture_ = p;
    resize(sizeHint());
    return true;
}

void TProgressSplash::setTitle(const QString& title) {
    title_ = title;
    // Not shown on the frameless window, but what the tools announce it by.
    setWindowTitle(title);
    update();
}

void TProgressSplash::clearItems() {
    items_.clear();
    update();
}

void TProgressSplash::addItem(const QString& text) {
    items_ << text;
    update();
    // Sent once the list holds the item, since a listener may ask for its text by this index.
    paintedTextChanged(this, int(items_.size()) - 1);
}

void TProgressSplash::setProgressVisible(bool on) {
    progressVisible_ = on;
    update();
}

void TProgressSplash::setProgress(int position) {
    const int p = std::clamp(position, 0, 100);
    // Long operations may report the same percentage many times; a repeat costs no repaint or
    // announcement.
    if (p == position_) return;
    position_ = p;
    update();
    // The bar's index is the number of items, so it moves up by one with each item added.
    if (progressVisible_) paintedTextChanged(this, int(items_.size()));
}

int TProgressSplash::paintedTextCount() const { return int(items_.size()) + (progressVisible_ ? 1 : 0); }

QString TProgressSplash::paintedText(int i) const {
    if (i >= 0 && i < items_.size()) {
        // The items are a little HTML.
        QTextDocument d;
        d.setHtml(htmlBarvy(items_[i]));
        return d.toPlainText();
    }
    // Any index that is not an item's stands for the bar.
    return QString::number(position_) + QLatin1Char('%');
}

QRect TProgressSplash::paintedTextRect(int i) const {
    const Rozvrh r = rozvrh();
    return i >= 0 && size_t(i) < r.polozky.size() ? r.polozky[size_t(i)] : r.pruh;
}

QAccessible::Role TProgressSplash::paintedTextRole(int i) const {
    return i < items_.size() ? QAccessible::StaticText : QAccessible::ProgressBar;
}

QFont TProgressSplash::pismo() const { return QFont(QStringLiteral("Arial"), 12, QFont::Bold); }

// Places title and items downwards from the top and the bar upwards from the bottom edge. With a
// line of 20 pixels the title starts at 12 and the first item at 12 + 20 + 4 = 36; without a title
// the first item starts at 12.
TProgressSplash::Rozvrh TProgressSplash::rozvrh() const {
    Rozvrh r;
    const QFont f = pismo();
    const int line = QFontMetrics(f).height() + 2;
    int y = 12;
    if (!title_.isEmpty()) {
        r.titul = QRect(12, y, width() - 24, line);
        y += line + 4;
    }
    for (const QString& s : items_) {
        QTextDocument d;
        d.setDefaultFont(f);
        d.setHtml(QStringLiteral("<body>") + htmlBarvy(s) + QStringLiteral("</body>"));
        d.setTextWidth(width() - 24);
        // An item that wraps takes its full height and pushes the next ones down; a short one
        // still gets a whole line.
        const int h = std::max(line, static_cast<int>(d.size().height()));
        r.polozky.push_back(QRect(12, y, width() - 24, h));
        y += h;
    }
    if (progressVisible_) r.pruh = QRect(12, height() - 12 - line - 4, width() - 24, line + 4);
    return r;
}

QSize TProgressSplash::sizeHint() const {
    // A small picture does not shrink the window below 420 x 260: one of 300 x 400 gives 420 x
    // 400.
    if (!picture_.isNull()) return picture_.size().expandedTo(QSize(420, 260));
    return QSize(480, 300);
}

void TProgressSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Office 2003 blue as the ground under the picture.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xe3, 0xef, 0xff));
    g.setColorAt(1, QColor(0x9e, 0xbf, 0xeb));
    p.fillRect(rect(), g);
    if (!picture_.isNull()) p.drawPixmap((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);

    const QFont f = pismo();
    p.setFont(f);
    // The picture is dark; the plain ground light.
    p.setPen(picture_.isNull() ? QColor(Qt::black) : QColor(Qt::white));
    const Rozvrh r = rozvrh();
    if (!title_.isEmpty()) p.drawText(r.titul, Qt::AlignLeft | Qt::AlignVCenter, title_);
    for (int i = 0; i < items_.size(); ++i) {
        // List items carry a little HTML with the platform's colour names.
        QTextDocument d;
        // Font and text width must match those in rozvrh, or the text would wrap differently from
        // the rectangle measured for it.
        d.setDefaultFont(f);
        // HTML text does not take the painter's pen, so its colour is passed on as a style; this
        // must be set before setHtml to have effect.
        d.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(p.pen().color().name()));
        d.setHtml(QStringLiteral("<body>") + htmlBarvy(items_[i]) + QStringLiteral("</body>"));
        d.setTextWidth(width() - 24);
        p.save();
        // The document draws from its own origin, so the painter is moved to the item and restored
        // afterwards.
        p.translate(r.polozky[size_t(i)].topLeft());
        d.drawContents(&p);
        p.restore();
    }
    if (progressVisible_) {
        const QRect bar = r.pruh;
        p.setPen(Qt::darkGray);
        p.setBrush(QColor(255, 255, 255, 200));
        // A one-pixel outline reaches one pixel beyond its rectangle at the right and bottom,
        // hence the -1.
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        // The fill stays inside the frame: a bar 456 wide at 50 % fills 454 * 50 / 100 = 227
        // pixels.
        const int w = (bar.width() - 2) * position_ / 100;
        // Red at 0 %, green at 100 %.
        const QColor c(255 * (100 - position_) / 100, 190 * position_ / 100, 0);
        p.fillRect(QRect(bar.left() + 1, bar.top() + 1, w, bar.height() - 2), c);
        p.setPen(Qt::black);
        p.drawText(bar, Qt::AlignCenter, QString::number(position_) + QLatin1Char('%'));
    }
    p.setPen(Qt::darkBlue);
    // Without this the bar's translucent white brush would fill the whole window over what has
    // been painted.
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
