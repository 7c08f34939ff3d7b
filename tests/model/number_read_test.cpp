// The one reader of typed and written numbers that the model and the boxes share: both
// separators, signs, exponents, and nothing else.
#include <gtest/gtest.h>

#include <cmath>

#include "number_read.h"
#include "parameter_text.h"

TEST(NumberRead, ReadsWhatATypedOrWrittenNumberMayBe) {
    const struct {
        const char* text;
        bool cislo;
        double hodnota;
    } cases[] = {
        {"12,5", true, 12.5},   {"12.5", true, 12.5},   {" -7,25\t", true, -7.25}, {"+3", true, 3},
        {",5", true, 0.5},      {"-.5", true, -0.5},    {"5.", true, 5},          {"1,5e3", true, 1500},
        {"2E-2", true, 0.02},   {"1e400", true, HUGE_VAL}, {"-1e400", true, -HUGE_VAL}, {"1e-400", true, 0},
        {"", false, 0},         {"  ", false, 0},       {"-", false, 0},          {",", false, 0},
        {"1.2.3", false, 0},    {"1 234", false, 0},    {"1e", false, 0},         {"abc", false, 0},
        {"+-1", false, 0},      {"12,5x", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString t = QString::fromLatin1(c.text);
        const std::optional<double> v = numread::parseReal(t);
        ASSERT_EQ(v.has_value(), c.cislo);
        if (c.cislo) {
            EXPECT_EQ(*v, c.hodnota);
        }
        // The parameter files' reader is the same routine.
        EXPECT_EQ(partext::parseReal(t), v);
    }
}
