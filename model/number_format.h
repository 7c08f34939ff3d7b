#pragma once
// Numbers with a fixed count of decimals, as the C library's printf "%<width>.<decimals>f"
// writes them: the exact binary value rounded to the nearest decimal, an exact half to the
// even digit (5.25 with one decimal is "5.2", 0.125 with two is "0.12"), no group
// separators, '-' before a negative value (also before a negative value that rounds to
// zero, "-0.0"), and spaces in front up to the width. Qt's own formatting rounds an exact
// half away from zero instead, so it is not used for these texts. No C locale setting is
// read: the decimal separator is whatever the place that shows the number uses.
#include <QLocale>
#include <QString>

namespace num {

// printf "%<sirka>.<desetin>f" of v, its '.' replaced by `oddelovac`. A double or float
// widens to long double exactly, so its text is the same as printf gives for it.
QString formatF(long double v, int sirka, int desetin, const QString& oddelovac = QStringLiteral("."));

// The same with the decimal separator of `jazyk` (for example QLocale() for the user's).
QString formatF(long double v, int sirka, int desetin, const QLocale& jazyk);

// The value of printf "%.<desetin>f" of v read back (strtod of that text in the C locale),
// whatever locale the process has set. A value that is not finite comes back as it is.
double zaokrouhliJakoPrintf(double v, int desetin);

// The fewest significant digits that read back to the same single-precision value (the
// digits of std::to_chars' shortest text): 12345.678f gives "12345678" with exponent 4,
// 0.1f "1" with exponent -1. For a finite value other than zero.
struct Cifry {
    bool zaporne = false;
    QString cifry;     // without leading or trailing zeros
    int exponent = 0;  // the value is the digits with the point after the first, times 10^exponent
};
Cifry nejkratsiCifry(float v);

}  // namespace num
