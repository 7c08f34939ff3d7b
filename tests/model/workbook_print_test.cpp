// Both report workbooks as they print: one A4 page wide, every header text whole in its
// cells and every row of wrapped texts as tall as its lines, read back by a spreadsheet
// reader (python3 with openpyxl). The width a text needs is the larger of its widths in the
// two fonts LibreOffice prints the default font (Calibri 11) in, Carlito (Calibri's widths)
// and DejaVu Sans, each counted as LibreOffice counts a column's width, in digits of that
// font (1038/2048 and 1303/2048 em), with a quarter em of margin and less the 4.5/7 the file
// adds to a set width: worked out once from the fonts' advance widths, kept as literals here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "evaluation/export/SestavaUnit.h"
#include "file_test_support.h"
#include "startup_files_builder.h"
#include "sum_builder.h"
#include "workbook_reader.h"

namespace {

const char* const kCtenar = R"PY(
import json, sys, openpyxl
from openpyxl.utils import get_column_letter
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
ps = ws.page_setup
print(json.dumps({
    "fit": bool(ws.sheet_properties.pageSetUpPr is not None and ws.sheet_properties.pageSetUpPr.fitToPage),
    # An absent fitToWidth is the file format's default, 1.
    "fitToWidth": 1 if ps.fitToWidth is None else ps.fitToWidth, "fitToHeight": ps.fitToHeight,
    "paper": ps.paperSize,
    "widths": [ws.column_dimensions[get_column_letter(i + 1)].width for i in range(13)],
    "heights": {str(r): ws.row_dimensions[r].height for r in range(1, ws.max_row + 1)
                if ws.row_dimensions[r].height is not None},
}))
)PY";

QJsonObject precti(const QString& xlsx) { return prectiPythonem(kCtenar, xlsx); }

// The width of columns `od`..`do_` (A = 0) and the height of row `r` (1-based; the default
// 15 pt where none is set).
double sirka(const QJsonObject& j, int od, int do_) {
    double w = 0;
    for (int c = od; c <= do_; ++c) w += j["widths"].toArray()[c].toDouble();
    return w;
}
double vyska(const QJsonObject& j, int r) {
    const QJsonValue v = j["heights"].toObject().value(QString::number(r));
    return v.isUndefined() ? 15.0 : v.toDouble();
}

void jednaStranaNaSirku(const QJsonObject& j) {
    EXPECT_TRUE(j["fit"].toBool());
    EXPECT_EQ(j["fitToWidth"].toInt(), 1);
    EXPECT_EQ(j["fitToHeight"].toInt(), 0);
    EXPECT_EQ(j["paper"].toInt(), 9);  // A4
}

// A copy of the workbook for a look at how a spreadsheet program prints it.
void ponech(const QString& cesta, const char* jmeno) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    const QString cil = QStringLiteral(TEST_OUTPUT_DIR "/%1").arg(QString::fromLatin1(jmeno));
    QFile::remove(cil);
    QFile::copy(cesta, cil);
}

// Bold texts (header labels and values, column titles) and the widths they need (DejaVu
// Sans Bold's, the larger here), plus 0.7 that the file adds (5 px).
TEST(WorkbookPrint, ResultsReportOnePageWideWithWholeHeaderAndTallRows) {
    QTemporaryDir d;
    const QString cesta = d.filePath(QStringLiteral("vysledky.xlsx"));
    Hlavicka_Zaznamu_Rec h;
    h.JE = QStringLiteral("Dukovany");                // 8.53
    h.Blok = 3;
    h.Jmeno = QStringLiteral("Žofie Řeháková");       // 13.47
    h.Datum = 46036;                                  // 14. 1. 2026
    h.Zkousena_cast = QStringLiteral("svar 1");
    h.UT_Pristroj = QStringLiteral("MP2");
    h.Manipulator = QStringLiteral("M-7");
    RadekSestavyVD r1;
    r1[0] = QStringLiteral("SK0202B.scn");
    r1[1] = 1;
    r1[12] = QStringLiteral("trhlina\nv kořeni\nsvaru");  // three lines by its breaks
    RadekSestavyVD r2 = r1;
    r2[12] = QStringLiteral("indikace v oblasti kořene svaru ověřit ručně");  // 34.66 in one line (Carlito)
    ZapisSestavuVD({r1, r2}, h, 1, cesta);
    ponech(cesta, "workbook_results.xlsx");

    const QJsonObject j = precti(cesta);
    jednaStranaNaSirku(j);
    // Header: B1 "Dukovany", G1:I1 the name, A3:C3 "ZKOUŠENÁ ČÁST" (14.58), F3:G3
    // "UT PŘÍSTROJ" (10.93), J3:L3 "MANIPULÁTOR" (12.70), L1:M1 the date "14. 1. 2026"
    // (bold 9.69), E1:F1 "JMÉNO" (5.82, Carlito's the larger).
    EXPECT_GE(sirka(j, 1, 1), 8.53 + 0.7);
    EXPECT_GE(sirka(j, 6, 8), 13.47 + 0.7);
    EXPECT_GE(sirka(j, 0, 2), 14.58 + 0.7);
    EXPECT_GE(sirka(j, 5, 6), 10.93 + 0.7);
    EXPECT_GE(sirka(j, 9, 11), 12.70 + 0.7);
    EXPECT_GE(sirka(j, 11, 12), 9.69 + 0.7);
    EXPECT_GE(sirka(j, 4, 5), 5.82 + 0.7);
    // Row 6: "Xm [mm]" (7.86) in column E, set to 7: two lines, its longest word "[mm]"
    // (4.46) whole; "An [dB]" (6.39) in H, set to 5, the same, "[dB]" (3.51) whole;
    // "Poznámka" (8.82) in M.
    const double e = sirka(j, 4, 4);
    EXPECT_LT(e, 7.86);
    EXPECT_GE(e, 4.46 + 0.7);
    EXPECT_LT(sirka(j, 7, 7), 6.39);
    EXPECT_GE(sirka(j, 7, 7), 3.51 + 0.7);
    EXPECT_GE(sirka(j, 12, 12), 8.82 + 0.7);
    EXPECT_GE(vyska(j, 6), 2 * 15.0);
    // Rows 7 and 8: the notes in M, wrapped: three lines, and the sentence in as many lines
    // as its width takes at least.
    EXPECT_GE(vyska(j, 7), 3 * 15.0);
    const double m = sirka(j, 12, 12);
    EXPECT_LT(m, 34.66);
    EXPECT_GE(vyska(j, 8), std::ceil(34.66 / m) * 15.0);
}

