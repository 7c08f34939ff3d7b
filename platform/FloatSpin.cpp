#include "FloatSpin.h"

#include "NumberText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

// ------------------------------------------------------------------ TFTimerSpeedButton

TFTimerSpeedButton::TFTimerSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TFTimerSpeedButton::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    update();
}

void TFTimerSpeedButton::mousePressEvent(QMouseEvent* e) {
    QAbstractButton::mousePressEvent(e);
    held_ = e->button() == Qt::LeftButton;
    if (TimeBtnState & tbAllowTimer) {
        if (!timer_) {
            timer_ = new QTimer(this);
            connect(timer_, &QTimer::timeout, this, &TFTimerSpeedButton::TimerExpired);
        }
        timer_->setInterval(400);
        timer_->start();
    }
}

void TFTimerSpeedButton::mouseReleaseEvent(QMouseEvent* e) {
    held_ = false;
    QAbstractButton::mouseReleaseEvent(e);
    if (timer_) timer_->stop();
}

void TFTimerSpeedButton::TimerExpired() {
    if (timer_) timer_->setInterval(100);
    // Still held: the button is drawn down and its press grabbed the mouse.
    if (held_ && isDown()) {
        try {
            emit clicked(isChecked());
        } catch (...) {
            if (timer_) timer_->stop();
            throw;
        }
    }
}

void TFTimerSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);
    const int shift = isDown() ? 1 : 0;
    if (!glyph_.isNull()) {
        const QPoint at((width() - glyph_.width()) / 2 + shift, (height() - glyph_.height()) / 2 + shift);
        if (isEnabled()) {
            p.drawPixmap(at, glyph_);
        } else {
            p.setOpacity(0.4);
            p.drawPixmap(at, glyph_);
            p.setOpacity(1.0);
        }
    }
    if (TimeBtnState & tbFocusRect) {
        QRect r = rect().adjusted(3, 3, -3, -3).translated(shift, shift);
        QStyleOptionFocusRect fo;
        fo.initFrom(this);
        fo.rect = r;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
    }
}

// ------------------------------------------------------------------ TFloatSpinButton

QPixmap TFloatSpinButton::builtInGlyph(bool up) {
    // Black triangle 1, 3, 5, 7 pixels wide on rows 2 .. 5 of a 9 x 6 picture.
    QImage img(9, 6, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int k = 0; k < 4; ++k) {
        const int row = up ? 2 + k : 5 - k;
        const int half = k;
        for (int x = 4 - half; x <= 4 + half; ++x) img.setPixel(x, row, qRgb(0, 0, 0));
    }
    return QPixmap::fromImage(img);
}

TFloatSpinButton::TFloatSpinButton(QWidget* parent) : QWidget(parent) {
    up_ = new TFTimerSpeedButton(this);
    down_ = new TFTimerSpeedButton(this);
    for (TFTimerSpeedButton* b : {up_, down_}) {
        b->TimeBtnState = TFTimerSpeedButton::tbAllowTimer;
        b->setVisible(true);
        b->setEnabled(true);
        connect(b, &QAbstractButton::clicked, this, [this, b] { btnClick(b); });
        connect(b, &QAbstractButton::pressed, this, [this, b] { btnMouseDown(b); });
    }
    setUpGlyph(QPixmap());
    setDownGlyph(QPixmap());
    setFocusPolicy(Qt::NoFocus);  // not a tab stop
    setMinimumWidth(15);
    resize(20, 25);
    adjustSize(20, 25);
    focused_ = up_;
}

void TFloatSpinButton::setUpGlyph(const QPixmap& p) {
    if (p.isNull()) {
        up_->setGlyph(builtInGlyph(true));
        up_->NumGlyphs = 1;
    } else {
        up_->setGlyph(p);
    }
}

void TFloatSpinButton::setDownGlyph(const QPixmap& p) {
    if (p.isNull()) {
        down_->setGlyph(builtInGlyph(false));
        down_->NumGlyphs = 1;
    } else {
        down_->setGlyph(p);
    }
}

void TFloatSpinButton::adjustSize(int w, int h) {
    w = std::max(w, 15);
    const int half = h / 2;
    up_->setGeometry(0, 0, w, half);
    // The down arrow overlaps the up arrow by one pixel.
    down_->setGeometry(0, half - 1, w, h - half + 1);
}

void TFloatSpinButton::resizeEvent(QResizeEvent*) {
    const int w = std::max(width(), 15);
    adjustSize(w, height());
    if (w != width()) resize(w, height());
}

