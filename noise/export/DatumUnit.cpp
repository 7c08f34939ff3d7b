#include "DatumUnit.h"

// QDate's and QTime's own formats take no locale: the digits and dots are as written.
QString datumCesky(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("d. M. yyyy")) : QString(); }
QString casCesky(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("H:mm:ss")) : QString(); }
