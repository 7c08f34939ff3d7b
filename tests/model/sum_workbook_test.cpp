// The noise workbook as a real spreadsheet reader sees it (python3 with openpyxl):
// sheet, header rows, column titles, one row per file and takt, merges and page set-up.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include "file_test_support.h"
#include "startup_files_builder.h"
#include "sum_builder.h"
#include "workbook_reader.h"

namespace {

// Prints the cells and settings the test checks, one JSON object.
const char* const kCtenar = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=13):
    for c in row:
        if c.value is not None:
            cells[c.coordinate] = [c.value if not hasattr(c.value, 'isoformat') else c.value.isoformat(),
                                   c.number_format, bool(c.font.b)]
print(json.dumps({
    "sheets": wb.sheetnames,
    "cells": cells,
    "max_row": ws.max_row,
    "merged": sorted(str(r) for r in ws.merged_cells.ranges),
    "title_rows": ws.print_title_rows,
    "header_right": ws.oddHeader.right.text,
    "footer_left": ws.oddFooter.left.text,
    "footer_right": ws.oddFooter.right.text,
    "margins": [ws.page_margins.left, ws.page_margins.right, ws.page_margins.top, ws.page_margins.bottom,
                ws.page_margins.header, ws.page_margins.footer],
    "widths": [ws.column_dimensions[chr(65 + i)].width for i in range(13)],
    "paper": ws.page_setup.paperSize,
    "fit_to_width": [ws.sheet_properties.pageSetUpPr.fitToPage, ws.page_setup.fitToWidth or 1, ws.page_setup.fitToHeight],
}))
)PY";

QJsonObject precti(const QString& xlsx) { return prectiPythonem(kCtenar, xlsx); }

fx::sum::Sum dvaSouboryTriTakty() {
    fx::sum::Sum s;
    s.taktCount = 3;
    const float uhly[3] = {45.7f, 60.0f, 0.0f};
    for (int j = 0; j < 2; ++j) {
        fx::sum::File f;
        f.name = QStringLiteral("sken%1.SCN").arg(j + 1);
        for (int t = 0; t < 3; ++t) {
            fx::sum::Takt k;
            k.angle = uhly[t];
            k.peaks = k.peaksRead = uint32_t(100 * (j + 1) + t);
            k.meanDeci = j == 0 && t == 0 ? -12.5f : float(t) + 0.125f;
            f.takts.push_back(k);
        }
        s.files.push_back(f);
    }
    return s;
}

