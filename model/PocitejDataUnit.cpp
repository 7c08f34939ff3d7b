#include "PocitejDataUnit.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CteNastaveniUnit.h"
#include "GeneraceBodu.h"
#include "Paralelne.h"
#include "numeric.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

long double stupneNaRad(long double a) { return a * kPi / 180; }

// Round to a whole number kept as float32 (a NaN gives 0, like every guarded conversion).
float roundF(long double v) { return float(num::Round<int64_t>(v)); }

bool maPolohu(const Position& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

// Takts are numbered for the user as the menus and the toolbar show them, from 1.
qint64 cisloTaktu(int k) { return qint64(k) + 1; }

}  // namespace

// ---------------------------------------------------------------- messages

QString popisChybyPolohy(ChybaPolohy c) {
    switch (c) {
        case ChybaPolohy::Zadna: return QString();
        case ChybaPolohy::NulovyCPR: return QStringLiteral("CPR rychlé osy je 0 (dělení nulou)");
        case ChybaPolohy::NulovaFrekvence: return QStringLiteral("vzorkovací frekvence sondy je 0 (dělení nulou)");
        case ChybaPolohy::NulovaDraha: return QStringLiteral("dráha druhé osy je 0 (dělení nulou)");
        case ChybaPolohy::NulovyPolomer: return QStringLiteral("vzdálenost od středu zakřivení je 0 (dělení nulou)");
        case ChybaPolohy::ArcsinMimo: return QStringLiteral("úhel lomu nelze určit (arcsin mimo rozsah -1 až 1)");
        case ChybaPolohy::NeplatnaHodnota: return QStringLiteral("výsledek není platné číslo");
        case ChybaPolohy::MimoRozsah: return QStringLiteral("poloha leží dále než 10 km od počátku");
    }
    return QString();
}

void ProblemyVypoctu::pridej(int takt, ChybaPolohy c, uint32_t pocet) {
    for (auto& p : polohy)
        if (p.takt == takt && p.pricina == c) {
            p.pocet += pocet;
            return;
        }
    polohy.push_back({takt, c, pocet});
}

QString ProblemyVypoctu::zprava() const {
    if (prazdne()) return QString();
    QStringList radky;
    for (const auto& p : polohy)
        radky << QStringLiteral("Takt %1: %2 bodů bez polohy – %3.")
                     .arg(cisloTaktu(p.takt))
                     .arg(p.pocet)
                     .arg(popisChybyPolohy(p.pricina));
    for (const auto& m : mimoOblasti)
        radky << QStringLiteral("Takt %1: %2 bodů nebylo zařazeno do oblastí zobrazení (více než %3 oblastí).")
                     .arg(cisloTaktu(m.takt))
                     .arg(m.pocet)
                     .arg(kMaxOblasti);
    for (int k : nekonzistentni)
        radky << QStringLiteral("Takt %1: data bodů jsou neúplná, takt nebyl přepočítán.").arg(cisloTaktu(k));
    return QStringLiteral("Při přepočtu dat nebylo možné určit polohu některých bodů:\n") + radky.join('\n');
}

// ---------------------------------------------------------------- positions

float SpoctiStartOsy(uint8_t size, float scale, float radius, float coord, float zer) {
    const long double d = (long double)coord - zer;
    if (size == 1) return roundF(kPi * scale * radius / 180 * d);
    return roundF(d * scale);
}

void SpoctiPocatekSkenu(const VM_Header_Rec& h, Pulse_Echo_Data_Rec& pe) {
    pe.Scan_start_x = SpoctiStartOsy(h.Size_X, h.Scale_X, h.Radius_X, h.Coordinate_x, h.ZERX);
    pe.Scan_start_y = SpoctiStartOsy(h.Size_Y, h.Scale_Y, h.Radius_Y, h.Coordinate_y, h.ZERY);
}

PolohyTaktu pripravPolohy(const VM_Rec& vm, const Peak_Channels_rec& tk, const VM_Channels_data_block_Rec& b,
                          uint16_t mpVersion) {
    const VM_Header_Rec& h = vm.Offset4;
    PolohyTaktu p;
    p.mpVersion = mpVersion;
    p.fastZobraz = h.Fast_axes_zobraz;
    p.bidirect = h.Scan_bidirect;
    p.direct = h.Direct;
    p.meandr = h.Meandr;
    p.dveOsy = h.Dve_Osy;
    p.dveOsyTyp = h.Dve_Osy_Typ;
    p.d0 = h.Dve_Osy_Draha[0];
    p.d1 = h.Dve_Osy_Draha[1];
    p.arl = h.Axial_Raster_Length;
    // The axis arrays have four elements; a larger index means the last axis.
    const int f = std::min<int>(h.Fast_axes, 3);
    if (h.CPR[f] == 0) {
        p.cprNula = true;
    } else {
        const int32_t prod = num::mulWrap(h.Scaling_factor[f], h.Enc_circum[f]);
        p.q = float((long double)prod / h.CPR[f] / 40000);
    }
    p.angle = b.Angle;
    p.velocity = b.Material_velocity;
    p.dilay = b.Probe_dilay;
    p.digiFreq = b.Digi_freq;
    p.offsetX = b.Offset_X;
    p.offsetY = b.Offset_Y;
    p.direction = b.Probe_direction;
    p.surface = b.Probe_surface;
    p.radiusX = h.Radius_X;
    p.radiusY = h.Radius_Y;
    p.startX = vm.Offset8 ? vm.Offset8->Scan_start_x : 0.0f;
    p.startY = vm.Offset8 ? vm.Offset8->Scan_start_y : 0.0f;
    p.coordX = tk.Coordation_x;
    p.coordY = tk.Coordation_y;
    p.falsity = tk.Composition_falsity;
    const long double a = stupneNaRad(p.angle);
    p.sinA = std::sin(a);
    p.cosA = std::cos(a);
    p.aPrime = float(180 - (long double)p.angle);
    p.sinAp = std::sin(stupneNaRad(p.aPrime));
    p.cosAp = std::cos(stupneNaRad(p.aPrime));
    return p;
}

