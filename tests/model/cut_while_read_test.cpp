// A file that another program cuts while the program reads it (a scan replaced on a shared
// folder, a copy over it) ends the read with the message of a cut file naming it, never
// with a signal; one changed while it is read is stamped as what was read. The change is
// made between two reads of the file: this test program puts its own pread() before the
// system's, which cuts or changes the file just before the read that reaches the given
// offset, so the moment is the same at every run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "CteMP1Unit.h"
#include "CteMP2Unit.h"
#include "CteVMUnit.h"
#include "JeSouborMP.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "file_stamp.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "ui_callbacks.h"

namespace {

// Armed: the next read of the file at or past `od` first cuts it to `na` bytes.
struct Rez {
    QByteArray cesta;
    off_t od = -1;
    off_t na = 0;
    int provedeno = 0;
} g_rez;

// Armed: called once before the first read at or past `od`, in place of a cut.
std::function<void()> g_zmena;

// Armed: called before every read, on the thread that reads.
std::function<void()> g_kazdeCteni;
std::mutex g_m;

void predCtenim(off_t kde) {
    if (g_kazdeCteni) g_kazdeCteni();
    std::lock_guard<std::mutex> l(g_m);
    if (g_rez.od < 0 || kde < g_rez.od) return;
    g_rez.od = -1;
    if (g_zmena) {
        g_zmena();
        ++g_rez.provedeno;
    } else if (::truncate(g_rez.cesta.constData(), g_rez.na) == 0) {
        ++g_rez.provedeno;
    }
}

using PreadFn = ssize_t (*)(int, void*, size_t, off_t);

}  // namespace

extern "C" ssize_t pread(int fd, void* buf, size_t n, off_t off) {
    static const auto system = reinterpret_cast<PreadFn>(::dlsym(RTLD_NEXT, "pread"));
    predCtenim(off);
    return system(fd, buf, n, off);
}

extern "C" ssize_t pread64(int fd, void* buf, size_t n, off_t off) {
    static const auto system = reinterpret_cast<PreadFn>(::dlsym(RTLD_NEXT, "pread64"));
    predCtenim(off);
    return system(fd, buf, n, off);
}

namespace {

class CutWhileRead : public ::testing::Test {
protected:
    void TearDown() override {
        g_rez = Rez{};
        g_zmena = nullptr;
        g_kazdeCteni = nullptr;
    }
    void rizni(const QString& cesta, off_t od, off_t na) {
        g_rez.cesta = QFile::encodeName(cesta);
        g_rez.od = od;
        g_rez.na = na;
        g_rez.provedeno = 0;
    }
    QTemporaryDir d_;
};

std::string zprava(const std::function<void()>& f) {
    try {
        f();
    } catch (const FileIoError& e) {
        return e.message().toStdString();
    }
    return "(read whole)";
}

// The reader of every outside file: a 20 MB file is read in blocks, and cut to 10 MB
// before the second one.
TEST_F(CutWhileRead, FileReaderSaysTheFileWasCut) {
    const QString cesta = d_.filePath(QStringLiteral("velky.scn"));
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray(20 << 20, 'x')), 20 << 20);
    f.close();

    rizni(cesta, 1, 10 << 20);
    EXPECT_EQ(zprava([&] { FileBytes b(cesta, FileKind{}); }),
              QStringLiteral("Soubor „%1“ nelze přečíst: během čtení skončil dřív, než měl (20971520 bajtů). "
                             "Jiný program jej mezitím zkrátil nebo nahradil.")
                  .arg(cesta)
                  .toStdString());
    EXPECT_EQ(g_rez.provedeno, 1);

    // Its first bytes only: what lies beyond them is not read, and a cut there is no matter.
    ASSERT_TRUE(f.resize(20 << 20));
    rizni(cesta, 1 << 20, 0);
    const FileBytes hlava(cesta, FileKind{}, 4096);
    EXPECT_EQ(hlava.size(), 4096u);
    EXPECT_EQ(hlava.fileSize(), size_t(20) << 20);
    EXPECT_EQ(g_rez.provedeno, 0);
}

// The MICROPLUS II import reads the peaks itself, in windows: a cut among them names the
// file too, and the data set is left as it was.
TEST_F(CutWhileRead, Mp2ImportSaysTheScanWasCut) {
    const QString cesta = d_.filePath(QStringLiteral("AB0002A.scn"));
    fx::mp2::SyntheticSpec s;
    s.rasters = 200;
    s.peaksPerRaster = 3000;  // 19.2 MB of peaks
    s.numTakts = 4;
    ASSERT_EQ(fx::mp2::writeSynthetic(cesta, s), 600000);
    const qint64 velikost = QFileInfo(cesta).size();

    rizni(cesta, 8 << 20, 6 << 20);
    VM_Rec vm;
    ScanImportDiagnostics diag;
    EXPECT_EQ(zprava([&] {
                  const auto f = mp2FileBytes(cesta);
                  importMP2(f->data(), f->size(), vm, diag, QStringLiteral("AB0002A.scn"), QString(), f->handle());
              }),
              QStringLiteral("Soubor „AB0002A.scn“ nelze přečíst: během čtení skončil dřív, než měl (%1 bajtů). "
                             "Jiný program jej mezitím zkrátil nebo nahradil.")
                  .arg(velikost)
                  .toStdString());
    EXPECT_EQ(g_rez.provedeno, 1);
    EXPECT_FALSE(vm.Offset8 && vm.Offset8->Data);
}


