// The open road and the PD search against folders and names that are not plain files:
// a named pipe must never hold the program (opening one for reading waits for a writer).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "HledejPDUnit.h"
#include "JeSouborMP.h"
#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"

namespace {

bool zapis(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool roura(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// Runs `f` on a thread and waits at most 5 s. A reader stuck in opening one of `roury`
// is released by opening the pipe for writing, so the test reports instead of hanging.
template <typename F>
auto bezZaseknuti(F f, const QStringList& roury, bool& zasekl) {
    auto v = std::async(std::launch::async, f);
    zasekl = v.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
    while (v.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        for (const QString& r : roury) {
            const int fd = ::open(QFile::encodeName(r).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    return v.get();
}

}  // namespace

TEST(OpenRoadReview, PdSearchPassesOverNamedPipes) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString slozka = d.path() + QLatin1Char('/');
    // A fixed-width PD file: its first four bytes are digits, so kind 1.
    ASSERT_TRUE(zapis(slozka + "PD1234.C", "1234 C 01.02.2020\r\n"));
    // Pipes whose names the search would test: "PD" first, and the extension ".xml".
    ASSERT_TRUE(roura(slozka + "PD9999.A"));
    ASSERT_TRUE(roura(slozka + "roura.xml"));

    bool zasekl = false;
    const VysledekHledaniPD v = bezZaseknuti(
        [&] { return Hledej_PD(slozka, QStringLiteral("PD1234.C"), QStringLiteral("1234.C")); },
        {slozka + "PD9999.A", slozka + "roura.xml"}, zasekl);
    EXPECT_FALSE(zasekl) << "the search waited on a named pipe";
    EXPECT_TRUE(v.prohledano);
    EXPECT_EQ(v.souboryTORV, QStringList{QStringLiteral("PD1234.C")});
    EXPECT_EQ(v.vybranyTORV, 0);
    EXPECT_TRUE(v.souboryPVZ.empty());
    EXPECT_TRUE(v.chyby.isEmpty()) << v.chyby.join(QLatin1Char('\n')).toStdString();
}

TEST(OpenRoadReview, KindTestOfANamedPipeFailsAtOnce) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString slozka = d.path() + QLatin1Char('/');
    ASSERT_TRUE(roura(slozka + "AB1234C.scn"));
    // A real MICROPLUS II file beside it still passes.
    ASSERT_TRUE(zapis(slozka + "AB1235C.scn", QByteArray("\xB5\x2B\x49\x49", 4) + QByteArray(60, '\0')));

    SOUB_MP.MP_Version = 1;
    SPUB_OBEC.CeleCesta = slozka;
    SPUB_OBEC.CeleJmeno = QStringLiteral("AB1234C.scn");
    bool zasekl = false;
    const bool je = bezZaseknuti([] { return JeSouborMP(); }, {slozka + "AB1234C.scn"}, zasekl);
    EXPECT_FALSE(zasekl) << "the kind test waited on a named pipe";
    EXPECT_FALSE(je);
    // No mark found: the kind of the last scan stays.
    EXPECT_EQ(SOUB_MP.MP_Version, 1);

    SPUB_OBEC.CeleJmeno = QStringLiteral("AB1235C.scn");
    EXPECT_TRUE(JeSouborMP());
    EXPECT_EQ(SOUB_MP.MP_Version, 2);

    // The open road asks the same of a drawing set or a geometry file before opening it.
    EXPECT_FALSE(jeBeznySoubor(slozka + "AB1234C.scn"));
    EXPECT_TRUE(jeBeznySoubor(slozka + "AB1235C.scn"));
    EXPECT_FALSE(jeBeznySoubor(d.path()));
    // A missing file is left to the open itself (which fails on it).
    EXPECT_TRUE(jeBeznySoubor(slozka + "nic.drw"));
    SPUB_OBEC = SPUB_OBEC_Rec{};
}
