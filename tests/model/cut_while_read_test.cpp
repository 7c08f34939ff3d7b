// A file that another program cuts while the program reads it (a scan replaced on a shared
// folder, a copy over it) ends the read with the message of a cut file naming it, never
// with a signal. The cut is made between two reads of the file: this test program puts
// its own pread() before the system's, which cuts the file just before the read that
// reaches the given offset, so the moment is the same at every run.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "CteMP2Unit.h"
#include "CteVMUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "mp2_builder.h"

namespace {

// Armed: the next read of the file at or past `od` first cuts it to `na` bytes.
struct Rez {
    QByteArray cesta;
    off_t od = -1;
    off_t na = 0;
    int provedeno = 0;
} g_rez;

void predCtenim(off_t kde) {
    if (g_rez.od < 0 || kde < g_rez.od) return;
    g_rez.od = -1;
    if (::truncate(g_rez.cesta.constData(), g_rez.na) == 0) ++g_rez.provedeno;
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
    void TearDown() override { g_rez = Rez{}; }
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
    EXPECT_EQ(zprava([&] { FileBytes b(cesta); }),
              QStringLiteral("Soubor „%1“ nelze přečíst: během čtení skončil dřív, než měl (20971520 bajtů). "
                             "Jiný program jej mezitím zkrátil nebo nahradil.")
                  .arg(cesta)
                  .toStdString());
    EXPECT_EQ(g_rez.provedeno, 1);

    // Its first bytes only: what lies beyond them is not read, and a cut there is no matter.
    ASSERT_TRUE(f.resize(20 << 20));
    rizni(cesta, 1 << 20, 0);
    const FileBytes hlava(cesta, 4096);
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

}  // namespace
