/*
 * Converts between QDateTime and a signed day count, where the fraction is the time of day and
 * counts forward from midnight even when the number is negative.
 */
#include "ole_date.h"

#include <cmath>

namespace ole {
namespace {
const QDate kEpoch(1899, 12, 30);
}

double fromDateTime(const QDateTime& dt) {
    const QDate d = dt.date();
    const double days = double(kEpoch.daysTo(d));
    const double frac = double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
    // Before the epoch the fraction counts away from zero (OLE convention).
    return days >= 0 ? days + frac : days - frac;
}

QDateTime toDateTime(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 2958465.0) return QDateTime(kEpoch, QTime(0, 0));
    // For -1.25 whole is -1 and frac 0.25: six in the morning of the day before the epoch.
    const double whole = std::trunc(v);
    const double frac = std::fabs(v - whole);
    qint64 ms = qint64(std::nearbyint(frac * 86400000.0));
    if (ms >= 86400000) ms = 86399999;
    return QDateTime(kEpoch.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double now() { return fromDateTime(QDateTime::currentDateTime()); }
}  // namespace ole
