#include "FocusKeys.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr const char* kPressedByReturn = "vidometrPressedByReturn";

// The item view `w` is an editor of (a widget laid into its viewport), or null.
QAbstractItemView* viewOfEditor(QWidget* w, QWidget** editor) {
    for (QWidget* x = w; x && !x->isWindow(); x = x->parentWidget()) {
        QWidget* p = x->parentWidget();
        if (!p) break;
        if (auto* v = qobject_cast<QAbstractItemView*>(p->parentWidget()); v && p == v->viewport()) {
            *editor = x;
            return v;
        }
    }
    return nullptr;
}

// Tab in a cell's editor: the editor stores its value and closes, and the focus leaves the
// grid as Tab leaves it from a cell. Ctrl+Tab only ends the edit.
bool tabFromCellEditor(QWidget* receiver, QKeyEvent* k) {
    QWidget* editor = nullptr;
    QAbstractItemView* v = viewOfEditor(receiver, &editor);
    if (!v) return false;
    const QModelIndex i = v->currentIndex();
    // A widget placed in a cell for good is no edit to end: the focus only leaves.
    if (i.isValid() && v->indexWidget(i) == editor && !v->isPersistentEditorOpen(i)) {
        if (QAbstractItemDelegate* d = v->itemDelegateForIndex(i)) {
            emit d->commitData(editor);
            emit d->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    v->setFocus(Qt::TabFocusReason);
    if (k->modifiers() & Qt::ControlModifier) return true;
    const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
    QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(v, &tab);
    return true;
}

class FocusKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Polish) {
            applyFocusKeys(w);
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & Qt::AltModifier) return false;
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return tabFromCellEditor(w, k);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            auto* b = qobject_cast<QAbstractButton*>(w);
            if (b && b->property(kPressedByReturn).toBool() && b->hasFocus() && b->isEnabled() && !k->isAutoRepeat()) {
                b->click();
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void applyFocusKeys(QWidget* w) {
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setTabChangesFocus(true);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setTabChangesFocus(true);
    else if (auto* v = qobject_cast<QAbstractItemView*>(w))
        v->setTabKeyNavigation(false);
}

void installFocusKeys() {
    if (qApp) qApp->installEventFilter(new FocusKeys(qApp));
}

void pressedByReturn(QAbstractButton* b) { b->setProperty(kPressedByReturn, true); }
