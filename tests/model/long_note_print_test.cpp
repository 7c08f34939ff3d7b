// A long note in the results report prints whole: it goes on over as many rows (and so
// pages) as it needs, each row no taller than a row can be (409 pt), a word too long for the
// note column is broken between its characters, and the column keeps a width at which the
// page printed one page wide stays readable. Read back by a spreadsheet reader (openpyxl),
// and printed by LibreOffice where it is installed: every character of every note is drawn
// on the page, in the note column, between the column titles and the footer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>

#include "evaluation/export/SestavaUnit.h"
#include "platform/workbook/Workbook.h"
#include "workbook_reader.h"

namespace {

// A note of exactly `n` characters of numbered sentences, so that a lost one is seen.
QString vety(int n) {
    QString s;
    for (int i = 1; s.size() < n; ++i) s += QStringLiteral("Věta %1: indikace u kořene svaru, ověřit ručně. ").arg(i);
    s.truncate(n);
    return s;
}
// A word of `n` UTF-16 units (one less where the last character would be cut), without a space; numbered pieces, so a lost part is seen.
QString slovo(int n, const QString& kousek = QStringLiteral("svarkořene")) {
    QString s;
    for (int i = 1; s.size() < n; ++i) s += kousek + QString::number(i);
    s.truncate(n);
    if (s.back().isHighSurrogate()) s.chop(1);  // the fixture itself keeps whole characters
    return s;
}

Hlavicka_Zaznamu_Rec hlavicka() {
    Hlavicka_Zaznamu_Rec h;
    h.JE = QStringLiteral("Dukovany");
    h.Blok = 3;
    h.Jmeno = QStringLiteral("Žofie Řeháková");
    h.Datum = 46036;
    h.Zkousena_cast = QStringLiteral("svar 1");
    h.UT_Pristroj = QStringLiteral("MP2");
    h.Manipulator = QStringLiteral("M-7");
    return h;
}

// One record per note: its scan name "S<i>.scn" in A, takt 1 in B, the note in M.
std::vector<RadekSestavyVD> zaznamy(const QStringList& poznamky) {
    std::vector<RadekSestavyVD> out;
    for (int i = 0; i < poznamky.size(); ++i) {
        RadekSestavyVD r;
        r[0] = QStringLiteral("S%1.scn").arg(i + 1);
        r[1] = 1;
        r[12] = poznamky[i];
        out.push_back(r);
    }
    return out;
}

void ponech(const QString& cesta, const QString& jmeno) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    const QString cil = QStringLiteral(TEST_OUTPUT_DIR "/") + jmeno;
    QFile::remove(cil);
    QFile::copy(cesta, cil);
}

const char* const kCtenar = R"PY(
import json, sys, openpyxl
from openpyxl.utils import get_column_letter
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = []
for r in range(7, ws.max_row + 1):
    rows.append({"cells": [ws.cell(r, c).value for c in range(1, 13)], "M": ws.cell(r, 13).value,
                 "h": ws.row_dimensions[r].height,
                 "wrap": bool(ws.cell(r, 13).alignment.wrap_text),
                 "top": ws.cell(r, 13).border.top.style, "bottom": ws.cell(r, 13).border.bottom.style,
                 "aTop": ws.cell(r, 1).border.top.style, "aBottom": ws.cell(r, 1).border.bottom.style})
print(json.dumps({"widths": [ws.column_dimensions[get_column_letter(i + 1)].width for i in range(13)],
                  "rows": rows}))
)PY";

// Rows 7.. of the report, read back, taken apart by record: a record begins where column A
// holds a scan name.
struct Zaznam {
    QStringList m;                 // column M of each of its rows
    std::vector<double> vysky;     // each row's height (15 where none is set)
    QString a, b;                  // A and B of its first row
    bool jenPrvniRadek = true;     // A..L are empty in its other rows
    bool zalomeno = true;          // M wraps in every row
    QStringList caryM, caryA;      // "top/bottom" border of M and A in each row
};

