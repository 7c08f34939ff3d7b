// The program's file dialogs open large enough to show their list whole: the titles of
// name, size, type and date, a size and a date, and the places beside the list, within
// the screen they open on (run on each test screen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/PlochaUnit.h"
#include "modal_answers.h"
#include "model/CteNastaveniUnit.h"
#include "platform/FileDialog.h"
#include "settings/TFormUrovne.h"
#include "text_fit_support.h"

namespace {

// What the dialog `d` cuts or hides, one finding a line.
QStringList nalezy(QFileDialog* d, const QString& jmeno) {
    QStringList out = fit::zkontrolujOkno(d, QStringLiteral("file_dialog_") + jmeno);
    auto* seznam = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!seznam || !seznam->isVisible()) return out << QStringLiteral("no list of files in detail");
    // The four columns side by side in the list, with no scrolling.
    const QHeaderView* h = seznam->header();
    if (h->count() != 4) out << QStringLiteral("%1 columns").arg(h->count());
    int sirka = 0;
    for (int i = 0; i < h->count(); ++i) sirka += h->isSectionHidden(i) ? 0 : h->sectionSize(i);
    if (sirka > seznam->viewport()->width())
        out << QStringLiteral("columns %1 px in a list %2 px wide").arg(sirka).arg(seznam->viewport()->width());
    // A date and a size as the list writes them fit their columns.
    const QFontMetrics fm(seznam->font());
    const QString datum = QLocale().toString(QDateTime(QDate(2024, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    if (fm.horizontalAdvance(datum) > h->sectionSize(3)) out << QStringLiteral("date \"%1\" cut").arg(datum);
    const QString velikost = QLocale().formattedDataSize(Q_INT64_C(999) * 1024 * 1024);
    if (fm.horizontalAdvance(velikost) > h->sectionSize(1)) out << QStringLiteral("size \"%1\" cut").arg(velikost);
    // The sizes, kinds and dates of what the folder holds (names the list is given time to read).
    const QModelIndex koren = seznam->rootIndex();
    const int okraj = 2 * (seznam->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, seznam) + 1);
    for (int r = 0; r < seznam->model()->rowCount(koren); ++r)
        for (int c = 1; c < h->count(); ++c) {
            const QString t = seznam->model()->index(r, c, koren).data().toString();
            if (fm.horizontalAdvance(t) + okraj > h->sectionSize(c))
                out << QStringLiteral("cell \"%1\": %2 px, room %3 px").arg(t).arg(fm.horizontalAdvance(t) + okraj).arg(h->sectionSize(c));
        }
    // The places ("Počítač", the home folder) whole, as their list draws them.
    if (auto* mista = d->findChild<QListView*>(QStringLiteral("sidebar")); mista && mista->model()) {
        if (mista->sizeHintForColumn(0) > mista->viewport()->width())
            out << QStringLiteral("places %1 px, room %2 px").arg(mista->sizeHintForColumn(0)).arg(mista->viewport()->width());
    }
    const QRect obrazovka = d->screen()->availableGeometry();
    if (!obrazovka.contains(d->frameGeometry()))
        out << QStringLiteral("dialog %1x%2 at %3,%4 leaves the screen %5x%6")
                   .arg(d->width())
                   .arg(d->height())
                   .arg(d->x())
                   .arg(d->y())
                   .arg(obrazovka.width())
                   .arg(obrazovka.height());
    return out;
}

// The dialog layer's own open and save dialogs, and a kept dialog shown again after the
// user made it larger: it keeps the user's size.
TEST(FileDialogs, DialogLayerOpensWithTheListWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Skeny")));
    for (const char* jmeno : {"SK0101A.SCN", "PD0101.xml", "Vysledky.OTP", "Urovne.COL"}) {
        QFile f(dir.filePath(QString::fromLatin1(jmeno)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1500, 'x'));
    }
    for (const auto rezim : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        const QString jmeno = rezim == QFileDialog::AcceptOpen ? QStringLiteral("open") : QStringLiteral("save");
        SCOPED_TRACE(jmeno.toStdString());
        QFileDialog d;
        d.setAcceptMode(rezim);
        prepareFileDialog(&d);
        d.setDirectory(dir.path());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto* seznam = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(seznam, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return seznam->model()->rowCount(seznam->rootIndex()) == 5; }, 30000));
        const QStringList n = nalezy(&d, jmeno);
        EXPECT_TRUE(n.isEmpty()) << n.join(QLatin1Char('\n')).toStdString();
        d.hide();
        const QSize vetsi = d.size() + QSize(40, 30);
        d.resize(vetsi);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.size(), vetsi);
        d.reject();
    }
}

