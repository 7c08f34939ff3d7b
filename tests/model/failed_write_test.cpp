// A write that fails half-way (here beyond the system's file-size limit, as on a full disk)
// keeps the old file byte for byte, leaves nothing beside it and says why in Czech: the one
// atomic save itself, the program folder's files, and every writer vmdump reaches.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CteNastaveniUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "file_size_limit.h"
#include "file_test_support.h"
#include "geo_builder.h"
#include "otp_builder.h"
#include "pd_builder.h"
#include "platform/workbook/Workbook.h"
#include "pvz_builder.h"
#include "startup_files_builder.h"
#include "sum_builder.h"
#include "vmdump_runner.h"

namespace {
using file_test::nacti;

// Every file written in these tests is larger than this; the old files too.
constexpr rlim_t kMez = 64;
const char* const kNelze = "Soubor „%1“ nelze zapsat: soubor by byl větší, než systém dovolí";

// The old content a failed save must keep: 4000 bytes that no writer makes.
QByteArray stary() {
    QByteArray b;
    for (int i = 0; i < 4000; ++i) b.append(char('A' + i % 26));
    return b;
}

bool zapis(const QString& cesta, const QByteArray& b) {
    QFile f(cesta);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// What the folder holds, hidden files included.
QStringList obsah(const QString& slozka) {
    return QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString chyba(const std::function<void()>& f) {
    try {
        f();
    } catch (const FileIoError& e) {
        return e.message();
    }
    return QStringLiteral("(uloženo)");
}

// The routine itself: a write within the limit saves, one beyond it keeps the old file,
// whether the bytes go in one buffered piece or in several.
TEST(FailedWrite, AtomicSaveKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString cesta = d.filePath(QStringLiteral("Rfull.otp"));
    const struct {
        int bajtu;
        bool ulozi;
    } pripady[] = {{60, true}, {179, false}, {3000, false}, {40000, false}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.bajtu);
        ASSERT_TRUE(zapis(cesta, stary()));
        const QByteArray nove(p.bajtu, 'n');
        QString zprava;
        {
            fx::FileSizeLimit mez(kMez);
            ASSERT_TRUE(mez.ok());
            zprava = chyba([&] { saveFileAtomically(cesta, nove); });
        }
        if (p.ulozi) {
            EXPECT_EQ(zprava, QStringLiteral("(uloženo)"));
            EXPECT_EQ(nacti(cesta), nove);
        } else {
            EXPECT_EQ(zprava, QString::fromUtf8(kNelze).arg(cesta));
            EXPECT_EQ(nacti(cesta), stary());
        }
        EXPECT_EQ(obsah(d.path()), QStringList{QStringLiteral("Rfull.otp")});
    }
}

// The settings, the levels and the report header of the program folder.
TEST(FailedWrite, ProgramFolderFilesKeepTheirOldContent) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    SPUB_PROG.CeleCestaProgram = d.path() + QLatin1Char('/');
    Urovne = vychoziUrovne();  // the level writer takes only sound levels
    const struct {
        const char* soubor;
        std::function<void()> zapis;
    } pripady[] = {
        {"Vidometr.ini", [] { ZapisujNastaveni(); }},
        {"Urovne.dat", [] { ZapisujUrovne(); }},
        {"Login.app", [] { ZapisujLoginApp(); }},
    };
    Hlavicka_Zaznamu.JE = QStringLiteral("EDU");
    Hlavicka_Zaznamu.Jmeno = QStringLiteral("Novák Jaroslav");
    Hlavicka_Zaznamu.Zkousena_cast = QStringLiteral("Svar 1");
    Hlavicka_Zaznamu.UT_Pristroj = QStringLiteral("MP2");
    Hlavicka_Zaznamu.Manipulator = QStringLiteral("TORV");
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.soubor);
        const QString cesta = d.filePath(QString::fromUtf8(p.soubor));
        ASSERT_TRUE(zapis(cesta, stary()));
        QString zprava;
        {
            fx::FileSizeLimit mez(kMez);
            ASSERT_TRUE(mez.ok());
            zprava = chyba(p.zapis);
        }
        EXPECT_EQ(zprava, QString::fromUtf8(kNelze).arg(spojCestu(SPUB_PROG.CeleCestaProgram, QString::fromUtf8(p.soubor))));
        EXPECT_EQ(nacti(cesta), stary());
        QFile::remove(cesta);
        EXPECT_TRUE(obsah(d.path()).isEmpty()) << obsah(d.path()).join(QLatin1Char(' ')).toStdString();
        // Without the limit the same call writes the file: the limit alone refused it.
        EXPECT_EQ(chyba(p.zapis), QStringLiteral("(uloženo)"));
        EXPECT_GT(QFileInfo(cesta).size(), qint64(kMez));
        QFile::remove(cesta);
    }
}

