#include "binary_io.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <new>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cp1250.h"
#include "HlidaniUkladani.h"
#include "errors.h"
#include "system_error.h"

void BinaryReader::appendFileString(QString& s, CharWidth w, int maxChars) {
    uint8_t len8 = 0;
    if (read(len8) < 1) return;
    size_t n = len8;
    if (len8 == 255) {
        uint16_t len16 = 0;
        if (read(len16) < 2) return;
        n = len16;
    }
    const size_t bytesWanted = n * size_t(w);
    const size_t avail = remaining();
    const size_t chars = (bytesWanted <= avail ? bytesWanted : avail) / size_t(w);
    const char* p = data_ + pos_;
    // The limit counts characters: the second half of a pair goes with its first.
    qsizetype taken = characterCount(s);
    for (size_t i = 0; i < chars; ++i) {
        if (w == CharWidth::Ansi1250) {
            if (maxChars >= 0 && taken >= maxChars) break;
            s.append(QChar(cp1250::toUnicode(uint8_t(p[i]))));
            ++taken;
        } else {
            const char16_t cu = char16_t(uint8_t(p[2 * i]) | (uint8_t(p[2 * i + 1]) << 8));
            const bool completes = QChar::isLowSurrogate(cu) && !s.isEmpty() && s.back().isHighSurrogate();
            if (!completes) {
                if (maxChars >= 0 && taken >= maxChars) break;
                ++taken;
            }
            s.append(QChar(cu));
        }
    }
    if (bytesWanted > avail) hitEnd_ = true;
    pos_ += bytesWanted <= avail ? bytesWanted : avail;
}

QString BinaryReader::readFileString(CharWidth w, int maxChars) {
    QString s;
    appendFileString(s, w, maxChars);
    return s;
}

void BinaryWriter::seek(size_t p) {
    if (p > size_t(buf_.size())) buf_.resize(qsizetype(p), '\0');
    pos_ = p;
}

void BinaryWriter::writeRaw(const void* src, size_t n) {
    if (pos_ + n > size_t(buf_.size())) buf_.resize(qsizetype(pos_ + n));
    std::memcpy(buf_.data() + pos_, src, n);
    pos_ += n;
}

void BinaryWriter::writeFileString(const QString& s, CharWidth w, int maxChars, const QString& field) {
    const qsizetype n = s.size();
    if ((maxChars >= 0 && n > maxChars) || n > 65535)
        throw FileFormatError(QStringLiteral("Text pole „%1“ je delší, než soubor dovoluje (%2 znaků, nejvýše %3).")
                                  .arg(field)
                                  .arg(n)
                                  .arg(maxChars >= 0 ? maxChars : 65535));
    if (n < 255) {
        write(uint8_t(n));
    } else {
        write(uint8_t(255));
        write(uint16_t(n));
    }
    if (w == CharWidth::Ansi1250) {
        const QByteArray b = cp1250::encode(s);
        writeRaw(b.constData(), size_t(b.size()));
    } else {
        // Half of a pair is no character and no reader could make one of it: it is
        // written as the replacement mark a box shows in its place.
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            const bool pair = (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ||
                              (c.isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate());
            write(uint16_t(c.isSurrogate() && !pair ? char16_t(QChar::ReplacementCharacter) : c.unicode()));
        }
    }
}

qsizetype characterCount(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++n)
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    return n;
}

QString leftCharacters(const QString& s, qsizetype n) {
    qsizetype i = 0;
    for (; i < s.size() && n > 0; ++i, --n)
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    return s.left(i);
}


namespace {
// Bytes read at a time: a file cut between two blocks is found at the next one.
constexpr size_t kBlok = size_t(8) << 20;
}  // namespace

QString cutFileMessage(const QString& path, qint64 expectedSize) {
    return QStringLiteral("Soubor „%1“ nelze přečíst: během čtení skončil dřív, než měl (%2 bajtů). "
                          "Jiný program jej mezitím zkrátil nebo nahradil.")
        .arg(path)
        .arg(expectedSize);
}

