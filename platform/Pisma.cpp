#include "platform/Pisma.h"

#include <QFont>
#include <QStringList>

void nahradWindowsPisma() {
    // Liberation Sans and Arimo have Arial's widths; Tahoma's widths are far nearer
    // those than the wider default sans of the system.
    const QStringList sArialovouSirkou{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), sArialovouSirkou);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), sArialovouSirkou);
}
