// Fixed-decimal texts as printf writes them: exact halves to the even digit, the value's
// binary form deciding what is a half, widths, and the separator of the place.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "number_format.h"

namespace {

struct Pripad {
    long double v;
    int sirka, desetin;
    const char* text;
};

}  // namespace

TEST(FormatF, RoundsAsPrintf) {
    const Pripad pripady[] = {
        {5.25L, 2, 1, "5.2"},     // an exact half goes to the even digit, not up
        {5.75L, 2, 1, "5.8"},     // ... which is sometimes up
        {0.125L, 0, 2, "0.12"},   // exact in binary, a half
        {0.375L, 0, 2, "0.38"},   //
        {0.5L, 0, 0, "0"},        //
        {1.5L, 0, 0, "2"},        //
        {-2.5L, 0, 0, "-2"},      //
        {2.675L, 0, 2, "2.67"},   // the double 2.675 lies just below the half
        {-0.05L, 0, 1, "-0.1"},   // the double -0.05 lies just beyond the half
        {-0.04L, 0, 1, "-0.0"},   // a negative value keeps its sign when it rounds to zero
        {0.0L, 1, 1, "0.0"},      //
        {1e20L, 0, 1, "100000000000000000000.0"},  // no exponent, no groups
        {3.14159L, 5, 1, "  3.1"},   // spaces up to the width
        {-123.46L, 5, 1, "-123.5"},  // wider than the width: nothing cut
        {7.0L, 4, 1, " 7.0"},        //
        {5.0L, 2, 0, " 5"},          //
        {100.0L, 2, 0, "100"},       //
        {12.345L, 3, 2, "12.35"},    // the double 12.345 lies just above the half
    };
    for (const Pripad& p : pripady)
        EXPECT_EQ(num::formatF(p.v, p.sirka, p.desetin), QString::fromLatin1(p.text))
            << double(p.v) << " %" << p.sirka << "." << p.desetin << "f";
}

TEST(FormatF, TheBinaryValueOfTheArgumentDecides) {
    // The Single nearest to 0.15 is 0.1500000059604644775390625, the double nearest is
    // 0.1499999999999999944488848768742172978818416595458984375.
    EXPECT_EQ(num::formatF(0.15f, 2, 1), QStringLiteral("0.2"));
    EXPECT_EQ(num::formatF(0.15, 2, 1), QStringLiteral("0.1"));
    EXPECT_EQ(num::formatF(5.25f, 2, 1), QStringLiteral("5.2"));
    // A value just above the half in extended precision, which a double would make a half.
    EXPECT_EQ(num::formatF(5.25L + std::ldexp(1.0L, -60), 2, 1), QStringLiteral("5.3"));
    EXPECT_EQ(num::formatF(std::nan(""), 2, 1), QStringLiteral("nan"));
    EXPECT_EQ(num::formatF(-HUGE_VAL, 5, 1), QStringLiteral(" -inf"));
}

TEST(FormatF, SeparatorOfThePlace) {
    EXPECT_EQ(num::formatF(5.25, 2, 1, QStringLiteral(",")), QStringLiteral("5,2"));
    const QLocale cs(QLocale::Czech);
    EXPECT_EQ(num::formatF(1234.5, 2, 1, cs), QStringLiteral("1234,5"));  // no group separator
    EXPECT_EQ(num::formatF(3.14159, 5, 1, cs), QStringLiteral("  3,1"));
    EXPECT_EQ(num::formatF(-0.05, 0, 1, cs), QStringLiteral("-0,1"));
    EXPECT_EQ(num::formatF(0.125, 3, 2, cs), QStringLiteral("0,12"));
    EXPECT_EQ(num::formatF(0.125, 3, 2, QLocale::c()), QStringLiteral("0.12"));
    EXPECT_EQ(num::formatF(2.0, 2, 0, cs), QStringLiteral(" 2"));  // no separator to replace
}
