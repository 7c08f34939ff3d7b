#include "number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace num {

QString formatF(long double v, int sirka, int desetin, const QString& oddelovac) {
    // Bounds far beyond any text the program writes keep the buffer small.
    desetin = std::clamp(desetin, 0, 100);
    sirka = std::clamp(sirka, 0, 200);
    // std::to_chars with a precision writes what printf writes in the "C" locale,
    // whatever locale the process has set.
    std::string buf(size_t(64 + desetin), '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, desetin);
    if (r.ec == std::errc::value_too_large) {
        buf.resize(size_t(5000 + desetin));  // the largest long double has 4933 digits
        r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, desetin);
    }
    if (r.ec != std::errc()) return QString();
    QString s = QString::fromLatin1(buf.data(), qsizetype(r.ptr - buf.data()));
    // The width counts printf's characters, so the padding comes before the separator.
    if (s.size() < sirka) s.prepend(QString(sirka - s.size(), QLatin1Char(' ')));
    if (oddelovac != QLatin1String(".")) s.replace(QLatin1Char('.'), oddelovac);
    return s;
}

QString formatF(long double v, int sirka, int desetin, const QLocale& jazyk) {
    return formatF(v, sirka, desetin, jazyk.decimalPoint());
}

double zaokrouhliJakoPrintf(double v, int desetin) {
    if (!std::isfinite(v)) return v;
    desetin = std::clamp(desetin, 0, 100);
    std::string buf(size_t(400 + desetin), '\0');  // the largest double has 309 digits
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, desetin);
    if (r.ec != std::errc()) return v;
    double z = v;
    std::from_chars(buf.data(), r.ptr, z);
    return z;
}

Cifry nejkratsiCifry(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string t(buf, r.ptr);
    Cifry c;
    size_t i = 0;
    if (i < t.size() && t[i] == '-') {
        c.zaporne = true;
        ++i;
    }
    const size_t e = t.find('e');
    for (; i < t.size() && i < e; ++i)
        if (t[i] != '.') c.cifry += QLatin1Char(t[i]);
    if (e != std::string::npos) c.exponent = std::stoi(t.substr(e + 1));
    while (c.cifry.size() > 1 && c.cifry.endsWith(QLatin1Char('0'))) c.cifry.chop(1);
    return c;
}

}  // namespace num
