#pragma once
// Little-endian field-by-field reading and writing of the program's binary files.
//
// Reading: a read that meets the end of the data early copies only the bytes that
// are there into the front of the field and leaves the rest of it as it was; this is
// how the original's block reads behave, and the formats rely on it (a short file
// leaves the trailing fields at their previous values). Reading never throws on a
// short file; callers that need a count validated ask `remaining()` first.
//
// Writing: into memory, with seek and patch for the block tables, then saved
// atomically (a failed save leaves the old file whole).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "file_stamp.h"

class QFile;

// Width of one character of a file string.
enum class CharWidth { Ansi1250 = 1, Utf16 = 2 };

class BinaryReader {
public:
    BinaryReader() = default;
    BinaryReader(const char* data, size_t size) : data_(data), size_(size) {}
    explicit BinaryReader(const QByteArray& bytes)
        : data_(bytes.constData()), size_(size_t(bytes.size())) {}

    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool atEnd() const { return pos_ >= size_; }
    // True once any read met the end of the data.
    bool hitEnd() const { return hitEnd_; }
    // Seeking past the end is allowed; later reads then read nothing.
    void seek(size_t p) { pos_ = p; }
    void skip(size_t n) { pos_ += n; }
    const char* data() const { return data_; }

    // Reads sizeof(T) bytes into v; returns the number of bytes actually read.
    template <typename T>
    size_t read(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        return readRaw(&v, sizeof(T));
    }
    size_t readRaw(void* dst, size_t n) {
        const size_t avail = remaining();
        const size_t got = n <= avail ? n : avail;
        if (got) std::memcpy(dst, data_ + pos_, got);
        if (got < n) hitEnd_ = true;
        pos_ += n <= avail ? n : avail;
        return got;
    }
    // Convenience: a value read into a zero-initialised (or given) default.
    template <typename T>
    T get(T def = T{}) {
        read(def);
        return def;
    }
    template <typename T, size_t N>
    void readArray(T (&a)[N]) {
        for (size_t i = 0; i < N; ++i) read(a[i]);
    }

    // A file string: a length byte, 255 announcing a uint16 length that follows, then
    // the characters. Characters beyond maxChars (a surrogate pair counting as one) are
    // consumed and dropped. When the
    // data ends early, `s` keeps what was read so far (appended to the cleared string).
    // For 1-byte characters the Windows-1250 code page is used.
    QString readFileString(CharWidth w, int maxChars = -1);
    // The same, appending to an existing string (the report-header reader's habit).
    void appendFileString(QString& s, CharWidth w, int maxChars = -1);

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool hitEnd_ = false;
};

// The characters of `s`, a surrogate pair counting as one.
qsizetype characterCount(const QString& s);
// The first `n` characters of `s`: a pair is never cut in half.
QString leftCharacters(const QString& s, qsizetype n);

class BinaryWriter {
public:
    size_t pos() const { return pos_; }
    size_t size() const { return size_t(buf_.size()); }
    void seek(size_t p);
    template <typename T>
    void write(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        writeRaw(&v, sizeof(T));
    }
    void writeRaw(const void* src, size_t n);
    // Writes the current position as a uint32 into the block table entry at `slot` and
    // comes back to it.
    void patchPos(size_t slot) {
        const size_t p = pos_;
        seek(slot);
        write(uint32_t(p));
        seek(p);
    }
    // Writes a file string; throws FileFormatError naming `field` when the text is
    // longer than maxChars (or than a uint16 count can say). Never wraps a length.
    // maxChars counts what the length says (code units); half of a surrogate pair is
    // written as U+FFFD.
    void writeFileString(const QString& s, CharWidth w, int maxChars, const QString& field);
    const QByteArray& bytes() const { return buf_; }

private:
    QByteArray buf_;
    size_t pos_ = 0;
};