std::vector<Zaznam> zaznamySesitu(const QJsonObject& j) {
    std::vector<Zaznam> out;
    for (const QJsonValue& v : j["rows"].toArray()) {
        const QJsonObject r = v.toObject();
        const QJsonArray c = r["cells"].toArray();
        if (!c[0].isNull()) {
            out.emplace_back();
            out.back().a = c[0].toString();
            out.back().b = QString::number(c[1].toDouble());
        } else {
            if (out.empty()) continue;
            for (const QJsonValue& x : c)
                if (!x.isNull()) out.back().jenPrvniRadek = false;
        }
        Zaznam& z = out.back();
        z.m << (r["M"].isNull() ? QString() : r["M"].toString());
        z.vysky.push_back(r["h"].isNull() ? 15.0 : r["h"].toDouble());
        z.zalomeno = z.zalomeno && r["wrap"].toBool();
        z.caryM << r["top"].toString() + QLatin1Char('/') + r["bottom"].toString();
        z.caryA << r["aTop"].toString() + QLatin1Char('/') + r["aBottom"].toString();
    }
    return out;
}

// The notes of the checks: sentences of 600 and 2000 characters, a word of 2000 characters,
// a word of smileys and letters and one of 1000 smileys alone (a character outside the
// basic plane is two UTF-16 units, never cut apart: a half would come back as U+FFFD), 60
// short lines by their breaks, and a short note that stays one row.
QStringList poznamky() {
    QString radky;
    for (int i = 1; i <= 60; ++i) radky += QStringLiteral("řádek %1%2").arg(i).arg(i < 60 ? QStringLiteral("\n") : QString());
    QString smajliky;
    for (int i = 0; i < 1000; ++i) smajliky += QStringLiteral("😀");
    return {vety(600), vety(2000), slovo(2000), slovo(2001, QStringLiteral("😀ab")), radky, smajliky,
            QStringLiteral("indikace v oblasti kořene svaru")};
}

