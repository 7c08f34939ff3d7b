// The whole-content hash of a file built while a reader reads it: whatever the pieces,
// their order and their threads, it is the hash the whole file read from disk gives, and
// a byte never given leaves no hash at all. The expected hashes were worked out outside
// the program with `xxhsum -H2`: XXH3-128 over the XXH3-128s of the file's 1 MiB blocks
// (each digest as xxhsum prints it, 16 bytes, high half first).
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
#include "hash128.h"

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

// 2.5 MiB and 3 bytes: two whole blocks and a short one, no two alike. Byte i is
// (7i + i/4099) mod 256.
QByteArray vzorek() {
    QByteArray b(2 * kMiB + kMiB / 2 + 3, Qt::Uninitialized);
    for (qint64 i = 0; i < b.size(); ++i) b[i] = char(uint8_t(i * 7 + i / 4099));
    return b;
}
// Its blocks: 069c8417eab51409011076babc87ef4e, 80ede28168c8d38e263b5ed6e9166c1b,
// 305a5d914ba8e3095c0c8f6b62e0d570; the hash of their 48 bytes:
const std::string kHashVzorku = "067423c2bbe1cd2fd97e089e77d4b67a";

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
    const FileBytes f(cesta, FileKind{});
    ContentHash h(qint64(f.fileSize()));
    const FileStamp s = stampOfRead(cesta, f, h);
    EXPECT_EQ(s.size, 2 * kMiB + kMiB / 2 + 3);
    EXPECT_EQ(s.zmenenoMs, 1714979281000);
    EXPECT_EQ(s.hashed, kMiB);
    EXPECT_EQ(s.hash.toHex().toStdString(), "069c8417eab51409011076babc87ef4e");  // the first block
    EXPECT_EQ(s.celyHash.toHex().toStdString(), kHashVzorku);
    EXPECT_EQ(stavSouboru(cesta, s), StavSouboru::Stejny);
}

TEST(ContentHash, SmallAndEmptyContents) {
    struct Pripad {
        QByteArray obsah;
        std::string hash;
    };
    // One block: the hash of its digest (e353667619ec664b49655fc9692165fb); none: the hash of
    // no bytes.
    for (const Pripad& p : {Pripad{QByteArray("0123456789"), "936cef00964b9979e56e012fba79b188"},
                            Pripad{QByteArray(), "99aa06d3014798d86001c324468d497f"}}) {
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

// XXH3-128 as the stamps use it: the digests `xxhsum -H2` gives for the usual examples and
// for lengths about the edges of the hash's own cases (3, 8, 16, 128, 240 bytes, its 1 KiB
// blocks), given whole and in odd pieces.
TEST(ContentHash, Hash128KnownAnswers) {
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
        {QByteArray(), "99aa06d3014798d86001c324468d497f"},
        {QByteArray("abc"), "06b05ab6733a618578af5f94892f3950"},
        {QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), "3d62d22a5169b016c0d894fd4828a1a7"},
        {QByteArray(1000000, 'a'), "a545df8e384a9579b1fd6fae5285c4eb"},
        {vzor(1), "495b62073ef70ca44c5cca45d0f4811f"},
        {vzor(3), "46f66cb93538156515f7093b173d005c"},
        {vzor(4), "7fefeeffb4d0eab3b987ca5d9241572a"},
        {vzor(8), "803c675a846cc6c256bb836ceb6d4baa"},
        {vzor(9), "d46556872d230f224376673580310154"},
        {vzor(16), "650fe308c566747df853dd94614dfa07"},
        {vzor(17), "18217300b5132d5a78c349fe81b2f26c"},
        {vzor(128), "b4f87b99d2db8a511e04fad9f0cacb4d"},
        {vzor(129), "6881633650cd8924c51bc887976aef63"},
        {vzor(240), "de57aab31e77a2ff93e173833f75ab66"},
        {vzor(241), "92b991a7192f3f080b3b630948ce4a00"},
        {vzor(1024), "4c17271c906df79223bc880ebf0d29c6"},
        {vzor(1025), "70a4eb1b9691d77fc09fdfbc398c7d82"},
        {vzor(100000), "8ce7a24d31cd94b1ccf90df7e7e37036"},
    };
    Hash128 s;  // used again after each result
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.data.size());
        EXPECT_EQ(Hash128::hash(p.data.constData(), size_t(p.data.size())).toHex().toStdString(), p.hash);
        for (qsizetype i = 0, k = 1; i < p.data.size(); i += k, k = k * 3 % 97 + 1)
            s.add(p.data.constData() + i, size_t(std::min(k, p.data.size() - i)));
        EXPECT_EQ(s.result().toHex().toStdString(), p.hash);
    }
}

}  // namespace
