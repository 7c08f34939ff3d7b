#pragma once
// XXH3-128 (libxxhash) for the stamps' hashes: they only tell whether bytes changed and are
// kept in memory, so a fast non-cryptographic hash serves, at memory speed on one core.
// The digest is 16 bytes, high half first, as `xxhsum -H2` prints it.
#include <QByteArray>
#include <cstddef>
#include <memory>

class Hash128 {
public:
    Hash128();
    ~Hash128();
    Hash128(const Hash128&) = delete;
    Hash128& operator=(const Hash128&) = delete;
    void add(const char* p, size_t n);
    QByteArray result();  // the digest; the object starts again
    static QByteArray hash(const char* p, size_t n);

private:
    struct Stav;
    std::unique_ptr<Stav> stav_;
};
