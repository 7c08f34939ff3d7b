// Geometry files: any bytes give a geometry or a refusal; what was read writes and
// reads back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "CteGDUnit.h"
#include "errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PGDRecord g;
    try {
        g = cteGDData(reinterpret_cast<const char*>(data), size);
    } catch (const ProgramError&) {
        return 0;
    }
    const QByteArray a = zapisGDData(g, g.Offset0.date_time_uloz);
    const PGDRecord h = cteGDData(a.constData(), size_t(a.size()));
    if (zapisGDData(h, h.Offset0.date_time_uloz) != a) __builtin_trap();
    return 0;
}
