#include "UrovneUnit.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "binary_io.h"
#include "errors.h"

namespace {

uint32_t rgb(int r, int g, int b) { return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16; }
int kanal(uint32_t c, int i) { return int((c >> (8 * i)) & 0xFF); }

}  // namespace

float dnUrovne(float zakladniVada, float dBi, float dBKal) {
    const float exponent = float((long double)dBi - (long double)dBKal);
    const float mocnina = float(std::pow(1.059254L, (long double)exponent));
    return float((long double)zakladniVada * (long double)mocnina);
}

bool PrepocitejDnUrovni(Urovne_Rec& u) {
    if (u.Uroven_Kalibrace < 1 || u.Uroven_Kalibrace > 100) return false;
    const float dBKal = u.dB[size_t(u.Uroven_Kalibrace - 1)];
    for (size_t i = 0; i < 100; ++i) u.Dn[i] = dnUrovne(u.Zakladni_Vada, u.dB[i], dBKal);
    return true;
}

void StandartniPaleta(Urovne_Rec& u) {
    u.Barva.fill(0);
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 25; ++k) {
            const int x = int(std::nearbyint(k * 10.2));
            uint32_t c = 0;
            switch (g) {
                case 0: c = rgb(255 - x, 255, 255 - x); break;
                case 1: c = rgb(0, 255 - x, x); break;
                case 2: c = rgb(x, 0, 255 - x); break;
                default: c = rgb(255 - x, 0, 0); break;
            }
            u.Barva[size_t(25 * g + k)] = c;
        }
    u.Barva[99] = 0;
}

bool VytvorPaletuKlicovychUrovni(Urovne_Rec& u, std::vector<uint8_t> klicove,
                                 const std::array<uint32_t, 100>& barvyKlicu) {
    if (klicove.empty()) return false;
    std::sort(klicove.begin(), klicove.end());
    u.Barva.fill(0);
    size_t n = 1;  // the next level to be written
    uint32_t A = 0, B = 0;
    for (size_t p = 0; p + 1 < klicove.size(); ++p) {
        int a = klicove[p], b = klicove[p + 1];
        if (a >= 1 && a <= 100) A = barvyKlicu[size_t(a - 1)];
        if (b >= 1 && b <= 100) B = barvyKlicu[size_t(b - 1)];
        // The first span starts below level 1, so that level 1 gets the key colour itself.
        if (a == 1) a = 0;
        if (b == 1) b = 0;
        const int m = b - a;
        for (int s = 0; s < m && n <= 100; ++s, ++n) {
            int c[3];
            for (int i = 0; i < 3; ++i) {
                const long double d = (long double)(kanal(B, i) - kanal(A, i)) / m * s;
                c[i] = kanal(A, i) + int(std::nearbyint(d));
            }
            u.Barva[n - 1] = rgb(c[0], c[1], c[2]);
        }
    }
    return true;
}

namespace {
// The level editor's limits: its calibration box, its reflector box and its dB cells.
constexpr float kDBMin = -100, kDBMax = 100, kVadaMax = 20;
// The largest Dn the reflector rule gives within them (about 2 000 104 mm).
float dnMax() {
    static const float m = dnUrovne(kVadaMax, kDBMax, kDBMin);
    return m;
}
// The shortest text that reads back to the same single ("nan", "inf" for those).
QString cislo(float v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return QString::fromLatin1(b, int(r.ptr - b));
}
QString pocet(const std::vector<int>& indexy) {
    return indexy.size() > 1 ? QStringLiteral(" (počet takových hodnot: %1)").arg(indexy.size()) : QString();
}
}  // namespace

