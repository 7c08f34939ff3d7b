#include "FreeAZamerUnit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <array>
#include <atomic>
#include <cstddef>

#include "PocitejThread.h"
#include "errors.h"
#include "ui_callbacks.h"
#include "number_format.h"
#include "numeric.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define AZ_VEKTOROVE 1
#endif

namespace {

// One axis of the cell grid whose located range starts at `lo`, cells of `c` mm.
struct OsaAZ {
    OsaAZ(float lo, int32_t c) : lo(lo), c(c), zaklad(double(lo) - c), inv(1.0 / c) {}
    float lo;
    int32_t c;
    double zaklad, inv;
};

// Cell index of v; false for a coordinate no 32-bit cell index can hold. Worked with
// the reciprocal (fast); a quotient within a hair of a whole number, where rounding
// could tip it, is worked again exactly in extended precision.
inline bool bunka(double v, const OsaAZ& o, int32_t& k) {
    const double q = (v - o.zaklad) * o.inv;
    if (q > 0 && q < 1e9) {
        const int32_t ti = int32_t(q);  // truncates: q is positive and in range
        const double t = ti;
        if (q - t > 1e-6 && t + 1 - q > 1e-6) {
            k = ti + 1;
            return true;
        }
    }
    const long double p = std::trunc(((long double)v - ((long double)o.lo - o.c)) / o.c);
    if (!(p >= -1 && p < 2147483646.0L)) return false;
    k = int32_t(p) + 1;
    return true;
}

// The dB or Dn text "%2.1f" read back as a number, as the list's float field holds it.
double naJednoMisto(float v) { return num::zaokrouhliJakoPrintf(double(v), 1); }

// The working list: indications with their maximum points as chains in one node
// store, so that joining two indications only links their chains.
struct Uzel {
    P_Bodu_Rec b;
    uint32_t dalsi = UINT32_MAX;
};
struct Ind {
    float X1, X2, Y1, Y2, Z1, Z2;
    uint32_t hlava, konec, pocet;
    uint8_t max;
};
struct Seznam {
    std::vector<Ind> ind;
    std::vector<Uzel> uzly;
};

// Whether box b comes within the reach of box a. Every bound is compared (no early
// exit): the merging calls it on many candidates whose answers are hard to guess.
template <typename A, typename B>
inline bool dotyk(const A& a, const B& b, int32_t cX, int32_t cY, int32_t cZ) {
    return (double(b.X1) - cX <= a.X2) & (double(b.X2) + cX >= a.X1) & (double(b.Y1) - cY <= a.Y2) &
           (double(b.Y2) + cY >= a.Y1) & (double(b.Z1) - cZ <= a.Z2) & (double(b.Z2) + cZ >= a.Z1);
}

// Box u grown to hold box b too.
inline void obal(Ind& u, const Ind& b) {
    u.X1 = std::min(u.X1, b.X1), u.X2 = std::max(u.X2, b.X2);
    u.Y1 = std::min(u.Y1, b.Y1), u.Y2 = std::max(u.Y2, b.Y2);
    u.Z1 = std::min(u.Z1, b.Z1), u.Z2 = std::max(u.Z2, b.Z2);
}

// The higher maximum keeps its points; equal maxima keep a's points, then b's.
Ind sjednot(const Ind& a, const Ind& b, std::vector<Uzel>& uzly) {
    Ind u = a.max >= b.max ? a : b;
    if (a.max == b.max) {
        uzly[a.konec].dalsi = b.hlava;
        u.konec = b.konec;
        u.pocet = a.pocet + b.pocet;
    }
    obal(u, a.max >= b.max ? b : a);
    return u;
}

// A coordinate in whole millimetres, as the boxes hold it: rounded half to even, a
// zero without sign. The sum with 1.5 * 2^52 rounds to a whole number in the current
// (nearest) mode like nearbyint, without a library call.
inline float celeMm(double v) {
    constexpr double kPosun = 6755399441055744.0;
    const double r = std::fabs(v) < 2251799813685248.0 ? (v + kPosun) - kPosun : v;
    return float(r) + 0.0f;
}

// Sparse cell grid: open addressing over the cells that received a point, each slot
// holding its cell's working values. Slots move when the table grows; a cell's number
// (in the order cells were met) stays. The slots live in a table the caller keeps, so
// that a run need not ask for fresh memory again (page faults cost more than the run).
class MrizkaBunek {
public:
    // Four floats worked as one.
    typedef float Ctyri __attribute__((vector_size(16)));
    // A slot is one cache line.
    struct alignas(64) Slot {
        // The box as X1, Y1, Z1, 0 and -X2, -Y2, -Z2, -0: both halves grow by taking
        // the smaller value, four lanes at a time.
        Ctyri dolni, horni;
        int32_t x, y, z;
        uint32_t cislo;
        uint32_t beh = 0;  // the run that took the slot: the slots of other runs are free
        uint32_t prvni;    // the first point of the lowest level
        uint8_t minL, maxL;
    };
    static Ctyri mensi(Ctyri a, Ctyri b) { return a < b ? a : b; }
    // The table and the number of the last run are the caller's, kept from run to run:
    // a new run's number frees every slot without a write (emptied once in 2^32 runs).
    MrizkaBunek(std::vector<Slot>& sloty, std::vector<uint32_t>& mista, uint32_t& beh) : sloty_(sloty), mista_(mista) {
        if (sloty_.empty()) sloty_.resize(4096);
        if (++beh == 0) {
            std::fill(sloty_.begin(), sloty_.end(), Slot{});
            beh = 1;
        }
        beh_ = beh;
        data_ = sloty_.data(), maska_ = sloty_.size() - 1;
        mistaData_ = mista_.data();
    }
    // Room made for k more cells, so that najdi need not look.
    void mistoPro(size_t k) {
        while ((pocet_ + k + 1) * 2 > sloty_.size()) zvetsi();
        if (mista_.size() < pocet_ + k) mista_.resize(std::max(2 * mista_.size(), pocet_ + k)), mistaData_ = mista_.data();
    }
    // The cell's hash: a sum of the indices times odd constants, then mixed. Written
    // with 32-bit operations only, so that several cells can be worked at once.
    // The same formula serves one cell and vectors of four or eight (U of uint32_t
    // or of a vector of them). Vectors go in and out by reference: a wide vector
    // passed by value to code built without AVX would change the calling convention.
    template <typename U>
    __attribute__((always_inline)) static void rozptyl(const U& x, const U& y, const U& z, U& h) {
        h = x * kNasobek[0] + y * kNasobek[1] + z * kNasobek[2];
        h ^= h >> 15;
        h *= kNasobek[3];
        h ^= h >> 13;
    }
    static uint32_t rozptyl(int32_t x, int32_t y, int32_t z) {
        uint32_t h;
        rozptyl(uint32_t(x), uint32_t(y), uint32_t(z), h);
        return h;
    }
    static constexpr uint32_t kNasobek[4] = {0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x2C1B3C6Du};
    void predem(uint32_t h) const { __builtin_prefetch(data_ + (h & maska_)); }
    // The slot of the cell; a new cell gets the next number and cislo set, the rest
    // is the caller's to fill. There must be room for it (mistoPro).
    Slot& najdi(int32_t x, int32_t y, int32_t z, uint32_t h, bool& nova) {
        Slot* const data = data_;
        const size_t maska = maska_;
        for (size_t i = h & maska;; i = (i + 1) & maska) {
            Slot& s = data[i];
            if (s.beh != beh_) {
                s.x = x, s.y = y, s.z = z;
                s.beh = beh_;
                s.cislo = uint32_t(pocet_);
                mistaData_[pocet_++] = uint32_t(i);
                nova = true;
                return s;
            }
            if (s.x == x && s.y == y && s.z == z) {
                nova = false;
                return s;
            }
        }
    }
    // The cells by number.
    size_t pocet() const { return pocet_; }
    const Slot& bunka(uint32_t cislo) const { return data_[mistaData_[cislo]]; }
    // A table far larger than this run needed is given back.
    void uvolniPrebytek() {
        if (sloty_.size() > 8 * std::max<size_t>(pocet_, 2048)) std::vector<Slot>().swap(sloty_);
    }

private:
    void zvetsi() {
        std::vector<Slot> stare(sloty_.size() * 2);
        stare.swap(sloty_);
        const size_t maska = sloty_.size() - 1;
        for (const Slot& s : stare) {
            if (s.beh != beh_) continue;
            size_t i = rozptyl(s.x, s.y, s.z) & maska;
            while (sloty_[i].beh == beh_) i = (i + 1) & maska;
            sloty_[i] = s;
            mista_[s.cislo] = uint32_t(i);
        }
        data_ = sloty_.data(), maska_ = sloty_.size() - 1;
    }
    std::vector<Slot>& sloty_;
    std::vector<uint32_t>& mista_;  // the slot of each cell, by number
    uint32_t* mistaData_ = nullptr;
    uint32_t beh_;
    Slot* data_ = nullptr;
    size_t maska_ = 0;
    size_t pocet_ = 0;
};

// Points that reached their cell's maximum so far: the final maximum points are among
// them. Each keeps its position narrowed to Single, so that the kept ones need not be
// fetched from the takt's arrays once more.
struct Kandidat {
    uint32_t j, bunka;
    float x, y, z;
    uint8_t L;
};


// The strong points of one batch within the volume, field by field: index, cell, hash
// of the cell, position in whole millimetres and narrowed to Single. Eight spare
// entries take the whole groups the vector paths write.
struct DavkaBodu {
    static constexpr size_t kDavka = 2048;
    static constexpr size_t kRezerva = 8;
    uint32_t j[kDavka + kRezerva], h[kDavka + kRezerva];
    int32_t x[kDavka + kRezerva], y[kDavka + kRezerva], z[kDavka + kRezerva];
    float fx[kDavka + kRezerva], fy[kDavka + kRezerva], fz[kDavka + kRezerva];
    float sx[kDavka + kRezerva], sy[kDavka + kRezerva], sz[kDavka + kRezerva];
};

// The located volume and its grid.
struct ObjemAZ {
    float xlo, xhi, ylo, yhi, zlo, zhi;
    OsaAZ ox, oy, oz;
};

// Point j entered at place k of the batch when it lies in the volume; 1 when entered.
inline size_t klicBodu(const Position* pos, uint32_t j, const ObjemAZ& o, DavkaBodu& d, size_t k) {
    const Position& q = pos[j];
    // The data bounds are the positions narrowed to Single: a point is compared as
    // narrowed too, or the extreme points whose narrowing rounded down would fall out.
    const float x = float(q.X), y = float(q.Y), z = float(q.Z);
    if (!(x >= o.xlo && x <= o.xhi && y >= o.ylo && y <= o.yhi && z >= o.zlo && z <= o.zhi)) return 0;
    if (!bunka(q.X, o.ox, d.x[k]) || !bunka(q.Y, o.oy, d.y[k]) || !bunka(q.Z, o.oz, d.z[k])) return 0;
    d.j[k] = j;
    d.fx[k] = celeMm(q.X), d.fy[k] = celeMm(q.Y), d.fz[k] = celeMm(q.Z);
    d.sx[k] = x, d.sy[k] = y, d.sz[k] = z;
    d.h[k] = MrizkaBunek::rozptyl(d.x[k], d.y[k], d.z[k]);
    return 1;
}

size_t klicePoJednom(const uint32_t* silne, size_t m, const Position* pos, const ObjemAZ& o, DavkaBodu& d) {
    size_t k = 0;
    for (size_t i = 0; i < m; ++i) k += klicBodu(pos, silne[i], o, d, k);
    return k;
}

#ifdef AZ_VEKTOROVE
// Byte shuffles that pack the 32-bit lanes set in a 4-bit mask to the front.
constexpr std::array<std::array<uint8_t, 16>, 16> tabulkaPakovani() {
    std::array<std::array<uint8_t, 16>, 16> t{};
    for (int mk = 0; mk < 16; ++mk) {
        int w = 0;
        for (int l = 0; l < 4; ++l)
            if (mk >> l & 1) {
                for (int b = 0; b < 4; ++b) t[size_t(mk)][size_t(4 * w + b)] = uint8_t(4 * l + b);
                ++w;
            }
        for (; w < 4; ++w)
            for (int b = 0; b < 4; ++b) t[size_t(mk)][size_t(4 * w + b)] = 0x80;
    }
    return t;
}
constexpr auto kPakuj = tabulkaPakovani();

#define AVX2_POMOCNA __attribute__((target("avx2"), always_inline)) inline
// The cells of four coordinates along axis a, and a mask of the lanes whose quotient
// the fast arithmetic settles (as in bunka).
AVX2_POMOCNA int osa4(__m256d v, const OsaAZ& a, __m128i& kk) {
    const __m256d q = _mm256_mul_pd(_mm256_sub_pd(v, _mm256_set1_pd(a.zaklad)), _mm256_set1_pd(a.inv));
    const __m256d t = _mm256_round_pd(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d eps = _mm256_set1_pd(1e-6);
    const __m256d ok = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(q, _mm256_setzero_pd(), _CMP_GT_OQ), _mm256_cmp_pd(q, _mm256_set1_pd(1e9), _CMP_LT_OQ)),
        _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(q, t), eps, _CMP_GT_OQ),
                      _mm256_cmp_pd(_mm256_sub_pd(_mm256_add_pd(t, _mm256_set1_pd(1.0)), q), eps, _CMP_GT_OQ)));
    kk = _mm_add_epi32(_mm256_cvttpd_epi32(q), _mm_set1_epi32(1));
    return _mm256_movemask_pd(ok);
}
// Four coordinates in whole millimetres (as celeMm).
AVX2_POMOCNA __m128 cele4(__m256d v) {
    const __m256d r = _mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    return _mm_add_ps(_mm256_cvtpd_ps(r), _mm_setzero_ps());
}
// The lanes chosen by the shuffle pk stored from place k on.
template <typename T>
AVX2_POMOCNA void uloz4(T* kam, size_t k, __m128i w, __m128i pk) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(kam + k), _mm_shuffle_epi8(w, pk));
}

