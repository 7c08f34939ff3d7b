// The parameter-file editor's writers on whatever the readers make of any bytes: a
// fixed-width file read and written again, and written once more from that, gives the
// same bytes; a PVZ file loaded into the editor's tables and written reads back, and
// settles after one more pass (reals of 7 digits and whole seconds may move once).
// Never a crash, never a file the readers refuse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CtePD2XmlUnit.h"
#include "CtePDUnit.h"
#include "TabulkyPVZUnit.h"
#include "TvorbaVPPDUnit.h"
#include "ZapisujPD2XmlUnit.h"
#include "ZapisujPDUnit.h"
#include "binary_io.h"
#include "errors.h"

namespace {

QByteArray fixedWidthAgain(const QByteArray& bytes) {
    BinaryReader r(bytes);
    PVP1Record rec;
    const bool more = readPD1FixedPart(r, rec, QStringLiteral("f"));
    DVP1Record moves;
    if (more) {
        BinaryReader r2(bytes);
        readPD1MotionPart(r2, rec, moves, true);
    }
    NaplnPopis(rec);
    return vp1Bytes(rec, more ? &moves : nullptr);
}

void fixedWidth(const QByteArray& in) {
    QByteArray once;
    try {
        once = fixedWidthAgain(in);
    } catch (const ProgramError&) {
        return;
    }
    if (fixedWidthAgain(once) != once) std::abort();
}

void pvz(const QByteArray& in) {
    PVP2_Data.clear();
    try {
        readPvzScans(in, QStringLiteral("f"), PVP2_Data);
    } catch (const ProgramError&) {
        return;
    }
    TabulkyPVZ t;
    NaplnTabulkyPVZ(t, PVP2_Data);
    QByteArray text;
    try {
        text = pvzXml(t);
    } catch (const FileFormatError&) {
        return;  // more than 32 takts in a scan
    }
    QByteArray last;
    for (int pass = 0; pass < 2; ++pass) {
        PVP2_Data.clear();
        readPvzScans(text, QStringLiteral("g"), PVP2_Data);  // must not throw
        NaplnTabulkyPVZ(t, PVP2_Data);
        last = text;
        text = pvzXml(t);
    }
    if (text != last) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    fixedWidth(in);
    pvz(in);
    return 0;
}
