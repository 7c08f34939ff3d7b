#pragma once
// A walk over a window's controls as an assistive tool meets them (its accessibility tree):
// every control a user types or chooses in is named, by its label or a name of its own, and
// every other control that takes the focus (grids, lists, page controls, views) is named too.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMultiHash>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTextStream>
#include <functional>

#include "platform/Accessibility.h"
#include "platform/FloatSpin.h"

namespace gui_test {

// Controls a user types or chooses in (the line edit inside a list or spin box goes with it).
inline bool zadavaciOvladac(const QObject* o) {
    const auto* w = qobject_cast<const QWidget*>(o);
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget()) && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// Every interface below `i` whose object is such a control, shown and taking the focus.
inline void zadavaciVeStromu(QAccessibleInterface* i, QList<QAccessibleInterface*>& out, int hloubka = 0) {
    if (!i || hloubka > 40) return;
    auto* w = qobject_cast<QWidget*>(i->object());
    if (w && zadavaciOvladac(w) && w->isVisible() && w->focusPolicy() != Qt::NoFocus) out << i;
    // The cells of a grid are not controls of their own.
    if (qobject_cast<QTableView*>(i->object())) return;
    for (int k = 0; k < i->childCount(); ++k) zadavaciVeStromu(i->child(k), out, hloubka + 1);
}

inline QString bezZkratky(QString s) { return s.remove(QRegularExpression(QStringLiteral("&(?!&)"))).replace(QStringLiteral("&&"), QStringLiteral("&")); }

// The window's named controls as "name <- class" lines (written to `soubor` for a person to
// look through); a control without a name, or named other than by its label or its own name,
// is a finding.
// Every other interface below `i` whose object takes the focus and is shown.
inline void ostatniVeStromu(QAccessibleInterface* i, QList<QAccessibleInterface*>& out, int hloubka = 0) {
    if (!i || hloubka > 40) return;
    auto* w = qobject_cast<QWidget*>(i->object());
    if (w && !w->isWindow() && !zadavaciOvladac(w) && w->isVisible() && w->focusPolicy() != Qt::NoFocus &&
        !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        out << i;
    if (qobject_cast<QTableView*>(i->object())) return;
    for (int k = 0; k < i->childCount(); ++k) ostatniVeStromu(i->child(k), out, hloubka + 1);
}

// The kind a name is told apart within: boxes and the fields a user presses are one kind, the
// lists another, every other control its role.
inline QString druhOvladace(QAccessibleInterface* i) {
    auto* w = qobject_cast<QWidget*>(i->object());
    if (qobject_cast<QComboBox*>(w)) return QStringLiteral("list: ");
    if (zadavaciOvladac(w) || dynamic_cast<PressableControl*>(w)) return QStringLiteral("field: ");
    return QStringLiteral("role %1: ").arg(int(i->role()));
}

inline QStringList jmenaOvladacu(QWidget* okno, const QString& soubor, QStringList* nalezy) {
    QList<QAccessibleInterface*> ovladace;
    zadavaciVeStromu(QAccessible::queryAccessibleInterface(okno), ovladace);
    QList<QAccessibleInterface*> ostatni;
    ostatniVeStromu(QAccessible::queryAccessibleInterface(okno), ostatni);
    // Grids, lists, tab controls, views and the rest: named too, by whatever names them.
    QStringList ostatniRadky;
    for (QAccessibleInterface* i : ostatni) {
        auto* w = static_cast<QWidget*>(i->object());
        const QString jmeno = i->text(QAccessible::Name).trimmed();
        const QString kde = QStringLiteral("%1 (%2, role %3)")
                                .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                                .arg(int(i->role()));
        ostatniRadky << QStringLiteral("%1 <- %2").arg(jmeno.isEmpty() ? QStringLiteral("(nothing)") : jmeno, kde);
        // A button is named by its text or icon, which is not this walk's.
        if (jmeno.isEmpty() && !qobject_cast<QAbstractButton*>(w)) *nalezy << QStringLiteral("%1 has no name").arg(kde);
    }
    QStringList radky;
    // Every control that takes the focus, by name among the controls of its kind (a tool
    // says the kind with the name): no two of them share one (a tool that lists the window's
    // controls, or a user who jumps to one by its name, could not tell which is which). A
    // list by what names it, its item aside.
    QMultiHash<QString, QString> podleJmena;
    for (QAccessibleInterface* i : ostatni) {
        auto* w = static_cast<QWidget*>(i->object());
        const QString jmeno = i->text(QAccessible::Name).trimmed();
        if (!jmeno.isEmpty())
            podleJmena.insert(druhOvladace(i) + jmeno,
                              QStringLiteral("%1 (%2)").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName()));
    }
    for (QAccessibleInterface* i : ovladace) {
        auto* w = static_cast<QWidget*>(i->object());
        // The program's own name, else the label's caption (its text up to its colon), which
        // the name holds with what tells the box from others of the same caption. A list is
        // named by the item it shows; what names it is its label, by the label relation, or
        // what tells it from others of its caption, as its description.
        QString jmeno = i->text(QAccessible::Name);
        if (qobject_cast<QComboBox*>(w)) {
            jmeno = i->text(QAccessible::Description);
            const auto popisky = i->relations(QAccessible::Label);
            if (jmeno.isEmpty() && !popisky.isEmpty())
                if (auto* l = qobject_cast<QLabel*>(popisky.first().first->object())) jmeno = bezZkratky(l->text());
        }
        QString ma = w->accessibleName();
        bool cely = !ma.isEmpty();
        if (ma.isEmpty())
            for (QLabel* l : okno->findChildren<QLabel*>())
                if (l->buddy() == w) {
                    ma = bezZkratky(l->text()).simplified();
                    if (const qsizetype k = ma.indexOf(QLatin1Char(':')); k >= 0) ma.truncate(k + 1);
                }
        const QString kde = QStringLiteral("%1 (%2 at %3,%4)")
                                .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                                .arg(w->mapTo(okno, QPoint(0, 0)).x())
                                .arg(w->mapTo(okno, QPoint(0, 0)).y());
        radky << QStringLiteral("%1 <- %2").arg(jmeno.isEmpty() ? QStringLiteral("(nothing)") : jmeno, kde);
        if (jmeno.trimmed().isEmpty())
            *nalezy << QStringLiteral("%1 has no name").arg(kde);
        // A value beside a box ("0%") or after its caption ("Měřítko:  0,") is no name.
        else if (!jmeno.contains(QRegularExpression(QStringLiteral("\\p{L}"))) ||
                 jmeno.contains(QRegularExpression(QStringLiteral(":\\s*[^\\p{L}\\s][^\\p{L}]*$"))))
            *nalezy << QStringLiteral("%1 is named by a value: \"%2\"").arg(kde, jmeno);
        else if (cely ? jmeno != ma : !jmeno.contains(ma))
            *nalezy << QStringLiteral("%1 is named \"%2\", its label says \"%3\"").arg(kde, jmeno, ma);
        // A list among lists: its name is its item, and a box of its caption beside it (its
        // number before its unit) is told from it by its kind.
        if (!jmeno.trimmed().isEmpty())
            podleJmena.insert(druhOvladace(i) + jmeno.trimmed(), kde);
    }
    for (const QString& j : podleJmena.uniqueKeys())
        if (podleJmena.count(j) > 1)
            *nalezy << QStringLiteral("%1 controls share the name \"%2\": %3").arg(podleJmena.count(j)).arg(j, podleJmena.values(j).join(QStringLiteral(", ")));
    QDir().mkpath(QFileInfo(soubor).path());
    QFile f(soubor);
    if (f.open(QIODevice::WriteOnly | QIODevice::Text))
        QTextStream(&f) << radky.join(QLatin1Char('\n')) << '\n' << ostatniRadky.join(QLatin1Char('\n')) << '\n';
    return radky;
}

}  // namespace gui_test