TEST(SumWorkbook, RowsPerFileAndTaktHeaderAndPageSetUp) {
    QTemporaryDir dir;
    fx::LoginFile h;
    h.JE = "EDU";
    h.Blok = 3;
    h.Jmeno = "Novák";
    h.Datum = 44270.5;  // 15.3.2021
    h.Zkousena_cast = "Svar 1";
    h.UT_Pristroj = "MP2";
    h.Manipulator = "TORV";
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), {}, {}, h));
    ASSERT_TRUE(fx::sum::save(dvaSouboryTriTakty(), dir.filePath("s.SUM")));
    const QString out = dir.filePath("s.xlsx");
    QByteArray o;
    ASSERT_EQ(file_test::vmdump({"--progdir", dir.path(), "sum-xlsx", dir.filePath("s.SUM"), out}, &o), 0)
        << o.toStdString();

    const QJsonObject j = precti(out);
    EXPECT_EQ(j["sheets"].toArray(), QJsonArray({"Export SUM"}));
    const QJsonObject c = j["cells"].toObject();
    auto v = [&](const char* a) { return c[a].toArray().at(0).toVariant(); };
    auto fmt = [&](const char* a) { return c[a].toArray().at(1).toString(); };
    // Header: each value beside its own label.
    EXPECT_EQ(v("A1").toString(), "JE");
    EXPECT_EQ(v("B1").toString(), "EDU");
    EXPECT_EQ(v("C1").toString(), "BLOK");
    EXPECT_EQ(v("D1").toInt(), 3);
    EXPECT_EQ(v("E1").toString(), "JMÉNO");
    EXPECT_EQ(v("G1").toString(), "Novák");
    EXPECT_EQ(v("J1").toString(), "DATUM");
    EXPECT_TRUE(v("L1").toString().startsWith("2021-03-15")) << v("L1").toString().toStdString();
    // The report header's Czech short date: shown as 15. 3. 2021.
    EXPECT_EQ(fmt("L1"), QStringLiteral("d. m. yyyy"));
    EXPECT_EQ(v("A3").toString(), "ZKOUŠENÁ ČÁST");
    EXPECT_EQ(v("D3").toString(), "Svar 1");
    EXPECT_EQ(v("F3").toString(), "UT PŘÍSTROJ");
    EXPECT_EQ(v("H3").toString(), "MP2");
    EXPECT_EQ(v("J3").toString(), "MANIPULÁTOR");
    EXPECT_EQ(v("M3").toString(), "TORV");
    EXPECT_TRUE(c["A1"].toArray()[2].toBool());
    // Each column under its own title: the gain and its "dB" under one, the count and its
    // "záz." under another; the columns nothing is written to have none.
    const char* tit[13] = {"Soubor MP", "Takt", "Úhel", "", "", "Zesílení", "", "Celkem záznamů", "", "", "", "", ""};
    for (int i = 0; i < 13; ++i) {
        const QByteArray a = QByteArray(1, char('A' + i)).append('6');
        EXPECT_EQ(v(a.constData()).toString(), QString::fromUtf8(tit[i])) << a.constData();
        if (*tit[i]) {
            EXPECT_TRUE(c[a.constData()].toArray().at(2).toBool()) << a.constData();
        }
    }

    // Rows 7..12: file 1 takts 1..3, then file 2 takts 1..3.
    EXPECT_EQ(j["max_row"].toInt(), 12);
    for (int r = 7; r <= 12; ++r) {
        const int f = (r - 7) / 3, t = (r - 7) % 3;
        const QByteArray R = QByteArray::number(r);
        EXPECT_EQ(v(("A" + R).constData()).toString(), QStringLiteral("sken%1.SCN").arg(f + 1)) << r;
        EXPECT_EQ(v(("B" + R).constData()).toInt(), t + 1) << r;
        EXPECT_EQ(v(("G" + R).constData()).toString(), "dB") << r;
        EXPECT_EQ(v(("H" + R).constData()).toInt(), 100 * (f + 1) + t) << r;
        EXPECT_EQ(v(("J" + R).constData()).toString(), "záz.") << r;
        EXPECT_EQ(fmt(("F" + R).constData()), "0.00") << r;
    }
    EXPECT_EQ(v("F7").toDouble(), -12.5);
    EXPECT_EQ(v("F8").toDouble(), 1.12);  // 1.125 to two places, half to even
    EXPECT_NEAR(v("C7").toDouble(), 45.7000007629395, 1e-12);
    EXPECT_EQ(v("C8").toDouble(), 60.0);

    const QJsonArray m = j["merged"].toArray();
    for (const char* r : {"E1:F1", "G1:I1", "J1:K1", "L1:M1", "A3:C3", "D3:E3", "F3:G3", "H3:I3", "J3:L3", "F6:G6",
                          "H6:J6", "H7:I7", "H12:I12"})
        EXPECT_TRUE(m.contains(QString::fromLatin1(r))) << r;

    EXPECT_EQ(j["title_rows"].toString(), "$1:$6");
    EXPECT_EQ(j["header_right"].toString(), "&B List č. &P      ");
    EXPECT_EQ(j["footer_right"].toString(), "&B PODPIS " + QString(57, '.'));
    EXPECT_TRUE(j["footer_left"].toString().contains("Tisknuto: &D ; &T"));
    const QJsonArray mar = j["margins"].toArray();
    const double palce[6] = {28, 28, 50, 50, 20, 20};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(mar[i].toDouble(), palce[i] / 72.0, 1e-3) << i;
    // Column A holds a whole scan name ("SK0202B.scn", 11 characters); no column is narrower
    // than the report's, some wider where a text needs it ("Takt" in B).
    const double sirky[13] = {12, 4, 9, 4, 7, 7, 7, 5, 5, 6, 6, 6, 14};
    for (int i = 0; i < 13; ++i) EXPECT_GE(j["widths"].toArray()[i].toDouble(), sirky[i]) << i;
    // A4 (code 9), printed one page wide whatever the widths came to.
    EXPECT_EQ(j["paper"].toInt(), 9);
    EXPECT_EQ(j["fit_to_width"].toArray(), QJsonArray({true, 1, 0}));
}

TEST(SumWorkbook, EvaluationWithoutFilesHasHeaderAndTitlesOnly) {
    QTemporaryDir dir;
    fx::sum::Sum s;
    ASSERT_TRUE(fx::sum::save(s, dir.filePath("p.SUM")));
    ASSERT_EQ(file_test::vmdump({"sum-xlsx", dir.filePath("p.SUM"), dir.filePath("p.xlsx")}), 0);
    const QJsonObject j = precti(dir.filePath("p.xlsx"));
    EXPECT_EQ(j["max_row"].toInt(), 6);
    EXPECT_EQ(j["title_rows"].toString(), "$1:$6");
}

}  // namespace
