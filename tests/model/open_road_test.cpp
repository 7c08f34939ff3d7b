// The model steps of opening and closing a data set, and the search of the PD choice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CteVMUnit.h"
#include "HledejPDUnit.h"
#include "InicializaceUnit.h"
#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "JeSouborMP.h"
#include "example_pd_files.h"
#include "mp2_builder.h"
#include "pvz_builder.h"

namespace {

bool zapis(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A PVZ document with the given scans: num_scan, orientation, note.
QByteArray pvz(std::initializer_list<std::array<const char*, 3>> skeny) {
    fx::PvzFile f;
    f.scans.clear();
    for (const auto& s : skeny) {
        fx::PvzScan sc;
        sc.num_scan = QString::fromUtf8(s[0]);
        sc.hasNumScan = s[0][0] != '\0';
        sc.orientation = QString::fromUtf8(s[1]);
        sc.note_rep = QString::fromUtf8(s[2]);
        f.scans.push_back(sc);
    }
    return fx::pvzFileText(f);
}

}  // namespace

TEST(OpenRoad, ExtensionsAcceptedOnlyInTheirTwoSpellings) {
    const struct {
        const char* pripona;
        DruhPripony druh;
    } cases[] = {
        {".scn", DruhPripony::Sken}, {".SCN", DruhPripony::Sken}, {".drw", DruhPripony::VM},
        {".DRW", DruhPripony::VM},   {".Scn", DruhPripony::Nepripustna}, {".drW", DruhPripony::Nepripustna},
        {"", DruhPripony::Nepripustna}, {"scn", DruhPripony::Nepripustna}, {".scn ", DruhPripony::Nepripustna},
        {".geo", DruhPripony::Nepripustna},
    };
    for (const auto& c : cases) EXPECT_EQ(druhPripony(QString::fromUtf8(c.pripona)), c.druh) << c.pripona;
}

TEST(OpenRoad, ScanNumberOrientationAndExpectedPdNames) {
    // AB1234C.SCN: characters 3..6 are "1234", character 7 is "C".
    const SkenZeJmena s = skenZeJmena(QStringLiteral("AB1234C.SCN"));
    EXPECT_EQ(s.sken, QStringLiteral("1234"));
    EXPECT_EQ(s.orientace, QStringLiteral("C"));
    EXPECT_EQ(ocekavaneJmenoPD(s.sken, s.orientace), QStringLiteral("PD1234.C"));
    EXPECT_EQ(ocekavanySkenPD(s.sken, s.orientace), QStringLiteral("1234.C"));

    // Short names give the characters they have.
    const struct {
        const char* jmeno;
        const char* sken;
        const char* orientace;
    } kratke[] = {{"A.SCN", "SCN", ""}, {"AB12.scn", "12.s", "c"}, {"AB", "", ""}, {"", "", ""}};
    for (const auto& k : kratke) {
        const SkenZeJmena r = skenZeJmena(QString::fromUtf8(k.jmeno));
        EXPECT_EQ(r.sken, QString::fromUtf8(k.sken)) << k.jmeno;
        EXPECT_EQ(r.orientace, QString::fromUtf8(k.orientace)) << k.jmeno;
    }

    NastavSkenZeJmena(QStringLiteral("XY0042Z.scn"));
    EXPECT_EQ(SPUB_PROG.CeleSken, QStringLiteral("0042"));
    EXPECT_EQ(SPUB_PROG.CeleOrientace, QStringLiteral("Z"));
}

TEST(OpenRoad, DataTestNeedsViewHeaderAndPeaks) {
    VM_Rec vm;
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    vm.Offset1.Data = vm.Offset4.Data = vm.Offset8->Data = true;
    EXPECT_TRUE(drziData(vm));
    vm.Offset1.Data = false;
    EXPECT_FALSE(drziData(vm));
    vm.Offset1.Data = true;
    vm.Offset4.Data = false;
    EXPECT_FALSE(drziData(vm));
    vm.Offset4.Data = true;
    vm.Offset8->Data = false;
    EXPECT_FALSE(drziData(vm));
    vm.Offset8.reset();
    EXPECT_FALSE(drziData(vm));

    VM_Rec t;
    EXPECT_EQ(prvniTaktSDaty(t), -1);
    t.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    t.Offset8->Peak_Channels.resize(3);
    EXPECT_FALSE(maTaktSDaty(t));
    t.Offset8->Peak_Channels[2].Ma_Data = true;
    t.Offset8->Peak_Channels[1].Ma_Data = true;
    EXPECT_EQ(prvniTaktSDaty(t), 1);
}

TEST(OpenRoad, CloseResetsRequestsToolsAndDataSet) {
    VM_Data.clear();
    Stav_VM.Pocet_VM = 0;
    VytvorVM();
    VM_Rec& vm = aktualniVM();
    vm.Offset0.Data = true;
    vm.Offset0.Type_File = 1;
    vm.Offset1.Data = true;
    vm.Offset1.Channel_Show = 2;
    vm.Offset4.Data = true;
    vm.Offset4.VM_Num_Channels = 3;
    vm.Offset8->Data = true;
    vm.Offset8->Peak_Channels.resize(3);
    Stav_VM.Pocitej_Polohy = Stav_VM.Pocitej_Amplitudy = Stav_VM.Pocitej_Body = Stav_VM.Pocitej_Oblasti = true;
    Stav_VM.Je_PD = Stav_VM.Prelet = Stav_VM.Vypocet = true;
    Stav_VM.Obnovit = true;
    Stav_VM.Pohyb = true;
    Ovladani_2.Mereni_X = true;
    Ovladani_2.Mereni_SX1 = 5;
    Ovladani_1.Zoom_L = true;

    ZavritDataModel();

    EXPECT_FALSE(Stav_VM.Pocitej_Polohy || Stav_VM.Pocitej_Amplitudy || Stav_VM.Pocitej_Body ||
                 Stav_VM.Pocitej_Oblasti || Stav_VM.Je_PD || Stav_VM.Prelet || Stav_VM.Vypocet);
    // The redraw request and the movement state are the timers' business.
    EXPECT_TRUE(Stav_VM.Obnovit);
    EXPECT_TRUE(Stav_VM.Pohyb);
    EXPECT_FALSE(Ovladani_2.Mereni_X);
    EXPECT_EQ(Ovladani_2.Mereni_SX1, 0.0f);
    EXPECT_FALSE(Ovladani_1.Zoom_L);
    EXPECT_EQ(vm.Offset1.Channel_Show, -1);
    EXPECT_FALSE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.Type_File, 0);
    EXPECT_FALSE(vm.Offset4.Data);
    EXPECT_FALSE(vm.Offset8->Data);
    EXPECT_TRUE(vm.Offset8->Peak_Channels.empty());
    EXPECT_FALSE(drziData(vm));
    Stav_VM.Obnovit = false;
    Stav_VM.Pohyb = false;
}

