/*
 * Computes what the settings dialog shows and accepts: key names and codes, look-ups in the dB
 * tables, the list of resolutions and the geometry of the two previews. The functions work from
 * their arguments and keep no state between calls, so they need no order. Results come back by
 * value, except the key code and the miniature's scales, which are written through references.
 * Pixel positions of the miniature are rounded part by part, while the preview windows stay in
 * doubles.
 */
#include "NastaveniLogika.h"

#include <algorithm>
#include <cmath>

#include "model/numeric.h"

QString NazevKlavesy(uint8_t kod) {
    switch (kod) {
        case 37: return QStringLiteral("LEFT");
        case 38: return QStringLiteral("UP");
        case 39: return QStringLiteral("RIGHT");
        case 40: return QStringLiteral("DOWN");
        default: break;
    }
    // Windows codes of digits and capitals equal their characters, so 65 gives "A".
    if (kod >= 48 && kod <= 90) return QString(QChar(kod));
    return QString();
}

// The conditions exclude one another, so at most one assignment takes effect.
void kodZNazvuKlavesy(const QString& text, uint8_t& kod) {
    if (text.isEmpty()) kod = 0;
    if (text == QLatin1String("DOWN")) kod = 40;
    if (text == QLatin1String("UP")) kod = 38;
    if (text == QLatin1String("LEFT")) kod = 37;
    if (text == QLatin1String("RIGHT")) kod = 39;
    if (text.size() == 1) kod = uint8_t(text.at(0).unicode() & 0xFF);
}

// These are the ranges NazevKlavesy can name; keep the two in step, or a bound key would show as
// empty.
bool lzeVazatKlavesu(int kod) { return (kod >= 37 && kod <= 40) || (kod >= 48 && kod <= 90); }

namespace {
// Compared as the float32 values the tables hold: an editor's text of a table value reads
// back to the same float even where its double differs in the last digits.
float f32(double v) { return float(v); }
// A group without levels counts as level 1.
int prvniUroven(const Promene_Prevody_Rec& p, size_t g) {
    return g < p.P_dB_Am.size() && !p.P_dB_Am[g].empty() ? int(p.P_dB_Am[g].front()) : 1;
}
}  // namespace

std::optional<int> urovenZDB(const Promene_Prevody_Rec& p, double v) {
    const float x = f32(v);
    std::optional<int> r;
    const size_t n = p.A_dB.size();
    // The last group has no upper neighbour, so it matches by equality only. With groups 0, 6, 12
    // the value 8 falls to group 6, 12 matches the last and 13 gives nothing.
    for (size_t l = 0; l < n; ++l)
        if (x == p.A_dB[l] || (l + 1 < n && p.A_dB[l] < x && x < p.A_dB[l + 1])) r = prvniUroven(p, l);
    return r;
}

double dBUrovne(const Promene_Prevody_Rec& p, int L) {
    // Levels are 1-based and the table 0-based: L = 0 reads index 0, L = 150 index 99.
    const size_t i = size_t(std::clamp(L, 1, 100) - 1);
    if (i < p.P_Am_dB.size() && !p.P_Am_dB[i].empty()) return p.P_Am_dB[i].front();
    return 0;
}

int skupinaInfoOd(const Promene_Prevody_Rec& p, double v) {
    const float x = f32(v);
    int r = -1;
    const size_t n = p.A_dB.size();
    for (size_t i = 0; i < n; ++i)
        if (x == p.A_dB[i] || (i + 1 < n && p.A_dB[i] < x && x < p.A_dB[i + 1])) r = int(i);
    return r;
}

int skupinaInfoDo(const Promene_Prevody_Rec& p, double v) {
    const float x = f32(v);
    int r = -1;
    const size_t n = p.A_dB.size();
    // The loop must run on after a match: with groups 0, 6, 12 the value 6 first matches group 0
    // by its upper bound, then group 1 by equality, and 1 is returned.
    for (size_t i = 0; i < n; ++i)
        if (x == p.A_dB[i] || (i + 1 < n && p.A_dB[i] <= x && x <= p.A_dB[i + 1])) r = int(i);
    return r;
}

// Example: 0x00204080 gives 0x00FFFF00, as only its lowest byte (128) is above 127.
uint32_t kontrastniBarva(uint32_t c) {
    uint32_t r = c & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const uint32_t b = (c >> (8 * i)) & 0xFF;
        r |= (b > 127 ? 0u : 255u) << (8 * i);
    }
    return r;
}