// The program folder's lock file is held while the program runs, in the folder its
// "Všechny soubory (*.*)" dialogs open in: they never list it.
TEST(FileDialogs, TheProgramFoldersLockIsNotListed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile f(dir.filePath(QStringLiteral("Vidometr.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(622, 'x'));
    }
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(kZamekSlozky))));
    for (const auto rezim : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog d;
        d.setAcceptMode(rezim);
        prepareFileDialog(&d);
        d.setNameFilter(QStringLiteral("Všechny soubory (*)"));
        d.setDirectory(dir.path());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto* seznam = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(seznam, nullptr);
        const auto jmena = [&] {
            QStringList l;
            for (int r = 0; r < seznam->model()->rowCount(seznam->rootIndex()); ++r)
                l << seznam->model()->index(r, 0, seznam->rootIndex()).data().toString();
            return l;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return jmena().contains(QStringLiteral("Vidometr.ini")); }, 30000));
        EXPECT_EQ(jmena(), QStringList{QStringLiteral("Vidometr.ini")});
        d.reject();
    }
    uvolniSlozkuProgramu();
}

// The roads that show a file dialog, each through the dialog layer: the main window's
// "Otevřít soubor..." (a fresh dialog made like its kept one) and the level editor's
// "Načti nastavení".
TEST(FileDialogs, RoadsOfTheProgramOpenWithTheListWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    auto okno = std::make_unique<TForm1>();
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));

    gui_test::Modaly m;
    QStringList videno;
    auto zkontroluj = [&](const QString& jmeno) {
        return [&, jmeno](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr) << gui_test::Modaly::popis(w).toStdString();
            videno << jmeno;
            QTest::qWait(100);
            const QStringList n = nalezy(d, jmeno);
            EXPECT_TRUE(n.isEmpty()) << jmeno.toStdString() << ":\n" << n.join(QLatin1Char('\n')).toStdString();
            d->reject();
        };
    };
    m.pak(zkontroluj(QStringLiteral("main_open")));
    akce(0)->trigger();
    QTest::qWait(50);

    // The level editor shown beside the main window, so that its own file dialog is the
    // modal window to answer.
    {
        TFormUrovne urovne(okno.get());
        urovne.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&urovne));
        m.pak(zkontroluj(QStringLiteral("levels_load")));
        QTest::mouseClick(urovne.NactiNastaveni, Qt::LeftButton);
        QTest::qWait(50);
        urovne.reject();
    }

    EXPECT_EQ(videno, (QStringList{QStringLiteral("main_open"), QStringLiteral("levels_load")}));
    EXPECT_FALSE(m.zbyva());
    okno->close();
    QTest::qWait(20);
    okno.reset();
    QDir::setCurrent(puvodni);
}

// The type column names the program's own kinds as its filters do, in any letter case (the
// system's type database would call a scan another program's scene), and leaves a folder
// and other files to the system.
TEST(FileDialogs, TypeColumnNamesTheProgramsOwnKinds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Skeny.scn")));
    const struct {
        const char* soubor;
        const char* druh;  // empty: as the system names it
    } pripady[] = {
        {"SK0101A.SCN", "Soubor dat"},
        {"sk0101b.scn", "Soubor dat"},
        {"R.DRW", "Soubor pro vidometr"},
        {"Vysledky.OTP", "Soubor výsledků zaměřování"},
        {"Cast.GEO", "Soubor geometrie"},
        {"Urovne.COL", "Soubor nastvení úrovní"},
        {"kontrola.SUM", "Soubor sumu"},
        {"Sestava.xlsx", "Sešit Excelu"},
        {"poznamka.txt", ""},
    };
    for (const auto& p : pripady) {
        QFile f(dir.filePath(QString::fromLatin1(p.soubor)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MP");
    }
    QFileDialog d;
    prepareFileDialog(&d);
    d.setDirectory(dir.path());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto* seznam = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(seznam, nullptr);
    const QAbstractItemModel* m = seznam->model();
    const int radku = int(std::size(pripady)) + 1;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (m->rowCount(seznam->rootIndex()) != radku) return false;
            for (int r = 0; r < radku; ++r)
                if (m->index(r, 2, seznam->rootIndex()).data().toString().isEmpty()) return false;
            return true;
        },
        30000));
    QMap<QString, QString> druhy;
    for (int r = 0; r < radku; ++r)
        druhy[m->index(r, 0, seznam->rootIndex()).data().toString()] = m->index(r, 2, seznam->rootIndex()).data().toString();
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.soubor);
        const QString druh = druhy.value(QString::fromUtf8(p.soubor));
        if (*p.druh)
            EXPECT_EQ(druh.toStdString(), p.druh);
        else
            EXPECT_FALSE(druh.isEmpty() || druh.startsWith(QStringLiteral("Soubor ")) || druh.startsWith(QStringLiteral("Sešit")))
                << druh.toStdString();
    }
    const QString slozka = druhy.value(QStringLiteral("Skeny.scn"));
    EXPECT_NE(slozka, QStringLiteral("Soubor dat"));
    EXPECT_FALSE(slozka.isEmpty());
    d.reject();
}

}  // namespace