TEST(PdSearch, OnlyNamesStartingWithPdOrEndingInLowerCaseXmlAreTested) {
    const struct {
        const char* jmeno;
        bool kandidat;
    } cases[] = {{"PD1234.C", true}, {"PD", true},     {"pd1234.c", false}, {"Pd1234.C", false},
                 {"a.xml", true},    {".xml", true},   {"a.XML", false},    {"a.Xml", false},
                 {"a.xml.bak", false}, {"xml", false}, {"APD1234.C", false}};
    for (const auto& c : cases) EXPECT_EQ(jeKandidatPD(QString::fromUtf8(c.jmeno)), c.kandidat) << c.jmeno;
}

TEST(PdSearch, KindsByFirstBytesAndPreselection) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    // Kind 1: four digits first.
    ASSERT_TRUE(zapis(d.filePath("PD1234.C"), "1234C" + QByteArray(100, ' ')));
    ASSERT_TRUE(zapis(d.filePath("PD0001.A"), "0001A" + QByteArray(100, ' ')));
    // Three digits only: no kind, not listed.
    ASSERT_TRUE(zapis(d.filePath("PD123"), "123xx" + QByteArray(100, ' ')));
    // "PVZ" starting at byte 77 lies within the 80 bytes: kind 2 wins over the digits,
    // so the file is not listed as kind 1, nor as kind 2 without the extension ".xml".
    ASSERT_TRUE(zapis(d.filePath("PD7777.B"), "7777" + QByteArray(73, ' ') + "PVZ"));
    // "PVZ" starting at byte 78 ends past byte 80: kind 1 by its digits.
    ASSERT_TRUE(zapis(d.filePath("PD8888.B"), "8888" + QByteArray(74, ' ') + "PVZ"));
    // Not tested at all: lower-case prefix, upper-case extension.
    ASSERT_TRUE(zapis(d.filePath("pd1234.c"), "1234C"));
    ASSERT_TRUE(zapis(d.filePath("b.XML"), pvz({{"1234", "C", ""}})));
    // An XML file without "PVZ" in its first 80 bytes.
    ASSERT_TRUE(zapis(d.filePath("jiny.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root/>"));
    // A directory whose name fits is no file.
    ASSERT_TRUE(d.mkdir("PDslozka"));
    // XML PD files; the search reads them sorted by name: a.xml, c.xml, z.xml.
    ASSERT_TRUE(zapis(d.filePath("a.xml"), pvz({{"1234", "C", ""}, {"1234", "C", "pozn"}, {"99", "A", ""}})));
    ASSERT_TRUE(zapis(d.filePath("c.xml"), pvz({{"1234", "C", "pozn"}})));
    ASSERT_TRUE(zapis(d.filePath("z.xml"), pvz({{"5", "B", ""}})));

    const VysledekHledaniPD v = Hledej_PD(tmp.path(), QStringLiteral("PD1234.C"), QStringLiteral("1234.C"));
    ASSERT_TRUE(v.prohledano);
    EXPECT_EQ(v.souboryTORV, (QStringList{"PD0001.A", "PD1234.C", "PD8888.B"}));
    ASSERT_EQ(v.souboryPVZ.size(), 3u);
    EXPECT_EQ(v.souboryPVZ[0].Soubor_PVZ, QStringLiteral("a.xml"));
    EXPECT_EQ(v.souboryPVZ[0].Sken_PVZ, (QStringList{"1234.C", "1234.C - pozn", "99.A"}));
    EXPECT_EQ(v.souboryPVZ[1].Soubor_PVZ, QStringLiteral("c.xml"));
    EXPECT_EQ(v.souboryPVZ[2].Sken_PVZ, (QStringList{"5.B"}));
    EXPECT_TRUE(v.chyby.isEmpty()) << v.chyby.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(v.vybranyTORV, 1);
    // c.xml holds only "1234.C - pozn": a note makes another text, so a.xml is chosen.
    EXPECT_EQ(v.vybranyPVZ, 0);
    EXPECT_EQ(v.vybranySken, 0);
}