std::vector<QSize> seznamRozliseni(const std::vector<QSize>& mody) {
    std::vector<QSize> r;
    for (const QSize& m : mody)
        if (m.width() > 0 && m.height() > 0 && m.width() >= m.height() &&
            std::find(r.begin(), r.end(), m) == r.end())
            r.push_back(m);
    return r;
}

// At w = 640, h = 490 and equal scales the divisor is 500, the difference 150 makes 30 %, and the
// maximum is 70.
int maxPodiluZ(double w, double h, double sx, double sy) {
    const bool sirsi = std::trunc(w / sx) >= std::trunc(h / sy);
    const double delitel = sirsi ? w - 140 : h - 140;
    // The negated comparison also catches NaN.
    if (!(delitel > 0) || !std::isfinite(delitel)) return 95;
    const long double podil = (long double)(w - h) / delitel * 100;
    return std::clamp(100 - num::Round<int>(podil), 5, 95);
}

MiniaturaOkna spoctiMiniaturu(QSize P, QSize R, int D, int Wr, int Ht, int Hs, bool c1, bool c2, bool c3, bool c4,
                              double& sx, double& sy) {
    auto r = [](long double v) { return num::Round<int>(v); };
    const int X0 = r(0.02L * P.width()), Y0 = r(0.05L * P.height());
    // A zero size would otherwise divide by zero in the scales.
    const int Rw = std::max(R.width(), 1), Rh = std::max(R.height(), 1);
    sx = 0.68 * P.width() / Rw;
    sy = 0.9 * P.height() / Rh;
    const long double SX = sx, SY = sy;
    // The title takes 21 and the dock D, or 23 when it is not shown, hence 44.
    const int horniOkraj = c1 ? r(SY * (D + 21)) : r(SY * 44);
    const int T = Y0 + horniOkraj;
    const int sirka = r(Rw * SX), vyska = r(Rh * SY);
    const int wr = r(Wr * SX);
    MiniaturaOkna m;
    m.titulek = QRect(X0, Y0, sirka, r(21 * SY));
    m.dok = QRect(X0, Y0 + r(21 * SY), sirka, c1 ? r(D * SY) : r(23 * SY));
    m.stavVidet = c4;
    m.stav = QRect(X0, Y0 + vyska - r(Hs * SY), sirka, r(Hs * SY));
    m.praveVidet = c2;
    int vyskaPrave;
    if (c1 && c4) vyskaPrave = vyska - r(SY * (D + 21)) - r(SY * Hs);
    else if (c4) vyskaPrave = vyska - r(SY * (Hs + 44));
    else vyskaPrave = vyska - horniOkraj;
    m.prave = QRect(X0 + sirka - wr, T, wr, vyskaPrave);
    m.horniVidet = c3;
    const int sirkaPlochy = c2 ? sirka - wr : sirka;
    m.horni = QRect(X0, T, sirkaPlochy, r(Ht * SY));
    // The work area takes what the visible parts leave: of 540 pixels, a top edge of 61, a top
    // panel of 20 and a status bar of 10 leave 449, ending where the status bar starts.
    const int vyskaPlochy = vyska - horniOkraj - (c3 ? r(SY * Ht) : 0) - (c4 ? r(SY * Hs) : 0);
    m.plocha = QRect(X0, c3 ? T + r(SY * Ht) : T, sirkaPlochy, vyskaPlochy);
    return m;
}

// Sz is a share of the width but serves as both D's width and B's height, so it is taken from Hc
// too.
OknaNahledu spoctiOknaNahledu(double W, double H, double sx, double sy, double podilZ) {
    OknaNahledu o;
    o.Sz = podilZ / 100 * (W - 90 * sx);
    o.Wc = W - 90 * sx - o.Sz;
    o.Hc = H - 90 * sy - o.Sz;
    return o;
}

// With size 10, base 4, point zoom 100 and Z = 200 the modes give 5, 10 and 8; the non-linear one
// scales only the part above the base. A point zoom of 0 counts as 1 to avoid dividing by zero.
double velikostBoduNahledu(int rezim, double velikost, double velikost0, double zoomBodu, double Z) {
    if (zoomBodu == 0) zoomBodu = 1;
    switch (rezim) {
        case 1: return velikost / zoomBodu * Z / 2;
        case 2: return ((velikost - velikost0) / zoomBodu * Z + velikost0) / 2;
        default: return velikost / 2;
    }
}
