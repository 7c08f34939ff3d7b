// Results files: any bytes give results or a refusal; what was read writes and reads
// back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "CteVDUnit.h"
#include "errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PVDRecord v;
    try {
        v = cteVDData(reinterpret_cast<const char*>(data), size);
    } catch (const ProgramError&) {
        return 0;
    }
    QByteArray a;
    try {
        a = zapisVDData(v, v.Offset0.date_time_uloz);
    } catch (const ProgramError&) {
        return 0;  // a text longer than its field: refused before writing
    }
    const PVDRecord w = cteVDData(a.constData(), size_t(a.size()));
    if (zapisVDData(w, w.Offset0.date_time_uloz) != a) __builtin_trap();
    return 0;
}
