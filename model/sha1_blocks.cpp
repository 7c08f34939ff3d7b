/*
 * Computes SHA-1 over one of two roads, picked in reset(): while portable_ is engaged, add() and
 * result() hand over to QCryptographicHash, otherwise komprimuj() advances the object's own state.
 * add() completes a partly filled block, compresses whole blocks straight from the caller's memory
 * and keeps the tail; result() pads through add() and starts again. forcePortable() reaches an
 * existing object only at its next reset().
 */
#include "sha1_blocks.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define VIDOMETR_SHA_NI 1
#endif

namespace {

std::atomic<bool> g_portable{false};

#ifdef VIDOMETR_SHA_NI
bool maInstrukce() {
    static const bool ma = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
        const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
        // The second query overwrites c, so the SSE bits had to be saved before it; bit 29 of b is
        // the SHA extension.
        return ssse3 && sse41 && (b & (1u << 29));
    }();
    return ma;
}

#define VIDOMETR_SHA_CIL __attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline

// Rounds 4I..4I+3 of one block, unrolled at compile time so that the words stay in registers.
template <int I>
VIDOMETR_SHA_CIL void kroky(__m128i& abcd, __m128i& ulozene, __m128i e0, __m128i (&w)[4], const unsigned char* p,
                            __m128i maska) {
    if constexpr (I < 4) w[I] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * I)), maska);
    __m128i e;
    if constexpr (I == 0) e = _mm_add_epi32(e0, w[0]);
    else e = _mm_sha1nexte_epu32(ulozene, w[I % 4]);
    ulozene = abcd;
    // Twenty groups of four rounds share four round functions: groups 0 to 4 take function 0,
    // group 19 takes 19 / 5 = 3.
    abcd = _mm_sha1rnds4_epu32(abcd, e, I / 5);
    // The schedule: word I+3 begun, I+2 mixed in, I+1 finished.
    if constexpr (I >= 1 && I <= 16) w[(I - 1) % 4] = _mm_sha1msg1_epu32(w[(I - 1) % 4], w[I % 4]);
    // For w[0]: begun at I = 1, mixed here at I = 2, finished at I = 3, then used for rounds 16 to
    // 19 at I = 4.
    if constexpr (I >= 2 && I <= 17) w[(I - 2) % 4] = _mm_xor_si128(w[(I - 2) % 4], w[I % 4]);
    if constexpr (I >= 3 && I <= 18) w[(I - 3) % 4] = _mm_sha1msg2_epu32(w[(I - 3) % 4], w[I % 4]);
    if constexpr (I < 19) kroky<I + 1>(abcd, ulozene, e0, w, p, maska);
}

// The compression of `n` blocks of 64 bytes into the state (A..E).
__attribute__((target("sha,sse4.1,ssse3"))) void komprimuj(uint32_t st[5], const unsigned char* p, size_t n) {
    // Reverses all 16 bytes: the big-endian words become native and the first lands in the top
    // lane, where the SHA instructions expect it.
    const __m128i maska = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(st)), 0x1B);
    __m128i e0 = _mm_set_epi32(int(st[4]), 0, 0, 0);
    for (; n > 0; --n, p += 64) {
        const __m128i abcdPred = abcd;
        __m128i w[4];
        __m128i ulozene = abcd;
        kroky<0>(abcd, ulozene, e0, w, p, maska);
        // Derives E from the state before the last four rounds and adds the block's starting E in
        // the same step.
        e0 = _mm_sha1nexte_epu32(ulozene, e0);
        abcd = _mm_add_epi32(abcd, abcdPred);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(st), _mm_shuffle_epi32(abcd, 0x1B));
    st[4] = uint32_t(_mm_extract_epi32(e0, 3));
}
#else
bool maInstrukce() { return false; }
void komprimuj(uint32_t*, const unsigned char*, size_t) {}
#endif

}  // namespace

bool Sha1::accelerated() { return maInstrukce() && !g_portable.load(); }
void Sha1::forcePortable(bool on) { g_portable = on; }

Sha1::Sha1() { reset(); }

void Sha1::reset() {
    if (!accelerated()) {
        if (portable_) portable_->reset();
        else portable_.emplace(QCryptographicHash::Sha1);
        return;
    }
    portable_.reset();
    const uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    std::memcpy(state_, h, sizeof h);
    bufLen_ = 0;
    total_ = 0;
}

void Sha1::add(const char* p, size_t n) {
    if (portable_) {
        portable_->addData(QByteArrayView(p, qsizetype(n)));
        return;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    total_ += n;
    if (bufLen_ > 0) {
        // With 60 bytes buffered and 100 arriving, 4 complete the block, 64 are then compressed
        // directly and 32 stay.
        const size_t k = std::min(n, 64 - bufLen_);
        std::memcpy(buf_ + bufLen_, b, k);
        bufLen_ += k;
        b += k;
        n -= k;
        if (bufLen_ < 64) return;
        komprimuj(state_, buf_, 1);
        bufLen_ = 0;
    }
    komprimuj(state_, b, n / 64);
    b += n / 64 * 64;
    n %= 64;
    std::memcpy(buf_, b, n);
    bufLen_ = n;
}

QByteArray Sha1::result() {
    if (portable_) {
        QByteArray r = portable_->result();
        portable_->reset();
        return r;
    }
    // Taken before the padding, since add() below raises total_ too.
    const uint64_t bity = total_ * 8;
    unsigned char konec[128] = {0x80};
    // Fills up to byte 56 of a block, leaving 8 for the length: 55 buffered bytes need 1, but 56
    // need 64 and spill into a second block.
    const size_t doplnek = (bufLen_ < 56 ? 56 : 120) - bufLen_;
    for (int i = 0; i < 8; ++i) konec[doplnek + size_t(i)] = static_cast<unsigned char>(bity >> (56 - 8 * i));
    add(reinterpret_cast<const char*>(konec), doplnek + 8);
    QByteArray r(20, Qt::Uninitialized);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) r[4 * i + j] = char(state_[i] >> (24 - 8 * j));
    reset();
    return r;
}

QByteArray Sha1::hash(const char* p, size_t n) {
    Sha1 s;
    s.add(p, n);
    return s.result();
}
