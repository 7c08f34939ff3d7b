// The settings dialog and the level editor opened through their launchers: every page
// with its preview on screen, "Obnov nastavení" + "OK" writing the default settings file,
// key capture, the level editor's Dn rule, palettes and files, and the view following the
// new colours after "OK".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAccessible>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QTest>
#include <cstring>
#include <cmath>
#include <deque>
#include <functional>

#include "mainwindow/JeFormUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "model/UrovneUnit.h"
#include "model/ui_callbacks.h"
#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
#include "settings/NahledGLUnit.h"
#include "settings/TFormNastaveni.h"
#include "settings/TFormUrovne.h"
#include "assistive_road.h"
#include "platform/NumberText.h"
#include "settings/NastaveniLogika.h"
#include "startup_files_builder.h"
#include "text_fit_support.h"
#include "window_activation.h"
#include "cell_editor.h"
#include "wait_until.h"
#include "../model/vmdump_runner.h"

using gui_test::ukazAktivni;

namespace {

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void snimek(QWidget* w, const QString& jmeno) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/%1.png").arg(jmeno));
}

QByteArray nacti(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs one action per modal window as they appear (a nested one while an action waits in
// its own dialog too); a window with no action left is closed, so a test never hangs.
class Modaly : public QObject {
public:
    using Akce = std::function<void(QWidget*)>;
    Modaly() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tik(); });
        timer_.start();
    }
    void pak(Akce a) { fronta_.push_back(std::move(a)); }
    int zbyva() const { return int(fronta_.size()); }

private:
    void tik() {
        // The modal windows shown and not yet served (the modal stack of the platform is
        // not relied upon: without a window manager it may stay empty).
        QWidget* w = nullptr;
        // A window hidden again may be shown again (a kept dialog): then it is served anew.
        for (int i = obslouzene_.size() - 1; i >= 0; --i)
            if (!obslouzene_[i] || !obslouzene_[i]->isVisible()) obslouzene_.removeAt(i);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->isModal() && !obslouzene_.contains(t)) w = t;
        if (!w) return;
        obslouzene_ << w;
        QPointer<QWidget> hlida(w);
        if (fronta_.empty()) {
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            return;
        }
        Akce a = fronta_.front();
        fronta_.pop_front();
        // Run outside this tick: a timer does not fire again while its own tick runs, and
        // the action may open a further modal window that needs the next tick.
        QTimer::singleShot(0, this, [a, hlida] {
            if (!hlida) return;
            a(hlida);
            if (hlida && hlida->isVisible())
                if (auto* d = qobject_cast<QDialog*>(hlida.data())) d->reject();
        });
    }
    QTimer timer_;
    std::deque<Akce> fronta_;
    QList<QPointer<QWidget>> obslouzene_;
};

class NastaveniDialogu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(fx::saveStartupFiles(dir_.path()));
        puvodni_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        const QSize s = QGuiApplication::primaryScreen()->size();
        InicializujProgram(dir_.path(), uint16_t(s.width()), uint16_t(s.height()));
        prekresleni_ = 0;
        Sluzby.VytvorCasovacGL = [this] { ++prekresleni_; };
    }
    void TearDown() override {
        Sluzby.VytvorCasovacGL = nullptr;
        nahrady().rezimyObrazovky = nullptr;
        QDir::setCurrent(puvodni_);
    }
    QString soubor(const char* jmeno) const { return QDir(dir_.path()).filePath(QString::fromLatin1(jmeno)); }

    QTemporaryDir dir_;
    QString puvodni_;
    int prekresleni_ = 0;
};

// Types the name into the dialog's name box, as a user would.
void zadejSoubor(QFileDialog* fd, const QString& jmeno) {
    auto* e = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(e, nullptr);
    e->setText(jmeno);
}

TFormNastaveni* nastaveni(QWidget* w) {
    auto* d = qobject_cast<TFormNastaveni*>(w);
    EXPECT_NE(d, nullptr);
    return d;
}

}  // namespace

TEST_F(NastaveniDialogu, EveryPageThenDefaultsAndOkWriteTheDefaultFile) {
    // Start from settings that differ from the defaults in every page.
    Nastaveni.Mys_Funkce = {0, 0, 1};
    Nastaveni.Klavesy[0] = 112;
    Nastaveni.Barvy[0] = 0x123456;
    Nastaveni.Podil_Z = 33;
    Nastaveni.Velikost_Bodu[5] = 9;
    Nastaveni.AZ_Urovne = {30, 40};
    Nastaveni.Redukce = {true, false};
    // The file on disk holds another screen's resolution, so that the defaults "OK" writes
    // differ from it on any test screen.
    {
        fx::SettingsFile jiny;
        jiny.Rozliseni = {800, 600};
        QFile f(soubor("Vidometr.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(fx::settingsFileBytes(jiny)), 622);
    }
    const QByteArray pred = nacti(soubor("Vidometr.ini"));
    Modaly m;
    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(JeForm[JeFormOkno::TFormNastaveni]);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Nastavení programu"));
        EXPECT_FALSE(d->Pouzit->isEnabled());
        // A stored key outside the named ones shows an empty field.
        EXPECT_EQ(d->Klavesy[0]->text(), QString());
        EXPECT_EQ(d->Klavesy[5]->text(), QStringLiteral("A"));
        snimek(d, QStringLiteral("settings_controls"));
        d->Pager->setCurrentIndex(1);
        const char* const pod[6] = {"type", "size", "colour", "point", "thinning", "language"};
        for (int i = 0; i < 6; ++i) {
            d->PagerZobrazeni->setCurrentIndex(i);
            pump(200);
            snimek(d, QStringLiteral("settings_display_%1").arg(QString::fromLatin1(pod[i])));
        }
        EXPECT_GT(d->Nahled->pocetKresleni(), 0);
        d->Pager->setCurrentIndex(2);
        snimek(d, QStringLiteral("settings_locating"));
        // The automatic range shows levels 30 and 40 of the level table.
        EXPECT_TRUE(d->Info[0]->text().startsWith(QStringLiteral("Amplituda 30%, Dn = ")));
        EXPECT_TRUE(d->Info[1]->text().startsWith(QStringLiteral("Amplituda 40%, Dn = ")));
        // Opening changed nothing that enables "Použít".
        EXPECT_FALSE(d->Pouzit->isEnabled());
        QTest::mouseClick(d->Obnov, Qt::LeftButton);
        EXPECT_TRUE(d->Pouzit->isEnabled());
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazNastaveni();
    EXPECT_EQ(m.zbyva(), 0);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormNastaveni]);
    // The defaults, written independently by the settings-file builder: the levels of the
    // program folder put -6 dB at level 25 and 0 dB at level 50; the resolution is the screen's.
    fx::SettingsFile ocekavany;
    const QSize s = QGuiApplication::primaryScreen()->size();
    ocekavany.Rozliseni = {uint16_t(s.width()), uint16_t(s.height())};
    const QByteArray po = nacti(soubor("Vidometr.ini"));
    EXPECT_EQ(po.size(), 622);
    EXPECT_EQ(po, fx::settingsFileBytes(ocekavany));
    EXPECT_NE(po, pred);
    EXPECT_EQ(Nastaveni.Velikost_Bodu[100], 4.0f);
    EXPECT_EQ(Nastaveni.Vychozi_Zoom, 1.0f);
    EXPECT_GE(prekresleni_, 1);
}

// "Rozlišení" lists the screen's display modes once each, the landscape ones only.
TEST_F(NastaveniDialogu, ResolutionListHoldsTheLandscapeDisplayModes) {
    nahrady().rezimyObrazovky = [] {
        return std::vector<QSize>{{1920, 1080}, {1280, 1024}, {1080, 1920}, {1920, 1080}, {0, 0}};
    };
    QStringList polozky;
    Modaly m;
    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        for (int i = 0; i < d->Rozliseni->count(); ++i) polozky << d->Rozliseni->itemText(i);
        QTest::mouseClick(d->Storno, Qt::LeftButton);
    });
    ZobrazNastaveni();
    nahrady().rezimyObrazovky = nullptr;
    EXPECT_EQ(polozky, (QStringList{QStringLiteral("1920x1080"), QStringLiteral("1280x1024")}));
}

TEST_F(NastaveniDialogu, DefaultsThenCancelChangeNothing) {
    Nastaveni.Podil_Z = 33;
    const Nastaveni_Rec pred = Nastaveni;
    const QByteArray soubPred = nacti(soubor("Vidometr.ini"));
    Modaly m;
    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        QTest::mouseClick(d->Obnov, Qt::LeftButton);
        QTest::mouseClick(d->Storno, Qt::LeftButton);
    });
    ZobrazNastaveni();
    EXPECT_EQ(zapisNastaveni(Nastaveni), zapisNastaveni(pred));
    EXPECT_EQ(nacti(soubor("Vidometr.ini")), soubPred);
}

// A settings file that cannot be written (the program folder is a regular file: no one
// can write under it, root neither): "OK" and "Použít" report it and leave the settings
// in use as they were, the dialog stays open, and "Storno" then changes nothing.
TEST_F(NastaveniDialogu, FailedWriteLeavesTheSettingsInUse) {
    {
        QFile z(soubor("slozka"));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write("x");
    }
    SPUB_PROG.CeleCestaProgram = soubor("slozka") + QLatin1Char('/');
    Nastaveni.Podil_Z = 33;
    const Nastaveni_Rec pred = Nastaveni;
    QStringList chyby;
    const auto chyba = [&chyby](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(m, nullptr) << w->metaObject()->className();
        chyby << m->text();
    };
    Modaly m;
    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        QTest::mouseClick(d->Obnov, Qt::LeftButton);
        QTest::mouseClick(d->OK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(zapisNastaveni(Nastaveni), zapisNastaveni(pred));
        QTest::mouseClick(d->Obnov, Qt::LeftButton);
        QTest::mouseClick(d->Pouzit, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(zapisNastaveni(Nastaveni), zapisNastaveni(pred));
        QTest::mouseClick(d->Storno, Qt::LeftButton);
    });
    m.pak(chyba);
    m.pak(chyba);
    ZobrazNastaveni();
    EXPECT_EQ(m.zbyva(), 0);
    ASSERT_EQ(chyby.size(), 2);
    for (const QString& t : chyby) EXPECT_TRUE(t.contains(QStringLiteral("nelze zapsat"))) << t.toStdString();
    EXPECT_EQ(zapisNastaveni(Nastaveni), zapisNastaveni(pred));
    EXPECT_EQ(Nastaveni.Podil_Z, 33.0f);
}

