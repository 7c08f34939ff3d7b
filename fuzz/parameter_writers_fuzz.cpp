// The parameter-file editor's writers on whatever the readers make of any bytes: what a
// writer writes passes the program's kind test and reads back with the fields written
// (written again, it gives the same bytes), or the writer refuses it before any file is
// touched. A fixed-width file written is never one the readers call cut. Never a crash,
// never a file the readers refuse.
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

// Reads fixed-width bytes as the editor does and answers what its writer makes of them.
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
    // The writer's check: bytes it lets through are a fixed-width file to the kind test.
    try {
        proverDruhVP1(once);
    } catch (const RefusedError&) {
        return;
    }
    uint16_t kind = 0;
    if (!druhSouboruParametru(once, kind) || kind != 1) std::abort();
    BinaryReader r(once);
    PVP1Record rec;
    readPD1FixedPart(r, rec, QStringLiteral("g"));
    if (!zkracenySouborPD1(rec, size_t(once.size()), QStringLiteral("g")).isEmpty()) std::abort();
    if (fixedWidthAgain(once) != once) std::abort();
}

// The PVZ writer's bytes of the tables, or nothing when it refuses them.
bool pvzBytes(const TabulkyPVZ& t, QByteArray& out) {
    try {
        out = pvzXml(t);
        return true;
    } catch (const ProgramError&) {
        return false;  // more than 32 takts in a scan, a scan without an orientation
    }
}

void taktFile(TabulkyPVZ& t) {
    if (t.Hlavicky.empty()) return;
    const uint16_t sken = t.Hlavicky.front().HL_ID_SCAN;
    QByteArray text;
    try {
        text = taktyXml(t, sken);
    } catch (const ProgramError&) {
        return;  // a takt without a probe number, more than 32 takts
    }
    if (!jeZacatekTaktu(text)) std::abort();
    const std::vector<Takty_PVZ_Rec> rows = readTaktFile(text, QStringLiteral("t"), sken);  // must not throw
    if (rows.size() != radkyTaktu(t, sken).size()) std::abort();
    // The rows read, written again, give the same file.
    std::vector<Takty_PVZ_Rec> ostatni;
    for (const Takty_PVZ_Rec& r : t.Takty)
        if (r.TA_ID_SCAN != sken) ostatni.push_back(r);
    t.Takty = std::move(ostatni);
    t.Takty.insert(t.Takty.end(), rows.begin(), rows.end());
    if (taktyXml(t, sken) != text) std::abort();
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
    if (!pvzBytes(t, text)) return;
    uint16_t kind = 0;
    if (!druhSouboruParametru(text, kind) || kind != 2) std::abort();
    // Read back, the tables hold what was written: written again, the same bytes.
    PVP2_Data.clear();
    readPvzScans(text, QStringLiteral("g"), PVP2_Data);  // must not throw
    NaplnTabulkyPVZ(t, PVP2_Data);
    QByteArray again;
    if (!pvzBytes(t, again) || again != text) std::abort();
    taktFile(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    fixedWidth(in);
    pvz(in);
    return 0;
}
