/*
 * Reads, rounds, checks and shows numbers typed with ',' or '.' and with either minus sign.
 * Reading goes through parse, which leaves the grammar to numread::parseReal; rounded works on the
 * typed digits as a string and parses its result again, and show tests its own text by parsing it
 * back. No state is kept between calls.
 */
#include "NumberText.h"

#include "number_read.h"

#include <cmath>
#include <limits>
#include <string>

namespace numtext {
namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }
bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-') || c == kMinusSign; }

// The range check comes before the casts because converting a double beyond float's range is
// undefined. NaN fails it and matches nothing.
bool sameShown(double a, double b) {
    if (a == b) return true;
    // The program keeps its numbers in single precision: a text that reads back to the
    // same float is the value.
    const double m = double(std::numeric_limits<float>::max());
    return std::fabs(a) <= m && std::fabs(b) <= m && float(a) == float(b);
}

}  // namespace

QString withAsciiMinus(QStringView text) {
    QString t = text.toString();
    t.replace(kMinusSign, QLatin1Char('-'));
    return t;
}

std::optional<double> parse(QStringView text) {
    if (!text.contains(kMinusSign)) return numread::parseReal(text);
    return numread::parseReal(withAsciiMinus(text));
}

std::optional<double> rounded(QStringView text, int decimals) {
    const std::optional<double> v = parse(text);
    // No number, an infinite one or a negative `decimals` goes back as it was read.
    if (!v || decimals < 0 || !std::isfinite(*v)) return v;
    // The digits as typed (parse has checked the form): sign, digits, one separator, exponent.
    QStringView t = text.trimmed();
    qsizetype i = 0;
    const bool minus = i < t.size() && (t[i] == QLatin1Char('-') || t[i] == kMinusSign);
    if (i < t.size() && isSign(t[i])) ++i;
    std::string cislice;
    long long tecka = -1;  // digits before the separator
    for (; i < t.size() && (isDigit(t[i]) || isSeparator(t[i])); ++i) {
        if (isSeparator(t[i]))
            tecka = (long long)cislice.size();
        else
            cislice.push_back(char(t[i].unicode()));
    }
    // Without a separator all the digits stand before it.
    if (tecka < 0) tecka = (long long)cislice.size();
    if (i < t.size()) {
        // An exponent moves the separator; one beyond any box's reach leaves the value as read.
        const std::optional<double> e = parse(QString(QStringLiteral("1") + t.mid(i).toString()));
        // The exponent is read as a power of ten of its own: "1,5e3" gives 1e3, so the separator
        // moves from after 1 digit to after 4.
        if (!e || *e == 0 || !std::isfinite(*e)) return v;
        const long long posun = std::llround(std::log10(*e));
        if (posun > 400 || posun < -400) return v;
        tecka += posun;
    }
    // Zeros in front bring the separator back to the start: "5e-3" has it at -2 and becomes the
    // digits 005 with the separator at 0.
    for (; tecka < 0; ++tecka) cislice.insert(cislice.begin(), '0');
    // Digits kept: those before the separator and `decimals` after it.
    const long long drzet = tecka + decimals;
    while ((long long)cislice.size() <= drzet) cislice.push_back('0');
    // The first dropped digit alone decides: "2,55" to one decimal keeps 25, sees 5 and gives 2.6.
    const bool nahoru = cislice[size_t(drzet)] >= '5';
    std::string vysledek = cislice.substr(0, size_t(drzet));
    if (nahoru) {
        long long k = (long long)vysledek.size() - 1;
        for (; k >= 0 && vysledek[size_t(k)] == '9'; --k) vysledek[size_t(k)] = '0';
        if (k >= 0)
            ++vysledek[size_t(k)];
        else {
            // Every kept digit was a 9, so the number gains one before the separator: "9,96" to
            // one decimal goes from 99 to 100 and reads 10.0.
            vysledek.insert(vysledek.begin(), '1');
            ++tecka;
        }
    }
    while ((long long)vysledek.size() < tecka) vysledek.push_back('0');
    std::string s = minus ? "-" : "";
    const size_t cela = size_t(std::max(0LL, tecka));
    s += cela == 0 ? std::string("0") : vysledek.substr(0, cela);
    if (vysledek.size() > cela) s += "." + vysledek.substr(cela);
    return parse(QString::fromLatin1(s.data(), qsizetype(s.size())));
}

// Judges a text still being typed, so a lone sign or separator is Incomplete and not an error.
// Blanks and exponents are Invalid here, and so is any separator when `decimals` is 0.
Entry typed(QStringView text, int decimals) {
    qsizetype i = 0;
    const qsizetype e = text.size();
    if (i < e && isSign(text[i])) ++i;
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
        // The first text that reads back to the same float wins, so the float nearest 0.1 shows as
        // "0.1" and not with the digits of its double. An empty `t` means none has been found yet.
        for (int d = first; d <= first + 12 && t.isEmpty(); ++d) {
            const QString c = QString::number(v, 'f', d);
            const std::optional<double> back = parse(c);
            if (back && sameShown(*back, v)) t = c;
        }
        // Very small values may need more than the 12 extra decimals; 17 significant digits
        // identify any double.
        if (t.isEmpty()) t = QString::number(v, 'g', 17);
    }
    // Covers "-0.00" as well; a text that does not parse keeps its sign.
    if (t == QLatin1String("-0") || (t.startsWith(QLatin1String("-0.")) && !parse(t).value_or(1.0)))
        t.remove(0, 1);
    return t.replace(QLatin1Char('.'), locale.decimalPoint());
}

}  // namespace numtext