#include <QApplication>
#include <QLocale>
#include <csignal>
#include <unistd.h>

namespace gui_test {

// The texts the walk sends into every box: an exponent, nothing, a lone sign, a number with a
// no-break space between its thousands, and a half-way value.
inline const QStringList& textyProchazky() {
    static const QStringList t{QStringLiteral("25e-1"), QString(), QStringLiteral("-"), QStringLiteral("1\u00a0234,5"),
                               QStringLiteral("2,55")};
    return t;
}

// What a number box with `decimals` (-1: any) and limits shows after a tool set `text` into it
// while it showed `bylo`: only the half-way value is a number one can type, the others leave the
// box as it was. 2,55 rounds to 3, 2,6 or stays, then comes within the limits.
inline QString cekanyText(const QString& text, const QString& bylo, int decimals, double lo, double hi) {
    if (text != QStringLiteral("2,55")) return bylo;
    double v = decimals == 0 ? 3.0 : decimals == 1 ? 2.6 : 2.55;
    bool mez = false;
    if (lo != hi && (v < lo || v > hi)) v = v < lo ? lo : hi, mez = true;
    QLocale l(QLocale::Czech, QLocale::CzechRepublic);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    if (decimals >= 0) return l.toString(v, 'f', decimals);
    return mez ? l.toString(v, 'g', 15) : QStringLiteral("2,55");
}

inline QString drzi(QWidget* w) {
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    return static_cast<QLineEdit*>(w)->text();
}

inline void vratText(QWidget* w, const QString& t) {
    if (auto* n = qobject_cast<TFloatSpinEdit*>(w))
        n->setHeldText(t);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(t);
    else
        static_cast<QLineEdit*>(w)->setText(t);
}

// Sends each text of the walk into every text box of the window through its interface, as a
// tool does while the box has no focus: a disabled box (each is tried disabled too) takes none
// by any road; an enabled number box takes them by its rule; a plain box that takes a number
// (`ciselne`, by object name) should take them as a number box does (findings of those go to
// `cekaji`: their rule is not this walk's). Every box ends with the text it had.
inline void textyDoOvladacu(QWidget* okno, QStringList* nalezy, QStringList* cekaji, const QStringList& ciselne = {}) {
    QList<QAccessibleInterface*> ovladace;
    zadavaciVeStromu(QAccessible::queryAccessibleInterface(okno), ovladace);
    // The cells of the first row of every grid shown, through the grid's interface: a disabled
    // grid takes no text into any of them.
    for (QTableView* v : okno->findChildren<QTableView*>()) {
        if (!v->isVisible() || !v->isEnabled() || !v->model() || v->model()->rowCount() == 0) continue;
        QAccessibleInterface* g = QAccessible::queryAccessibleInterface(v);
        QAccessibleTableInterface* t = g ? g->tableInterface() : nullptr;
        if (!t) {
            *nalezy << QStringLiteral("grid %1 has no table interface").arg(v->objectName());
            continue;
        }
        v->setEnabled(false);
        // The table's columns are the ones the grid shows.
        for (int c = 0, sloupec = 0; c < v->model()->columnCount(); ++c) {
            if (v->isColumnHidden(c)) continue;
            QAccessibleInterface* b = t->cellAt(0, sloupec++);
            if (!b) continue;
            const QVariant bylo = v->model()->index(0, c).data(Qt::DisplayRole);
            for (const QString& text : textyProchazky()) {
                b->setText(QAccessible::Value, text);
                b->setText(QAccessible::Name, text);
                if (v->model()->index(0, c).data(Qt::DisplayRole) != bylo) {
                    *nalezy << QStringLiteral("grid %1 disabled took \"%2\" into column %3").arg(v->objectName(), text).arg(c);
                    v->model()->setData(v->model()->index(0, c), bylo);
                }
            }
        }
        v->setEnabled(true);
    }
    for (QAccessibleInterface* a : ovladace) {
        auto* w = static_cast<QWidget*>(a->object());
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w)) continue;
        const QString kde = QStringLiteral("%1 \"%2\" (%3)")
                                .arg(QString::fromLatin1(w->metaObject()->className()), a->text(QAccessible::Name), w->objectName());
        const QString bylo = drzi(w);
        const bool povolen = w->isEnabled();
        if (w->hasFocus()) w->clearFocus();
        // Disabled: nothing taken, by any road.
        w->setEnabled(false);
        for (const QString& t : textyProchazky()) {
            a->setText(QAccessible::Value, t);
            if (QAccessibleEditableTextInterface* e = a->editableTextInterface()) {
                e->replaceText(0, int(drzi(w).size()), t);
                e->insertText(0, t);
                e->deleteText(0, 1);
            }
            QApplication::processEvents();
            if (drzi(w) != bylo)
                *nalezy << QStringLiteral("%1 disabled took \"%2\": shows \"%3\"").arg(kde, t, drzi(w));
            vratText(w, bylo);
        }
        w->setEnabled(povolen);
        if (!povolen || !a->state().editable || a->state().readOnly) continue;
        auto* n = qobject_cast<TFloatSpinEdit*>(w);
        const bool cislo = ciselne.contains(w->objectName());
        if (!n && !cislo) continue;
        for (const QString& t : textyProchazky()) {
            a->setText(QAccessible::Value, t);
            QApplication::processEvents();
            const QString ceka = n ? cekanyText(t, bylo, n->Decimals, n->MinValue, n->MaxValue) : QString();
            if (n && drzi(w) != ceka)
                *nalezy << QStringLiteral("%1 given \"%2\" shows \"%3\", not \"%4\"").arg(kde, t, drzi(w), ceka);
            else if (!n && t != QStringLiteral("2,55") && drzi(w) != bylo)
                *cekaji << QStringLiteral("%1 given \"%2\" shows \"%3\", not \"%4\"").arg(kde, t, drzi(w), bylo);
            vratText(w, bylo);
            QApplication::processEvents();
        }
    }
}

}  // namespace gui_test