// A report of `p` as the reader sees it: every note given back exactly by its rows, each
// row at most 409 pt tall, at least `nejmene[i]` rows for note i; no other cell shows
// anything new; the record's rows one block of the table. Returns the column widths.
QJsonArray overZaznamy(const QStringList& p, const std::vector<int>& nejmene, const QString& jmeno) {
    QTemporaryDir d;
    const QString cesta = d.filePath(QStringLiteral("poznamky.xlsx"));
    ZapisSestavuVD(zaznamy(p), hlavicka(), 1, cesta);
    ponech(cesta, jmeno);

    const QJsonObject j = prectiPythonem(kCtenar, cesta);
    const std::vector<Zaznam> z = zaznamySesitu(j);
    EXPECT_EQ(z.size(), size_t(p.size()));
    for (size_t i = 0; i < z.size() && i < size_t(p.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(z[i].a, QStringLiteral("S%1.scn").arg(i + 1));
        EXPECT_EQ(z[i].b, QStringLiteral("1"));
        EXPECT_EQ(z[i].m.join(QString()), p[int(i)]);  // the pieces give back the note exactly
        EXPECT_GE(int(z[i].m.size()), nejmene[i]);
        EXPECT_TRUE(z[i].jenPrvniRadek);  // no other cell shows anything new
        EXPECT_TRUE(z[i].zalomeno);
        for (size_t k = 0; k < z[i].vysky.size(); ++k) {
            EXPECT_LE(z[i].vysky[k], 409.0) << k;
            EXPECT_GE(z[i].vysky[k], 15.0) << k;
            EXPECT_FALSE(z[i].m[int(k)].isEmpty()) << k;
        }
        // The line between two records, none between a record's own rows; the table's
        // thick outline at its first and last row.
        const int n = int(z[i].m.size());
        for (int k = 0; k < n; ++k) {
            const QString nahore = k > 0 ? QString() : i == 0 ? QStringLiteral("thick") : QStringLiteral("thin");
            const QString dole = k < n - 1 ? QString() : i + 1 == z.size() ? QStringLiteral("thick") : QStringLiteral("thin");
            EXPECT_EQ(z[i].caryM[k], nahore + QLatin1Char('/') + dole) << k;
            EXPECT_EQ(z[i].caryA[k], nahore + QLatin1Char('/') + dole) << k;
        }
    }
    return j["widths"].toArray();
}

double celkem(const QJsonArray& w) {
    double s = 0;
    for (const QJsonValue& x : w) s += x.toDouble();
    return s;
}

TEST(LongNotePrint, NotesContinueOverRowsNoTallerThanARowAndTheColumnStaysNarrow) {
    // Widths as the file stores them: the set width + 0.71 (the cell's 5 px of padding).
    // The header of these reports alone widens the columns to 105.82 in all (B, set to 4,
    // to 9.29 for "Dukovany" in bold, as the report's own page test shows); the note column
    // is set to 14.
    {
        // 600 characters in the note column of 14: a line has 9.07 em of DejaVu Sans, these
        // sentences take about 0.55 em a character, so about 16 a line, over 35 lines; a row
        // holds 20.
        const QJsonArray w = overZaznamy({vety(600), QStringLiteral("indikace v oblasti kořene svaru")}, {2, 1},
                                         QStringLiteral("workbook_note_600.xlsx"));
        EXPECT_NEAR(w[12].toDouble(), 14.71, 0.01);  // its words fit the column: not widened
        EXPECT_NEAR(celkem(w), 105.82, 0.01);
    }
    {
        // With a word of 2000 characters the note column is widened to 30 and no more: the
        // page printed one page wide by LibreOffice keeps 539 pt / (121.82 × 7.0 pt, a digit
        // of DejaVu Sans at 11 pt) = 63 % of the size (a column of 255 would leave 24 %). At
        // 30 a line has 19.25 em: under 40 of these characters; 2000 take over 50 lines; the
        // 60 lines by their breaks take 60 lines; a smiley is taken as 1.21 em: 1000 take
        // over 60 lines; a row holds 20.
        const QStringList p = poznamky();
        const QJsonArray w = overZaznamy(p, {1, 2, 2, 2, 3, 2, 1}, QStringLiteral("workbook_long_notes.xlsx"));
        EXPECT_NEAR(w[12].toDouble(), 30.71, 0.01);
        EXPECT_NEAR(celkem(w), 121.82, 0.01);
    }
}

// The wrap of a note is laid out with the advance widths of the fonts LibreOffice prints the
// sheet's font in, Carlito (Calibri's widths) and DejaVu Sans, each counted in digits of its
// own font as LibreOffice counts a column's width. In a column set to 14 (stored as 14 + 4.5/7
// at least) a line has (14.643 × digit − 0.25 em of margin) of room: DejaVu Sans (digit
// 1303/2048 em) 18567/2048 em, Carlito (digit 1038/2048 em) 14687/2048 em. Advances in
// 1/2048 em, DejaVu / Carlito: 'a' 1255 / 981, 'm' 1995 / 1636, ' ' 651 / 463.
TEST(LongNotePrint, TheWrapIsLaidOutWithTheFontsWidthsAndAPieceHoldsTwentyLines) {
    struct Pripad {
        const char* co;
        QString text;
        int radku;
    } pripady[] = {
        // 14 of 'a' take 17570 / 13734, 15 would take 18825 / 14715: 14 a line, 10 lines.
        {"a word of 140 a", QString(140, QLatin1Char('a')), 10},
        // 9 of 'm' fit DejaVu Sans (17955) but Carlito only 8 (13088; 9 take 14724): 10 lines.
        {"a word of 80 m", QString(80, QLatin1Char('m')), 10},
        // "aaaa aaaa aaaa" takes 16362 / 12698; a fourth word would make 22033 / 17085:
        // three words a line, 10 lines.
        {"30 words of aaaa", QStringList(30, QStringLiteral("aaaa")).join(QLatin1Char(' ')), 10},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.co);
        EXPECT_EQ(xlsx::radkuTextu(p.text, false, 14), p.radku);
    }
    // 500 of 'a': 36 lines of 14 (the last of 10), cut into pieces of 20 lines: 280 and 220.
    const QStringList a = xlsx::dilyTextu(QString(500, QLatin1Char('a')), false, 14);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].size(), 280);
    EXPECT_EQ(a[1].size(), 220);
    // 45 short lines by their breaks: a piece that ends with a break shows an empty line
    // after it, so 19 lines and the break make its 20; the rest, 7 lines, the third.
    QStringList cisla;
    for (int i = 1; i <= 45; ++i) cisla << QString::number(i);
    const QStringList d = xlsx::dilyTextu(cisla.join(QLatin1Char('\n')), false, 14);
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[0], cisla.mid(0, 19).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(d[1], cisla.mid(19, 19).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(d[2], cisla.mid(38).join(QLatin1Char('\n')));
}