// A copy of the file at `cesta` with one byte changed, put in its place as a copying tool
// does (a new file renamed over the old): the reader's open file keeps the old bytes.
void nahradSeZmenou(const QString& cesta, qint64 kde) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray b = f.readAll();
    f.close();
    b[kde] = char(b[kde] ^ 0x55);
    const QString nova = cesta + QStringLiteral(".new");
    QFile n(nova);
    if (!n.open(QIODevice::WriteOnly) || n.write(b) != b.size()) return;
    n.close();
    std::rename(QFile::encodeName(nova).constData(), QFile::encodeName(cesta).constData());
}

// One byte changed in the file itself.
void zmenNaMiste(const QString& cesta, qint64 kde) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(kde)) return;
    char c = 0;
    f.getChar(&c);
    f.seek(kde);
    f.putChar(char(c ^ 0x55));
}

// A scan changed while its import reads it is stamped as the bytes the import read: "Přehled
// dat" then calls the file on disk changed, though its size, its first megabyte and (for a
// copy) its time are those of a file just written.
TEST_F(CutWhileRead, ScanChangedDuringItsImportIsNotTheOneRead) {
    struct Pripad {
        const char* jak;
        int verze;
        bool naMiste;  // the byte changed in the file itself, behind the read; else a copy put over it
    };
    for (const Pripad& p : {Pripad{"MICROPLUS I, a copy put over it", 1, false},
                            Pripad{"MICROPLUS II, a copy put over it", 2, false},
                            Pripad{"MICROPLUS I, a byte already read changed in place", 1, true}}) {
        SCOPED_TRACE(p.jak);
        const QString jmeno = p.verze == 1 ? QStringLiteral("AB0001A.mp") : QStringLiteral("AB0002A.scn");
        const QString cesta = d_.filePath(jmeno);
        if (p.verze == 1) {
            fx::mp1::SyntheticSpec s;
            s.numChannels = 4;
            s.lines = 800;
            s.groupsPerLine = 1000;
            s.peaksPerGroup = 4;
            ASSERT_GT(fx::mp1::writeSynthetic(cesta, s), 0);
        } else {
            fx::mp2::SyntheticSpec s;
            s.rasters = 200;
            s.peaksPerRaster = 3000;
            s.numTakts = 4;
            ASSERT_EQ(fx::mp2::writeSynthetic(cesta, s), 600000);
        }
        const qint64 velikost = QFileInfo(cesta).size();
        ASSERT_GT(velikost, qint64(14) << 20);
        {
            QFile f(cesta);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 1), Qt::UTC),
                                      QFileDevice::FileModificationTime));
        }
        const QString kopie = d_.filePath(QStringLiteral("puvodni"));
        QFile::remove(kopie);
        ASSERT_TRUE(QFile::copy(cesta, kopie));

        rizni(cesta, 12 << 20, 0);
        if (p.naMiste) g_zmena = [cesta] { zmenNaMiste(cesta, (2 << 20) + 5); };
        else g_zmena = [cesta] { nahradSeZmenou(cesta, (12 << 20) + 5); };
        if (VM_Data.empty()) VytvorVM();
        NulujVM(aktualniVM());
        SOUB_MP.CeleCesta = d_.path();
        SOUB_MP.CeleJmeno = jmeno;
        if (p.verze == 1) NactiMP1();
        else NactiMP2();
        EXPECT_EQ(g_rez.provedeno, 1);
        g_zmena = nullptr;
        ASSERT_EQ(QFileInfo(cesta).size(), velikost);

        // The stamp is of the bytes read, the file there now another.
        EXPECT_EQ(SOUB_MP.Precteno.celyHash, fileStampNow(kopie).celyHash);
        EXPECT_EQ(stavSouboru(cesta, SOUB_MP.Precteno), StavSouboru::Zmeneny);
        EXPECT_THROW(proverOtevrenySken(cesta, SOUB_MP.Precteno), FileIoError);
        // The bytes read put back: the open scan again.
        ASSERT_TRUE(QFile::remove(cesta));
        ASSERT_TRUE(QFile::copy(kopie, cesta));
        EXPECT_NO_THROW(proverOtevrenySken(cesta, SOUB_MP.Precteno));

        NulujVM(aktualniVM());
        SOUB_MP.Precteno = {};
        QFile::remove(cesta);
    }
}