TEST(WorkbookPrint, NoiseWorkbookOnePageWideWithWholeTitles) {
    QTemporaryDir dir;
    fx::LoginFile h;
    h.JE = "Dukovany";
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), {}, {}, h));
    fx::sum::Sum s;
    s.taktCount = 1;
    fx::sum::File f;
    f.name = QStringLiteral("SK0202B.scn");
    fx::sum::Takt k;
    k.angle = 45;
    k.peaks = k.peaksRead = 7;
    f.takts.push_back(k);
    s.files.push_back(f);
    ASSERT_TRUE(fx::sum::save(s, dir.filePath("s.SUM")));
    const QString out = dir.filePath("sum.xlsx");
    QByteArray o;
    ASSERT_EQ(file_test::vmdump({"--progdir", dir.path(), "sum-xlsx", dir.filePath("s.SUM"), out}, &o), 0)
        << o.toStdString();
    ponech(out, "workbook_noise.xlsx");

    const QJsonObject j = precti(out);
    jednaStranaNaSirku(j);
    EXPECT_GE(sirka(j, 1, 1), 8.53 + 0.7);  // "Dukovany"
    // The file name (10.04, not bold) whole in A; row 6: "Soubor MP" (9.32) in A, "Takt"
    // (3.68) in B, "Zesílení" (6.69) in F:G, and "Celkem záznamů" (14.63) in H:J, set to
    // 5 + 5 + 6 and so one line: every title of the row is one line.
    EXPECT_GE(sirka(j, 0, 0), 10.04 + 0.7);
    EXPECT_GE(sirka(j, 1, 1), 3.68 + 0.7);
    EXPECT_GE(sirka(j, 5, 6), 6.69 + 0.7);
    EXPECT_GE(sirka(j, 7, 9), 14.63 + 0.7);
    EXPECT_EQ(vyska(j, 6), 15.0);
}

}  // namespace

namespace {

// A file name too long for a column (a SUM file keeps names of any length) is wrapped in
// column A at the widest a text makes a column (30 characters, 30.71 as stored), and goes on
// in the rows below when a row cannot hold it: the page is not scaled down for it, the name
// is given back whole by its rows, and the next file's row follows them.
TEST(WorkbookPrint, NoiseWorkbookLongFileNameWrapsInItsColumn) {
    QTemporaryDir dir;
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), {}, {}, fx::LoginFile{}));
    QString dlouhe;
    for (int i = 1; dlouhe.size() < 3000; ++i) dlouhe += QStringLiteral("mereni%1_").arg(i);
    fx::sum::Sum s;
    s.taktCount = 1;
    for (const QString& jmeno : {dlouhe, QStringLiteral("SK0202B.scn")}) {
        fx::sum::File f;
        f.name = jmeno;
        fx::sum::Takt k;
        k.angle = 45;
        k.peaks = k.peaksRead = 7;
        f.takts.push_back(k);
        s.files.push_back(f);
    }
    ASSERT_TRUE(fx::sum::save(s, dir.filePath("s.SUM")));
    const QString out = dir.filePath("sum.xlsx");
    QByteArray o;
    ASSERT_EQ(file_test::vmdump({"--progdir", dir.path(), "sum-xlsx", dir.filePath("s.SUM"), out}, &o), 0)
        << o.toStdString();
    ponech(out, "workbook_noise_long_name.xlsx");

    const QJsonObject j = prectiPythonem(R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps({"A": [ws.cell(r, 1).value for r in range(7, ws.max_row + 1)],
                  "B": [ws.cell(r, 2).value for r in range(7, ws.max_row + 1)],
                  "h": [ws.row_dimensions[r].height for r in range(7, ws.max_row + 1)],
                  "wrap": ws.cell(7, 1).alignment.wrap_text, "width": ws.column_dimensions["A"].width}))
)PY", out);
    EXPECT_NEAR(j["width"].toDouble(), 30.71, 0.01);
    EXPECT_TRUE(j["wrap"].toBool());
    const QJsonArray a = j["A"].toArray(), b = j["B"].toArray(), h = j["h"].toArray();
    // 3000 characters at under 40 a line take over 75 lines: three rows of 27 at least.
    ASSERT_GE(a.size(), 4);
    QString jmeno;
    for (qsizetype r = 0; r + 1 < a.size(); ++r) {
        jmeno += a[r].toString();
        EXPECT_LE(h[r].toDouble(), 409.0) << r;
        // The takt number in the name's first row only.
        EXPECT_EQ(b[r].isNull(), r > 0) << r;
    }
    EXPECT_EQ(jmeno, dlouhe);
    EXPECT_EQ(a.last().toString(), QStringLiteral("SK0202B.scn"));
    EXPECT_EQ(b.last().toDouble(), 1.0);
}

}  // namespace
