#include "file_stamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Paralelne.h"
#include "binary_io.h"
#include "SouboryUnit.h"
#include "hash128.h"

namespace {
QByteArray hashBytes(const char* data, qint64 n) { return Hash128::hash(data, size_t(n)); }

// The hash of a whole content: XXH3-128 over the XXH3-128s of its blocks of
// kFileStampBlockBytes, the blocks hashed on the cores, so a scan of hundreds of megabytes
// costs a fraction of a second. The same for bytes in memory, for a file read from disk and
// for bytes hashed while a reader reads them (ContentHash).
constexpr qint64 kBlokHashe = kFileStampBlockBytes;

qint64 pocetBloku(qint64 n) { return (n + kBlokHashe - 1) / kBlokHashe; }

QByteArray spojHashe(const std::vector<QByteArray>& bloky) {
    Hash128 h;
    for (const QByteArray& b : bloky) h.add(b.constData(), size_t(b.size()));
    return h.result();
}

// Runs f(0..pocet-1) on the cores; with `prubeh` this thread only reports the share done.
template <class F>
void naJadrech(size_t pocet, F&& f, const StampProgress& prubeh) {
    if (!prubeh) {
        paralelne::proKazdy(pocet, f);
        return;
    }
    std::atomic<size_t> hotovo{0};
    auto hlas = [&] { prubeh(pocet ? int(hotovo.load() * 100 / pocet) : 100); };
    // Once before the wait: a short run may end before the first report.
    prubeh(0);
    paralelne::proKazdySPrubehem(
        pocet,
        [&](size_t j) {
            f(j);
            hotovo.fetch_add(1);
        },
        hlas);
    prubeh(100);
}

QByteArray celyHashPameti(const char* data, qint64 n) {
    std::vector<QByteArray> bloky(size_t(pocetBloku(n)));
    paralelne::proKazdy(bloky.size(), [&](size_t j) {
        const qint64 od = qint64(j) * kBlokHashe;
        bloky[j] = hashBytes(data + od, std::min(kBlokHashe, n - od));
    });
    return spojHashe(bloky);
}

// The whole hash of the open file's first `n` bytes, read in blocks (never mapped: a file
// cut meanwhile is a short read, not a signal); empty when it holds fewer or a read fails.
QByteArray celyHashSouboru(QFile& f, qint64 n, const StampProgress& prubeh = {}) {
    const int fd = f.handle();
    if (fd < 0) return {};
    std::vector<QByteArray> bloky(size_t(pocetBloku(n)));
    std::atomic<bool> chyba{false};
    naJadrech(
        bloky.size(),
        [&](size_t j) {
            if (chyba.load(std::memory_order_relaxed)) return;
            const qint64 od = qint64(j) * kBlokHashe;
            const qint64 kolik = std::min(kBlokHashe, n - od);
            QByteArray buf(kolik, Qt::Uninitialized);
            qint64 mam = 0;
            while (mam < kolik) {
                const ssize_t r = ::pread(fd, buf.data() + mam, size_t(kolik - mam), off_t(od + mam));
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) {
                    chyba = true;
                    return;
                }
                mam += r;
            }
            bloky[j] = hashBytes(buf.constData(), kolik);
        },
        prubeh);
    if (chyba) return {};
    return spojHashe(bloky);
}

// The hash of the open file's first `limit` bytes, read at once; empty when it holds
// fewer or the read fails.
QByteArray hashHlavy(QFile& f, qint64 limit) {
    QByteArray hlava(limit, Qt::Uninitialized);
    qint64 mam = 0;
    while (mam < limit) {
        const qint64 r = f.read(hlava.data() + mam, limit - mam);
        if (r <= 0) return {};
        mam += r;
    }
    return hashBytes(hlava.constData(), limit);
}

