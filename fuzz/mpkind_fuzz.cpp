// The kind test of scan files on any bytes: a kind of 0, 1 or 2, and 2 exactly for the
// MICROPLUS II mark at the start.
#include <cstddef>
#include <cstdint>

#include "JeSouborMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int kind = druhSouboruMP(reinterpret_cast<const char*>(data), size);
    const bool mark2 = size >= 4 && data[0] == 0xB5 && data[1] == 0x2B && data[2] == 0x49 && data[3] == 0x49;
    if (kind < 0 || kind > 2 || (kind == 2) != mark2) __builtin_trap();
    return 0;
}
