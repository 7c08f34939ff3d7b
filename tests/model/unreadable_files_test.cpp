// Files that cannot be read, or names that cannot be written, through vmdump (the
// program's own roads): each is refused with a Czech message that names the file and the
// cause, nothing waits on a named pipe, nothing is written under another name, and a
// scan larger than the memory allowed is refused rather than ending the tool.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HledejPDUnit.h"
#include "example_pd_files.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "vmdump_runner.h"

namespace {

const QString kChybaMP = QStringLiteral("Chyba při otvírání souboru dat - MP");

std::string refused(const VmdumpRun& r) { return r.json()[QStringLiteral("refused")].toString().toStdString(); }

TEST(UnreadableFiles, ScansThatCannotBeReadAreNamedWithTheCause) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString prazdny = d.filePath(QStringLiteral("AB0001A.scn"));
    QFile(prazdny).open(QIODevice::WriteOnly);
    const QString slozka = d.filePath(QStringLiteral("AB0002A.scn"));
    ASSERT_TRUE(QDir().mkdir(slozka));
    const QString smycka = d.filePath(QStringLiteral("AB0003A.scn"));
    ASSERT_TRUE(QFile::link(QStringLiteral("AB0003A.scn"), smycka));
    const QString chybi = d.filePath(QStringLiteral("AB0004A.scn"));
    const QString dlouhy = d.filePath(QString(300, QLatin1Char('A')) + QStringLiteral(".scn"));
    const QString neni = d.filePath(QStringLiteral("AB0005A.scn"));
    QFile ne(neni);
    ASSERT_TRUE(ne.open(QIODevice::WriteOnly));
    ne.write(QByteArray(20000, 'x'));  // a plain file without the mark: the program's own text alone
    ne.close();

    const struct {
        QString cesta;
        const char* pricina;
    } pripady[] = {
        {prazdny, "soubor je prázdný (0 bajtů)"},
        {slozka, "je to složka, ne soubor"},
        {smycka, "příliš mnoho úrovní symbolických odkazů (odkazy tvoří smyčku)"},
        {QStringLiteral("/dev/zero"), "není běžný soubor (je to zařízení nebo pojmenovaná roura)"},
        {chybi, "soubor nebo složka neexistuje"},
        {dlouhy, "název souboru nebo cesta je příliš dlouhá"},
        {neni, nullptr},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cesta.toStdString());
        const VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), p.cesta});
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
        const QString cekane =
            p.pricina ? QStringLiteral("%1: „%2“ – %3.").arg(kChybaMP, p.cesta, QString::fromUtf8(p.pricina)) : kChybaMP;
        EXPECT_EQ(refused(r), cekane.toStdString());
    }

    // A drawing set in the same way.
    const VmdumpRun r = runVmdumpTool({QStringLiteral("drw"), slozka.chopped(4) + QStringLiteral(".drw")});
    EXPECT_EQ(refused(r), QStringLiteral("Chyba při otvírání souboru dat - VM: „%1“ – soubor nebo složka neexistuje.")
                              .arg(slozka.chopped(4) + QStringLiteral(".drw"))
                              .toStdString());
}

// A parameter file's roads open the file as the editor does: a named pipe is refused at
// once, not waited on.
TEST(UnreadableFiles, ParameterRoundtripsRefuseANamedPipe) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString roura = d.filePath(QStringLiteral("PD0001.A"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(roura).constData(), 0600), 0);
    for (const char* prikaz : {"pd-roundtrip", "pvz-roundtrip"}) {
        SCOPED_TRACE(prikaz);
        const VmdumpRun r =
            runVmdumpTool({QString::fromLatin1(prikaz), roura, d.filePath(QStringLiteral("out.xml"))}, 30000);
        ASSERT_NE(r.exitCode, -1) << "waited on the pipe";
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(refused(r), QStringLiteral("„%1“ není běžný soubor a nelze jej číst.").arg(roura).toStdString());
    }
}

