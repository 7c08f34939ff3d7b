#pragma once
// Writing back a file the program read: what another program wrote into it since the
// read is not replaced unseen. One question for every window that saves a file it opened.
#include <QByteArray>
#include <QString>

#include "file_stamp.h"

// True when `path` may be written: it is not the file stamped `precteno`, or that file is
// still what the stamp says (or gone), or the user lets the program replace what another
// program wrote there ("Soubor … byl mezitím změněn jiným programem. Přepsat?").
bool smiPrepsatPrecteny(const QString& path, const FileStamp& precteno);
// The question alone, for a caller that found the change its own way.
bool smiPrepsatZmenenyJinde(const QString& path);

// Writes `bytes` to `path` atomically once smiPrepsatPrecteny allows it; `precteno` then
// becomes the stamp of the bytes written, so the program's own save is no change of
// another. False: the user kept the other program's file and nothing was written.
bool ulozPrecteny(const QString& path, const QByteArray& bytes, FileStamp& precteno);
