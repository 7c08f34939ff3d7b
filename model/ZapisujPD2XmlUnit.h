#pragma once
// The XML parameter file (root "data_PVZ") and the takt file (root "takts") written
// from the editor's tables: the mirror image of the readers in CtePD2XmlUnit, child by
// child in the positions they read.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

#include "file_stamp.h"

// A real in general format with 7 significant digits ("12.5", "1.5E-6", "1.234568E7"),
// or, for a single-precision value those do not give back, the fewest digits that do
// ("12345.678", "1.2345678E9"); empty for a value that is no number.
QString textRealuXml(double v, QChar oddelovac);

// Dates and times as the files hold them: "dd.MM.yyyy" (empty for a date never given,
// zero) and "H:mm:ss" of the day's fraction.
QString textDataPVZ(double oleDate);
QString textCasuPVZ(double oleTime);

struct TabulkyPVZ;
struct Hlavicka_PVZ_Rec;

// Throws RefusedError (naming the scan and "Orientace") for a scan the PVZ reader would
// skip: one whose orientation is empty. The writer and the page's save ask this alone.
void proverSkenPVZ(const Hlavicka_PVZ_Rec& h);

// The documents of one set of the editor's tables (every scan of it, or the takts of
// one scan). Throw FileFormatError when a scan has more than 32 takts, and RefusedError
// (naming the box to fill) for what their readers would skip: a scan without an
// orientation, a takt of the takt file without a probe number.
QByteArray pvzXml(const TabulkyPVZ& t);
QByteArray taktyXml(const TabulkyPVZ& t, uint16_t sken);

// Write the documents to the editor's parameter-file path / takt-file path, atomically.
// Over the file read as `precteno` (the parameter file: TvorbaVPPD.Precteno when not
// given), changed by another program since, only when the user says so: false, nothing
// written. `precteno` then becomes the stamp of the bytes written.
bool ZapisujVP2Xml(const TabulkyPVZ& t);
bool ZapisujTaktyXml(const TabulkyPVZ& t, uint16_t sken);
bool ZapisujTaktyXml(const TabulkyPVZ& t, uint16_t sken, FileStamp& precteno);
// The parameter file written to `cesta` instead.
bool ZapisujVP2Xml(const TabulkyPVZ& t, const QString& cesta);
bool ZapisujVP2Xml(const TabulkyPVZ& t, const QString& cesta, FileStamp& precteno);
