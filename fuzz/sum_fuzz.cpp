// Noise-evaluation files: any bytes give an evaluation or a refusal; what was read
// writes and reads back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "CteSUMUnit.h"
#include "errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SUMRecord s;
    try {
        s = cteSUMData(reinterpret_cast<const char*>(data), size);
    } catch (const ProgramError&) {
        return 0;
    }
    const QByteArray a = zapisSUMData(s);
    const SUMRecord t = cteSUMData(a.constData(), size_t(a.size()));
    if (zapisSUMData(t) != a) __builtin_trap();
    return 0;
}