// What a file of one kind can be. Every read of a file names its kind: a file larger than
// its kind can be is refused by its size before any byte of it is read (a sparse file of
// gigabytes, or one that would not fit in memory, is called damaged, not short of memory).
struct FileKind {
    using HeadRule = std::function<size_t(const char* head, size_t n, size_t fileSize)>;
    FileKind() = default;
    explicit FileKind(size_t maxSize_, size_t minSize_ = 0) : maxSize(maxSize_), minSize(minSize_) {}
    FileKind(size_t maxSize_, size_t headSize_, HeadRule head_)
        : maxSize(maxSize_), headSize(headSize_), head(std::move(head_)) {}
    // The largest file of the kind; SIZE_MAX for a kind that is large by nature (a scan).
    size_t maxSize = SIZE_MAX;
    // The smallest: a record of fixed size that its file must hold whole (0: any).
    size_t minSize = 0;
    // When set, the first `headSize` bytes are read first and handed to `head` with the
    // file's size, before anything else is read or any memory is taken for it. It refuses a
    // head of no such file (throws), or answers the largest this file can be by what its
    // head says (at most maxSize).
    size_t headSize = 0;
    HeadRule head;
};

// What a file that is larger than its kind, or than its head allows, is refused with.
QString oversizedFileMessage(const QString& path, qint64 size, qint64 maxSize, bool byHead = false);
// What a file shorter than the record of its kind is refused with.
QString shortFileMessage(const QString& path, qint64 size, qint64 minSize);

// The content of a file, read into memory block by block. Not mapped: a file that another
// program cuts or replaces while it is read then gives a message, where a read through a
// mapping would end the program. Throws FileIoError with a Czech message naming the file
// when it cannot be opened or read, is larger than its kind can be, or ends before the size
// it had when it was opened.
class FileBytes {
public:
    // The whole file.
    FileBytes(const QString& path, const FileKind& kind);
    // Its first `limit` bytes (all of it when it is shorter); fileSize() is the whole size.
    FileBytes(const QString& path, const FileKind& kind, size_t limit);
    // The whole file but for the bytes [from, to) that gap(first `head` bytes, file size)
    // returns: those stay zero and take no memory, for a caller that reads them itself
    // with positioned reads through handle() (a large file's bulk). The gap sees the head
    // before memory is taken for the rest, and may refuse the file by it (throws).
    using Gap = std::function<std::pair<size_t, size_t>(const char* head, size_t n, size_t fileSize)>;
    FileBytes(const QString& path, const FileKind& kind, size_t head, const Gap& gap);
    // A file of a folder that other users may write too (the program folder): a link is
    // not followed.
    struct SharedFolder {};
    FileBytes(const QString& path, const FileKind& kind, SharedFolder);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    const char* data() const { return buf_.p; }
    size_t size() const { return size_; }
    size_t fileSize() const { return fileSize_; }
    BinaryReader reader() const { return BinaryReader(buf_.p, size_); }
    // The open file's descriptor, for positioned reads of the same file.
    int handle() const;
    // The name it was opened by, for messages.
    const QString& path() const { return path_; }
    // The bytes [gapFrom(), gapTo()) that the gap left to the caller (none: both size()).
    size_t gapFrom() const { return gapFrom_; }
    size_t gapTo() const { return gapTo_; }
    // The file's time of last change when it was opened, ms since the epoch.
    qint64 openedChangeMs() const { return openedMs_; }

private:
    void open(const QString& path, const FileKind& kind, size_t limit, bool followLinks = true);
    // Reads up to n bytes from the start into `out` (fewer when the file is shorter).
    void readHead(std::vector<char>& out, size_t n);
    void allocate();
    void readRange(size_t from, size_t to);
    // The bytes: from calloc, or (anonymni > 0) an anonymous mapping of that length. Freed
    // also when a read throws in the middle of a constructor.
    struct Pamet {
        char* p = nullptr;
        size_t anonymni = 0;
        ~Pamet();
    };
    QString path_;  // as given: the open file has no name of its own
    std::unique_ptr<QFile> file_;
    Pamet buf_;
    size_t size_ = 0;
    size_t fileSize_ = 0;
    size_t gapFrom_ = 0, gapTo_ = 0;
    qint64 openedMs_ = 0;
};

