// Files written while the C library has the users' Czech locale, whose printf writes a
// decimal comma: the workbooks (made in this process and by vmdump) hold their numbers as
// numbers of the file format, and the other writers give the bytes they give in "C". The
// read-back of a workbook refuses a number written with a comma.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <zlib.h>

#include "CteSUMUnit.h"
#include "CteVDUnit.h"
#include "TabulkyPVZUnit.h"
#include "workbook_reader.h"
#include "ZaznamyVDUnit.h"
#include "errors.h"
#include "evaluation/export/SestavaUnit.h"
#include "noise/export/ExportSUMUnit.h"
#include "number_format.h"
#include "otp_builder.h"
#include "platform/workbook/Workbook.h"
#include "startup_files_builder.h"
#include "sum_builder.h"

namespace {

const char* const kCesky = "cs_CZ.UTF-8";

// The C library in the Czech locale (all of it, LC_NUMERIC too) while it lives; "C" again
// at its end. A system without the locale fails the test: it would prove nothing.
class CeskyLocale {
public:
    CeskyLocale() {
        nastaveno_ = std::setlocale(LC_ALL, kCesky) != nullptr;
        EXPECT_TRUE(nastaveno_) << kCesky << " cannot be set: generate it (scripts/install-deps.sh)";
    }
    ~CeskyLocale() { std::setlocale(LC_ALL, "C"); }
    bool nastaveno() const { return nastaveno_; }
    // What printf writes now for -5.7: "-5,7" shows the comma is in force.
    static std::string printf57() {
        char b[16];
        std::snprintf(b, sizeof b, "%.1f", -5.7);
        return b;
    }

private:
    bool nastaveno_ = false;
};

// The parts of a workbook (its time stamp part left out) and its first sheet's number
// cells as a spreadsheet reader (openpyxl) takes them; the reader refuses a number
// written with a comma and then exits with an error.
const char* const kCtenar = R"PY(
import json, sys, zipfile, openpyxl
z = zipfile.ZipFile(sys.argv[1])
parts = {n: z.read(n).decode('utf-8') for n in z.namelist() if n != 'docProps/core.xml'}
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
numbers = {c.coordinate: c.value for row in ws.iter_rows() for c in row
           if isinstance(c.value, (int, float)) and not isinstance(c.value, bool)}
print(json.dumps({"parts": parts, "numbers": numbers,
                  "widths": [ws.column_dimensions[chr(65 + i)].width for i in range(13)]}))
)PY";

QJsonObject precti(const QString& xlsx) { return prectiPythonem(kCtenar, xlsx); }

QString list1(const QJsonObject& j) { return j["parts"].toObject()["xl/worksheets/sheet1.xml"].toString(); }

// Rows of the results report with the numbers the Czech workbook damaged.
std::vector<RadekSestavyVD> radkyVD() {
    RadekSestavyVD r;
    r[0] = QStringLiteral("0202/B");
    r[1] = 1;
    r[2] = QStringLiteral("S45");
    r[3] = QStringLiteral("+x");
    r[4] = 120;
    r[5] = -15;
    r[6] = 8;
    r[7] = -5.7;
    r[8] = 1.6;
    r[9] = -10.62;
    r[10] = 45.70000076293945;
    r[11] = 0.5;
    r[12] = QStringLiteral("pozn.");
    return {r};
}

Hlavicka_Zaznamu_Rec hlavicka() {
    Hlavicka_Zaznamu_Rec h;
    h.JE = QStringLiteral("EDU");
    h.Blok = 3;
    h.Datum = 44270.5;
    return h;
}

SUMRecord sumSDesetinnymi() {
    fx::sum::Sum s;
    s.taktCount = 1;
    fx::sum::File f;
    f.name = QStringLiteral("sken1.SCN");
    fx::sum::Takt t;
    t.angle = 45.7f;
    t.peaks = t.peaksRead = 100;
    t.meanDeci = -12.5f;
    f.takts.push_back(t);
    s.files.push_back(f);
    const QByteArray b = fx::sum::build(s);
    return cteSUMData(b.constData(), size_t(b.size()));
}

