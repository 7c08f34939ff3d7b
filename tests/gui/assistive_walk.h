#pragma once
// A walk over a window's controls as an assistive tool meets them (its accessibility tree):
// every control a user types or chooses in is named, by its label or a name of its own.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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
inline QStringList jmenaOvladacu(QWidget* okno, const QString& soubor, QStringList* nalezy) {
    QList<QAccessibleInterface*> ovladace;
    zadavaciVeStromu(QAccessible::queryAccessibleInterface(okno), ovladace);
    QStringList radky;
    for (QAccessibleInterface* i : ovladace) {
        auto* w = static_cast<QWidget*>(i->object());
        const QString jmeno = i->text(QAccessible::Name);
        QString ma = w->accessibleName();
        if (ma.isEmpty())
            for (QLabel* l : okno->findChildren<QLabel*>())
                if (l->buddy() == w) ma = bezZkratky(l->text());
        const QString kde = QStringLiteral("%1 (%2 at %3,%4)")
                                .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                                .arg(w->mapTo(okno, QPoint(0, 0)).x())
                                .arg(w->mapTo(okno, QPoint(0, 0)).y());
        radky << QStringLiteral("%1 <- %2").arg(jmeno.isEmpty() ? QStringLiteral("(nothing)") : jmeno, kde);
        if (jmeno.trimmed().isEmpty())
            *nalezy << QStringLiteral("%1 has no name").arg(kde);
        else if (jmeno != ma)
            *nalezy << QStringLiteral("%1 is named \"%2\", its label says \"%3\"").arg(kde, jmeno, ma);
    }
    QDir().mkpath(QFileInfo(soubor).path());
    QFile f(soubor);
    if (f.open(QIODevice::WriteOnly | QIODevice::Text)) QTextStream(&f) << radky.join(QLatin1Char('\n')) << '\n';
    return radky;
}

}  // namespace gui_test
