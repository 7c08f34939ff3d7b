/*
 * Parses whole integers and leading integers one digit at a time after a shared step over blanks
 * and sign, and hands reals to numread. The two integer parsers differ in strictness: "12a" is
 * refused by the first and read as 12 by the second.
 */
#include "parameter_text.h"

#include "number_read.h"


namespace partext {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
// Only the ASCII digits, so that subtracting '0' gives 0 to 9.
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

std::optional<double> parseReal(QStringView text) { return numread::parseReal(text); }

std::optional<int64_t> parseInteger(QStringView text) {
    bool neg = false;
    qsizetype i = skipBlanksAndSign(text, neg);
    const qsizetype e = text.size();
    // Catches a lone sign as well as blank text.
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
        // Past the limit further digits are walked over but dropped, so v cannot overflow.
        if (v < (int64_t(1) << 40)) v = v * 10 + (text[i].unicode() - '0');
    }
    return neg ? -v : v;
}

}  // namespace partext
