// vmdump on the program's road: the XML scan chosen as the PD choice preselects it,
// refusals in `messages` as the error dialog shows them, the shown takt's sizes after
// the report's zoom reset, files that cannot be opened named as given, and one argument
// check for every command.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "mp1_builder.h"
#include "mp2_builder.h"
#include "pvz_builder.h"
#include "startup_files_builder.h"
#include "vmdump_runner.h"

namespace {

// Owns one temporary directory, which is deleted with everything in it when the object goes out of
// scope. A path handed out by it is good only while the object lives, so each test keeps its
// folder as a local until the last run of the tool has ended.
struct Slozka {
    QTemporaryDir dir;
    // Joins the name to the folder and touches nothing on disk, so it also serves for the path of
    // a file that is meant to be missing.
    QString cesta(const QString& jmeno) const { return QDir(dir.path()).filePath(jmeno); }
    // Creates or overwrites the file and returns its full path. The QFile closes at the return, so
    // the tool, a separate process, finds all the bytes. The open is checked with EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    QString zapis(const QString& jmeno, const QByteArray& b) const {
        QFile f(cesta(jmeno));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return cesta(jmeno);
    }
};

// A MICROPLUS I scan of scan 0042, orientation A, with peaks on its two takts.
QString skenXY0042A(const Slozka& s) {
    // Only the mark is set here. The number and orientation stand in the file name chosen below,
    // and the tests that pass this scan expect the text "0042.A" for it, so the name must stay in
    // step with them.
    fx::mp1::Scan mp = fx::mp1::withFFFFAxialWord();
    mp.file_id = "MICROPLUS V5.0";
    const QString p = s.cesta(QStringLiteral("XY0042A.SCN"));
    EXPECT_TRUE(fx::mp1::save(mp, p));
    return p;
}

// One scan entry of a parameter file, with the other fields left at their defaults. ZERX acts as a
// tag: give each entry its own value and the merged Offset4 tells which entry was taken.
fx::PvzScan skenPVZ(const QString& cislo, const QString& orientace, const QString& poznamka, double zerx) {
    fx::PvzScan s;
    s.num_scan = cislo;
    s.orientation = orientace;
    s.note_rep = poznamka;
    s.ZERX = zerx;
    return s;
}

// Parses the whole output at each call. Output that is no JSON object, or an index past the last
// message, yields an empty object, so the caller's expectation fails on an empty string instead of
// the test crashing.
QJsonObject zprava(const VmdumpRun& r, int i) {
    return r.json()[QStringLiteral("messages")].toArray().at(i).toObject();
}

}  // namespace

// The chosen entry is never printed by name here; it is recognised by its ZERX in Offset4: 1 for
// the other scan, 7.5 for the exact match, 9 for the one with a note.
TEST(VmdumpRoad, XmlScanIsTheOneThePdChoicePreselects) {
    Slozka s;
    const QString sken = skenXY0042A(s);
    // Expected text "0042.A": another scan first, then the match, then the match with a note.
    fx::PvzFile x;
    // The order matters: taking the first entry would give 1 and taking the last one with the
    // right number would give 9, so 7.5 comes only from comparing the whole text.
    x.scans = {skenPVZ("0099", "A", "", 1), skenPVZ("0042", "A", "", 7.5), skenPVZ("0042", "A", "opakovaný", 9)};
    const QString xml = s.zapis(QStringLiteral("pd.xml"), fx::pvzFileText(x));
    VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), sken, QStringLiteral("--pd"), xml});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.left(400).toStdString();
    EXPECT_EQ(r.json()[QStringLiteral("Offset4")][QStringLiteral("ZERX")].toDouble(), 7.5);

    // --pd-scan still names another scan.
    r = runVmdumpTool({QStringLiteral("scan"), sken, QStringLiteral("--pd"), xml, QStringLiteral("--pd-scan"),
                       QStringLiteral("0042.A - opakovaný")});
    // ASSERT, since after a refusal there would be no Offset4 and the comparison below would only
    // report a misleading 0.
    ASSERT_EQ(r.exitCode, 0) << r.out.left(400).toStdString();
    EXPECT_EQ(r.json()[QStringLiteral("Offset4")][QStringLiteral("ZERX")].toDouble(), 9);

    // No scan text matches: refused, and said so, rather than another scan's probes merged.
    x.scans = {skenPVZ("0099", "A", "", 1), skenPVZ("0042", "A", "opakovaný", 9), skenPVZ("0042", "B", "", 3)};
    // Each entry misses "0042.A" in one respect: the number, the added note, or the orientation. A
    // comparison by number alone, or by the beginning of the text, would wrongly accept one of
    // them.
    const QString jiny = s.zapis(QStringLiteral("jiny.xml"), fx::pvzFileText(x));
    r = runVmdumpTool({QStringLiteral("scan"), sken, QStringLiteral("--pd"), jiny});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.json().contains(QStringLiteral("Offset4")));
    EXPECT_EQ(zprava(r, 0)[QStringLiteral("kind")].toString(), QStringLiteral("error"));
    EXPECT_TRUE(zprava(r, 0)[QStringLiteral("text")].toString().contains(QStringLiteral("„0042.A“")))
        << r.out.toStdString();
}

