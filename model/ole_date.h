#pragma once
// OLE dates: float64 days since 1899-12-30, the time of day as the fraction.
#include <QDateTime>

namespace ole {
double fromDateTime(const QDateTime& dt);
QDateTime toDateTime(double oleDate);
double now();
}  // namespace ole
