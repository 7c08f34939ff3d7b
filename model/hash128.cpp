/*
 * Feeds bytes in pieces into an XXH3 state, or hashes one block in a single call, and turns both
 * results into canonical bytes, so equal content gives equal digests either way.
 */
#include "hash128.h"

#include <xxhash.h>

#include <new>

namespace {
QByteArray kanonicky(XXH128_hash_t h) {
    XXH128_canonical_t c;
    XXH128_canonicalFromHash(&c, h);
    return QByteArray(reinterpret_cast<const char*>(c.digest), int(sizeof c.digest));
}
}  // namespace

struct Hash128::Stav {
    XXH3_state_t* s = XXH3_createState();
    Stav() {
        if (!s) throw std::bad_alloc();
        // The library requires a reset before the first update of a state.
        XXH3_128bits_reset(s);
    }
    ~Stav() { XXH3_freeState(s); }
};

Hash128::Hash128() : stav_(std::make_unique<Stav>()) {}
Hash128::~Hash128() = default;

void Hash128::add(const char* p, size_t n) {
    if (n > 0) XXH3_128bits_update(stav_->s, p, n);
}

QByteArray Hash128::result() {
    const QByteArray d = kanonicky(XXH3_128bits_digest(stav_->s));
    XXH3_128bits_reset(stav_->s);
    return d;
}

QByteArray Hash128::hash(const char* p, size_t n) { return kanonicky(XXH3_128bits(p, n)); }