// Four and eight unsigned 32-bit lanes, for the cell hash.
typedef uint32_t Ctyri32 __attribute__((vector_size(16)));
typedef uint32_t Osm32 __attribute__((vector_size(32)));

static_assert(sizeof(Position) == 3 * sizeof(double) && offsetof(Position, Y) == sizeof(double) &&
                  offsetof(Position, Z) == 2 * sizeof(double),
              "the vector paths read a position as three doubles in a row");

// The positions of points s[0..3] turned into a vector of Xs, one of Ys and one of Zs:
// read as (X, Y) pairs and single Zs (plain loads beat a gather, and a masked load of
// a whole position is slow where it straddles two cache lines).
AVX2_POMOCNA void ctyriPolohy(const double* zaklad, const uint32_t* s, __m256d& X, __m256d& Y, __m256d& Z) {
    const double* q0 = zaklad + 3 * size_t(s[0]);
    const double* q1 = zaklad + 3 * size_t(s[1]);
    const double* q2 = zaklad + 3 * size_t(s[2]);
    const double* q3 = zaklad + 3 * size_t(s[3]);
    const __m256d xy02 = _mm256_set_m128d(_mm_loadu_pd(q2), _mm_loadu_pd(q0));
    const __m256d xy13 = _mm256_set_m128d(_mm_loadu_pd(q3), _mm_loadu_pd(q1));
    X = _mm256_unpacklo_pd(xy02, xy13), Y = _mm256_unpackhi_pd(xy02, xy13);
    Z = _mm256_set_m128d(_mm_loadh_pd(_mm_load_sd(q2 + 2), q3 + 2), _mm_loadh_pd(_mm_load_sd(q0 + 2), q1 + 2));
}