void TFloatSpinButton::btnClick(TFTimerSpeedButton* b) {
    if (b == up_)
        emit OnUpClick(this);
    else
        emit OnDownClick(this);
}

void TFloatSpinButton::btnMouseDown(TFTimerSpeedButton* b) {
    setFocusBtn(b);
    QWidget* fc = FocusControl.data();
    if (fc && fc->isEnabled() && fc->focusPolicy() != Qt::NoFocus && !fc->hasFocus()) {
        fc->setFocus(Qt::MouseFocusReason);
    } else if (focusPolicy() != Qt::NoFocus && !hasFocus() && isEnabled()) {
        setFocus(Qt::MouseFocusReason);
    }
}

void TFloatSpinButton::setFocusBtn(TFTimerSpeedButton* b) {
    if (focusPolicy() == Qt::NoFocus || !isEnabled() || b == focused_) return;
    focused_->TimeBtnState &= ~TFTimerSpeedButton::tbFocusRect;
    focused_->update();
    focused_ = b;
    if (hasFocus()) {
        focused_->TimeBtnState |= TFTimerSpeedButton::tbFocusRect;
        update();
        focused_->update();
    }
}

void TFloatSpinButton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Up:
            setFocusBtn(up_);
            up_->click();
            break;
        case Qt::Key_Down:
            setFocusBtn(down_);
            down_->click();
            break;
        case Qt::Key_Space:
            focused_->click();
            break;
        default:
            QWidget::keyPressEvent(e);
    }
}

void TFloatSpinButton::focusInEvent(QFocusEvent* e) {
    focused_->TimeBtnState |= TFTimerSpeedButton::tbFocusRect;
    focused_->update();
    QWidget::focusInEvent(e);
}

void TFloatSpinButton::focusOutEvent(QFocusEvent* e) {
    focused_->TimeBtnState &= ~TFTimerSpeedButton::tbFocusRect;
    focused_->update();
    QWidget::focusOutEvent(e);
}

// ------------------------------------------------------------------ TFloatSpinEdit

TFloatSpinEdit::TFloatSpinEdit(QWidget* parent) : QLineEdit(parent), locale_(QLocale()) {
    locale_.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    button_ = new TFloatSpinButton(this);
    button_->resize(15, 17);
    button_->setVisible(true);
    button_->FocusControl = this;
    connect(button_, &TFloatSpinButton::OnUpClick, this, [this] { StepUp(); });
    connect(button_, &TFloatSpinButton::OnDownClick, this, [this] { StepDown(); });
    // A text the program puts in while the user is elsewhere is the value held.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!hasFocus() && numtext::parse(t)) lastText_ = t;
    });
    setText(QStringLiteral("0"));
    lastText_ = text();
    setMinimumHeight(minimumEditHeight());
    setEditRect();
}

void TFloatSpinEdit::setNumberLocale(const QLocale& l) {
    locale_ = l;
    locale_.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
}

double TFloatSpinEdit::CheckValue(double v) const {
    if (MaxValue != MinValue) {
        if (v < MinValue) return MinValue;
        if (v > MaxValue) return MaxValue;
    }
    return v;
}

double TFloatSpinEdit::valueOf(const QString& t, int depth) const {
    if (!exactText_.isNull() && t == exactText_) return exact_;
    if (const std::optional<double> v = numtext::parse(t)) return CheckValue(*v);
    // No number: the value held before; the box's start when that is gone too.
    if (depth == 0) return valueOf(lastText_, 1);
    return CheckValue(0);
}

double TFloatSpinEdit::ReadValue() const { return valueOf(text()); }

void TFloatSpinEdit::WriteValue(double v) { setStoredValue(CheckValue(v)); }

void TFloatSpinEdit::setStoredValue(double v) {
    exactText_ = numtext::show(v, Decimals, locale_);
    // A single-precision value is kept as the decimal its text says (0.6f as 0.6, not
    // 0.60000002), which narrows back to the same float: limits computed from it stay clean.
    const std::optional<double> d = numtext::parse(exactText_);
    const bool jednoducha = std::fabs(v) <= double(std::numeric_limits<float>::max()) && double(float(v)) == v;
    exact_ = jednoducha && d && float(*d) == float(v) ? *d : v;
    setText(exactText_);
    lastText_ = exactText_;
}

