#include "system_error.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>

namespace {

// The causes given in Czech; Qt reports each of them with the text of its number.
constexpr int kZname[] = {EACCES, EPERM,  ENOSPC,  EDQUOT, EFBIG,  ENOENT, ENOTDIR, EROFS,  ENAMETOOLONG, ELOOP,
                          EISDIR, EIO,    EMFILE,  ENFILE, ENOMEM, EBUSY,  ETXTBSY, ENXIO,  ENODEV,       ESTALE,
                          EAGAIN, EINTR, ETIMEDOUT, EEXIST, EXDEV, EINVAL, EOVERFLOW};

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
        case ENAMETOOLONG: return QStringLiteral("název souboru nebo cesta je příliš dlouhá");
        case ELOOP: return QStringLiteral("příliš mnoho úrovní symbolických odkazů (odkazy tvoří smyčku)");
        case EISDIR: return QStringLiteral("je to složka, ne soubor");
        case EIO: return QStringLiteral("chyba vstupu/výstupu zařízení (vadný disk nebo přerušené spojení)");
        case EMFILE:
        case ENFILE: return QStringLiteral("je otevřeno příliš mnoho souborů");
        case ENOMEM: return QStringLiteral("nedostatek paměti");
        case EBUSY:
        case ETXTBSY: return QStringLiteral("soubor nebo zařízení používá jiný program");
        case ENXIO:
        case ENODEV: return QStringLiteral("zařízení neexistuje nebo není připojeno");
        case ESTALE: return QStringLiteral("soubor na síťovém disku už není dostupný");
        case EAGAIN: return QStringLiteral("prostředek je dočasně nedostupný");
        case EINTR: return QStringLiteral("operace byla přerušena");
        case ETIMEDOUT: return QStringLiteral("vypršel časový limit spojení");
        case EEXIST: return QStringLiteral("soubor už existuje");
        case EXDEV: return QStringLiteral("soubor nelze přesunout na jiný disk");
        case EINVAL: return QStringLiteral("neplatný argument");
        case EOVERFLOW: return QStringLiteral("soubor je pro systém příliš velký");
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