// A package of stored parts, laid out from the zip format alone: local headers with the
// data, the central directory, the end record.
QByteArray balik(const std::vector<std::pair<QByteArray, QByteArray>>& casti, bool spatnaKontrola = false) {
    QByteArray b, adresar;
    auto u16 = [](QByteArray& a, uint16_t v) { a.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& a, uint32_t v) { u16(a, uint16_t(v & 0xFFFF)), u16(a, uint16_t(v >> 16)); };
    for (const auto& [jmeno, data] : casti) {
        uint32_t kontrola = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        if (spatnaKontrola) kontrola ^= 1;
        const uint32_t mistni = uint32_t(b.size());
        u32(b, 0x04034b50), u16(b, 20), u16(b, 0), u16(b, 0), u16(b, 0), u16(b, 0);
        u32(b, kontrola), u32(b, uint32_t(data.size())), u32(b, uint32_t(data.size()));
        u16(b, uint16_t(jmeno.size())), u16(b, 0);
        b += jmeno + data;
        u32(adresar, 0x02014b50), u16(adresar, 20), u16(adresar, 20), u16(adresar, 0), u16(adresar, 0);
        u16(adresar, 0), u16(adresar, 0), u32(adresar, kontrola);
        u32(adresar, uint32_t(data.size())), u32(adresar, uint32_t(data.size()));
        u16(adresar, uint16_t(jmeno.size())), u16(adresar, 0), u16(adresar, 0), u16(adresar, 0), u16(adresar, 0);
        u32(adresar, 0), u32(adresar, mistni);
        adresar += jmeno;
    }
    const uint32_t zacatek = uint32_t(b.size());
    b += adresar;
    u32(b, 0x06054b50), u16(b, 0), u16(b, 0), u16(b, uint16_t(casti.size())), u16(b, uint16_t(casti.size()));
    u32(b, uint32_t(adresar.size())), u32(b, zacatek), u16(b, 0);
    return b;
}

// What the workbook is checked for before it is saved: a package cut short, a part whose
// check sum fails, an XML part cut short (packed whole as the temporary file held it).
TEST(FailedWrite, WorkbookReadBackFindsWhatWasCut) {
    const QByteArray typy = "<?xml version=\"1.0\"?><Types><Default Extension=\"xml\"/></Types>";
    const QByteArray list = "<worksheet><sheetData><row r=\"1\"/></sheetData></worksheet>";
    const QByteArray cely = balik({{"[Content_Types].xml", typy}, {"xl/worksheets/sheet1.xml", list}});
    const struct {
        const char* co;
        QByteArray bajty;
        bool cely;
    } pripady[] = {
        {"celý", cely, true},
        {"bez posledního bajtu", cely.chopped(1), false},
        {"bez konce", cely.left(cely.size() / 2), false},
        {"prázdný", QByteArray(), false},
        {"chybný kontrolní součet", balik({{"[Content_Types].xml", typy}}, true), false},
        {"uříznutý list", balik({{"[Content_Types].xml", typy}, {"xl/worksheets/sheet1.xml", list.left(30)}}), false},
        {"uříznuté vztahy", balik({{"_rels/.rels", "<Relationships><Relationship"}}), false},
        {"jiná než XML část se nečte", balik({{"xl/media/a.bin", "<a"}}), true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co);
        EXPECT_EQ(xlsx::celySesit(p.bajty), p.cely);
    }
    // The library's own workbook, packed, passes.
    xlsx::Workbook w;
    w.pridejList(QStringLiteral("List")).text(0, 0, QStringLiteral("Průměrné zesílení"));
    EXPECT_TRUE(xlsx::celySesit(w.obsah()));
}

