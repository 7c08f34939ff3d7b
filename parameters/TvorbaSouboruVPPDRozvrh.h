#pragma once
// Placing the editor's controls at shares of their parent's size, and the file choice
// that tests replace.
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QSize>
#include <QWidget>
#include <cmath>
#include <functional>

#include <QLineEdit>

#include "model/number_format.h"
#include "model/numeric.h"
#include "platform/FloatSpin.h"

namespace tvorbavppd {

inline int r(long double v) { return num::Round(v); }

// Left, top and width are shares of `s`; the height is a share too, or the control's
// own height when hh is 0.
inline void poloz(QWidget* w, QSize s, double l, double t, double ww, double hh = 0) {
    const int h = hh > 0 ? r(hh * s.height()) : w->sizeHint().height();
    w->setGeometry(r(l * s.width()), r(t * s.height()), r(ww * s.width()), h);
}

inline QFont arial(int pixel, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(9, pixel));
    f.setBold(bold);
    return f;
}

inline QLabel* popisek(QWidget* parent, const QString& text, QSize s, double l, double t, const QFont& f) {
    auto* p = new QLabel(text, parent);
    p->setFont(f);
    p->adjustSize();
    p->move(r(l * s.width()), r(t * s.height()));
    return p;
}

inline QGroupBox* panel(QWidget* parent, const QString& title, QSize s, double l, double t, double w, double h,
                        int titlePixel) {
    auto* g = new QGroupBox(title, parent);
    g->setFont(arial(titlePixel, true));
    poloz(g, s, l, t, w, h);
    return g;
}

inline QLineEdit* editBox(QWidget* parent, QSize s, double l, double t, double w, int max, const QFont& f) {
    auto* e = new QLineEdit(parent);
    e->setFont(f);
    e->setMaxLength(max);
    poloz(e, s, l, t, w);
    return e;
}

inline TFloatSpinEdit* cisloBox(QWidget* parent, QSize s, double l, double t, double w, double lo, double hi,
                                double step, const QFont& f) {
    auto* e = new TFloatSpinEdit(parent);
    e->setFont(f);
    e->MinValue = lo, e->MaxValue = hi, e->Increment = step;
    poloz(e, s, l, t, w);
    return e;
}

// The texts of the widest values number box `e` takes (its limits' digits with its
// decimals, each digit in turn, a sign where it takes negative values), in the form the box
// shows them: a box as wide as the widest of them shows every value whole.
inline QStringList nejsirsiHodnoty(const TFloatSpinEdit* e) {
    const double mez = std::max(std::fabs(e->MinValue), std::fabs(e->MaxValue));
    QString vzor = QString(QString::number(std::max<long long>(1, (long long)std::floor(mez))).size(), QLatin1Char('9'));
    if (e->Decimals > 0) vzor += QLocale().decimalPoint() + QString(e->Decimals, QLatin1Char('9'));
    if (e->MinValue < 0) vzor.prepend(QLatin1Char('-'));
    QStringList l;
    for (char c = '0'; c <= '9'; ++c) l << QString(vzor).replace(QLatin1Char('9'), QLatin1Char(c));
    return l;
}

// Asks for a file: `ulozit` for a save dialog; `filtr` in Qt's form; empty when cancelled
// (the dialog, or what a test put in its place).
QString zvolSoubor(QWidget* parent, bool ulozit, const QString& filtr, const QString& navrh = QString());

// A number as shown: the user's decimal separator, no group separators; fixed decimals
// ('f') rounded as printf rounds them.
inline QString zobrazCislo(double v, char format, int presnost) {
    if (format == 'f') return num::formatF(v, 0, presnost, QLocale());
    return QString::number(v, format, presnost).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// "abc" -> "abc.xml"; a name that has an extension stays as it is.
QString sPriponou(const QString& path, const QString& pripona);
// The file a save writes for the name chosen in a file dialog: the name completed by
// sPriponou. The dialog asked only about the name as chosen, so a completed name whose
// file exists is asked about here ("Soubor … již existuje. Přepsat?"); empty when the
// user keeps that file.
QString jmenoKUlozeni(const QString& zvoleno, const QString& pripona);

}  // namespace tvorbavppd