TEST(PdSearch, EachKindIsListedOnlyUnderItsOwnExtension) {
    const struct {
        const char* jmeno;
        bool druh1, druh2;
    } cases[] = {
        {"PD1234.C", true, false},     {"PD0101_A.xml", false, true}, {"PD0101_A.XML", false, true},
        {"a.xml", false, true},        {"PD1234", false, false},      {"PD1234.CD", false, false},
        // A save's temporary file: the target's name and six random characters.
        {"PD0101_A.xml.suLmHX", false, false}, {"PD1234.C.AbC123", false, false}, {"a.xml.x1Y2z3", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maPriponuDruhuPD(QString::fromUtf8(c.jmeno), 1), c.druh1) << c.jmeno;
        EXPECT_EQ(maPriponuDruhuPD(QString::fromUtf8(c.jmeno), 2), c.druh2) << c.jmeno;
    }
}

// A save killed half-way leaves its temporary file beside the file it was to replace: the
// search neither lists nor preselects it, and a cut one is not named as damaged at every
// search. A file chosen by hand is taken whatever its name.
TEST(PdSearch, TheTemporaryFilesOfASaveAreNeverListed) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    const QByteArray xml = pvz({{"0101", "A", ""}});
    ASSERT_TRUE(zapis(d.filePath("PD0101_A.xml"), xml));
    ASSERT_TRUE(zapis(d.filePath("PD0101_A.xml.suLmHX"), xml));
    ASSERT_TRUE(zapis(d.filePath("PD0101_A.xml.Qw3rTy"), xml.left(xml.size() / 2)));
    ASSERT_TRUE(zapis(d.filePath("PD1234.C"), "1234C" + QByteArray(100, ' ')));
    ASSERT_TRUE(zapis(d.filePath("PD1234.C.AbC123"), "1234C" + QByteArray(50, ' ')));

    VysledekHledaniPD v = Hledej_PD(tmp.path(), QStringLiteral("PD1234.C"), QStringLiteral("0101.A"));
    ASSERT_TRUE(v.prohledano);
    EXPECT_EQ(v.souboryTORV, QStringList{"PD1234.C"});
    ASSERT_EQ(v.souboryPVZ.size(), 1u);
    EXPECT_EQ(v.souboryPVZ[0].Soubor_PVZ, QStringLiteral("PD0101_A.xml"));
    EXPECT_EQ(v.vybranyPVZ, 0);
    EXPECT_EQ(v.vybranySken, 0);
    EXPECT_EQ(v.vybranyTORV, 0);
    EXPECT_TRUE(v.chyby.isEmpty()) << v.chyby.join(QLatin1Char('\n')).toStdString();

    // Chosen by hand ("Vybrat ručně soubor s PD"): listed and preselected under any name.
    ASSERT_TRUE(zapis(d.filePath("PD1234.txt"), "1234C" + QByteArray(100, ' ')));
    v = Hledej_PD(tmp.path(), QStringLiteral("PD1234.txt"), QString());
    EXPECT_EQ(v.souboryTORV, (QStringList{"PD1234.C", "PD1234.txt"}));
    EXPECT_EQ(v.vybranyTORV, 1);
}

