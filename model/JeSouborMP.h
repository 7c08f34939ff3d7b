#pragma once
// The kind test of a MICROPLUS scan file on its first 60 bytes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

// 0 = no mark, 1 = MICROPLUS I, 2 = MICROPLUS II (wins when both marks are present).
int druhSouboruMP(const char* data, size_t size);

// Tests the file SPUB_OBEC.CeleCesta + CeleJmeno; on a hit sets SOUB_MP.MP_Version.
// A file that cannot be opened or carries no mark gives false and leaves MP_Version.
bool JeSouborMP();
