// Level files (*.COL) as the level editor reads them: any bytes are either refused with a
// file error or give a record whose calibration level is in range and whose written file
// repeats the first 1205 bytes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "CteNastaveniUnit.h"
#include "UrovneUnit.h"
#include "errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    try {
        const Urovne_Rec u = ctiUrovneCOL(p, size, QStringLiteral("fuzz.COL"));
        if (u.Uroven_Kalibrace < 1 || u.Uroven_Kalibrace > 100) __builtin_trap();
        if (zapisUrovne(u) != QByteArray(p, kUrovneSize)) __builtin_trap();
    } catch (const FileFormatError&) {
        if (size >= size_t(kUrovneSize) && data[0] >= 1 && data[0] <= 100) __builtin_trap();
    }
    return 0;
}
