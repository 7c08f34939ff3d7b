#pragma once
// Why the system refused a file, in words for the program's Czech messages: the common
// causes (no permission, a full disk, a file too large, a missing file or folder, a
// read-only file system, a name too long, a loop of links, a folder, a device error, ...)
// in Czech, any other in the system's own text.
#include <QString>

class QFileDevice;

// The cause for system error number `errnoValue`.
QString systemErrorText(int errnoValue);

// The cause of the last failure of `f` (a QFile or QSaveFile), from what it reports.
QString fileErrorText(const QFileDevice& f);
