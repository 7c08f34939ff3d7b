// Qt's own texts in Czech: the file dialogs the program opens, the context menu of an
// edit box, and the catalogue's loading (a missing or damaged one keeps the texts as
// they were). The program's own texts stay as they are, English ones included.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "geometry/FormGemetrieBodRucne.h"
#include "mainwindow/AplikaceUnit.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/PlochaUnit.h"
#include "modal_answers.h"
#include "platform/FileDialog.h"

namespace {

QString vystup(const char* jmeno) {
    QDir(QStringLiteral(TEST_OUTPUT_DIR)).mkpath(QStringLiteral("."));
    return QStringLiteral(TEST_OUTPUT_DIR "/") + QString::fromLatin1(jmeno);
}

QString textPopisku(QFileDialog* d, const char* jmeno) {
    auto* l = d->findChild<QLabel*>(QString::fromLatin1(jmeno));
    return l ? l->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(jmeno));
}

QString textTlacitka(QFileDialog* d, QDialogButtonBox::StandardButton b) {
    auto* box = d->findChild<QDialogButtonBox*>();
    QPushButton* t = box ? box->button(b) : nullptr;
    return t ? t->text() : QStringLiteral("<no button>");
}

// The texts of a context menu's commands without their shortcuts.
QStringList prikazyNabidky(QMenu* m) {
    QStringList l;
    for (QAction* a : m->actions())
        if (!a->isSeparator()) l << a->text().section(QLatin1Char('\t'), 0, 0);
    return l;
}

const QStringList kNabidkaEditu{QStringLiteral("&Zpět"),      QStringLiteral("&Znovu"),  QStringLiteral("&Vyjmout"),
                                QStringLiteral("&Kopírovat"), QStringLiteral("&Vložit"), QStringLiteral("Smazat"),
                                QStringLiteral("Vybrat vše")};

}  // namespace

// "Otevřít soubor..." of the real main window: Qt's parts of the dialog are Czech, the
// filter the program gives stays as it is.
TEST(QtCzechTexts, OpenDialogOfTheMainWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    auto okno = std::make_unique<TForm1>();
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));

    gui_test::Modaly m;
    bool videl = false;
    m.pak([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr) << gui_test::Modaly::popis(w).toStdString();
        videl = true;
        QTest::qWait(100);  // laid out and painted for the picture
        d->grab().save(vystup("czech_open_dialog.png"));
        EXPECT_EQ(textTlacitka(d, QDialogButtonBox::Cancel), QStringLiteral("Zrušit"));
        EXPECT_EQ(textTlacitka(d, QDialogButtonBox::Open), QStringLiteral("&Otevřít"));
        EXPECT_EQ(textPopisku(d, "lookInLabel"), QStringLiteral("Hledat v:"));
        EXPECT_EQ(textPopisku(d, "fileNameLabel"), QStringLiteral("Název &souboru:"));
        EXPECT_EQ(textPopisku(d, "fileTypeLabel"), QStringLiteral("Soubory typu:"));
        EXPECT_TRUE(d->nameFilters().value(0).startsWith(QStringLiteral("Soubor dat (*.SCN")))
            << d->nameFilters().value(0).toStdString();
        d->reject();
    });
    akce(0)->trigger();
    QTest::qWait(50);
    EXPECT_TRUE(videl);
    EXPECT_FALSE(m.zbyva());

    okno->close();
    QTest::qWait(20);
    okno.reset();
    QDir::setCurrent(puvodni);
}

// A save dialog made by the program's dialog layer: caption, buttons and the type of a
// folder in the list in Czech.
TEST(QtCzechTexts, SaveDialogOfTheDialogLayer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Skeny")));
    QFileDialog d;
    d.setAcceptMode(QFileDialog::AcceptSave);
    prepareFileDialog(&d);
    d.setDirectory(dir.path());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Uložit jako"));
    EXPECT_EQ(textTlacitka(&d, QDialogButtonBox::Save), QStringLiteral("&Uložit"));
    EXPECT_EQ(textTlacitka(&d, QDialogButtonBox::Cancel), QStringLiteral("Zrušit"));
    auto* model = d.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QString slozka = QDir(dir.path()).filePath(QStringLiteral("Skeny"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->index(slozka).isValid(); }, 30000));
    EXPECT_EQ(model->type(model->index(slozka)), QStringLiteral("Složka"));
    QTest::qWait(100);
    d.grab().save(vystup("czech_save_dialog.png"));
    d.reject();
}

// "Bod XYZ": its "OK" and "Cancel" are the program's own texts and stay so; the context
// menu of its edit boxes is Qt's and Czech.
TEST(QtCzechTexts, TypedPointDialogKeepsItsButtonsAndGetsACzechContextMenu) {
    TFormGemetrieBodRucne d([](Bod3) {});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.OK->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.Cancel->text(), QStringLiteral("Cancel"));
    std::unique_ptr<QMenu> nabidka(d.X1->createStandardContextMenu());
    EXPECT_EQ(prikazyNabidky(nabidka.get()), kNabidkaEditu);
    d.reject();
}

// The catalogue's loading: a folder without it or with a damaged one loads nothing and
// leaves the texts as they were; without any catalogue Qt's texts are English; the
// default folders give the Czech ones back.
TEST(QtCzechTexts, MissingOrDamagedCatalogueKeepsTheTexts) {
    const auto zrusit = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ASSERT_EQ(zrusit(), QStringLiteral("Zrušit"));

    QTemporaryDir prazdna, poskozena;
    ASSERT_TRUE(prazdna.isValid() && poskozena.isValid());
    {
        QFile f(QDir(poskozena.path()).filePath(QStringLiteral("qtbase_cs.qm")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd\x42\xff\xff\xff", 20));
    }
    EXPECT_FALSE(nactiPrekladyQt({prazdna.path()}));
    EXPECT_FALSE(nactiPrekladyQt({poskozena.path(), QString()}));
    EXPECT_FALSE(nactiPrekladyQt(QStringList{}));
    EXPECT_EQ(zrusit(), QStringLiteral("Zrušit"));

    // No catalogue at all: English, as Qt has it.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) QCoreApplication::removeTranslator(t);
    EXPECT_EQ(zrusit(), QStringLiteral("Cancel"));
    {
        QLineEdit e;
        std::unique_ptr<QMenu> nabidka(e.createStandardContextMenu());
        EXPECT_EQ(prikazyNabidky(nabidka.get()).value(3), QStringLiteral("&Copy"));
    }

    // Loaded twice, one catalogue is in use and the texts are Czech again.
    EXPECT_TRUE(nactiPrekladyQt());
    EXPECT_TRUE(nactiPrekladyQt());
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);
    EXPECT_EQ(zrusit(), QStringLiteral("Zrušit"));
    QLineEdit e;
    std::unique_ptr<QMenu> nabidka(e.createStandardContextMenu());
    EXPECT_EQ(prikazyNabidky(nabidka.get()), kNabidkaEditu);
}
