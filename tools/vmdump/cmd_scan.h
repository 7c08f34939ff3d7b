#pragma once
#include <QString>

// Opens a MICROPLUS scan as the program's open road does (kind test, file names, close
// reset, import, data test) into the current data set.
void vmdumpImportScan(const QString& path);
