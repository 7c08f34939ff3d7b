#include "FloatSpin.h"

#include "CharacterFilter.h"
#include "NumberText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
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
    // What assistive tools read of the arrows.
    up_->setAccessibleName(QStringLiteral("Zvýšit"));
    down_->setAccessibleName(QStringLiteral("Snížit"));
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

// ------------------------------------------------------------------ FloatSpinRule

FloatSpinRule::FloatSpinRule(TFloatSpinEdit* box) : QValidator(box), box_(box) {}

QValidator::State FloatSpinRule::validate(QString& input, int&) const {
    // The minus sign U+2212 is "-" by every road (keys, a paste, the program's or an
    // assistive tool's text): the box holds and shows "-".
    if (input.contains(numtext::kMinusSign)) input.replace(numtext::kMinusSign, QLatin1Char('-'));
    // Keys are judged as they come.
    if (box_->keys_) return box_->judge(input);
    // The box's own end of an entry.
    if (box_->normalising_) return Acceptable;
    // A box that is disabled, read-only or edited by its arrows only takes no text from
    // another road (an assistive tool's set or insert): only the text it holds.
    if (!box_->heldText(input) && !(box_->isEnabled() && box_->editingAllowed())) return Invalid;
    // A whole text judged before it is set (an assistive tool's, whichever way it edits;
    // the program's setText and a paste are judged after the change): it is an entry, also
    // when empty.
    if (input != box_->text()) {
        box_->outsideText_ = input;
        box_->outsidePending_ = true;
    }
    // Any other road's text comes whole: the box takes it and ends its entry at once, as a
    // typed entry ends, rather than the road dropping it without a word.
    return Acceptable;
}

void FloatSpinRule::fixup(QString& input) const { input = box_->entryText(input); }

// ------------------------------------------------------------------ TFloatSpinEdit

namespace {

// The decimals typed after the separator of a number's text.
int typedDecimals(const QString& t) {
    int sep = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')) {
            sep = i;
            break;
        }
    }
    if (sep < 0) return 0;
    int n = 0;
    for (int i = sep + 1; i < t.size() && t[i].isDigit(); ++i) ++n;
    return n;
}

// The number of a text as the box reads it: only what can be typed (sign, digits, one
// separator, blanks around), so "25e-1" set by any road is refused as typed it is.
std::optional<double> cisloVBoxu(const QString& t) {
    if (numtext::typed(QString(t).trimmed(), -1) != numtext::Entry::Number) return std::nullopt;
    return numtext::parse(t);
}

QString desetinnych(int n) {
    if (n == 1) return QStringLiteral("1 desetinné místo");
    if (n >= 2 && n <= 4) return QStringLiteral("%1 desetinná místa").arg(n);
    return QStringLiteral("%1 desetinných míst").arg(n);
}

}  // namespace

TFloatSpinEdit::TFloatSpinEdit(QWidget* parent) : QLineEdit(parent), locale_(QLocale()) {
    locale_.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    button_ = new TFloatSpinButton(this);
    button_->resize(15, 17);
    button_->setVisible(true);
    button_->FocusControl = this;
    connect(button_, &TFloatSpinButton::OnUpClick, this, [this] { StepUp(); });
    connect(button_, &TFloatSpinButton::OnDownClick, this, [this] { StepDown(); });
    rule_ = new FloatSpinRule(this);
    setValidator(rule_);
    // A text put in by the program (or an assistive tool) rather than edited by the user is
    // the text held when it is empty or a number the box takes as it is; any other text is
    // an entry that ends as typed ones do (setHeldText holds a file's text whatever it is).
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        outsideChange_ = outsidePending_ && t == outsideText_ && !normalising_;
        outsidePending_ = false;
        if (normalising_) return;
        if (isModified()) {
            // An emptying that no key made (the program's clear()) is the program's too;
            // a user's edit said so just before (textEdited).
            programCleared_ = t.isEmpty() && !userEdit_;
            if (programCleared_) lastText_ = t;
            userEdit_ = false;
            return;
        }
        userEdit_ = false;
        // A number the box takes as it is, in the box's own form (its separator), is held;
        // any other text is an entry, which ends in the text held when it is refused.
        // An assistive tool's empty text is an emptied box, which goes back to its value
        // as one emptied by keys does.
        if ((t.isEmpty() && !outsideChange_) || (judge(t) == QValidator::Acceptable && entryText(t) == t)) {
            programCleared_ = false;
            lastText_ = t;
        }
    });
    // A text that did not come by keys ends its entry at once while the box has no focus
    // (nothing would end it later: the save would store another value than the one
    // shown), and also with the focus when no number can be typed from it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (normalising_ || keys_) return;
        if (!heldText(t)) {
            if (!hasFocus() || judge(t) == QValidator::Invalid) endEntryAtOnce();
            return;
        }
        // A number the box takes as it is ends its entry as well: who listens for the end
        // of an entry (a box that shows what it stores) hears of it.
        if (!hasFocus() && !t.isEmpty()) announceEnd();
    });
    connect(this, &QLineEdit::textEdited, this, [this] { userEdit_ = true; });
    setText(QStringLiteral("0"));
    lastText_ = text();
    setMinimumHeight(minimumEditHeight());
    setEditRect();
}

