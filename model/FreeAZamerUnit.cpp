#include "FreeAZamerUnit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "PocitejThread.h"
#include "errors.h"
#include "ui_callbacks.h"
#include "numeric.h"

namespace {

float zaokrouhli(double v) { return float(std::nearbyint(v)); }

// Sparse cell grid: open addressing over the cells that received a point.
class MrizkaBunek {
public:
    static constexpr uint32_t kPrazdna = UINT32_MAX;
    uint32_t* najdi(int32_t x, int32_t y, int32_t z, bool vytvor) {
        if (vytvor && (pocet_ + 1) * 2 > sloty_.size()) zvetsi();
        if (sloty_.empty()) return nullptr;
        const size_t maska = sloty_.size() - 1;
        for (size_t i = rozptyl(x, y, z) & maska;; i = (i + 1) & maska) {
            Slot& s = sloty_[i];
            if (s.hodnota == kPrazdna) {
                if (!vytvor) return nullptr;
                s = Slot{x, y, z, kPrazdna};
                ++pocet_;
                return &s.hodnota;
            }
            if (s.x == x && s.y == y && s.z == z) return &s.hodnota;
        }
    }

private:
    struct Slot {
        int32_t x = 0, y = 0, z = 0;
        uint32_t hodnota = kPrazdna;
    };
    static size_t rozptyl(int32_t x, int32_t y, int32_t z) {
        uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return size_t(h ^ (h >> 29));
    }
    void zvetsi() { zvetsiNa(sloty_.empty() ? 1024 : sloty_.size() * 2); }
    void zvetsiNa(size_t n) {
        std::vector<Slot> stare = std::move(sloty_);
        sloty_.assign(n, Slot{});
        pocet_ = 0;
        for (const Slot& s : stare)
            if (s.hodnota != kPrazdna) *najdi(s.x, s.y, s.z, true) = s.hodnota;
    }
    std::vector<Slot> sloty_;
    size_t pocet_ = 0;
};

// Cell index along one axis; inside the volume it runs from 2 up, well within
// 32 bits (positions are bounded far below 2^31 cells of at least 1 mm).
inline int32_t bunka(double v, float lo, int32_t c) {
    // In double first (fast); only a quotient within a hair of a whole number, where the
    // double's rounding could tip it, is worked again in extended precision.
    const double q = (v - (double(lo) - c)) / c;
    const double t = std::trunc(q);
    if (q - t > 1e-6 && t + 1 - q > 1e-6) return int32_t(t) + 1;
    return int32_t(std::trunc(((long double)v - ((long double)lo - c)) / c)) + 1;
}

// The dB or Dn text "%2.1f" read back as a number, as the list's float field holds it.
double naJednoMisto(float v) {
    char t[64];
    std::snprintf(t, sizeof t, "%2.1f", double(v));
    return std::strtod(t, nullptr);
}

void rozsir(Indikace_1_Rec& k, const Position& p) {
    if (p.X > k.X2) k.X2 = zaokrouhli(p.X);
    if (p.X < k.X1) k.X1 = zaokrouhli(p.X);
    if (p.Y > k.Y2) k.Y2 = zaokrouhli(p.Y);
    if (p.Y < k.Y1) k.Y1 = zaokrouhli(p.Y);
    if (p.Z > k.Z2) k.Z2 = zaokrouhli(p.Z);
    if (p.Z < k.Z1) k.Z1 = zaokrouhli(p.Z);
}

bool dotyk(const Indikace_1_Rec& a, const Indikace_1_Rec& b, int32_t cX, int32_t cY, int32_t cZ) {
    return double(b.X1) - cX <= a.X2 && double(b.X2) + cX >= a.X1 && double(b.Y1) - cY <= a.Y2 &&
           double(b.Y2) + cY >= a.Y1 && double(b.Z1) - cZ <= a.Z2 && double(b.Z2) + cZ >= a.Z1;
}

Indikace_1_Rec sjednot(const Indikace_1_Rec& a, const Indikace_1_Rec& b) {
    Indikace_1_Rec u;
    if (a.Max_Amp > b.Max_Amp) {
        u.Max_Amp = a.Max_Amp;
        u.P_Bodu_Max = a.P_Bodu_Max;
    } else if (b.Max_Amp > a.Max_Amp) {
        u.Max_Amp = b.Max_Amp;
        u.P_Bodu_Max = b.P_Bodu_Max;
    } else {
        u.Max_Amp = a.Max_Amp;
        u.P_Bodu_Max.reserve(a.P_Bodu_Max.size() + b.P_Bodu_Max.size());
        u.P_Bodu_Max = a.P_Bodu_Max;
        u.P_Bodu_Max.insert(u.P_Bodu_Max.end(), b.P_Bodu_Max.begin(), b.P_Bodu_Max.end());
    }
    u.X1 = std::min(a.X1, b.X1);
    u.X2 = std::max(a.X2, b.X2);
    u.Y1 = std::min(a.Y1, b.Y1);
    u.Y2 = std::max(a.Y2, b.Y2);
    u.Z1 = std::min(a.Z1, b.Z1);
    u.Z2 = std::max(a.Z2, b.Z2);
    return u;
}

// Index of the boxes of one pass on a coarse grid: each box is filed under
// every grid cell it covers (boxes that cover many cells are kept apart and
// tried by every query).
class IndexBoxu {
public:
    IndexBoxu(const std::vector<Indikace_1_Rec>& l, double gx, double gy, double gz) : g_{gx, gy, gz} {
        zaznamy_.reserve(l.size() * 2);
        for (uint32_t i = 0; i < l.size(); ++i) {
            const Rozsah r = rozsah(l[i].X1, l[i].X2, l[i].Y1, l[i].Y2, l[i].Z1, l[i].Z2);
            if (r.bunek() > kMaxBunek) {
                velke_.push_back(i);
                continue;
            }
            for (int64_t z = r.z0; z <= r.z1; ++z)
                for (int64_t y = r.y0; y <= r.y1; ++y)
                    for (int64_t x = r.x0; x <= r.x1; ++x) zaznamy_.push_back({{x, y, z}, i});
        }
        std::sort(zaznamy_.begin(), zaznamy_.end());
    }
    // Calls f(b) for every box that may lie within the query box (and some that
    // do not).
    template <typename F>
    void kandidati(double x1, double x2, double y1, double y2, double z1, double z2, size_t pocet, F f) const {
        for (uint32_t b : velke_) f(b);
        const Rozsah r = rozsah(x1, x2, y1, y2, z1, z2);
        if (r.bunek() > kMaxBunek) {
            for (uint32_t b = 0; b < pocet; ++b) f(b);
            return;
        }
        for (int64_t z = r.z0; z <= r.z1; ++z)
            for (int64_t y = r.y0; y <= r.y1; ++y)
                for (int64_t x = r.x0; x <= r.x1; ++x) {
                    const Klic k{x, y, z};
                    auto it = std::lower_bound(zaznamy_.begin(), zaznamy_.end(), Zaznam{k, 0});
                    for (; it != zaznamy_.end() && it->k == k; ++it) f(it->i);
                }
    }

private:
    static constexpr int64_t kMaxBunek = 64;
    struct Klic {
        int64_t x, y, z;
        auto operator<=>(const Klic&) const = default;
    };
    struct Zaznam {
        Klic k;
        uint32_t i;
        auto operator<=>(const Zaznam&) const = default;
    };
    struct Rozsah {
        int64_t x0, x1, y0, y1, z0, z1;
        int64_t bunek() const {
            const auto d = [](int64_t a, int64_t b) { return std::min<int64_t>(b - a + 1, kMaxBunek + 1); };
            return d(x0, x1) * d(y0, y1) * d(z0, z1);
        }
    };
    Rozsah rozsah(double x1, double x2, double y1, double y2, double z1, double z2) const {
        const auto c = [](double v, double g) { return int64_t(std::floor(std::clamp(v / g, -4e15, 4e15))); };
        return {c(x1, g_[0]), c(x2, g_[0]), c(y1, g_[1]), c(y2, g_[1]), c(z1, g_[2]), c(z2, g_[2])};
    }
    double g_[3];
    std::vector<Zaznam> zaznamy_;
    std::vector<uint32_t> velke_;
};

}  // namespace

