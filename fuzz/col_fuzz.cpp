// Level files (*.COL) as the level editor reads them: any bytes are either refused with a
// file error or give a sound record (every value usable) whose written
// file repeats the first 1205 bytes; what is refused is damaged.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "CteNastaveniUnit.h"
#include "UrovneUnit.h"
#include "binary_io.h"
#include "errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    try {
        const Urovne_Rec u = ctiUrovneCOL(p, size, QStringLiteral("fuzz.COL"));
        if (u.Uroven_Kalibrace < 1 || u.Uroven_Kalibrace > 100 || !vadyUrovni(u).empty()) __builtin_trap();
        if (zapisUrovne(u) != QByteArray(p, kUrovneSize)) __builtin_trap();
    } catch (const FileFormatError&) {
        if (size >= size_t(kUrovneSize)) {
            Urovne_Rec u;
            BinaryReader r(p, size);
            ctiUrovne(r, u);
            if (vadyUrovni(u).empty()) __builtin_trap();
        }
    }
    return 0;
}