TEST(VmdumpRoad, RefusalsAreInMessagesAsTheErrorDialogShowsThem) {
    Slozka s;
    // The file exists and can be read, and its name follows the same pattern as the good scans
    // here, so only its content can be the reason for the refusal. In that case the message
    // carries no path and no cause.
    const QString sken = s.zapis(QStringLiteral("AB1234C.SCN"), QByteArray("not a scan at all"));
    const VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), sken});
    ASSERT_EQ(r.exitCode, 2);
    const QJsonObject m = zprava(r, 0);
    EXPECT_EQ(m[QStringLiteral("kind")].toString(), QStringLiteral("error"));
    EXPECT_EQ(m[QStringLiteral("caption")].toString(), QStringLiteral("Chyba"));
    EXPECT_EQ(m[QStringLiteral("text")].toString(), QStringLiteral("Chyba při otvírání souboru dat - MP"));
    // The same text must stand in both places: callers may read the short "refused" field or the
    // full message with its kind and caption.
    EXPECT_EQ(r.json()[QStringLiteral("refused")].toString(), QStringLiteral("Chyba při otvírání souboru dat - MP"));
}

TEST(VmdumpRoad, FilesThatCannotBeOpenedAreNamedAsGiven) {
    Slozka s;
    const QString sken = skenXY0042A(s);
    // Never created. Unlike "/nonexist", it lies in a folder that does exist. In the cases with
    // --pd the scan itself is good, so the refusal has to name the parameter file and not the
    // scan.
    const QString chybi = s.cesta(QStringLiteral("PD0042"));
    const struct {
        QStringList args;
        QString cesta;
    } pripady[] = {
        {{QStringLiteral("pd"), QStringLiteral("/nonexist")}, QStringLiteral("/nonexist")},
        {{QStringLiteral("scan"), sken, QStringLiteral("--pd"), QStringLiteral("/nonexist")}, QStringLiteral("/nonexist")},
        {{QStringLiteral("scan"), sken, QStringLiteral("--pd"), chybi}, chybi},
        {{QStringLiteral("otp"), QStringLiteral("/nonexist.otp")}, QStringLiteral("/nonexist.otp")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.args.join(' ').toStdString());
        const VmdumpRun r = runVmdumpTool(p.args);
        EXPECT_EQ(r.exitCode, 2);
        const QString text = r.json()[QStringLiteral("refused")].toString();
        // Only the beginning is compared, which leaves the cause after it free. The next check
        // keeps a file that could not be opened from being reported as one with the wrong content.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Soubor „%1“ nelze otevřít").arg(p.cesta))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("není soubor parametrů"))) << text.toStdString();
    }
}

