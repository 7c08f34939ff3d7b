// The folders' seams run one way: the main window frame includes no subsystem, the view
// tools reach the evaluation's store commands only through their own hook, and the platform
// stand-ins know nothing of the program's data. Read from the includes of the sources.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Every `#include "..."` of the sources in `slozka`, as "file: include".
QStringList includy(const QString& slozka) {
    QStringList out;
    const QDir koren(QStringLiteral(VIDOMETR_SOURCE_DIR));
    QDirIterator it(koren.filePath(slozka), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    static const QRegularExpression re(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                       QRegularExpression::MultilineOption);
    while (it.hasNext()) {
        const QString cesta = it.next();
        QFile f(cesta);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(text); m.hasNext();)
            out << koren.relativeFilePath(cesta) + QStringLiteral(": ") + m.next().captured(1);
    }
    return out;
}

QStringList zakazane(const QString& slozka, const QStringList& predpony, const QStringList& jmena = {}) {
    QStringList spatne;
    for (const QString& radek : includy(slozka)) {
        const QString inc = radek.section(QStringLiteral(": "), 1);
        for (const QString& p : predpony)
            if (inc.startsWith(p)) spatne << radek;
        if (jmena.contains(inc.section(QLatin1Char('/'), -1))) spatne << radek;
    }
    return spatne;
}

// Empty, or the offending includes one per line.
std::string seznam(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

TEST(Layering, IncludesRunOneWay) {
    const QStringList subsystemy = {QStringLiteral("viewtools/"), QStringLiteral("evaluation/"),
                                    QStringLiteral("parameters/"), QStringLiteral("settings/"),
                                    QStringLiteral("noise/"), QStringLiteral("geometry/")};
    ASSERT_FALSE(includy(QStringLiteral("mainwindow")).isEmpty());
    EXPECT_EQ(seznam(zakazane(QStringLiteral("mainwindow"), subsystemy)), "");
    EXPECT_EQ(seznam(zakazane(QStringLiteral("viewtools"), {QStringLiteral("evaluation/")})), "");
    // The model's headers are reached by name too (its folder is on the include path).
    const QStringList modelu = QDir(QStringLiteral(VIDOMETR_SOURCE_DIR "/model")).entryList({QStringLiteral("*.h")});
    ASSERT_FALSE(modelu.isEmpty());
    EXPECT_EQ(seznam(zakazane(QStringLiteral("platform"), {QStringLiteral("model/")}, modelu)), "");
}

// The number texts both the model and the platform read with stand on QtCore alone: they
// include nothing of the program but their own folder.
TEST(Layering, NumberReadingStandsAlone) {
    const QStringList vlastni = QDir(QStringLiteral(VIDOMETR_SOURCE_DIR "/numbers")).entryList({QStringLiteral("*.h")});
    ASSERT_FALSE(vlastni.isEmpty());
    QStringList cizi;
    for (const QString& radek : includy(QStringLiteral("numbers")))
        if (!vlastni.contains(radek.section(QStringLiteral(": "), 1))) cizi << radek;
    EXPECT_EQ(seznam(cizi), "");
    // Both layers read typed numbers through it.
    QStringList ctou;
    for (const QString& slozka : {QStringLiteral("model"), QStringLiteral("platform")})
        for (const QString& radek : includy(slozka))
            if (radek.endsWith(QStringLiteral(": number_read.h"))) ctou << radek.section(QStringLiteral(": "), 0, 0);
    ctou.sort();
    EXPECT_EQ(seznam(ctou), "model/parameter_text.cpp\nplatform/NumberText.cpp");
}

}  // namespace
