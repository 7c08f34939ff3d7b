#pragma once
// The kind test of a MICROPLUS scan file on its first 60 bytes.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// 0 = no mark, 1 = MICROPLUS I, 2 = MICROPLUS II (wins when both marks are present).
int druhSouboruMP(const char* data, size_t size);

// Tests the file SPUB_OBEC.CeleCesta + CeleJmeno; on a hit sets SOUB_MP.MP_Version.
// A file that cannot be opened or carries no mark gives false and leaves MP_Version.
bool JeSouborMP();

// Before the open scan's file is read again as the open scan (its settings viewers): throws
// FileIoError when another file is there now than the one its import read (`precteno`,
// SOUB_MP.Precteno by default). A file that is gone is left to the read, which says so.
struct FileStamp;
void proverOtevrenySken(const QString& cesta, const FileStamp& precteno);
void proverOtevrenySken();