int32_t bunkaAZ(double v, float lo, int32_t c) { return bunka(v, lo, c); }

ParametryAZ parametryAZ(const Nastaveni_Rec& n) {
    ParametryAZ p;
    p.startUroven = n.AZ_Urovne[0];
    p.hlasitOd = n.AZ_Urovne[1];
    p.cX = n.AZ_Vzdalenost[0];
    p.cY = n.AZ_Vzdalenost[1];
    p.cZ = n.AZ_Vzdalenost[2];
    p.objem = n.AZ_Objem;
    return p;
}

bool rustIndikaci(const Peak_Channels_rec& tk, const ParametryAZ& p, std::vector<Indikace_1_Rec>& out,
                  const std::atomic<bool>* zrusit) {
    out.clear();
    const int32_t start = std::max<int32_t>(p.startUroven, 0);
    if (start > 100) return true;
    const size_t n = std::min({size_t(tk.Suma_chanel_All), tk.RE_Amplitude.size(), tk.RE_Position.size()});
    const float xlo = float((long double)tk.aMinX + p.objem[0]), xhi = float((long double)tk.aMaxX - p.objem[1]);
    const float ylo = float((long double)tk.aMinY + p.objem[2]), yhi = float((long double)tk.aMaxY - p.objem[3]);
    const float zlo = float((long double)tk.aMinZ + p.objem[4]), zhi = float((long double)tk.aMaxZ - p.objem[5]);
    if (!(xlo <= xhi && ylo <= yhi && zlo <= zhi)) return true;
    // The data bounds are the positions narrowed to Single: a point is compared as
    // narrowed too, or the extreme points whose narrowing rounded down would fall out.
    const auto uvnitr = [&](const Position& q) {
        const float x = float(q.X), y = float(q.Y), z = float(q.Z);
        return x >= xlo && x <= xhi && y >= ylo && y <= yhi && z >= zlo && z <= zhi;
    };

    // Points taken level by level, each level in storage order: counted first, then
    // filed once into one array. Their positions travel with them, so the growth below
    // reads memory in order.
    struct Vzaty {
        uint32_t j;
        Position q;
    };
    std::array<size_t, 102> od{};
    for (size_t j = 0; j < n; ++j) {
        const uint8_t a = tk.RE_Amplitude[j];
        if (a >= start && a <= 100 && uvnitr(tk.RE_Position[j])) ++od[size_t(a) + 1];
    }
    for (size_t a = 1; a < od.size(); ++a) od[a] += od[a - 1];
    std::vector<Vzaty> vzate(od[101]);
    {
        std::array<size_t, 102> kam = od;
        for (size_t j = 0; j < n; ++j) {
            const uint8_t a = tk.RE_Amplitude[j];
            if (a >= start && a <= 100 && uvnitr(tk.RE_Position[j])) vzate[kam[a]++] = {uint32_t(j), tk.RE_Position[j]};
        }
    }
    if (zrusit && zrusit->load()) return false;

    // The table grows with the occupied cells, not with the points: it stays small.
    MrizkaBunek mrizka;
    size_t m = 0;
    for (int L = start; L <= 100; ++L)
        for (size_t i = od[size_t(L)]; i < od[size_t(L) + 1]; ++i) {
            if ((++m & 0xFFFF) == 0 && zrusit && zrusit->load()) return false;
            const Vzaty& v = vzate[i];
            const uint32_t j = v.j;
            const Position& q = v.q;
            const P_Bodu_Rec bod{j, float(q.X), float(q.Y), float(q.Z)};
            uint32_t* vlastnik =
                mrizka.najdi(bunka(q.X, xlo, p.cX), bunka(q.Y, ylo, p.cY), bunka(q.Z, zlo, p.cZ), true);
            if (*vlastnik == MrizkaBunek::kPrazdna) {
                Indikace_1_Rec k;
                k.Max_Amp = uint8_t(L);
                k.P_Bodu_Max.push_back(bod);
                k.X1 = k.X2 = zaokrouhli(q.X);
                k.Y1 = k.Y2 = zaokrouhli(q.Y);
                k.Z1 = k.Z2 = zaokrouhli(q.Z);
                *vlastnik = uint32_t(out.size());
                out.push_back(std::move(k));
                continue;
            }
            Indikace_1_Rec& k = out[*vlastnik];
            if (L > k.Max_Amp) {
                k.Max_Amp = uint8_t(L);
                k.P_Bodu_Max.assign(1, bod);
            } else if (L == k.Max_Amp) {
                k.P_Bodu_Max.push_back(bod);
            }
            rozsir(k, q);
        }
    return true;
}

