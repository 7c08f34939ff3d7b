#include "SouboryUnit.h"

#include <QDir>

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
