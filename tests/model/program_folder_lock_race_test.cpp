// Two instances over a lock left by a third user's instance that is gone: the one that
// comes second must not remove the lock file the first has made meanwhile. The moment
// between the second one's open of the old file and its lock is made here: the system's
// lock call of this test program puts the first instance's new lock file in the name's
// place once, just before it locks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CteNastaveniUnit.h"
#include "file_test_support.h"

namespace {
QByteArray g_nahrada, g_jmeno;
bool g_nahradit = false;
}  // namespace

extern "C" int flock(int fd, int op) noexcept {
    using Flock = int (*)(int, int);
    static const Flock systemovy = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    if (g_nahradit) {
        g_nahradit = false;
        if (::rename(g_nahrada.constData(), g_jmeno.constData()) != 0) ::_exit(5);
    }
    return systemovy(fd, op);
}

namespace {

using file_test::nacti;

bool zapis(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs `co` as a user who owns nothing here (nobody) in a child process; what it returned.
QByteArray jakoJinyUzivatel(const std::function<QByteArray()>& co) {
    int roura[2];
    if (::pipe(roura) != 0) return "(bez roury)";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(roura[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const QByteArray v = co();
        ::_exit(::write(roura[1], v.constData(), size_t(v.size())) == v.size() ? 0 : 4);
    }
    ::close(roura[1]);
    QByteArray v;
    char b[4096];
    ssize_t n;
    while ((n = ::read(roura[0], b, sizeof b)) > 0) v.append(b, int(n));
    ::close(roura[0]);
    int stav = 0;
    ::waitpid(pid, &stav, 0);
    if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) v += "(skončilo chybou)";
    return v;
}

}  // namespace

TEST(ProgramFolderLockRace, TheLockAnotherInstanceMadeMeanwhileIsNotRemoved) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString zamek = dir.filePath(QStringLiteral(".Vidometr.lck"));
    // The third user's lock, its instance gone: not writable by the others.
    ASSERT_TRUE(zapis(zamek, "4321\nVidometr\njinypc\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(zamek).constData(), 0644), 0);
    // The first instance's lock file, made anew and held: it takes the name while the
    // second one locks the old file.
    const QString nahrada = dir.filePath(QStringLiteral("nahrada"));
    const QByteArray obsah = QByteArray::number(qint64(::getpid())) + "\nVidometr\n" + QSysInfo::machineHostName().toUtf8() + '\n';
    ASSERT_TRUE(zapis(nahrada, obsah));
    ASSERT_EQ(::chmod(QFile::encodeName(nahrada).constData(), 0644), 0);
    const int prvni = ::open(QFile::encodeName(nahrada).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(prvni, 0);
    ASSERT_EQ(::flock(prvni, LOCK_EX | LOCK_NB), 0);
    struct stat jeho {};
    ASSERT_EQ(::fstat(prvni, &jeho), 0);

    g_nahrada = QFile::encodeName(nahrada);
    g_jmeno = QFile::encodeName(zamek);
    const QByteArray v = jakoJinyUzivatel([&] {
        g_nahradit = true;
        const bool drzi = zamkniSlozkuProgramu(dir.path());
        return QByteArray(drzi ? "drzi\n" : "nedrzi\n") + zpravaNeukladaniNastaveni(false).toUtf8();
    });
    const QString kdo = QStringLiteral("Ve složce programu %1 už běží jiná instance programu (počítač %2, proces %3).")
                            .arg(QDir::toNativeSeparators(dir.path()), QSysInfo::machineHostName())
                            .arg(::getpid());
    EXPECT_TRUE(QString::fromUtf8(v).startsWith(QStringLiteral("nedrzi\n") + kdo)) << v.constData();
    // The first instance's file still stands under the name.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(zamek).constData(), &st), 0);
    EXPECT_EQ(st.st_ino, jeho.st_ino);
    EXPECT_EQ(nacti(zamek), obsah);
    ::close(prvni);
}