ChybaPolohy spoctiPolohu(const PolohyTaktu& p, const Peak_Channels_rec& tk, uint32_t i, Position& out) {
    const Position& o = tk.OR_Position[i];
    // The stored position is float64; each step stores into it.
    double X = 0, Y = 0, Z = 0;
    auto selhani = [&](ChybaPolohy c) {
        out = Position{kNaN, kNaN, kNaN};
        return c;
    };

    // Raw values to axes.
    if (p.mpVersion == 1) {
        if (p.fastZobraz == 0 || p.fastZobraz == 1) {
            if (p.cprNula) return selhani(ChybaPolohy::NulovyCPR);
            if (p.fastZobraz == 0) {
                X = double(o.X * p.q);
                Y = o.Y;
            } else {
                X = o.Y;
                Y = double(o.X * p.q);
            }
        }
        Z = double((long double)p.velocity * o.Z / 64000 / 2);
    } else if (p.mpVersion == 2) {
        if (p.fastZobraz == 0) {
            X = o.X;
            Y = o.Y;
        } else if (p.fastZobraz == 1) {
            X = o.Y;
            Y = o.X;
        }
        if (p.digiFreq == 0) return selhani(ChybaPolohy::NulovaFrekvence);
        Z = double((long double)o.Z / p.digiFreq);
    }

    // Pass direction and lines along the fast coordinate F; S is the slow one.
    if (p.fastZobraz == 0 || p.fastZobraz == 1) {
        double& F = p.fastZobraz == 0 ? X : Y;
        double& S = p.fastZobraz == 0 ? Y : X;
        const long double L = p.fastZobraz == 0 ? (long double)p.arl : 250.0L;
        const uint8_t st = tk.Step[i];
        const uint16_t ns = tk.N_Step[i];
        if (p.bidirect && p.direct == 1 && st == 1) F = double(p.arl - (long double)F);
        if (!p.bidirect && p.direct == 0 && st == 1) F = double(p.arl - (long double)F);
        if (!p.meandr) {
            if (st == 0) {
                F = double(ns * L + F);
                S = 0;
            }
            if (st == 1) {
                F = double((p.arl - (long double)F) + ns * L);
                S = 0;
            }
        }
        if (p.dveOsy && (p.dveOsyTyp == 0 || p.dveOsyTyp == 1)) {
            if (p.d0 == 0) return selhani(ChybaPolohy::NulovaDraha);
            if (p.dveOsyTyp == 0) {
                const long double t = (long double)F / p.d0;
                S = double((t - std::trunc(t)) * p.d0 * ((long double)p.d1 / p.d0));
            } else {
                S = double((long double)p.d1 / p.d0 * F);
            }
        }
        if (p.falsity != 0) {
            if (st == 0) F = double((long double)F - p.falsity);
            else F = double((long double)F + p.falsity);
        }
    }

    // Probe mounting.
    X = double((long double)X + p.offsetX);
    Y = double((long double)Y + p.offsetY);
    Z = double((long double)Z - p.dilay);

    // MICROPLUS II records a time of flight: to the sound path in mm.
    if (p.mpVersion == 2) Z = double((long double)p.velocity * Z / 2 / 1000);

    // Beam angle.
    if (p.angle != 0 && p.surface >= 1 && p.surface <= 3) {
        const long double s = Z;
        const long double R = p.radiusX;
        float dx = 0, dy = 0;
        if (p.surface == 1) {
            dx = dy = float(p.sinA * s);
            Z = double(p.cosA * s);
        } else {
            const bool vnejsi = p.surface == 2;
            const long double cosU = vnejsi ? p.cosA : p.cosAp;
            const long double sinU = vnejsi ? p.sinA : p.sinAp;
            const float r = float(std::sqrt(R * R + s * s - 2 * s * R * cosU));
            if (!(r != 0) || std::isnan(r)) return selhani(ChybaPolohy::NulovyPolomer);
            const long double arg = sinU * R / r;
            if (!(arg >= -1 && arg <= 1)) return selhani(ChybaPolohy::ArcsinMimo);
            const long double asinDeg = std::asin(arg) * 180 / kPi;
            float beta, gamma;
            if (vnejsi) {
                beta = float(180 - asinDeg);
                gamma = float(180 - ((long double)p.angle + beta));
                Z = double(R - r);
            } else {
                beta = float(asinDeg);
                gamma = float(180 - ((long double)p.aPrime + beta));
                Z = double((long double)r - R);
            }
            dx = float(2 * (long double)p.radiusX * kPi * gamma / 360);
            dy = float(2 * (long double)p.radiusY * kPi * gamma / 360);
        }
        switch (p.direction) {
            case 1: Y = double((long double)Y + dy); break;
            case 2: Y = double((long double)Y - dy); break;
            case 3: X = double((long double)X + dx); break;
            case 4: X = double((long double)X - dx); break;
            default: break;
        }
    }

    // Scan start and the takt's shift.
    X = double((long double)X + p.startX);
    Y = double((long double)Y + p.startY);
    if (p.coordX != 0 || p.coordY != 0) {
        X = double((long double)X + p.coordX);
        Y = double((long double)Y + p.coordY);
    }

    out = Position{X, Y, Z};
    if (!maPolohu(out)) return selhani(ChybaPolohy::NeplatnaHodnota);
    if (std::fabs(X) > kMaxPoloha || std::fabs(Y) > kMaxPoloha || std::fabs(Z) > kMaxPoloha)
        return selhani(ChybaPolohy::MimoRozsah);
    return ChybaPolohy::Zadna;
}

void MezeTaktu::rozsir(Peak_Channels_rec& tk, const Position& p) {
    if (!zacato) {
        zacato = true;
        tk.aMinX = tk.aMaxX = float(p.X);
        tk.aMinY = tk.aMaxY = float(p.Y);
        tk.aMinZ = tk.aMaxZ = float(p.Z);
    }
    if (p.X < tk.aMinX) tk.aMinX = float(p.X);
    if (p.X > tk.aMaxX) tk.aMaxX = float(p.X);
    if (p.Y < tk.aMinY) tk.aMinY = float(p.Y);
    if (p.Y > tk.aMaxY) tk.aMaxY = float(p.Y);
    if (p.Z < tk.aMinZ) tk.aMinZ = float(p.Z);
    if (p.Z > tk.aMaxZ) tk.aMaxZ = float(p.Z);
}

// ---------------------------------------------------------------- amplitudes and DAC

void vytvorHloubkyDAC(Dac_Data_Rec& dac, const VM_Channels_data_block_Rec& b, float radiusX) {
    if (!dac.DAC_Data) return;
    // NON_Point counts DR_DAC_Data; never read past the points that exist.
    const size_t n = std::min<size_t>(size_t(std::max<int32_t>(dac.NON_Point, 0)), dac.DR_DAC_Data.size());
    dac.HL_DAC_Data.assign(dac.DR_DAC_Data.begin(), dac.DR_DAC_Data.begin() + std::ptrdiff_t(n));
    if (b.Angle == 0) return;
    const long double a = stupneNaRad(b.Angle);
    const long double R = radiusX;
    // Unlike the peak positions, the curve keeps 180 - a unrounded.
    const long double aPrime = 180 - (long double)b.Angle;
    for (auto& pt : dac.HL_DAC_Data) {
        const long double s = pt.Hloubka;
        switch (b.Probe_surface) {
            case 1: pt.Hloubka = float(std::cos(a) * s); break;
            case 2: {
                const float r = float(std::sqrt(R * R + s * s - 2 * s * R * std::cos(a)));
                pt.Hloubka = float(R - r);
                break;
            }
            case 3: {
                const float r = float(std::sqrt(R * R + s * s - 2 * s * R * std::cos(stupneNaRad(aPrime))));
                pt.Hloubka = float((long double)r - R);
                break;
            }
            default: break;
        }
    }
}

float zesileniDAC(const std::vector<DAC_Data_Point_Rec>& h, double z) {
    const size_t n = h.size();
    for (size_t m = 0; m < n; ++m) {
        if (m == 0 && z >= 0 && z < h[0].Hloubka) return h[0].Gain;
        if (m == n - 1 && z >= h[n - 1].Hloubka) return h[n - 1].Gain;
        if (m + 1 < n && h[m].Hloubka <= z && z < h[m + 1].Hloubka)
            return float(h[m].Gain + std::fabs((long double)z - h[m].Hloubka) /
                                         std::fabs((long double)h[m + 1].Hloubka - h[m].Hloubka) *
                                         std::fabs((long double)h[m + 1].Gain - h[m].Gain));
    }
    return 0;
}

