#include "ListChoice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

const char* const kJenKeCteni = "vidometrListReadOnly";

// The list an event of `o` is for: the list itself or its own edit.
QComboBox* seznamUdalosti(QObject* o) {
    if (auto* c = qobject_cast<QComboBox*>(o)) return c;
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        auto* c = qobject_cast<QComboBox*>(e->parentWidget());
        if (c && c->lineEdit() == e) return c;
    }
    return nullptr;
}

bool otevreny(const QComboBox* c) { return c->view() && c->view()->isVisible(); }

bool bezPrikazu(const QKeyEvent* k) {
    return !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Keys with which Qt's closed list moves to another item.
bool posunuje(const QComboBox* c, const QKeyEvent* k) {
    if (k->modifiers() & Qt::AltModifier) return false;  // Alt+arrows open the list
    switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return true;
        // In an editable list these move the edit's cursor.
        case Qt::Key_Home:
        case Qt::Key_End: return !c->isEditable();
        default: return false;
    }
}

// A letter typed into a list that is not editable: Qt's list takes the item it begins.
bool hledaPismenem(const QComboBox* c, const QKeyEvent* k) {
    if (c->isEditable() || !bezPrikazu(k) || k->key() == Qt::Key_Space) return false;
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

// Keys with which any list opens or chooses.
bool voli(const QComboBox* c, const QKeyEvent* k) {
    if (posunuje(c, k) || hledaPismenem(c, k)) return true;
    switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:  // with Alt
        case Qt::Key_F4:
        case Qt::Key_Space:
        case Qt::Key_Select: return true;
        default: return false;
    }
}

class ListChoiceRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::Wheel:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease: break;
            default: return false;
        }
        QComboBox* c = seznamUdalosti(o);
        if (!c || otevreny(c)) return false;
        if (e->type() == QEvent::Wheel) {
            // Left to the window under the list, which may scroll.
            e->ignore();
            return true;
        }
        const bool jenKeCteni = isListReadOnly(c);
        if (e->type() != QEvent::KeyPress) {
            // A read-only list opens no list to choose from; the press has given it the focus.
            if (!jenKeCteni) return false;
            e->accept();
            return true;
        }
        auto* k = static_cast<QKeyEvent*>(e);
        if (jenKeCteni) {
            if (!voli(c, k)) return false;
            k->accept();
            return true;
        }
        if (posunuje(c, k)) {
            // The items are walked in the open list, where Return chooses and Escape keeps.
            c->showPopup();
            k->accept();
            return true;
        }
        if (hledaPismenem(c, k)) {
            c->showPopup();
            if (otevreny(c)) {
                QKeyEvent kopie(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
                QCoreApplication::sendEvent(c->view(), &kopie);
            }
            k->accept();
            return true;
        }
        return false;
    }
};

}  // namespace

void installListChoiceRule() {
    static bool hotovo = false;
    if (hotovo || !qApp) return;
    hotovo = true;
    qApp->installEventFilter(new ListChoiceRule(qApp));
}

void setListReadOnly(QComboBox* list, bool readOnly) {
    if (!list) return;
    list->setProperty(kJenKeCteni, readOnly);
    if (QLineEdit* e = list->lineEdit()) e->setReadOnly(readOnly);
}

bool isListReadOnly(const QComboBox* list) { return list && list->property(kJenKeCteni).toBool(); }