// The same, four points at a time with AVX2. A group in which a point of the volume
// needs the exact cell arithmetic (a quotient within a hair of a whole number, or out
// of the fast range) is worked point by point, so the order stays.
__attribute__((target("avx2"))) size_t kliceAVX2(const uint32_t* silne, size_t m, const Position* pos,
                                                  const ObjemAZ& o, DavkaBodu& d) {
    const double* zaklad = reinterpret_cast<const double*>(pos);
    const __m128 xlo = _mm_set1_ps(o.xlo), xhi = _mm_set1_ps(o.xhi), ylo = _mm_set1_ps(o.ylo),
                 yhi = _mm_set1_ps(o.yhi), zlo = _mm_set1_ps(o.zlo), zhi = _mm_set1_ps(o.zhi);
    size_t k = 0, i = 0;
    for (; i + 4 <= m; i += 4) {
        const __m128i jj = _mm_loadu_si128(reinterpret_cast<const __m128i*>(silne + i));
        __m256d X, Y, Z;
        ctyriPolohy(zaklad, silne + i, X, Y, Z);
        const __m128 xf = _mm256_cvtpd_ps(X), yf = _mm256_cvtpd_ps(Y), zf = _mm256_cvtpd_ps(Z);
        const __m128 v = _mm_and_ps(
            _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(xf, xlo), _mm_cmple_ps(xf, xhi)),
                       _mm_and_ps(_mm_cmpge_ps(yf, ylo), _mm_cmple_ps(yf, yhi))),
            _mm_and_ps(_mm_cmpge_ps(zf, zlo), _mm_cmple_ps(zf, zhi)));
        const int uvnitr = _mm_movemask_ps(v);
        if (!uvnitr) continue;
        __m128i cx, cy, cz;
        const int ok = osa4(X, o.ox, cx) & osa4(Y, o.oy, cy) & osa4(Z, o.oz, cz);
        if (uvnitr & ~ok) {
            for (size_t t = i; t < i + 4; ++t) k += klicBodu(pos, silne[t], o, d, k);
            continue;
        }
        Ctyri32 h4;
        MrizkaBunek::rozptyl(Ctyri32(cx), Ctyri32(cy), Ctyri32(cz), h4);
        const __m128i h = __m128i(h4);
        const __m128i pk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPakuj[size_t(uvnitr)].data()));
        uloz4(d.j, k, jj, pk), uloz4(d.x, k, cx, pk), uloz4(d.y, k, cy, pk), uloz4(d.z, k, cz, pk), uloz4(d.h, k, h, pk);
        uloz4(d.fx, k, _mm_castps_si128(cele4(X)), pk), uloz4(d.fy, k, _mm_castps_si128(cele4(Y)), pk);
        uloz4(d.fz, k, _mm_castps_si128(cele4(Z)), pk);
        uloz4(d.sx, k, _mm_castps_si128(xf), pk), uloz4(d.sy, k, _mm_castps_si128(yf), pk);
        uloz4(d.sz, k, _mm_castps_si128(zf), pk);
        k += size_t(__builtin_popcount(unsigned(uvnitr)));
    }
    for (; i < m; ++i) k += klicBodu(pos, silne[i], o, d, k);
    return k;
}

#define AVX512_CIL "avx512f,avx512bw,avx512vl,avx2,popcnt"
// (The zero-masked forms below, with every lane kept, are the plain instructions; the
// unmasked intrinsics draw compiler warnings about their undefined pass-through.)
#define AVX512_POMOCNA __attribute__((target(AVX512_CIL), always_inline)) inline
// The cells of eight coordinates along axis a, and a mask of the lanes whose quotient
// the fast arithmetic settles (as in bunka).
AVX512_POMOCNA __mmask8 osa8(__m512d v, const OsaAZ& a, __m256i& kk) {
    const __m512d q = _mm512_mul_pd(_mm512_sub_pd(v, _mm512_set1_pd(a.zaklad)), _mm512_set1_pd(a.inv));
    const __m512d t = _mm512_maskz_roundscale_pd(0xFF, q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m512d eps = _mm512_set1_pd(1e-6);
    __mmask8 ok = _mm512_cmp_pd_mask(q, _mm512_setzero_pd(), _CMP_GT_OQ);
    ok = _mm512_mask_cmp_pd_mask(ok, q, _mm512_set1_pd(1e9), _CMP_LT_OQ);
    ok = _mm512_mask_cmp_pd_mask(ok, _mm512_sub_pd(q, t), eps, _CMP_GT_OQ);
    ok = _mm512_mask_cmp_pd_mask(ok, _mm512_sub_pd(_mm512_add_pd(t, _mm512_set1_pd(1.0)), q), eps, _CMP_GT_OQ);
    kk = _mm256_add_epi32(_mm512_maskz_cvttpd_epi32(0xFF, q), _mm256_set1_epi32(1));
    return ok;
}
// Eight coordinates in whole millimetres (as celeMm).
AVX512_POMOCNA __m256 cele8(__m512d v) {
    const __m512d r = _mm512_maskz_roundscale_pd(0xFF, v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    return _mm256_add_ps(_mm512_maskz_cvtpd_ps(0xFF, r), _mm256_setzero_ps());
}
// Two vectors of four doubles as one of eight.
AVX512_POMOCNA __m512d osm(__m256d a, __m256d b) {
    return _mm512_maskz_insertf64x4(0xFF, _mm512_castpd256_pd512(a), b, 1);
}
// The lanes chosen by the permutation pk stored from place k on.
template <typename T>
AVX512_POMOCNA void uloz8(T* kam, size_t k, __m256i w, __m256i pk) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(kam + k), _mm256_permutexvar_epi32(pk, w));
}

// The same, eight points at a time with AVX-512; the lanes inside the volume are
// packed to the front by one permutation, used for every field.
__attribute__((target(AVX512_CIL))) size_t kliceAVX512(const uint32_t* silne, size_t m, const Position* pos,
                                                      const ObjemAZ& o, DavkaBodu& d) {
    const double* zaklad = reinterpret_cast<const double*>(pos);
    const __m256 xlo = _mm256_set1_ps(o.xlo), xhi = _mm256_set1_ps(o.xhi), ylo = _mm256_set1_ps(o.ylo),
                 yhi = _mm256_set1_ps(o.yhi), zlo = _mm256_set1_ps(o.zlo), zhi = _mm256_set1_ps(o.zhi);
    const __m256i poradi = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    size_t k = 0;
    for (size_t i = 0; i < m; i += 8) {
        // The last group, short of eight, repeats its last point in the lanes past the
        // end, and those lanes are left out.
        const size_t platnych = std::min<size_t>(8, m - i);
        const uint32_t* s8 = silne + i;
        uint32_t posledni[8];
        if (platnych < 8) {
            for (size_t q = 0; q < 8; ++q) posledni[q] = silne[i + std::min(q, platnych - 1)];
            s8 = posledni;
        }
        const __m256i jj = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s8));
        __m256d X0, Y0, Z0, X1, Y1, Z1;
        ctyriPolohy(zaklad, s8, X0, Y0, Z0);
        ctyriPolohy(zaklad, s8 + 4, X1, Y1, Z1);
        const __m512d X = osm(X0, X1), Y = osm(Y0, Y1), Z = osm(Z0, Z1);
        const __m256 xf = _mm512_maskz_cvtpd_ps(0xFF, X), yf = _mm512_maskz_cvtpd_ps(0xFF, Y), zf = _mm512_maskz_cvtpd_ps(0xFF, Z);
        __mmask8 uvnitr = _mm256_mask_cmp_ps_mask(__mmask8((1u << platnych) - 1), xf, xlo, _CMP_GE_OQ);
        uvnitr = _mm256_mask_cmp_ps_mask(uvnitr, xf, xhi, _CMP_LE_OQ);
        uvnitr = _mm256_mask_cmp_ps_mask(uvnitr, yf, ylo, _CMP_GE_OQ);
        uvnitr = _mm256_mask_cmp_ps_mask(uvnitr, yf, yhi, _CMP_LE_OQ);
        uvnitr = _mm256_mask_cmp_ps_mask(uvnitr, zf, zlo, _CMP_GE_OQ);
        uvnitr = _mm256_mask_cmp_ps_mask(uvnitr, zf, zhi, _CMP_LE_OQ);
        if (!uvnitr) continue;
        __m256i cx, cy, cz;
        const __mmask8 ok = osa8(X, o.ox, cx) & osa8(Y, o.oy, cy) & osa8(Z, o.oz, cz);
        if (uvnitr & ~ok) {
            for (size_t t = 0; t < platnych; ++t) k += klicBodu(pos, s8[t], o, d, k);
            continue;
        }
        Osm32 h8;
        MrizkaBunek::rozptyl(Osm32(cx), Osm32(cy), Osm32(cz), h8);
        const __m256i h = __m256i(h8);
        const __m256i pk = _mm256_maskz_compress_epi32(uvnitr, poradi);
        uloz8(d.j, k, jj, pk), uloz8(d.x, k, cx, pk), uloz8(d.y, k, cy, pk), uloz8(d.z, k, cz, pk), uloz8(d.h, k, h, pk);
        uloz8(d.fx, k, _mm256_castps_si256(cele8(X)), pk), uloz8(d.fy, k, _mm256_castps_si256(cele8(Y)), pk);
        uloz8(d.fz, k, _mm256_castps_si256(cele8(Z)), pk);
        uloz8(d.sx, k, _mm256_castps_si256(xf), pk), uloz8(d.sy, k, _mm256_castps_si256(yf), pk);
        uloz8(d.sz, k, _mm256_castps_si256(zf), pk);
        k += size_t(__builtin_popcount(unsigned(uvnitr)));
    }
    return k;
}
#undef AVX2_POMOCNA
#undef AVX512_POMOCNA
#endif