// ---- The print, as LibreOffice makes it ------------------------------------------------

struct Slovo {
    int strana;
    double x0, y0, x1, y1;
    QString text;
};
struct Strana {
    double sirka = 0, vyska = 0;
};

// The words of a PDF with their boxes, as pdftotext -bbox gives them.
bool slovaPdf(const QString& pdf, std::vector<Slovo>* slova, std::vector<Strana>* strany) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return false;
    QXmlStreamReader x(p.readAllStandardOutput());
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const auto a = x.attributes();
        if (x.name() == QLatin1String("page")) {
            strany->push_back({a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble()});
        } else if (x.name() == QLatin1String("word")) {
            Slovo s{int(strany->size()) - 1, a.value(QLatin1String("xMin")).toDouble(),
                    a.value(QLatin1String("yMin")).toDouble(), a.value(QLatin1String("xMax")).toDouble(),
                    a.value(QLatin1String("yMax")).toDouble(), {}};
            s.text = x.readElementText();
            slova->push_back(s);
        }
    }
    return !x.hasError() && !strany->empty();
}

QString bezMezer(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// The words of the notes on each page, in reading order. On each page the notes lie below
// the column titles (repeated on every page; "Poznámka" the last of them), right of the
// titles of A..C ("Sonda": A and B hold the scan name and the takt) and above the footer
// ("PODPIS").
std::vector<std::vector<Slovo>> poznamkyNaStranach(const std::vector<Slovo>& slova, const std::vector<Strana>& strany) {
    std::vector<std::vector<Slovo>> out(strany.size());
    for (size_t st = 0; st < strany.size(); ++st) {
        double titulky = -1, pata = -1, vpravoOdC = -1;
        for (const Slovo& s : slova) {
            if (s.strana != int(st)) continue;
            if (s.text == QStringLiteral("Poznámka")) titulky = s.y1;
            if (s.text == QStringLiteral("PODPIS")) pata = s.y0;
            if (s.text == QStringLiteral("Sonda")) vpravoOdC = s.x1;
        }
        EXPECT_GT(titulky, 0) << st;
        EXPECT_GT(pata, titulky) << st;
        EXPECT_GT(vpravoOdC, 0) << st;
        std::vector<Slovo>& poznamka = out[st];
        for (const Slovo& s : slova)
            if (s.strana == int(st) && s.y0 > titulky && s.y1 < pata && s.x0 > vpravoOdC) poznamka.push_back(s);
        // Reading order: line by line (a line's words share their top within a point).
        std::sort(poznamka.begin(), poznamka.end(), [](const Slovo& a, const Slovo& b) {
            if (std::abs(a.y0 - b.y0) > 1) return a.y0 < b.y0;
            return a.x0 < b.x0;
        });
    }
    return out;
}

void vytiskniCele(const QStringList& p, const QString& soffice);

TEST(LongNotePrint, LibreOfficePrintsEveryCharacterOfEveryNoteInItsColumn) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
    // The 600 characters alone in the note column as it is set, and with the 2000
    // characters and the word, which widens it.
    for (const QStringList& p : {QStringList{vety(600)}, QStringList{vety(600), vety(2000), slovo(2000)}}) {
        SCOPED_TRACE(p.size());
        vytiskniCele(p, soffice);
    }
}