TEST_F(NastaveniDialogu, KeyCaptureBindsAndEmptiesTheDuplicate) {
    Nastaveni.Mys_Funkce[0] = 0;  // left button: "Pohyb"
    Nastaveni.Mys_Rychlost[0] = {2, 3, 4};
    Modaly m;
    auto stiskni = [&](int klavesa, Qt::KeyboardModifiers mod, const char* snimekJmeno) {
        m.pak([=](QWidget* w) {
            auto* k = qobject_cast<TFormKlavesnice*>(w);
            ASSERT_NE(k, nullptr);
            EXPECT_TRUE(JeForm[JeFormOkno::TFormKlavesnice]);
            if (snimekJmeno) snimek(k, QString::fromLatin1(snimekJmeno));
            QTest::keyClick(k, Qt::Key(klavesa), mod);
        });
    };
    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        // "A" onto "Směr +X:" while "Směr -Z:" holds it: the duplicate is emptied.
        stiskni(Qt::Key_A, Qt::NoModifier, "settings_key_capture");
        QTest::mouseClick(d->Klavesy[0], Qt::LeftButton);
        EXPECT_FALSE(JeForm[JeFormOkno::TFormKlavesnice]);
        EXPECT_EQ(d->Klavesy[0]->text(), QStringLiteral("A"));
        EXPECT_EQ(d->Klavesy[5]->text(), QString());
        EXPECT_TRUE(d->Pouzit->isEnabled());
        // F1 binds nothing; the digit 3 binds "3"; the keypad's 3 binds nothing.
        stiskni(Qt::Key_F1, Qt::NoModifier, nullptr);
        QTest::mouseClick(d->Klavesy[6], Qt::LeftButton);
        EXPECT_EQ(d->Klavesy[6]->text(), QString());
        stiskni(Qt::Key_3, Qt::NoModifier, nullptr);
        QTest::mouseClick(d->Klavesy[8], Qt::LeftButton);
        EXPECT_EQ(d->Klavesy[8]->text(), QStringLiteral("3"));
        stiskni(Qt::Key_3, Qt::KeypadModifier, nullptr);
        QTest::mouseClick(d->Klavesy[9], Qt::LeftButton);
        EXPECT_EQ(d->Klavesy[9]->text(), QString());
        // "Skokový zoom" on the left button hides its speeds; they are kept as stored.
        EXPECT_TRUE(d->MysRychlost[0][2]->isVisible());
        d->MysFunkce[0]->setCurrentIndex(3);
        EXPECT_FALSE(d->MysRychlost[0][0]->isVisible());
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazNastaveni();
    EXPECT_EQ(m.zbyva(), 0);
    const std::array<uint8_t, 10> klavesy{65, 37, 38, 40, 81, 0, 0, 90, 51, 0};
    EXPECT_EQ(Nastaveni.Klavesy, klavesy);
    EXPECT_EQ(Nastaveni.Mys_Funkce[0], 3);
    EXPECT_EQ(Nastaveni.Mys_Rychlost[0], (std::array<float, 3>{2, 3, 4}));
}

// The key fields and the colour fields work without a mouse: each takes the focus, Space or
// Return starts the key capture or opens the colour choice, and a tool sees a button whose
// press action does the same: a key field named by the caption before it, with its key as its
// value, a colour field by what it shows.
TEST_F(NastaveniDialogu, KeyAndColourFieldsWorkByKeyboardAndThroughTheirPressAction) {
    Nastaveni.Klavesy[0] = 39;  // RIGHT
    Nastaveni.Klavesy[1] = 37;  // LEFT
    Nastaveni.Barvy[0] = 0xFFFFFF;
    Modaly m;
    auto klavesa = [&](Qt::Key k) {
        m.pak([=](QWidget* w) {
            ASSERT_NE(qobject_cast<TFormKlavesnice*>(w), nullptr);
            QTest::keyClick(w, k);
        });
    };
    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        for (TKlikaciPanel* p : d->Klavesy) EXPECT_TRUE(p->focusPolicy() & Qt::TabFocus) << p->text().toStdString();
        // By the keyboard: the focus on "Směr +X:", then Space.
        d->Klavesy[0]->setFocus();
        ASSERT_TRUE(gui_test::cekejNa([&] { return d->Klavesy[0]->hasFocus(); }, 5000));
        klavesa(Qt::Key_B);
        QTest::keyClick(d->Klavesy[0], Qt::Key_Space);
        EXPECT_EQ(d->Klavesy[0]->text(), QStringLiteral("B"));
        // Through the interface: a button named "Směr -X:", labelled by it, its key "LEFT".
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(d->Klavesy[1]);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Směr -X:"));
        EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("LEFT"));
        EXPECT_TRUE(a->state().focusable);
        QStringList popisky;
        for (const auto& r : a->relations(QAccessible::Label)) popisky << r.first->text(QAccessible::Name);
        EXPECT_EQ(popisky, QStringList{QStringLiteral("Směr -X:")});
        QAccessibleActionInterface* akce = a->actionInterface();
        ASSERT_NE(akce, nullptr);
        ASSERT_TRUE(akce->actionNames().contains(QAccessibleActionInterface::pressAction()));
        klavesa(Qt::Key_C);
        akce->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(gui_test::cekejNa([&] { return d->Klavesy[1]->text() == QStringLiteral("C"); }));
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Směr -X:"));
        EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("C"));
        // A key bound to another field leaves its old field empty, still named by its caption,
        // with no value: "B" onto "Směr -Y:" by Return empties "Směr +X:".
        klavesa(Qt::Key_B);
        QTest::keyClick(d->Klavesy[3], Qt::Key_Return);
        EXPECT_EQ(d->Klavesy[0]->text(), QString());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(d->Klavesy[0])->text(QAccessible::Name), QStringLiteral("Směr +X:"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(d->Klavesy[0])->text(QAccessible::Value), QString());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(d->Klavesy[3])->text(QAccessible::Name), QStringLiteral("Směr -Y:"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(d->Klavesy[3])->text(QAccessible::Value), QStringLiteral("B"));
        // The colour of "Pozadí" by Return, from the focus on it.
        d->Pager->setCurrentIndex(1);
        d->PagerZobrazeni->setCurrentIndex(2);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(d->Barvy[0])->text(QAccessible::Name), QStringLiteral("Pozadí"));
        // The preview shown on that page may take the activation: the dialog takes it back.
        ASSERT_TRUE(gui_test::ukazAktivni(*d));
        d->Barvy[0]->setFocus();
        ASSERT_TRUE(gui_test::cekejNa([&] { return d->Barvy[0]->hasFocus(); }, 5000));
        m.pak([](QWidget* w) {
            auto* c = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(c, nullptr);
            c->setCurrentColor(QColor(0, 255, 0));
            c->accept();
        });
        QTest::keyClick(d->Barvy[0], Qt::Key_Return);
        EXPECT_EQ(d->Barvy[0]->barva, 0x00FF00u);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazNastaveni();
    EXPECT_EQ(m.zbyva(), 0);
    EXPECT_EQ(Nastaveni.Klavesy[0], 0);
    EXPECT_EQ(Nastaveni.Klavesy[1], 67);
    EXPECT_EQ(Nastaveni.Klavesy[3], 66);
    EXPECT_EQ(Nastaveni.Barvy[0], 0x00FF00u);
}