namespace {
// Reads the file's bytes [from, from + n) into `kam` by positioned reads.
void ctiPozicne(int fd, const QString& path, qint64 fileSize, char* kam, size_t from, size_t n) {
    for (size_t hotovo = 0; hotovo < n;) {
        const ssize_t r = ::pread(fd, kam + hotovo, std::min(kBlok, n - hotovo), off_t(from + hotovo));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw FileIoError(QStringLiteral("Soubor „%1“ nelze přečíst: %2").arg(path, systemErrorText(errno)));
        if (r == 0) throw FileIoError(cutFileMessage(path, fileSize));
        hotovo += size_t(r);
    }
}
}  // namespace

int openPlainFile(const QString& path, struct stat& st, bool followLinks) {
    int fd;
    do fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return -2;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QString oversizedFileMessage(const QString& path, qint64 size, qint64 maxSize, bool byHead) {
    return byHead ? QStringLiteral("Soubor „%1“ je poškozený: má %2 bajtů, podle své hlavičky nejvýše %3. "
                                   "Nic dalšího z něj se nečte.")
                        .arg(path)
                        .arg(size)
                        .arg(maxSize)
                  : QStringLiteral("Soubor „%1“ je poškozený: má %2 bajtů, soubor tohoto druhu nejvýše %3. "
                                   "Nic z něj se nečte.")
                        .arg(path)
                        .arg(size)
                        .arg(maxSize);
}

QString shortFileMessage(const QString& path, qint64 size, qint64 minSize) {
    return QStringLiteral("Soubor „%1“ je poškozený: má %2 bajtů, soubor tohoto druhu nejméně %3. Nic z něj se nečte.")
        .arg(path)
        .arg(size)
        .arg(minSize);
}

void FileBytes::open(const QString& path, const FileKind& kind, size_t limit, bool followLinks) {
    path_ = path;
    file_ = std::make_unique<QFile>();
    struct stat st {};
    const int fd = openPlainFile(path, st, followLinks);
    if (fd == -2) throw FileIoError(QStringLiteral("„%1“ není běžný soubor a nelze jej číst.").arg(path));
    if (fd < 0) {
        const int e = errno;
        struct stat l {};
        if (!followLinks && e == ELOOP && ::lstat(QFile::encodeName(path).constData(), &l) == 0 && S_ISLNK(l.st_mode))
            throw FileIoError(QStringLiteral("„%1“ není běžný soubor, je to symbolický odkaz. Složku programu sdílejí "
                                             "všichni jeho uživatelé, program v ní odkazy nenásleduje.")
                                  .arg(path));
        throw FileIoError(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(path, systemErrorText(e)));
    }
    // Said by its size alone, before a byte of it is read or memory is taken for it.
    if (st.st_size > 0 && size_t(st.st_size) > kind.maxSize) {
        ::close(fd);
        throw FileIoError(oversizedFileMessage(path, qint64(st.st_size), qint64(kind.maxSize)));
    }
    if (size_t(std::max<off_t>(st.st_size, 0)) < kind.minSize) {
        ::close(fd);
        throw FileIoError(shortFileMessage(path, qint64(std::max<off_t>(st.st_size, 0)), qint64(kind.minSize)));
    }
    if (!file_->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileIoError(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(path, fileErrorText(*file_)));
    }
    fileSize_ = st.st_size > 0 ? size_t(st.st_size) : 0;
    openedMs_ = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    size_ = std::min(fileSize_, limit);
    gapFrom_ = gapTo_ = size_;
    if (kind.head) {
        std::vector<char> hlava;
        readHead(hlava, kind.headSize);
        const size_t nejvic = std::min(kind.head(hlava.data(), hlava.size(), fileSize_), kind.maxSize);
        if (fileSize_ > nejvic) throw FileIoError(oversizedFileMessage(path, qint64(fileSize_), qint64(nejvic), true));
    }
}

void FileBytes::readHead(std::vector<char>& out, size_t n) {
    out.assign(std::min(n, fileSize_), '\0');
    ctiPozicne(file_->handle(), path_, qint64(fileSize_), out.data(), 0, out.size());
}

void FileBytes::allocate() {
    if (size_ == 0) return;
    // Zeroed: the bytes of a gap read as zero, and a large block is not resident until read.
    // A large one in huge pages: faulting its small pages in one by one costs more than the
    // read itself.
    if (size_ >= (size_t(4) << 20)) {
        void* m = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        ::madvise(m, size_, MADV_HUGEPAGE);
        buf_.p = static_cast<char*>(m);
        buf_.anonymni = size_;
        return;
    }
    buf_.p = static_cast<char*>(std::calloc(size_, 1));
    if (!buf_.p) throw std::bad_alloc();
}

void FileBytes::readRange(size_t from, size_t to) {
    to = std::min(to, size_);
    if (from < to) ctiPozicne(file_->handle(), path_, qint64(fileSize_), buf_.p + from, from, to - from);
}

FileBytes::FileBytes(const QString& path, const FileKind& kind) {
    open(path, kind, SIZE_MAX);
    allocate();
    readRange(0, size_);
}

FileBytes::FileBytes(const QString& path, const FileKind& kind, size_t limit) {
    open(path, kind, limit);
    allocate();
    readRange(0, size_);
}

FileBytes::FileBytes(const QString& path, const FileKind& kind, SharedFolder) {
    open(path, kind, SIZE_MAX, false);
    allocate();
    readRange(0, size_);
}

FileBytes::FileBytes(const QString& path, const FileKind& kind, size_t head, const Gap& gap) {
    open(path, kind, SIZE_MAX);
    // The head is judged before memory is taken for the whole: a file its head refuses
    // costs no more than the head.
    std::vector<char> hlava;
    readHead(hlava, std::min(head, size_));
    auto [od, po] = gap(hlava.data(), hlava.size(), size_);
    head = hlava.size();
    allocate();
    if (head) std::memcpy(buf_.p, hlava.data(), head);
    po = std::min(po, size_);
    od = std::clamp(od, head, po);
    gapFrom_ = od;
    gapTo_ = po;
    readRange(head, od);
    readRange(po, size_);
}

FileStamp stampOfRead(const QString& path, const FileBytes& f, ContentHash& h, const StampProgress& progress) {
    if (h.size() != qint64(f.fileSize()) || f.size() != f.fileSize()) return fileStampOfRead(path, -2, 0, "", {});
    const qint64 gapOd = qint64(f.gapFrom()), gapPo = qint64(f.gapTo());
    for (const auto& [od, po] : h.missing()) {
        // In memory: before and after the gap.
        if (od < gapOd) h.addMemory(od, f.data() + od, std::min(po, gapOd) - od, progress);
        if (po > gapPo) {
            const qint64 z = std::max(od, gapPo);
            h.addMemory(z, f.data() + z, po - z, progress);
        }
        // Inside the gap nothing read them: they are read now, in blocks, for the hash only.
        const qint64 z = std::max(od, gapOd), k = std::min(po, gapPo);
        if (z >= k) continue;
        ContentHash::Run run(h, z, k);
        std::vector<char> buf(size_t(std::min<qint64>(k - z, kBlok)));
        for (qint64 pos = z; pos < k;) {
            const ssize_t r = ::pread(f.handle(), buf.data(), size_t(std::min<qint64>(k - pos, qint64(buf.size()))), off_t(pos));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;  // the hash stays incomplete: the stamp calls the file changed
            run.add(buf.data(), r);
            pos += r;
        }
    }
    const QByteArray whole = h.result();
    return fileStampOfRead(path, qint64(f.fileSize()), f.openedChangeMs(), f.data(), whole);
}

namespace {
// The first window of a block read by its reader: most blocks are read whole at once.
constexpr size_t kPrvniOkno = size_t(64) << 10;

}  // namespace

size_t readBlockAsFarAsItGoes(const FileBytes& f, size_t from,
                              const std::function<void(BinaryReader& r, size_t inFile)>& parse) {
    const size_t velikost = f.fileSize();
    const size_t vSouboru = from < velikost ? velikost - from : 0;
    std::vector<char> okno;
    size_t delka = std::min(kPrvniOkno, vSouboru);
    for (;;) {
        const size_t mam = okno.size();
        okno.resize(delka);
        ctiPozicne(f.handle(), f.path(), qint64(velikost), okno.data() + mam, from + mam, delka - mam);
        BinaryReader r(okno.data(), okno.size());
        parse(r, vSouboru);
        // The reader stopped inside the window, or the window holds the rest of the file.
        if (!r.hitEnd() || delka == vSouboru) return from + std::min(r.pos(), okno.size());
        // Doubled each time: the bytes read in all stay below twice the block's.
        delka = delka > vSouboru / 2 ? vSouboru : 2 * delka;
    }
}

FileStamp stampOfBlocks(const QString& path, const FileBytes& f, size_t end) {
    const size_t velikost = f.fileSize();
    end = std::min(end, velikost);
    const bool cely = end == velikost;
    // Of the whole file, block by block: the same hash as its whole content read at once.
    ContentHash obsah{qint64(end)};
    std::vector<char> hlava(size_t(std::min<qint64>(qint64(end), kFileStampHeadBytes)));
    {
        ContentHash::Run run(obsah, 0, qint64(end));
        std::vector<char> buf(std::min(end, kBlok));
        for (size_t pos = 0; pos < end;) {
            const size_t n = std::min(buf.size(), end - pos);
            ctiPozicne(f.handle(), f.path(), qint64(velikost), buf.data(), pos, n);
            if (pos < hlava.size()) std::memcpy(hlava.data() + pos, buf.data(), std::min(n, hlava.size() - pos));
            run.add(buf.data(), qint64(n));
            pos += n;
        }
    }
    if (cely) return fileStampOfRead(path, qint64(velikost), f.openedChangeMs(), hlava.data(), obsah.result());
    // Not all of it was read: the stamp holds the size, the time and the bytes read. The same
    // time and the same leading bytes say the same file; another time says another file, as
    // no whole-content hash is there to compare.
    FileStamp s = fileStampOfRead(path, qint64(end), f.openedChangeMs(), hlava.data(), obsah.result());
    s.size = qint64(velikost);
    s.celyHash.clear();
    return s;
}

QString bytesAfterLastBlockMessage(const QString& path, size_t end, size_t size) {
    return QStringLiteral("Soubor „%1“ končí až %2 bajtů za svým posledním blokem (ten končí na pozici %3, soubor má "
                          "%4 bajtů). Tyto bajty k obsahu souboru nepatří: program je nečte a uložení souboru "
                          "je nezapíše.")
        .arg(path)
        .arg(qulonglong(size - end))
        .arg(qulonglong(end))
        .arg(qulonglong(size));
}

FileBytes::~FileBytes() = default;

FileBytes::Pamet::~Pamet() {
    if (anonymni) ::munmap(p, anonymni);
    else std::free(p);
}

int FileBytes::handle() const { return file_->handle(); }

QByteArray readFileHead(const QString& path, qint64 n, bool* opened) {
    if (opened) *opened = false;
    struct stat st {};
    const int fd = openPlainFile(path, st);
    if (fd < 0) return {};
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    if (opened) *opened = true;
    return f.read(n);
}

QString jmenoUzivatele(uid_t uid) {
    struct passwd pw {};
    struct passwd* nalezen = nullptr;
    char buf[4096];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &nalezen) == 0 && nalezen && nalezen->pw_name)
        return QString::fromLocal8Bit(nalezen->pw_name);
    return QStringLiteral("s číslem %1").arg(qulonglong(uid));
}

