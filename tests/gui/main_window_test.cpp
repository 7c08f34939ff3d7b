// The real main window in a program folder of its own: the first show, the menus and
// toolbars, the command states, the toggles, the error dialog, the launchers, and the
// settings file written by "Konec".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/errors.h"
#include "platform/MessageDialog.h"
#include "startup_files_builder.h"

namespace {

QToolBar* listy(int i) { return Komponenty_Plocha.PL_TOOB[static_cast<size_t>(i)]; }

QStringList texty(const QList<QAction*>& actions) {
    QStringList l;
    for (QAction* a : actions) l << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return l;
}

// Runs `f` on the next modal window that opens (within 5 s).
void priDalsimModalnim(std::function<void(QWidget*)> f) {
    auto* t = new QTimer;
    auto zbyva = std::make_shared<int>(500);
    QObject::connect(t, &QTimer::timeout, [t, f, zbyva] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m->isVisible()) {
            t->stop();
            t->deleteLater();
            f(m);
        } else if (--*zbyva <= 0) {
            t->stop();
            t->deleteLater();
        }
    });
    t->start(10);
}

}  // namespace

// One window for the whole program: the frame is program-wide state.
TEST(MainWindow, StartUseAndClose) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The program folder: the start-up files with the "Sken" toolbar hidden and every
    // other flag set, and the icons.
    fx::SettingsFile s;
    s.Panely[3] = 0;
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), s));
    QDir(dir.path()).mkpath(QStringLiteral("Icony"));
    for (const QString& f : QDir(QStringLiteral(ICONS_DIR)).entryList(QDir::Files))
        QFile::copy(QDir(QStringLiteral(ICONS_DIR)).filePath(f), dir.filePath(QStringLiteral("Icony/") + f));
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    int odlozenych = 0;
    Sluzby.VytvorCasovacGL = [&] { ++odlozenych; };
    int rozmisteni = 0;
    Sluzby.RozmistiPanely = [&] { ++rozmisteni; };

    auto* okno = new TForm1;
    EXPECT_TRUE(JeForm[JeFormOkno::TForm1]);
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    QTest::qWait(100);

    // --- the first show
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("ZEPT 3.1"));
    EXPECT_TRUE(okno->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(SPUB_PROG.CeleCestaProgram.isEmpty(), false);
    auto& K = Komponenty_Plocha;

    // Menus of the menu bar and of "Zobrazit" / "Panely".
    ASSERT_NE(K.PL_MENUBAR, nullptr);
    EXPECT_EQ(texty(K.PL_MENUBAR->actions()),
              (QStringList{"Soubor", "Zobrazit", "Program", "Sken", "Geometrie", "Výsledky", "Nástroje", "Help"}));
    EXPECT_EQ(texty(K.PL_SUBMENU[0]->actions()),
              (QStringList{"Otevřít soubor...", "Přehled dat", "|", "Uložit soubor", "Uložit soubor jako...",
                           "Zavřít soubor", "|", "Parametry PD", "Parametry GD", "Parametry VD", "|", "Tisk",
                           "Konec"}));
    // "Přehled dat" runs the viewer of the loaded kind; without data it is disabled.
    QAction* prehled = K.PL_SUBMENU[0]->actions()[1];
    EXPECT_EQ(prehled, K.PL_PrehledDat);
    EXPECT_EQ(listy(1)->actions()[1], K.PL_PrehledDat);
    EXPECT_FALSE(prehled->isEnabled());
    EXPECT_FALSE(prehled->icon().isNull());
    EXPECT_EQ(texty(K.PL_SUBMENU[1]->actions()).mid(0, 4),
              (QStringList{"Panely", "|", "Stavový řádek", "|"}));
    EXPECT_EQ(texty(K.PL_SUBMENU[8]->actions()),
              (QStringList{"Soubor", "Takty", "Program", "Sken", "Geometrie", "Výsledky", "Nástroje", "Souřadnice"}));
    EXPECT_EQ(texty(K.PL_SUBMENU[3]->actions()).mid(0, 2), (QStringList{"Takty", "|"}));
    EXPECT_TRUE(K.PL_SUBMENU[9]->actions().isEmpty());

    // Toolbars: captions, items, rows.
    const QStringList popisky = {"Nabídka", "Soubor", "Takty", "Program", "Sken", "Geometrie", "Výsledky",
                                 "Nástroje", "Souřadnice"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(listy(i)->windowTitle(), popisky[i]);
    EXPECT_EQ(listy(1)->actions().size(), 11);  // 0, 2, |, 4, 5, |, 7, 8, 9, |, 10
    EXPECT_EQ(listy(1)->actions()[0], akce(0));
    EXPECT_EQ(listy(1)->actions()[10], akce(10));
    // "Sken" hidden by its flag, "Takty" hidden whatever the flag says, the rest shown.
    EXPECT_FALSE(listy(4)->isVisible());
    EXPECT_FALSE(listy(2)->isVisible());
    EXPECT_FALSE(listy(2)->isEnabled());
    for (int i : {0, 1, 3, 5, 6, 7, 8}) EXPECT_TRUE(listy(i)->isVisible()) << i;
    EXPECT_FALSE(akce(15)->isChecked());
    EXPECT_TRUE(akce(12)->isChecked());
    EXPECT_FALSE(akce(13)->isChecked());
    EXPECT_FALSE(akce(13)->isEnabled());
    const int y0 = listy(0)->y(), y1 = listy(1)->y(), y8 = listy(8)->y();
    EXPECT_LT(y0, y1);
    EXPECT_LT(y1, y8);
    for (int i : {3, 5, 6, 7}) EXPECT_EQ(listy(i)->y(), y1) << i;
    EXPECT_LT(listy(1)->x(), listy(3)->x());
    EXPECT_LT(listy(3)->x(), listy(5)->x());
    // The coordinates toolbar: labels and readouts, X disabled, the zoom arrows 0 .. 0.
    EXPECT_EQ(K.PL_PAN8LA1[0]->text(), QStringLiteral(" X: "));
    EXPECT_EQ(K.PL_PAN8LA1[3]->text(), QStringLiteral("  Zoom: "));
    EXPECT_FALSE(K.PL_PAN8PA1[0]->isEnabled());
    EXPECT_TRUE(K.PL_PAN8PA1[1]->isEnabled());
    EXPECT_EQ(K.PL_PAN8PA1[2]->size(), QSize(70, 19));
    EXPECT_FALSE(K.PL_PAN8UD1->isEnabled());
    EXPECT_EQ(K.PL_PAN8UD1->maximum(), 0);

    // Icons: command 0 shows file 00, "Konec" none.
    EXPECT_FALSE(akce(0)->icon().isNull());
    EXPECT_FALSE(akce(45)->icon().isNull());
    EXPECT_TRUE(akce(11)->icon().isNull());
    EXPECT_EQ(K.PL_ImagePanel.size(), size_t(35));

    // Status row: 20 px, six panels as shares of the window width.
    ASSERT_NE(K.PL_STAB1, nullptr);
    EXPECT_TRUE(K.PL_STAB1->isVisible());
    EXPECT_EQ(K.PL_STAB1->height(), 20);
    EXPECT_EQ(K.PL_STAB1->panelText(2), QStringLiteral("Pos:"));
    EXPECT_EQ(K.PL_STAB1->panelText(3), QStringLiteral("Amp:"));
    EXPECT_EQ(K.PL_STAB1->panelText(4), QStringLiteral("Ch:"));
    const int sirka = std::max(okno->width(), okno->screen()->availableGeometry().width());
    if (sirka == 1920) {
        // 0.6, 0.1, 0.15, 0.1, 0.5 of 1920.
        EXPECT_EQ(K.PL_STAB1->panelWidth(0), 1152);
        EXPECT_EQ(K.PL_STAB1->panelWidth(2), 288);
        EXPECT_EQ(K.PL_STAB1->panelWidth(4), 960);
    }
    // The window does not grow beyond the screen because of the wide panels.
    EXPECT_LE(okno->width(), okno->screen()->geometry().width());

    // Start state of every command.
    const char* stav =
        "10000000000" "11" "0" "1111111111111111" "11" "0000000" "1" "0" "1" "00" "11"
        "000000000000000000000000000";
    for (int n = 0; n < 73; ++n) EXPECT_EQ(akce(n)->isEnabled(), stav[n] == '1') << n;
    EXPECT_FALSE(K.PL_SUBMENU[3]->isEnabled());
    EXPECT_FALSE(K.PL_SUBMENU[9]->isEnabled());
    // Every action carries its number, category and hint.
    EXPECT_EQ(akce(51)->property("Tag").toInt(), 51);
    EXPECT_EQ(akce(51)->toolTip(), QStringLiteral("Amplituda"));
    EXPECT_EQ(akce(41)->property("Category").toString(), QStringLiteral("Hodnoceni"));
    // The tool buttons follow commands 60 .. 64 (disabled without data).
    EXPECT_EQ(K.PL_Button_NeGL_HL_TMS[0]->text(), QStringLiteral("Jdi na"));
    EXPECT_FALSE(K.PL_Button_NeGL_HL_TMS[4]->isEnabled());

    // With MICROPLUS I data the item runs viewer 1, with MICROPLUS II viewer 2.
    std::vector<int> spustene;
    for (int n : {1, 2, 3}) K.Obsluha[static_cast<size_t>(n)] = [&spustene, n](QObject*) { spustene.push_back(n); };
    povol(1, true);
    EXPECT_TRUE(prehled->isEnabled());
    prehled->trigger();
    povol(1, false);
    povol(2, true);
    prehled->trigger();
    povol(2, false);
    EXPECT_FALSE(prehled->isEnabled());
    prehled->trigger();
    EXPECT_EQ(spustene, (std::vector<int>{1, 2}));
    K.Obsluha[1] = [](QObject*) { ZobrazCteniMP1(); };
    K.Obsluha[2] = [](QObject*) { ZobrazCteniMP2(); };
    K.Obsluha[3] = nullptr;

    // The view panel has the keyboard focus.
    ASSERT_FALSE(K.PL_PanelGL_GL.empty());
    EXPECT_EQ(okno->focusWidget(), K.PL_PanelGL_GL.front());

    QDir(QStringLiteral(TEST_OUTPUT_DIR)).mkpath(QStringLiteral("."));
    okno->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/main_window.png"));

    // --- toolbar toggles: "Soubor" off and on keeps its row, then off for good.
    rozmisteni = 0;
    akce(12)->trigger();
    EXPECT_FALSE(listy(1)->isVisible());
    EXPECT_FALSE(akce(12)->isChecked());
    EXPECT_FALSE(Nastaveni.Panely[0]);
    akce(12)->trigger();
    QTest::qWait(50);
    EXPECT_TRUE(listy(1)->isVisible());
    EXPECT_TRUE(akce(12)->isChecked());
    EXPECT_EQ(listy(1)->y(), listy(3)->y());
    EXPECT_LT(listy(1)->x(), listy(3)->x());
    akce(12)->trigger();
    // "Sken" on through its menu item.
    akce(15)->trigger();
    EXPECT_TRUE(listy(4)->isVisible());
    EXPECT_TRUE(akce(15)->isChecked());
    EXPECT_EQ(rozmisteni, 4);
    // Status row off, on (20 px again), off.
    akce(20)->trigger();
    EXPECT_FALSE(K.PL_STAB1->isVisible());
    EXPECT_EQ(K.PL_STAB1->maximumHeight(), 0);
    EXPECT_FALSE(akce(20)->isChecked());
    akce(20)->trigger();
    QTest::qWait(50);
    EXPECT_TRUE(K.PL_STAB1->isVisible());
    EXPECT_EQ(K.PL_STAB1->height(), 20);
    akce(20)->trigger();
    EXPECT_EQ(rozmisteni, 7);

    // --- commands without a handler do nothing; a disabled one does not run.
    for (int n : {3, 10, 40, 42, 43, 46, 47, 54, 55, 57, 58, 59}) {
        povol(n, true);
        akce(n)->trigger();
        EXPECT_FALSE(akce(n)->isChecked()) << n;
    }
    EXPECT_TRUE(okno->isVisible());

    // --- an error in a command ends in the error dialog, not in the event loop.
    K.Obsluha[46] = [](QObject*) { throw FileFormatError(QStringLiteral("Soubor je poškozen.")); };
    QString caption, text;
    QStringList tlacitka;
    priDalsimModalnim([&](QWidget* w) {
        auto* d = qobject_cast<TMessageDialog*>(w);
        if (!d) return;
        caption = d->caption();
        text = d->html();
        tlacitka = d->buttonTexts();
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Konec")) b->click();
    });
    akce(46)->trigger();
    EXPECT_EQ(caption, QStringLiteral("Chyba"));
    EXPECT_EQ(text, QStringLiteral("Soubor je poškozen."));
    EXPECT_EQ(tlacitka, QStringList{QStringLiteral("Konec")});
    K.Obsluha[46] = nullptr;
    povol(46, false);

    // --- cancelling "Otevřít soubor..." changes nothing but the deferred redraw.
    int otevreni = 0;
    Sluzby.OtevriSoubor = [&] { ++otevreni; };
    odlozenych = 0;
    priDalsimModalnim([](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) d->reject();
    });
    akce(0)->trigger();
    EXPECT_EQ(odlozenych, 1);
    EXPECT_EQ(otevreni, 0);
    EXPECT_TRUE(SPUB_OBEC.CeleCesta.isEmpty() && SPUB_OBEC.CeleJmeno.isEmpty() && SPUB_OBEC.CelePripona.isEmpty());
    // Confirming splits the name for the open routine, then empties it again.
    QFile scn(dir.filePath(QStringLiteral("SVAR1.SCN")));
    ASSERT_TRUE(scn.open(QIODevice::WriteOnly));
    scn.close();
    QString jmeno, pripona, cesta;
    Sluzby.OtevriSoubor = [&] {
        jmeno = SPUB_OBEC.CeleJmeno;
        pripona = SPUB_OBEC.CelePripona;
        cesta = SPUB_OBEC.CeleCesta;
    };
    priDalsimModalnim([&](QWidget* w) {
        // Types the name and presses Enter, as a user would.
        if (auto* e = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            e->setText(QStringLiteral("SVAR1.SCN"));
            QTest::keyClick(e, Qt::Key_Return);
        }
    });
    akce(0)->trigger();
    EXPECT_EQ(jmeno, QStringLiteral("SVAR1.SCN"));
    EXPECT_EQ(pripona, QStringLiteral(".SCN"));
    EXPECT_EQ(cesta, QDir::toNativeSeparators(QDir(dir.path()).canonicalPath()) + QDir::separator());
    EXPECT_TRUE(SPUB_OBEC.CeleJmeno.isEmpty());
    EXPECT_EQ(odlozenych, 2);
    Sluzby.OtevriSoubor = nullptr;

    // "Parametry PD" without a loaded scan: only the deferred redraw.
    povol(7, true);
    akce(7)->trigger();
    EXPECT_EQ(odlozenych, 3);
    EXPECT_TRUE(SPUB_OBEC.CeleCesta.isEmpty());

    // --- "Uložit soubor": a scan goes to the save-as window, a drawing set is written back.
    int zapsano = 0;
    Sluzby.ZapisujVM = [&] { ++zapsano; };
    int ulozeni = 0;
    nastavTvurceOkna(Okno::UlozeniVM, [&] {
        ++ulozeni;
        return new QDialog;
    });
    ASSERT_FALSE(VM_Data.empty());
    SOUB_MP.CeleJmeno = QStringLiteral("SVAR1.SCN");
    SOUB_VM.CeleJmeno = QStringLiteral("SVAR1.DRW");
    povol(4, true);
    povol(5, true);
    QString titulekUlozeni;
    auto zavriUlozeni = [&](QWidget* w) {
        titulekUlozeni = w->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    };
    aktualniVM().Offset0.Type_File = 1;
    priDalsimModalnim(zavriUlozeni);
    akce(4)->trigger();
    EXPECT_EQ(ulozeni, 1);
    EXPECT_EQ(zapsano, 0);
    EXPECT_EQ(titulekUlozeni, QStringLiteral("Uložení dat: SVAR1.SCN"));
    aktualniVM().Offset0.Type_File = 2;
    akce(4)->trigger();
    EXPECT_EQ(ulozeni, 1);
    EXPECT_EQ(zapsano, 1);
    // "Uložit soubor jako..." always asks, here for the drawing set's name.
    priDalsimModalnim(zavriUlozeni);
    akce(5)->trigger();
    EXPECT_EQ(ulozeni, 2);
    EXPECT_EQ(titulekUlozeni, QStringLiteral("Uložení dat: SVAR1.DRW"));
    aktualniVM().Offset0.Type_File = 0;
    SOUB_MP.CeleJmeno.clear();
    SOUB_VM.CeleJmeno.clear();
    delete posledniOkno(Okno::UlozeniVM);
    nastavTvurceOkna(Okno::UlozeniVM, nullptr);

    // --- launchers: a modeless window twice gives two instances, placed by the main window.
    std::vector<QWidget*> okna;
    nastavTvurceOkna(Okno::VyhodnoceniSumu, [&] {
        auto* w = new QWidget;
        okna.push_back(w);
        return w;
    });
    akce(44)->trigger();
    akce(44)->trigger();
    ASSERT_EQ(okna.size(), size_t(2));
    EXPECT_EQ(posledniOkno(Okno::VyhodnoceniSumu), okna[1]);
    EXPECT_TRUE(okna[0]->isVisible() && okna[1]->isVisible());
    EXPECT_EQ(okna[1]->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu"));
    EXPECT_EQ(okna[1]->size(), QSize(750, 570));
    for (QWidget* w : okna) delete w;
    nastavTvurceOkna(Okno::VyhodnoceniSumu, nullptr);
    // A modal one returns when it closes.
    QSize velikost;
    nastavTvurceOkna(Okno::Nastaveni, [] { return new QDialog; });
    priDalsimModalnim([&](QWidget* w) {
        velikost = w->size();
        w->setProperty("titulek", w->windowTitle());
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    akce(30)->trigger();
    ASSERT_NE(posledniOkno(Okno::Nastaveni), nullptr);
    EXPECT_EQ(posledniOkno(Okno::Nastaveni)->property("titulek").toString(), QStringLiteral("Nastavení programu"));
    const QSize scr = okno->screen()->size();
    EXPECT_EQ(velikost, geometrieOkna(Okno::Nastaveni, scr, okno->frameGeometry()).size());
    delete posledniOkno(Okno::Nastaveni);
    nastavTvurceOkna(Okno::Nastaveni, nullptr);

    // --- "Konec" closes without a question and writes the settings.
    akce(11)->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_FALSE(JeForm[JeFormOkno::TForm1]);
    QFile ini(dir.filePath(QStringLiteral("Vidometr.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray b = ini.readAll();
    ASSERT_EQ(b.size(), 622);
    // Panely from offset 604, one byte each: toolbars Soubor (off), Takty (flag kept on),
    // Program, Sken (now on), Geometrie, Výsledky, Nástroje, Souřadnice, then the status
    // row (off); the side-panel flags 9 .. 17 are left as they were (on).
    const QByteArray panely = b.mid(604, 18);
    const char ocekavane[18] = {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(panely, QByteArray(ocekavane, 18));

    delete okno;
    Sluzby = Sluzby_Rec{};
    QDir::setCurrent(puvodni);
}