// The report of `zaznamy` printed to PDF by LibreOffice; empty when it made none.
QString pdfSestavy(const QTemporaryDir& d, const std::vector<RadekSestavyVD>& radky, const QString& soffice) {
    const QString cesta = d.filePath(QStringLiteral("poznamky.xlsx"));
    ZapisSestavuVD(radky, hlavicka(), 1, cesta);
    QProcess lo;
    lo.setWorkingDirectory(d.path());
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + d.filePath(QStringLiteral("profil")),
                       QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                       QStringLiteral("pdf"), QStringLiteral("--outdir"), d.path(), cesta});
    EXPECT_TRUE(lo.waitForFinished(600000));  // a hang guard only
    const QString pdf = d.filePath(QStringLiteral("poznamky.pdf"));
    EXPECT_TRUE(QFile::exists(pdf)) << lo.readAllStandardError().toStdString();
    return QFile::exists(pdf) ? pdf : QString();
}

void vytiskniCele(const QStringList& p, const QString& soffice) {
    QTemporaryDir d;
    const QString pdf = pdfSestavy(d, zaznamy(p), soffice);
    ASSERT_FALSE(pdf.isEmpty());
    ponech(pdf, QStringLiteral("workbook_long_notes_%1.pdf").arg(p.size()));

    std::vector<Slovo> slova;
    std::vector<Strana> strany;
    ASSERT_TRUE(slovaPdf(pdf, &slova, &strany));
    // Every word lies on its page.
    for (const Slovo& s : slova) {
        EXPECT_GE(s.x0, 0) << s.text.toStdString();
        EXPECT_GE(s.y0, 0) << s.text.toStdString();
        EXPECT_LE(s.x1, strany[size_t(s.strana)].sirka) << s.text.toStdString();
        EXPECT_LE(s.y1, strany[size_t(s.strana)].vyska) << s.text.toStdString();
    }
    QString vytisteno;
    for (const std::vector<Slovo>& strana : poznamkyNaStranach(slova, strany))
        for (const Slovo& s : strana) vytisteno += s.text;
    EXPECT_EQ(vytisteno, bezMezer(p.join(QString())));
}

// A long note's rows are filled by its lines as LibreOffice draws them, and a page holds
// more than one of them. On every page the note column's lines follow each other with a gap
// of at most 6 lines: where one row of a note ends and the next begins, a row sized at 15 pt
// a line holds DejaVu Sans's lines of 12.8 pt (20 of them leave 3.4 lines of room), and the
// estimate may give a line more than is drawn; a row of 27 lines with half of them drawn, as
// the estimate by the widest glyphs made, leaves 13 and more. No two words overlap (a piece
// taller than its row would run into the next). A page but the last holds at least 36 lines
// of the notes: the sheet prints at under 75 % (its columns are 105 characters of 7 pt and
// more for 539 pt), so a page holds over 900 pt of rows, and a row of a note is at most
// 300 pt: over 600 pt of rows of at least 18 lines in 300 pt stand on it before a break.
struct Tisk {
    int stran = 0;
    double nejvetsiMezera = 0;  // in lines
    int prekryvu = 0;
    int nejmeneNaStrane = 1 << 30;  // the fewest lines of the notes on a page but the last
    QString vytisteno;
};

