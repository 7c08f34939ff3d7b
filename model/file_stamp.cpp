#include "file_stamp.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "SouboryUnit.h"

namespace {
QByteArray hashBytes(const char* data, qint64 n) {
    return QCryptographicHash::hash(QByteArrayView(data, n), QCryptographicHash::Sha1);
}

// The SHA-1 of the open file's bytes from where it stands, up to `limit` of them, read in
// blocks; empty when a read fails. `precteno` gets the number of bytes hashed.
QByteArray hashSouboru(QFile& f, qint64 limit, qint64& precteno) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    QByteArray blok(1 << 20, Qt::Uninitialized);
    precteno = 0;
    while (precteno < limit) {
        const qint64 n = f.read(blok.data(), std::min<qint64>(blok.size(), limit - precteno));
        if (n < 0) return {};
        if (n == 0) break;
        h.addData(QByteArrayView(blok.constData(), n));
        precteno += n;
    }
    return h.result();
}

qint64 casZmeny(const QFileInfo& fi) {
    return fi.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}
}  // namespace

FileStamp fileStamp(const QString& path, const char* data, size_t size, qint64 hashLimit) {
    FileStamp s;
    s.path = path;
    const QFileInfo fi(path);
    s.size = fi.exists() ? fi.size() : qint64(size);
    s.zmenenoMs = fi.exists() ? casZmeny(fi) : 0;
    s.hashed = std::min<qint64>(qint64(size), hashLimit);
    s.hash = hashBytes(data, s.hashed);
    s.celyHash = s.hashed == qint64(size) ? s.hash : hashBytes(data, qint64(size));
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
    qint64 n = 0;
    s.celyHash = hashSouboru(f, std::numeric_limits<qint64>::max(), n);
    if (s.celyHash.isEmpty()) return {};
    s.size = n;
    s.hashed = n;
    s.hash = s.celyHash;
    return s;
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
    const qint64 kolik = stejnyCas ? s.hashed : s.size;
    qint64 precteno = 0;
    const QByteArray h = hashSouboru(f, kolik, precteno);
    if (h.isEmpty()) return StavSouboru::Chybi;
    if (precteno != kolik) return StavSouboru::Zmeneny;
    return h == (stejnyCas ? s.hash : s.celyHash) ? StavSouboru::Stejny : StavSouboru::Zmeneny;
}
