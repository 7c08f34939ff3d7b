#pragma once
// Rounding and conversions as the program computes them.
// Round is to nearest with halves to even (the default rounding mode), never std::round.
// Every floating-point to integer conversion goes through these guards, so a NaN or
// an infinity never reaches an integer conversion.
#include <cmath>
#include <cstdint>
#include <limits>

namespace num {

// Round half to even, result still floating.
inline long double roundEven(long double v) { return std::nearbyint(v); }

template <typename Int>
Int clampToInt(long double v) {
    if (std::isnan(v)) return Int(0);
    constexpr long double lo = static_cast<long double>(std::numeric_limits<Int>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

// Round to an integer type: halves to even, NaN gives 0, out of range saturates.
template <typename Int = int32_t>
Int Round(long double v) {
    return clampToInt<Int>(std::nearbyint(v));
}

// Round<int64_t> of a double without the detour through long double (for loops over
// every peak): the same integer, NaN gives 0, out of range saturates.
inline int64_t RoundI64(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    return std::llrint(v);
}

// Trunc to an integer type: towards zero, NaN gives 0, out of range saturates.
template <typename Int = int32_t>
Int Trunc(long double v) {
    return clampToInt<Int>(std::trunc(v));
}

// 32-bit integer arithmetic that wraps like the original's (no undefined overflow).
inline int32_t mulWrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t addWrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t subWrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace num
