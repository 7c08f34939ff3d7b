#include "Accessibility.h"

#include <QAccessibleWidget>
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

std::function<void(QWidget*, int)>& posluchac() {
    static std::function<void(QWidget*, int)> p;
    return p;
}

QAccessibleInterface* tovarna(const QString&, QObject* o) {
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