// The widest vectors the processor offers to the growth (VektoryAZ).
int nejsirsiVektory() {
#ifdef AZ_VEKTOROVE
    static const int v = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512vl"))
            return int(VektoryAZ::AVX512);
        return int(__builtin_cpu_supports("avx2") ? VektoryAZ::AVX2 : VektoryAZ::Zadne);
    }();
    return v;
#else
    return int(VektoryAZ::Zadne);
#endif
}
// The vectors in use: the widest there are, unless a test asks for narrower ones.
std::atomic<int> g_vektory{nejsirsiVektory()};

// The batch's strong points entered in the batch: their number.
size_t klice(const uint32_t* silne, size_t m, const Position* pos, const ObjemAZ& o, DavkaBodu& d, int vektory) {
#ifdef AZ_VEKTOROVE
    if (vektory >= int(VektoryAZ::AVX512)) return kliceAVX512(silne, m, pos, o, d);
    if (vektory >= int(VektoryAZ::AVX2)) return kliceAVX2(silne, m, pos, o, d);
#else
    (void)vektory;
#endif
    return klicePoJednom(silne, m, pos, o, d);
}

// The points of [b0, b1) whose amplitude lies in od..100, in order, written from out
// on; their number. out holds b1 - b0 entries: those past the number are scratch.
size_t silneBodyPoJednom(const uint8_t* amp, size_t b0, size_t b1, uint8_t od, uint32_t* out) {
    size_t m = 0;
    for (size_t j = b0; j < b1; ++j) {
        out[m] = uint32_t(j);
        m += (amp[j] >= od) & (amp[j] <= 100);
    }
    return m;
}

#ifdef AZ_VEKTOROVE
// For each 8-bit mask, the places of its set bits packed to the front, a byte each.
constexpr std::array<uint64_t, 256> tabulkaMist() {
    std::array<uint64_t, 256> t{};
    for (int mk = 0; mk < 256; ++mk) {
        int k = 0;
        for (int b = 0; b < 8; ++b)
            if (mk >> b & 1) t[size_t(mk)] |= uint64_t(b) << (8 * k++);
    }
    return t;
}
constexpr auto kMista = tabulkaMist();

// The same, 32 amplitudes at a time, without a branch per point: each group of eight
// writes eight indices and keeps as many as it has strong points.
__attribute__((target("avx2"))) size_t silneBodyAVX2(const uint8_t* amp, size_t b0, size_t b1, uint8_t od,
                                                      uint32_t* out) {
    size_t m = 0, j = b0;
    const __m256i dole = _mm256_set1_epi8(char(od)), nahore = _mm256_set1_epi8(100);
    for (; j + 32 <= b1; j += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(amp + j));
        const __m256i ok = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(a, dole), a),
                                            _mm256_cmpeq_epi8(_mm256_min_epu8(a, nahore), a));
        const uint32_t maska = uint32_t(_mm256_movemask_epi8(ok));
        for (int q = 0; q < 4; ++q) {
            const uint32_t m8 = (maska >> (8 * q)) & 255;
            const __m256i mista = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(kMista[m8])));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + m),
                                _mm256_add_epi32(mista, _mm256_set1_epi32(int(j + 8 * size_t(q)))));
            m += size_t(__builtin_popcount(m8));
        }
    }
    return m + silneBodyPoJednom(amp, j, b1, od, out + m);
}

// The same, 64 amplitudes at a time with AVX-512: each group of sixteen packs its
// strong points' indices to the front.
__attribute__((target("avx512f,avx512bw,avx512vl,avx2,popcnt"))) size_t silneBodyAVX512(const uint8_t* amp, size_t b0,
                                                                                      size_t b1, uint8_t od,
                                                                                      uint32_t* out) {
    size_t m = 0, j = b0;
    const __m512i dole = _mm512_set1_epi8(char(od)), nahore = _mm512_set1_epi8(100);
    const __m512i poradi = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (; j + 64 <= b1; j += 64) {
        const __m512i a = _mm512_loadu_si512(amp + j);
        const uint64_t maska = _mm512_mask_cmple_epu8_mask(_mm512_cmpge_epu8_mask(a, dole), a, nahore);
        for (int q = 0; q < 4; ++q) {
            const __mmask16 m16 = __mmask16(maska >> (16 * q));
            const __m512i mista = _mm512_add_epi32(poradi, _mm512_set1_epi32(int(j + 16 * size_t(q))));
            _mm512_storeu_si512(out + m, _mm512_maskz_compress_epi32(m16, mista));
            m += size_t(__builtin_popcount(unsigned(m16)));
        }
    }
    return m + silneBodyPoJednom(amp, j, b1, od, out + m);
}
#endif

size_t silneBody(const uint8_t* amp, size_t b0, size_t b1, uint8_t od, uint32_t* out, int vektory) {
#ifdef AZ_VEKTOROVE
    if (vektory >= int(VektoryAZ::AVX512)) return silneBodyAVX512(amp, b0, b1, od, out);
    if (vektory >= int(VektoryAZ::AVX2)) return silneBodyAVX2(amp, b0, b1, od, out);
#else
    (void)vektory;
#endif
    return silneBodyPoJednom(amp, b0, b1, od, out);
}

// Pairs ordered by their keys (below 2^44, no two alike): a radix sort, 11 bits a
// round, skipping the rounds whose digit every key shares.
void seradPodleKlice(std::vector<std::pair<uint64_t, uint32_t>>& a, std::vector<std::pair<uint64_t, uint32_t>>& pomocne,
                     std::vector<uint32_t>& cetnosti) {
    if (a.size() < 2) return;
    uint64_t ruzne = 0;
    for (const auto& p : a) ruzne |= p.first ^ a[0].first;
    pomocne.resize(a.size());
    for (int posun = 0; posun < 44; posun += 11) {
        if (!((ruzne >> posun) & 2047)) continue;
        cetnosti.assign(2049, 0);
        for (const auto& p : a) ++cetnosti[((p.first >> posun) & 2047) + 1];
        for (size_t b = 1; b <= 2048; ++b) cetnosti[b] += cetnosti[b - 1];
        for (const auto& p : a) pomocne[cetnosti[(p.first >> posun) & 2047]++] = p;
        a.swap(pomocne);
    }
}

// The growth's working memory, kept from run to run.
struct PametRustu {
    std::vector<MrizkaBunek::Slot> sloty;
    uint32_t beh = 0;
    std::vector<Kandidat> kandidati;
    std::vector<uint32_t> mista;
    std::vector<uint8_t> maxL;
    std::vector<uint32_t> hlava, konec, pocet, cetnosti;
    std::vector<std::pair<uint64_t, uint32_t>> poradi, poradi2;
    std::unique_ptr<DavkaBodu> davka = std::make_unique<DavkaBodu>();
};