TEST(VmdumpRoad, ShownTaktHasTheSizesOfTheZoomItsReportLeaves) {
    // The settings and the scan lie in separate folders, so the settings can reach the tool only
    // through --progdir.
    Slozka prog, data;
    fx::SettingsFile n;
    n.Vychozi_Zoom = 0.45f;
    ASSERT_TRUE(fx::saveSettingsFile(n, prog.cesta(QStringLiteral("Vidometr.ini"))));
    const QString sken = data.cesta(QStringLiteral("AB1234C.SCN"));
    fx::mp2::Scan s = fx::mp2::simpleScan(1);
    // The space after the last escape is needed: a hex escape takes in every hex digit that
    // follows it.
    s.szHeader = QByteArray("\xB5\x2B\x49\x49 MICROPLUS II");
    fx::mp2::Peak p;
    // Channel numbers in the file count from 1, takts in the output from 0, so this peak is found
    // under Peak_Channels[0].
    p.nChanlD = 1;
    p.bAmp = 60;
    p.wRange = 300;
    s.pulseEcho->rasters = {{p, p}};
    ASSERT_TRUE(fx::mp2::save(s, sken));
    const VmdumpRun r = runVmdumpTool(
        {QStringLiteral("scan"), sken, QStringLiteral("--recompute"), QStringLiteral("--progdir"), prog.dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = r.json();
    // The setting is a float and 0.45f differs from the double 0.45, so the JSON number is
    // narrowed before the exact comparison.
    EXPECT_EQ(float(o[QStringLiteral("recompute")][QStringLiteral("Offset1")][QStringLiteral("ZoomH")].toDouble()), 0.45f);
    // Zoom dependence 2, size 4, size at zoom 0.6, point zoom 100: ((4 - 0.6) / 100 * 45 + 0.6) / 2
    // = (1.53 + 0.6) / 2 = 1.065 (at zoom 1 it would be 2).
    const QJsonArray ve = o[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")][0][QStringLiteral("VE_Bodu")].toArray();
    ASSERT_EQ(ve.size(), 2);
    for (const auto& v : ve) EXPECT_NEAR(v.toDouble(), 1.065, 1e-6);
}

// --zoom sets the view's zoom before the run. The shown takt 0's report resets it to the
// settings' 0.45, and takt 1 after it is sized and thinned for 0.45, not for 0.6.
TEST(VmdumpRoad, TaktsAfterTheShownOneAreSizedForTheZoomItsReportLeaves) {
    Slozka prog, data;
    fx::SettingsFile n;
    n.Vychozi_Zoom = 0.45f;
    n.Redukce_Hodnoty = {1, 20, 20, 0};  // "Min. bodů:" 0: the moving counts apply to 20 peaks
    ASSERT_TRUE(fx::saveSettingsFile(n, prog.cesta(QStringLiteral("Vidometr.ini"))));
    const QString sken = data.cesta(QStringLiteral("AB1234C.SCN"));
    fx::mp2::Scan s = fx::mp2::simpleScan(2);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49 MICROPLUS II");
    // Twenty peaks of each takt at one place, amplitude 10.
    std::vector<fx::mp2::Peak> raster;
    // Both takts' peaks go into a single raster and are told apart by nChanlD alone: 1 goes to
    // takt 0 and 2 to takt 1, twenty each.
    for (uint8_t k = 1; k <= 2; ++k)
        for (int i = 0; i < 20; ++i) {
            fx::mp2::Peak p;
            p.nChanlD = k;
            p.bAmp = 10;
            p.wRange = 300;
            raster.push_back(p);
        }
    s.pulseEcho->rasters = {raster};
    ASSERT_TRUE(fx::mp2::save(s, sken));
    // --tiles is accepted only together with --recompute, as the argument test below checks.
    // Without it there would be no Oblasti to read.
    const VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), sken, QStringLiteral("--recompute"),
                                       QStringLiteral("--tiles"), QStringLiteral("--zoom"), QStringLiteral("0.6"),
                                       QStringLiteral("--progdir"), prog.dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = r.json();
    const QJsonObject rc = o[QStringLiteral("recompute")].toObject();
    // The premise of the test: takt 0 is the shown one, so takt 1 is the one handled after the
    // zoom was reset.
    ASSERT_EQ(rc[QStringLiteral("Offset1")][QStringLiteral("Channel_Show")].toInt(), 0);
    EXPECT_EQ(float(rc[QStringLiteral("Offset1")][QStringLiteral("ZoomH")].toDouble()), 0.45f);
    const QJsonArray takty = o[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")].toArray();
    const QJsonArray dlazdice = rc[QStringLiteral("Peak_Channels")].toArray();
    ASSERT_EQ(takty.size(), 2);
    ASSERT_EQ(dlazdice.size(), 2);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const QJsonArray ve = takty[k][QStringLiteral("VE_Bodu")].toArray();
        const QJsonArray amp = takty[k][QStringLiteral("RE_Amplitude")].toArray();
        ASSERT_EQ(ve.size(), 20);
        // Confirms the level used as the index 10 into the tile's counts below.
        ASSERT_EQ(amp[0].toInt(), 10);
        // Zoom dependence 2, size 4, size at zoom 0.6, point zoom 100, zoom 45:
        // ((4 - 0.6) / 100 x 45 + 0.6) / 2 = 1.065 (for zoom 60 it would be 1.32).
        for (const auto& v : ve) EXPECT_NEAR(v.toDouble(), 1.065, 1e-6);
        // One tile, level 10 below "Max. ampl." 20, n = 20: c = 0.1 + (0.6 - 0.6 / 80 x 25)
        // + (0.3 - 20 x 0.3 / 280000) = 0.1 + 0.4125 + 0.2999786 = 0.8124786, and
        // Round(20 c) = Round(16.2496) = 16 (for zoom 60: 0.6999786, Round(13.9996) = 14).
        const QJsonArray oblasti = dlazdice[k][QStringLiteral("Oblasti")].toArray();
        ASSERT_EQ(oblasti.size(), 1);
        // The full count is the n of the formula above, so it is asserted first. The thinned count
        // after it then separates the two zooms, 16 against 14, with no tolerance needed.
        ASSERT_EQ(oblasti[0][QStringLiteral("NON_Data")][10].toInt(), 20);
        EXPECT_EQ(oblasti[0][QStringLiteral("NON_Data_Pohyb")][10].toInt(), 16);
    }
}

// Two kinds of failure are kept apart: a wrong command line ends with status 1, an empty standard
// output and the usage on the error output, while a well-formed request that cannot be met ends
// with status 2.
TEST(VmdumpRoad, ArgumentsAreCheckedAgainstTheUsage) {
    Slozka s;
    const QString sken = skenXY0042A(s);
    const QString pvz = s.zapis(QStringLiteral("pd.xml"), fx::pvzFileText(fx::PvzFile{}));
    // The files named here exist, so a refusal comes from the arguments: an operand too many or
    // too few, an unknown or misspelt option, a missing value (another option does not count as
    // one), an option of another command, one given twice, or one without the option it depends
    // on.
    const QList<QStringList> spatne = {
        {QStringLiteral("settings"), QStringLiteral("FILE")},
        {QStringLiteral("levels"), QStringLiteral("FILE")},
        {QStringLiteral("login"), QStringLiteral("FILE")},
        {QStringLiteral("scan"), sken, QStringLiteral("--pdd"), pvz},
        {QStringLiteral("scan"), sken, QStringLiteral("--pd")},
        {QStringLiteral("scan"), sken, QStringLiteral("--pd"), QStringLiteral("--recompute")},
        {QStringLiteral("scan"), sken, QStringLiteral("--scan"), QStringLiteral("1")},
        {QStringLiteral("scan"), sken, QStringLiteral("--pd"), pvz, QStringLiteral("--pd"), pvz},
        {QStringLiteral("scan"), sken, QStringLiteral("--pd-scan"), QStringLiteral("1234.1")},
        {QStringLiteral("scan"), sken, QStringLiteral("--tiles")},
        {QStringLiteral("scan"), sken, QStringLiteral("--zoom"), QStringLiteral("2")},
        {QStringLiteral("scan"), sken, QStringLiteral("--recompute"), QStringLiteral("--recompute")},
        {QStringLiteral("scan"), sken, sken},
        {QStringLiteral("scan")},
        {QStringLiteral("takts"), pvz, QStringLiteral("--scan")},
        {QStringLiteral("otp-roundtrip"), pvz},
        {QStringLiteral("nosuchcommand")},
        {QStringLiteral("settings"), QStringLiteral("--progdir")},
        {QStringLiteral("--progdir"), s.dir.path(), QStringLiteral("settings"), QStringLiteral("--progdir"),
         s.dir.path()},
    };
    for (const QStringList& a : spatne) {
        const VmdumpRun r = runVmdumpTool(a);
        EXPECT_EQ(r.exitCode, 1) << a.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << a.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: vmdump")) << a.join(' ').toStdString();
    }

    // --progdir before or after the command reads the same folder; one that is no folder is refused.
    fx::SettingsFile n;
    n.Vychozi_Zoom = 0.45f;
    Slozka prog;
    ASSERT_TRUE(fx::saveSettingsFile(n, prog.cesta(QStringLiteral("Vidometr.ini"))));
    for (const QStringList& a :
         {QStringList{QStringLiteral("--progdir"), prog.dir.path(), QStringLiteral("settings")},
          QStringList{QStringLiteral("settings"), QStringLiteral("--progdir"), prog.dir.path()}}) {
        const VmdumpRun r = runVmdumpTool(a);
        ASSERT_EQ(r.exitCode, 0) << a.join(' ').toStdString();
        EXPECT_EQ(float(r.json()[QStringLiteral("Nastaveni")][QStringLiteral("Vychozi_Zoom")].toDouble()), 0.45f);
    }
    // The path exists but is a file. The command line itself is well formed, hence status 2 and
    // not 1.
    VmdumpRun r = runVmdumpTool({QStringLiteral("settings"), QStringLiteral("--progdir"), sken});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("not a folder"));

    // Options that repeat by their usage may repeat; help lists every command with its options.
    r = runVmdumpTool({QStringLiteral("scan"), sken, QStringLiteral("--recompute"), QStringLiteral("--set-gain"),
                       QStringLiteral("0:1"), QStringLiteral("--set-gain"), QStringLiteral("1:2")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = runVmdumpTool({QStringLiteral("help")});
    EXPECT_EQ(r.exitCode, 0);
    // Help that was asked for goes to standard output, unlike the usage after a wrong command
    // line. The first text is just the beginning of its line, so options listed further on are not
    // pinned by it.
    for (const char* radek : {"scan FILE [--pd PDFILE [--pd-scan TEXT]] [--recompute", "takts FILE [--scan N]",
                              "otp-roundtrip IN OUT", "settings", "levels", "login", "pd FILE", "pvz FILE",
                              "drw FILE", "geo FILE", "geo-roundtrip IN OUT", "otp FILE"})
        EXPECT_TRUE(r.out.contains(radek)) << radek;
}