namespace {
constexpr char kZnackaDocasneho[] = ".vidometr-";
constexpr char kKonecDocasneho[] = ".tmp";
constexpr qsizetype kNahodnych = 12;
}  // namespace

QByteArray jmenoDocasneho(const QByteArray& jmeno, const QByteArray& nahodne, size_t nejvic) {
    const qsizetype navic = 1 + qsizetype(sizeof kZnackaDocasneho - 1) + nahodne.size() + qsizetype(sizeof kKonecDocasneho - 1);
    qsizetype n = jmeno.size();
    if (qsizetype(nejvic) > navic && n > qsizetype(nejvic) - navic) {
        n = qsizetype(nejvic) - navic;
        // Cut between characters, never inside one.
        while (n > 0 && (uchar(jmeno[n]) & 0xC0) == 0x80) --n;
    }
    return '.' + jmeno.left(n) + kZnackaDocasneho + nahodne + kKonecDocasneho;
}

bool jeDocasneUlozeni(const QByteArray& docasne, const QByteArray& jmeno) {
    const qsizetype od = docasne.size() - qsizetype(sizeof kKonecDocasneho - 1) - kNahodnych;
    if (od < 0) return false;
    const QByteArray nahodne = docasne.mid(od, kNahodnych);
    for (const char z : nahodne)
        if (!((z >= '0' && z <= '9') || (z >= 'a' && z <= 'z'))) return false;
    return docasne == jmenoDocasneho(jmeno, nahodne);
}