// Growth on the cell grid. Every point joins the indication of its own cell, so an
// indication is exactly the points of one cell: its highest level, the points of that
// level in storage order, and the box of all its points (rounding to whole millimetres
// keeps order, so the box of rounded positions is the rounded box). The list is ordered
// as the cells were founded when the points are taken level by level from the start
// level up, each level in storage order: by the cell's lowest level, then by the first
// point of that level.
bool rust(const Peak_Channels_rec& tk, const ParametryAZ& p, Seznam& s, PametRustu& m,
          const std::atomic<bool>* zrusit) {
    s.ind.clear();
    s.uzly.clear();
    const int32_t start = std::max<int32_t>(p.startUroven, 0);
    if (start > 100) return true;
    const size_t n = std::min({size_t(tk.Suma_chanel_All), tk.RE_Amplitude.size(), tk.RE_Position.size()});
    const float xlo = float((long double)tk.aMinX + p.objem[0]), xhi = float((long double)tk.aMaxX - p.objem[1]);
    const float ylo = float((long double)tk.aMinY + p.objem[2]), yhi = float((long double)tk.aMaxY - p.objem[3]);
    const float zlo = float((long double)tk.aMinZ + p.objem[4]), zhi = float((long double)tk.aMaxZ - p.objem[5]);
    if (!(xlo <= xhi && ylo <= yhi && zlo <= zhi)) return true;
    const OsaAZ ox(xlo, p.cX), oy(ylo, p.cY), oz(zlo, p.cZ);

    std::vector<Kandidat>& kandidati = m.kandidati;
    size_t pocetKand = 0;
    MrizkaBunek mrizka(m.sloty, m.mista, m.beh);
    const uint8_t* amp = tk.RE_Amplitude.data();
    const Position* pos = tk.RE_Position.data();
    const uint8_t od = uint8_t(start);

    // Batch by batch: the strong points' indices (a pass over the amplitudes), their
    // cells and positions, then the cells' slots, each asked for a few points ahead
    // (asked for all at once, they crowd out each other and the positions). The strong
    // points of the next batch are known by then, and their positions are asked for
    // a few at a time during the slot loop: only the lines that hold them are read,
    // and the requests never pile up at once. The amplitudes of the batch after next
    // are asked for alike (the processor's own fetching does not keep up with a pass
    // that reads 2 kB and then pauses).
    constexpr size_t kDavka = DavkaBodu::kDavka;
    std::vector<uint32_t> silne(kDavka), dalsi(kDavka);
    DavkaBodu& d = *m.davka;
    const ObjemAZ objem{xlo, xhi, ylo, yhi, zlo, zhi, ox, oy, oz};
    const int vektory = g_vektory.load(std::memory_order_relaxed);
    const auto sken = [&](size_t b0, std::vector<uint32_t>& out) {
        return silneBody(amp, b0, std::min(n, b0 + kDavka), od, out.data(), vektory);
    };
    size_t mDalsi = n > 0 ? sken(0, dalsi) : 0;
    for (size_t b0 = 0; b0 < n; b0 += kDavka) {
        if ((b0 & 0xFFFFF) == 0 && zrusit && zrusit->load(std::memory_order_relaxed)) return false;
        silne.swap(dalsi);
        const size_t m = mDalsi;
        mDalsi = b0 + kDavka < n ? sken(b0 + kDavka, dalsi) : 0;
        const size_t k = klice(silne.data(), m, pos, objem, d, vektory);
        // Room for every point of the batch to found a cell and to be a candidate, so
        // that the slot loop checks neither.
        mrizka.mistoPro(k);
        if (kandidati.size() < pocetKand + k) kandidati.resize(std::max(2 * kandidati.size(), pocetKand + k));
        Kandidat* const kand = kandidati.data();
        constexpr size_t kPredem = 32;
        for (size_t i = 0; i < std::min(k, kPredem); ++i) mrizka.predem(d.h[i]);
        // The next batch's positions asked for, two points a step (a position may
        // span two lines).
        const uint32_t* const dj = dalsi.data();
        size_t pozadano = 0;
        const auto pozadej = [&](size_t q) __attribute__((always_inline)) {
            const char* c = reinterpret_cast<const char*>(pos + dj[q]);
            __builtin_prefetch(c), __builtin_prefetch(c + sizeof(Position) - 1);
        };
        // The amplitudes of the batch after next, a line a step.
        const size_t a0 = std::min(n, b0 + 2 * kDavka), a1 = std::min(n, b0 + 3 * kDavka);
        const size_t linek = (a1 - a0 + 63) / 64;
        const uint8_t* const ampDale = amp + a0;
        size_t aPozadano = 0;
        // The pages of the positions three batches ahead, a line of each: the address
        // translations are then at hand when the positions are asked for (a dozen new
        // pages looked up at once stall the requests).
        const size_t p0 = std::min(n, b0 + 3 * kDavka), p1 = std::min(n, b0 + 4 * kDavka);
        const size_t bajtu = (p1 - p0) * sizeof(Position);
        const size_t stranek = bajtu ? bajtu / 4096 + 1 : 0;
        const char* const posDale = reinterpret_cast<const char*>(pos + p0);
        const auto stranka = [&](size_t q) __attribute__((always_inline)) {
            __builtin_prefetch(posDale + std::min(4096 * q, bajtu - 1));
        };
        for (size_t i = 0; i < k; ++i) {
            if (pozadano + 2 <= mDalsi) pozadej(pozadano), pozadej(pozadano + 1), pozadano += 2;
            if (aPozadano < linek) __builtin_prefetch(ampDale + 64 * aPozadano++);
            if (i < stranek) stranka(i);
            if (i + kPredem < k) mrizka.predem(d.h[i + kPredem]);
            const uint32_t j = d.j[i];
            const uint8_t L = amp[j];
            const MrizkaBunek::Ctyri bod = {d.fx[i], d.fy[i], d.fz[i], 0.0f};
            bool nova = false;
            MrizkaBunek::Slot& c = mrizka.najdi(d.x[i], d.y[i], d.z[i], d.h[i], nova);
            if (nova) {
                c.dolni = bod, c.horni = -bod;
                c.prvni = j;
                c.minL = c.maxL = L;
                kand[pocetKand++] = {j, c.cislo, d.sx[i], d.sy[i], d.sz[i], L};
                continue;
            }
            if (L < c.minL) c.minL = L, c.prvni = j;
            if (L >= c.maxL) {
                c.maxL = L;
                kand[pocetKand++] = {j, c.cislo, d.sx[i], d.sy[i], d.sz[i], L};
            }
            c.dolni = MrizkaBunek::mensi(c.dolni, bod), c.horni = MrizkaBunek::mensi(c.horni, -bod);
        }
        for (; pozadano < mDalsi; ++pozadano) pozadej(pozadano);
        for (; aPozadano < linek; ++aPozadano) __builtin_prefetch(ampDale + 64 * aPozadano);
        for (size_t q = k; q < stranek; ++q) stranka(q);
    }
    if (zrusit && zrusit->load()) return false;
    kandidati.resize(pocetKand);

    // The maximum points of each cell, chained in storage order.
    const uint32_t bunek = uint32_t(mrizka.pocet());
    std::vector<std::pair<uint64_t, uint32_t>>& poradi = m.poradi;
    poradi.resize(bunek);
    m.maxL.resize(bunek);
    for (uint32_t v = 0; v < bunek; ++v) {
        const MrizkaBunek::Slot& c = mrizka.bunka(v);
        m.maxL[v] = c.maxL;
        poradi[v] = {(uint64_t(c.minL) << 32) | c.prvni, v};
    }
    std::vector<uint32_t>&hlava = m.hlava, &konec = m.konec, &pocet = m.pocet;
    hlava.assign(bunek, UINT32_MAX);
    konec.assign(bunek, UINT32_MAX);
    pocet.assign(bunek, 0);
    for (const Kandidat& k : kandidati) {
        if (k.L != m.maxL[k.bunka]) continue;
        const uint32_t u = uint32_t(s.uzly.size());
        s.uzly.push_back({{k.j, k.x, k.y, k.z}, UINT32_MAX});
        if (hlava[k.bunka] == UINT32_MAX)
            hlava[k.bunka] = u;
        else
            s.uzly[konec[k.bunka]].dalsi = u;
        konec[k.bunka] = u;
        ++pocet[k.bunka];
    }

    seradPodleKlice(poradi, m.poradi2, m.cetnosti);
    s.ind.reserve(bunek);
    for (const auto& [klic, v] : poradi) {
        const MrizkaBunek::Slot& c = mrizka.bunka(v);
        // A zero upper bound comes back without sign.
        s.ind.push_back({c.dolni[0], -c.horni[0] + 0.0f, c.dolni[1], -c.horni[1] + 0.0f, c.dolni[2], -c.horni[2] + 0.0f,
                         hlava[v], konec[v], pocet[v], c.maxL});
    }
    mrizka.uvolniPrebytek();
    return true;
}