// Inputs for the writers vmdump reaches: one of each kind.
struct Vstupy {
    QTemporaryDir d;
    QString prog, pd, pvz, otp, geo, urovne, sum, velkySum;
    Vstupy() {
        prog = d.filePath(QStringLiteral("prog"));
        QDir(d.path()).mkpath(QStringLiteral("prog"));
        fx::saveStartupFiles(prog);
        pd = d.filePath(QStringLiteral("P.pd"));
        fx::savePdFile(fx::PdFile{}, pd);
        pvz = d.filePath(QStringLiteral("b.xml"));
        fx::savePvzFile(fx::PvzFile{}, pvz);

        fx::otp::File o;
        fx::otp::Scan s;
        s.Scan = QStringLiteral("0123/X");
        fx::otp::Takt t;
        t.Stav = 4;
        t.channel = 1;
        t.Angle = QStringLiteral("45");
        t.probe_direction = QStringLiteral("+y");
        fx::otp::Indication i;
        i.Ax = 30, i.Ay = 10, i.Az = 45, i.Ap = 73;
        i.Note = QStringLiteral("trhlina");
        t.indications.push_back(i);
        s.takts.push_back(t);
        o.scans.push_back(s);
        otp = d.filePath(QStringLiteral("R.otp"));
        fx::otp::saveFile(o, otp);

        fx::geo::File g;
        fx::geo::Plane r;
        r.lines.resize(2);
        r.lines[1].X2 = 100;
        g.planes.push_back(r);
        geo = d.filePath(QStringLiteral("G.GEO"));
        fx::geo::saveFile(g, geo);

        urovne = d.filePath(QStringLiteral("U.COL"));
        fx::saveLevelsFile(fx::LevelsFile{}, urovne);

        fx::sum::Sum n;
        n.taktCount = 1;
        fx::sum::File f;
        f.name = QStringLiteral("S1.SCN");
        fx::sum::Takt k;
        k.angle = 45;
        k.peaks = k.peaksRead = 12;
        f.takts.push_back(k);
        n.files.push_back(f);
        sum = d.filePath(QStringLiteral("N.SUM"));
        fx::sum::save(n, sum);

        // 300 files of 8 takts: a sheet of 2400 rows, some 90 kB packed and far more unpacked.
        fx::sum::Sum v;
        v.taktCount = 8;
        for (int i = 0; i < 300; ++i) {
            fx::sum::File g;
            g.name = QStringLiteral("sken%1.SCN").arg(i, 3, 10, QLatin1Char('0'));
            for (int t = 0; t < 8; ++t) {
                fx::sum::Takt k;
                k.angle = 45;
                k.peaks = k.peaksRead = uint32_t(10 + i);
                k.meanDeci = 1.25f * float(t);
                g.takts.push_back(k);
            }
            v.files.push_back(g);
        }
        velkySum = d.filePath(QStringLiteral("V.SUM"));
        fx::sum::save(v, velkySum);
    }
};