namespace {
// Why a name of kind `mode` is no plain file; empty for a plain file.
QString procNeniBeznySoubor(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return QStringLiteral("je to složka, ne soubor");
    if (S_ISFIFO(mode)) return QStringLiteral("je to roura, ne běžný soubor");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("je to zařízení, ne běžný soubor");
    if (S_ISSOCK(mode)) return QStringLiteral("je to soket, ne běžný soubor");
    return QStringLiteral("není to běžný soubor");
}

// Links followed one after another before the save calls them a circle (as the system does).
constexpr int kNejviceOdkazu = 40;

enum class Slozka {
    // Any folder: a link is followed only where no other user could have put it.
    Obecna,
    // The program folder, shared by every user of the program: a link is never followed, and
    // a file of another user is never replaced (each user's files stay his own).
    Programu,
};

struct Zavri {
    int fd;
    ~Zavri() {
        if (fd >= 0) ::close(fd);
    }
};

// Whether the group has a member other than the user `ja`: one named in it, or one whose own
// group it is. A group the system does not know counts as others'. A group of the user's own
// (one user, one group of his name, as the usual accounts have) is no other user.
bool skupinaJinych(gid_t gid, uid_t ja) {
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* nalezen = nullptr;
    QByteArray mojeJmeno;
    if (::getpwuid_r(ja, &pw, buf.data(), buf.size(), &nalezen) == 0 && nalezen && nalezen->pw_name)
        mojeJmeno = nalezen->pw_name;
    struct group gr {};
    struct group* g = nullptr;
    int r;
    while ((r = ::getgrgid_r(gid, &gr, buf.data(), buf.size(), &g)) == ERANGE && buf.size() < (size_t(1) << 24))
        buf.resize(buf.size() * 2);
    if (r != 0 || !g) return true;
    for (char** m = g->gr_mem; m && *m; ++m)
        if (mojeJmeno.isEmpty() || mojeJmeno != *m) return true;
    // The list of users is walked by one thread at a time: the system keeps one place in it.
    static std::mutex seznam;
    const std::lock_guard<std::mutex> zamek(seznam);
    bool jiny = false;
    ::setpwent();
    while (const struct passwd* p = ::getpwent())
        if (p->pw_gid == gid && p->pw_uid != ja) {
            jiny = true;
            break;
        }
    ::endpwent();
    return jiny;
}

// Whether a user other than this one (or the system's administrator) may make names in the
// folder: everyone may write it, its group may and has another member, or it is another
// user's.
bool slozkaProJine(const struct stat& slozka) {
    const uid_t ja = ::geteuid();
    if ((slozka.st_mode & S_IWOTH) != 0 || (slozka.st_uid != ja && slozka.st_uid != 0)) return true;
    return (slozka.st_mode & S_IWGRP) != 0 && skupinaJinych(slozka.st_gid, ja);
}

// The mode a new file takes: everything but what the user's umask withholds. Read from the
// system's record of the process: setting the umask to learn it would change it for every
// thread meanwhile.
mode_t vychoziRezim() {
    mode_t maska = 022;
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buf[4096];
        ssize_t n;
        do n = ::read(fd, buf, sizeof buf - 1);
        while (n < 0 && errno == EINTR);
        ::close(fd);
        if (n > 0) {
            buf[n] = '\0';
            if (const char* u = std::strstr(buf, "\nUmask:")) maska = mode_t(std::strtoul(u + 7, nullptr, 8)) & 0777;
        }
    }
    return 0666 & ~maska;
}