// Index of the boxes of one pass: each box filed once, under the bucket of its lowest
// corner, on a grid of at most about two buckets per box. A bucket is at least as wide
// as a box plus the reach, so a query looks at a few buckets; the rare boxes much
// wider than the reach are kept apart and tried by every query.
class IndexBoxu {
public:
    void postav(const std::vector<Ind>& l, int32_t cX, int32_t cY, int32_t cZ) {
        velke_.clear();
        const double c[3] = {double(cX), double(cY), double(cZ)};
        const auto velky = [&](const Ind& k) {
            return double(k.X2) - k.X1 > 16 * c[0] || double(k.Y2) - k.Y1 > 16 * c[1] || double(k.Z2) - k.Z1 > 16 * c[2];
        };
        double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        double w[3] = {0, 0, 0};
        for (const Ind& k : l) {
            if (velky(k)) continue;
            const double r[3] = {k.X1, k.Y1, k.Z1}, e[3] = {double(k.X2) - k.X1, double(k.Y2) - k.Y1, double(k.Z2) - k.Z1};
            for (int o = 0; o < 3; ++o) lo[o] = std::min(lo[o], r[o]), hi[o] = std::max(hi[o], r[o]), w[o] = std::max(w[o], e[o]);
        }
        if (!(lo[0] <= hi[0])) std::fill(lo, lo + 3, 0.0), std::fill(hi, hi + 3, 0.0);
        double s[3];
        for (int o = 0; o < 3; ++o) {
            w_[o] = w[o];
            s[o] = std::max(2 * c[o], w[o] + c[o]) / 2;
        }
        const double rozpocet = 2.0 * double(l.size()) + 64;
        for (;;) {
            double celkem = 1;
            for (int o = 0; o < 3; ++o) {
                o_[o] = lo[o];
                s_[o] = s[o];
                n_[o] = std::floor((hi[o] - lo[o]) / s[o]) + 1;
                celkem *= n_[o];
            }
            if (celkem <= rozpocet) break;
            const double f = std::max(std::cbrt(celkem / rozpocet), 1.01);
            for (double& v : s) v *= f;
        }
        for (int o = 0; o < 3; ++o) inv_[o] = 1 / s_[o], ni_[o] = size_t(n_[o]);
        const size_t bucketu = size_t(n_[0] * n_[1] * n_[2]);
        zacatky_.assign(bucketu + 1, 0);
        bucket_.resize(l.size());
        pozice_.resize(l.size());
        for (uint32_t i = 0; i < l.size(); ++i) {
            if (velky(l[i])) {
                const Ind& k = l[i];
                pozice_[i] = uint32_t(velke_.size());
                velke_.push_back({k.X1, k.X2, k.Y1, k.Y2, k.Z1, k.Z2, i});
                bucket_[i] = UINT32_MAX;
                continue;
            }
            int64_t x, y, z, x1, y1, z1;
            osa(l[i].X1, l[i].X1, 0, x, x1);
            osa(l[i].Y1, l[i].Y1, 1, y, y1);
            osa(l[i].Z1, l[i].Z1, 2, z, z1);
            bucket_[i] = uint32_t(index(x, y, z));
            ++zacatky_[bucket_[i] + 1];
        }
        for (size_t b = 1; b <= bucketu; ++b) zacatky_[b] += zacatky_[b - 1];
        polozky_.resize(zacatky_[bucketu]);
        kam_.assign(zacatky_.begin(), zacatky_.end() - 1);
        for (uint32_t i = 0; i < l.size(); ++i)
            if (bucket_[i] != UINT32_MAX) {
                const Ind& k = l[i];
                pozice_[i] = kam_[bucket_[i]]++;
                polozky_[pozice_[i]] = {k.X1, k.X2, k.Y1, k.Y2, k.Z1, k.Z2, i};
            }
    }
    // A box as filed: its bounds beside its number, so that a query reads its
    // candidates in a row.
    struct Box {
        float X1, X2, Y1, Y2, Z1, Z2;
        uint32_t i;
    };
    // f(box) for every box in the order they are filed: the wide ones, then bucket by
    // bucket (neighbours in space one after another).
    template <typename F>
    void kazdyPodany(F&& f) const {
        for (const Box& b : velke_) f(b);
        for (const Box& b : polozky_) f(b);
    }
    // Calls f(box) for every box that may touch box k grown by the reach (and some
    // that do not); each box once.
    template <typename F>
    __attribute__((always_inline)) void kandidati(const Ind& k, int32_t cX, int32_t cY, int32_t cZ, F&& f) const {
        for (const Box& b : velke_) f(b);
        int64_t x0, x1, y0, y1, z0, z1;
        rozsahy(k, cX, cY, cZ, x0, x1, y0, y1, z0, z1);
        if (x0 > x1 || y0 > y1 || z0 > z1) return;
        for (int64_t z = z0; z <= z1; ++z)
            for (int64_t y = y0; y <= y1; ++y) radek(z, y, x0, x1, f);
    }
    // As kandidati for box a of the indexed list, but only the boxes filed after it:
    // the buckets after its own (buckets in order of Z, Y, X), the boxes after it in
    // its own bucket, and, for a wide box, the wide ones after it (a wide box meets the
    // others from their side). Every pair that may touch is met once, from its first
    // box, and the rows before a's own are not read at all.
    template <typename K, typename F>
    __attribute__((always_inline)) void pozdejsi(uint32_t a, const K& k, int32_t cX, int32_t cY, int32_t cZ,
                                                 F&& f) const {
        const uint32_t ba = bucket_[a];
        if (ba == UINT32_MAX) {
            for (size_t v = size_t(pozice_[a]) + 1; v < velke_.size(); ++v) f(velke_[v]);
            return;
        }
        for (const Box& b : velke_) f(b);
        int64_t x0, x1, y0, y1, z0, z1;
        rozsahy(k, cX, cY, cZ, x0, x1, y0, y1, z0, z1);
        const size_t nx = ni_[0], nxy = nx * ni_[1];
        const int64_t bz = int64_t(ba / nxy), by = int64_t(ba % nxy / nx);
        // Its own row from the box after it on.
        const Box* b = polozky_.data() + pozice_[a] + 1;
        const Box* e = polozky_.data() + zacatky_[size_t(bz) * nxy + size_t(by) * nx + size_t(std::max<int64_t>(x1, int64_t(ba % nx))) + 1];
        for (; b < e; ++b) f(*b);
        if (x0 > x1) return;
        for (int64_t z = std::max(z0, bz); z <= z1; ++z)
            for (int64_t y = z == bz ? std::max(y0, by + 1) : y0; y <= y1; ++y) radek(z, y, x0, x1, f);
    }

private:
    // f(box) for the boxes of buckets x0..x1 of row (y, z).
    template <typename F>
    __attribute__((always_inline)) void radek(int64_t z, int64_t y, int64_t x0, int64_t x1, F& f) const {
        const size_t r = (size_t(z) * ni_[1] + size_t(y)) * ni_[0];
        const Box* b = polozky_.data() + zacatky_[r + size_t(x0)];
        const Box* const e = polozky_.data() + zacatky_[r + size_t(x1) + 1];
        for (; b != e; ++b) f(*b);
    }
    // The buckets of the lowest corners that can reach k, a hair wider than that, so
    // that rounding never drops a box at the edge.
    template <typename K>
    void rozsahy(const K& k, int32_t cX, int32_t cY, int32_t cZ, int64_t& x0, int64_t& x1, int64_t& y0, int64_t& y1,
                 int64_t& z0, int64_t& z1) const {
        const auto rozsah = [&](double a1, double a2, int32_t c, int o, int64_t& i0, int64_t& i1) {
            double u = a1 - c - w_[o], v = a2 + c;
            u -= std::fabs(u) * 1e-9 + 1e-9;
            v += std::fabs(v) * 1e-9 + 1e-9;
            osa(u, v, o, i0, i1);
        };
        rozsah(k.X1, k.X2, cX, 0, x0, x1);
        rozsah(k.Y1, k.Y2, cY, 1, y0, y1);
        rozsah(k.Z1, k.Z2, cZ, 2, z0, z1);
    }
    // Buckets covering [a, b] along axis o, clipped to the grid. Worked with the
    // reciprocal: rounding keeps the order, so a box whose corner lies in [a, b] is
    // filed in one of these buckets all the same.
    void osa(double a, double b, int o, int64_t& i0, int64_t& i1) const {
        const double u = std::floor((a - o_[o]) * inv_[o]), v = std::floor((b - o_[o]) * inv_[o]);
        i0 = int64_t(std::clamp(u, 0.0, n_[o]));
        i1 = int64_t(std::clamp(v, -1.0, n_[o] - 1));
    }
    size_t index(int64_t x, int64_t y, int64_t z) const {
        return (size_t(z) * ni_[1] + size_t(y)) * ni_[0] + size_t(x);
    }
    double o_[3] = {}, s_[3] = {1, 1, 1}, n_[3] = {1, 1, 1}, w_[3] = {}, inv_[3] = {1, 1, 1};
    size_t ni_[3] = {1, 1, 1};
    std::vector<uint32_t> zacatky_, kam_, bucket_, pozice_;
    std::vector<Box> polozky_, velke_;
};

// The working state of the merging passes.
struct Slucovani {
    IndexBoxu index;
    std::vector<Ind> nova;
    std::vector<uint8_t> volny, zmena, novaZmena;
    std::vector<std::pair<uint32_t, uint32_t>> dvojice;
    std::vector<uint32_t> zacatky, kam, partneri;
};