// A MICROPLUS II scan is read twice: its peaks are counted, then stored. A peak moved to
// another takt in between (the file rewritten in place) would bring that takt more peaks than
// its arrays were made for: the import ends with the Czech message and the data set stays.
class ZmenaPredUlozenim : public RecordingUi {
public:
    void progressText(const QString& text) override {
        RecordingUi::progressText(text);
        if (text.startsWith(QStringLiteral("Uložení dat")) && zmena) {
            zmena();
            zmena = nullptr;
        }
    }
    std::function<void()> zmena;
};

TEST_F(CutWhileRead, PeaksMovedBetweenCountingAndStoringEndTheImport) {
    const QString jmeno = QStringLiteral("AB0004A.scn");
    const QString cesta = d_.filePath(jmeno);
    fx::mp2::SyntheticSpec s;
    s.rasters = 200;
    s.peaksPerRaster = 1000;
    s.numTakts = 4;
    ASSERT_EQ(fx::mp2::writeSynthetic(cesta, s), 200000);
    // Section 20 ends the file: 200 rasters of a 4-byte count and 1000 entries of 32 bytes.
    const qint64 prvni = QFileInfo(cesta).size() - 200 * (4 + 1000 * 32) + 4;
    {
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly) && f.seek(prvni));
        char c = 0;
        ASSERT_TRUE(f.getChar(&c));
        ASSERT_EQ(c, 1);  // the first peak is takt 1's
    }
    ZmenaPredUlozenim u;
    u.zmena = [cesta, prvni] {
        QFile f(cesta);
        if (f.open(QIODevice::ReadWrite) && f.seek(prvni)) f.putChar(2);
    };
    setUi(&u);
    VM_Rec vm;
    ScanImportDiagnostics diag;
    const std::string m = zprava([&] {
        const auto f = mp2FileBytes(cesta);
        importMP2(f->data(), f->size(), vm, diag, jmeno, QString(), f->handle());
    });
    setUi(nullptr);
    EXPECT_FALSE(u.zmena) << "the file was not changed between the passes";
    EXPECT_EQ(m, QStringLiteral("Soubor „%1“ nelze přečíst: během čtení se změnil. Jiný program jej mezitím přepsal.")
                     .arg(jmeno)
                     .toStdString());
    EXPECT_FALSE(vm.Offset8 && vm.Offset8->Data);
}

// The events of the program while "Přehled dat" reads a touched scan whole.
class UdalostiUi : public RecordingUi {
public:
    void processEvents() override { QCoreApplication::processEvents(); }
    void progressEnd() override { ++konce; }
    int konce = 0;
};

// A scan touched since its import is compared whole before "Přehled dat" shows it: the file
// is read on other threads while the window's thread goes on handling its events (here a
// timer, whose ticks each read waits for) under a progress.
TEST_F(CutWhileRead, CheckOfATouchedScanLetsTheWindowGoOn) {
    int argc = 1;
    char nazev[] = "cut_while_read_test";
    char* argv[] = {nazev, nullptr};
    QCoreApplication app(argc, argv);

    const QString cesta = d_.filePath(QStringLiteral("AB0003A.scn"));
    {
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(4 << 20, 'x')), 4 << 20);
    }
    const FileStamp precteno = fileStampNow(cesta);
    ASSERT_TRUE(precteno.known());
    {
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 1), Qt::UTC),
                                  QFileDevice::FileModificationTime));
    }

    std::atomic<int> tiky{0};
    QTimer t;
    t.setInterval(1);
    QObject::connect(&t, &QTimer::timeout, [&] { ++tiky; });
    t.start();
    std::atomic<int> cteni{0}, cteniPoTicich{0};
    const auto vlaknoOkna = std::this_thread::get_id();
    std::atomic<int> cteniVOkne{0};
    g_kazdeCteni = [&] {
        ++cteni;
        if (std::this_thread::get_id() == vlaknoOkna) ++cteniVOkne;
        // Each read waits for three more ticks of the window's timer (with a generous bound).
        const int od = tiky.load();
        const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tiky.load() < od + 3 && std::chrono::steady_clock::now() < konec)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (tiky.load() >= od + 3) ++cteniPoTicich;
    };
    UdalostiUi u;
    setUi(&u);
    EXPECT_NO_THROW(proverOtevrenySken(cesta, precteno));
    setUi(nullptr);
    g_kazdeCteni = nullptr;

    EXPECT_GT(cteni.load(), 0);
    EXPECT_EQ(cteniVOkne.load(), 0);
    EXPECT_EQ(cteniPoTicich.load(), cteni.load());
    EXPECT_TRUE(u.progress.contains(QStringLiteral("Kontrola souboru AB0003A.scn")));
    EXPECT_EQ(u.konce, 1);
}

}  // namespace