// vmdump under the limit: the same command that writes its file without the limit is
// refused under it with exit code 2 and the Czech cause in the program's error dialog;
// the old file stays byte for byte, nothing else lands in its folder or in the
// temporary folder.
TEST(FailedWrite, EveryWriterVmdumpReachesKeepsTheOldFile) {
    Vstupy v;
    ASSERT_TRUE(v.d.isValid());
    const struct {
        const char* druh;
        QStringList pred;  // the command and its inputs; the target follows
        const char* cil;   // its file name
        QStringList po;    // what follows the target
        bool sesit = false;  // a workbook: made in the temporary folder first, refused there
        rlim_t mez = kMez;
    } pripady[] = {
        {"pevná šířka", {QStringLiteral("pd-roundtrip"), v.pd}, "P.pd", {}},
        {"PVZ", {QStringLiteral("pvz-roundtrip"), v.pvz}, "b.xml", {}},
        {"výsledky", {QStringLiteral("otp-roundtrip"), v.otp}, "Rfull.otp", {}},
        {"geometrie", {QStringLiteral("geo-roundtrip"), v.geo}, "G.GEO", {}},
        {"úrovně", {QStringLiteral("levels-roundtrip"), v.urovne}, "U.COL", {}},
        {"šum", {QStringLiteral("noise"), v.sum, QStringLiteral("--out")}, "N.SUM", {}},
        {"text", {QStringLiteral("export-csv"), v.otp}, "R.TXT", {}},
        {"sešit výsledků", {QStringLiteral("export-xlsx"), v.otp}, "R.xlsx", {}, true},
        {"sešit šumu", {QStringLiteral("sum-xlsx"), v.sum}, "N.xlsx", {}, true},
        {"sestava šumu", {QStringLiteral("sum-report"), v.sum}, "N.pdf", {}},
        // Each part cut at 20000 bytes in the temporary folder packs into less than that: the
        // library reports nothing, the workbook read back is refused.
        {"sešit s uříznutými částmi", {QStringLiteral("sum-xlsx"), v.velkySum}, "V.xlsx", {}, true, 20000},
    };
    int n = 0;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.druh);
        const QString slozka = v.d.filePath(QStringLiteral("cil%1").arg(++n));
        const QString docasna = v.d.filePath(QStringLiteral("tmp%1").arg(n));
        const QString beh = v.d.filePath(QStringLiteral("run%1").arg(n));  // a GUI application's runtime folder
        ASSERT_TRUE(QDir().mkpath(slozka));
        ASSERT_TRUE(QDir().mkpath(docasna));
        ASSERT_TRUE(QDir().mkpath(beh));
        QFile::setPermissions(beh, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString cil = slozka + QLatin1Char('/') + QString::fromUtf8(p.cil);
        auto spust = [&](rlim_t mez) {
            return runVmdumpTool(QStringList(p.pred) << cil << p.po << QStringLiteral("--progdir") << v.prog, 60000,
                                 [&](QProcess& proc) {
                                     QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                                     env.insert(QStringLiteral("TMPDIR"), docasna);
                                     env.insert(QStringLiteral("XDG_RUNTIME_DIR"), beh);
                                     proc.setProcessEnvironment(env);
                                     if (mez) proc.setChildProcessModifier([mez] { fx::limitFileSizeInChild(mez); });
                                 });
        };

        // Without the limit the command writes a file larger than the limit.
        VmdumpRun r = spust(0);
        ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
        EXPECT_GT(QFileInfo(cil).size(), qint64(p.mez));

        ASSERT_TRUE(zapis(cil, stary()));
        r = spust(p.mez);
        EXPECT_EQ(r.exitCode, 2) << r.out.constData() << r.err.constData();
        QString zprava = QString::fromUtf8(kNelze).arg(cil);
        if (p.sesit) {
            // The cause, and where it arose: the library's own temporary folder in ours.
            const QString odmitnuto = r.json()[QStringLiteral("refused")].toString();
            const QString slozkaSesitu = zprava + QStringLiteral(" (v dočasné složce „") + docasna + QLatin1Char('/');
            EXPECT_TRUE(odmitnuto.startsWith(slozkaSesitu) && odmitnuto.endsWith(QStringLiteral("“)")))
                << r.out.constData();
            zprava = odmitnuto;
        }
        EXPECT_EQ(r.json()[QStringLiteral("refused")].toString(), zprava) << r.out.constData();
        // The error dialog says it, once (an opening road may have said what it read first).
        QStringList chyby;
        for (const QJsonValue& m : r.json()[QStringLiteral("messages")].toArray())
            if (m.toObject()[QStringLiteral("kind")].toString() == QStringLiteral("error"))
                chyby << m.toObject()[QStringLiteral("text")].toString();
        EXPECT_EQ(chyby, QStringList{zprava}) << r.out.constData();
        EXPECT_EQ(nacti(cil), stary());
        EXPECT_EQ(obsah(slozka), QStringList{QString::fromUtf8(p.cil)});
        EXPECT_TRUE(obsah(docasna).isEmpty()) << obsah(docasna).join(QLatin1Char(' ')).toStdString();
    }
}

// The save syncs the file before it replaces the old one: a sync that fails (a disk that
// took the bytes and cannot put them down) keeps the old file and says why. vmdump's level
// writer runs with every fsync and fdatasync of its process failing.
TEST(FailedWrite, FailedSyncKeepsTheOldFile) {
    Vstupy v;
    ASSERT_TRUE(v.d.isValid());
    const QString slozka = v.d.filePath(QStringLiteral("cil"));
    ASSERT_TRUE(QDir().mkpath(slozka));
    const QString cil = slozka + QStringLiteral("/U.COL");
    auto spust = [&](int chybaSync) {
        return runVmdumpTool({QStringLiteral("levels-roundtrip"), v.urovne, cil}, 60000, [&](QProcess& proc) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (chybaSync) {
                env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SYNC_FAILS_PATH));
                env.insert(QStringLiteral("SYNC_FAILS_ERRNO"), QString::number(chybaSync));
                // A sanitized build wants its runtime first; the shim comes before it.
                env.insert(QStringLiteral("ASAN_OPTIONS"),
                           env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
            }
            proc.setProcessEnvironment(env);
        });
    };
    const struct {
        const char* co;
        int cislo;
        const char* pricina;  // nullptr: the system's own text
    } pripady[] = {
        {"EIO", EIO, nullptr},
        {"ENOSPC", ENOSPC, "na disku není místo"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co);
        ASSERT_TRUE(zapis(cil, stary()));
        const VmdumpRun r = spust(p.cislo);
        EXPECT_EQ(r.exitCode, 2) << r.out.constData() << r.err.constData();
        const QString odmitnuto = r.json()[QStringLiteral("refused")].toString();
        const QString zacatek = QStringLiteral("Soubor „%1“ nelze zapsat: ").arg(cil);
        if (p.pricina)
            EXPECT_EQ(odmitnuto, zacatek + QString::fromUtf8(p.pricina)) << r.out.constData();
        else
            EXPECT_TRUE(odmitnuto.startsWith(zacatek) && odmitnuto.size() > zacatek.size()) << r.out.constData();
        EXPECT_EQ(nacti(cil), stary());
        EXPECT_EQ(obsah(slozka), QStringList{QStringLiteral("U.COL")});
    }
    // Without the failing syncs the same command writes the file.
    const VmdumpRun r = spust(0);
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    EXPECT_EQ(nacti(cil), nacti(v.urovne));
}

