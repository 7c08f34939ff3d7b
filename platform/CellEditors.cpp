#include "CellEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <optional>

namespace {

constexpr const char* kCestyBunek = "cellEditorRoads";
constexpr const char* kKlavesyEditoru = "cellEditorKeys";

Qt::KeyboardModifiers bezKlavesnice(const QKeyEvent* k) { return k->modifiers() & ~Qt::KeypadModifier; }

// The open editor's keys: Return and Enter end the entry and give the keyboard back to the
// grid; those that move end it and move the grid's current cell.
class KlavesyEditoru : public QObject {
public:
    KlavesyEditoru(QAbstractItemView* grid, QWidget* editor) : QObject(editor), grid_(grid), editor_(editor) {
        setObjectName(QString::fromLatin1(kKlavesyEditoru));
    }

    void setGrid(QAbstractItemView* grid) { grid_ = grid; }

    // What the editor shows as its entry begins: Escape puts it back and ends the entry, so
    // the cell keeps its value. Only for a box the window lays over the cell (an item
    // delegate's editor is reverted by Qt's own rule).
    void zapamatuj() {
        puvodni_.reset();
        if (auto* l = qobject_cast<QLineEdit*>(editor_.data()))
            puvodni_ = l->text();
        else if (auto* cb = qobject_cast<QComboBox*>(editor_.data()))
            puvodni_ = cb->isEditable() ? cb->currentText() : QString::number(cb->currentIndex());
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Wheel) {
            e->accept();
            return true;
        }
        if (e->type() == QEvent::FocusOut) odesel_ = true;
        if (e->type() != QEvent::KeyPress || !grid_ || !editor_) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Escape leaves the cell as it was; it never reaches the dialog, whose Escape would
        // throw away every change made in it.
        const bool zpet = k->key() == Qt::Key_Escape && puvodni_.has_value();
        if (zpet && bezKlavesnice(k) == Qt::NoModifier) vrat();
        const bool konec = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || zpet;
        if (bezKlavesnice(k) != Qt::NoModifier || (!konec && !pohyb(k->key()))) return false;
        // The grid takes the keyboard: the entry ends as leaving its editor ends it.
        odesel_ = false;
        grid_->setFocus(Qt::OtherFocusReason);
        // A window that is not active changes no focus: the editor is left all the same.
        if (!odesel_ && editor_ && editor_->isVisible()) {
            QFocusEvent ven(QEvent::FocusOut, Qt::OtherFocusReason);
            QApplication::sendEvent(editor_, &ven);
        }
        // An entry that could not end (the window is not active) keeps the editor.
        if (konec || (editor_ && editor_->isVisible() && jeVEditoru(QApplication::focusWidget()))) return true;
        QKeyEvent kopie(QEvent::KeyPress, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        QApplication::sendEvent(grid_, &kopie);
        return true;
    }

private:
    void vrat() {
        if (auto* l = qobject_cast<QLineEdit*>(editor_.data())) {
            l->setText(*puvodni_);
        } else if (auto* cb = qobject_cast<QComboBox*>(editor_.data())) {
            if (cb->isEditable())
                cb->setEditText(*puvodni_);
            else
                cb->setCurrentIndex(puvodni_->toInt());
        }
    }
    bool pohyb(int key) const {
        switch (key) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: return true;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End: return !maText();
            default: return false;
        }
    }
    // An editor with a text to move through: a line edit or a list that takes a typed text.
    bool maText() const {
        if (auto* cb = qobject_cast<QComboBox*>(editor_.data())) return cb->isEditable();
        return qobject_cast<QLineEdit*>(editor_.data()) != nullptr;
    }
    bool jeVEditoru(const QWidget* w) const { return w && (w == editor_ || editor_->isAncestorOf(w)); }

    QPointer<QAbstractItemView> grid_;
    QPointer<QWidget> editor_;
    bool odesel_ = false;  // the editor was left (its focus went out)
    std::optional<QString> puvodni_;
};

// Opens the editors of a grid's cells by the keys and the double click that ask for them.
class CestyBunek : public QObject {
public:
    CestyBunek(QAbstractItemView* grid, CellEditorRoads roads) : QObject(grid), grid_(grid), roads_(std::move(roads)) {
        setObjectName(QString::fromLatin1(kCestyBunek));
    }