namespace {

// The level walk stops at the first k with v <= dB[k+1]; the running maximum of the
// table finds that k by bisection, also for a table that does not rise.
struct TabulkaUrovni {
    std::array<float, 99> maxPrefix{};  // max of dB[1..k+1] for k = 0..98
    TabulkaUrovni() {
        float m = -std::numeric_limits<float>::infinity();
        for (int k = 0; k < 99; ++k) {
            const float d = Urovne.dB[size_t(k)];
            if (d > m || std::isnan(m)) m = d;
            maxPrefix[size_t(k)] = m;
        }
    }
    bool bezNaN() const {
        for (int k = 0; k < 99; ++k)
            if (std::isnan(Urovne.dB[size_t(k)])) return false;
        return true;
    }
    uint8_t uroven(float v) const {
        // first k with v <= maxPrefix[k]
        const auto it = std::lower_bound(maxPrefix.begin(), maxPrefix.end(), v);
        const int k = int(it - maxPrefix.begin());  // 99 when none
        if (k == 0) return 0;
        if (k >= 99) return 100;
        return uint8_t(k + 1);
    }
};

uint8_t urovenPrimo(float v) {
    int k = 0;
    while (k < 99 && !(v <= Urovne.dB[size_t(k)])) ++k;
    if (k == 0) return 0;
    if (k == 99) return 100;
    return uint8_t(k + 1);
}

// dB value of a level 1..100 (the table has no entry for level 0).
float dBUrovne(uint8_t a) { return Urovne.dB[size_t(a - 1)]; }

struct AmplitudyTaktu {
    bool dac = false, orDac = false, reDac = false;
    bool stejne = false;  // the edited curve is the recorded one and is on: d = 0
    float gain = 0;
    bool rychle = false;
    TabulkaUrovni tab;
    std::array<uint8_t, 101> bezZmeny{};  // level of dB[a] + 0
    std::array<uint8_t, 101> poZisku{};   // level of dB[a] + Difference_gain
    explicit AmplitudyTaktu(const Peak_Channels_rec& tk) {
        orDac = tk.OR_DAC.DAC_Data;
        reDac = tk.RE_DAC.DAC_Data && tk.ZapnutaDAC;
        dac = tk.OR_DAC.DAC_Data || tk.RE_DAC.DAC_Data;
        gain = tk.Difference_gain;
        rychle = tab.bezNaN() && !std::isnan(gain);
        const auto& h1 = tk.OR_DAC.HL_DAC_Data;
        const auto& h2 = tk.RE_DAC.HL_DAC_Data;
        stejne = orDac && reDac && h1.size() == h2.size() &&
                 std::equal(h1.begin(), h1.end(), h2.begin(), [](const DAC_Data_Point_Rec& x, const DAC_Data_Point_Rec& y) {
                     return x.Hloubka == y.Hloubka && x.Gain == y.Gain && std::isfinite(x.Gain);
                 });
        for (uint8_t a = 1; a <= 100; ++a) {
            bezZmeny[a] = uroven(float((long double)dBUrovne(a) + 0.0f));
            poZisku[a] = uroven(float((long double)dBUrovne(a) + gain));
        }
    }
    uint8_t uroven(float v) const { return rychle && !std::isnan(v) ? tab.uroven(v) : urovenPrimo(v); }
    uint8_t spocti(const Peak_Channels_rec& tk, uint32_t i) const {
        uint8_t a = std::min<uint8_t>(tk.OR_Amplitude[i], 100);
        // Level 0 has no table value: it stays 0.
        if (dac && a != 0) {
            if (stejne) {
                a = bezZmeny[a];
            } else {
                const double z = i < tk.RE_Position.size() ? tk.RE_Position[i].Z : kNaN;
                const float gOr = orDac ? zesileniDAC(tk.OR_DAC.HL_DAC_Data, z) : 0.0f;
                const float gRe = reDac ? zesileniDAC(tk.RE_DAC.HL_DAC_Data, z) : 0.0f;
                const float d = float((long double)gRe - gOr);
                a = uroven(float((long double)dBUrovne(a) + d));
            }
        }
        if (gain != 0 && a != 0) a = poZisku[a];
        return a;
    }
};

}  // namespace

uint8_t urovenDB(float v) { return urovenPrimo(v); }

uint8_t spoctiAmplitudu(const Peak_Channels_rec& tk, uint32_t i) { return AmplitudyTaktu(tk).spocti(tk, i); }

// ---------------------------------------------------------------- point sizes

namespace {
struct VelikostiBodu {
    uint8_t zavislost;
    std::array<float, 101> tab{};
    explicit VelikostiBodu(float zoomH) : zavislost(Nastaveni.Zavislost_Na_Zoomu) {
        const long double z = (long double)zoomH * 100;
        const long double Zb = Nastaveni.Zoom_Bodu, Vz = Nastaveni.Velikost_Bodu_Pri_Zoomu;
        for (size_t a = 0; a <= 100; ++a) {
            const long double V = Nastaveni.Velikost_Bodu[a];
            switch (zavislost) {
                case 0: tab[a] = float(V / 2); break;
                case 1: tab[a] = float(V / Zb * z / 2); break;
                case 2: tab[a] = float(((V - Vz) / Zb * z + Vz) / 2); break;
                default: break;
            }
        }
    }
    bool meni() const { return zavislost <= 2; }
};
}  // namespace

float velikostBodu(uint8_t a, float zoomH, float ponech) {
    VelikostiBodu v(zoomH);
    return v.meni() ? v.tab[std::min<uint8_t>(a, 100)] : ponech;
}

// ---------------------------------------------------------------- tiles

void rozsahOblasti(double v, float& lo, float& hi) {
    const int64_t t = num::Trunc<int64_t>((long double)v / 100);
    if (v >= 0) {
        lo = float((long double)t * 100);
        hi = float(((long double)t + 1) * 100);
    } else {
        lo = float(((long double)t - 1) * 100);
        hi = float((long double)t * 100);
    }
}

