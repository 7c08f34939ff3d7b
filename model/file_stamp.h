#pragma once
// What a file was when the program read it (or last wrote it): its size, its time of
// last change, a hash of all its bytes and one of a leading part (the whole of a small file).
// Before the program writes such a file again, or reads it again as the same file, it
// compares the file on disk with the stamp: another program or another instance may
// have replaced it meanwhile.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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

// Bytes hashed apart in the whole-content hash: XXH3-128 over the XXH3-128s of these blocks.
constexpr qint64 kFileStampBlockBytes = qint64(1) << 20;

// Called now and then during a long hash with the percentage done; lets the window live.
using StampProgress = std::function<void(int)>;

// The whole-content hash of a file built while a reader reads it, so that it is of the
// bytes read and costs no second read. Every byte is given once, in runs taken by any
// thread in any order; the result equals that of the file hashed whole.
class ContentHash {
public:
    explicit ContentHash(qint64 size);
    ~ContentHash();
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;
    qint64 size() const { return size_; }

    // The bytes [from, to) given in order by one thread, in pieces of any length. The
    // blocks wholly inside are hashed as they come; those it shares with a neighbour's
    // run are kept until both have given their part.
    class Run {
    public:
        Run(ContentHash& h, qint64 from, qint64 to);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        // The next n bytes; any past `to` are not part of the run.
        void add(const char* p, qint64 n);
        qint64 position() const { return pos_; }

    private:
        ContentHash& h_;
        qint64 from_, to_, pos_;
        struct Hash;
        std::unique_ptr<Hash> hash_;
    };

    // Bytes [from, from + n) all in memory, their blocks hashed on the cores.
    void addMemory(qint64 from, const char* p, qint64 n, const StampProgress& progress = {});
    // The ranges no run has been opened for, in order.
    std::vector<std::pair<qint64, qint64>> missing() const;
    // The hash; empty when some byte was not given.
    QByteArray result();

private:
    void addPiece(qint64 at, const char* p, qint64 n);
    void cover(qint64 from, qint64 to);
    qint64 size_;
    std::vector<QByteArray> blocks_;
    std::vector<std::unique_ptr<char[]>> pieces_;
    std::vector<std::pair<qint64, qint64>> covered_;
    std::atomic<qint64> given_{0};
    mutable std::mutex m_;
};

// The stamp of a file as a reader read it: `size` and `changedMs` those of the file when
// it was opened, `head` its first min(size, kFileStampHeadBytes) bytes as read, `whole`
// the ContentHash of all of them (empty: incomplete, the stamp calls any file changed).
FileStamp fileStampOfRead(const QString& path, qint64 size, qint64 changedMs, const char* head,
                          const QByteArray& whole);

// The stamp of `path` whose content the program read (or wrote) as `data`: the size and
// time are the file's now, the hashes those of the first `hashLimit` bytes and of all of `data`.
FileStamp fileStamp(const QString& path, const char* data, size_t size,
                    qint64 hashLimit = std::numeric_limits<qint64>::max());
FileStamp fileStamp(const QString& path, const QByteArray& bytes);
// The stamp of the file at `path` as it is now, read in blocks; none when it cannot be read.
// Taken before a reader parses the file, so that a change during the read counts as one.
FileStamp fileStampNow(const QString& path);
enum class StavSouboru {
    Stejny,   // still the file the stamp is of
    Zmeneny,  // another content is there now
    Chybi,    // the file is gone (or cannot be read)
};
// Compares the file at `path` with stamp `s`. A different size is a change. With the same
// time the leading bytes are compared; with another time the whole content is (read in
// blocks), so the same bytes written again or touched are no change. A stamp of another
// file, or none, says Stejny.
// A whole-content read runs on the cores while this thread calls `progress`, if given.
StavSouboru stavSouboru(const QString& path, const FileStamp& s, const StampProgress& progress = {});
// True when the file is there with another content than the stamp's.
inline bool zmenenJinde(const QString& path, const FileStamp& s) {
    return stavSouboru(path, s) == StavSouboru::Zmeneny;
}