void TFloatSpinEdit::commitEntry() {
    const QString t = text();
    const bool jeNastavena = !exactText_.isNull();
    if (jeNastavena && t == exactText_) {  // the value set, untouched
        lastText_ = t;
        return;
    }
    QString n = t;
    std::optional<double> v = numtext::parse(t);
    if (!v) {  // no number (an emptied box): the value held before
        n = lastText_;
        v = numtext::parse(n);
    }
    if (jeNastavena && n == exactText_) {
        // back to the value set, as it was
    } else if (!v) {
        n = numtext::show(CheckValue(0), Decimals, locale_);
    } else if (CheckValue(*v) != *v) {
        n = numtext::show(CheckValue(*v), Decimals, locale_);
    }
    if (n != t) {
        setText(n);
        beep();
    }
    lastText_ = text();
}

bool TFloatSpinEdit::CharAllowed(QChar c) const {
    const char16_t u = c.unicode();
    // Either decimal separator, whatever the locale: a Czech user types both.
    bool ok = u == u'+' || u == u'-' || (u >= u'0' && u <= u'9') || u == u'.' || u == u',';
    if (!ok) ok = u < 32 && u != 13;
    if (ok && !EditorEnabled && (u >= 32 || u == 8)) ok = false;
    return ok;
}

QString TFloatSpinEdit::withInserted(const QString& ins) const {
    QString t = text();
    int pos = cursorPosition();
    if (hasSelectedText()) {
        pos = selectionStart();
        t.remove(pos, selectedText().size());
    }
    t.insert(pos, ins);
    return t;
}

bool TFloatSpinEdit::takesInsert(const QString& ins) const {
    return numtext::typed(withInserted(ins), Decimals) != numtext::Entry::Invalid;
}

void TFloatSpinEdit::beep() {
    QApplication::beep();
    emit beeped();
}

void TFloatSpinEdit::StepUp() {
    if (isReadOnly())
        beep();
    else
        WriteValue(Value() + Increment);
}

void TFloatSpinEdit::StepDown() {
    if (isReadOnly())
        beep();
    else
        WriteValue(Value() - Increment);
}

void TFloatSpinEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Up) {
        StepUp();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Down) {
        StepDown();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The entry ends before the dialog's default button or the grid takes it.
        commitEntry();
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        // A pasted text is taken only when it could have been typed.
        const QString p = QApplication::clipboard()->text().trimmed();
        if (!editingAllowed() || !takesInsert(p)) {
            beep();
            return;
        }
        insert(p);
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        if (editingAllowed()) QLineEdit::keyPressEvent(e);
        return;
    }
    // Shortcuts with Ctrl (copy, select all, undo) are not characters.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Keys that edit by character: backspace is code 8, the text keys their characters.
    QString t = e->text();
    if (e->key() == Qt::Key_Backspace) t = QString(QChar(8));
    if (!t.isEmpty()) {
        for (QChar c : t) {
            if (!CharAllowed(c)) {
                beep();
                return;
            }
        }
        // The box holds its decimals while they are typed: a digit too many is refused.
        if (t.at(0).unicode() >= 32 && !takesInsert(t)) {
            beep();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TFloatSpinEdit::focusInEvent(QFocusEvent* e) {
    const bool leftDown = QApplication::mouseButtons() & Qt::LeftButton;
    QLineEdit::focusInEvent(e);
    if (numtext::parse(text())) lastText_ = text();
    if (AutoSelect && !(leftDown && underMouse())) selectAll();
}

void TFloatSpinEdit::focusOutEvent(QFocusEvent* e) {
    // A context menu takes the focus for a moment only.
    if (e->reason() != Qt::PopupFocusReason) commitEntry();
    QLineEdit::focusOutEvent(e);
}

int TFloatSpinEdit::minimumEditHeight() const {
    const int s = QFontMetrics(QApplication::font()).height();
    const int f = fontMetrics().height();
    constexpr int border = 1;
    return f + std::min(s, f) / 4 + 4 * border + 2;
}

void TFloatSpinEdit::setEditRect() {
    // Text never runs under the arrows.
    setTextMargins(0, 0, button_->width() + 2, 0);
}

void TFloatSpinEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    if (height() < minimumEditHeight()) {
        resize(width(), minimumEditHeight());
        return;
    }
    const int bw = button_->width();
    button_->setGeometry(width() - bw - 3, 2, bw, height() - 5);
    setEditRect();
}

void TFloatSpinEdit::changeEvent(QEvent* e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange) setMinimumHeight(minimumEditHeight());
}

void TFloatSpinEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    if (!editingAllowed()) {
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String("edit-paste") || a->objectName() == QLatin1String("edit-cut"))
                a->setEnabled(false);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TFloatSpinEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the selection on X11.
    if (e->button() == Qt::MiddleButton && !editingAllowed()) return;
    QLineEdit::mouseReleaseEvent(e);
}