double TFloatSpinEdit::CheckValue(double v) const {
    if (MaxValue != MinValue) {
        if (v < MinValue) return MinValue;
        if (v > MaxValue) return MaxValue;
    }
    return v;
}

QString TFloatSpinEdit::entryText(const QString& t) const {
    if (heldText(t)) return t;
    const std::optional<double> v = cisloVBoxu(t);
    if (!v) return lastText_;
    double w = *v;
    bool limited = false;
    if (Decimals >= 0 && typedDecimals(t) > Decimals) {
        // The digits as typed are rounded, not the binary value nearest them.
        w = numtext::rounded(t, Decimals).value_or(w);
        limited = true;
    }
    const double c = CheckValue(w);
    if (limited || c != w) return numtext::show(c, Decimals, locale_);
    // One separator on the screen: the locale's.
    QString n = t.trimmed();
    for (QChar& ch : n)
        if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) ch = locale_.decimalPoint().at(0);
    return n;
}

QValidator::State TFloatSpinEdit::judge(const QString& t) const {
    if (heldText(t)) return QValidator::Acceptable;
    if (!editingAllowed()) return QValidator::Invalid;
    switch (numtext::typed(t, -1)) {
        case numtext::Entry::Invalid: return QValidator::Invalid;
        case numtext::Entry::Incomplete: return QValidator::Intermediate;
        case numtext::Entry::Number: break;
    }
    const std::optional<double> v = numtext::parse(t);
    if (!v) return QValidator::Intermediate;
    if (Decimals >= 0 && typedDecimals(t) > Decimals) return QValidator::Intermediate;
    return CheckValue(*v) == *v ? QValidator::Acceptable : QValidator::Intermediate;
}

double TFloatSpinEdit::valueOf(const QString& t) const {
    const QString s = entryText(t);
    if (!exactText_.isNull() && s == exactText_) return exact_;
    if (const std::optional<double> v = numtext::parse(s)) return *v;
    // Nothing held either (an empty field): the box's start.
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
    setHeldText(exactText_);
}

void TFloatSpinEdit::setHeldText(const QString& t) {
    programCleared_ = false;
    lastText_ = t;
    normalising_ = true;
    setText(t);
    normalising_ = false;
    lastText_ = t;
}

void TFloatSpinEdit::endEntryAtOnce() {
    const bool drzeny = heldText(text());
    commitEntry();
    // Who listens for the end of an entry hears of this one too.
    if (!drzeny) announceEnd();
}

void TFloatSpinEdit::announceEnd() {
    // After every listener of the text's change has taken it (a window that stores the
    // value as it changes), as the focus leaving a box comes after the typing.
    const QString t = text();
    QTimer::singleShot(0, this, [this, t] {
        if (!hasFocus() && text() == t) emit editingFinished();
    });
}