// Each box shows what it stores: a stored value with more decimals than the box takes
// (1.27 in a box of one decimal, the point sizes 0.25 and 0.15) is shown whole and "OK"
// without a touch writes it back as it was; a typed value keeps the box's decimals; an
// emptied speed box gives back the speed it showed, not 0.
TEST_F(NastaveniDialogu, BoxesStoreWhatTheyShowAndOkKeepsWhatWasNotTouched) {
    for (const QLocale& jazyk : {QLocale::c(), QLocale(QLocale::Czech, QLocale::CzechRepublic)}) {
        const QLocale puvodni;
        QLocale::setDefault(jazyk);
        const QString c = jazyk.decimalPoint();
        SCOPED_TRACE(c.toStdString());
        Nastaveni.Klavesy_Rychlost = {1.27f, 3.0f, 1.0f, 1.0f, 1.0f};
        Nastaveni.Zavislost_Na_Zoomu = 2;
        Nastaveni.Velikost_Bodu.fill(0.25f);
        Nastaveni.Velikost_Bodu_Pri_Zoomu = 0.15f;
        Nastaveni.Mys_Funkce[1] = 1;  // the wheel: "Plynulý zoom", one speed shown
        Nastaveni.Mys_Rychlost[1] = {2.5f, 1.0f, 1.0f};
        Nastaveni.Vychozi_Zoom = 1.234f;

        // Opened and closed with "OK", nothing touched.
        Modaly m;
        m.pak([&](QWidget* w) {
            TFormNastaveni* d = nastaveni(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->KlavesyRychlost[0]->text(), QStringLiteral("1") + c + QStringLiteral("27"));
            EXPECT_EQ(d->VelikostBodu[0]->text(), QStringLiteral("0") + c + QStringLiteral("25"));
            EXPECT_EQ(d->VelikostBodu[1]->text(), QStringLiteral("0") + c + QStringLiteral("15"));
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        ZobrazNastaveni();
        EXPECT_EQ(m.zbyva(), 0);
        // What the file holds, read again as the program reads it.
        Nastaveni = vychoziNastaveni();
        ASSERT_TRUE(CteNastaveni());
        EXPECT_EQ(Nastaveni.Klavesy_Rychlost[0], 1.27f);
        EXPECT_EQ(Nastaveni.Velikost_Bodu[0], 0.25f);
        EXPECT_EQ(Nastaveni.Velikost_Bodu[100], 0.25f);
        EXPECT_EQ(Nastaveni.Velikost_Bodu_Pri_Zoomu, 0.15f);
        EXPECT_EQ(Nastaveni.Mys_Rychlost[1][0], 2.5f);
        EXPECT_EQ(Nastaveni.Vychozi_Zoom, 1.234f);

        // Typed: 1,27 into a box of one decimal is 1,3 when the entry ends; the wheel's speed emptied.
        m.pak([&](QWidget* w) {
            TFormNastaveni* d = nastaveni(w);
            ASSERT_TRUE(d);
            TFloatSpinEdit* klavesa = d->KlavesyRychlost[1];
            klavesa->setFocus();
            klavesa->selectAll();
            QTest::keyClicks(klavesa, QStringLiteral("1,27"));
            EXPECT_EQ(klavesa->text(), QStringLiteral("1,27"));
            TFloatSpinEdit* kolecko = d->MysRychlost[1][0];
            ASSERT_TRUE(kolecko->isVisible());
            kolecko->setFocus();
            kolecko->selectAll();
            QTest::keyClick(kolecko, Qt::Key_Backspace);
            EXPECT_EQ(kolecko->text(), QString());
            d->VychoziZoom->setFocus();
            d->VychoziZoom->selectAll();
            QTest::keyClicks(d->VychoziZoom, QStringLiteral("150"));
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        ZobrazNastaveni();
        EXPECT_EQ(m.zbyva(), 0);
        Nastaveni = vychoziNastaveni();
        ASSERT_TRUE(CteNastaveni());
        EXPECT_EQ(Nastaveni.Klavesy_Rychlost[1], 1.3f);
        EXPECT_EQ(Nastaveni.Klavesy_Rychlost[0], 1.27f);
        EXPECT_EQ(Nastaveni.Mys_Rychlost[1][0], 2.5f);
        EXPECT_EQ(Nastaveni.Vychozi_Zoom, 1.5f);
        QLocale::setDefault(puvodni);
    }
}

// A text an assistive tool sets or puts over a box without the focus ends its entry at
// once, as a typed entry ends: the box shows what "OK" stores (rounded, limited, refused
// whole, or a level box's level).
TEST_F(NastaveniDialogu, AnAssistiveToolsTextEndsItsEntryAtOnce) {
    const QLocale puvodni;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    for (const gui_test::Zpristupneni z : {gui_test::Zpristupneni::Nastav, gui_test::Zpristupneni::Nahrad}) {
        SCOPED_TRACE(gui_test::jmeno(z));
        Nastaveni.Mys_Funkce[1] = 1;  // the wheel: one speed shown
        Nastaveni.Mys_Rychlost[1] = {2.5f, 1.0f, 1.0f};
        Nastaveni.Klavesy_Rychlost[0] = 3.0f;
        Nastaveni.Klavesy_Rychlost[1] = 3.0f;
        QString urovenText;
        Modaly m;
        m.pak([&](QWidget* w) {
            TFormNastaveni* d = nastaveni(w);
            ASSERT_TRUE(d);
            const struct {
                TFloatSpinEdit* box;
                const char* text;
                const char* ukazuje;
            } pripady[] = {
                {d->MysRychlost[1][0], "1,27", "1,3"},
                {d->KlavesyRychlost[0], "abc", "3,0"},
                {d->KlavesyRychlost[1], "910,0", "500,0"},
            };
            for (const auto& p : pripady) {
                SCOPED_TRACE(p.text);
                gui_test::bezFokusu(p.box, QString::fromLatin1(p.text), z, d->OK);
                EXPECT_EQ(p.box->text(), QString::fromLatin1(p.ukazuje));
            }
            // A level box shows the dB of the level it stores.
            gui_test::bezFokusu(d->AZOd, QStringLiteral("-7,3"), z, d->OK);
            urovenText = d->AZOd->text();
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        ZobrazNastaveni();
        EXPECT_EQ(m.zbyva(), 0);
        Nastaveni = vychoziNastaveni();
        ASSERT_TRUE(CteNastaveni());
        EXPECT_EQ(Nastaveni.Mys_Rychlost[1][0], 1.3f);
        EXPECT_EQ(Nastaveni.Klavesy_Rychlost[0], 3.0f);
        EXPECT_EQ(Nastaveni.Klavesy_Rychlost[1], 500.0f);
        EXPECT_NE(urovenText, QStringLiteral("-7,3"));
        const std::optional<double> dB = numtext::parse(urovenText);
        ASSERT_TRUE(dB);
        EXPECT_EQ(std::optional<int>(Nastaveni.AZ_Urovne[0]), urovenZDB(Prevody, *dB)) << urovenText.toStdString();
    }
    QLocale::setDefault(puvodni);
}

// An assistive tool's text follows the rule of typed keys in every box: a number with an
// exponent is refused whole, an empty text gives the box back its value, and a disabled box
// takes nothing. "OK" then stores what each box showed before.
TEST_F(NastaveniDialogu, AssistiveTextsAreReadAsTypedOnes) {
    const QLocale puvodni;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    for (const gui_test::Zpristupneni z : {gui_test::Zpristupneni::Nastav, gui_test::Zpristupneni::Nahrad}) {
        SCOPED_TRACE(gui_test::jmeno(z));
        Nastaveni.AZ_Vzdalenost = {7, 4, 9};
        Nastaveni.Vychozi_Zoom = 1.5f;
        Nastaveni.Klavesy_Rychlost[0] = 3.0f;
        Nastaveni.Zamerovani_Hodnoty[1] = 100;
        Nastaveni.Redukce[0] = false;
        Nastaveni.Redukce_Hodnoty[0] = 2.5f;
        Nastaveni.AZ_Objem[0] = 5;
        Modaly m;
        m.pak([&](QWidget* w) {
            TFormNastaveni* d = nastaveni(w);
            ASSERT_TRUE(d);
            // Disabled: "…poklesem na:" always, the reduction's distance with its box off,
            // the extents without a scan.
            for (const TFloatSpinEdit* e : {d->Pokles, d->RedukceHodnoty[0], d->Objem[0]}) ASSERT_FALSE(e->isEnabled());
            const QString pokles = d->Pokles->text();
            const struct {
                TFloatSpinEdit* box;
                const char* text;
                QString ukazuje;
            } pripady[] = {
                {d->Vzdalenost[0], "25e-1", QStringLiteral("7")},
                {d->Vzdalenost[1], "", QStringLiteral("4")},
                {d->VychoziZoom, "125e-1", QStringLiteral("150")},
                {d->KlavesyRychlost[0], "2555e-3", QStringLiteral("3,0")},
                {d->Pokles, "-3", pokles},
                {d->RedukceHodnoty[0], "7", QStringLiteral("2,5")},
                {d->Objem[0], "3", QStringLiteral("5")},
            };
            for (const auto& p : pripady) {
                SCOPED_TRACE(p.text);
                gui_test::bezFokusu(p.box, QString::fromLatin1(p.text), z, d->OK);
                EXPECT_EQ(p.box->text(), p.ukazuje);
            }
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        ZobrazNastaveni();
        EXPECT_EQ(m.zbyva(), 0);
        Nastaveni = vychoziNastaveni();
        ASSERT_TRUE(CteNastaveni());
        EXPECT_EQ(Nastaveni.AZ_Vzdalenost[0], 7);
        EXPECT_EQ(Nastaveni.AZ_Vzdalenost[1], 4);
        EXPECT_EQ(Nastaveni.Vychozi_Zoom, 1.5f);
        EXPECT_EQ(Nastaveni.Klavesy_Rychlost[0], 3.0f);
        EXPECT_EQ(Nastaveni.Zamerovani_Hodnoty[1], 100);
        EXPECT_EQ(Nastaveni.Redukce_Hodnoty[0], 2.5f);
        EXPECT_EQ(Nastaveni.AZ_Objem[0], 5);
    }
    QLocale::setDefault(puvodni);
}

// The level editor's calibration level ends a text an assistive tool sets or puts over it
// without the focus at once: 80,5 is level 81 (rounded as typed, half away from zero), shown
// and taken so.
TEST_F(NastaveniDialogu, LevelEditorEndsAnAssistiveToolsTextAtOnce) {
    for (const gui_test::Zpristupneni z : {gui_test::Zpristupneni::Nastav, gui_test::Zpristupneni::Nahrad}) {
        SCOPED_TRACE(gui_test::jmeno(z));
        Modaly m;
        m.pak([&](QWidget* w) {
            auto* d = qobject_cast<TFormUrovne*>(w);
            ASSERT_NE(d, nullptr);
            gui_test::bezFokusu(d->SE11, QStringLiteral("80,5"), z, d->SE12);
            EXPECT_EQ(d->SE11->text(), QStringLiteral("81"));
            EXPECT_EQ(d->Urovne_Kopie.Uroven_Kalibrace, 81);
            gui_test::bezFokusu(d->SE11, QStringLiteral("abc"), z, d->SE12);
            EXPECT_EQ(d->SE11->text(), QStringLiteral("81"));
            EXPECT_EQ(d->Urovne_Kopie.Uroven_Kalibrace, 81);
            QTest::mouseClick(d->Storno, Qt::LeftButton);
        });
        ZobrazUrovne();
        EXPECT_EQ(m.zbyva(), 0);
    }
}

TEST_F(NastaveniDialogu, DisplayPageTypeZoomAndPreviewTimer) {
    Modaly m;
    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        d->Pager->setCurrentIndex(1);
        pump(100);
        EXPECT_TRUE(d->Typ[0]->isChecked());
        EXPECT_TRUE(d->PodilZ->isEnabled());
        EXPECT_FALSE(d->Typ[4]->isEnabled());
        // Only the default zoom changed: "Použít" stays disabled, "OK" still takes it.
        d->VychoziZoom->setText(QStringLiteral("125"));
        EXPECT_FALSE(d->Pouzit->isEnabled());
        // The resolution list holds the screen's mode, selected.
        const QSize s = QGuiApplication::primaryScreen()->size();
        EXPECT_EQ(d->Rozliseni->currentText(), QStringLiteral("%1x%2").arg(s.width()).arg(s.height()));
        // Quick sub-page changes: one drawing follows.
        const int pred = d->Nahled->pocetKresleni();
        for (int i = 0; i < 5; ++i) d->PagerZobrazeni->setCurrentIndex(i % 3);
        EXPECT_TRUE(d->Nahled->casovacBezi());
        EXPECT_EQ(d->Nahled->pocetKresleni(), pred);
        EXPECT_TRUE(gui_test::cekejNa([d] { return !d->Nahled->casovacBezi(); }));
        EXPECT_EQ(d->Nahled->pocetKresleni(), pred + 1);
        // Non-linear point size: 4.0 and 0.6 limit each other; the preview point is 2.0 wide / 2.
        EXPECT_EQ(d->Zavislost->currentIndex(), 2);
        EXPECT_DOUBLE_EQ(d->VelikostBodu[1]->MaxValue, 3.9);
        EXPECT_DOUBLE_EQ(d->VelikostBodu[0]->MinValue, 0.7);
        EXPECT_FLOAT_EQ(Promene_Nastaveni.Nahled_Velikost_Bodu, 2.0f);
        d->PagerZobrazeni->setCurrentIndex(0);
        QTest::mouseClick(d->Typ[3], Qt::LeftButton);
        EXPECT_TRUE(d->Typ[3]->isChecked());
        EXPECT_FALSE(d->Typ[0]->isChecked());
        EXPECT_FALSE(d->PodilZ->isEnabled());
        pump(100);
        snimek(d, QStringLiteral("settings_display_type_d"));
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazNastaveni();
    EXPECT_EQ(Nastaveni.Typ_Zobrazeni, 4);
    EXPECT_EQ(Nastaveni.Vychozi_Zoom, 1.25f);
}

TEST_F(NastaveniDialogu, LevelEditorDnRulePaletteFilesAndOk) {
    QFile kratky(soubor("kratky.COL"));
    ASSERT_TRUE(kratky.open(QIODevice::WriteOnly));
    kratky.write(QByteArray(100, '\x05'));
    kratky.close();
    Modaly m;
    m.pak([&](QWidget* w) {
        auto* d = qobject_cast<TFormUrovne*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Nastavení úrovní"));
        EXPECT_TRUE(JeForm[JeFormOkno::TFormUrovne]);
        EXPECT_FALSE(d->Pouzit->isEnabled());
        snimek(d, QStringLiteral("levels_editor"));
        // Level 50 holds 0 dB in the program folder's table; base reflector 2.0 there.
        d->SE11->setText(QStringLiteral("49"));
        d->SE11->setText(QStringLiteral("50"));
        EXPECT_EQ(d->Urovne_Kopie.Uroven_Kalibrace, 50);
        EXPECT_EQ(d->Urovne_Kopie.Dn[49], 2.0f);
        // Level 100 at 6.0 dB: 2 × 1.059254^6 = 2 × 1.41257 = 2.8251.
        EXPECT_NEAR(d->Urovne_Kopie.Dn[99], 2.8251f, 5e-4);
        EXPECT_EQ(d->GR[1]->item(24, 2)->text(), QLocale().toString(2.0, 'f', 1));
        EXPECT_TRUE(d->Pouzit->isEnabled());
        // Out of range while typing (the box has the focus, the entry goes on): the last
        // valid level stays.
        ASSERT_TRUE(ukazAktivni(*d));
        d->SE11->setFocus();
        ASSERT_TRUE(d->SE11->hasFocus());
        for (const char* t : {"150", "0", "", "-"}) {
            d->SE11->setText(QString::fromLatin1(t));
            EXPECT_EQ(d->Urovne_Kopie.Uroven_Kalibrace, 50) << t;
        }
        QTest::mouseClick(d->StandartniPaleta, Qt::LeftButton);
        EXPECT_EQ(d->Urovne_Kopie.Barva[25], 0x00FF00u);
        // Saved as "paleta": the name gets ".COL".
        m.pak([&](QWidget* f) {
            auto* fd = qobject_cast<QFileDialog*>(f);
            ASSERT_NE(fd, nullptr);
            zadejSoubor(fd, soubor("paleta"));
            static_cast<QDialog*>(fd)->accept();
        });
        QTest::mouseClick(d->UlozNastaveni, Qt::LeftButton);
        EXPECT_EQ(nacti(soubor("paleta.COL")).size(), 1205);
        // A short file is refused with a message and leaves the editor's values.
        m.pak([&](QWidget* f) {
            auto* fd = qobject_cast<QFileDialog*>(f);
            ASSERT_NE(fd, nullptr);
            zadejSoubor(fd, soubor("kratky.COL"));
            static_cast<QDialog*>(fd)->accept();
        });
        QString zprava;
        m.pak([&](QWidget* f) {
            if (auto* mb = qobject_cast<QMessageBox*>(f)) zprava = mb->text();
        });
        QTest::mouseClick(d->NactiNastaveni, Qt::LeftButton);
        EXPECT_TRUE(zprava.contains(QStringLiteral("kratky.COL"))) << zprava.toStdString();
        EXPECT_EQ(d->Urovne_Kopie.Uroven_Kalibrace, 50);
        EXPECT_EQ(d->Urovne_Kopie.Barva[25], 0x00FF00u);
        // A dB value typed into the cell editor is stored when "OK" is pressed directly, also
        // one above the next level's (-18.4 dB at level 6): the table need not rise.
        QTableWidget* g = d->GR[0];
        gui_test::otevriF2(g, 4, 1);
        ASSERT_TRUE(d->SE21->isVisible());
        d->SE21->setText(QLocale().toString(1.5, 'f', 1));
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazUrovne();
    EXPECT_EQ(m.zbyva(), 0);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormUrovne]);
    const Urovne_Rec u = CteSouborUrovni(soubor("Urovne.dat"));
    EXPECT_EQ(u.Uroven_Kalibrace, 50);
    EXPECT_EQ(u.dB[4], 1.5f);
    EXPECT_EQ(u.dB[5], -18.4f);
    EXPECT_EQ(u.Barva[0], 0xFFFFFFu);
    EXPECT_EQ(u.Dn[49], 2.0f);
    EXPECT_EQ(Urovne.dB[4], 1.5f);
    // The colours and the conversion tables follow at once.
    EXPECT_EQ(Barvy_GL[9 + 26], (std::array<float, 3>{0, 1, 0}));
    ASSERT_GE(Prevody.P_Am_dB.size(), 5u);
    EXPECT_EQ(Prevody.P_Am_dB[4].front(), 1.5f);
    EXPECT_GE(prekresleni_, 1);
}

// The editor's texts are rounded as printf rounds (an exact half to the even digit), and
// its cell editors take a number typed with either separator and no more decimals than
// the cell shows; a text that is no number gives back the value held, a number beyond the
// limits the nearest limit; under a comma locale and under the C locale alike.
TEST_F(NastaveniDialogu, LevelEditorRoundsAsPrintfAndReadsCellsWithEitherSeparator) {
    const QLocale puvodni;
    for (const QLocale& jazyk : {QLocale(QLocale::Czech), QLocale::c()}) {
        QLocale::setDefault(jazyk);  // before the editors are made: they keep their locale
        const QString c = jazyk.decimalPoint();
        SCOPED_TRACE(c.toStdString());
        Urovne.Dn[6] = 5.25f;             // level 7: exactly half-way at one decimal
        Urovne.dB[7] = -0.625f;           // level 8: exactly half-way at two decimals
        Urovne.Zakladni_Vada = 0.125f;    // likewise
        TFormUrovne d;
        d.resize(800, 680);
        ASSERT_TRUE(ukazAktivni(d));
        QTableWidget* g = d.GR[0];
        EXPECT_EQ(g->item(6, 2)->text(), QStringLiteral("5") + c + QStringLiteral("2"));
        EXPECT_EQ(g->item(7, 1)->text(), QStringLiteral("-0") + c + QStringLiteral("62"));
        // The base reflector's box holds the value itself, shown whole.
        EXPECT_EQ(d.SE12->text(), QStringLiteral("0") + c + QStringLiteral("125"));

        // Opens the cell of level `radek` + 1, types or pastes into its editor and leaves it.
        auto zadej = [&](int radek, int sloupec, const std::function<void(TFloatSpinEdit*)>& pis) {
            gui_test::otevriF2(g, radek, sloupec);
            TFloatSpinEdit* e = sloupec == 1 ? d.SE21 : d.SE22;
            ASSERT_TRUE(e->isVisible());
            ASSERT_TRUE(e->hasFocus());
            pis(e);
            g->setFocus();
            EXPECT_FALSE(e->isVisible());
        };
        const struct {
            const char* typ;
            float dn;
        } psane[] = {{"1.5", 1.5f}, {"1,5", 1.5f}, {"12.25", 12.3f}};  // the Dn cell has one decimal: rounded
        for (const auto& p : psane) {
            zadej(6, 2, [&](TFloatSpinEdit* e) { QTest::keyClicks(e, QString::fromLatin1(p.typ)); });
            EXPECT_EQ(d.Urovne_Kopie.Dn[6], p.dn) << p.typ;
        }
        EXPECT_EQ(g->item(6, 2)->text(), QStringLiteral("12") + c + QStringLiteral("3"));
        // Letters cannot be typed, but the program's text may hold them: no number gives back
        // the value the cell held.
        zadej(7, 1, [](TFloatSpinEdit* e) { e->setText(QStringLiteral("abc")); });
        EXPECT_EQ(d.Urovne_Kopie.dB[7], -0.625f);
        EXPECT_EQ(g->item(7, 1)->text(), QStringLiteral("-0") + c + QStringLiteral("62"));
        zadej(6, 2, [](TFloatSpinEdit* e) { e->setText(QStringLiteral("1.5.")); });
        EXPECT_EQ(d.Urovne_Kopie.Dn[6], 12.3f);
        // Nor is a number with an exponent, which cannot be typed.
        zadej(6, 2, [](TFloatSpinEdit* e) { e->setText(QStringLiteral("1e60")); });
        EXPECT_EQ(d.Urovne_Kopie.Dn[6], 12.3f);
        zadej(6, 2, [](TFloatSpinEdit* e) { e->setText(QStringLiteral("60")); });  // beyond 20
        EXPECT_EQ(d.Urovne_Kopie.Dn[6], 20.0f);
        d.close();
    }
    QLocale::setDefault(puvodni);
}

namespace {

// Editor `e` shows all of its text: the text (and the cursor after it) fits its text area,
// and that area ends before the arrows.
void celyText(TFloatSpinEdit* e, const QString& text) {
    EXPECT_EQ(e->text().toStdString(), text.toStdString());
    const QRect r = fit::oblastTextu(e);
    EXPECT_GE(r.width(), e->fontMetrics().horizontalAdvance(text) + 1)
        << text.toStdString() << ": " << e->width() << " px wide editor";
    EXPECT_LE(r.right(), e->Button()->geometry().left()) << text.toStdString();
}

// The user's locale Czech (a comma) while it lives, then the one before.
struct CeskyJazyk {
    CeskyJazyk() { QLocale::setDefault(QLocale(QLocale::Czech)); }
    ~CeskyJazyk() { QLocale::setDefault(puvodni); }
    const QLocale puvodni;
};


// Opens the cell of level row `radek` + 1 in column `sloupec` (1 dB, 2 Dn) of grid `g` by F2.
TFloatSpinEdit* otevriBunku(TFormUrovne& d, QTableWidget* g, int radek, int sloupec) {
    gui_test::otevriF2(g, radek, sloupec);
    TFloatSpinEdit* e = sloupec == 1 ? d.SE21 : d.SE22;
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->hasFocus());
    return e;
}

}  // namespace

// The cell editors show the whole value, sign included, at the values the cells hold:
// the dB limits and beyond, the Dn limits and a Dn the rule can give (20 mm 60 dB above
// the calibration level: 20 × 1.059254^60 ≈ 631), as opened and as typed.
TEST_F(NastaveniDialogu, LevelEditorCellEditorsShowTheWholeValue) {
    const CeskyJazyk cesky;
    Urovne.dB[0] = -100.0f;
    Urovne.dB[2] = -99.99f;
    Urovne.dB[3] = -10.46f;
    Urovne.dB[99] = 100.0f;
    Urovne.Dn[1] = 20.0f;
    Urovne.Dn[4] = 631.0f;
    Urovne.Dn[5] = 0.0f;
    TFormUrovne d;
    d.resize(800, 680);
    ASSERT_TRUE(ukazAktivni(d));
    const struct {
        int tabulka, radek, sloupec;
        const char* text;
    } bunky[] = {{0, 0, 1, "-100,00"}, {0, 2, 1, "-99,99"}, {0, 3, 1, "-10,46"}, {3, 24, 1, "100,00"},
                 {0, 1, 2, "20,0"},    {0, 4, 2, "631,0"},  {0, 5, 2, "0,0"}};
    for (const auto& b : bunky) {
        SCOPED_TRACE(b.text);
        QTableWidget* g = d.GR[size_t(b.tabulka)];
        TFloatSpinEdit* e = otevriBunku(d, g, b.radek, b.sloupec);
        celyText(e, QString::fromUtf8(b.text));
        if (b.radek == 3) {
            pump(50);
            snimek(&d, QStringLiteral("levels_cell_editor_negative"));
            e->grab().scaled(e->size() * 4).save(QStringLiteral(TEST_OUTPUT_DIR "/levels_cell_editor_negative_zoom.png"));
        }
        g->setFocus();
        EXPECT_FALSE(e->isVisible());
    }
    // Typed over the selected value: the editor keeps showing all of it.
    const struct {
        int sloupec;
        const char* psano;
    } psane[] = {{1, "-10,00"}, {1, "-99,99"}, {1, "-1500,25"}, {2, "-12,5"}, {2, "1234,5"}};
    for (const auto& p : psane) {
        SCOPED_TRACE(p.psano);
        TFloatSpinEdit* e = otevriBunku(d, d.GR[1], 3, p.sloupec);
        QTest::keyClicks(e, QString::fromUtf8(p.psano));
        celyText(e, QString::fromUtf8(p.psano));
        d.GR[1]->setFocus();
    }
    d.close();
}

// Return in a cell editor stores its value as leaving the cell does (a value beyond the
// editor's limits as the nearest limit) and clicks nothing; Return without a change keeps
// the value to its last digit; Escape ends that cell's edit with the cell's value kept
// and the dialog open with the other edits; Escape with no cell editor open closes the
// dialog without storing anything.
TEST_F(NastaveniDialogu, LevelEditorCellEditorReturnStoresEscapeEndsTheCellOnly) {
    const CeskyJazyk cesky;
    Urovne.dB[4] = -0.5f;
    Urovne.dB[5] = 1.25f;
    Urovne.Dn[4] = 2.5f;
    Urovne.Dn[5] = 0.5f;
    Urovne.dB[6] = -10.456f;  // more digits than the cell shows
    const Urovne_Rec ulozene = Urovne;
    const QByteArray soubor0 = nacti(soubor("Urovne.dat"));
    TFormUrovne d;
    d.resize(800, 680);
    ASSERT_TRUE(ukazAktivni(d));
    QTableWidget* g = d.GR[0];
    const float* const dB = d.Urovne_Kopie.dB.data();
    const float* const Dn = d.Urovne_Kopie.Dn.data();

    const struct {
        int radek, sloupec;
        const char* psano;
        Qt::Key klavesa;
        Qt::KeyboardModifiers mod;
        float uroven5, uroven6;  // the edited column's value of levels 5 and 6 after the key
        const char* bunka;       // the edited cell's text after the key
    } kroky[] = {
        {4, 1, "-10,46", Qt::Key_Return, {}, -10.46f, 1.25f, "-10,46"},
        // The keypad's Enter; a value beyond the limits becomes the nearest one (-100).
        {5, 1, "-150", Qt::Key_Enter, Qt::KeypadModifier, -10.46f, -100.0f, "-100,00"},
        {4, 1, "7", Qt::Key_Escape, {}, -10.46f, -100.0f, "-10,46"},
        {4, 2, "3,5", Qt::Key_Return, {}, 3.5f, 0.5f, "3,5"},
        {5, 2, "9", Qt::Key_Escape, {}, 3.5f, 0.5f, "0,5"},
    };
    for (const auto& k : kroky) {
        SCOPED_TRACE(std::string(k.psano) + (k.klavesa == Qt::Key_Escape ? " Esc" : " Return"));
        TFloatSpinEdit* e = otevriBunku(d, g, k.radek, k.sloupec);
        QTest::keyClicks(e, QString::fromUtf8(k.psano));
        QTest::keyClick(e, k.klavesa, k.mod);
        EXPECT_FALSE(e->isVisible());
        EXPECT_TRUE(d.isVisible());
        const float* hodnoty = k.sloupec == 1 ? dB : Dn;
        EXPECT_EQ(hodnoty[4], k.uroven5);
        EXPECT_EQ(hodnoty[5], k.uroven6);
        EXPECT_EQ(g->item(k.radek, k.sloupec)->text().toStdString(), k.bunka);
    }
    // Escape stores nothing, and Return without a change neither: not even the rounding of
    // what the cell shows. The editor shows the value whole.
    for (const Qt::Key klavesa : {Qt::Key_Escape, Qt::Key_Return}) {
        TFloatSpinEdit* e = otevriBunku(d, g, 6, 1);
        EXPECT_EQ(e->text().toStdString(), "-10,456");
        QTest::keyClick(e, klavesa);
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(dB[6], -10.456f);
        EXPECT_EQ(g->item(6, 1)->text().toStdString(), "-10,46");
    }
    // Nothing was taken over or clicked: no file, no redraw, the stored levels as they were.
    EXPECT_TRUE(JeForm[JeFormOkno::TFormUrovne]);
    EXPECT_EQ(prekresleni_, 0);
    EXPECT_EQ(nacti(soubor("Urovne.dat")), soubor0);
    EXPECT_EQ(Urovne.dB, ulozene.dB);
    EXPECT_EQ(Urovne.Dn, ulozene.Dn);

    // No cell editor open: Escape closes the dialog and nothing is stored.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormUrovne]);
    EXPECT_EQ(nacti(soubor("Urovne.dat")), soubor0);
    EXPECT_EQ(Urovne.dB, ulozene.dB);
}

// A value the cell editor limits is said in the note beside its cell, as every number box
// says it, whichever way the edit ends: Return (the keyboard goes back to the grid) or a
// click into another cell (the editor hides as the focus leaves it).
// A click or an arrow in a level grid only moves. F2 opens a value's editor, and in it Down
// ends the entry (the typed value stored) and moves to the next level, whose value stays;
// Up in an editor left untouched steps nothing; a typed key begins an entry over the value.
TEST_F(NastaveniDialogu, LevelGridsMoveWithoutEditing) {
    const CeskyJazyk cesky;
    Urovne.dB[2] = -27.96f;
    Urovne.dB[3] = -26.0f;
    TFormUrovne d;
    d.resize(800, 680);
    ASSERT_TRUE(ukazAktivni(d));
    QTableWidget* g = d.GR[0];
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualItemRect(g->item(2, 1)).center());
    EXPECT_FALSE(d.SE21->isVisible());
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_FALSE(d.SE21->isVisible());
    EXPECT_EQ(d.Urovne_Kopie.dB[2], -27.96f);

    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(d.SE21->isVisible());
    EXPECT_EQ(d.SE21->selectedText(), d.SE21->text());
    QTest::keyClick(d.SE21, Qt::Key_Up);
    EXPECT_FALSE(d.SE21->isVisible());
    EXPECT_EQ(d.Urovne_Kopie.dB[2], -27.96f);
    EXPECT_EQ(g->currentRow(), 1);

    g->setCurrentCell(2, 1);
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(d.SE21->isVisible());
    QTest::keyClicks(d.SE21, QStringLiteral("-30"));
    QTest::keyClick(d.SE21, Qt::Key_Down);
    EXPECT_FALSE(d.SE21->isVisible());
    EXPECT_EQ(d.Urovne_Kopie.dB[2], -30.0f);
    EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral("-30,00"));
    EXPECT_EQ(d.Urovne_Kopie.dB[3], -26.0f);
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(QApplication::focusWidget(), g);

    QTest::keyClick(g, '5');
    ASSERT_TRUE(d.SE21->isVisible());
    EXPECT_EQ(d.SE21->text(), QStringLiteral("5"));
    QTest::keyClick(d.SE21, Qt::Key_Return);
    EXPECT_EQ(d.Urovne_Kopie.dB[3], 5.0f);

    // The same editor opened over the second grid moves in that grid.
    QTableWidget* g2 = d.GR[1];
    const float db26 = d.Urovne_Kopie.dB[25];
    g2->setCurrentCell(0, 1);
    QTest::keyClick(g2, Qt::Key_F2);
    ASSERT_TRUE(d.SE21->isVisible());
    QTest::keyClick(d.SE21, Qt::Key_Down);
    EXPECT_FALSE(d.SE21->isVisible());
    EXPECT_EQ(g2->currentRow(), 1);
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(d.Urovne_Kopie.dB[25], db26);
    EXPECT_EQ(QApplication::focusWidget(), g2);
}

TEST_F(NastaveniDialogu, LevelEditorSaysALimitedValueBesideTheCell) {
    const CeskyJazyk cesky;
    TFormUrovne d;
    d.resize(800, 680);
    ASSERT_TRUE(ukazAktivni(d));
    QTableWidget* g = d.GR[0];
    const QString poznamka = QStringLiteral("Pole bere hodnoty od -100,00 do 100,00: -154,64 je uloženo jako -100,00.");
    for (const bool klik : {false, true}) {
        SCOPED_TRACE(klik ? "klik do jiné buňky" : "Return");
        QToolTip::hideText();
        pump(20);
        TFloatSpinEdit* e = otevriBunku(d, g, 3 + int(klik), 1);
        const QRect bunka(g->viewport()->mapToGlobal(g->visualItemRect(g->item(3 + int(klik), 1)).topLeft()),
                          g->visualItemRect(g->item(3 + int(klik), 1)).size());
        QTest::keyClicks(e, QStringLiteral("-154,64"));
        if (klik)
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualItemRect(g->item(10, 0)).center());
        else
            QTest::keyClick(e, Qt::Key_Return);
        pump(50);
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(d.Urovne_Kopie.dB[size_t(3 + int(klik))], -100.0f);
        EXPECT_EQ(g->item(3 + int(klik), 1)->text(), QStringLiteral("-100,00"));
        EXPECT_EQ(lastRefusalNote(e), poznamka);
        // The note is on the screen, just under the cell.
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), poznamka);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) {
                EXPECT_LE(std::abs(w->geometry().top() - bunka.bottom()), 30) << w->geometry().top() << " " << bunka.bottom();
                EXPECT_LE(std::abs(w->geometry().left() - bunka.left()), 30) << w->geometry().left() << " " << bunka.left();
            }
    }
    QToolTip::hideText();
    d.close();
}

// The grids show every value whole (a 40 px column would cut "-100,00" to "-100…" and a
// Dn of 631,0 to "63…"), as filled, after a cell edit and after the Dn rule ran again;
// the tables that grew stay apart.
TEST_F(NastaveniDialogu, LevelEditorGridsShowWholeValues) {
    const CeskyJazyk cesky;
    Urovne.dB[0] = -100.0f;
    Urovne.Dn[0] = 631.0f;
    TFormUrovne d;
    d.resize(800, 680);
    ASSERT_TRUE(ukazAktivni(d));
    auto celeHodnoty = [&](const char* kdy) {
        SCOPED_TRACE(kdy);
        for (QTableWidget* g : d.GR) {
            // What a cell needs beside Qt's own margins before it elides its text.
            const int okraj = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
            for (int r = 0; r < 25; ++r)
                for (int c : {1, 2}) {
                    const QString t = g->item(r, c)->text();
                    EXPECT_LE(g->fontMetrics().horizontalAdvance(t) + okraj, g->columnWidth(c))
                        << t.toStdString();
                }
        }
        for (size_t k = 0; k + 1 < d.GR.size(); ++k) EXPECT_LT(d.GR[k]->geometry().right(), d.GR[k + 1]->x());
        // The grid grew with its columns: every one shows whole, no horizontal bar.
        for (QTableWidget* g : d.GR) {
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << g->objectName().toStdString();
            for (int c = 0; c < g->columnCount(); ++c) {
                if (g->isColumnHidden(c)) continue;
                EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width())
                    << g->objectName().toStdString() << " column " << c;
            }
        }
    };
    celeHodnoty("filled");
    EXPECT_EQ(d.GR[0]->item(0, 1)->text().toStdString(), "-100,00");
    EXPECT_EQ(d.GR[0]->item(0, 2)->text().toStdString(), "631,0");

    // The widest value the dB editor takes.
    TFloatSpinEdit* e = otevriBunku(d, d.GR[1], 2, 1);
    QTest::keyClicks(e, QStringLiteral("-99,99"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(d.GR[1]->item(2, 1)->text().toStdString(), "-99,99");
    celeHodnoty("after a cell edit");

    // Base reflector 20 mm: a level 60 dB above the calibration level has
    // Dn = 20 × 1.059254^60 ≈ 631 mm.
    d.SE12->setText(QStringLiteral("20,00"));
    EXPECT_EQ(d.Urovne_Kopie.Zakladni_Vada, 20.0f);
    celeHodnoty("after the Dn rule");
    d.close();
}

// The base reflector's box shows and keeps the value itself: 0.125 shows 0,125 in a box of
// two decimals, and neither a new calibration level nor an entry left without a change
// turns it into the 0,12 a shorter text would say; "OK" writes it so. A typed value is
// stored as typed.
TEST_F(NastaveniDialogu, LevelEditorBaseReflectorStoresWhatItShows) {
    const CeskyJazyk cesky;
    Urovne.Zakladni_Vada = 0.125f;
    Modaly m;
    m.pak([&](QWidget* w) {
        auto* d = qobject_cast<TFormUrovne*>(w);
        ASSERT_NE(d, nullptr);
        // Focus moves by Tab only in the active window.
        ASSERT_TRUE(ukazAktivni(*d));
        EXPECT_EQ(d->SE12->text().toStdString(), "0,125");
        // A new calibration level, typed.
        d->SE11->setFocus();
        d->SE11->selectAll();
        QTest::keyClicks(d->SE11, QStringLiteral("40"));
        EXPECT_EQ(d->Urovne_Kopie.Uroven_Kalibrace, 40);
        EXPECT_EQ(d->SE12->text().toStdString(), "0,125");
        EXPECT_EQ(d->Urovne_Kopie.Zakladni_Vada, 0.125f);
        // Into the reflector's box and out of it without a change.
        d->SE12->setFocus();
        QTest::keyClick(d->SE12, Qt::Key_Tab);
        EXPECT_FALSE(d->SE12->hasFocus());
        EXPECT_EQ(d->SE12->text().toStdString(), "0,125");
        // And the calibration level again.
        d->SE11->setFocus();
        d->SE11->selectAll();
        QTest::keyClicks(d->SE11, QStringLiteral("50"));
        EXPECT_EQ(d->SE12->text().toStdString(), "0,125");
        EXPECT_EQ(d->Urovne_Kopie.Zakladni_Vada, 0.125f);
        // The level's own Dn is the reflector.
        EXPECT_EQ(d->Urovne_Kopie.Dn[49], 0.125f);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazUrovne();
    EXPECT_EQ(m.zbyva(), 0);
    {
        const VmdumpRun r = runVmdumpTool({QStringLiteral("levels"), QStringLiteral("--progdir"), dir_.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject u = r.json().value(QStringLiteral("Urovne")).toObject();
        EXPECT_EQ(u.value(QStringLiteral("Uroven_Kalibrace")).toInt(), 50);
        EXPECT_EQ(u.value(QStringLiteral("Zakladni_Vada")).toDouble(), 0.125);
    }

    // Typed: 1,5 is stored and shown with the box's two decimals once the entry ends.
    m.pak([&](QWidget* w) {
        auto* d = qobject_cast<TFormUrovne*>(w);
        ASSERT_NE(d, nullptr);
        // Focus moves by Tab only in the active window.
        ASSERT_TRUE(ukazAktivni(*d));
        EXPECT_EQ(d->SE12->text().toStdString(), "0,125");
        d->SE12->setFocus();
        d->SE12->selectAll();
        QTest::keyClicks(d->SE12, QStringLiteral("1,5"));
        QTest::keyClick(d->SE12, Qt::Key_Tab);
        EXPECT_EQ(d->SE12->text().toStdString(), "1,50");
        d->SE11->setFocus();
        d->SE11->selectAll();
        QTest::keyClicks(d->SE11, QStringLiteral("60"));
        EXPECT_EQ(d->SE12->text().toStdString(), "1,50");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazUrovne();
    EXPECT_EQ(m.zbyva(), 0);
    const VmdumpRun r = runVmdumpTool({QStringLiteral("levels"), QStringLiteral("--progdir"), dir_.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().value(QStringLiteral("Urovne")).toObject().value(QStringLiteral("Zakladni_Vada")).toDouble(), 1.5);
}

namespace {

// What the level editor holds and shows: its working copy, the texts of its grids and
// level editors, the colours its rows were filled with, and whether "Pouzit" is on.
struct StavEditoru {
    uint8_t kalibrace;
    float vada;
    std::array<float, 100> dB, Dn;
    std::array<uint32_t, 100> barvy;
    QStringList texty;
    bool pouzit;
    bool operator==(const StavEditoru&) const = default;
};

StavEditoru stavEditoru(const TFormUrovne& d) {
    const Urovne_Rec& u = d.Urovne_Kopie;
    StavEditoru s{u.Uroven_Kalibrace, u.Zakladni_Vada, u.dB, u.Dn, u.Barva, {}, d.Pouzit->isEnabled()};
    for (QTableWidget* g : d.GR)
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < 3; ++c) s.texty << g->item(r, c)->text();
    for (int L = 1; L <= 100; ++L) s.texty << QString::number(d.barvaBy(L));
    s.texty << d.SE11->text() << d.SE12->text();
    return s;
}

void zapisBajty(const QString& cesta, const QByteArray& b) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

}  // namespace

// Every file road of the level editor that does not end in a file read or written whole
// (a cancelled dialog, a refused level file, a save or a take-over that cannot write)
// leaves its values, what it shows and its "Pouzit" as they were; a failure says why.
TEST_F(NastaveniDialogu, LevelEditorFileRoadsThatFailChangeNothing) {
    const CeskyJazyk cesky;
    zapisBajty(soubor("kratky.COL"), QByteArray(100, '\x05'));
    fx::LevelsFile nulova;
    nulova.Uroven_Kalibrace = 0;
    ASSERT_TRUE(fx::saveLevelsFile(nulova, soubor("nula.COL")));
    zapisBajty(soubor("blok"), "not a folder");  // a regular file: nothing can be written below it
    zapisBajty(soubor("stara.COL"), "puvodni");
    RecordingUi otazky;
    otazky.answer = false;
    setUi(&otazky);
    struct VratUi {
        ~VratUi() { setUi(nullptr); }
    } vratUi;

    TFormUrovne d;
    d.resize(800, 680);
    ASSERT_TRUE(ukazAktivni(d));
    Modaly m;
    auto zadej = [&](const QString& cesta) {
        m.pak([cesta](QWidget* f) {
            auto* fd = qobject_cast<QFileDialog*>(f);
            ASSERT_NE(fd, nullptr) << f->metaObject()->className();
            zadejSoubor(fd, cesta);
            static_cast<QDialog*>(fd)->accept();
        });
    };
    QString zprava;
    auto zachytZpravu = [&] {
        m.pak([&](QWidget* f) {
            auto* mb = qobject_cast<QMessageBox*>(f);
            ASSERT_NE(mb, nullptr) << f->metaObject()->className();
            zprava = mb->text();
        });
    };
    auto zrus = [&] { m.pak([](QWidget* f) { static_cast<QDialog*>(f)->reject(); }); };

    const struct {
        const char* cesta;
        std::function<void()> odpovedi;
        QPushButton* TFormUrovne::*tlacitko;
        const char* vZprave;  // a text the message names; none when no message is expected
    } cesty[] = {
        {"load, dialog cancelled", zrus, &TFormUrovne::NactiNastaveni, nullptr},
        {"load, 100-byte file", [&] { zadej(soubor("kratky.COL")), zachytZpravu(); }, &TFormUrovne::NactiNastaveni,
         "kratky.COL"},
        {"load, calibration level 0", [&] { zadej(soubor("nula.COL")), zachytZpravu(); },
         &TFormUrovne::NactiNastaveni, "nula.COL"},
        {"save, dialog cancelled", zrus, &TFormUrovne::UlozNastaveni, nullptr},
        {"save below a regular file", [&] { zadej(soubor("blok/paleta")), zachytZpravu(); },
         &TFormUrovne::UlozNastaveni, "paleta.COL"},
        // "stara" is saved as "stara.COL", which exists: asked, and answered No.
        {"save over an existing file refused", [&] { zadej(soubor("stara")); }, &TFormUrovne::UlozNastaveni, nullptr},
    };
    for (const auto& c : cesty) {
        SCOPED_TRACE(c.cesta);
        d.Pouzit->setEnabled(false);  // each road on its own: nothing to apply before it
        const StavEditoru pred = stavEditoru(d);
        zprava.clear();
        c.odpovedi();
        QTest::mouseClick(d.*c.tlacitko, Qt::LeftButton);
        pump(20);
        EXPECT_EQ(m.zbyva(), 0);
        if (c.vZprave) EXPECT_TRUE(zprava.contains(QString::fromLatin1(c.vZprave))) << zprava.toStdString();
        else EXPECT_TRUE(zprava.isEmpty()) << zprava.toStdString();
        EXPECT_TRUE(stavEditoru(d) == pred);
        EXPECT_EQ(d.Pouzit->isEnabled(), pred.pouzit);
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_FALSE(QFile::exists(soubor("paleta.COL")));
    EXPECT_EQ(otazky.questions, QStringList{QStringLiteral(": Soubor stara.COL již existuje. Přepsat?")});
    EXPECT_EQ(nacti(soubor("stara.COL")), QByteArray("puvodni"));
    // Answered Yes, it is written.
    otazky.answer = true;
    zadej(soubor("stara"));
    QTest::mouseClick(d.UlozNastaveni, Qt::LeftButton);
    EXPECT_EQ(nacti(soubor("stara.COL")).size(), 1205);

    // The colour dialog cancelled: no colour, no key level, nothing to apply.
    {
        const StavEditoru pred = stavEditoru(d);
        zrus();
        QTableWidget* g = d.GR[2];
        gui_test::dvojklik(g, 3, 3);
        pump(20);
        EXPECT_EQ(m.zbyva(), 0);
        EXPECT_TRUE(stavEditoru(d) == pred);
        EXPECT_FALSE(d.Pouzit->isEnabled());
        EXPECT_TRUE(d.Klicove_Urovne.empty());
    }

    // "Pouzit" and "OK" that cannot write "Urovne.dat" say so and take nothing over; the
    // editor stays open with its values and "Pouzit" still on.
    const QByteArray soubor0 = nacti(soubor("Urovne.dat"));
    const Urovne_Rec ulozene = Urovne;
    QTest::mouseClick(d.StandartniPaleta, Qt::LeftButton);
    ASSERT_TRUE(d.Pouzit->isEnabled());
    const QString slozka = SPUB_PROG.CeleCestaProgram;
    SPUB_PROG.CeleCestaProgram = soubor("blok");
    for (QPushButton* TFormUrovne::*b : {&TFormUrovne::Pouzit, &TFormUrovne::OK}) {
        const StavEditoru pred = stavEditoru(d);
        zprava.clear();
        zachytZpravu();
        QTest::mouseClick(d.*b, Qt::LeftButton);
        pump(20);
        EXPECT_TRUE(zprava.contains(QStringLiteral("Urovne.dat"))) << zprava.toStdString();
        EXPECT_TRUE(stavEditoru(d) == pred);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(JeForm[JeFormOkno::TFormUrovne]);
    }
    EXPECT_EQ(Urovne.Barva, ulozene.Barva);
    EXPECT_EQ(prekresleni_, 0);
    EXPECT_EQ(nacti(soubor("Urovne.dat")), soubor0);
    // With the program folder back, "OK" takes the palette over.
    SPUB_PROG.CeleCestaProgram = slozka;
    QTest::mouseClick(d.OK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Urovne.Barva[25], 0x00FF00u);
    EXPECT_EQ(CteSouborUrovni(soubor("Urovne.dat")).Barva[25], 0x00FF00u);
}

// A level file another program rewrote after "Načti nastavení" read it: "Ulož nastavení"
// over it asks first. "Ne" leaves the other program's bytes and the editor as it was; "Ano"
// writes the editor's levels, and its own save after that is no change of another.
TEST_F(NastaveniDialogu, LevelFileChangedByAnotherProgramIsReplacedOnlyAfterAQuestion) {
    const CeskyJazyk cesky;
    ASSERT_TRUE(fx::saveLevelsFile(fx::LevelsFile{}, soubor("urovne.COL")));
    struct Odpovedi : RecordingUi {
        std::deque<bool> dalsi;
        bool question(const QString& caption, const QString& text) override {
            RecordingUi::question(caption, text);
            const bool a = dalsi.empty() ? true : dalsi.front();
            if (!dalsi.empty()) dalsi.pop_front();
            return a;
        }
    } otazky;
    setUi(&otazky);
    struct VratUi {
        ~VratUi() { setUi(nullptr); }
    } vratUi;

    TFormUrovne d;
    d.resize(800, 680);
    ASSERT_TRUE(ukazAktivni(d));
    Modaly m;
    auto zadej = [&](const QString& cesta) {
        m.pak([cesta](QWidget* f) {
            auto* fd = qobject_cast<QFileDialog*>(f);
            ASSERT_NE(fd, nullptr) << f->metaObject()->className();
            zadejSoubor(fd, cesta);
            static_cast<QDialog*>(fd)->accept();
        });
    };
    zadej(soubor("urovne.COL"));
    QTest::mouseClick(d.NactiNastaveni, Qt::LeftButton);
    pump(20);
    QTest::mouseClick(d.StandartniPaleta, Qt::LeftButton);
    ASSERT_EQ(d.Urovne_Kopie.Barva[25], 0x00FF00u);
    ASSERT_TRUE(d.Pouzit->isEnabled());
    const QString titulek = d.windowTitle();

    fx::LevelsFile jina;
    jina.Uroven_Kalibrace = 30;
    ASSERT_TRUE(fx::saveLevelsFile(jina, soubor("urovne.COL")));
    const QByteArray jejich = nacti(soubor("urovne.COL"));
    // "urovne" becomes "urovne.COL": first the question about the name the dialog did not ask about.
    const QStringList obe{QStringLiteral(": Soubor urovne.COL již existuje. Přepsat?"),
                          QStringLiteral(": Soubor urovne.COL byl mezitím změněn jiným programem. Přepsat?")};

    otazky.dalsi = {true, false};
    zadej(soubor("urovne"));
    QTest::mouseClick(d.UlozNastaveni, Qt::LeftButton);
    pump(20);
    EXPECT_EQ(otazky.questions, obe);
    EXPECT_EQ(nacti(soubor("urovne.COL")), jejich);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), titulek);
    EXPECT_TRUE(d.Pouzit->isEnabled());
    EXPECT_EQ(d.Urovne_Kopie.Barva[25], 0x00FF00u);

    otazky.questions.clear();
    otazky.dalsi = {true, true};
    zadej(soubor("urovne"));
    QTest::mouseClick(d.UlozNastaveni, Qt::LeftButton);
    pump(20);
    EXPECT_EQ(otazky.questions, obe);
    EXPECT_EQ(CteSouborUrovni(soubor("urovne.COL")).Barva[25], 0x00FF00u);

    otazky.questions.clear();
    zadej(soubor("urovne"));
    QTest::mouseClick(d.UlozNastaveni, Qt::LeftButton);
    pump(20);
    EXPECT_EQ(otazky.questions, QStringList{obe[0]});
    EXPECT_EQ(m.zbyva(), 0);
}

// "Načti nastavení" reads the file named in its dialog every time, also a name pasted
// from another folder after an earlier load or a refused file, and only a file it read
// whole turns "Pouzit" on.
TEST_F(NastaveniDialogu, LevelEditorLoadsTheNamedFileEveryTime) {
    const CeskyJazyk cesky;
    QDir(dir_.path()).mkdir(QStringLiteral("a"));
    QDir(dir_.path()).mkdir(QStringLiteral("b"));
    fx::LevelsFile x;
    x.Uroven_Kalibrace = 30;
    x.Zakladni_Vada = 1.5f;
    x.dB[0] = -37.25f;
    x.Dn[0] = 12.5f;
    x.Barva[0] = 0x000080u;
    ASSERT_TRUE(fx::saveLevelsFile(x, soubor("a/x.COL")));
    fx::LevelsFile y;
    y.Uroven_Kalibrace = 70;
    y.Zakladni_Vada = 3.0f;
    y.dB[0] = -34.5f;
    ASSERT_TRUE(fx::saveLevelsFile(y, soubor("b/y.COL")));
    zapisBajty(soubor("b/kratky.COL"), QByteArray(10, '\x01'));

    TFormUrovne d;
    d.resize(800, 680);
    ASSERT_TRUE(ukazAktivni(d));
    Modaly m;
    auto nactiSoubor = [&](const char* jmeno) {
        m.pak([&, jmeno](QWidget* f) {
            auto* fd = qobject_cast<QFileDialog*>(f);
            ASSERT_NE(fd, nullptr) << f->metaObject()->className();
            zadejSoubor(fd, soubor(jmeno));
            static_cast<QDialog*>(fd)->accept();
        });
        QTest::mouseClick(d.NactiNastaveni, Qt::LeftButton);
        pump(20);
    };
    EXPECT_FALSE(d.Pouzit->isEnabled());
    nactiSoubor("a/x.COL");
    EXPECT_EQ(d.Urovne_Kopie.Uroven_Kalibrace, 30);
    EXPECT_EQ(d.Urovne_Kopie.Zakladni_Vada, 1.5f);
    EXPECT_EQ(d.GR[0]->item(0, 1)->text().toStdString(), "-37,25");
    EXPECT_EQ(d.GR[0]->item(0, 2)->text().toStdString(), "12,5");  // Dn as stored, not by the rule
    EXPECT_EQ(d.barvaBy(1), 0x000080u);
    EXPECT_EQ(d.SE11->text().toStdString(), "30");
    EXPECT_EQ(d.SE12->text().toStdString(), "1,50");
    EXPECT_TRUE(d.Pouzit->isEnabled());

    nactiSoubor("b/y.COL");
    EXPECT_EQ(d.Urovne_Kopie.Uroven_Kalibrace, 70);
    EXPECT_EQ(d.GR[0]->item(0, 1)->text().toStdString(), "-34,50");

    nactiSoubor("b/kratky.COL");  // refused: the message is answered by closing it
    EXPECT_EQ(d.Urovne_Kopie.Uroven_Kalibrace, 70);
    nactiSoubor("a/x.COL");
    EXPECT_EQ(d.Urovne_Kopie.Uroven_Kalibrace, 30);
    EXPECT_EQ(m.zbyva(), 0);
    d.close();
}

// A table of the user's that dips, repeats a value, reaches -154.64 dB and has a colour
// with a highest byte: "Načti nastavení" takes it without a word, the grids show it, and
// "OK" writes it into "Urovne.dat" byte for byte and takes it over.
TEST_F(NastaveniDialogu, LevelEditorTakesAnyFiniteTableAndWritesItBack) {
    const CeskyJazyk cesky;
    // Hand-annotated bytes: calibration level 75 at 0, reflector 2.0f at 1; level i at
    // (i - 75) / 2 dB (offset 1 + 4i), Dn i / 4 mm (401 + 4i), colour red i (801 + 4i);
    // then level 70 at -4 dB (level 67's), levels 91 and 92 at 7.5 dB (level 90's), level
    // 1 at -154.64 dB and level 3 the colour 0xFF0000FF.
    auto singl = [](QByteArray& b, int posun, float v) { std::memcpy(b.data() + posun, &v, 4); };
    auto barva = [](QByteArray& b, int posun, uint32_t v) { std::memcpy(b.data() + posun, &v, 4); };
    QByteArray b(1205, '\0');
    b[0] = char(75);
    b[4] = char(0x40);
    for (int i = 1; i <= 100; ++i) {
        singl(b, 1 + 4 * i, float(i - 75) / 2);
        singl(b, 401 + 4 * i, float(i) / 4);
        barva(b, 801 + 4 * i, uint32_t(i));
    }
    singl(b, 281, -4.0f);
    singl(b, 365, 7.5f);
    singl(b, 369, 7.5f);
    singl(b, 5, -154.64f);
    barva(b, 813, 0xFF0000FFu);
    zapisBajty(soubor("pokles.COL"), b);

    Modaly m;
    QString zprava;
    m.pak([&](QWidget* w) {
        auto* d = qobject_cast<TFormUrovne*>(w);
        ASSERT_NE(d, nullptr);
        m.pak([&](QWidget* f) {
            auto* fd = qobject_cast<QFileDialog*>(f);
            ASSERT_NE(fd, nullptr) << f->metaObject()->className();
            zadejSoubor(fd, soubor("pokles.COL"));
            static_cast<QDialog*>(fd)->accept();
        });
        // A refusal would come as a message box: this answer stays unused when none comes.
        m.pak([&](QWidget* f) {
            if (auto* mb = qobject_cast<QMessageBox*>(f)) zprava = mb->text();
        });
        QTest::mouseClick(d->NactiNastaveni, Qt::LeftButton);
        pump(20);
        EXPECT_EQ(d->Urovne_Kopie.Uroven_Kalibrace, 75);
        EXPECT_EQ(d->GR[0]->item(0, 1)->text().toStdString(), "-154,64");
        EXPECT_EQ(d->GR[2]->item(19, 1)->text().toStdString(), "-4,00");  // level 70
        EXPECT_EQ(d->GR[3]->item(15, 1)->text().toStdString(), "7,50");   // level 91
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazUrovne();
    EXPECT_TRUE(zprava.isEmpty()) << zprava.toStdString();
    EXPECT_EQ(m.zbyva(), 1);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormUrovne]);
    EXPECT_EQ(nacti(soubor("Urovne.dat")), b);
    EXPECT_EQ(Urovne.dB[0], -154.64f);
    EXPECT_EQ(Urovne.dB[69], -4.0f);
    // The conversion tables group the recurring values: level 70 with level 67, levels 91
    // and 92 with level 90 (groups 66 and 88 in the order of first appearance).
    EXPECT_EQ(Prevody.N_dB, 97);
    ASSERT_EQ(Prevody.P_dB_Am.size(), 97u);
    EXPECT_EQ(Prevody.P_dB_Am[66], (std::vector<uint8_t>{67, 70}));
    EXPECT_EQ(Prevody.P_dB_Am[88], (std::vector<uint8_t>{90, 91, 92}));
    // Level 3's colour with its highest byte ignored: pure red.
    EXPECT_EQ(Barvy_GL[9 + 3], (std::array<float, 3>{1, 0, 0}));
}

TEST_F(NastaveniDialogu, ViewFollowsNewLevelColoursAndBackground) {
    VM_Rec& vm = aktualniVM();
    vm.Offset1.Data = true;
    vm.Offset8->Data = true;
    vm.Offset8->Peak_Channels.resize(1);
    vm.Offset1.Channel_Show = 0;
    vm.Offset1.MINAMPLITUDA = 1;
    vm.Offset1.Zobraz_Okna = false;
    vm.Offset1.Zobraz_Souradnice = false;
    vm.Offset1.Zobraz_Data = true;
    Nastaveni.Typ_Zobrazeni = 3;
    vm.Offset1.Viewport[0] = {400, 300};
    vm.Offset1.MINX = 0, vm.Offset1.MAXX = 400, vm.Offset1.MINY = 0, vm.Offset1.MAXY = 300;
    vm.Offset1.MINZ = -10, vm.Offset1.MAXZ = 10;
    Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[0];
    tk.Ma_Data = tk.Spoctena_Data = true;
    tk.Suma_chanel_All = 1;
    tk.RE_Position = {{100, 100, 0}};
    tk.RE_Amplitude = {30};
    tk.VE_Bodu = {5};
    tk.Oblasti.resize(1);
    tk.NON_Oblasti = 1;
    Oblasti_Rec& o = tk.Oblasti[0];
    o.N_Data[30] = {0};
    o.NON_Data[30] = o.NON_Data_Pohyb[30] = 1;
    o.O_MINX = o.O_MAXX = 100, o.O_MINY = o.O_MAXY = 100, o.O_MINZ = o.O_MAXZ = 0;

    auto kresli = [](const char* jmeno) {
        TMujPanelGL panel;
        panel.resize(470, 370);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QImage img = panel.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        img.save(QStringLiteral(TEST_OUTPUT_DIR "/%1.png").arg(QString::fromLatin1(jmeno)));
        return img;
    };
    // (x, y from the bottom) read from the stored bytes, the background having alpha 0.
    auto barva = [](const QImage& img, int x, int y) {
        const uchar* p = img.constScanLine(img.height() - 1 - y) + 4 * x;
        return qRgb(p[0], p[1], p[2]);
    };
    // C only: the window 400 × 300 at (53, 23); the point (100, 100) at (153, 223).
    QImage pred = kresli("view_before_levels");
    Modaly m;
    m.pak([&](QWidget* w) {
        auto* d = qobject_cast<TFormUrovne*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->StandartniPaleta, Qt::LeftButton);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazUrovne();
    QImage po = kresli("view_after_levels");
    // Level 30 of the standard palette: group 2, x = round(4 × 10.2) = 41 → (0, 214, 41).
    EXPECT_EQ(barva(po, 153, 223), qRgb(0, 214, 41));
    EXPECT_NE(barva(pred, 153, 223), qRgb(0, 214, 41));

    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        d->Barvy[0]->nastavBarvu(0x00FFFF);  // yellow background
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazNastaveni();
    po = kresli("view_after_settings");
    EXPECT_EQ(barva(po, 5, 5), qRgb(255, 255, 0));
}

// "Podíl souřadnice Z" keeps what is typed while it is typed ("3" on the way to "30"); the
// box limits the share (5 to the window's maximum) when the entry ends, and "OK" stores
// what it then shows.
TEST_F(NastaveniDialogu, ShareOfZIsLimitedWhenItsEntryEnds) {
    const QLocale puvodni;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const struct {
        const char* psano;
        const char* poKonci;  // after Tab
        float ulozeno;
    } pripady[] = {
        {"30", "30", 30.0f},
        {"3", "5,0", 5.0f},
        {"5,5", "5,5", 5.5f},
        {"12,5", "12,5", 12.5f},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.psano);
        Modaly m;
        m.pak([&](QWidget* w) {
            TFormNastaveni* d = nastaveni(w);
            ASSERT_TRUE(d);
            d->Pager->setCurrentIndex(1);
            d->PagerZobrazeni->setCurrentIndex(1);
            pump(50);
            ASSERT_TRUE(d->PodilZ->isEnabled());
            ASSERT_GE(d->PodilZ->MaxValue, 30.0);
            d->PodilZ->setFocus();
            d->PodilZ->selectAll();
            // Each key leaves the text as typed so far.
            const QString psano = QString::fromLatin1(p.psano);
            for (int i = 1; i <= psano.size(); ++i) {
                QTest::keyClicks(d->PodilZ, psano.mid(i - 1, 1));
                EXPECT_EQ(d->PodilZ->text(), psano.left(i));
            }
            QTest::keyClick(d->PodilZ, Qt::Key_Tab);
            EXPECT_EQ(d->PodilZ->text(), QString::fromLatin1(p.poKonci));
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        ZobrazNastaveni();
        EXPECT_EQ(m.zbyva(), 0);
        EXPECT_EQ(Nastaveni.Podil_Z, p.ulozeno);
    }
    QLocale::setDefault(puvodni);
}

// The level boxes of "Zaměřování" show a level's dB with as few decimals as tell it from
// its neighbours, so that it fits the box and its minus sign is seen; typed again, the text
// shown finds the same level, and "OK" keeps the levels. The levels here lie at
// 20·log10(L / 100) dB, as an amplitude table in per cent gives them.
TEST_F(NastaveniDialogu, LevelBoxesShowTheDbShortWithItsSign) {
    const QLocale puvodni;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const Urovne_Rec puvodniUrovne = Urovne;
    for (int L = 1; L <= 100; ++L) Urovne.dB[size_t(L - 1)] = float(20.0 * std::log10(L / 100.0));
    VytvorPrevody();
    // Level 66 -3,6091 dB (67: -3,4785), 99 -0,0873 (98: -0,1755), 50 -6,0206 (51: -5,8486).
    const struct {
        int uroven;
        const char* text;
    } pripady[] = {{66, "-3,6"}, {99, "-0,087"}, {50, "-6"}, {45, "-6,9"}, {1, "-40"}, {100, "0"}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.uroven);
        Nastaveni.AZ_Urovne = {1, p.uroven};
        Nastaveni.Zamerovani_Hodnoty[1] = p.uroven;
        Nastaveni.Zamerovani[2] = true;
        Modaly m;
        m.pak([&](QWidget* w) {
            TFormNastaveni* d = nastaveni(w);
            ASSERT_TRUE(d);
            d->Pager->setCurrentIndex(2);
            pump(50);
            for (TFloatSpinEdit* box : {d->AZDo, d->Pokles}) {
                EXPECT_EQ(box->text(), QString::fromLatin1(p.text));
                // The whole text in the box's room, from its first character on.
                EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), fit::oblastTextu(box).width());
                EXPECT_EQ(box->cursorPosition(), 0);
            }
            EXPECT_TRUE(d->Info[1]->text().startsWith(QStringLiteral("Amplituda %1%").arg(p.uroven)))
                << d->Info[1]->text().toStdString();
            // The text shown, typed again, is the same level.
            d->AZDo->setFocus();
            d->AZDo->selectAll();
            QTest::keyClicks(d->AZDo, QString::fromLatin1(p.text));
            QTest::keyClick(d->AZDo, Qt::Key_Tab);
            EXPECT_EQ(d->AZDo->text(), QString::fromLatin1(p.text));
            EXPECT_TRUE(d->Info[1]->text().startsWith(QStringLiteral("Amplituda %1%").arg(p.uroven)))
                << d->Info[1]->text().toStdString();
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        ZobrazNastaveni();
        EXPECT_EQ(m.zbyva(), 0);
        EXPECT_EQ(Nastaveni.AZ_Urovne[1], p.uroven);
        EXPECT_EQ(Nastaveni.Zamerovani_Hodnoty[1], p.uroven);
    }
    // A dB typed between two levels is the lower one's, and the box then shows that level.
    Nastaveni.AZ_Urovne = {1, 100};
    Modaly m;
    m.pak([&](QWidget* w) {
        TFormNastaveni* d = nastaveni(w);
        ASSERT_TRUE(d);
        d->Pager->setCurrentIndex(2);
        pump(50);
        d->AZOd->setFocus();
        d->AZOd->selectAll();
        QTest::keyClicks(d->AZOd, QStringLiteral("-3,55"));
        QTest::keyClick(d->AZOd, Qt::Key_Tab);
        EXPECT_EQ(d->AZOd->text(), QStringLiteral("-3,6"));
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ZobrazNastaveni();
    EXPECT_EQ(Nastaveni.AZ_Urovne[0], 66);
    Urovne = puvodniUrovne;
    VytvorPrevody();
    QLocale::setDefault(puvodni);
}