std::vector<VadaUrovni> vadyUrovni(const Urovne_Rec& u) {
    std::vector<VadaUrovni> vady;
    using P = VadaUrovni::Pole;
    if (u.Uroven_Kalibrace < 1 || u.Uroven_Kalibrace > 100)
        vady.push_back({P::Kalibrace,
                        QStringLiteral("hodnota %1 pole Uroven_Kalibrace je mimo povolený rozsah 1 až 100")
                            .arg(u.Uroven_Kalibrace),
                        {}});
    if (!(u.Zakladni_Vada >= 0 && u.Zakladni_Vada <= kVadaMax))
        vady.push_back({P::ZakladniVada,
                        QStringLiteral("hodnota %1 pole Zakladni_Vada je mimo povolený rozsah 0 až 20")
                            .arg(cislo(u.Zakladni_Vada)),
                        {}});
    // The level of an amplitude is found by walking dB upwards: the table must not fall.
    std::vector<int> dB;
    for (int i = 0; i < 100; ++i)
        if (!(u.dB[size_t(i)] >= kDBMin && u.dB[size_t(i)] <= kDBMax)) dB.push_back(i);
    if (!dB.empty()) {
        vady.push_back({P::DB,
                        QStringLiteral("hodnota %1 pole dB úrovně %2 je mimo povolený rozsah -100 až 100")
                                .arg(cislo(u.dB[size_t(dB[0])]))
                                .arg(dB[0] + 1) +
                            pocet(dB),
                        dB});
    } else {
        for (int i = 1; i < 100; ++i)
            if (u.dB[size_t(i)] < u.dB[size_t(i - 1)]) dB.push_back(i);
        if (!dB.empty())
            vady.push_back({P::DB,
                            QStringLiteral("hodnota %1 pole dB úrovně %2 je menší než hodnota %3 úrovně %4 "
                                           "(hodnoty dB nesmějí s úrovní klesat)")
                                    .arg(cislo(u.dB[size_t(dB[0])]))
                                    .arg(dB[0] + 1)
                                    .arg(cislo(u.dB[size_t(dB[0] - 1)]))
                                    .arg(dB[0]) +
                                pocet(dB),
                            dB});
    }
    std::vector<int> dn;
    for (int i = 0; i < 100; ++i)
        if (!(u.Dn[size_t(i)] >= 0 && u.Dn[size_t(i)] <= dnMax())) dn.push_back(i);
    if (!dn.empty())
        vady.push_back({P::Dn,
                        QStringLiteral("hodnota %1 pole Dn úrovně %2 je mimo povolený rozsah 0 až %3")
                                .arg(cislo(u.Dn[size_t(dn[0])]))
                                .arg(dn[0] + 1)
                                .arg(std::ceil(double(dnMax())), 0, 'f', 0) +
                            pocet(dn),
                        dn});
    std::vector<int> barva;
    for (int i = 0; i < 100; ++i)
        if (u.Barva[size_t(i)] > 0xFFFFFFu) barva.push_back(i);
    if (!barva.empty())
        vady.push_back({P::Barva,
                        QStringLiteral("hodnota 0x%1 pole Barva úrovně %2 není barva (nejvyšší bajt není nula)")
                                .arg(u.Barva[size_t(barva[0])], 8, 16, QLatin1Char('0'))
                                .arg(barva[0] + 1) +
                            pocet(barva),
                        barva});
    return vady;
}

QString popisVadUrovni(const std::vector<VadaUrovni>& vady) {
    QStringList t;
    for (const VadaUrovni& v : vady) t << v.popis;
    return t.join(QStringLiteral("; "));
}

Urovne_Rec ctiUrovneCOL(const char* data, size_t size, const QString& jmeno) {
    if (size < size_t(kUrovneSize))
        throw FileFormatError(QStringLiteral("Soubor „%1“ není soubor nastavení úrovní: má %2 bajtů místo %3. "
                                             "Úrovně zůstávají beze změny.")
                                  .arg(jmeno)
                                  .arg(qulonglong(size))
                                  .arg(kUrovneSize));
    Urovne_Rec u;
    BinaryReader r(data, size);
    ctiUrovne(r, u);
    const std::vector<VadaUrovni> vady = vadyUrovni(u);
    if (!vady.empty())
        throw FileFormatError(QStringLiteral("Soubor „%1“ je poškozený: %2. Úrovně zůstávají beze změny.")
                                  .arg(jmeno, popisVadUrovni(vady)));
    return u;
}

Urovne_Rec CteSouborUrovni(const QString& path) {
    const FileBytes f(path);
    return ctiUrovneCOL(f.data(), f.size(), QFileInfo(path).fileName());
}

QString jmenoSouboruCOL(const QString& name) {
    if (name.endsWith(QStringLiteral(".COL"), Qt::CaseInsensitive)) return name;
    return name + QStringLiteral(".COL");
}
