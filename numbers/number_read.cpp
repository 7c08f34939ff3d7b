/*
 * Copies the number into an ASCII string in the one form std::from_chars reads, checking the
 * syntax on the way, so that from_chars is left with the conversion and the range check.
 */
#include "number_read.h"

#include <charconv>
#include <cmath>
#include <string>

namespace numread {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

std::optional<double> parseReal(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string s;
    s.reserve(size_t(e - b) + 2);
    qsizetype i = b;
    // from_chars takes no leading plus, so a '+' is skipped and just a '-' is copied.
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
            // from_chars wants a digit before the point (".5").
            if (digits == 0) s.push_back('0');
            s.push_back('.');
        } else {
            break;
        }
    }
    // Blank text, a lone sign and a lone separator end here.
    if (digits == 0) return std::nullopt;
    if (i < e) {
        // A second separator also stops the loop above, so "1,2,3" is refused here.
        if (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E')) return std::nullopt;
        s.push_back('e');
        ++i;
        if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) s.push_back(char(text[i++].unicode()));
        int expDigits = 0;
        for (; i < e && isDigit(text[i]); ++i, ++expDigits) s.push_back(char(text[i].unicode()));
        // Refuses "1e" and "1e5x".
        if (expDigits == 0 || i < e) return std::nullopt;
    }
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars leaves v unchanged for overflow and underflow alike, so the sign of the exponent
    // tells them apart: 1e-400 gives 0, -1e400 gives minus infinity.
    if (r.ec == std::errc::result_out_of_range) {
        const size_t ep = s.find('e');
        const bool negExp = ep != std::string::npos && ep + 1 < s.size() && s[ep + 1] == '-';
        const double mag = negExp ? 0.0 : HUGE_VAL;
        return s[0] == '-' ? -mag : mag;
    }
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace numread
