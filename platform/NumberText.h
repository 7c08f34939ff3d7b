#pragma once
// Numbers as a user types them and as a box shows them. A Czech user types either ','
// or '.' as the decimal separator, whatever the system's locale says, so every number
// box and cell editor of the program reads its text here and shows its value from here.
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace numtext {

// The minus sign U+2212 ("−"): what a keyboard layout, a word processor or a table gives
// for "-". Every number a user enters reads it as "-"; a box shows "-" in its place.
inline constexpr QChar kMinusSign{0x2212};
// `text` with each minus sign U+2212 as "-".
QString withAsciiMinus(QStringView text);

// A number typed into a box: blanks around it, one sign ("+", "-" or "−"), digits with at most one decimal
// separator ('.' or ','), and an exponent ("1,5e3"). No group separators. Nothing else
// is a number; an empty text is none either.
std::optional<double> parse(QStringView text);

// The number of `text` (as parse reads it) rounded to `decimals` decimals as its decimal
// digits read, half away from zero: "2,55" to one decimal is 2.6, "-7,5" to none is -8,
// "0,125" to two is 0.13 (the binary value of 2.55 lies below it and would round down).
// No number: none.
std::optional<double> rounded(QStringView text, int decimals);

// How far a text typed into a box with `decimals` decimals (-1: any) has come.
enum class Entry {
    Invalid,       // no number and none can be typed from it (a letter, a second separator, too many decimals)
    Incomplete,    // nothing yet, or a sign or separator without digits
    Number,        // a number
};
Entry typed(QStringView text, int decimals);

// The text of `v` as a box with `decimals` decimals (-1: as many as needed) shows it,
// with the separator of `locale` and no group separators: at least `decimals` decimals,
// and more only where the value has them (one read from a file), so that the text reads
// back to the same value in single precision. "-0" shows as "0".
QString show(double v, int decimals, const QLocale& locale = QLocale());

}  // namespace numtext
