// The whole-content hash of a file built while a reader reads it: whatever the pieces,
// their order and their threads, it is the hash the whole file read from disk gives, and
// a byte never given leaves no hash at all. The expected hashes were worked out outside
// the program: SHA-1 over the SHA-1s of the file's 1 MiB blocks.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "binary_io.h"
#include "file_stamp.h"
#include "sha1_blocks.h"

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

// 2.5 MiB and 3 bytes: two whole blocks and a short one. Byte i is (7i + i/4096) mod 256.
QByteArray vzorek() {
    QByteArray b(2 * kMiB + kMiB / 2 + 3, Qt::Uninitialized);
    for (qint64 i = 0; i < b.size(); ++i) b[i] = char(uint8_t(i * 7 + (i >> 12)));
    return b;
}
const std::string kHashVzorku = "4a24986c89a80044bde0176b712acd36e8bdccd1";

// Gives the bytes [od, po) as one run in pieces of `kus` bytes.
void behem(ContentHash& h, const QByteArray& b, qint64 od, qint64 po, qint64 kus) {
    ContentHash::Run r(h, od, po);
    for (qint64 p = od; p < po; p += kus) r.add(b.constData() + p, std::min(kus, po - p));
}

void naVlaknech(const std::vector<std::function<void()>>& prace) {
    std::vector<std::thread> t;
    for (const auto& p : prace) t.emplace_back(p);
    for (auto& x : t) x.join();
}

struct Podani {
    const char* jak;
    std::function<void(ContentHash&, const QByteArray&)> dej;
};

TEST(ContentHash, IsTheHashOfTheWholeFileHoweverItsBytesCome) {
    const QByteArray b = vzorek();
    const qint64 n = b.size();
    const std::vector<Podani> podani = {
        {"all in memory", [](ContentHash& h, const QByteArray& b) { h.addMemory(0, b.constData(), b.size()); }},
        {"memory in three parts off the blocks, on three threads",
         [n](ContentHash& h, const QByteArray& b) {
             naVlaknech({[&] { h.addMemory(0, b.constData(), 300001); },
                         [&] { h.addMemory(300001, b.constData() + 300001, 1800000 - 300001); },
                         [&] { h.addMemory(1800000, b.constData() + 1800000, n - 1800000); }});
         }},
        {"runs in pieces of 4097 on threads, the last started first",
         [n](ContentHash& h, const QByteArray& b) {
             naVlaknech({[&] { behem(h, b, 2100000, n, 4097); }, [&] { behem(h, b, 700000, 2100000, 4097); },
                         [&] { behem(h, b, 0, 700000, 4097); }});
         }},
        {"runs that end on the blocks' edges",
         [n](ContentHash& h, const QByteArray& b) {
             behem(h, b, 2 * kMiB, n, 65536);
             behem(h, b, 0, kMiB, 65536);
             behem(h, b, kMiB, 2 * kMiB, 65536);
         }},
        {"a run of one byte inside a block, memory around it",
         [n](ContentHash& h, const QByteArray& b) {
             h.addMemory(0, b.constData(), 1000);
             behem(h, b, 1000, 1001, 1);
             h.addMemory(1001, b.constData() + 1001, n - 1001);
         }},
        {"a run across the two last blocks in one piece, memory before it",
         [n](ContentHash& h, const QByteArray& b) {
             behem(h, b, kMiB + 17, n, n);
             h.addMemory(0, b.constData(), kMiB + 17);
         }},
    };
    for (const Podani& p : podani) {
        SCOPED_TRACE(p.jak);
        ContentHash h(n);
        p.dej(h, b);
        EXPECT_TRUE(h.missing().empty());
        EXPECT_EQ(h.result().toHex().toStdString(), kHashVzorku);
    }
}

// The routines that hash a whole file from memory or from disk give the same hash, so the
// stamp of bytes read compares with a file hashed later.
TEST(ContentHash, EqualsTheHashOfTheFileOnDisk) {
    QTemporaryDir d;
    const QString cesta = d.filePath(QStringLiteral("vzorek.scn"));
    {
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(vzorek()), 2 * kMiB + kMiB / 2 + 3);
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 1), Qt::UTC),
                                  QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(fileStampNow(cesta).celyHash.toHex().toStdString(), kHashVzorku);
    EXPECT_EQ(fileStamp(cesta, vzorek()).celyHash.toHex().toStdString(), kHashVzorku);

    // The stamp of a file read whole: its size and time when it was opened.
    const FileBytes f(cesta);
    ContentHash h(qint64(f.fileSize()));
    const FileStamp s = stampOfRead(cesta, f, h);
    EXPECT_EQ(s.size, 2 * kMiB + kMiB / 2 + 3);
    EXPECT_EQ(s.zmenenoMs, 1714979281000);
    EXPECT_EQ(s.hashed, kMiB);
    EXPECT_EQ(s.hash.toHex().toStdString(), "b7b87c7c93cefff7cd74c1453212102213fb2d44");
    EXPECT_EQ(s.celyHash.toHex().toStdString(), kHashVzorku);
    EXPECT_EQ(stavSouboru(cesta, s), StavSouboru::Stejny);
}

