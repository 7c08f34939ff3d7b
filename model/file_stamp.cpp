#include "file_stamp.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <unistd.h>
#include <vector>

#include "Paralelne.h"
#include "SouboryUnit.h"

namespace {
QByteArray hashBytes(const char* data, qint64 n) {
    return QCryptographicHash::hash(QByteArrayView(data, n), QCryptographicHash::Sha1);
}

// The hash of a whole content: SHA-1 over the SHA-1s of its blocks of kBlokHashe bytes,
// the blocks hashed on the cores, so a scan of hundreds of megabytes costs a fraction of
// a second. The same for bytes in memory and for a file read from disk.
constexpr qint64 kBlokHashe = qint64(8) << 20;

QByteArray spojHashe(const std::vector<QByteArray>& bloky) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QByteArray& b : bloky) h.addData(b);
    return h.result();
}

QByteArray celyHashPameti(const char* data, qint64 n) {
    std::vector<QByteArray> bloky(size_t((n + kBlokHashe - 1) / kBlokHashe));
    paralelne::proKazdy(bloky.size(), [&](size_t j) {
        const qint64 od = qint64(j) * kBlokHashe;
        bloky[j] = hashBytes(data + od, std::min(kBlokHashe, n - od));
    });
    return spojHashe(bloky);
}

// The whole hash of the open file's first `n` bytes, read in blocks (never mapped: a file
// cut meanwhile is a short read, not a signal); empty when it holds fewer or a read fails.
QByteArray celyHashSouboru(QFile& f, qint64 n) {
    const int fd = f.handle();
    if (fd < 0) return {};
    std::vector<QByteArray> bloky(size_t((n + kBlokHashe - 1) / kBlokHashe));
    std::atomic<bool> chyba{false};
    paralelne::proKazdy(bloky.size(), [&](size_t j) {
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
    });
    if (chyba) return {};
    return spojHashe(bloky);
}

// The SHA-1 of the open file's first `limit` bytes, read at once; empty when it holds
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
}  // namespace

FileStamp fileStamp(const QString& path, const char* data, size_t size, qint64 hashLimit, bool celyObsah) {
    FileStamp s;
    s.path = path;
    const QFileInfo fi(path);
    s.size = fi.exists() ? fi.size() : qint64(size);
    s.zmenenoMs = fi.exists() ? casZmeny(fi) : 0;
    s.hashed = std::min<qint64>(qint64(size), hashLimit);
    s.hash = hashBytes(data, s.hashed);
    if (celyObsah) s.celyHash = celyHashPameti(data, qint64(size));
    // The file was replaced between the read and this look: its size is not that of the
    // bytes read, and the stamp must not take it for the file read.
    if (s.size != qint64(size)) s.size = -2;
    return s;
}

FileStamp fileStamp(const QString& path, const QByteArray& bytes) {
    return fileStamp(path, bytes.constData(), size_t(bytes.size()));
}

FileStamp fileStampNow(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QFileInfo fi(path);
    FileStamp s;
    s.path = path;
    s.zmenenoMs = casZmeny(fi);
    s.size = f.size();
    s.hashed = std::min(s.size, kFileStampHeadBytes);
    s.hash = hashHlavy(f, s.hashed);
    s.celyHash = celyHashSouboru(f, s.size);
    if (s.hash.isEmpty() || s.celyHash.isEmpty()) return {};
    return s;
}

void doplnCelyHashZDisku(FileStamp& s) {
    if (!s.known() || s.size < 0) return;
    QFile f(s.path);
    if (!f.open(QIODevice::ReadOnly) || f.size() != s.size) {
        s.size = -2;  // not the file read: no stamp may call it unchanged
        return;
    }
    s.celyHash = celyHashSouboru(f, s.size);
    if (s.celyHash.isEmpty()) s.size = -2;
}

StavSouboru stavSouboru(const QString& path, const FileStamp& s) {
    if (!s.known() || !sameFile(path, s.path)) return StavSouboru::Stejny;
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) return StavSouboru::Chybi;
    if (fi.size() != s.size) return StavSouboru::Zmeneny;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return StavSouboru::Chybi;
    // The same time: the leading bytes tell a change quickly. Another time (a touch, a
    // copy, the same bytes written again) says nothing until the whole content is compared.
    const bool stejnyCas = casZmeny(fi) == s.zmenenoMs;
    // A read that comes short (the file cut meanwhile) is a change too.
    const QByteArray h = stejnyCas ? hashHlavy(f, s.hashed) : celyHashSouboru(f, s.size);
    if (h.isEmpty()) return StavSouboru::Zmeneny;
    return h == (stejnyCas ? s.hash : s.celyHash) ? StavSouboru::Stejny : StavSouboru::Zmeneny;
}
