#include "system_error.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>

namespace {

// The causes given in Czech; Qt reports each of them with the text of its number.
constexpr int kZname[] = {EACCES, EPERM, ENOSPC, EDQUOT, EFBIG, ENOENT, ENOTDIR, EROFS};

}  // namespace

QString systemErrorText(int e) {
    switch (e) {
        case EACCES:
        case EPERM: return QStringLiteral("chybí oprávnění");
        case ENOSPC:
        case EDQUOT: return QStringLiteral("na disku není místo");
        // a file system's largest file (4 GB on a FAT memory stick) or a limit set for the program
        case EFBIG: return QStringLiteral("soubor by byl větší, než systém dovolí");
        case ENOENT: return QStringLiteral("soubor nebo složka neexistuje");
        case ENOTDIR: return QStringLiteral("část cesty není složka");
        case EROFS: return QStringLiteral("systém souborů je jen pro čtení");
        default: return qt_error_string(e);
    }
}

QString fileErrorText(const QFileDevice& f) {
    const QString text = f.errorString();
    for (int e : kZname)
        if (text == qt_error_string(e)) return systemErrorText(e);
    // QSaveFile refuses an existing file that the system would not let it replace before
    // it tries: read-only where the file system is, else a matter of permission.
    if (text == QSaveFile::tr("Existing file %1 is not writable").arg(f.fileName())) {
        const QStorageInfo svazek(QFileInfo(f.fileName()).absolutePath());
        return systemErrorText(svazek.isValid() && svazek.isReadOnly() ? EROFS : EACCES);
    }
    return text;
}
