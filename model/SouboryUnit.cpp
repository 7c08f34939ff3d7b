#include "SouboryUnit.h"

#include <QDir>
#include <QFileInfo>

SPUB_PROG_Rec SPUB_PROG;
SPUB_OBEC_Rec SPUB_OBEC;
SOUB_MP_Rec SOUB_MP;
SOUB_VM_Rec SOUB_VM;
SOUB_PD_Rec SOUB_PD;
SOUB_VP_Rec SOUB_VP;
SOUB_GD_Rec SOUB_GD;
SOUB_GD_ED_Rec SOUB_GD_ED;
SOUB_VD_Rec SOUB_VD;
SOUB_VD_ED_Rec SOUB_VD_ED;
SOUB_SU_Rec SOUB_SU;

QString spojCestu(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString realFolder(const QString& path) {
    const QFileInfo fi(path);
    const QString spelled = fi.path();
    if (QDir::cleanPath(spelled) != spelled) {
        const QString real = QFileInfo(spelled).canonicalFilePath();
        if (!real.isEmpty()) return real;
    }
    return fi.absolutePath();
}

namespace {
// The one spelling of the file a name reaches.
QString realName(const QString& path) {
    QFileInfo fi(path);
    // A link to a file not there yet names the file it would write.
    for (int i = 0; i < 40 && fi.isSymLink() && !fi.exists(); ++i) fi.setFile(fi.symLinkTarget());
    const QString file = fi.canonicalFilePath();
    if (!file.isEmpty()) return file;
    // Not there (yet): its folder may still be reached by another name.
    const QString folder = realFolder(fi.filePath());
    const QString real = QFileInfo(folder).canonicalFilePath();
    return QDir(real.isEmpty() ? folder : real).filePath(fi.fileName());
}
}  // namespace

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return realName(a) == realName(b);
}