// One merging pass: every indication joins the first free later one whose box comes
// within the reach (every earlier one is already taken). `sl.zmena` marks the
// indications made or grown by the previous pass (all of them before the first): two
// that both stayed as they were did not touch then and do not touch now, so only the
// pairs with a changed indication are looked for, all before the pass.
bool pruchod(std::vector<Ind>& seznam, std::vector<Uzel>& uzly, int32_t cX, int32_t cY, int32_t cZ, Slucovani& sl) {
    const std::vector<Ind>& l = seznam;
    const uint32_t n = uint32_t(l.size());
    if (n < 2) return false;
    // Without the previous pass's marks every indication counts as changed (always
    // right, only slower).
    if (sl.zmena.size() != n) sl.zmena.assign(n, 1);
    sl.index.postav(l, cX, cY, cZ);
    // Every touching pair (a, b), a < b, with a changed member. Written without
    // branches: a candidate is written down always and kept when it counts.
    sl.dvojice.clear();
    size_t d = 0;
    for (uint32_t c = 0; c < n; ++c) {
        if (!sl.zmena[c]) continue;
        const Ind& C = l[c];
        sl.index.kandidati(C, cX, cY, cZ, [&](const IndexBoxu::Box& b) __attribute__((always_inline)) {
            if (d == sl.dvojice.size()) sl.dvojice.resize(std::max<size_t>(1024, d * 2));
            const bool pozdeji = b.i > c;
            const bool drive = (b.i < c) & !sl.zmena[b.i];
            const int plati = (int(pozdeji) & int(dotyk(C, b, cX, cY, cZ))) | (int(drive) & int(dotyk(b, C, cX, cY, cZ)));
            sl.dvojice[d] = pozdeji ? std::pair{c, b.i} : std::pair{b.i, c};
            d += plati;
        });
    }
    sl.dvojice.resize(d);
    // The later partners of each indication, lowest first.
    sl.zacatky.assign(n + 1, 0);
    for (const auto& [a, b] : sl.dvojice) ++sl.zacatky[a + 1];
    for (uint32_t a = 0; a < n; ++a) sl.zacatky[a + 1] += sl.zacatky[a];
    sl.partneri.resize(sl.dvojice.size());
    sl.kam.assign(sl.zacatky.begin(), sl.zacatky.end() - 1);
    for (const auto& [a, b] : sl.dvojice) sl.partneri[sl.kam[a]++] = b;
    for (uint32_t a = 0; a < n; ++a) std::sort(sl.partneri.begin() + sl.zacatky[a], sl.partneri.begin() + sl.zacatky[a + 1]);

    sl.volny.assign(n, 1);
    sl.nova.clear();
    sl.nova.reserve(n);
    sl.novaZmena.clear();
    sl.novaZmena.reserve(n);
    bool spojeno = false;
    for (uint32_t a = 0; a < n; ++a) {
        if (!sl.volny[a]) continue;
        const Ind& A = l[a];
        uint32_t partner = UINT32_MAX;
        for (uint32_t e = sl.zacatky[a]; e < sl.zacatky[a + 1]; ++e)
            if (sl.volny[sl.partneri[e]]) {
                partner = sl.partneri[e];
                break;
            }
        sl.volny[a] = 0;
        if (partner == UINT32_MAX) {
            sl.nova.push_back(A);
            sl.novaZmena.push_back(0);
            continue;
        }
        sl.volny[partner] = 0;
        sl.nova.push_back(sjednot(A, l[partner], uzly));
        sl.novaZmena.push_back(1);
        spojeno = true;
    }
    seznam.swap(sl.nova);
    sl.zmena.swap(sl.novaZmena);
    return spojeno;
}

// Merging passes until one joins nothing, worked group by group. Two indications that
// touch at any stage end in one indication, and whatever order the joins take, the
// indications at the end are the same: the finest grouping whose group boxes do not
// touch (a join within a group only grows boxes inside that group's box). So the groups
// are found first, by joining touching boxes until none touch. A pass then never pairs
// indications of two groups, so each group runs its passes alone, in list order, and
// the merged indication of a group takes its first member's place. The passes decide
// only the order of the maximum points: a group whose maximum one member holds alone
// ends with that member's points, and needs no passes at all. The boxes hold whole
// millimetres, so the reach test is exact and symmetric.
struct PametSkupin {
    IndexBoxu index;
    Slucovani sl;
    std::vector<uint32_t> rodic, skupina, cislo, zacatky, kam, clenove, dotyky;
    std::vector<Ind> boxy, mistni, vysledek;
    std::vector<uint8_t> zmeneny, rostl;
};

uint32_t koren(std::vector<uint32_t>& rodic, uint32_t i) {
    while (rodic[i] != i) {
        rodic[i] = rodic[rodic[i]];
        i = rodic[i];
    }
    return i;
}

// The passes of one small group on its own (every pair tried; a group this small
// gains nothing from an index).
void pruchodyMale(std::vector<Ind>& l, std::vector<Uzel>& uzly, int32_t cX, int32_t cY, int32_t cZ,
                  std::vector<Ind>& nova) {
    for (bool spojeno = true; spojeno;) {
        spojeno = false;
        const size_t n = l.size();
        // The free indications as bits: the lowest is the next a, all others are later.
        uint64_t volne = n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
        nova.clear();
        while (volne) {
            const unsigned a = unsigned(__builtin_ctzll(volne));
            volne &= volne - 1;
            unsigned b = 64;
            for (uint64_t kandidati = volne; kandidati; kandidati &= kandidati - 1) {
                const unsigned t = unsigned(__builtin_ctzll(kandidati));
                if (dotyk(l[a], l[t], cX, cY, cZ)) {
                    b = t;
                    break;
                }
            }
            if (b == 64) {
                nova.push_back(l[a]);
                continue;
            }
            volne &= ~(uint64_t(1) << b);
            nova.push_back(sjednot(l[a], l[b], uzly));
            spojeno = true;
        }
        l.swap(nova);
    }
}

