#pragma once
// What a file was when the program read it (or last wrote it): its size, its time of
// last change, a hash of all its bytes and one of a leading part (the whole of a small file).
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
    qint64 hashed = 0;      // bytes of `hash` from the start (size: the whole file)
    QByteArray hash;        // of the first `hashed` bytes: the quick look while the time agrees
    QByteArray celyHash;    // of all the bytes
    bool known() const { return !path.isEmpty(); }
};

// Bytes of a large file whose hash is compared while its time agrees with the stamp's.
constexpr qint64 kFileStampHeadBytes = 1 << 20;

// The stamp of `path` whose content the program read (or wrote) as `data`: the size and
// time are the file's now, the hashes those of the first `hashLimit` bytes and of all of `data`.
// `celyObsah` false: `data` is not the whole content, and the whole hash is left to
// doplnCelyHashZDisku.
FileStamp fileStamp(const QString& path, const char* data, size_t size,
                    qint64 hashLimit = std::numeric_limits<qint64>::max(), bool celyObsah = true);
FileStamp fileStamp(const QString& path, const QByteArray& bytes);
// The stamp of the file at `path` as it is now, read in blocks; none when it cannot be read.
// Taken before a reader parses the file, so that a change during the read counts as one.
FileStamp fileStampNow(const QString& path);
// Takes the whole-content hash of stamp `s` from its file on disk, where the bytes read
// are not all in memory (the MICROPLUS II peaks are read block by block): a file that is
// no longer of the stamp's size leaves a stamp that calls it changed.
void doplnCelyHashZDisku(FileStamp& s);

enum class StavSouboru {
    Stejny,   // still the file the stamp is of
    Zmeneny,  // another content is there now
    Chybi,    // the file is gone (or cannot be read)
};
// Compares the file at `path` with stamp `s`. A different size is a change. With the same
// time the leading bytes are compared; with another time the whole content is (read in
// blocks), so the same bytes written again or touched are no change. A stamp of another
// file, or none, says Stejny.
StavSouboru stavSouboru(const QString& path, const FileStamp& s);
// True when the file is there with another content than the stamp's.
inline bool zmenenJinde(const QString& path, const FileStamp& s) {
    return stavSouboru(path, s) == StavSouboru::Zmeneny;
}