bool slucovaciPruchod(std::vector<Indikace_1_Rec>& list, int32_t cX, int32_t cY, int32_t cZ) {
    const size_t n = list.size();
    if (n < 2) return false;
    // Grid cells a little larger than the reach of a query keep the candidates
    // few.
    const IndexBoxu index(list, 2.0 * cX, 2.0 * cY, 2.0 * cZ);
    std::vector<char> volny(n, 1);
    std::vector<Indikace_1_Rec> nova;
    nova.reserve(n);
    bool spojeno = false;
    for (uint32_t a = 0; a < n; ++a) {
        if (!volny[a]) continue;
        const Indikace_1_Rec& A = list[a];
        // Every earlier indication is already taken: the partner is the first free
        // later one whose box comes within the cell sizes.
        uint32_t partner = UINT32_MAX;
        index.kandidati(double(A.X1) - cX, double(A.X2) + cX, double(A.Y1) - cY, double(A.Y2) + cY, double(A.Z1) - cZ,
                        double(A.Z2) + cZ, n, [&](uint32_t b) {
                            if (b > a && b < partner && volny[b] && dotyk(A, list[b], cX, cY, cZ)) partner = b;
                        });
        volny[a] = 0;
        if (partner == UINT32_MAX) {
            nova.push_back(std::move(list[a]));
            continue;
        }
        volny[partner] = 0;
        nova.push_back(sjednot(A, list[partner]));
        spojeno = true;
    }
    list = std::move(nova);
    return spojeno;
}