QByteArray nacti(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(CzechLocale, WorkbooksWrittenInThisProcessHoldNumbersWithAPoint) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // The same reports in "C" first: the Czech ones must not differ from them.
    ZapisSestavuVD(radkyVD(), hlavicka(), 1, d.filePath("R_C.xlsx"));
    ZapisSestavuSUM(sumSDesetinnymi(), hlavicka(), d.filePath("N_C.xlsx"));
    {
        CeskyLocale cz;
        ASSERT_TRUE(cz.nastaveno());
        ASSERT_EQ(CeskyLocale::printf57(), "-5,7");
        ZapisSestavuVD(radkyVD(), hlavicka(), 1, d.filePath("R1.xlsx"));
        ZapisSestavuSUM(sumSDesetinnymi(), hlavicka(), d.filePath("N1.xlsx"));
    }
    const QJsonObject r = precti(d.filePath("R1.xlsx"));
    const QString s = list1(r);
    for (const char* v : {"<v>-5.7</v>", "<v>1.6</v>", "<v>-10.62</v>", "<v>45.70000076293945</v>", "<v>0.5</v>"})
        EXPECT_TRUE(s.contains(QLatin1String(v))) << v;
    // Column A is 12 characters wide; the file counts the padding of the default font too.
    EXPECT_TRUE(s.contains(QLatin1String("width=\"12.7109375\""))) << s.left(2000).toStdString();
    const QJsonObject c = r["numbers"].toObject();
    EXPECT_EQ(c["H7"].toDouble(), -5.7);
    EXPECT_EQ(c["I7"].toDouble(), 1.6);
    EXPECT_EQ(c["J7"].toDouble(), -10.62);
    EXPECT_EQ(c["K7"].toDouble(), 45.70000076293945);
    EXPECT_EQ(r["parts"], precti(d.filePath("R_C.xlsx"))["parts"]);

    const QJsonObject n = precti(d.filePath("N1.xlsx"));
    EXPECT_TRUE(list1(n).contains(QLatin1String("<v>-12.5</v>")));
    EXPECT_EQ(n["numbers"].toObject()["F7"].toDouble(), -12.5);
    EXPECT_EQ(n["numbers"].toObject()["C7"].toDouble(), double(45.7f));
    EXPECT_EQ(n["parts"], precti(d.filePath("N_C.xlsx"))["parts"]);
}

// vmdump started as a user in the Czech locale starts the program: its workbooks are sound.
TEST(CzechLocale, VmdumpWorkbooksHoldNumbersWithAPoint) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    {
        CeskyLocale cz;  // the locale must exist for the child to be in it
        ASSERT_TRUE(cz.nastaveno());
    }
    fx::LoginFile h;
    h.JE = "EDU";
    h.Datum = 44270.5;
    ASSERT_TRUE(fx::saveStartupFiles(d.path(), {}, {}, h));
    fx::otp::File f;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("0202/B");
    fx::otp::Takt t;
    t.Stav = 4;  // evaluated: its indications are rows of the report
    t.Angle = QStringLiteral("45,7");
    fx::otp::Indication i;
    i.Ax = 120.4f;
    i.Ad = -5.7f;  // An
    i.Dn = 1.6f;
    i.Ap = 3.0f;
    t.indications.push_back(i);
    s.takts.push_back(t);
    f.scans.push_back(s);
    ASSERT_TRUE(fx::otp::saveFile(f, d.filePath("R.otp")));
    fx::sum::Sum sum;
    sum.taktCount = 1;
    fx::sum::File sf;
    sf.name = QStringLiteral("sken1.SCN");
    fx::sum::Takt st;
    st.angle = 45.7f;
    st.peaks = st.peaksRead = 7;
    st.meanDeci = -10.62f;
    sf.takts.push_back(st);
    sum.files.push_back(sf);
    ASSERT_TRUE(fx::sum::save(sum, d.filePath("N.SUM")));

    const struct {
        QString prikaz, vstup, vystup;
        const char* cislo;  // a number cell of the sheet as the file must hold it
    } pripady[] = {
        {QStringLiteral("export-xlsx"), d.filePath("R.otp"), d.filePath("R.xlsx"), "<v>-5.7</v>"},
        {QStringLiteral("sum-xlsx"), d.filePath("N.SUM"), d.filePath("N.xlsx"), "<v>-10.62</v>"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.prikaz.toStdString());
        QProcess v;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(kCesky));
        v.setProcessEnvironment(env);
        v.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("--progdir"), d.path(), p.prikaz, p.vstup, p.vystup});
        ASSERT_TRUE(v.waitForFinished(60000));
        ASSERT_EQ(v.exitCode(), 0) << v.readAllStandardError().toStdString() << v.readAllStandardOutput().toStdString();
        const QJsonObject j = precti(p.vystup);
        const QString list = list1(j);
        EXPECT_TRUE(list.contains(QLatin1String(p.cislo))) << list.toStdString();
        // Column C keeps the report's width 9 in both (A widens to the file name).
        EXPECT_TRUE(list.contains(QLatin1String("width=\"9.7109375\"")));
        EXPECT_TRUE(xlsx::cisloMimoFormat(nacti(p.vystup)).isEmpty());
    }
}