// What stands under `jmeno` in `slozka`, looked at without following it: its kind, mode and
// owner are those of the name itself (a link's are the link's). False when no name stands
// there; errno says why when it could not be looked at.
bool podivejSe(int slozka, const QByteArray& jmeno, struct stat& st) {
    int fd;
    do fd = ::openat(slozka, jmeno.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    const int r = ::fstat(fd, &st);
    const int e = errno;
    ::close(fd);
    errno = e;
    return r == 0;
}

// The one road of every save: the bytes go to a new file made in the target's folder
// without following any name, which is then renamed over the name. A rename replaces a
// link, never what it leads to. A link at the name is followed only in a folder no other
// user may write and only when it is the user's own; elsewhere (and always in the program
// folder) it is refused: another user could have put it there to have this user's save
// replace a file of his. The mode of the user's own file replaced is kept, taken from the
// file itself (never from a link); a new file takes the user's default. `nazev` is the name the user
// gave, for the messages; `cesta` where a followed link has led.
void ulozJednouCestou(const QString& nazev, const QString& cesta, const QByteArray& bytes, Slozka druh, int odkazu) {
    const QFileInfo fi(cesta);
    const QByteArray jmeno = QFile::encodeName(fi.fileName());
    auto nelze = [&](const QString& pricina) {
        return FileIoError(QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(nazev, pricina));
    };
    // The temporary file and the rename go by the folder opened once: both in one folder.
    int slozka;
    do slozka = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (slozka < 0 && errno == EINTR);
    // A folder this user may write into but not list.
    if (slozka < 0 && errno == EACCES)
        slozka = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (slozka < 0) throw nelze(systemErrorText(errno));
    const Zavri zavriSlozku{slozka};
    struct stat oSlozce {};
    if (::fstat(slozka, &oSlozce) != 0) throw nelze(systemErrorText(errno));
    const uid_t ja = ::geteuid();
    auto odkazNelze = [&] {
        return nelze(druh == Slozka::Programu
                         ? QStringLiteral("je to symbolický odkaz. Složku programu sdílejí všichni jeho uživatelé, "
                                          "program v ní odkazy nenásleduje.")
                         : QStringLiteral("je to symbolický odkaz ve složce, do které smějí zapisovat i jiní "
                                          "uživatelé; program v ní odkazy nenásleduje."));
    };

    // Said before anything is made: a name that cannot be replaced now.
    struct stat puvodni {};
    const bool jePuvodni = podivejSe(slozka, jmeno, puvodni);
    if (!jePuvodni && errno != ENOENT) throw nelze(systemErrorText(errno));
    if (jePuvodni && S_ISLNK(puvodni.st_mode)) {
        if (druh == Slozka::Programu || puvodni.st_uid != ja || slozkaProJine(oSlozce)) throw odkazNelze();
        // The user's own link in a folder only he writes: its file is saved, as it always was.
        if (odkazu >= kNejviceOdkazu) throw nelze(QStringLiteral("je to odkaz, který vede v kruhu sám na sebe"));
        QByteArray cil(qsizetype(puvodni.st_size > 0 ? puvodni.st_size : 0) + 256, '\0');
        const ssize_t n = ::readlinkat(slozka, jmeno.constData(), cil.data(), size_t(cil.size()));
        if (n < 0 || n >= cil.size()) throw nelze(systemErrorText(n < 0 ? errno : ENAMETOOLONG));
        cil.truncate(n);
        QString kam = QFile::decodeName(cil);
        if (QFileInfo(kam).isRelative()) kam = fi.absolutePath() + QLatin1Char('/') + kam;
        struct stat st {};
        if (::stat(QFile::encodeName(kam).constData(), &st) != 0)
            throw nelze(errno == ELOOP ? QStringLiteral("je to odkaz, který vede v kruhu sám na sebe")
                                       : QStringLiteral("je to odkaz, který nevede k žádnému souboru"));
        ulozJednouCestou(nazev, kam, bytes, druh, odkazu + 1);
        return;
    }
    // Another user's file where the sticky bit keeps each file its owner's: the rename
    // could not replace it.
    auto ciziVeSdilene = [&](uid_t vlastnik) {
        return nelze(QStringLiteral("patří uživateli %1 a složka dovoluje soubor nahradit jen jeho vlastníkovi.")
                         .arg(jmenoUzivatele(vlastnik)));
    };
    const bool lepkava = (oSlozce.st_mode & S_ISVTX) != 0 && oSlozce.st_uid != ja && ja != 0;
    if (jePuvodni) {
        if (const QString proc = procNeniBeznySoubor(puvodni.st_mode); !proc.isEmpty()) throw nelze(proc);
        if (druh == Slozka::Programu && puvodni.st_uid != ja)
            throw nelze(QStringLiteral("patří uživateli %1. Ve složce programu mění každý soubor jen jeho vlastník.")
                            .arg(jmenoUzivatele(puvodni.st_uid)));
        if (lepkava && puvodni.st_uid != ja) throw ciziVeSdilene(puvodni.st_uid);
        // A file its owner made read-only stays, as it always did. Asked of the name itself.
        if (::faccessat(slozka, jmeno.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
            const int e = errno;
            if (e == EACCES && puvodni.st_uid != ja)
                throw nelze(QStringLiteral("patří uživateli %1 a ten vám do něj zapisovat nedovolil.")
                                .arg(jmenoUzivatele(puvodni.st_uid)));
            throw nelze(systemErrorText(e));
        }
    }

    // Made here, never through a name that stands (O_EXCL refuses a link too), and the
    // user's alone until it is whole: a descriptor opened by another user meanwhile would
    // read all that is written later. Its name is of a form of its own, so that the start
    // removes what a cut save left and nothing a user named.
    long nejvic = ::fpathconf(slozka, _PC_NAME_MAX);
    if (nejvic <= 0) nejvic = 255;
    QByteArray docasne;
    int fd = -1;
    for (int pokus = 0; fd < 0; ++pokus) {
        constexpr quint64 kRozsah = 4738381338321616896ull;  // 36 to the 12th: twelve places
        const QByteArray nahodne =
            QByteArray::number(QRandomGenerator::system()->generate64() % kRozsah, 36).rightJustified(12, '0');
        docasne = jmenoDocasneho(jmeno, nahodne, size_t(nejvic));
        fd = ::openat(slozka, docasne.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && ((errno != EEXIST && errno != EINTR) || pokus >= 100)) throw nelze(systemErrorText(errno));
    }
    auto zrus = [&](int chyba, const QString& pricina = {}) {
        ::close(fd);
        ::unlinkat(slozka, docasne.constData(), 0);
        throw nelze(pricina.isEmpty() ? systemErrorText(chyba) : pricina);
    };
    // Written through, and synced: a file system may take the data and refuse it only when
    // it writes it out. A write cut short reports no error; the next one says why.
    for (qsizetype hotovo = 0; hotovo < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + hotovo, size_t(bytes.size() - hotovo));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) zrus(n < 0 ? errno : ENOSPC);
        hotovo += n;
    }
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    // A file system that cannot sync at all has refused nothing.
    if (r != 0 && errno != EINVAL && errno != ENOTSUP) zrus(errno);
    // What stands under the name now, however long the user was asked meanwhile: a link
    // put there is refused, and one put there after this look is replaced by the rename,
    // its target untouched.
    struct stat ted {};
    const bool jeTed = podivejSe(slozka, jmeno, ted);
    if (jeTed) {
        if (S_ISLNK(ted.st_mode)) {
            ::close(fd);
            ::unlinkat(slozka, docasne.constData(), 0);
            throw odkazNelze();
        }
        if (const QString proc = procNeniBeznySoubor(ted.st_mode); !proc.isEmpty()) zrus(0, proc);
    }
    // The mode of the file replaced stays only when it is the user's own and the very file
    // looked at first: one another user put at the name (for a moment or to stay) gives none.
    // Set only now that the content is whole.
    const bool tenSoubor = jePuvodni && jeTed && ted.st_dev == puvodni.st_dev && ted.st_ino == puvodni.st_ino &&
                           ted.st_uid == ja && puvodni.st_uid == ja;
    // A file system that keeps no modes of its own (a FAT stick) refuses some: the file then
    // has the mode that file system gives every file, as the one it replaces had.
    if (::fchmod(fd, tenSoubor ? (ted.st_mode & 0777) : vychoziRezim()) != 0 && errno != EPERM && errno != ENOTSUP)
        zrus(errno);
    if (::renameat(slozka, docasne.constData(), slozka, jmeno.constData()) != 0) {
        const int e = errno;
        struct stat stoji {};
        if ((e == EPERM || e == EACCES) && podivejSe(slozka, jmeno, stoji) && stoji.st_uid != ja) {
            ::close(fd);
            ::unlinkat(slozka, docasne.constData(), 0);
            throw ciziVeSdilene(stoji.st_uid);
        }
        zrus(e);
    }
    ::close(fd);  // synced already: the file is whole
    ::fsync(slozka);
}
}  // namespace

void saveFileAtomically(const QString& path, const QByteArray& bytes) {
    const UkladaniProbiha ukladani(path);
    ulozJednouCestou(path, path, bytes, Slozka::Obecna, 0);
}

void saveFileInSharedFolder(const QString& path, const QByteArray& bytes) {
    const UkladaniProbiha ukladani(path);
    ulozJednouCestou(path, path, bytes, Slozka::Programu, 0);
}
