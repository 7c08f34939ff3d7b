#pragma once
// Dates and times as the noise evaluation prints them, in the Czech form whatever the
// user's locale: "13. 12. 2026" and "9:05:03".
#include <QDate>
#include <QString>
#include <QTime>

QString datumCesky(const QDate& d);
QString casCesky(const QTime& t);