TEST(PdSearch, PreselectionByNameAfterAManualChoiceAndAmbiguousMatches) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    ASSERT_TRUE(zapis(d.filePath("a.xml"), pvz({{"1234", "C", ""}})));
    ASSERT_TRUE(zapis(d.filePath("b.xml"), pvz({{"1234", "C", ""}, {"7", "D", ""}, {"1234", "C", ""}})));
    ASSERT_TRUE(zapis(d.filePath("m.xml"), pvz({{"7", "D", ""}})));
    // A file with no scan at all is listed but never preselected.
    ASSERT_TRUE(zapis(d.filePath("n.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><data_PVZ></data_PVZ>"));

    // The last file holding the text, and its last scan with it.
    VysledekHledaniPD v = Hledej_PD(tmp.path(), QString(), QStringLiteral("1234.C"));
    EXPECT_EQ(v.vybranyPVZ, 1);
    EXPECT_EQ(v.vybranySken, 2);
    EXPECT_EQ(v.vybranyTORV, -1);
    ASSERT_EQ(v.souboryPVZ.size(), 4u);
    EXPECT_TRUE(v.souboryPVZ[3].Sken_PVZ.isEmpty());

    // Chosen by hand: the file by its name; no scan text expected, none selected.
    v = Hledej_PD(tmp.path(), QStringLiteral("a.xml"), QString());
    EXPECT_EQ(v.vybranyPVZ, 0);
    EXPECT_EQ(v.vybranySken, -1);

    // A later file matching by name that lacks the text: the file wins, no scan is chosen
    // from another file.
    v = Hledej_PD(tmp.path(), QStringLiteral("m.xml"), QStringLiteral("1234.C"));
    EXPECT_EQ(v.vybranyPVZ, 2);
    EXPECT_EQ(v.vybranySken, -1);

    // Nothing expected: nothing preselected, even a scan with an empty text.
    ASSERT_TRUE(zapis(d.filePath("p.xml"), pvz({{"", "", ""}})));
    v = Hledej_PD(tmp.path(), QString(), QString());
    EXPECT_EQ(v.vybranyPVZ, -1);
    EXPECT_EQ(v.vybranySken, -1);
}