// A save renames a new file over its target: a target that is there but is no plain file
// (a folder, a pipe, a device, a link that leads nowhere or round in a circle) is refused
// with the reason and stays what it was; a link to a plain file writes that file.
TEST(FailedWrite, TargetThatIsNoPlainFileStaysAsItWas) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    auto cesta = [&](const char* jmeno) { return d.filePath(QString::fromUtf8(jmeno)); };
    auto n = [](const QString& c) { return QFile::encodeName(c); };
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("slozka")));
    ASSERT_EQ(::mkfifo(n(cesta("roura")).constData(), 0644), 0);
    ASSERT_EQ(::symlink("smycka", n(cesta("smycka")).constData()), 0);
    ASSERT_EQ(::symlink("kruh2", n(cesta("kruh1")).constData()), 0);
    ASSERT_EQ(::symlink("kruh1", n(cesta("kruh2")).constData()), 0);
    ASSERT_EQ(::symlink("chybi", n(cesta("nikam")).constData()), 0);
    ASSERT_EQ(::symlink("slozka", n(cesta("odkaz_na_slozku")).constData()), 0);
    // A device like /dev/null: only root may make one, and not in every container.
    const bool zarizeni = ::mknod(n(cesta("zarizeni")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (!zarizeni) std::printf("no device made here (%s): that case is left out\n", std::strerror(errno));

    const struct {
        const char* jmeno;
        const char* pricina;
    } pripady[] = {
        {"slozka", "je to složka, ne soubor"},
        {"odkaz_na_slozku", "je to složka, ne soubor"},
        {"roura", "je to roura, ne běžný soubor"},
        {"zarizeni", "je to zařízení, ne běžný soubor"},
        {"smycka", "je to odkaz, který vede v kruhu sám na sebe"},
        {"kruh1", "je to odkaz, který vede v kruhu sám na sebe"},
        {"nikam", "je to odkaz, který nevede k žádnému souboru"},
    };
    const QStringList predtim = obsah(d.path());
    for (const auto& p : pripady) {
        if (!zarizeni && std::strcmp(p.jmeno, "zarizeni") == 0) continue;
        SCOPED_TRACE(p.jmeno);
        const QString c = cesta(p.jmeno);
        struct stat pred {}, po {};
        ASSERT_EQ(::lstat(n(c).constData(), &pred), 0);
        EXPECT_EQ(chyba([&] { saveFileAtomically(c, QByteArray("novy obsah")); }),
                  QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(c, QString::fromUtf8(p.pricina)));
        ASSERT_EQ(::lstat(n(c).constData(), &po), 0);
        EXPECT_EQ(po.st_mode, pred.st_mode);
        EXPECT_EQ(po.st_ino, pred.st_ino);
        EXPECT_EQ(obsah(d.path()), predtim);
    }
    EXPECT_TRUE(QDir(cesta("slozka")).isEmpty());

    // A link to a plain file: the file takes the bytes, the link stays a link.
    ASSERT_TRUE(zapis(cesta("slozka/cil.dat"), stary()));
    ASSERT_EQ(::symlink("slozka/cil.dat", n(cesta("odkaz")).constData()), 0);
    EXPECT_EQ(chyba([&] { saveFileAtomically(cesta("odkaz"), QByteArray("novy obsah")); }), QStringLiteral("(uloženo)"));
    EXPECT_EQ(nacti(cesta("slozka/cil.dat")), QByteArray("novy obsah"));
    EXPECT_TRUE(QFileInfo(cesta("odkaz")).isSymLink());
}

}  // namespace