void TFloatSpinEdit::commitEntry() {
    const QString t = text();
    const QString n = entryText(t);
    if (n != t) {
        normalising_ = true;
        setText(n);
        normalising_ = false;
        sayEntryEnd(t, n);
    }
    setModified(false);
    programCleared_ = false;
    lastText_ = text();
}

void TFloatSpinEdit::sayEntryEnd(const QString& t, const QString& n) {
    // Only the separator changed: nothing to say.
    const QString napsano = QString(t.trimmed()).replace(QLatin1Char(','), QLatin1Char('.'));
    const QString ulozeno = QString(n).replace(QLatin1Char(','), QLatin1Char('.'));
    if (napsano == ulozeno) return;
    beep();
    const std::optional<double> v = cisloVBoxu(t);
    const QString jako = n.isEmpty() ? QStringLiteral("pole zůstává prázdné") : QStringLiteral("platí %1").arg(n);
    if (!v) {
        say(QStringLiteral("„%1“ není číslo: %2.").arg(t, jako));
    } else if (Decimals >= 0 && typedDecimals(t) > Decimals) {
        say(Decimals == 0 ? QStringLiteral("Pole bere jen celá čísla: %1 je uloženo jako %2.").arg(t, n)
                          : QStringLiteral("Pole bere nejvýše %1: %2 je uloženo jako %3.").arg(desetinnych(Decimals), t, n));
    } else {
        say(QStringLiteral("Pole bere hodnoty od %1 do %2: %3 je uloženo jako %4.")
                .arg(numtext::show(MinValue, Decimals, locale_), numtext::show(MaxValue, Decimals, locale_), t, n));
    }
}

void TFloatSpinEdit::endFocusedEntry() {
    if (auto* box = qobject_cast<TFloatSpinEdit*>(QApplication::focusWidget())) box->commitEntry();
}