namespace {
// The run without storing: the results, or nothing when cancelled.
bool spocitejAZ(const Peak_Channels_rec& tk, float uhel, const ParametryAZ& p, std::vector<AZ_Indikace_Rec>& vysledky,
                const std::atomic<bool>* zrusit) {
    if (p.cX < 1 || p.cY < 1 || p.cZ < 1)
        throw RefusedError(QStringLiteral("Automatické zaměření: vzdálenost "
                                          "sousední indikace v X, Y a Z musí být "
                                          "alespoň 1 mm (nastaveno %1, %2, %3 mm).")
                               .arg(p.cX)
                               .arg(p.cY)
                               .arg(p.cZ));
    std::vector<Indikace_1_Rec> list;
    if (!rustIndikaci(tk, p, list, zrusit)) return false;
    while (slucovaciPruchod(list, p.cX, p.cY, p.cZ))
        if (zrusit && zrusit->load()) return false;
    vysledky.clear();
    for (const Indikace_1_Rec& k : list) {
        if (k.Max_Amp < p.hlasitOd) continue;
        AZ_Indikace_Rec r;
        r.AZ_Amp = k.Max_Amp;
        r.AZ_N_Amp = uint16_t(std::min<size_t>(k.P_Bodu_Max.size(), UINT16_MAX));
        r.AZ_P_Amp.reserve(k.P_Bodu_Max.size());
        for (const P_Bodu_Rec& b : k.P_Bodu_Max) r.AZ_P_Amp.push_back({b.C, b.X, b.Y, b.Z});
        r.AZ_X1 = k.X1;
        r.AZ_X2 = k.X2;
        r.AZ_Y1 = k.Y1;
        r.AZ_Y2 = k.Y2;
        r.AZ_Z1 = k.Z1;
        r.AZ_Z2 = k.Z2;
        // A straight-beam probe cannot tell depth extent: the depth of the first
        // maximum.
        if (uhel == 0 && !k.P_Bodu_Max.empty()) r.AZ_Z1 = r.AZ_Z2 = k.P_Bodu_Max.front().Z;
        vysledky.push_back(std::move(r));
    }
    return true;
}

void ulozAZ(Peak_Channels_rec& tk, std::vector<AZ_Indikace_Rec>&& v) {
    tk.AZ_Zamereno = true;
    tk.AZ_N_Indikace = int32_t(v.size());
    tk.AZ_Indikace = std::move(v);
}
}  // namespace

bool ZamerTakt(Peak_Channels_rec& tk, float uhel, const ParametryAZ& p, const std::atomic<bool>* zrusit) {
    std::vector<AZ_Indikace_Rec> v;
    if (!spocitejAZ(tk, uhel, p, v, zrusit)) return false;
    ulozAZ(tk, std::move(v));
    return true;
}

std::vector<RadekAZ> radkyAZ(const Peak_Channels_rec& tk, uint8_t coZobraz) {
    std::vector<RadekAZ> r;
    const size_t n = std::min<size_t>(size_t(std::max(tk.AZ_N_Indikace, 0)), tk.AZ_Indikace.size());
    for (size_t i = 0; i < n; ++i) {
        const AZ_Indikace_Rec& a = tk.AZ_Indikace[i];
        RadekAZ d;
        d.TA_ID = int32_t(i);
        const auto stred = [](float lo, float hi) { return num::Round((long double)std::fabs(hi - lo) / 2 + lo); };
        d.TA_X = stred(a.AZ_X1, a.AZ_X2);
        d.TA_Y = stred(a.AZ_Y1, a.AZ_Y2);
        d.TA_Z = stred(a.AZ_Z1, a.AZ_Z2);
        // Level 0 has no dB or Dn of its own: it is shown as level 1.
        const size_t u = size_t(std::max<int>(a.AZ_Amp, 1) - 1);
        switch (coZobraz) {
            case 1:
                d.maMax = true;
                d.TA_Max = a.AZ_Amp;
                break;
            case 2:
                d.maMax = true;
                d.TA_Max = naJednoMisto(Urovne.dB[u]);
                break;
            case 3:
                d.maMax = true;
                d.TA_Max = naJednoMisto(Urovne.Dn[u]);
                break;
            default:
                break;
        }
        r.push_back(d);
    }
    std::stable_sort(r.begin(), r.end(), [](const RadekAZ& x, const RadekAZ& y) {
        if (x.maMax != y.maMax) return x.maMax;
        return x.TA_Max > y.TA_Max;
    });
    return r;
}

