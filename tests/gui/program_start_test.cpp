// The program's start and end as main() runs them, in a test program of its own (no
// application object before it): the OpenGL surface format, Qt's texts in Czech, the
// program's dialogs and subsystems in place, the C library's numbers in "C" while the shown
// ones follow the user's Czech locale, the main window up; "Konec" closes the main
// window and that ends the message loop with 0.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <memory>

#include "gui/Program.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/JeFormUnit.h"
#include "model/ui_callbacks.h"
#include "viewtools/SluzbyUlozeniUnit.h"

namespace {

// What the running program showed, taken inside its message loop.
struct Videno {
    bool zobrazeno = false;
    bool hlavniOkno = false;
    bool dialogyProgramu = false;
    bool podsystemy = false;
    int verzeGL = 0;
    bool zastaraleGL = true;
    QString zrusit;
    QString kopirovat;
    bool zavreno = false;
    QString locale;       // the C library's locale as the application object set it
    QString printfCisla;  // what its printf writes for -5.7
    QString oddelovac;    // the separator of the shown numbers
};

}  // namespace

TEST(ProgramStart, StartsInCzechAndEndsWithItsMainWindow) {
    QTemporaryDir slozka;
    ASSERT_TRUE(slozka.isValid());
    const QString puvodni = QDir::currentPath();
    // The program folder is the working directory; its settings are written there at the end.
    ASSERT_TRUE(QDir::setCurrent(slozka.path()));

    // A user in the Czech locale: the application object takes it from the environment.
    qputenv("LC_ALL", "cs_CZ.UTF-8");
    static char jmeno[] = "program_start_test";
    static char* argv[] = {jmeno, nullptr};
    static int argc = 1;
    Videno v;
    int kol = 0;
    const int rc = SpustProgram(argc, argv, [&](TForm1& okno) {
        v.zobrazeno = okno.isVisible() && okno.shown();
        v.hlavniOkno = JeForm[JeFormOkno::TForm1];
        v.dialogyProgramu = dynamic_cast<GuiUi*>(&ui()) != nullptr;
        v.podsystemy = static_cast<bool>(SluzbyUlozeni.ObnovPrikazy);
        const QSurfaceFormat f = QSurfaceFormat::defaultFormat();
        v.verzeGL = f.majorVersion() * 10 + f.minorVersion();
        v.zastaraleGL = f.profile() == QSurfaceFormat::CoreProfile;
        QDialogButtonBox tlacitka(QDialogButtonBox::Cancel);
        v.zrusit = tlacitka.button(QDialogButtonBox::Cancel)->text();
        QLineEdit e;
        std::unique_ptr<QMenu> nabidka(e.createStandardContextMenu());
        QStringList prikazy;
        for (QAction* a : nabidka->actions())
            if (!a->isSeparator()) prikazy << a->text().section(QLatin1Char('\t'), 0, 0);
        v.kopirovat = prikazy.value(3);
        const char* l = std::setlocale(LC_CTYPE, nullptr);
        v.locale = QString::fromLatin1(l ? l : "");
        char b[16];
        std::snprintf(b, sizeof b, "%.1f", -5.7);
        v.printfCisla = QString::fromLatin1(b);
        v.oddelovac = QLocale().decimalPoint();

        Konec();
        v.zavreno = !okno.isVisible();
        // A loop that goes on after the main window has closed never ends by itself: after
        // many rounds of the loop it is ended here with another code.
        auto* t = new QTimer(&okno);
        QObject::connect(t, &QTimer::timeout, [&kol] {
            if (++kol == 1000) QCoreApplication::exit(3);
        });
        t->start(0);
    });
    QDir::setCurrent(puvodni);

    EXPECT_EQ(rc, 0) << "the message loop went on after the main window closed (" << kol << " rounds)";
    EXPECT_TRUE(v.zobrazeno);
    EXPECT_TRUE(v.hlavniOkno);
    EXPECT_TRUE(v.dialogyProgramu);
    EXPECT_TRUE(v.podsystemy);
    EXPECT_EQ(v.verzeGL, 21);
    EXPECT_FALSE(v.zastaraleGL);
    EXPECT_EQ(v.zrusit, QStringLiteral("Zrušit"));
    EXPECT_EQ(v.kopirovat, QStringLiteral("&Kopírovat"));
    EXPECT_TRUE(v.zavreno);
    // Files written through the C library get a decimal point; the user still sees commas.
    EXPECT_EQ(v.locale, QStringLiteral("cs_CZ.UTF-8")) << "the Czech locale is missing (scripts/install-deps.sh)";
    EXPECT_EQ(v.printfCisla, QStringLiteral("-5.7"));
    EXPECT_EQ(v.oddelovac, QStringLiteral(","));
    // Closed for good: the settings written, the program's dialogs no longer in force.
    EXPECT_FALSE(JeForm[JeFormOkno::TForm1]);
    EXPECT_TRUE(QFile::exists(QDir(slozka.path()).filePath(QStringLiteral("Vidometr.ini"))));
    EXPECT_EQ(&ui(), static_cast<UiCallbacks*>(&recordingUi()));
}
