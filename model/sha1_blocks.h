#pragma once
// SHA-1 for the whole-content hash of large files: with the processor's SHA instructions
// where it has them (several times faster than the portable routine, which would double
// the time of a large import), else through QCryptographicHash. The same digest either way.
#include <QByteArray>
#include <QCryptographicHash>
#include <cstddef>
#include <cstdint>
#include <optional>

class Sha1 {
public:
    Sha1();
    void add(const char* p, size_t n);
    QByteArray result();  // the digest; the object starts again
    static QByteArray hash(const char* p, size_t n);
    // Whether the processor's instructions are used (tests run both roads).
    static bool accelerated();
    static void forcePortable(bool on);

private:
    void reset();
    std::optional<QCryptographicHash> portable_;
    uint32_t state_[5];
    unsigned char buf_[64];
    size_t bufLen_ = 0;
    uint64_t total_ = 0;
};
