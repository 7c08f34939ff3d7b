#pragma once
// What a file was when the program read it (or last wrote it): its size, its time of
// last change and a hash of its bytes (all of them, or a leading part of a large file).
// Before the program writes such a file again, or reads it again as the same file, it
// compares the file on disk with the stamp: another program or another instance may
// have replaced it meanwhile.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <limits>

struct FileStamp {
    QString path;           // the file the stamp is of; empty: no stamp taken
    qint64 size = -1;
    qint64 zmenenoMs = 0;   // time of last change, ms since the epoch
    qint64 hashed = 0;      // bytes hashed from the start (size: the whole file)
    QByteArray hash;
    bool known() const { return !path.isEmpty(); }
};

// Bytes of a large file hashed from its start: its header and more, read at once.
constexpr qint64 kFileStampHeadBytes = 1 << 20;

// The stamp of `path` whose content the program read (or wrote) as `data`: the size and
// time are the file's now, the hash is that of the first `hashLimit` bytes of `data`.
FileStamp fileStamp(const QString& path, const char* data, size_t size,
                    qint64 hashLimit = std::numeric_limits<qint64>::max());
FileStamp fileStamp(const QString& path, const QByteArray& bytes);

enum class StavSouboru {
    Stejny,   // still the file the stamp is of
    Zmeneny,  // another content is there now
    Chybi,    // the file is gone (or cannot be read)
};
// Compares the file at `path` with stamp `s`. A different size, or a different hash of
// the same leading bytes, is a change; a different time with the whole file hashed the
// same is none (the same bytes were written again). A different time where only a head
// was hashed counts as a change. A stamp of another file, or none, says Stejny.
StavSouboru stavSouboru(const QString& path, const FileStamp& s);
// True when the file is there with another content than the stamp's.
inline bool zmenenJinde(const QString& path, const FileStamp& s) {
    return stavSouboru(path, s) == StavSouboru::Zmeneny;
}