Tisk vytiskni(const std::vector<RadekSestavyVD>& radky, const QString& soffice, const QString& jmeno) {
    QTemporaryDir d;
    const QString pdf = pdfSestavy(d, radky, soffice);
    Tisk t;
    if (pdf.isEmpty()) return t;
    ponech(pdf, jmeno);
    std::vector<Slovo> slova;
    std::vector<Strana> strany;
    EXPECT_TRUE(slovaPdf(pdf, &slova, &strany));
    t.stran = int(strany.size());
    const std::vector<std::vector<Slovo>> poznamky = poznamkyNaStranach(slova, strany);
    for (const std::vector<Slovo>& strana : poznamky) {
        std::vector<double> vrchy;  // the top of each line
        for (const Slovo& s : strana) {
            t.vytisteno += s.text;
            if (vrchy.empty() || std::abs(s.y0 - vrchy.back()) > 1) vrchy.push_back(s.y0);
        }
        for (size_t a = 0; a < strana.size(); ++a)
            for (size_t b = a + 1; b < strana.size(); ++b) {
                const Slovo &x = strana[a], &y = strana[b];
                // Side by side, less than a line apart (a word's box is taller than the pitch).
                if (x.x0 < y.x1 - .5 && y.x0 < x.x1 - .5 && std::abs(x.y0 - y.y0) < .8 * (x.y1 - x.y0)) ++t.prekryvu;
            }
        if (&strana != &poznamky.back()) t.nejmeneNaStrane = std::min(t.nejmeneNaStrane, int(vrchy.size()));
        // The line pitch: the least step from one line to the next.
        double krok = 1e9;
        for (size_t k = 1; k < vrchy.size(); ++k) krok = std::min(krok, vrchy[k] - vrchy[k - 1]);
        for (size_t k = 1; k < vrchy.size(); ++k)
            t.nejvetsiMezera = std::max(t.nejvetsiMezera, (vrchy[k] - vrchy[k - 1]) / krok - 1);
    }
    return t;
}

QString radky(int n) {
    QString s;
    for (int i = 1; i <= n; ++i) s += QStringLiteral("řádek %1%2").arg(i).arg(i < n ? QStringLiteral("\n") : QString());
    return s;
}

TEST(LongNotePrint, ContinuedNotesFillTheirRowsAndShareThePages) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
    {
        // Eight long notes: sentences of 10,000, 3000, 2000 and 600 characters, 200 and 60
        // lines by their breaks, words of 5000 and 2000 characters.
        const QStringList p{vety(10000), radky(200), slovo(5000), vety(3000), slovo(2000), vety(600), radky(60), vety(2000)};
        const Tisk t = vytiskni(zaznamy(p), soffice, QStringLiteral("workbook_eight_notes.pdf"));
        EXPECT_EQ(t.vytisteno, bezMezer(p.join(QString())));
        EXPECT_EQ(t.prekryvu, 0);
        EXPECT_LE(t.nejvetsiMezera, 6);
        EXPECT_GE(t.nejmeneNaStrane, 36);
    }
    {
        // Forty records, six of them with long notes, the others with a short one.
        QStringList p;
        for (int i = 1; i <= 40; ++i) p << QStringLiteral("indikace v oblasti kořene svaru %1").arg(i);
        p[2] = vety(600);
        p[8] = vety(1200);
        p[14] = vety(600);
        p[20] = vety(2000);
        p[26] = vety(600);
        p[32] = vety(1000);
        const Tisk t = vytiskni(zaznamy(p), soffice, QStringLiteral("workbook_forty_records.pdf"));
        EXPECT_EQ(t.vytisteno, bezMezer(p.join(QString())));
        EXPECT_EQ(t.prekryvu, 0);
        EXPECT_LE(t.nejvetsiMezera, 6);
        EXPECT_GE(t.nejmeneNaStrane, 36);
    }
}

}  // namespace