// The stamp of the whole file `f` read: the parts no run of `h` took are hashed from `f`'s
// memory, or read now where its gap lies.
FileStamp stampOfRead(const QString& path, const FileBytes& f, ContentHash& h, const StampProgress& progress = {});

// A block of an open file read where its file's header says it begins and only as far as
// its reader goes, by positioned reads: a file padded far past its data costs no more than
// its data, and nothing else of it is taken into memory. `parse` reads the block from the
// start of `r`; `inFile` is the number of the file's bytes from `from` to its end, which the
// block's counts are judged against. It may run more than once, each time over a longer
// window of the file, and must start afresh each time. Returns where the block ends (a file
// offset): what the last run read.
size_t readBlockAsFarAsItGoes(const FileBytes& f, size_t from,
                              const std::function<void(BinaryReader& r, size_t inFile)>& parse);
// The stamp of a file whose bytes [0, end) its blocks were read from. When bytes follow its
// last block they were never read: the stamp knows the file by its size, its time and the
// bytes read, and a file touched since is taken for another one.
FileStamp stampOfBlocks(const QString& path, const FileBytes& f, size_t end);
// What is said of a file read by its header whose last block ends before the file does.
QString bytesAfterLastBlockMessage(const QString& path, size_t end, size_t size);

// What a file that ended while it was read (cut by another program) is refused with.
QString cutFileMessage(const QString& path, qint64 expectedSize);

// Opens `path` for reading without ever waiting, and takes only a plain file: a named pipe
// or a device in a file's place is told by the file opened (its kind in `st`), not by a look
// before the open. The descriptor (blocking again), -1 when the open fails (errno says why;
// ELOOP for a link not followed), -2 when it is no plain file.
int openPlainFile(const QString& path, struct stat& st, bool followLinks = true);

// Reads at most n bytes from the start of a file; empty when it cannot be opened (also when
// it is no plain file).
QByteArray readFileHead(const QString& path, qint64 n, bool* opened = nullptr);

// The user's name, or the number when the system knows no name for it (an owner in messages).
QString jmenoUzivatele(uid_t uid);

// The name of a save's temporary file for the file `jmeno`: "." and the name, ".vidometr-",
// `nahodne` (12 digits and small letters) and ".tmp", a form no user gives a file. The part
// taken from the name is shortened (whole characters) so that the whole fits in `nejvic`
// bytes whenever the name itself does.
QByteArray jmenoDocasneho(const QByteArray& jmeno, const QByteArray& nahodne, size_t nejvic = 255);
// Whether `docasne` is the name of a temporary file of a save of the file `jmeno`.
bool jeDocasneUlozeni(const QByteArray& docasne, const QByteArray& jmeno);

// Saves bytes atomically; throws FileIoError on failure (the old file stays whole). Every
// save of the program goes this one road: the bytes go to a new file made in the target's
// folder, never through a name that stands, which is then renamed over the name. The new
// file is the user's alone until it is whole; then it takes the mode of the user's own file
// it replaces (the same file at the rename as at the first look), else the user's default.
// A link at the name is followed only when it is the user's own in a folder no other user
// may write (a user's own link to his own file); in a folder others may write (its group or
// everyone, sticky or not, or another user's folder) it is refused: another user could have
// put it there, to have this save replace a file of this user's.
void saveFileAtomically(const QString& path, const QByteArray& bytes);
// The same in the program folder, which every user of the program shares: a link is never
// followed, and a file of another user is never replaced (each user's files stay his own;
// the system's sticky bit says the same in a folder that has it). At the rename the name
// must be missing or a plain file, anything else (a link put there meanwhile too) is refused.
void saveFileInSharedFolder(const QString& path, const QByteArray& bytes);
