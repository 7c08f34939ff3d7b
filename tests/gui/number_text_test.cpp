// Numbers as typed into the boxes and as the boxes show them: either decimal separator in
// either locale, signs, exponents, and what is no number.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "platform/NumberText.h"

namespace {

// The user's locale for the time a test runs.
struct Jazyk {
    explicit Jazyk(const QLocale& l) { QLocale::setDefault(l); }
    ~Jazyk() { QLocale::setDefault(puvodni); }
    const QLocale puvodni;
};

const QLocale kLocales[] = {QLocale::c(), QLocale(QLocale::Czech, QLocale::CzechRepublic)};

}  // namespace

TEST(NumberText, ReadsEitherSeparatorWhateverTheLocale) {
    const struct {
        const char* text;
        double v;
    } cisla[] = {
        {"12345,5", 12345.5}, {"12345.5", 12345.5}, {"-250.5", -250.5}, {"-250,5", -250.5},
        {"+7,25", 7.25},      {"0", 0},             {"-0", 0},          {",5", 0.5},
        {".5", 0.5},          {"5.", 5},            {"5,", 5},          {"  42 ", 42},
        {"1,5e3", 1500},      {"1.5E-2", 0.015},    {"-2e+2", -200},    {"007,50", 7.5},
        {"99999", 99999},
        // The minus sign U+2212, as a layout or a copied table gives it.
        {"\u22125", -5},     {"\u2212250,5", -250.5}, {"1,5e\u22122", 0.015},
    };
    const char* const nejsou[] = {"", " ", "-", "+", ",", ".", "1,2,3", "1.2,3", "1 234", "12a",
                                  "a12", "1e", "1e+", "e5", "--1", "+-1", "1,5 mm", "0x10", "inf", "nan",
                                  "\u2212", "\u2212\u22121", "5\u2212"};
    for (const QLocale& l : kLocales) {
        const Jazyk jazyk(l);
        SCOPED_TRACE(l.name().toStdString());
        for (const auto& c : cisla) {
            const std::optional<double> v = numtext::parse(QString::fromUtf8(c.text));
            ASSERT_TRUE(v.has_value()) << c.text;
            EXPECT_EQ(*v, c.v) << c.text;
        }
        for (const char* t : nejsou) EXPECT_FALSE(numtext::parse(QString::fromUtf8(t)).has_value()) << t;
    }
}

TEST(NumberText, TypedTextHoldsItsDecimals) {
    using E = numtext::Entry;
    const struct {
        const char* text;
        int desetin;
        E stav;
    } cases[] = {
        {"", 1, E::Incomplete},     {"-", 1, E::Incomplete},   {",", 2, E::Incomplete},   {"-.", 2, E::Incomplete},
        {"1,2", 1, E::Number},      {"1.27", 1, E::Invalid},   {"1,27", 2, E::Number},    {"7,25", 1, E::Invalid},
        {"12", 0, E::Number},       {"12,", 0, E::Invalid},    {"0.123456", -1, E::Number}, {"1,2,", 2, E::Invalid},
        {"1a", -1, E::Invalid},     {"1e5", -1, E::Invalid},   {" 1", 1, E::Invalid},     {"-150", 2, E::Number},
        {"+3.", 1, E::Number},      {"\u2212", 1, E::Incomplete}, {"\u22125,5", 1, E::Number}, {"5\u2212", 1, E::Invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::typed(QString::fromUtf8(c.text), c.desetin), c.stav) << c.text << " / " << c.desetin;
}

TEST(NumberText, ShowsTheDecimalsOfTheBoxAndMoreOnlyWhereTheValueHasThem) {
    const struct {
        double v;
        int desetin;
        const char* c;   // under the C locale; Czech has a comma
    } cases[] = {
        {1.0, 1, "1.0"},           {20, 1, "20.0"},           {1.27f, 1, "1.27"},      {0.25f, 1, "0.25"},
        {0.15f, 1, "0.15"},        {0.6f, 1, "0.6"},          {100, 0, "100"},         {12345.678f, 2, "12345.678"},
        {12345.5, 2, "12345.50"},  {-6.0206f, 2, "-6.0206"},  {-100, 2, "-100.00"},    {2.5, -1, "2.5"},
        {1e6, -1, "1000000"},      {-0.0, 1, "0.0"},          {0.6 + 0.5, -1, "1.1"},  {-250.5f, -1, "-250.5"},
    };
    for (const QLocale& l : kLocales) {
        const Jazyk jazyk(l);
        for (const auto& c : cases) {
            QString ocekavano = QString::fromLatin1(c.c);
            ocekavano.replace(QLatin1Char('.'), l.decimalPoint());
            EXPECT_EQ(numtext::show(c.v, c.desetin).toStdString(), ocekavano.toStdString()) << c.c;
            // What is shown reads back to the same value in single precision.
            EXPECT_EQ(float(*numtext::parse(numtext::show(c.v, c.desetin))), float(c.v)) << c.c;
        }
    }
}

// A box rounds the digits as typed, half away from zero, not the binary value nearest them
// (2.55 lies below 2,55; 0.125 is an exact tie, which half to even would round down).
TEST(NumberText, RoundsTheDigitsAsTypedHalfAwayFromZero) {
    const struct {
        const char* text;
        int desetin;
        double v;
    } pripady[] = {
        {"2,55", 1, 2.6},      {"2.55", 1, 2.6},     {"2,549", 1, 2.5},   {"7,5", 0, 8},
        {"-7,5", 0, -8},       {"12,5", 0, 13},      {"0,125", 2, 0.13},  {"1,005", 2, 1.01},
        {"9,95", 1, 10},       {"-9,96", 1, -10},    {"99999,995", 2, 100000}, {"1,23456", 2, 1.23},
        {"80,5", 0, 81},       {"0,04", 1, 0},       {"0,05", 1, 0.1},    {"-0,25", 1, -0.3},
        {"2,5e1", 0, 25},      {"2,55e-1", 2, 0.26}, {"5e-2", 1, 0.1},    {"12e-3", 3, 0.012},
        {" 3,45 ", 1, 3.5},    {"42", 0, 42},        {",5", 0, 1},        {"1,27", -1, 1.27},
        {"\u22127,5", 0, -8}, {"\u22122,55", 1, -2.6},
    };
    for (const auto& p : pripady) {
        const std::optional<double> v = numtext::rounded(QString::fromUtf8(p.text), p.desetin);
        ASSERT_TRUE(v) << p.text;
        EXPECT_EQ(*v, p.v) << p.text << " to " << p.desetin;
    }
    EXPECT_FALSE(numtext::rounded(QStringLiteral("abc"), 1));
    EXPECT_FALSE(numtext::rounded(QString(), 0));
}