// A name in another code page (an old share): QProcess would pass the name as UTF-8, so
// the tool runs from a shell with the bytes as they are.
TEST(UnreadableFiles, NamesThatAreNotUtf8AreRefusedNotReplaced) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    ASSERT_TRUE(fx::writeExamplePdFiles(d.path()));
    const QString pvz = d.filePath(fx::examplePdNames(QLatin1String(fx::kExampleScanMP2)).xmlFile);
    ASSERT_TRUE(QFileInfo::exists(pvz));
    const QByteArray slozka = QFile::encodeName(d.path());
    const QByteArray cizi = slozka + "/PD\xe9\xe8.xml";  // "PDéč.xml" in Windows-1250
    {
        QFile src(pvz);
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        FILE* f = std::fopen(cizi.constData(), "wb");
        ASSERT_TRUE(f);
        const QByteArray b = src.readAll();
        std::fwrite(b.constData(), 1, size_t(b.size()), f);
        std::fclose(f);
    }
    const QStringList predtim = QDir(d.path()).entryList(QDir::Files);
    const QString ocekavane =
        QStringLiteral("Název „%1“ nelze použít: není zapsán v kódování UTF-8 (je z jiné kódové stránky). "
                       "Přejmenujte soubor.");
    // The shell gets the bytes as octal escapes and passes them on as they are.
    auto vmdump = [&](const QList<QByteArray>& args) {
        QByteArray skript = "exec \"$VMDUMP\"";
        for (const QByteArray& a : args) {
            skript += " \"$(printf '";
            for (unsigned char c : a) skript += "\\" + QByteArray::number(c, 8).rightJustified(3, '0');
            skript += "')\"";
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VMDUMP"), QStringLiteral(VMDUMP_PATH));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(skript)});
        VmdumpRun r;
        if (!p.waitForFinished(60000)) return r;
        r.exitCode = p.exitCode();
        r.out = p.readAllStandardOutput();
        return r;
    };

    VmdumpRun r = vmdump({"pvz", cizi});
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_EQ(refused(r), ocekavane.arg(QFile::decodeName(cizi)).toStdString());

    const QByteArray ven = slozka + "/PD\xe9\xe8-2.xml";
    r = vmdump({"pvz-roundtrip", QFile::encodeName(pvz), ven});
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_EQ(refused(r), ocekavane.arg(QFile::decodeName(ven)).toStdString());
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files), predtim) << "a file was written under another name";

    // The PD choice's search lists the folder: the file it cannot open is named, not
    // passed over in silence.
    const VysledekHledaniPD v = Hledej_PD(d.path(), QString(), QString());
    EXPECT_EQ(v.chyby.join(QLatin1Char('\n')).toStdString(),
              QStringLiteral("Soubor „PD\uFFFD\uFFFD.xml“ nelze otevřít: název souboru není zapsán v kódování UTF-8 (je "
                             "z jiné kódové stránky) a program jej nemůže otevřít; přejmenujte soubor.")
                  .toStdString());
}

// A scan whose data set needs more memory than the process may have: refused with the
// program's message. The limit is what the tool needs for a small scan, plus less than
// the large scan's data set needs (about 110 MB for its 4 million peaks).
TEST(UnreadableFiles, ScanLargerThanTheMemoryAllowedIsRefused) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    ASSERT_TRUE(fx::writeExampleScans(d.path()));
    const QString maly = d.filePath(QLatin1String(fx::kExampleScanMP2));
    const QString velky = d.filePath(QStringLiteral("XY0001A.scn"));
    fx::mp1::SyntheticSpec s;
    s.lines = 400;
    ASSERT_EQ(fx::mp1::writeSynthetic(velky, s), 4000000);
    {
        // The kind mark of a MICROPLUS I scan.
        QFile f(velky);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("V994");
    }
    auto omezeni = [](qint64 mb) {
        return [mb](QProcess& p) {
            p.setChildProcessModifier([mb] {
                const rlimit r{rlim_t(mb) << 20, rlim_t(mb) << 20};
                ::setrlimit(RLIMIT_AS, &r);
            });
        };
    };
    qint64 zaklad = 0;
    for (qint64 mb = 64; mb <= 4096; mb += 16)
        if (runVmdumpTool({QStringLiteral("scan"), maly}, 60000, omezeni(mb)).exitCode == 0) {
            zaklad = mb;
            break;
        }
    ASSERT_GT(zaklad, 0) << "vmdump never ran";
    const VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), velky}, 60000, omezeni(zaklad + 48));
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_EQ(refused(r), "Nedostatek paměti pro načtení souboru.");
}

}  // namespace
