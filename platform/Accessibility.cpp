#include "Accessibility.h"

#include "FloatSpin.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <algorithm>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

PaintedTexts* painted(QWidget* w) { return w ? dynamic_cast<PaintedTexts*>(w) : nullptr; }

// One painted text: a leaf without an object of its own, owned by the accessibility
// cache (registered by its parent interface, which deletes it with itself).
class PaintedTextInterface : public QAccessibleInterface {
public:
    PaintedTextInterface(QWidget* w, int i) : w_(w), i_(i) {}

    bool isValid() const override {
        const PaintedTexts* p = painted(w_);
        return p && i_ < p->paintedTextCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return w_ ? w_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(w_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return QString();
        return painted(w_)->paintedText(i_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = painted(w_)->paintedTextRect(i_);
        return QRect(w_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return isValid() ? painted(w_)->paintedTextRole(i_) : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!w_ || !w_->isVisible()) s.invisible = true;
        if (w_ && !w_->isEnabled()) s.disabled = true;
        return s;
    }

private:
    QPointer<QWidget> w_;
    int i_;
};

// The control: its painted texts first, then its child widgets as any widget has them.
class PaintedWidgetInterface : public QAccessibleWidget {
public:
    explicit PaintedWidgetInterface(QWidget* w) : QAccessibleWidget(w, painted(w)->paintedRole()) {}
    ~PaintedWidgetInterface() override {
        for (QAccessible::Id id : std::as_const(deti_)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return pocet() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0) return nullptr;
        if (i >= pocet()) return QAccessibleWidget::child(i - pocet());
        if (const QAccessible::Id id = deti_.value(i)) return QAccessible::accessibleInterface(id);
        auto* c = new PaintedTextInterface(widget(), i);
        deti_.insert(i, QAccessible::registerAccessibleInterface(c));
        return c;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (!c) return -1;
        for (auto it = deti_.cbegin(); it != deti_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == c) return it.key();
        const int i = QAccessibleWidget::indexOfChild(c);
        return i < 0 ? -1 : i + pocet();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < pocet(); ++i)
            if (painted(widget())->paintedTextRect(i).contains(p)) return child(i);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    int pocet() const {
        const PaintedTexts* p = painted(widget());
        return p ? p->paintedTextCount() : 0;
    }
    mutable QHash<int, QAccessible::Id> deti_;
};

// The number box: read as any line edit, but a tool's edit (set, insert, delete, replace)
// reaches the box as a whole text from outside, which its rule judges as it judges typed
// text. Qt's own line-edit interface would put it in as the program's setText, which a
// disabled box takes and which holds an emptied box empty.
class NumberBoxInterface : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit NumberBoxInterface(TFloatSpinEdit* w) : QAccessibleWidget(w, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        QString s = t == QAccessible::Value ? box()->text() : QString();
        if (s.isEmpty()) s = QAccessibleWidget::text(t);
        if (s.isEmpty() && t == QAccessible::Description) s = box()->placeholderText();
        return s;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            box()->takeOutsideText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        // Moved by its arrows only, the box takes no text either.
        if (box()->isReadOnly() || !box()->EditorEnabled) s.readOnly = true;
        return s;
    }

    // Selection and cursor: the line edit's own.
    void selection(int i, int* start, int* end) const override {
        *start = *end = 0;
        if (i != 0 || !box()->hasSelectedText()) return;
        *start = box()->selectionStart();
        *end = *start + int(box()->selectedText().size());
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int i) override {
        if (i == 0) box()->deselect();
    }
    void setSelection(int i, int start, int end) override {
        if (i == 0) box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int p) override { box()->setCursorPosition(p); }

    QString text(int start, int end) const override { return box()->text().mid(start, end - start); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return QAccessibleTextInterface::textBeforeOffset(kurzor(offset), b, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return QAccessibleTextInterface::textAfterOffset(kurzor(offset), b, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        return QAccessibleTextInterface::textAtOffset(kurzor(offset), b, start, end);
    }
    int characterCount() const override { return int(box()->text().size()); }

    QRect characterRect(int offset) const override {
        const QString t = box()->text();
        if (offset < 0 || offset >= t.size()) return QRect();
        // From where the cursor is drawn (the box scrolls a long text) to the character.
        const QFontMetrics fm(box()->font());
        const QRect kurzorJe = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = kurzorJe.center().x() + fm.horizontalAdvance(t.left(offset)) -
                      fm.horizontalAdvance(t.left(box()->cursorPosition()));
        const int w = fm.horizontalAdvance(t.mid(offset, 1));
        if (w == 0) return QRect();
        const QRect r(x, kurzorJe.center().y() - fm.height() / 2, w, fm.height());
        return QRect(box()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& p) const override { return box()->cursorPositionAt(box()->mapFromGlobal(p)); }
    void scrollToSubstring(int start, int end) override {
        box()->setCursorPosition(end);
        box()->setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

    // Edits: the box's text with the change, taken whole by the box's rule.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        QString t = box()->text();
        start = std::clamp(start, 0, int(t.size()));
        end = std::clamp(end, start, int(t.size()));
        t.replace(start, end - start, text);
        box()->takeOutsideText(t);
    }

private:
    TFloatSpinEdit* box() const { return static_cast<TFloatSpinEdit*>(widget()); }
    int kurzor(int offset) const { return offset == -2 ? box()->cursorPosition() : offset; }
};

std::function<void(QWidget*, int)>& posluchac() {
    static std::function<void(QWidget*, int)> p;
    return p;
}

QAccessibleInterface* tovarna(const QString&, QObject* o) {
    if (auto* box = qobject_cast<TFloatSpinEdit*>(o)) return new NumberBoxInterface(box);
    auto* w = qobject_cast<QWidget*>(o);
    return painted(w) ? new PaintedWidgetInterface(w) : nullptr;
}

}  // namespace

void installAccessibility() {
    static bool hotovo = false;
    if (hotovo) return;
    hotovo = true;
    QAccessible::installFactory(tovarna);
}

void paintedTextChanged(QWidget* w, int i) {
    if (!w) return;
    if (posluchac()) posluchac()(w, i);
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(w, QAccessible::NameChanged);
    e.setChild(i);
    QAccessible::updateAccessibility(&e);
}

void setPaintedTextListener(std::function<void(QWidget*, int)> listener) { posluchac() = std::move(listener); }
