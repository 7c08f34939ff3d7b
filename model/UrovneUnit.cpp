/*
 * Computes, colours, checks and loads a table of 100 levels, where level L is stored at index L -
 * 1. Loading goes from CteSouborUrovni to ctiUrovneCOL, which reads the record and passes it to
 * vadyUrovni. Any defect found there is thrown as one message, so the caller gets either a checked
 * table or an exception, never a partly valid one. The Dn values and the two palettes are computed
 * in place on a table the caller owns.
 */
#include "UrovneUnit.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "binary_io.h"
#include "errors.h"

namespace {

// Red sits in the lowest byte, so rgb(255, 0, 0) is 0x0000FF; kanal reads the channels in the same
// order, 0 being red and 2 blue.
uint32_t rgb(int r, int g, int b) { return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16; }
int kanal(uint32_t c, int i) { return int((c >> (8 * i)) & 0xFF); }

}  // namespace

// A level 40 dB above the calibration level gives about ten times `zakladniVada`, so 3 becomes
// about 30. The difference and the power are each rounded to a single before use; keeping them in
// long double could change the last digits of the result.
float dnUrovne(float zakladniVada, float dBi, float dBKal) {
    const float exponent = float((long double)dBi - (long double)dBKal);
    const float mocnina = float(std::pow(1.059254L, (long double)exponent));
    return float((long double)zakladniVada * (long double)mocnina);
}

// At the calibration level the exponent is 0, so its Dn equals Zakladni_Vada. A calibration level
// outside 1 to 100 leaves the Dn table as it was.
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
            // Runs from 0 at k = 0 to 245 at k = 24 (244.8 rounded), so a group stops just short
            // of the full change. The groups go from white to green, green to blue, blue to red
            // and red towards black.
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
    // The formula would give level 100 a very dark red (10, 0, 0); it is set to pure black
    // instead.
    u.Barva[99] = 0;
}

// The keys are passed by value, so sorting does not disturb the caller's list. No keys leave the
// palette untouched, whereas a single key forms no span and leaves it all 0.
bool VytvorPaletuKlicovychUrovni(Urovne_Rec& u, std::vector<uint8_t> klicove,
                                 const std::array<uint32_t, 100>& barvyKlicu) {
    if (klicove.empty()) return false;
    std::sort(klicove.begin(), klicove.end());
    u.Barva.fill(0);
    size_t n = 1;  // the next level to be written
    uint32_t A = 0, B = 0;
    for (size_t p = 0; p + 1 < klicove.size(); ++p) {
        int a = klicove[p], b = klicove[p + 1];
        // A key outside 1 to 100 has no colour of its own, so the colour set before stays in use,
        // at first 0.
        if (a >= 1 && a <= 100) A = barvyKlicu[size_t(a - 1)];
        if (b >= 1 && b <= 100) B = barvyKlicu[size_t(b - 1)];
        // The first span starts below level 1, so that level 1 gets the key colour itself.
        if (a == 1) a = 0;
        if (b == 1) b = 0;
        // Two equal keys give m = 0; the loop then makes no step and the division by `m` is never
        // reached.
        const int m = b - a;
        // With keys 1, 50 and 100 the first span runs from 0 to 50 and writes levels 1 to 50, the
        // second writes 51 to 100. Each span begins with the exact colour of its lower key and
        // ends one step before that of its upper key.
        for (int s = 0; s < m && n <= 100; ++s, ++n) {
            int c[3];
            for (int i = 0; i < 3; ++i) {
                // The cast makes the division fractional and lets a channel fall as well as rise.
                // From 0 to 255 over 50 steps, step 10 gives 51.
                const long double d = (long double)(kanal(B, i) - kanal(A, i)) / m * s;
                c[i] = kanal(A, i) + int(std::nearbyint(d));
            }
            u.Barva[n - 1] = rgb(c[0], c[1], c[2]);
        }
    }
    return true;
}

namespace {
// The shortest text that reads back to the same single, with the locale's decimal
// separator ("nan", "inf" for those).
QString cislo(float v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    // to_chars writes no terminating zero, so the length comes from the returned pointer.
    return QString::fromLatin1(b, int(r.ptr - b)).replace(QLatin1Char('.'), QLocale().decimalPoint());
}
QString pocet(const std::vector<int>& indexy) {
    return indexy.size() > 1 ? QStringLiteral(" (počet takových hodnot: %1)").arg(indexy.size()) : QString();
}
// The entries of `pole` that are no finite number, described by the first of them.
void nekonecne(std::vector<VadaUrovni>& vady, VadaUrovni::Pole p, const char* nazev,
               const std::array<float, 100>& pole) {
    std::vector<int> i;
    for (int k = 0; k < 100; ++k)
        if (!std::isfinite(pole[size_t(k)])) i.push_back(k);
    if (i.empty()) return;
    // The text is built before the index list is moved into the result, since it needs the first
    // index and the count. A NaN at index 4 is reported as level 5.
    const QString t = QStringLiteral("hodnota %1 pole %2 úrovně %3 není konečné číslo")
                          .arg(cislo(pole[size_t(i[0])]), QString::fromUtf8(nazev))
                          .arg(i[0] + 1) +
                      pocet(i);
    vady.push_back({p, t, std::move(i)});
}
}  // namespace

QString textHodnotyUrovni(float v) { return cislo(v); }

// Collects all defects instead of stopping at the first, so one message can name them together. An
// empty list means the table passed.
std::vector<VadaUrovni> vadyUrovni(const Urovne_Rec& u) {
    std::vector<VadaUrovni> vady;
    using P = VadaUrovni::Pole;
    // The calibration level indexes the dB table.
    if (u.Uroven_Kalibrace < 1 || u.Uroven_Kalibrace > 100)
        vady.push_back({P::Kalibrace,
                        QStringLiteral("hodnota %1 pole Uroven_Kalibrace je mimo povolený rozsah 1 až 100")
                            .arg(u.Uroven_Kalibrace),
                        {}});
    if (!std::isfinite(u.Zakladni_Vada))
        vady.push_back({P::ZakladniVada,
                        QStringLiteral("hodnota %1 pole Zakladni_Vada není konečné číslo").arg(cislo(u.Zakladni_Vada)),
                        {}});
    // Any order and any magnitude is a table the level search and the groups work with.
    nekonecne(vady, P::DB, "dB", u.dB);
    nekonecne(vady, P::Dn, "Dn", u.Dn);
    return vady;
}

QString popisVadUrovni(const std::vector<VadaUrovni>& vady) {
    QStringList t;
    for (const VadaUrovni& v : vady) t << v.popis;
    return t.join(QStringLiteral("; "));
}

Urovne_Rec ctiUrovneCOL(const char* data, size_t size, const QString& jmeno) {
    // Checked before the reader starts, so that it has at least a whole record to read. A longer
    // file passes this check.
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
    // Shorter than the record: refused by ctiUrovneCOL with its own words.
    const FileBytes f(path, FileKind{kNejvetsiSouborZaznamu});
    // The bytes belong to `f`, which lives until the parsed record is returned. Only the file name
    // without its folder goes into the messages.
    return ctiUrovneCOL(f.data(), f.size(), QFileInfo(path).fileName());
}

QString jmenoSouboruCOL(const QString& name) {
    // The ending is compared without regard to case, so "a.col" stays as it is, while "a.txt"
    // becomes "a.txt.COL".
    if (name.endsWith(QStringLiteral(".COL"), Qt::CaseInsensitive)) return name;
    return name + QStringLiteral(".COL");
}