// The text writers and the roundings through printf's text give in Czech what they give in "C".
TEST(CzechLocale, TextWritersAndRoundingsAsInC) {
    std::vector<ZaznamVD> zaznamy(1);
    zaznamy[0][VD_Sken] = QStringLiteral("0202/B");
    zaznamy[0][VD_An] = -5.75;
    zaznamy[0][VD_Dn] = 1.25;
    zaznamy[0][VD_Ax] = 12.5;
    auto zapis = [&] {
        return std::make_tuple(csvZaznamuVD(zaznamy), textUhlu(45.7f), textUhlu(1e-6f), hodnotaPoleVD(VD_An, 2.25),
                               hodnotaPoleVD(VD_Dn, -0.05), num::zaokrouhliJakoPrintf(5.25, 1));
    };
    const auto vC = zapis();
    CeskyLocale cz;
    ASSERT_TRUE(cz.nastaveno());
    ASSERT_EQ(CeskyLocale::printf57(), "-5,7");
    const auto vCz = zapis();
    EXPECT_EQ(std::get<0>(vCz), std::get<0>(vC));
    EXPECT_EQ(std::get<1>(vCz), QStringLiteral("45,7000007629395"));
    EXPECT_EQ(std::get<2>(vCz), QStringLiteral("9,99999997475243E-7"));
    EXPECT_EQ(std::get<3>(vCz), 2.2);   // 2.25 is exact: printf gives its even digit
    EXPECT_EQ(std::get<4>(vCz), -0.1);  // -0.05 lies below the half
    EXPECT_EQ(std::get<5>(vCz), 5.2);
    EXPECT_EQ(vCz, vC);
}

// Shown numbers take the separator of the program's locale; the text export keeps its comma.
TEST(CzechLocale, ShownNumbersTakeTheLocalesSeparator) {
    std::vector<ZaznamVD> z(1);
    z[0][VD_An] = -5.7;
    const QLocale puvodni;
    for (const bool cesky : {true, false}) {
        QLocale::setDefault(cesky ? QLocale(QLocale::Czech, QLocale::CzechRepublic) : QLocale::c());
        EXPECT_EQ(textMeritka(1.0f, 1), cesky ? QStringLiteral("1,00 mm / div") : QStringLiteral("1.00 mm / div"));
        EXPECT_EQ(textMeritka(2.0f, 2), cesky ? QStringLiteral("0,50 st / div") : QStringLiteral("0.50 st / div"));
        EXPECT_EQ(textPole(z[0], VD_An, QLocale().decimalPoint()), cesky ? QStringLiteral("-5,7") : QStringLiteral("-5.7"));
        EXPECT_EQ(textPole(z[0], VD_An), QStringLiteral("-5,7"));
    }
    QLocale::setDefault(puvodni);
}