TEST(ContentHash, SmallAndEmptyContents) {
    struct Pripad {
        QByteArray obsah;
        std::string hash;
    };
    for (const Pripad& p : {Pripad{QByteArray("0123456789"), "b6e7d9cb4385ca81e24ff70d5705954b78ad583b"},
                            Pripad{QByteArray(), "da39a3ee5e6b4b0d3255bfef95601890afd80709"}}) {
        SCOPED_TRACE(p.obsah.size());
        ContentHash h(p.obsah.size());
        h.addMemory(0, p.obsah.constData(), p.obsah.size());
        EXPECT_EQ(h.result().toHex().toStdString(), p.hash);
        EXPECT_EQ(fileStamp(QStringLiteral("/nonexistent/x"), p.obsah).celyHash.toHex().toStdString(), p.hash);
    }
}

// A byte nobody gave: the hash of a part is no hash of the file.
TEST(ContentHash, ABytePassedOverLeavesNoHash) {
    const QByteArray b = vzorek();
    const qint64 n = b.size();
    {
        ContentHash h(n);
        h.addMemory(0, b.constData(), 5000);
        h.addMemory(5001, b.constData() + 5001, n - 5001);
        ASSERT_EQ(h.missing().size(), 1u);
        EXPECT_EQ(h.missing()[0], (std::pair<qint64, qint64>(5000, 5001)));
        EXPECT_TRUE(h.result().isEmpty());
    }
    {
        // A run whose reader stopped short of its end.
        ContentHash h(n);
        h.addMemory(0, b.constData(), kMiB);
        behem(h, b, kMiB, n - 1, 4096);
        {
            ContentHash::Run r(h, n - 1, n);
        }
        EXPECT_TRUE(h.missing().empty());
        EXPECT_TRUE(h.result().isEmpty());
    }
    {
        // Bytes past a run's end are no part of it.
        ContentHash h(n);
        ContentHash::Run r(h, 0, 10);
        r.add(b.constData(), 20);
        EXPECT_EQ(r.position(), 10);
        h.addMemory(10, b.constData() + 10, n - 10);
        EXPECT_EQ(h.result().toHex().toStdString(), kHashVzorku);
    }
}

// The SHA-1 of the content hash, by the processor's instructions and by the portable
// routine: the digests of the standard's examples and of lengths about the padding's edges,
// given whole and in odd pieces.
TEST(ContentHash, Sha1OfBothRoads) {
    struct Pripad {
        QByteArray data;
        std::string hash;
    };
    auto vzor = [](int n) {
        QByteArray b(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i) b[i] = char(uint8_t(i * 31 + 7));
        return b;
    };
    const std::vector<Pripad> pripady = {
        {QByteArray(), "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {QByteArray("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {QByteArray(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {vzor(55), "749bbefb28edc4638b28b2b9a9e03ab9a4032b90"},
        {vzor(56), "a5b6e9c29d201c774753ff8e7fb64931656f5e63"},
        {vzor(63), "d1a454409359fc372b4d22b3cea6488d6ba1be00"},
        {vzor(64), "39a0d8b645ad85f1f976731ed112ac9455e28b78"},
        {vzor(65), "d0c96e18890114a14716e9686528d2e3fdba8d9e"},
        {vzor(119), "562ecf8a430f8e1056e3619bae33628e9a1d0a4e"},
        {vzor(120), "353f6d2bf0e91aa91b74a2e0b3f297510f7d825f"},
        {vzor(1000), "414475341017ec91703435a6f290324818f983e9"},
    };
    const bool ma = Sha1::accelerated();
    for (const bool prenosna : {false, true}) {
        if (!prenosna && !ma) continue;  // a processor without the instructions: the portable road only
        Sha1::forcePortable(prenosna);
        for (const Pripad& p : pripady) {
            SCOPED_TRACE(std::string(prenosna ? "portable, " : "instructions, ") + std::to_string(p.data.size()));
            EXPECT_EQ(Sha1::hash(p.data.constData(), size_t(p.data.size())).toHex().toStdString(), p.hash);
            Sha1 s;
            for (qsizetype i = 0, k = 1; i < p.data.size(); i += k, k = k * 3 % 97 + 1)
                s.add(p.data.constData() + i, size_t(std::min(k, p.data.size() - i)));
            EXPECT_EQ(s.result().toHex().toStdString(), p.hash);
        }
        // The whole-content hash, the same by either road.
        ContentHash h(vzorek().size());
        const QByteArray b = vzorek();
        behem(h, b, 0, b.size(), 10007);
        EXPECT_EQ(h.result().toHex().toStdString(), kHashVzorku);
    }
    Sha1::forcePortable(false);
}

}  // namespace