// ---------------------------------------------------------------- the worker

namespace {
std::unique_ptr<TFreeAZamerThreadClass> g_vlakno;
std::atomic<bool> g_zrusit{false};
std::atomic<bool> g_bezi{false};
HlaseniAZ g_hlaseni;

struct KonecAZ {
    ~KonecAZ() {
        g_zrusit = true;
        if (g_vlakno) g_vlakno->wait(5000);
        g_vlakno.release();  // never delete a thread that may still run at exit
    }
} g_konecAZ;
}  // namespace

void setHlaseniAZ(HlaseniAZ h) { g_hlaseni = std::move(h); }

void TFreeAZamerThreadClass::run() {
    std::vector<AZ_Indikace_Rec> v;
    QString zprava;
    bool hotovo = false;
    try {
        const VM_Rec& vm = aktualniVM();
        const Peak_Channels_rec& tk = vm.Offset8->Peak_Channels.at(size_t(FC_Takt));
        const float uhel = size_t(FC_Takt) < vm.Offset4.VM_Channels_Data_Block.size()
                               ? vm.Offset4.VM_Channels_Data_Block[size_t(FC_Takt)].Angle
                               : 0.0f;
        hotovo = spocitejAZ(tk, uhel, p_, v, &g_zrusit);
    } catch (const ProgramError& e) {
        zprava = e.message();
    } catch (const std::exception& e) {
        zprava = QString::fromUtf8(e.what());
    }
    if (!g_zrusit) {
        // The results enter the takt on the main thread, together with the panel's
        // list.
        pocitejDispatcher().naHlavnimVlakne([&] {
            if (g_zrusit) return;
            if (hotovo) ulozAZ(aktualniVM().Offset8->Peak_Channels.at(size_t(FC_Takt)), std::move(v));
            g_bezi = false;
            // Nothing thrown by the report may reach the event loop.
            try {
                if (g_hlaseni) g_hlaseni(FC_Takt, zprava);
            } catch (const ProgramError& e) {
                ui().message(MessageKind::Warning, QString(), e.message());
            }
        });
    }
    g_bezi = false;
}

bool SpustFreeAZamer(int takt) {
    if (g_bezi || VM_Data.empty()) return false;
    VM_Rec& vm = aktualniVM();
    if (!vm.Offset1.Data || !vm.Offset4.Data || !vm.Offset8 || !vm.Offset8->Data || vm.Offset1.Channel_Show < 0 ||
        vm.Offset0.Type_File != 1)
        return false;
    if (takt < 0 || size_t(takt) >= vm.Offset8->Peak_Channels.size()) return false;
    // The recomputation rebuilds the arrays the run reads.
    if (PocitejDataBezi() || !vm.Offset8->Peak_Channels[size_t(takt)].Spoctena_Data) return false;
    const ParametryAZ p = parametryAZ(Nastaveni);
    if (p.cX < 1 || p.cY < 1 || p.cZ < 1) {
        std::vector<AZ_Indikace_Rec> nic;
        spocitejAZ(vm.Offset8->Peak_Channels[size_t(takt)], 0, p, nic,
                   nullptr);  // throws the refusal
    }
    if (g_vlakno) {
        g_vlakno->wait();
        g_vlakno.reset();
    }
    g_zrusit = false;
    g_bezi = true;
    g_vlakno = std::make_unique<TFreeAZamerThreadClass>(takt, p);
    g_vlakno->start(QThread::LowPriority);
    return true;
}

bool FreeAZamerBezi() { return g_bezi; }

void ZastavFreeAZamer() {
    if (!g_vlakno) return;
    const bool bezel = g_bezi;
    g_zrusit = true;
    // The worker may be waiting for its report to run on this thread: keep
    // serving it.
    while (!g_vlakno->wait(10))
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    g_vlakno.reset();
    g_bezi = false;
    g_zrusit = false;
    // The command waits for the report of a run: the cancelled one reports nothing.
    if (bezel && g_hlaseni) try {
            g_hlaseni(-1, QString());
        } catch (const ProgramError& e) {
            ui().message(MessageKind::Warning, QString(), e.message());
        }
}
