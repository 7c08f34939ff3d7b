// Editing the working records by hand, each case saved into the results record, written,
// read back and turned into rows again; the add-scan dialog's takt table; the results
// report workbook read back by a spreadsheet reader.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "CteNastaveniUnit.h"
#include "CteVDUnit.h"
#include "UpravyZaznamuVDUnit.h"
#include "ZaznamyVDUnit.h"
#include "evaluation/export/SestavaUnit.h"
#include "otp_builder.h"

namespace {

fx::otp::Indication ind(float ax, const QString& note, uint8_t image = 0, uint16_t da = 0) {
    fx::otp::Indication i;
    i.Ax = ax;
    i.Ay = 20;
    i.Az = 30;
    i.Ap = 70;
    i.Ad = -3;
    i.Dn = 1.5f;
    i.dx = 4;
    i.dy = 5;
    i.dz = 6;
    i.x1 = 1, i.x2 = 2, i.y1 = 3, i.y2 = 4, i.z1 = 5, i.z2 = 6;
    i.Note = note;
    i.Image = image;
    i.Data_Image = da;
    return i;
}

fx::otp::Takt takt(uint8_t stav, int32_t ch) {
    fx::otp::Takt t;
    t.Stav = stav;
    t.channel = ch;
    t.Angle = QStringLiteral("45");
    t.probe_direction = QStringLiteral("+y");
    return t;
}

fx::otp::Scan oddelovac() {
    fx::otp::Scan s;
    s.takts.push_back(takt(0, 0));
    return s;
}

// Scan A: takt 1 evaluated with three indications (the second with image 0), takt 2 not
// evaluated, takt 3 without indications, takt 4 without records. Scans B and C: one
// not-evaluated takt each, separated.
PVDRecord vysledek() {
    fx::otp::File f;
    f.Version = 1;
    fx::otp::Scan a;
    a.Scan = QStringLiteral("A");
    fx::otp::Takt t1 = takt(4, 1);
    t1.indications = {ind(10, QStringLiteral("prvni")), ind(11, QStringLiteral("druha"), 1, 0),
                      ind(12, QStringLiteral("treti"))};
    a.takts = {t1, takt(2, 2), takt(3, 3), takt(1, 4)};
    fx::otp::Scan b;
    b.Scan = QStringLiteral("B");
    b.takts = {takt(2, 1)};
    fx::otp::Scan c = b;
    c.Scan = QStringLiteral("C");
    f.scans = {a, oddelovac(), b, oddelovac(), c};
    fx::otp::Image img;
    img.points = {{1, 0, 0, 1, 2, 3}, {0, 1, 0, 4, 5, 6}};
    f.images = {img};
    const QByteArray bytes = fx::otp::fileBytes(f);
    return cteVDData(bytes.constData(), size_t(bytes.size()));
}

// Saves the rows into the record, writes and reads it, and gives the rows back.
std::vector<ZaznamVD> ulozACti(const std::vector<ZaznamVD>& z, PVDRecord& v) {
    ulozZaznamyVD(z, v);
    const QByteArray b = zapisVDData(v, 44300);
    v = cteVDData(b.constData(), size_t(b.size()));
    return naplnZaznamyVD(v);
}

// A compact picture of the rows: state, takt of the row's takt and Ax text.
std::vector<std::string> obraz(const std::vector<ZaznamVD>& z) {
    std::vector<std::string> o;
    for (const auto& r : z)
        o.push_back(std::to_string(stavZaznamu(r)) + ":" + textPole(r, VD_P_Sken).toStdString() + "/" +
                    textPole(r, VD_P_Takt).toStdString() + "/" + textPole(r, VD_Ax).toStdString());
    return o;
}

// Rows of the fixture: 0-2 takt A/1 (Ax 10, 11, 12), 3 A/2, 4 A/3, 5 A/4, 6 separator,
// 7 B/1, 8 separator, 9 C/1.
TEST(RecordEditing, AddIndicationByTaktState) {
    struct Pripad {
        int radek;
        int aktualniPo;
        std::vector<std::string> ocekavano;
    };
    // A new indication's values are empty in the table; the file stores numbers, so an
    // empty Ax reads back as 0.
    const std::vector<Pripad> pripady = {
        // A takt with indications: a new empty one right after the current row.
        {1, 2, {"4:A/1/10", "4:A/1/11", "4:A/1/0", "4:A/1/12", "2:A/2/", "3:A/3/", "1:A/4/", "0://", "2:B/1/", "0://",
                "2:C/1/"}},
        // Not evaluated: the row itself becomes the first indication.
        {3, 3, {"4:A/1/10", "4:A/1/11", "4:A/1/12", "4:A/2/0", "3:A/3/", "1:A/4/", "0://", "2:B/1/", "0://", "2:C/1/"}},
        // Without indications: replaced in place by the first indication.
        {4, 4, {"4:A/1/10", "4:A/1/11", "4:A/1/12", "2:A/2/", "4:A/3/0", "1:A/4/", "0://", "2:B/1/", "0://", "2:C/1/"}},
        // Without records: nothing changes.
        {5, 5, {"4:A/1/10", "4:A/1/11", "4:A/1/12", "2:A/2/", "3:A/3/", "1:A/4/", "0://", "2:B/1/", "0://", "2:C/1/"}},
        // The last row of the table: appended at the end.
        {9, 9, {"4:A/1/10", "4:A/1/11", "4:A/1/12", "2:A/2/", "3:A/3/", "1:A/4/", "0://", "2:B/1/", "0://", "4:C/1/0"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.radek);
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        ASSERT_EQ(z.size(), 10u);
        EXPECT_EQ(PridatZaznamVD(z, p.radek), p.aktualniPo);
        EXPECT_EQ(obraz(ulozACti(z, v)), p.ocekavano);
    }
}

TEST(RecordEditing, NewIndicationRowsStartEmptyWithZeroDn) {
    PVDRecord v = vysledek();
    std::vector<ZaznamVD> z = naplnZaznamyVD(v);
    const int a = PridatZaznamVD(z, 4);  // "BEZ INDIKACÍ" row: Ay 0 there before
    const ZaznamVD& r = z[size_t(a)];
    EXPECT_EQ(textPole(r, VD_Ay), QString());
    EXPECT_EQ(textPole(r, VD_Dn), QStringLiteral("0"));
    EXPECT_EQ(textPole(r, VD_Takt), QStringLiteral("3"));  // the takt's identity stays
    EXPECT_FALSE(r[VD_IMAGE_JE].toBool());
}

TEST(RecordEditing, RemoveIndicationInItsThreeCases) {
    {  // not the takt's first row: deleted, its image emptied, the list keeps its length
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        EXPECT_EQ(OdstranitZaznamVD(z, 1, v), 1);
        ASSERT_EQ(v.Offset4.ListOfImage.size(), 1u);
        EXPECT_EQ(v.Offset4.ListOfImage[0].NON_Peak, 0u);
        EXPECT_TRUE(v.Offset4.ListOfImage[0].Position.empty());
        const auto r = ulozACti(z, v);
        EXPECT_EQ(obraz(r)[0], "4:A/1/10");
        EXPECT_EQ(obraz(r)[1], "4:A/1/12");
        EXPECT_EQ(r.size(), 9u);
    }
    {  // the takt's first row with more indications: the second moves up, the identity stays
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        EXPECT_EQ(OdstranitZaznamVD(z, 0, v), 0);
        const auto r = ulozACti(z, v);
        EXPECT_EQ(textPole(r[0], VD_Takt), QStringLiteral("1"));
        EXPECT_EQ(textPole(r[0], VD_Ax), QStringLiteral("11"));
        EXPECT_EQ(textPole(r[0], VD_Poznamka), QStringLiteral("druha"));
        // The moved indication keeps its own image.
        EXPECT_TRUE(r[0][VD_IMAGE_JE].toBool());
        EXPECT_EQ(v.Offset4.ListOfImage[0].NON_Peak, 2u);
        EXPECT_EQ(obraz(r)[1], "4:A/1/12");
    }
    {  // the only indication of a takt: the takt becomes "BEZ INDIKACÍ" with Ay 0
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        PridatZaznamVD(z, 3);  // takt A/2 gets one empty indication
        EXPECT_EQ(OdstranitZaznamVD(z, 3, v), 3);
        const auto r = ulozACti(z, v);
        EXPECT_EQ(stavZaznamu(r[3]), kStavBezIndikaci);
        EXPECT_EQ(textPole(r[3], VD_Ay), QStringLiteral("0"));
        EXPECT_EQ(textPole(r[3], VD_Poznamka), QString());
    }
    {  // a row that is not an indication: nothing
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        EXPECT_EQ(OdstranitZaznamVD(z, 3, v), 3);
        EXPECT_EQ(z.size(), 10u);
    }
}

TEST(RecordEditing, RemoveScanFirstMiddleLastAndOnly) {
    struct Pripad {
        int radek;
        int aktualniPo;
        std::vector<std::string> ocekavano;
    };
    const std::vector<Pripad> pripady = {
        {2, 0, {"2:B/1/", "0://", "2:C/1/"}},  // the first scan and its separator
        {7, 7, {"4:A/1/10", "4:A/1/11", "4:A/1/12", "2:A/2/", "3:A/3/", "1:A/4/", "0://", "2:C/1/"}},
        // The last scan: the separator before it stays as the last row.
        {9, 8, {"4:A/1/10", "4:A/1/11", "4:A/1/12", "2:A/2/", "3:A/3/", "1:A/4/", "0://", "2:B/1/", "0://"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.radek);
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        int a = p.radek;
        ASSERT_TRUE(OdstranitSkenVD(z, a, v));
        EXPECT_EQ(a, p.aktualniPo);
        EXPECT_EQ(obraz(z), p.ocekavano);
    }
    // The scan with the image: the image slot is emptied, the list keeps its length.
    {
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        int a = 0;
        OdstranitSkenVD(z, a, v);
        EXPECT_EQ(v.Offset4.ListOfImage.size(), 1u);
        EXPECT_EQ(v.Offset4.ListOfImage[0].NON_Peak, 0u);
    }
    // The only scan: the table ends empty and saves as an empty scan list.
    {
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        z.resize(6);
        int a = 3;
        ASSERT_TRUE(OdstranitSkenVD(z, a, v));
        EXPECT_TRUE(z.empty());
        EXPECT_EQ(a, -1);
        EXPECT_TRUE(ulozACti(z, v).empty());
        EXPECT_EQ(v.Offset2.NON_Scan, 0u);
    }
}

TEST(RecordEditing, StateBoxOnATaktWithThreeIndications) {
    for (int stav : {kStavNehodnoceno, kStavBezIndikaci}) {
        SCOPED_TRACE(stav);
        PVDRecord v = vysledek();
        std::vector<ZaznamVD> z = naplnZaznamyVD(v);
        EXPECT_EQ(ZmenStavTaktuVD(z, 2, stav, v), 0);  // from the takt's last indication
        EXPECT_EQ(v.Offset4.ListOfImage[0].NON_Peak, 0u);  // the second indication's image
        const auto r = ulozACti(z, v);
        ASSERT_EQ(r.size(), 8u);
        EXPECT_EQ(stavZaznamu(r[0]), stav);
        EXPECT_EQ(textPole(r[0], VD_Takt), QStringLiteral("1"));
        EXPECT_EQ(textPole(r[0], VD_Ax), QString());
        EXPECT_EQ(textPole(r[0], VD_Ay), stav == kStavBezIndikaci ? QStringLiteral("0") : QString());
        EXPECT_EQ(obraz(r)[1], "2:A/2/");
    }
}

TEST(AddScanDialog, TaktTableFollowsTheNumberShown) {
    std::vector<TaktNovehoSkenu> t;
    const auto cisla = [&] {
        std::vector<int> c;
        for (const auto& x : t) c.push_back(x.Takt);
        return c;
    };
    nastavPocetTaktu(t, 3);
    EXPECT_EQ(cisla(), (std::vector<int>{1, 2, 3}));
    t[0].Sonda = QStringLiteral("S1");
    nastavPocetTaktu(t, 1);
    EXPECT_EQ(cisla(), (std::vector<int>{1}));
    EXPECT_EQ(t[0].Sonda, QStringLiteral("S1"));
    nastavPocetTaktu(t, 12);  // typed "12"
    EXPECT_EQ(t.size(), 12u);
    EXPECT_EQ(t.back().Takt, 12);
    nastavPocetTaktu(t, 0);
    EXPECT_TRUE(t.empty());
}

TEST(AddScanDialog, InsertedScanRows) {
    std::vector<TaktNovehoSkenu> t;
    nastavPocetTaktu(t, 2);
    t[0] = {1, QStringLiteral("45"), QStringLiteral("+x")};
    t[1] = {2, QStringLiteral("60"), QStringLiteral("-y")};
    std::vector<ZaznamVD> z;
    EXPECT_EQ(VlozSkenVD(z, QStringLiteral("0555/N"), t), 2);  // an empty table: no separator
    EXPECT_EQ(VlozSkenVD(z, QStringLiteral("0556/N"), t), 3);  // then a separator first
    ASSERT_EQ(z.size(), 5u);
    EXPECT_EQ(textPole(z[0], VD_Sken), QStringLiteral("0555/N"));
    EXPECT_EQ(textPole(z[1], VD_Sken), QString());  // the name shows on the first row only
    EXPECT_EQ(textPole(z[1], VD_P_Sken), QStringLiteral("0555/N"));
    EXPECT_EQ(textPole(z[1], VD_Smer), QStringLiteral("-y"));
    EXPECT_EQ(stavZaznamu(z[2]), kStavOddelovac);
    EXPECT_EQ(stavZaznamu(z[3]), kStavNehodnoceno);
    PVDRecord v = novyVD(44300);
    const auto r = ulozACti(z, v);
    EXPECT_EQ(v.Offset2.NON_Scan, 3u);  // two scans and the separator
    EXPECT_EQ(r.size(), 5u);
}

// A name already in the table is found whatever blanks stand around either name: "0202/B "
// beside "0202/B" would be two scans that look alike in the table.
TEST(AddScanDialog, ANameIsTakenWhateverBlanksSurroundIt) {
    std::vector<TaktNovehoSkenu> t;
    nastavPocetTaktu(t, 1);
    std::vector<ZaznamVD> z;
    VlozSkenVD(z, QStringLiteral("0202/B"), t);
    const struct {
        const char* nazev;
        bool vTabulce;
    } cases[] = {
        {"0202/B", true}, {"0202/B ", true}, {" 0202/B", true}, {"0202/B\t", true}, {"0202/BB", false}, {"0202/b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skenVZaznamechVD(z, QString::fromLatin1(c.nazev)), c.vTabulce) << c.nazev;
    }
}

// The workbook as a spreadsheet reader sees it.
TEST(ResultsWorkbook, ReadBackByASpreadsheetReader) {
    QTemporaryDir d;
    const QString cesta = d.filePath(QStringLiteral("vysledky.xlsx"));
    Hlavicka_Zaznamu_Rec h;
    h.JE = QStringLiteral("Dukovany");
    h.Blok = 3;
    h.Jmeno = QStringLiteral("Žofie Řeháková");
    h.Datum = 44300.75;  // 14.04.2021 18:00
    h.Zkousena_cast = QStringLiteral("svar 1");
    h.UT_Pristroj = QStringLiteral("MP2");
    h.Manipulator = QStringLiteral("M-7");
    PVDRecord v = vysledek();
    const std::vector<ZaznamVD> z = naplnZaznamyVD(v);
    ZapisSestavuVD(radkySestavyVD(z), h, 5, cesta);

    const char* skript = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Export VD"]
v = lambda a: ws[a].value
print(v("A1"), v("B1"), v("C1"), v("D1"), v("E1"), v("G1"), v("J1"), v("L1").strftime("%d.%m.%Y"))
print(v("A3"), v("D3"), v("F3"), v("H3"), v("J3"), v("M3"))
print("|".join(str(v(c + "6")) for c in "ABCDEFGHIJKLM"))
print("|".join(str(v(c + "7")) for c in "ABCDEFGHIJKLM"))
print(v("A13"), v("A14"), v("B16"))
print(sorted(str(r) for r in ws.merged_cells.ranges))
print([ws.column_dimensions[c].width for c in "ABM"])
print(ws["B1"].border.bottom.style, ws["G1"].border.bottom.style, ws["A6"].border.top.style, ws["A7"].border.top.style, ws["B8"].border.top.style, ws["M16"].border.bottom.style, ws["M16"].border.right.style)
print(ws.print_title_rows, ws.page_setup.firstPageNumber, ws.page_setup.useFirstPageNumber, ws.oddHeader.right.text)
print(ws.page_margins.left * 72, ws.page_margins.top * 72, ws.page_margins.header * 72)
print(ws["L1"].number_format)
print(ws.page_setup.paperSize)
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(skript), cesta});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString ven = QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList r = ven.split(QLatin1Char('\n'));
    ASSERT_GE(r.size(), 12);
    EXPECT_EQ(r[0], QStringLiteral("JE Dukovany BLOK 3 JMÉNO Žofie Řeháková DATUM 14.04.2021"));
    EXPECT_EQ(r[1], QStringLiteral("ZKOUŠENÁ ČÁST svar 1 UT PŘÍSTROJ MP2 MANIPULÁTOR M-7"));
    EXPECT_EQ(r[2], QStringLiteral("Sken|CH|Sonda|PO|Xm [mm]|Ym [mm]|Zm [mm]|An [dB]|Dn [mm]|dx [mm]|dy [mm]|dz [mm]|Poznámka"));
    // The first indication row: numbers as numbers, An and Dn to one decimal.
    EXPECT_EQ(r[3], QStringLiteral("A|1|45|+y|10|20|30|-3|1.5|4|5|6|prvni"));
    // Row 13 is the separator after scan A (blank), row 14 scan B, 16 scan C's takt.
    EXPECT_EQ(r[4], QStringLiteral("None B 1"));
    EXPECT_EQ(r[5], QStringLiteral("['A3:C3', 'D3:E3', 'E1:F1', 'F3:G3', 'G1:I1', 'H3:I3', 'J1:K1', 'J3:L3', 'L1:M1']"));
    // Column A holds a whole scan name such as "SK0202B.scn".
    EXPECT_TRUE(r[6].startsWith(QStringLiteral("[12.7"))) << r[6].toStdString();
    EXPECT_EQ(r[7], QStringLiteral("medium medium thick thick thin thick thick"));
    EXPECT_EQ(r[8], QStringLiteral("$1:$6 5 True &B List č. &P      "));
    EXPECT_EQ(r[9], QStringLiteral("28.0 50.0 20.0"));
    // The date shows in the Czech short form: 14. 4. 2021.
    EXPECT_EQ(r[10], QStringLiteral("d. m. yyyy"));
    EXPECT_EQ(r[11], QStringLiteral("9"));  // A4
}

// A workbook that cannot be saved reaches the windows as the program's file error (their
// error dialog catches those), with the path in its message, and nothing is left behind.
TEST(ResultsWorkbook, UnwritableTargetIsAFileError) {
    QTemporaryDir d;
    const QString cesta = d.filePath(QStringLiteral("chybi/vysledky.xlsx"));
    try {
        ZapisSestavuVD({}, Hlavicka_Zaznamu_Rec{}, 1, cesta);
        FAIL() << "no error";
    } catch (const FileIoError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Soubor „%1“ nelze zapsat: ").arg(cesta)))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(cesta));
}

}  // namespace
