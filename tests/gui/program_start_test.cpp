// The program's start and end as main() runs them, in a test program of its own (no
// application object before it): the OpenGL surface format, Qt's texts in Czech, the
// program's dialogs and subsystems in place, the main window up; "Konec" closes the main
// window and that ends the message loop with 0.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>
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
};

}  // namespace

TEST(ProgramStart, StartsInCzechAndEndsWithItsMainWindow) {
    QTemporaryDir slozka;
    ASSERT_TRUE(slozka.isValid());
    const QString puvodni = QDir::currentPath();
    // The program folder is the working directory; its settings are written there at the end.
    ASSERT_TRUE(QDir::setCurrent(slozka.path()));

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
    // Closed for good: the settings written, the program's dialogs no longer in force.
    EXPECT_FALSE(JeForm[JeFormOkno::TForm1]);
    EXPECT_TRUE(QFile::exists(QDir(slozka.path()).filePath(QStringLiteral("Vidometr.ini"))));
    EXPECT_EQ(&ui(), static_cast<UiCallbacks*>(&recordingUi()));
}
