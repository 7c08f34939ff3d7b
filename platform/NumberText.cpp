#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace numtext {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }

// The C text of a plain decimal ("-12.5") read back exactly.
std::optional<double> readC(const std::string& s) {
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        const size_t ep = s.find('e');
        const bool negExp = ep != std::string::npos && ep + 1 < s.size() && s[ep + 1] == '-';
        const double mag = negExp ? 0.0 : std::numeric_limits<double>::infinity();
        return s[0] == '-' ? -mag : mag;
    }
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

bool sameShown(double a, double b) {
    if (a == b) return true;
    // The program keeps its numbers in single precision: a text that reads back to the
    // same float is the value.
    const double m = double(std::numeric_limits<float>::max());
    return std::fabs(a) <= m && std::fabs(b) <= m && float(a) == float(b);
}

}  // namespace

std::optional<double> parse(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string s;
    qsizetype i = b;
    if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-')) s.push_back('-');
        ++i;
    }
    int digits = 0;
    bool separator = false;
    for (; i < e; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            s.push_back(char(c.unicode()));
            ++digits;
        } else if (isSeparator(c) && !separator) {
            separator = true;
            // from_chars wants a digit before the point (".5").
            if (digits == 0) s.push_back('0');
            s.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < e) {
        if (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E')) return std::nullopt;
        s.push_back('e');
        ++i;
        if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) s.push_back(char(text[i++].unicode()));
        int expDigits = 0;
        for (; i < e && isDigit(text[i]); ++i, ++expDigits) s.push_back(char(text[i].unicode()));
        if (expDigits == 0 || i < e) return std::nullopt;
    }
    return readC(s);
}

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