    const CellEditorRoads& roads() const { return roads_; }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QModelIndex i = grid_->currentIndex();
        if (!i.isValid() || !grid_->isEnabled()) return false;
        const Qt::KeyboardModifiers mod = bezKlavesnice(k);
        const bool pozadavek = mod == Qt::NoModifier && (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Return ||
                                                         k->key() == Qt::Key_Enter);
        const QString t = k->text();
        const bool znak = !pozadavek && !(mod & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                          !t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127;
        if (!pozadavek && !znak) return false;
        if (!roads_.editable || !roads_.editable(i.row(), i.column())) return false;
        QWidget* ed = otevri(i, znak, Qt::OtherFocusReason);
        // The typed key goes into the editor, as typed there: by the editor's own rule.
        if (ed && znak) {
            QKeyEvent kopie(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
            QApplication::sendEvent(ed, &kopie);
        }
        // A cell the user edits takes its key even when no editor came up (a colour cell
        // and a typed key, a refused edit): it is no key of the dialog.
        return true;
    }

    QWidget* otevri(const QModelIndex& i, bool znak, Qt::FocusReason proc) {
        if (!roads_.open) return nullptr;
        QWidget* ed = roads_.open(i.row(), i.column(), znak);
        if (!ed || !ed->isVisible()) return nullptr;
        keepsCellEditorKeys(grid_, ed);
        if (!roads_.itemDelegate)
            for (QObject* o : ed->children())
                if (o->objectName() == QLatin1String(kKlavesyEditoru))
                    if (auto* k = dynamic_cast<KlavesyEditoru*>(o)) k->zapamatuj();
        if (!ed->hasFocus()) ed->setFocus(proc);
        if (auto* l = qobject_cast<QLineEdit*>(ed))
            l->selectAll();
        else if (auto* cb = qobject_cast<QComboBox*>(ed); cb && cb->lineEdit())
            cb->lineEdit()->selectAll();
        return ed;
    }

private:
    QAbstractItemView* grid_;
    CellEditorRoads roads_;
};

const CestyBunek* cestyBunek(const QAbstractItemView* grid) {
    for (QObject* o : grid->children())
        if (o->objectName() == QLatin1String(kCestyBunek))
            if (auto* c = dynamic_cast<const CestyBunek*>(o)) return c;
    return nullptr;
}

}  // namespace

void opensCellEditors(QAbstractItemView* grid, CellEditorRoads roads) {
    auto* o = new CestyBunek(grid, std::move(roads));
    grid->installEventFilter(o);
    QObject::connect(grid, &QAbstractItemView::doubleClicked, o, [grid, o](const QModelIndex& i) {
        if (!i.isValid() || !grid->isEnabled()) return;
        const CellEditorRoads& r = o->roads();
        if (r.editable && r.editable(i.row(), i.column())) o->otevri(i, false, Qt::MouseFocusReason);
    });
}

void keepsCellEditorKeys(QAbstractItemView* grid, QWidget* editor) {
    if (!grid || !editor) return;
    // One editor may serve several grids (the level editor's four): it moves in the one it
    // was opened over last.
    for (QObject* o : editor->children())
        if (o->objectName() == QLatin1String(kKlavesyEditoru))
            if (auto* k = dynamic_cast<KlavesyEditoru*>(o)) {
                k->setGrid(grid);
                return;
            }
    auto* k = new KlavesyEditoru(grid, editor);
    editor->installEventFilter(k);
    // A list's own edit gets the keys first.
    if (auto* cb = qobject_cast<QComboBox*>(editor); cb && cb->lineEdit()) cb->lineEdit()->installEventFilter(k);
}

CellEditing cellEditing(const QAbstractItemView* grid, int row, int column) {
    const CestyBunek* c = grid ? cestyBunek(grid) : nullptr;
    if (!c) return CellEditing::NotTold;
    if (!c->roads().editable || !c->roads().editable(row, column)) return CellEditing::ReadOnly;
    return c->roads().itemDelegate ? CellEditing::ItemDelegate : CellEditing::WindowBox;
}