namespace {
// Tile boxes are whole hundreds of mm, exact in float32 up to 2^24 mm, so within the
// filed range the grid cell of a coordinate finds them. Tiles off the grid (none are
// made by this filing) are tested one by one.
constexpr double kMezMrizky = kMaxPoloha + 200;

struct KlicOblasti {
    int64_t x, y, z;  // the box minimum / 100
    bool operator==(const KlicOblasti& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct HashKlice {
    size_t operator()(const KlicOblasti& k) const {
        uint64_t h = uint64_t(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return size_t(h ^ (h >> 29));
    }
};
}  // namespace

struct ZarazovacOblasti::Impl {
    std::unordered_map<KlicOblasti, uint32_t, HashKlice> mapa;
    bool vseVMrizce = true;  // every tile box lies on the exact grid
    // The last tile a peak fell strictly inside.
    bool maPosledni = false;
    uint32_t posledni = 0;
    float lx = 0, hx = 0, ly = 0, hy = 0, lz = 0, hz = 0;
    // Noting mode (see zaznamenavej).
    std::vector<std::pair<uint32_t, uint32_t>>* zapisy = nullptr;
};

ZarazovacOblasti::ZarazovacOblasti(Peak_Channels_rec& tk, uint32_t maxOblasti)
    : tk_(tk), max_(maxOblasti), d_(std::make_shared<Impl>()) {
    for (size_t t = 0; t < tk.Oblasti.size(); ++t) {
        const auto& o = tk.Oblasti[t];
        const bool mrizka = std::fabs(o.O_MINX) < kMezMrizky && std::fabs(o.O_MINY) < kMezMrizky &&
                            std::fabs(o.O_MINZ) < kMezMrizky && std::fmod(o.O_MINX, 100.0f) == 0 &&
                            std::fmod(o.O_MINY, 100.0f) == 0 && std::fmod(o.O_MINZ, 100.0f) == 0 &&
                            o.O_MAXX == o.O_MINX + 100 && o.O_MAXY == o.O_MINY + 100 && o.O_MAXZ == o.O_MINZ + 100;
        if (!mrizka) d_->vseVMrizce = false;
        else d_->mapa.emplace(KlicOblasti{int64_t(o.O_MINX) / 100, int64_t(o.O_MINY) / 100, int64_t(o.O_MINZ) / 100},
                              uint32_t(t));
    }
}

void ZarazovacOblasti::zaradDo(size_t tile, uint8_t a, uint32_t i) {
    if (d_->zapisy) {
        d_->zapisy->emplace_back(i, uint32_t(tile));
        return;
    }
    Oblasti_Rec& o = tk_.Oblasti[tile];
    ++o.NON_Data[a];
    o.N_Data[a].push_back(i);
}

void ZarazovacOblasti::zaznamenavej(std::vector<std::pair<uint32_t, uint32_t>>& zapisy) { d_->zapisy = &zapisy; }

namespace {
// The grid cell c of a coordinate by the tile rule: [c*100, c*100 + 100], a negative
// whole hundred taking the tile below it. Exact for coordinates on the grid.
inline int64_t bunkaOsy(double v) {
    double c = std::floor(v * 0.01);
    if (c * 100 > v) c -= 1;
    else if ((c + 1) * 100 <= v) c += 1;
    if (v < 0 && c * 100 == v) c -= 1;
    return int64_t(c);
}
}  // namespace

void ZarazovacOblasti::zarad(uint32_t i) {
    const Position& p = tk_.RE_Position[i];
    // A peak without a position is not drawn.
    if (!maPolohu(p) || std::fabs(p.X) > kMaxPoloha || std::fabs(p.Y) > kMaxPoloha || std::fabs(p.Z) > kMaxPoloha)
        return;
    const uint8_t a = std::min<uint8_t>(tk_.RE_Amplitude[i], 100);
    Impl& d = *d_;

    // Most peaks fall strictly inside the tile of the peak before them.
    if (d.maPosledni && p.X > d.lx && p.X < d.hx && p.Y > d.ly && p.Y < d.hy && p.Z > d.lz && p.Z < d.hz) {
        zaradDo(d.posledni, a, i);
        return;
    }

    const bool mrizka = d.vseVMrizce && std::fabs(p.X) < kMezMrizky && std::fabs(p.Y) < kMezMrizky &&
                        std::fabs(p.Z) < kMezMrizky;
    if (!mrizka) {
        // Off the grid: test every tile, as the boxes may not lie on whole hundreds.
        d.maPosledni = false;
        bool nalezeno = false;
        for (size_t t = 0; t < tk_.Oblasti.size(); ++t) {
            const auto& o = tk_.Oblasti[t];
            if (o.O_MINX <= p.X && p.X <= o.O_MAXX && o.O_MINY <= p.Y && p.Y <= o.O_MAXY && o.O_MINZ <= p.Z &&
                p.Z <= o.O_MAXZ) {
                zaradDo(t, a, i);
                nalezeno = true;
            }
        }
        if (nalezeno) return;
        if (tk_.Oblasti.size() >= max_) {
            ++mimo_;
            return;
        }
        Oblasti_Rec o;
        rozsahOblasti(p.X, o.O_MINX, o.O_MAXX);
        rozsahOblasti(p.Y, o.O_MINY, o.O_MAXY);
        rozsahOblasti(p.Z, o.O_MINZ, o.O_MAXZ);
        tk_.Oblasti.push_back(std::move(o));
        tk_.NON_Oblasti = uint32_t(tk_.Oblasti.size());
        d.vseVMrizce = false;
        zaradDo(tk_.Oblasti.size() - 1, a, i);
        return;
    }

    // Per axis the cells whose closed span holds v: its own, and a neighbour when v
    // lies on a face.
    const int64_t c[3] = {bunkaOsy(p.X), bunkaOsy(p.Y), bunkaOsy(p.Z)};
    const double v[3] = {p.X, p.Y, p.Z};
    int64_t kand[3][3];
    int nk[3];
    for (int ax = 0; ax < 3; ++ax) {
        int n = 0;
        if (v[ax] == double(c[ax]) * 100) kand[ax][n++] = c[ax] - 1;
        kand[ax][n++] = c[ax];
        if (v[ax] == double(c[ax] + 1) * 100) kand[ax][n++] = c[ax] + 1;
        nk[ax] = n;
    }
    bool nalezeno = false;
    bool vlastni = false;
    uint32_t tile = 0;
    for (int ix = 0; ix < nk[0]; ++ix)
        for (int iy = 0; iy < nk[1]; ++iy)
            for (int iz = 0; iz < nk[2]; ++iz) {
                const KlicOblasti k{kand[0][ix], kand[1][iy], kand[2][iz]};
                const auto it = d.mapa.find(k);
                if (it == d.mapa.end()) continue;
                zaradDo(it->second, a, i);
                nalezeno = true;
                if (k.x == c[0] && k.y == c[1] && k.z == c[2]) {
                    vlastni = true;
                    tile = it->second;
                }
            }
    if (!nalezeno) {
        if (tk_.Oblasti.size() >= max_) {
            ++mimo_;
            d.maPosledni = false;
            return;
        }
        tile = uint32_t(tk_.Oblasti.size());
        Oblasti_Rec o;
        o.O_MINX = float(c[0] * 100), o.O_MAXX = float(c[0] * 100 + 100);
        o.O_MINY = float(c[1] * 100), o.O_MAXY = float(c[1] * 100 + 100);
        o.O_MINZ = float(c[2] * 100), o.O_MAXZ = float(c[2] * 100 + 100);
        tk_.Oblasti.push_back(std::move(o));
        tk_.NON_Oblasti = uint32_t(tk_.Oblasti.size());
        d.mapa.emplace(KlicOblasti{c[0], c[1], c[2]}, tile);
        zaradDo(tile, a, i);
        vlastni = true;
    }
    d.maPosledni = vlastni;
    if (vlastni) {
        d.posledni = tile;
        const Oblasti_Rec& o = tk_.Oblasti[tile];
        d.lx = o.O_MINX, d.hx = o.O_MAXX, d.ly = o.O_MINY, d.hy = o.O_MAXY, d.lz = o.O_MINZ, d.hz = o.O_MAXZ;
    }
}

// ---------------------------------------------------------------- tiles by blocks

namespace {
constexpr uint32_t kBezPolohy = 0xFFFFFFFFu;  // not filed (also: a slot without a tile)
constexpr uint32_t kNaStene = 0xFFFFFFFEu;    // on a tile face: filed as ZarazovacOblasti files it
// Cells per block and slots per block beyond which per-level counts cost more than
// filing peak by peak (a scattered takt).
constexpr uint32_t kMaxBunekBloku = 256;
constexpr size_t kMaxSlotuBloku = 1024;
constexpr size_t kL = size_t(kLevels);

inline bool naStene(double v, int64_t c) { return v == double(c) * 100 || v == double(c + 1) * 100; }
}  // namespace

struct ZarazeniPoBlocich::Impl {
    Peak_Channels_rec& tk;
    uint32_t n, blok, max;
    // Per peak: its cell's number in the block << 7 | level, or kBezPolohy / kNaStene.
    // Left unset here so that the blocks touch their own pages on their own cores.
    std::unique_ptr<uint32_t[]> kod;
    struct Blok {
        std::vector<KlicOblasti> bunky;    // cells holding a peak strictly, in order of first peak
        std::vector<uint32_t> prvni;       // first peak of each cell
        std::vector<uint32_t> steny;       // peaks on a face
        std::vector<uint32_t> sloty;       // tile of each slot: the cells, then the faces' other tiles
        std::vector<uint32_t> stenySloty;  // slots the face peaks go to, flat
        std::vector<uint32_t> stenyKonce;  // end of each face peak's run in stenySloty
        std::vector<uint32_t> pocty;       // per slot and level: counts, then first offsets
        bool prilisBunek = false;
    };
    std::vector<Blok> bloky;
    uint64_t mimo = 0;

    Impl(Peak_Channels_rec& t, uint32_t b, uint32_t m)
        : tk(t), n(std::min<uint32_t>(t.Suma_chanel_All, uint32_t(std::min(t.RE_Position.size(), t.RE_Amplitude.size())))),
          blok(std::max<uint32_t>(b, 1)), max(m), kod(new uint32_t[n]), bloky((size_t(n) + blok - 1) / blok) {}

    bool poJednom(const std::atomic<bool>* zastav) {
        std::vector<Oblasti_Rec>().swap(tk.Oblasti_Rezerva);
        ZarazovacOblasti zar(tk, max);
        for (uint32_t i = 0; i < n; ++i) {
            if (zastav && i % blok == 0 && zastav->load(std::memory_order_relaxed)) return false;
            zar.zarad(i);
        }
        mimo = zar.mimo();
        return true;
    }
};

ZarazeniPoBlocich::ZarazeniPoBlocich(Peak_Channels_rec& tk, uint32_t blok, uint32_t maxOblasti)
    : d_(std::make_unique<Impl>(tk, blok, maxOblasti)) {}
ZarazeniPoBlocich::~ZarazeniPoBlocich() = default;
size_t ZarazeniPoBlocich::bloku() const { return d_->bloky.size(); }
uint64_t ZarazeniPoBlocich::mimo() const { return d_->mimo; }

void ZarazeniPoBlocich::zaznamenejBlok(size_t j) {
    Impl& d = *d_;
    Impl::Blok& b = d.bloky[j];
    b = Impl::Blok{};
    const uint32_t od = uint32_t(j * d.blok), po = uint32_t(std::min<size_t>(d.n, (j + 1) * size_t(d.blok)));
    uint32_t posledni = kBezPolohy;
    // Box of the last cell; a peak strictly inside it needs no further test.
    double lx = 0, hx = 0, ly = 0, hy = 0, lz = 0, hz = 0;
    for (uint32_t i = od; i < po; ++i) {
        const Position& p = d.tk.RE_Position[i];
        if (p.X > lx && p.X < hx && p.Y > ly && p.Y < hy && p.Z > lz && p.Z < hz) {
            const uint32_t a = std::min<uint8_t>(d.tk.RE_Amplitude[i], 100);
            d.kod[i] = posledni << 7 | a;
            ++b.pocty[posledni * kL + a];
            continue;
        }
        // The same test as the filing peak by peak: a peak without a position is not drawn.
        if (!maPolohu(p) || std::fabs(p.X) > kMaxPoloha || std::fabs(p.Y) > kMaxPoloha ||
            std::fabs(p.Z) > kMaxPoloha) {
            d.kod[i] = kBezPolohy;
            continue;
        }
        const KlicOblasti c{bunkaOsy(p.X), bunkaOsy(p.Y), bunkaOsy(p.Z)};
        if (naStene(p.X, c.x) || naStene(p.Y, c.y) || naStene(p.Z, c.z)) {
            d.kod[i] = kNaStene;
            b.steny.push_back(i);
            continue;
        }
        if (posledni == kBezPolohy || !(b.bunky[posledni] == c)) {
            posledni = uint32_t(std::find(b.bunky.begin(), b.bunky.end(), c) - b.bunky.begin());
            if (posledni == b.bunky.size()) {
                if (b.bunky.size() == kMaxBunekBloku) {
                    b.prilisBunek = true;
                    return;
                }
                b.bunky.push_back(c);
                b.prvni.push_back(i);
                b.pocty.resize(b.pocty.size() + kL, 0);
            }
            lx = double(c.x) * 100, hx = lx + 100, ly = double(c.y) * 100, hy = ly + 100;
            lz = double(c.z) * 100, hz = lz + 100;
        }
        const uint32_t a = std::min<uint8_t>(d.tk.RE_Amplitude[i], 100);
        d.kod[i] = posledni << 7 | a;
        ++b.pocty[posledni * kL + a];
    }
}

bool ZarazeniPoBlocich::dokonci(const std::atomic<bool>* zastav) {
    Impl& d = *d_;
    Peak_Channels_rec& tk = d.tk;
    const bool prazdne = tk.Oblasti.empty();
    if (!prazdne || std::any_of(d.bloky.begin(), d.bloky.end(), [](const Impl::Blok& b) { return b.prilisBunek; }))
        return d.poJednom(zastav);
    auto odznova = [&] {
        // The tiles noted so far are made again, peak by peak.
        tk.Oblasti.clear();
        tk.NON_Oblasti = 0;
        d.mimo = 0;
        return d.poJednom(zastav);
    };

    // Tiles are created and numbered in peak order. Only the first peak of a cell in a
    // block and the peaks on faces can create one or find more than their own cell's,
    // so the filing peak by peak runs on those alone and notes where they go.
    ZarazovacOblasti zar(tk, d.max);
    std::vector<std::pair<uint32_t, uint32_t>> zapisy;
    zar.zaznamenavej(zapisy);
    for (Impl::Blok& b : d.bloky) {
        b.sloty.assign(b.bunky.size(), kBezPolohy);
        size_t L = 0, s = 0;
        while (L < b.bunky.size() || s < b.steny.size()) {
            const bool bunka = s == b.steny.size() || (L < b.bunky.size() && b.prvni[L] < b.steny[s]);
            zapisy.clear();
            zar.zarad(bunka ? b.prvni[L] : b.steny[s]);
            if (bunka) {
                // No tile: the takt is full, and so are all the cell's peaks out.
                if (!zapisy.empty()) b.sloty[L] = zapisy[0].second;
                else
                    for (size_t a = 0; a < kL; ++a) d.mimo += b.pocty[L * kL + a];
                ++L;
            } else {
                for (const auto& z : zapisy) b.stenySloty.push_back(z.second);
                b.stenyKonce.push_back(uint32_t(b.stenySloty.size()));
                if (zapisy.empty()) ++d.mimo;
                ++s;
            }
        }
    }

    // Slots of the faces' tiles, the counts of the face peaks, then the offsets: each
    // block's entries follow those of the blocks before it. NON_Data runs along as the
    // count so far and ends as the count.
    std::vector<uint32_t> slotDlazdice(tk.Oblasti.size(), kBezPolohy);
    for (Impl::Blok& b : d.bloky) {
        for (size_t L = 0; L < b.bunky.size(); ++L)
            if (b.sloty[L] != kBezPolohy) slotDlazdice[b.sloty[L]] = uint32_t(L);
        for (uint32_t& e : b.stenySloty) {
            uint32_t& s = slotDlazdice[e];
            if (s == kBezPolohy) {
                s = uint32_t(b.sloty.size());
                b.sloty.push_back(e);
            }
            e = s;
        }
        if (b.sloty.size() > kMaxSlotuBloku) return odznova();
        b.pocty.resize(b.sloty.size() * kL, 0);
        for (size_t s = 0, e = 0; s < b.steny.size(); ++s) {
            const uint8_t a = std::min<uint8_t>(tk.RE_Amplitude[b.steny[s]], 100);
            for (; e < b.stenyKonce[s]; ++e) ++b.pocty[b.stenySloty[e] * kL + a];
        }
        for (size_t s = 0; s < b.sloty.size(); ++s) {
            if (b.sloty[s] == kBezPolohy) continue;
            auto& celkem = tk.Oblasti[b.sloty[s]].NON_Data;
            for (size_t a = 0; a < kL; ++a) {
                const uint32_t c = b.pocty[s * kL + a];
                b.pocty[s * kL + a] = celkem[a];
                celkem[a] += c;
            }
            slotDlazdice[b.sloty[s]] = kBezPolohy;
        }
    }
    if (zastav && zastav->load(std::memory_order_relaxed)) return false;

    // Lists sized at once, on the cores, in the memory of the previous run's list of the
    // same tile and level where that fits well.
    auto& rezerva = tk.Oblasti_Rezerva;
    paralelne::proKazdy(tk.Oblasti.size(), [&](size_t t) {
        Oblasti_Rec& o = tk.Oblasti[t];
        for (size_t a = 0; a < kL; ++a) {
            const size_t potreba = o.NON_Data[a];
            if (t < rezerva.size()) {
                std::vector<uint32_t>& stary = rezerva[t].N_Data[a];
                if (stary.capacity() >= potreba && stary.capacity() - potreba <= potreba / 4 + 1024) {
                    stary.clear();
                    o.N_Data[a].swap(stary);
                }
            }
            o.N_Data[a].resize(potreba);
        }
    });
    std::vector<Oblasti_Rec>().swap(rezerva);
    std::atomic<bool> zastaveno{false};
    paralelne::proKazdy(d.bloky.size(), [&](size_t j) {
        if (zastav && zastav->load(std::memory_order_relaxed)) {
            zastaveno.store(true, std::memory_order_relaxed);
            return;
        }
        const Impl::Blok& b = d.bloky[j];
        std::vector<uint32_t*> kam(b.sloty.size() * kL, nullptr);
        for (size_t s = 0; s < b.sloty.size(); ++s)
            if (b.sloty[s] != kBezPolohy)
                for (size_t a = 0; a < kL; ++a)
                    if (b.pocty[s * kL + a] < tk.Oblasti[b.sloty[s]].N_Data[a].size())
                        kam[s * kL + a] = tk.Oblasti[b.sloty[s]].N_Data[a].data() + b.pocty[s * kL + a];
        const uint32_t od = uint32_t(j * d.blok), po = uint32_t(std::min<size_t>(d.n, (j + 1) * size_t(d.blok)));
        size_t s = 0, e = 0;
        for (uint32_t i = od; i < po; ++i) {
            const uint32_t v = d.kod[i];
            if (v == kBezPolohy) continue;
            if (v == kNaStene) {
                const uint8_t a = std::min<uint8_t>(tk.RE_Amplitude[i], 100);
                for (; e < b.stenyKonce[s]; ++e) *kam[b.stenySloty[e] * kL + a]++ = i;
                ++s;
                continue;
            }
            uint32_t*& k = kam[(v >> 7) * kL + (v & 127)];
            if (k) *k++ = i;  // null: the cell got no tile
        }
    });
    return !zastaveno.load();
}

// ---------------------------------------------------------------- thinning

namespace {
struct Bod3 {
    int64_t x, y, z;
    bool operator==(const Bod3& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct HashBodu {
    size_t operator()(const Bod3& k) const { return HashKlice{}(KlicOblasti{k.x, k.y, k.z}); }
};

// A cell of the thinning's box maxima: (level + 1) << 2 | count, the count of places
// at that level stopped at 2 (all the test needs). 0 is an empty cell, and of two cells
// of unequal level the higher one is the larger number.
inline uint16_t bunkaOkoli(int uroven) { return uint16_t((uroven + 1) << 2 | 1); }
inline uint16_t spojBunky(uint16_t r, uint16_t v) {
    const uint16_t soucet = uint16_t(std::min((r & 3) + (v & 3), 2));
    return (r >> 2) == (v >> 2) ? uint16_t((r & ~3) | soucet) : std::max(r, v);
}
// out[i] = spojBunky(a[i], b[i]); eight cells at a time where SSE2 is there.
inline void spojRadky(const uint16_t* a, const uint16_t* b, uint16_t* out, size_t K) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i tri = _mm_set1_epi16(3), dva = _mm_set1_epi16(2), uroven = _mm_set1_epi16(~3);
    for (; i + 8 <= K; i += 8) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i rovno = _mm_cmpeq_epi16(_mm_srli_epi16(r, 2), _mm_srli_epi16(v, 2));
        const __m128i soucet = _mm_min_epi16(_mm_add_epi16(_mm_and_si128(r, tri), _mm_and_si128(v, tri)), dva);
        const __m128i stejne = _mm_or_si128(_mm_and_si128(r, uroven), soucet);
        const __m128i vetsi = _mm_max_epi16(r, v);  // cells are below 2^15: signed compare is right
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_and_si128(rovno, stejne), _mm_andnot_si128(rovno, vetsi)));
    }
#endif
    for (; i < K; ++i) out[i] = spojBunky(a[i], b[i]);
}

int64_t delDolu(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// One tile: a peak is left out when another entry of the same or a higher level lies
// within D of it on every axis (positions rounded to whole mm). Works on the distinct
// rounded positions: each keeps its highest level and how many entries have it.
void redukujOblast(const Peak_Channels_rec& tk, Oblasti_Rec& o, float D, uint32_t& suma) {
    for (int a = 0; a < kLevels; ++a) {
        o.NON_Data_Redukce[size_t(a)] = 0;
        std::vector<uint32_t>().swap(o.N_Data_Redukce[size_t(a)]);
    }
    struct Misto {
        Bod3 b;
        int maxUroven = -1;
        uint32_t pocetMax = 0;
        int jine = -1;  // a level reached by another position within D (-1: none)
    };
    // Buffers kept between tiles: a fresh allocation per tile costs more than the work.
    thread_local std::vector<Misto> mista;
    thread_local std::vector<Bod3> body;  // rounded places of the entries, level by level in list order
    thread_local std::vector<uint32_t> mistoZaznamu;  // per entry: its place
    mista.clear();
    body.clear();
    auto zaokrouhli = [&](uint32_t i) {
        const Position& p = tk.RE_Position[i];
        // Filed peaks lie within kMaxPoloha; the clamp keeps differences from overflowing.
        auto r = [](double v) { return num::RoundI64(std::clamp(v, -1.0e15, 1.0e15)); };
        return Bod3{r(p.X), r(p.Y), r(p.Z)};
    };
    size_t celkem = 0;
    for (const auto& seznam : o.N_Data) celkem += seznam.size();
    if (celkem == 0) return;
    body.reserve(celkem);
    mista.reserve(celkem);
    Bod3 lo{INT64_MAX, INT64_MAX, INT64_MAX}, hi{INT64_MIN, INT64_MIN, INT64_MIN};
    for (const auto& seznam : o.N_Data)
        for (size_t n = 0; n < seznam.size(); ++n) {
            // The entries of a level lie far apart: ask for the positions ahead.
            if (n + 16 < seznam.size()) __builtin_prefetch(&tk.RE_Position[seznam[n + 16]]);
            const Bod3 b = zaokrouhli(seznam[n]);
            body.push_back(b);
            lo = Bod3{std::min(lo.x, b.x), std::min(lo.y, b.y), std::min(lo.z, b.z)};
            hi = Bod3{std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
        }
    // A tile of 100 mm spans at most 101 whole millimetres per axis: a dense grid of
    // places is cheaper than hashing. Far out of the grid the hash takes over.
    const uint64_t nx = uint64_t(hi.x - lo.x) + 1, ny = uint64_t(hi.y - lo.y) + 1, nz = uint64_t(hi.z - lo.z) + 1;
    const bool husta = nx <= 1024 && ny <= 1024 && nz <= 1024 && nx * ny * nz <= (uint64_t(1) << 23);
    thread_local std::vector<int32_t> mrizka;
    auto bunkaMrizky = [&](const Bod3& b) {
        return size_t((uint64_t(b.x - lo.x) * ny + uint64_t(b.y - lo.y)) * nz + uint64_t(b.z - lo.z));
    };
    if (husta && mrizka.size() < nx * ny * nz) mrizka.assign(nx * ny * nz, -1);
    std::unordered_map<Bod3, uint32_t, HashBodu> index;
    mistoZaznamu.resize(celkem);
    size_t e = 0;
    for (int a = 0; a < kLevels; ++a) {
        for (size_t n = o.N_Data[size_t(a)].size(); n > 0; --n, ++e) {
            const Bod3& b = body[e];
            uint32_t m;
            if (husta) {
                if (e + 16 < celkem) __builtin_prefetch(&mrizka[bunkaMrizky(body[e + 16])]);
                int32_t& c = mrizka[bunkaMrizky(b)];
                if (c < 0) {
                    c = int32_t(mista.size());
                    mista.push_back(Misto{b});
                }
                m = uint32_t(c);
            } else {
                auto [it, nove] = index.emplace(b, uint32_t(mista.size()));
                if (nove) mista.push_back(Misto{b});
                m = it->second;
            }
            Misto& mm = mista[m];
            if (a > mm.maxUroven) {
                mm.maxUroven = a;
                mm.pocetMax = 1;
            } else if (a == mm.maxUroven) {
                ++mm.pocetMax;
            }
            mistoZaznamu[e] = m;
        }
    }

    // Integer differences: |Q - P| <= D holds exactly when it holds for floor(D).
    const bool okoli = D >= 0;
    if (okoli && !mista.empty()) {
        const long double w = std::floor((long double)D);
        const int64_t W = w > 1.0e12L ? int64_t(1e12) : int64_t(w);
        if (husta) {
            // A box maximum with the number of places that reach it, one axis at a time.
            // A place has a neighbour of its own level or higher when the box holds a
            // higher level, or its own level at two places.
            const size_t V = size_t(nx * ny * nz);
            thread_local std::vector<uint16_t> A, B;
            A.assign(V, 0);
            B.resize(V);
            for (const Misto& m : mista) A[bunkaMrizky(m.b)] = bunkaOkoli(m.maxUroven);
            // Each window of 2w + 1 cells is the suffix of one run of that length and
            // the prefix of the next (van Herk / Gil-Werman), so the cost does not grow
            // with D; the two parts never share a cell, so the counts add up exactly.
            // Along the axes with a stride a cell is a whole slice of `krok` cells, so
            // the work runs over contiguous memory.
            thread_local std::vector<uint16_t> g, h;
            auto pruchod = [&](const std::vector<uint16_t>& in, std::vector<uint16_t>& out, uint64_t n,
                               uint64_t krok) {
                const size_t w = size_t(std::min<int64_t>(W, int64_t(n)));
                const size_t L = 2 * w + 1, delka = size_t(n) + 2 * w, K = size_t(krok);
                g.assign(delka * K, 0);
                h.assign(delka * K, 0);
                const size_t radky = V / size_t(n * krok);
                for (size_t o = 0; o < radky; ++o) {
                    // Row o padded with w empty slices on each side: slice k is input k - w.
                    const uint16_t* P = in.data() + o * size_t(n) * K;
                    auto vstup = [&](size_t k) { return P + (k - w) * K; };
                    auto je = [&](size_t k) { return k >= w && k - w < size_t(n); };
                    for (size_t zac = 0; zac < delka; zac += L) {
                        const size_t kon = std::min(zac + L, delka);
                        uint16_t* gz = g.data() + zac * K;
                        if (je(zac)) std::copy(vstup(zac), vstup(zac) + K, gz);
                        else std::fill(gz, gz + K, uint16_t(0));
                        for (size_t k = zac + 1; k < kon; ++k) {
                            uint16_t* gk = g.data() + k * K;
                            if (je(k)) spojRadky(gk - K, vstup(k), gk, K);
                            else std::copy(gk - K, gk, gk);
                        }
                        uint16_t* hk = h.data() + (kon - 1) * K;
                        if (je(kon - 1)) std::copy(vstup(kon - 1), vstup(kon - 1) + K, hk);
                        else std::fill(hk, hk + K, uint16_t(0));
                        for (size_t k = kon - 1; k-- > zac;) {
                            hk = h.data() + k * K;
                            if (je(k)) spojRadky(hk + K, vstup(k), hk, K);
                            else std::copy(hk + K, hk + 2 * K, hk);
                        }
                    }
                    uint16_t* Q = out.data() + o * size_t(n) * K;
                    for (size_t t = 0, r = 0; t < size_t(n); ++t, r = r + 1 == L ? 0 : r + 1) {
                        // The window is slices t .. t + 2w of the padded row.
                        const uint16_t* gk = g.data() + (t + L - 1) * K;
                        if (r == 0) std::copy(gk, gk + K, Q + t * K);
                        else spojRadky(h.data() + t * K, gk, Q + t * K, K);
                    }
                }
            };
            // Z, the contiguous axis, goes last on a copy with each X plane transposed,
            // so that it too runs over slices (the order of the axes does not matter).
            pruchod(A, B, ny, nz);
            pruchod(B, A, nx, ny * nz);
            for (size_t x = 0; x < size_t(nx); ++x) {
                const uint16_t* S = A.data() + x * size_t(ny * nz);
                uint16_t* T = B.data() + x * size_t(ny * nz);
                for (size_t y = 0; y < size_t(ny); ++y)
                    for (size_t z = 0; z < size_t(nz); ++z) T[z * size_t(ny) + y] = S[y * size_t(nz) + z];
            }
            pruchod(B, A, nz, ny);
            for (Misto& m : mista) {
                const uint16_t r =
                    A[(uint64_t(m.b.x - lo.x) * nz + uint64_t(m.b.z - lo.z)) * ny + uint64_t(m.b.y - lo.y)];
                const int uroven = (r >> 2) - 1;
                if (uroven > m.maxUroven || (uroven == m.maxUroven && (r & 3) >= 2)) m.jine = uroven;
                else m.jine = -1;
            }
        } else {
        const int64_t s = W + 1;
        std::unordered_map<Bod3, std::vector<uint32_t>, HashBodu> bunky;
        auto bunka = [&](const Bod3& b) { return Bod3{delDolu(b.x, s), delDolu(b.y, s), delDolu(b.z, s)}; };
        for (uint32_t m = 0; m < mista.size(); ++m) bunky[bunka(mista[m].b)].push_back(m);
        for (auto& [k, v] : bunky)
            std::sort(v.begin(), v.end(),
                      [&](uint32_t x, uint32_t y) { return mista[x].maxUroven > mista[y].maxUroven; });
        auto blizko = [&](int64_t p, int64_t q) {
            const int64_t d = p > q ? p - q : q - p;
            return d >= 0 && d <= W;
        };
        for (uint32_t m = 0; m < mista.size(); ++m) {
            Misto& mm = mista[m];
            const Bod3 c = bunka(mm.b);
            int nej = -1;
            for (int64_t dx = -1; dx <= 1 && nej < 100; ++dx)
                for (int64_t dy = -1; dy <= 1 && nej < 100; ++dy)
                    for (int64_t dz = -1; dz <= 1 && nej < 100; ++dz) {
                        const auto it = bunky.find(Bod3{c.x + dx, c.y + dy, c.z + dz});
                        if (it == bunky.end()) continue;
                        for (uint32_t q : it->second) {
                            const Misto& mq = mista[q];
                            if (mq.maxUroven <= nej) break;
                            if (q == m) continue;
                            if (blizko(mm.b.x, mq.b.x) && blizko(mm.b.y, mq.b.y) && blizko(mm.b.z, mq.b.z)) {
                                nej = mq.maxUroven;
                                break;
                            }
                        }
                    }
            mm.jine = nej;
        }
        }
    }

    e = 0;
    for (int a = 0; a < kLevels; ++a) {
        const auto& seznam = o.N_Data[size_t(a)];
        for (size_t n = 0; n < seznam.size(); ++n, ++e) {
            const Misto& m = mista[mistoZaznamu[e]];
            bool vynechat = false;
            if (okoli) vynechat = m.maxUroven > a || m.pocetMax >= 2 || m.jine >= a;
            if (vynechat) continue;
            ++suma;
            ++o.NON_Data_Redukce[size_t(a)];
            o.N_Data_Redukce[size_t(a)].push_back(seznam[n]);
        }
    }
    if (husta)
        for (const Misto& m : mista) mrizka[bunkaMrizky(m.b)] = -1;
}
}  // namespace

void redukujPolohou(Peak_Channels_rec& tk) {
    if (!Nastaveni.Redukce[0]) return;
    zmenaBodu();
    const float D = Nastaveni.Redukce_Hodnoty[0];
    tk.Suma_chanel_Red = 0;
    // Tiles are thinned on their own: shared out among the cores, the kept counts
    // summed afterwards.
    const size_t n = tk.Oblasti.size();
    std::vector<uint32_t> ponechano(n, 0);
    size_t zaznamu = 0;
    for (const auto& o : tk.Oblasti)
        for (const auto& seznam : o.N_Data) zaznamu += seznam.size();
    paralelne::proKazdy(n, [&](size_t t) { redukujOblast(tk, tk.Oblasti[t], D, ponechano[t]); },
                        zaznamu < (size_t(1) << 16) ? 1 : paralelne::pocetVlaken());
    for (uint32_t p : ponechano) tk.Suma_chanel_Red += p;
}

void spoctiPohyb(Peak_Channels_rec& tk, float zoomH, bool zRedukovanych) {
    if (!Nastaveni.Redukce[1]) return;
    zmenaBodu();
    const auto& rh = Nastaveni.Redukce_Hodnoty;
    const int64_t K = num::Round<int64_t>((long double)rh[1] + 80);
    const int64_t M = num::Round<int64_t>((long double)rh[3] + 280000);
    const int64_t Zp = num::Round<int64_t>((long double)zoomH * 100);
    const uint32_t n = Nastaveni.Redukce[0] ? tk.Suma_chanel_Red : tk.Suma_chanel_All;
    const bool redukovane = zRedukovanych && Nastaveni.Redukce[0];
    auto zdroj = [&](const Oblasti_Rec& o) -> const std::array<uint32_t, kLevels>& {
        return redukovane ? o.NON_Data_Redukce : o.NON_Data;
    };
    if ((long double)Zp > rh[1] && (long double)n > rh[3]) {
        // The factor is kept as float32 after each term.
        float c = 0.1f;
        if (Zp < K)
            c = float(c + (0.6L - 0.6L / std::fabs((long double)K - rh[1]) * std::fabs((long double)Zp - rh[1])));
        if (n < M)
            c = float(c + (0.3L - std::fabs((long double)n - rh[3]) * 0.3L / std::fabs((long double)M - rh[3])));
        for (auto& o : tk.Oblasti) {
            const auto& S = zdroj(o);
            for (size_t a = 0; a < size_t(kLevels); ++a) {
                const uint32_t v = (long double)a < rh[2] ? num::Round<uint32_t>((long double)S[a] * c) : S[a];
                // Never more than the list holds.
                o.NON_Data_Pohyb[a] = std::min(v, o.NON_Data[a]);
            }
        }
    } else {
        for (auto& o : tk.Oblasti) {
            const auto& S = zdroj(o);
            for (size_t a = 0; a < size_t(kLevels); ++a) o.NON_Data_Pohyb[a] = std::min(S[a], o.NON_Data[a]);
        }
    }
}

void PouzijNastaveniRedukce(VM_Rec& vm) {
    if (!vm.Offset1.Data || !vm.Offset4.Data || !vm.Offset8 || !vm.Offset8->Data) return;
    const size_t n = std::min<size_t>(size_t(std::max(vm.Offset4.VM_Num_Channels, 0)), vm.Offset8->Peak_Channels.size());
    for (size_t t = 0; t < n; ++t) spoctiPohyb(vm.Offset8->Peak_Channels[t], vm.Offset1.ZoomH);
}

// ---------------------------------------------------------------- one takt

namespace {
// Sets the asked-for result arrays of a takt to zero: in place and on the cores, in one
// pass for all of them, when an array already has its size (a fresh allocation of a
// large scan costs more in page faults than the run).
void vynuluj(Peak_Channels_rec& tk, size_t n, bool polohy, bool amplitudy, bool body) {
    auto znovu = [n](auto& a, bool& naMiste) {
        using T = typename std::decay_t<decltype(a)>::value_type;
        if (!naMiste || a.size() == n) return;
        std::vector<T>().swap(a);
        a.assign(n, T{});
        naMiste = false;
    };
    znovu(tk.RE_Position, polohy);
    znovu(tk.RE_Amplitude, amplitudy);
    znovu(tk.VE_Bodu, body);
    if (!polohy && !amplitudy && !body) return;
    const size_t bloku = (n + (size_t(1) << 18) - 1) >> 18;
    paralelne::proKazdy(bloku, [&](size_t j) {
        const std::ptrdiff_t od = std::ptrdiff_t(j << 18), po = std::ptrdiff_t(std::min(n, (j + 1) << 18));
        if (polohy) std::fill(tk.RE_Position.begin() + od, tk.RE_Position.begin() + po, Position{});
        if (amplitudy) std::fill(tk.RE_Amplitude.begin() + od, tk.RE_Amplitude.begin() + po, uint8_t(0));
        if (body) std::fill(tk.VE_Bodu.begin() + od, tk.VE_Bodu.begin() + po, 0.0f);
    });
}
}  // namespace

void pripravTakt(Peak_Channels_rec& tk, const PocitejFlags& f) {
    zmenaBodu();
    const size_t n = tk.Suma_chanel_All;
    vynuluj(tk, n, f.Polohy, f.Amplitudy, f.Body);
    if (f.Amplitudy) {
        std::vector<DAC_Data_Point_Rec>().swap(tk.OR_DAC.HL_DAC_Data);
        std::vector<DAC_Data_Point_Rec>().swap(tk.RE_DAC.HL_DAC_Data);
    }
    if (f.Oblasti) {
        tk.NON_Oblasti = 0;
        tk.Oblasti_Rezerva = std::move(tk.Oblasti);
        tk.Oblasti.clear();
    }
    // A step that is not requested reads the results of an earlier run; where there
    // was none, the peaks have no position and level 0.
    if (tk.RE_Position.size() != n) tk.RE_Position.assign(n, Position{kNaN, kNaN, kNaN});
    if (tk.RE_Amplitude.size() != n) tk.RE_Amplitude.assign(n, 0);
    if (tk.VE_Bodu.size() != n) tk.VE_Bodu.assign(n, 0.0f);
}

void rozsahTaktu(const VM_Rec& vm, bool vsechny, int takt, int& prvni, int& posledni) {
    const int pocet = vm.Offset8 ? int(std::min<size_t>(size_t(std::max(vm.Offset4.VM_Num_Channels, 0)),
                                                        vm.Offset8->Peak_Channels.size()))
                                 : 0;
    if (vsechny) {
        prvni = 0;
        posledni = pocet - 1;
    } else if (takt >= 0 && takt < pocet) {
        prvni = posledni = takt;
    } else {
        prvni = 0;
        posledni = -1;
    }
}

namespace {
// Peaks per block of the parallel pass; also how often a stop request is looked at.
constexpr uint32_t kBlok = 1u << 16;

// Bounds of one block, kept so that joining the blocks in order gives exactly what
// widening peak by peak over the whole takt gives: for each bound the block keeps the
// values that moved it (when starting from nothing), and only those can move it when
// the block follows others.
struct MezeBloku {
    std::vector<double> cesta[6];  // min X, max X, min Y, max Y, min Z, max Z
    float stav[6] = {};
    void rozsir(const Position& p) {
        const double v[3] = {p.X, p.Y, p.Z};
        for (int ax = 0; ax < 3; ++ax) {
            const int lo = 2 * ax, hi = 2 * ax + 1;
            if (cesta[lo].empty() || v[ax] < stav[lo]) {
                cesta[lo].push_back(v[ax]);
                stav[lo] = float(v[ax]);
            }
            if (cesta[hi].empty() || v[ax] > stav[hi]) {
                cesta[hi].push_back(v[ax]);
                stav[hi] = float(v[ax]);
            }
        }
    }
};

void pripojMeze(Peak_Channels_rec& tk, bool& zacato, const MezeBloku& b) {
    if (b.cesta[0].empty()) return;
    float* meze[6] = {&tk.aMinX, &tk.aMaxX, &tk.aMinY, &tk.aMaxY, &tk.aMinZ, &tk.aMaxZ};
    for (int m = 0; m < 6; ++m) {
        const bool min = m % 2 == 0;
        for (size_t j = 0; j < b.cesta[m].size(); ++j) {
            const double v = b.cesta[m][j];
            if (!zacato && j == 0) *meze[m] = float(v);
            else if (min ? v < *meze[m] : v > *meze[m]) *meze[m] = float(v);
        }
    }
    zacato = true;
}

struct VysledekBloku {
    MezeBloku meze;
    std::vector<std::pair<ChybaPolohy, uint32_t>> chyby;  // in order of first appearance
    void pridej(ChybaPolohy c) {
        for (auto& p : chyby)
            if (p.first == c) {
                ++p.second;
                return;
            }
        chyby.emplace_back(c, 1);
    }
};
}  // namespace

bool pocitejTakt(VM_Rec& vm, int k, const PocitejFlags& f, uint16_t mpVersion, float zoomH, ProblemyVypoctu& problemy,
                 const std::atomic<bool>* zastav) {
    Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[size_t(k)];
    if (tk.Ma_Data) {
        const uint32_t n = tk.Suma_chanel_All;
        const bool uplne = tk.OR_Position.size() >= n && tk.OR_Amplitude.size() >= n && tk.Step.size() >= n &&
                           tk.N_Step.size() >= n && tk.RE_Position.size() == n && tk.RE_Amplitude.size() == n &&
                           tk.VE_Bodu.size() == n;
        const VM_Channels_data_block_Rec b = size_t(k) < vm.Offset4.VM_Channels_Data_Block.size()
                                                 ? vm.Offset4.VM_Channels_Data_Block[size_t(k)]
                                                 : VM_Channels_data_block_Rec{};
        vytvorHloubkyDAC(tk.OR_DAC, b, vm.Offset4.Radius_X);
        vytvorHloubkyDAC(tk.RE_DAC, b, vm.Offset4.Radius_X);
        if (!uplne) {
            problemy.nekonzistentni.push_back(k);
        } else {
            const PolohyTaktu pp = pripravPolohy(vm, tk, b, mpVersion);
            const AmplitudyTaktu amp(tk);
            const VelikostiBodu vel(zoomH);
            const bool body = f.Body && vel.meni();
            // Every peak on its own, in blocks shared out among the cores; the bounds
            // and the problem counts are joined in block order afterwards.
            const size_t bloku = (size_t(n) + kBlok - 1) / kBlok;
            std::vector<VysledekBloku> vysledky(bloku);
            std::unique_ptr<ZarazeniPoBlocich> zar;
            if (f.Oblasti) zar = std::make_unique<ZarazeniPoBlocich>(tk, kBlok);
            std::atomic<bool> zastaveno{false};
            paralelne::proKazdy(bloku, [&](size_t j) {
                if (zastav && zastav->load(std::memory_order_relaxed)) {
                    zastaveno.store(true, std::memory_order_relaxed);
                    return;
                }
                VysledekBloku& v = vysledky[j];
                const uint32_t od = uint32_t(j * kBlok), po = uint32_t(std::min<size_t>(n, (j + 1) * kBlok));
                for (uint32_t i = od; i < po; ++i) {
                    if (f.Polohy) {
                        Position& p = tk.RE_Position[i];
                        const ChybaPolohy c = spoctiPolohu(pp, tk, i, p);
                        if (c == ChybaPolohy::Zadna) v.meze.rozsir(p);
                        else v.pridej(c);
                    }
                    if (f.Amplitudy) tk.RE_Amplitude[i] = amp.spocti(tk, i);
                    if (body) tk.VE_Bodu[i] = vel.tab[std::min<uint8_t>(tk.RE_Amplitude[i], 100)];
                }
                // The block's tile cells while its positions are still in the cache.
                if (zar) zar->zaznamenejBlok(j);
            });
            if (zastaveno) return false;
            bool zacato = false;
            for (const VysledekBloku& v : vysledky) {
                pripojMeze(tk, zacato, v.meze);
                for (const auto& [c, pocet] : v.chyby) problemy.pridej(k, c, pocet);
            }
            std::vector<VysledekBloku>().swap(vysledky);
            if (zar) {
                if (!zar->dokonci(zastav)) return false;
                if (zar->mimo() > 0) problemy.mimoOblasti.push_back({k, zar->mimo()});
            }
        }
    }
    redukujPolohou(tk);
    spoctiPohyb(tk, zoomH);
    zmenaBodu();
    return true;
}