qint64 casZmeny(const QFileInfo& fi) {
    return fi.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

// Opens `path` for reading when it is a plain file; `st` is what it is. Never blocks.
bool otevriBezny(QFile& f, const QString& path, struct stat& st) {
    const int fd = openPlainFile(path, st);
    if (fd < 0) return false;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

qint64 casZmeny(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000; }
}  // namespace

struct ContentHash::Run::Hash {
    Hash128 h;
};

ContentHash::ContentHash(qint64 size) : size_(std::max<qint64>(size, 0)) {
    blocks_.resize(size_t(pocetBloku(size_)));
    pieces_.resize(blocks_.size());
}

ContentHash::~ContentHash() = default;

void ContentHash::cover(qint64 from, qint64 to) {
    std::lock_guard<std::mutex> l(m_);
    covered_.emplace_back(from, to);
}

// A part of a block that another run or piece completes: kept until the result.
void ContentHash::addPiece(qint64 at, const char* p, qint64 n) {
    while (n > 0) {
        const size_t j = size_t(at / kBlokHashe);
        const qint64 zacatek = qint64(j) * kBlokHashe;
        const qint64 delka = std::min(kBlokHashe, size_ - zacatek);
        const qint64 k = std::min(n, zacatek + delka - at);
        char* kus;
        {
            std::lock_guard<std::mutex> l(m_);
            if (!pieces_[j]) pieces_[j] = std::make_unique<char[]>(size_t(delka));
            kus = pieces_[j].get();
        }
        std::memcpy(kus + (at - zacatek), p, size_t(k));
        given_.fetch_add(k, std::memory_order_relaxed);
        at += k;
        p += k;
        n -= k;
    }
}

ContentHash::Run::Run(ContentHash& h, qint64 from, qint64 to)
    : h_(h), from_(std::clamp<qint64>(from, 0, h.size_)), to_(std::clamp<qint64>(to, from_, h.size_)), pos_(from_),
      hash_(std::make_unique<Hash>()) {
    h_.cover(from_, to_);
}

ContentHash::Run::~Run() = default;

void ContentHash::Run::add(const char* p, qint64 n) {
    n = std::min(n, to_ - pos_);
    while (n > 0) {
        const qint64 zacatek = pos_ / kBlokHashe * kBlokHashe;
        const qint64 konec = std::min(zacatek + kBlokHashe, h_.size_);
        const qint64 k = std::min(n, konec - pos_);
        if (zacatek >= from_ && konec <= to_) {
            hash_->h.add(p, size_t(k));
            if (pos_ + k == konec) {
                h_.blocks_[size_t(zacatek / kBlokHashe)] = hash_->h.result();
                h_.given_.fetch_add(konec - zacatek, std::memory_order_relaxed);
            }
        } else {
            h_.addPiece(pos_, p, k);
        }
        pos_ += k;
        p += k;
        n -= k;
    }
}

void ContentHash::addMemory(qint64 from, const char* p, qint64 n, const StampProgress& progress) {
    from = std::clamp<qint64>(from, 0, size_);
    n = std::clamp<qint64>(n, 0, size_ - from);
    const qint64 to = from + n;
    cover(from, to);
    // The blocks wholly inside on the cores, the parts at the two ends kept.
    const qint64 prvni = pocetBloku(from);
    const qint64 zaPosledni = to == size_ ? pocetBloku(to) : to / kBlokHashe;
    if (prvni >= zaPosledni) {
        if (n > 0) addPiece(from, p, n);
        return;
    }
    if (from < prvni * kBlokHashe) addPiece(from, p, prvni * kBlokHashe - from);
    const qint64 konecCelych = std::min(zaPosledni * kBlokHashe, size_);
    if (konecCelych < to) addPiece(konecCelych, p + (konecCelych - from), to - konecCelych);
    naJadrech(
        size_t(zaPosledni - prvni),
        [&](size_t i) {
            const qint64 od = (prvni + qint64(i)) * kBlokHashe;
            const qint64 kolik = std::min(kBlokHashe, size_ - od);
            blocks_[size_t(prvni) + i] = hashBytes(p + (od - from), kolik);
            given_.fetch_add(kolik, std::memory_order_relaxed);
        },
        progress);
}

std::vector<std::pair<qint64, qint64>> ContentHash::missing() const {
    std::vector<std::pair<qint64, qint64>> c;
    {
        std::lock_guard<std::mutex> l(m_);
        c = covered_;
    }
    std::sort(c.begin(), c.end());
    std::vector<std::pair<qint64, qint64>> out;
    qint64 pos = 0;
    for (const auto& [od, po] : c) {
        if (od > pos) out.emplace_back(pos, od);
        pos = std::max(pos, po);
    }
    if (pos < size_) out.emplace_back(pos, size_);
    return out;
}

QByteArray ContentHash::result() {
    if (given_.load() != size_) return {};
    for (size_t j = 0; j < blocks_.size(); ++j) {
        if (pieces_[j]) {
            blocks_[j] = hashBytes(pieces_[j].get(), std::min(kBlokHashe, size_ - qint64(j) * kBlokHashe));
            pieces_[j].reset();
        }
        if (blocks_[j].isEmpty()) return {};
    }
    return spojHashe(blocks_);
}

FileStamp fileStampOfRead(const QString& path, qint64 size, qint64 changedMs, const char* head,
                          const QByteArray& whole) {
    FileStamp s;
    s.path = path;
    s.size = size;
    s.zmenenoMs = changedMs;
    s.hashed = std::min(size, kFileStampHeadBytes);
    s.hash = hashBytes(head, s.hashed);
    s.celyHash = whole;
    // Not all read: no file may be called the one read.
    if (whole.isEmpty()) s.size = -2;
    return s;
}

FileStamp fileStamp(const QString& path, const char* data, size_t size, qint64 hashLimit) {
    FileStamp s;
    s.path = path;
    const QFileInfo fi(path);
    s.size = fi.exists() ? fi.size() : qint64(size);
    s.zmenenoMs = fi.exists() ? casZmeny(fi) : 0;
    s.hashed = std::min<qint64>(qint64(size), hashLimit);
    s.hash = hashBytes(data, s.hashed);
    s.celyHash = celyHashPameti(data, qint64(size));
    // The file was replaced between the read and this look: its size is not that of the
    // bytes read, and the stamp must not take it for the file read.
    if (s.size != qint64(size)) s.size = -2;
    return s;
}

FileStamp fileStamp(const QString& path, const QByteArray& bytes) {
    return fileStamp(path, bytes.constData(), size_t(bytes.size()));
}

FileStamp fileStampNow(const QString& path) {
    QFile f;
    struct stat st {};
    if (!otevriBezny(f, path, st)) return {};
    FileStamp s;
    s.path = path;
    s.zmenenoMs = casZmeny(st);
    s.size = qint64(st.st_size);
    s.hashed = std::min(s.size, kFileStampHeadBytes);
    s.hash = hashHlavy(f, s.hashed);
    s.celyHash = celyHashSouboru(f, s.size);
    if (s.hash.isEmpty() || s.celyHash.isEmpty()) return {};
    return s;
}

StavSouboru stavSouboru(const QString& path, const FileStamp& s, const StampProgress& progress) {
    if (!s.known() || !sameFile(path, s.path)) return StavSouboru::Stejny;
    QFile f;
    struct stat st {};
    if (!otevriBezny(f, path, st)) return StavSouboru::Chybi;
    if (qint64(st.st_size) != s.size) return StavSouboru::Zmeneny;
    // The same time: the leading bytes tell a change quickly. Another time (a touch, a
    // copy, the same bytes written again) says nothing until the whole content is compared.
    const bool stejnyCas = casZmeny(st) == s.zmenenoMs;
    // A read that comes short (the file cut meanwhile) is a change too.
    const QByteArray h = stejnyCas ? hashHlavy(f, s.hashed) : celyHashSouboru(f, s.size, progress);
    if (h.isEmpty()) return StavSouboru::Zmeneny;
    return h == (stejnyCas ? s.hash : s.celyHash) ? StavSouboru::Stejny : StavSouboru::Zmeneny;
}
