// The printed noise report through vmdump: the PDF is written, and its texts list under
// every takt every file of the evaluation with the takt's mean gain and record count.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLocale>
#include <QTemporaryDir>

#include "file_test_support.h"
#include "sum_builder.h"

namespace {

fx::sum::Sum soubory(int n, int takty) {
    fx::sum::Sum s;
    s.created = 45000.5;
    s.taktCount = uint16_t(takty);
    for (int j = 0; j < n; ++j) {
        fx::sum::File f;
        f.name = j == 2 ? QStringLiteral("dlouhe_jmeno_souboru_25.S") : QStringLiteral("S%1.SCN").arg(j + 1);
        for (int t = 0; t < takty; ++t) {
            fx::sum::Takt k;
            k.angle = t == 0 ? 45.7f : 60.0f;
            k.peaks = uint32_t(100 * (j + 1) + t);
            k.meanDeci = -12.5f + float(j);
            f.takts.push_back(k);
        }
        s.files.push_back(f);
    }
    return s;
}

QStringList texty(const QJsonObject& j) {
    QStringList l;
    for (const QJsonValue& v : j["texts"].toArray()) l << v.toObject()["text"].toString();
    return l;
}

TEST(SumReport, EveryFileUnderEveryTakt) {
    QTemporaryDir dir;
    ASSERT_TRUE(fx::sum::save(soubory(3, 2), dir.filePath("kontrola.SUM")));
    QByteArray out;
    ASSERT_EQ(file_test::vmdump({"sum-report", dir.filePath("kontrola.SUM"), dir.filePath("r.pdf")}, &out), 0)
        << out.toStdString();
    EXPECT_TRUE(file_test::nacti(dir.filePath("r.pdf")).startsWith("%PDF"));
    const QJsonObject j = QJsonDocument::fromJson(out).object();
    const QStringList t = texty(j);
    const QStringList ocekavano = {
        "Vyhodnocení periodické kontroly citlivosti", "Jméno souboru:", "kontrola.SUM", "Datum:",
        // the creation date 45000.5 in the Czech form, whatever the locale
        "15. 3. 2023",
    };
    ASSERT_GE(t.size(), 9);
    EXPECT_EQ(t.mid(0, 5), ocekavano);
    EXPECT_EQ(t.mid(5, 4), QStringList({"Počet MP Souborů:", "3", "Počet taktů:", "2"}));
    // The report's numbers take the separator of the user's locale, which vmdump has from
    // the environment (the suite runs in "C" and in Czech).
    const QString sep = QLocale::system().decimalPoint();
    auto c = [&](const char* t) { return QString::fromLatin1(t).replace(QLatin1Char('.'), sep); };
    const QStringList takt1 = {"TAKT Č:", "1", c("45.7000007629395"), "Soubor MP", "Průměrné zesílení", "Celkem záznamů",
                               "S1.SCN", c("-12.5"), "100",
                               "S2.SCN", c("-11.5"), "200",
                               "dlouhe_jmeno_soubor", c("-10.5"), "300"};
    // The 25-character name is cut to 20.
    QStringList t1 = takt1;
    t1[12] = QStringLiteral("dlouhe_jmeno_souboru");
    EXPECT_EQ(t.mid(9, 15), t1);
    const QStringList t2 = {"TAKT Č:", "2", "60", "Soubor MP", "Průměrné zesílení", "Celkem záznamů",
                            "S1.SCN", c("-12.5"), "101", "S2.SCN", c("-11.5"), "201", "dlouhe_jmeno_souboru", c("-10.5"), "301"};
    EXPECT_EQ(t.mid(24), t2);
    EXPECT_EQ(j["pages"].toInt(), 1);
}

TEST(SumReport, LongEvaluationsBreakPagesAndTaktlessOnesHaveTheTitleOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(fx::sum::save(soubory(20, 2), dir.filePath("d.SUM")));
    QByteArray out;
    ASSERT_EQ(file_test::vmdump({"sum-report", dir.filePath("d.SUM"), dir.filePath("d.pdf")}, &out), 0);
    QJsonObject j = QJsonDocument::fromJson(out).object();
    // 41.7 + 2 × (24.8 + 20 × 16.5) mm on pages of 277 mm.
    EXPECT_EQ(j["pages"].toInt(), 3);
    EXPECT_EQ(texty(j).count("TAKT Č:"), 2);
    EXPECT_EQ(texty(j).count("S20.SCN"), 2);
    for (const QJsonValue& v : j["texts"].toArray()) EXPECT_LE(v.toObject()["y"].toDouble(), 277.0);

    ASSERT_TRUE(fx::sum::save(soubory(0, 0), dir.filePath("p.SUM")));
    ASSERT_EQ(file_test::vmdump({"sum-report", dir.filePath("p.SUM"), dir.filePath("p.pdf")}, &out), 0);
    j = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(texty(j).size(), 9);
    EXPECT_TRUE(file_test::nacti(dir.filePath("p.pdf")).startsWith("%PDF"));
}

// The name is cut by characters: one outside the basic plane at the cut stays whole, and
// the report's file name (cut at 40) likewise.
TEST(SumReport, NamesAreCutByWholeCharacters) {
    QTemporaryDir dir;
    fx::sum::Sum s = soubory(1, 1);
    s.files[0].name = QStringLiteral("1234567890123456789😀xyz.SCN");
    const QString jmeno = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklm😀n.SUM");
    ASSERT_TRUE(fx::sum::save(s, dir.filePath(jmeno)));
    QByteArray out;
    ASSERT_EQ(file_test::vmdump({"sum-report", dir.filePath(jmeno), dir.filePath("r.pdf")}, &out), 0)
        << out.toStdString();
    const QStringList t = texty(QJsonDocument::fromJson(out).object());
    EXPECT_TRUE(t.contains(QStringLiteral("1234567890123456789😀"))) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklm😀")))
        << t.join(QLatin1Char('|')).toStdString();
}

}  // namespace