bool TFloatSpinEdit::CharAllowed(QChar c) const {
    const char16_t u = c.unicode();
    // Either decimal separator, whatever the locale: a Czech user types both.
    bool ok = u == u'+' || u == u'-' || u == numtext::kMinusSign.unicode() || (u >= u'0' && u <= u'9') || u == u'.' ||
              u == u',';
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

bool TFloatSpinEdit::takesInsert(const QString& ins) const { return judge(withInserted(ins)) != QValidator::Invalid; }

bool TFloatSpinEdit::pasteText(const QString& text) {
    if (!editingAllowed()) {
        beep();
        return false;
    }
    const QString p = text.trimmed();
    if (p.isEmpty() || !takesInsert(p)) {
        beep();
        say(QStringLiteral("Do pole patří jen číslo: „%1“ nevzalo.").arg(p));
        return false;
    }
    insert(p);
    return true;
}

bool TFloatSpinEdit::takeOutsideText(const QString& t) {
    QString s = t;
    int pos = int(s.size());
    if (rule_->validate(s, pos) != QValidator::Acceptable) return false;
    const QString n = hasFocus() ? s : entryText(s);
    if (n == s) {
        setText(s);
        return true;
    }
    // Without the focus the entry ends at once. The box goes straight to the text it ends in:
    // a change made while the first one is under way would reach who follows the text (an
    // assistive tool) before it, and the last change heard would be a text the box does not show.
    outsidePending_ = false;
    normalising_ = true;
    setText(n);
    normalising_ = false;
    sayEntryEnd(s, n);
    setModified(false);
    programCleared_ = false;
    lastText_ = text();
    announceEnd();
    return true;
}

void TFloatSpinEdit::beep() {
    QApplication::beep();
    emit beeped();
}

void TFloatSpinEdit::say(const QString& note) {
    // A box not shown yet is being filled by the program: nobody to tell.
    if (isVisible()) showRefusalNote(this, note);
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
    const bool byl = keys_;
    keys_ = true;
    keyPress(e);
    keys_ = byl;
}

void TFloatSpinEdit::inputMethodEvent(QInputMethodEvent* e) {
    // An input method types: its text is judged as keys are.
    const bool byl = keys_;
    keys_ = true;
    QLineEdit::inputMethodEvent(e);
    keys_ = byl;
}

void TFloatSpinEdit::keyPress(QKeyEvent* e) {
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
        pasteText(QApplication::clipboard()->text());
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
    // Delete edits as Backspace does (its text is the DEL character on X11).
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) t = QString(QChar(8));
    if (!t.isEmpty()) {
        for (QChar c : t) {
            if (!CharAllowed(c)) {
                beep();
                if (editingAllowed() && c.unicode() >= 32)
                    say(QStringLiteral("Do pole patří jen číslice, znaménko a desetinná čárka: „%1“ nevzalo.").arg(t));
                return;
            }
        }
        // What could not begin a number is refused (a second separator, a sign inside).
        if (t.at(0).unicode() >= 32 && !takesInsert(t)) {
            beep();
            say(QStringLiteral("Číslo nemůže být „%1“: „%2“ nevzalo.").arg(withInserted(t), t));
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TFloatSpinEdit::focusInEvent(QFocusEvent* e) {
    const bool leftDown = QApplication::mouseButtons() & Qt::LeftButton;
    QLineEdit::focusInEvent(e);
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
    // Text never runs under the arrows (a box without them has its whole width).
    setTextMargins(0, 0, button_->isHidden() ? 0 : button_->width() + 2, 0);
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
    // The menu's actions are known by the shortcut their text names.
    const auto je = [](const QAction* a, QKeySequence::StandardKey k) {
        return a->text().endsWith(QLatin1Char('\t') + QKeySequence(k).toString(QKeySequence::NativeText));
    };
    for (QAction* a : menu->actions()) {
        const bool vlozit = je(a, QKeySequence::Paste);
        if ((vlozit || je(a, QKeySequence::Cut)) && !editingAllowed()) a->setEnabled(false);
        if (vlozit) {
            // "Vložit" takes the clipboard as Ctrl+V does.
            disconnect(a, SIGNAL(triggered(bool)), this, nullptr);
            connect(a, &QAction::triggered, this, [this] {
                pasteText(QApplication::clipboard()->text());
                if (!hasFocus()) endEntryAtOnce();
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TFloatSpinEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the selection on X11, as Ctrl+V pastes the clipboard.
    if (e->button() == Qt::MiddleButton) {
        if (editingAllowed() && QApplication::clipboard()->supportsSelection()) {
            deselect();
            setCursorPosition(cursorPositionAt(e->position().toPoint()));
            pasteText(QApplication::clipboard()->text(QClipboard::Selection));
            if (!hasFocus()) endEntryAtOnce();
        }
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TFloatSpinEdit::dropEvent(QDropEvent* e) {
    // A drop of the box's own selection moves it (the rule still holds); any other text
    // is taken as a paste where it falls.
    if (e->source() == this || !e->mimeData()->hasText()) {
        QLineEdit::dropEvent(e);
        if (!hasFocus()) endEntryAtOnce();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    if (pasteText(e->mimeData()->text()))
        e->acceptProposedAction();
    else
        e->ignore();
    if (!hasFocus()) endEntryAtOnce();
}

// ------------------------------------------------------------------ TCellSpinEdit

void TCellSpinEdit::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        if (ukonci) ukonci(k != Qt::Key_Escape);
        return;
    }
    // Over a cell the arrows belong to the grid (keepsCellEditorKeys): they step no value.
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        e->accept();
        return;
    }
    TFloatSpinEdit::keyPressEvent(e);
}

QWidget* TCellSpinEdit::gridBelow() const {
    const QPoint stred = mapToGlobal(rect().center());
    for (QAbstractItemView* v : window()->findChildren<QAbstractItemView*>())
        if (v->isVisible() && v->isEnabled() && v->focusPolicy() != Qt::NoFocus && v->window() == window() &&
            v->rect().contains(v->mapFromGlobal(stred)))
            return v;
    return nullptr;
}

void TCellSpinEdit::setVisible(bool visible) {
    if (!visible && isVisible()) {
        QWidget* f = QApplication::focusWidget();
        if (f && (f == this || isAncestorOf(f)))
            if (QWidget* g = gridBelow()) g->setFocus(Qt::OtherFocusReason);
    }
    TFloatSpinEdit::setVisible(visible);
}