bool slucuj(Seznam& s, int32_t cX, int32_t cY, int32_t cZ, PametSkupin& m, const std::atomic<bool>* zrusit) {
    const std::vector<Ind>& l = s.ind;
    const uint32_t n = uint32_t(l.size());
    if (n < 2) return true;
    // The groups: touching boxes joined, round after round over the groups' boxes,
    // until no two touch.
    m.rodic.resize(n);
    for (uint32_t i = 0; i < n; ++i) m.rodic[i] = i;
    m.boxy.assign(l.begin(), l.end());
    m.cislo.resize(n);
    for (uint32_t i = 0; i < n; ++i) m.cislo[i] = i;  // the first member of each box's group
    m.zmeneny.assign(n, 0);
    for (bool prvni = true;; prvni = false) {
        if (zrusit && zrusit->load(std::memory_order_relaxed)) return false;
        m.index.postav(m.boxy, cX, cY, cZ);
        bool spojeno = false;
        // a joined with the touching boxes noted.
        const auto spoj = [&](uint32_t a, uint32_t pocet) __attribute__((always_inline)) {
            for (uint32_t t = 0; t < pocet; ++t) {
                const uint32_t ra = koren(m.rodic, m.cislo[a]), rb = koren(m.rodic, m.cislo[m.dotyky[t]]);
                if (ra == rb) continue;
                m.rodic[std::max(ra, rb)] = std::min(ra, rb);
                m.zmeneny[std::min(ra, rb)] = 1;
                spojeno = true;
            }
        };
        if (prvni) {
            // Every pair looked at once, from the box filed first. The boxes are taken
            // as filed, so that one query's buckets are near the last one's (which box
            // meets a pair first does not matter to the groups).
            m.index.kazdyPodany([&](const IndexBoxu::Box& A) {
                // The touching later boxes noted without a branch (whether a candidate
                // touches is a coin toss the processor cannot learn), then joined.
                uint32_t pocet = 0;
                m.index.pozdejsi(A.i, A, cX, cY, cZ, [&](const IndexBoxu::Box& b) __attribute__((always_inline)) {
                    if (pocet == m.dotyky.size()) m.dotyky.resize(2 * pocet + 64);
                    m.dotyky[pocet] = b.i;
                    pocet += dotyk(A, b, cX, cY, cZ);
                });
                spoj(A.i, pocet);
            });
        } else {
            // Two boxes that both stayed as they were did not touch before and do not
            // now: only the boxes grown by the last round look, at every box.
            for (uint32_t a = 0; a < m.boxy.size(); ++a) {
                if (!m.rostl[a]) continue;
                const Ind& A = m.boxy[a];
                uint32_t pocet = 0;
                m.index.kandidati(A, cX, cY, cZ, [&](const IndexBoxu::Box& b) __attribute__((always_inline)) {
                    if (pocet == m.dotyky.size()) m.dotyky.resize(2 * pocet + 64);
                    m.dotyky[pocet] = b.i;
                    pocet += (b.i != a) & dotyk(A, b, cX, cY, cZ);
                });
                spoj(a, pocet);
            }
        }
        if (!spojeno) break;
        // The boxes of the groups as they now stand, each under its first member.
        // Worked from the last round's boxes, in place: a group's place is never
        // after the places of the boxes it takes in.
        uint32_t k = 0;
        m.skupina.assign(n, UINT32_MAX);
        m.rostl.resize(n);
        for (uint32_t b = 0; b < m.boxy.size(); ++b) {
            const uint32_t r = koren(m.rodic, m.cislo[b]);
            if (m.skupina[r] == UINT32_MAX) {
                m.skupina[r] = k;
                m.cislo[k] = r;
                m.rostl[k] = m.zmeneny[r];
                m.zmeneny[r] = 0;
                m.boxy[k++] = m.boxy[b];
                continue;
            }
            obal(m.boxy[m.skupina[r]], m.boxy[b]);
        }
        m.boxy.resize(k);
    }

    // The members of each group in list order; groups numbered by their first member.
    uint32_t g = 0;
    m.skupina.assign(n, UINT32_MAX);
    m.zacatky.assign(n + 1, 0);
    m.cislo.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = koren(m.rodic, i);
        if (m.skupina[r] == UINT32_MAX) m.skupina[r] = g++;
        m.cislo[i] = m.skupina[r];
        ++m.zacatky[m.cislo[i] + 1];
    }
    for (uint32_t i = 0; i < g; ++i) m.zacatky[i + 1] += m.zacatky[i];
    m.kam.assign(m.zacatky.begin(), m.zacatky.begin() + g);
    m.clenove.resize(n);
    for (uint32_t i = 0; i < n; ++i) m.clenove[m.kam[m.cislo[i]]++] = i;

    constexpr uint32_t kMala = 64;
    m.vysledek.clear();
    m.vysledek.reserve(g);
    for (uint32_t q = 0; q < g; ++q) {
        if ((q & 1023) == 0 && zrusit && zrusit->load(std::memory_order_relaxed)) return false;
        const uint32_t* c = m.clenove.data() + m.zacatky[q];
        const uint32_t k = m.zacatky[q + 1] - m.zacatky[q];
        if (k == 1) {
            m.vysledek.push_back(l[c[0]]);
            continue;
        }
        Ind u = l[c[0]];
        uint32_t drzitelu = 1;
        for (uint32_t i = 1; i < k; ++i) {
            const Ind& B = l[c[i]];
            if (B.max > u.max) {
                u.max = B.max, u.hlava = B.hlava, u.konec = B.konec, u.pocet = B.pocet;
                drzitelu = 1;
            } else if (B.max == u.max) {
                ++drzitelu;
            }
            obal(u, B);
        }
        if (drzitelu == 1) {
            m.vysledek.push_back(u);
            continue;
        }
        m.mistni.clear();
        for (uint32_t i = 0; i < k; ++i) m.mistni.push_back(l[c[i]]);
        if (k <= kMala) {
            pruchodyMale(m.mistni, s.uzly, cX, cY, cZ, m.boxy);
        } else {
            m.sl.zmena.clear();
            while (pruchod(m.mistni, s.uzly, cX, cY, cZ, m.sl))
                if (zrusit && zrusit->load(std::memory_order_relaxed)) return false;
        }
        m.vysledek.push_back(m.mistni.front());
    }
    s.ind.swap(m.vysledek);
    return true;
}

std::vector<Indikace_1_Rec> naVektor(const Seznam& s) {
    std::vector<Indikace_1_Rec> out;
    out.reserve(s.ind.size());
    for (const Ind& k : s.ind) {
        Indikace_1_Rec r;
        r.Max_Amp = k.max;
        r.P_Bodu_Max.reserve(k.pocet);
        for (uint32_t u = k.hlava, i = 0; i < k.pocet; u = s.uzly[u].dalsi, ++i) r.P_Bodu_Max.push_back(s.uzly[u].b);
        r.X1 = k.X1, r.X2 = k.X2, r.Y1 = k.Y1, r.Y2 = k.Y2, r.Z1 = k.Z1, r.Z2 = k.Z2;
        out.push_back(std::move(r));
    }
    return out;
}

Seznam zVektoru(const std::vector<Indikace_1_Rec>& l) {
    Seznam s;
    for (const Indikace_1_Rec& r : l) {
        Ind k{r.X1, r.X2, r.Y1, r.Y2, r.Z1, r.Z2, UINT32_MAX, UINT32_MAX, uint32_t(r.P_Bodu_Max.size()), r.Max_Amp};
        for (const P_Bodu_Rec& b : r.P_Bodu_Max) {
            const uint32_t u = uint32_t(s.uzly.size());
            s.uzly.push_back({b, UINT32_MAX});
            if (k.hlava == UINT32_MAX)
                k.hlava = u;
            else
                s.uzly[k.konec].dalsi = u;
            k.konec = u;
        }
        s.ind.push_back(k);
    }
    return s;
}

}  // namespace

VektoryAZ nastavVektoryAZ(VektoryAZ nejvyse) {
    g_vektory = std::min(int(nejvyse), nejsirsiVektory());
    return VektoryAZ(g_vektory.load());
}

int32_t bunkaAZ(double v, float lo, int32_t c) {
    int32_t k = 0;
    return bunka(v, OsaAZ(lo, c), k) ? k : INT32_MIN;
}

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
    Seznam s;
    PametRustu m;
    out.clear();
    if (!rust(tk, p, s, m, zrusit)) return false;
    out = naVektor(s);
    return true;
}

bool slucovaciPruchod(std::vector<Indikace_1_Rec>& list, int32_t cX, int32_t cY, int32_t cZ) {
    Seznam s = zVektoru(list);
    Slucovani sl;
    const bool spojeno = pruchod(s.ind, s.uzly, cX, cY, cZ, sl);
    list = naVektor(s);
    return spojeno;
}

namespace {
// The working memory of a run, kept for the next: a user locates takt after takt.
struct PametAZ {
    PametRustu rust;
    Seznam s;
    PametSkupin sk;
};
std::mutex g_pametZamek;
PametAZ g_pamet;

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
    // One run at a time uses the kept memory; another (a direct call while the worker
    // runs) works in its own.
    std::unique_lock<std::mutex> zamek(g_pametZamek, std::try_to_lock);
    PametAZ vlastni;
    PametAZ& m = zamek.owns_lock() ? g_pamet : vlastni;
    Seznam& s = m.s;
    if (!rust(tk, p, s, m.rust, zrusit)) return false;
    if (!slucuj(s, p.cX, p.cY, p.cZ, m.sk, zrusit)) return false;
    vysledky.clear();
    for (const Ind& k : s.ind) {
        if (k.max < p.hlasitOd) continue;
        AZ_Indikace_Rec r;
        r.AZ_Amp = k.max;
        r.AZ_N_Amp = uint16_t(std::min<size_t>(k.pocet, UINT16_MAX));
        r.AZ_P_Amp.reserve(k.pocet);
        for (uint32_t u = k.hlava, i = 0; i < k.pocet; u = s.uzly[u].dalsi, ++i) {
            const P_Bodu_Rec& b = s.uzly[u].b;
            r.AZ_P_Amp.push_back({b.C, b.X, b.Y, b.Z});
        }
        r.AZ_X1 = k.X1;
        r.AZ_X2 = k.X2;
        r.AZ_Y1 = k.Y1;
        r.AZ_Y2 = k.Y2;
        r.AZ_Z1 = k.Z1;
        r.AZ_Z2 = k.Z2;
        // A straight-beam probe cannot tell depth extent: the depth of the first
        // maximum.
        if (uhel == 0 && k.pocet > 0) r.AZ_Z1 = r.AZ_Z2 = s.uzly[k.hlava].b.Z;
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
    // A thread the system refuses to start never reports: the command would wait for ever.
    if (!g_vlakno->isRunning() && !g_vlakno->isFinished()) {
        g_vlakno.reset();
        g_bezi = false;
        throw RefusedError(kVlaknoNespusteno.arg(QStringLiteral("Automatické zaměření")));
    }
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
