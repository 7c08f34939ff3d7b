#include "parameter_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace partext {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Skips leading blanks and one sign; returns the index of what follows, `neg` set for '-'.
qsizetype skipBlanksAndSign(QStringView text, bool& neg) {
    qsizetype i = 0;
    const qsizetype e = text.size();
    while (i < e && isBlank(text[i])) ++i;
    neg = false;
    if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        neg = text[i] == QLatin1Char('-');
        ++i;
    }
    return i;
}

}  // namespace

std::optional<double> parseReal(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string s;
    s.reserve(size_t(e - b) + 2);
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
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separator) {
            separator = true;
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
        if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            s.push_back(char(text[i].unicode()));
            ++i;
        }
        int expDigits = 0;
        for (; i < e && isDigit(text[i]); ++i, ++expDigits) s.push_back(char(text[i].unicode()));
        if (expDigits == 0 || i < e) return std::nullopt;
    }
    // "5." and ".5" are numbers; from_chars wants a digit before the point.
    if (s.size() >= 1 && (s[0] == '.' || (s[0] == '-' && s.size() > 1 && s[1] == '.')))
        s.insert(s[0] == '-' ? 1 : 0, 1, '0');
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // An overflow is an infinity and an underflow zero, as a float field takes them.
        const size_t ep = s.find('e');
        const bool negExp = ep != std::string::npos && ep + 1 < s.size() && s[ep + 1] == '-';
        const double mag = negExp ? 0.0 : HUGE_VAL;
        return s[0] == '-' ? -mag : mag;
    }
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int64_t> parseInteger(QStringView text) {
    bool neg = false;
    qsizetype i = skipBlanksAndSign(text, neg);
    const qsizetype e = text.size();
    if (i >= e) return std::nullopt;
    int64_t v = 0;
    for (; i < e; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        v = v * 10 + (text[i].unicode() - '0');
        if (v > (int64_t(1) << 40)) return std::nullopt;  // no field holds such a number
    }
    return neg ? -v : v;
}

int64_t parseLeadingInteger(QStringView text) {
    bool neg = false;
    qsizetype i = skipBlanksAndSign(text, neg);
    const qsizetype e = text.size();
    int64_t v = 0;
    for (; i < e && isDigit(text[i]); ++i) {
        if (v < (int64_t(1) << 40)) v = v * 10 + (text[i].unicode() - '0');
    }
    return neg ? -v : v;
}

}  // namespace partext
