#pragma once
// The fixed-width VP/PD parameter file written back: the mirror image of the readers in
// CtePDUnit, the same bytes in the same order and widths.
#include <QByteArray>
#include <vector>

#include "CtePDUnit.h"
#include "file_stamp.h"

// The file's bytes: the 138-byte header, P probe blocks, T takt blocks and, when
// `pohyby` is given, the 18-byte start position and its 6-byte moves. Throws
// FileFormatError when the record counts more than 32 probes or takts.
QByteArray vp1Bytes(const PVP1Record& r, const DVP1Record* pohyby);

// Refuses (RefusedError, in Czech, naming the box to change) fixed-width bytes that the
// program's kind test would not take back as a fixed-width file: a scan number of other
// than four digits, or "PVZ" within the first 80 bytes.
void proverDruhVP1(const QByteArray& bajty);

// The start position and moves to write with the moves flag `pohyby`: the first record of
// `d`, or a start position of zeros when there is none; null without the flag.
const DVP1Record* pohybyKZapisu(bool pohyby, const std::vector<DVP1Record>& d);

// Writes PVP1_Data (and DVP1_Data when the editor's moves flag is set) to the editor's
// parameter-file path, atomically. Throws when there is no record or the save fails.
bool ZapisujVP1();
// Writes `r` (with its start position and moves when `pohyby` is given) to `cesta`,
// atomically: a failed save leaves the file that was there, and bytes proverDruhVP1
// refuses touch no file. Over the file read as `precteno` (TvorbaVPPD.Precteno when not
// given), changed by another program since, only when the user says so: false, nothing
// written. `precteno` then becomes the stamp of the bytes written.
bool ZapisujVP1(const QString& cesta, const PVP1Record& r, const DVP1Record* pohyby, FileStamp& precteno);
bool ZapisujVP1(const QString& cesta, const PVP1Record& r, const DVP1Record* pohyby);
