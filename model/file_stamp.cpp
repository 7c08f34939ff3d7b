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
    // The file was replaced between the read and this look: its size is not that of the
    // bytes read, and the stamp must not take it for the file read.
    if (s.size != qint64(size)) s.size = -2;
    return s;
}

FileStamp fileStamp(const QString& path, const QByteArray& bytes) {
    return fileStamp(path, bytes.constData(), size_t(bytes.size()));
}

StavSouboru stavSouboru(const QString& path, const FileStamp& s) {
    if (!s.known() || !sameFile(path, s.path)) return StavSouboru::Stejny;
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) return StavSouboru::Chybi;
    if (fi.size() != s.size) return StavSouboru::Zmeneny;
    const bool celyHash = s.hashed == s.size;
    if (!celyHash && casZmeny(fi) != s.zmenenoMs) return StavSouboru::Zmeneny;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return StavSouboru::Chybi;
    const QByteArray hlava = f.read(s.hashed);
    if (hlava.size() != s.hashed) return StavSouboru::Zmeneny;
    return hashBytes(hlava.constData(), hlava.size()) == s.hash ? StavSouboru::Stejny : StavSouboru::Zmeneny;
}
