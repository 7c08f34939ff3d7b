#include "NumberText.h"

#include "number_read.h"

#include <cmath>
#include <limits>
#include <string>

namespace numtext {
namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }

bool sameShown(double a, double b) {
    if (a == b) return true;
    // The program keeps its numbers in single precision: a text that reads back to the
    // same float is the value.
    const double m = double(std::numeric_limits<float>::max());
    return std::fabs(a) <= m && std::fabs(b) <= m && float(a) == float(b);
}

}  // namespace

std::optional<double> parse(QStringView text) { return numread::parseReal(text); }

Entry typed(QStringView text, int decimals) {
    qsizetype i = 0;
    const qsizetype e = text.size();
    if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    int digits = 0, after = 0;
    bool separator = false;
    for (; i < e; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            ++digits;
            if (separator) ++after;
        } else if (isSeparator(c) && !separator && decimals != 0) {
            separator = true;
        } else {
            return Entry::Invalid;
        }
    }
    if (decimals >= 0 && after > decimals) return Entry::Invalid;
    return digits == 0 ? Entry::Incomplete : Entry::Number;
}

QString show(double v, int decimals, const QLocale& locale) {
    QString t;
    if (!std::isfinite(v)) {
        t = QString::number(v);
    } else {
        const int first = std::max(decimals, 0);
        for (int d = first; d <= first + 12 && t.isEmpty(); ++d) {
            const QString c = QString::number(v, 'f', d);
            const std::optional<double> back = parse(c);
            if (back && sameShown(*back, v)) t = c;
        }
        if (t.isEmpty()) t = QString::number(v, 'g', 17);
    }
    if (t == QLatin1String("-0") || (t.startsWith(QLatin1String("-0.")) && !parse(t).value_or(1.0)))
        t.remove(0, 1);
    return t.replace(QLatin1Char('.'), locale.decimalPoint());
}

}  // namespace numtext