namespace {

// A package of stored (not packed) parts, as a zip tool writes it.
QByteArray balik(const std::vector<std::pair<QByteArray, QByteArray>>& casti) {
    auto u16 = [](QByteArray& b, uint32_t v) { b.append(char(v & 0xff)).append(char(v >> 8 & 0xff)); };
    auto u32 = [&](QByteArray& b, uint32_t v) {
        u16(b, v & 0xffff);
        u16(b, v >> 16);
    };
    QByteArray z, adresar;
    for (const auto& [jmeno, data] : casti) {
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const uint32_t kde = uint32_t(z.size());
        u32(z, 0x04034b50u);
        u16(z, 20), u16(z, 0), u16(z, 0), u16(z, 0), u16(z, 0);
        u32(z, crc), u32(z, uint32_t(data.size())), u32(z, uint32_t(data.size()));
        u16(z, uint32_t(jmeno.size())), u16(z, 0);
        z += jmeno;
        z += data;
        u32(adresar, 0x02014b50u);
        u16(adresar, 20), u16(adresar, 20), u16(adresar, 0), u16(adresar, 0), u16(adresar, 0), u16(adresar, 0);
        u32(adresar, crc), u32(adresar, uint32_t(data.size())), u32(adresar, uint32_t(data.size()));
        u16(adresar, uint32_t(jmeno.size())), u16(adresar, 0), u16(adresar, 0), u16(adresar, 0), u16(adresar, 0);
        u32(adresar, 0), u32(adresar, kde);
        adresar += jmeno;
    }
    const uint32_t zacatek = uint32_t(z.size());
    z += adresar;
    u32(z, 0x06054b50u);
    u16(z, 0), u16(z, 0), u16(z, uint32_t(casti.size())), u16(z, uint32_t(casti.size()));
    u32(z, uint32_t(adresar.size())), u32(z, zacatek);
    u16(z, 0);
    return z;
}

QByteArray list(const QByteArray& sloupce, const QByteArray& bunky, const QByteArray& okraje) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetFormatPr defaultRowHeight=\"15\"/><cols>" + sloupce + "</cols><sheetData><row r=\"7\" spans=\"1:13\">" +
           bunky + "</row></sheetData>" + okraje + "</worksheet>";
}

}  // namespace

TEST(WorkbookReadBack, RefusesANumberWrittenWithAComma) {
    const QByteArray sloupec = "<col min=\"1\" max=\"1\" width=\"7.7109375\" customWidth=\"1\"/>";
    const QByteArray bunky = "<c r=\"A7\" t=\"s\"><v>0</v></c><c r=\"H7\" s=\"2\"><v>-5.7</v></c>"
                             "<c r=\"I7\" t=\"n\"><v>1E-7</v></c><c r=\"M7\" t=\"inlineStr\"><is><t>1,5 mm</t></is></c>";
    const QByteArray okraje = "<pageMargins left=\"0.38888888888888\" right=\"0.3888\" top=\"0.69\" bottom=\"0.69\" "
                              "header=\"0.27\" footer=\"0.27\"/>";
    const QByteArray styly = "<?xml version=\"1.0\"?><styleSheet><fonts count=\"1\"><font><sz val=\"11\"/>"
                             "<color theme=\"1\"/></font></fonts></styleSheet>";
    auto sesit = [&](const QByteArray& l, const QByteArray& s) {
        return balik({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
                      {"xl/worksheets/sheet1.xml", l},
                      {"xl/styles.xml", s}});
    };
    // Sound: numbers with a point, texts (a shared string's index, an inline text) untouched.
    const QByteArray dobry = sesit(list(sloupec, bunky, okraje), styly);
    ASSERT_TRUE(xlsx::celySesit(dobry));
    EXPECT_EQ(xlsx::cisloMimoFormat(dobry), QString());

    const struct {
        const char* co;
        QByteArray sesit;
        QString hlaseni;
    } pripady[] = {
        {"a number cell", sesit(list(sloupec, "<c r=\"H7\" s=\"2\"><v>-5,7</v></c>", okraje), styly),
         QStringLiteral("„-5,7“ (xl/worksheets/sheet1.xml)")},
        {"a cell of type n", sesit(list(sloupec, "<c r=\"K7\" t=\"n\"><v>45,70000076293945</v></c>", okraje), styly),
         QStringLiteral("„45,70000076293945“ (xl/worksheets/sheet1.xml)")},
        {"a column width", sesit(list("<col min=\"1\" max=\"1\" width=\"7,7109375\"/>", bunky, okraje), styly),
         QStringLiteral("„7,7109375“ (xl/worksheets/sheet1.xml)")},
        {"a page margin", sesit(list(sloupec, bunky, "<pageMargins left=\"0,3\"/>"), styly),
         QStringLiteral("„0,3“ (xl/worksheets/sheet1.xml)")},
        {"a font size", sesit(list(sloupec, bunky, okraje), "<?xml version=\"1.0\"?><styleSheet><sz val=\"10,5\"/></styleSheet>"),
         QStringLiteral("„10,5“ (xl/styles.xml)")},
        {"no number at all", sesit(list(sloupec, "<c r=\"H7\"><v>inf</v></c>", okraje), styly),
         QStringLiteral("„inf“ (xl/worksheets/sheet1.xml)")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co);
        ASSERT_TRUE(xlsx::celySesit(p.sesit));
        EXPECT_EQ(xlsx::cisloMimoFormat(p.sesit).toStdString(), p.hlaseni.toStdString());
    }
}
