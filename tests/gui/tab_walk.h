// A walk through a window by Tab as a keyboard user makes it: from its first control Tab
// is pressed until the focus comes round again, then Shift+Tab the same way back. The
// findings: a control that Tab left where it was (a grid or memo that keeps Tab), a shown,
// enabled control that takes the focus by Tab but was never reached, and a Shift+Tab that
// did not go back to the control before.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>

namespace gui_test {

inline QString popisOvladace(const QWidget* w) {
    if (!w) return QStringLiteral("(none)");
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) s += QStringLiteral(" ") + w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        s += QStringLiteral(" \"") + b->text() + QStringLiteral("\"");
    else if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        s += QStringLiteral(" \"") + l->text() + QStringLiteral("\"");
    return s;
}

// The controls of window `okno` that Tab is to reach: shown, enabled, taking the focus by Tab.
inline QList<QWidget*> ovladaceProTab(QWidget* okno) {
    QList<QWidget*> v;
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (w->window() != okno || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (w->focusProxy()) continue;  // its proxy is the control
        v << w;
    }
    return v;
}

inline QWidget* fokus() { return QApplication::focusWidget(); }

// Walks window `okno` by Tab from `zacatek` (its first control when null) and back by
// Shift+Tab; answers the findings (and in `dosazeno` how many controls Tab reached).
inline QStringList obejdiTabem(QWidget* okno, QWidget* zacatek = nullptr, int* dosazeno = nullptr) {
    QStringList chyby;
    const QList<QWidget*> ocekavane = ovladaceProTab(okno);
    if (ocekavane.isEmpty()) return {QStringLiteral("no control takes the focus by Tab")};
    if (!zacatek) zacatek = ocekavane.first();
    zacatek->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (fokus() != zacatek) return {QStringLiteral("the focus could not be set on ") + popisOvladace(zacatek)};
    QList<QWidget*> poradi;
    const int mez = 3 * int(ocekavane.size()) + 20;
    for (int i = 0; i < mez; ++i) {
        QWidget* w = fokus();
        poradi << w;
        QTest::keyClick(w, Qt::Key_Tab);
        QWidget* n = fokus();
        if (n == w) {
            // The one control of a window is where Tab comes round to.
            if (ocekavane.size() > 1) chyby << QStringLiteral("Tab stays in ") + popisOvladace(w);
            break;
        }
        if (!n || n->window() != okno) {
            chyby << QStringLiteral("Tab from %1 leaves the window").arg(popisOvladace(w));
            break;
        }
        if (n == zacatek) break;
    }
    const QSet<QWidget*> navstivene(poradi.begin(), poradi.end());
    for (QWidget* w : ocekavane) {
        if (navstivene.contains(w)) continue;
        // A group of radio buttons is one stop: Tab reaches its checked button, the
        // arrows the others.
        bool skupina = false;
        if (auto* r = qobject_cast<QRadioButton*>(w); r && r->autoExclusive())
            for (QWidget* x : navstivene)
                if (auto* y = qobject_cast<QRadioButton*>(x); y && y->autoExclusive() && y->parentWidget() == r->parentWidget())
                    skupina = true;
        if (!skupina) chyby << QStringLiteral("not reached by Tab: ") + popisOvladace(w);
    }
    if (dosazeno) *dosazeno = int(navstivene.size());
    if (!chyby.isEmpty()) return chyby;
    // Back: Shift+Tab visits the same controls in the reverse order.
    for (int i = int(poradi.size()) - 1; i >= 0; --i) {
        QWidget* w = fokus();
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
        if (fokus() != poradi[i]) {
            chyby << QStringLiteral("Shift+Tab from %1 goes to %2, not back to %3")
                         .arg(popisOvladace(w), popisOvladace(fokus()), popisOvladace(poradi[i]));
            break;
        }
    }
    return chyby;
}

}  // namespace gui_test