TEST(PdSearch, MissingFolderAndDamagedXml) {
    const VysledekHledaniPD nic = Hledej_PD(QStringLiteral("/nonexistent/folder/for/the/test/"), QString(), QString());
    EXPECT_FALSE(nic.prohledano);
    EXPECT_TRUE(nic.souboryTORV.isEmpty());
    EXPECT_FALSE(Hledej_PD(QString(), QString(), QString()).prohledano);

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    // Cut in the middle of a Scan element: the loader refuses it; the files after it
    // are still listed.
    QByteArray cut = pvz({{"1", "A", ""}});
    cut.chop(30);
    ASSERT_TRUE(zapis(d.filePath("a.xml"), cut));
    ASSERT_TRUE(zapis(d.filePath("b.xml"), pvz({{"1", "A", ""}})));
    ASSERT_TRUE(zapis(d.filePath("PD0001.A"), "0001"));
    const VysledekHledaniPD v = Hledej_PD(tmp.path() + QLatin1Char('/'), QStringLiteral("PD0001.A"), QStringLiteral("1.A"));
    ASSERT_EQ(v.chyby.size(), 1);
    EXPECT_TRUE(v.chyby[0].contains(QStringLiteral("a.xml")));
    ASSERT_EQ(v.souboryPVZ.size(), 1u);
    EXPECT_EQ(v.souboryPVZ[0].Soubor_PVZ, QStringLiteral("b.xml"));
    EXPECT_EQ(v.vybranyPVZ, 0);
    EXPECT_EQ(v.vybranySken, 0);
    EXPECT_EQ(v.vybranyTORV, 0);
}

TEST(ExampleFiles, EachExampleScanIsRecognisedAndFindsItsOwnPdFiles) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(fx::writeExampleScans(tmp.path()));
    ASSERT_TRUE(fx::writeExamplePdFiles(tmp.path()));
    const struct {
        const char* scan;
        int kind;
        const char* pd;
        const char* xml;
        const char* text;
    } cases[] = {{"SK0101A.scn", 1, "PD0101.A", "PD0101_A.xml", "0101.A"},
                 {"SK0202B.scn", 2, "PD0202.B", "PD0202_B.xml", "0202.B"}};
    for (const auto& c : cases) {
        const QString scan = QString::fromLatin1(c.scan);
        EXPECT_EQ(druhPripony(QStringLiteral(".scn")), DruhPripony::Sken);
        SPUB_OBEC.CeleCesta = tmp.path() + QLatin1Char('/');
        SPUB_OBEC.CeleJmeno = scan;
        SOUB_MP.MP_Version = 0;
        EXPECT_TRUE(JeSouborMP()) << c.scan;
        EXPECT_EQ(SOUB_MP.MP_Version, c.kind) << c.scan;
        const SkenZeJmena s = skenZeJmena(scan);
        const VysledekHledaniPD v =
            Hledej_PD(tmp.path(), ocekavaneJmenoPD(s.sken, s.orientace), ocekavanySkenPD(s.sken, s.orientace));
        ASSERT_GE(v.vybranyTORV, 0) << c.scan;
        EXPECT_EQ(v.souboryTORV[v.vybranyTORV], QString::fromLatin1(c.pd));
        ASSERT_GE(v.vybranyPVZ, 0) << c.scan;
        EXPECT_EQ(v.souboryPVZ[size_t(v.vybranyPVZ)].Soubor_PVZ, QString::fromLatin1(c.xml));
        ASSERT_GE(v.vybranySken, 0) << c.scan;
        EXPECT_EQ(v.souboryPVZ[size_t(v.vybranyPVZ)].Sken_PVZ[v.vybranySken], QString::fromLatin1(c.text));
    }
    SPUB_OBEC = SPUB_OBEC_Rec{};
}
