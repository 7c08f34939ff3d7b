// The keys the program binds are read by the key itself, whatever the keyboard layout types
// on it: the key capture of "Ovládání" and the zoom keys of the view, driven by real key
// presses of the X server (XTest) under the Czech, German, US and Russian layouts
// (setxkbmap), and the mapping from the X11 key code to the stored key code as a table.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest/QTest>

#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "settings/NastaveniTypy.h"
#include "settings/TFormNastaveni.h"
#include "view_test_support.h"
#include "wait_until.h"
#include "window_activation.h"

namespace {

// X11 key codes (evdev code + 8) of the keys the cases press.
constexpr unsigned kKlavesa1 = 10, kKlavesa2 = 11, kKlavesa0 = 19;
constexpr unsigned kUsQ = 24, kUsY = 29, kUsZ = 52;

TEST(KlavesaPodleKodu, KeyCodeAndLayoutSymbolToStoredCode) {
    struct {
        unsigned kod;
        unsigned sym;
        int qt;
        bool keypad;
        int vk;
    } pripady[] = {
        // The Czech top row: "+" and "ě" on the keys "1" and "2", "é" on "0"; with Shift the
        // digits themselves.
        {kKlavesa1, 0x2b, Qt::Key_Plus, false, 0x31},
        {kKlavesa2, 0x1ec, 0x11A, false, 0x32},
        {kKlavesa0, 0xe9, Qt::Key_Eacute, false, 0x30},
        {kKlavesa2, 0x32, Qt::Key_2, false, 0x32},
        // The French top row types "&" and "é".
        {kKlavesa1, 0x26, Qt::Key_Ampersand, false, 0x31},
        // Latin letters by the layout: QWERTZ types "z" on the US "Y" key, AZERTY "a" on "Q".
        {kUsY, 0x7a, Qt::Key_Z, false, 0x5A},
        {kUsZ, 0x79, Qt::Key_Y, false, 0x59},
        {kUsQ, 0x61, Qt::Key_A, false, 0x41},
        {kUsQ, 0x51, Qt::Key_Q, false, 0x51},  // Shift or Caps Lock
        // Cyrillic "й" on the US "Q" key: the US letter.
        {kUsQ, 0x6ca, 0x419, false, 0x51},
        // Keys that are no letter or top-row digit keep their Qt key: the arrows, the keypad,
        // F1, a sign key.
        {114, 0xff53, Qt::Key_Right, false, 0x27},
        {87, 0xffb1, Qt::Key_1, true, 0x61},
        {87, 0xff9c, Qt::Key_End, true, 0x23},
        {67, 0xffbe, Qt::Key_F1, false, 0x70},
        {20, 0x2d, Qt::Key_Minus, false, 0xBD},
        // A key of no known code.
        {135, 0xff67, Qt::Key_Menu, false, 0},
        // No key code (a synthetic event, a platform without X11 codes): the Qt key alone.
        {0, 0, Qt::Key_Plus, false, 0xBB},
        {0, 0, Qt::Key_1, false, 0x31},
        {0, 0, 0x11A, false, 0},
    };
    for (const auto& c : pripady)
        EXPECT_EQ(vkZKlavesy(c.kod, c.sym, c.qt, c.keypad), c.vk) << "key code " << c.kod << ", symbol " << std::hex
                                                                   << c.sym;
    // A synthetic event carries no key code: its Qt key decides.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    EXPECT_EQ(vkKlavesy(e), 0x32);
}

// Runs a tool of the X server on this test's display; false when it is missing or fails.
bool spust(const QString& program, const QStringList& argumenty, QString* chyba) {
    const QString cesta = QStandardPaths::findExecutable(program);
    if (cesta.isEmpty()) {
        *chyba = program + QStringLiteral(" is missing (scripts/install-deps.sh installs it)");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(cesta, argumenty);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *chyba = program + QLatin1Char(' ') + argumenty.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                 QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

// Presses and releases the key of X11 key code `kod` as the keyboard does (XTest); false
// with the reason when the server takes no such press.
bool stiskniX11(unsigned kod, std::string* chyba);

::testing::AssertionResult stiskni(unsigned kod) {
    std::string chyba;
    if (!stiskniX11(kod, &chyba)) return ::testing::AssertionFailure() << chyba;
    return ::testing::AssertionSuccess();
}

// Sets the layout and checks that a line edit types `ocekavano` on key `kod`: the cases
// below then run under that layout, not the server's default.
::testing::AssertionResult rozlozeni(const char* jmeno, unsigned kod, const QString& ocekavano) {
    QString chyba;
    if (!spust(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QString::fromLatin1(jmeno)}, &chyba))
        return ::testing::AssertionFailure() << chyba.toStdString();
    QLineEdit sonda;
    if (!gui_test::ukazAktivni(sonda)) return ::testing::AssertionFailure() << "the probe did not become active";
    sonda.setFocus();
    if (::testing::AssertionResult r = stiskni(kod); !r) return r;
    gui_test::cekejNa([&] { return !sonda.text().isEmpty(); });
    if (sonda.text() != ocekavano)
        return ::testing::AssertionFailure() << jmeno << ": key " << kod << " typed \"" << sonda.text().toStdString()
                                             << "\", not \"" << ocekavano.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

// The key capture box stores the key of each press by the key, under each layout; the
// line edit shows what the layout types on it.
TEST(KlavesaPodleKodu, KeyCaptureStoresTheKeyUnderEachLayout) {
    struct Pripad {
        unsigned kod;
        const char* napise;  // what the layout types on the key
        int vk;
    };
    struct {
        const char* rozlozeni;
        std::vector<Pripad> klavesy;
    } pripady[] = {
        {"cz", {{kKlavesa1, "+", 0x31}, {kKlavesa2, "ě", 0x32}, {kKlavesa0, "é", 0x30}, {kUsY, "z", 0x5A}, {kUsZ, "y", 0x59}}},
        {"de", {{kKlavesa2, "2", 0x32}, {kUsY, "z", 0x5A}, {kUsZ, "y", 0x59}}},
        {"us", {{kKlavesa2, "2", 0x32}, {kUsY, "y", 0x59}, {kUsZ, "z", 0x5A}}},
        {"ru", {{kKlavesa2, "2", 0x32}, {kUsQ, "й", 0x51}}},
    };
    for (const auto& r : pripady)
        for (const Pripad& k : r.klavesy) {
            SCOPED_TRACE(std::string(r.rozlozeni) + ", key " + std::to_string(k.kod));
            ASSERT_TRUE(rozlozeni(r.rozlozeni, k.kod, QString::fromUtf8(k.napise)));
            Promene_Nastaveni.Klavesa = 0;
            TFormKlavesnice box;
            ASSERT_TRUE(gui_test::ukazAktivni(box));
            ASSERT_TRUE(stiskni(k.kod));
            ASSERT_TRUE(gui_test::cekejNa([&] { return !box.isVisible(); }));
            EXPECT_EQ(Promene_Nastaveni.Klavesa, k.vk);
        }
}

// The box asks for a key: tools read it by its question, its caption being empty.
TEST(KlavesaPodleKodu, KeyCaptureIsNamedByItsQuestion) {
    TFormKlavesnice box;
    box.setWindowTitle(QString());
    ASSERT_TRUE(gui_test::ukazAktivni(box));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Stiskni klávesu!"));
    box.reject();
}

// The default zoom keys "1" and "2" zoom the view in and out under the Czech layout, where
// the keys type "+" and "ě".
class ZoomKlavesami : public view_test::PohledBezOkna {};

TEST_F(ZoomKlavesami, DigitKeysZoomUnderTheCzechLayout) {
    ASSERT_TRUE(rozlozeni("cz", kKlavesa2, QStringLiteral("ě")));
    typ(5, {800, 600, 0, 0, 0, 0});
    box(0, 800, 0, 600, -5, 5);
    ASSERT_EQ(Nastaveni.Klavesy[8], 0x31);
    ASSERT_EQ(Nastaveni.Klavesy[9], 0x32);
    Nastaveni.Klavesy_Rychlost[4] = 10;  // 0.1 of the zoom per key
    w().ZoomH = 1.0f;
    TMujPanelGL panel;
    panel.resize(400, 300);
    ASSERT_TRUE(gui_test::ukazAktivni(panel));
    panel.setFocus();
    ASSERT_TRUE(gui_test::cekejNa([&] { return panel.hasFocus(); }));
    // "1 +": in by 0.1.
    ASSERT_TRUE(stiskni(kKlavesa1));
    EXPECT_TRUE(gui_test::cekejNa([&] { return w().ZoomH < 0.95f; }));
    EXPECT_FLOAT_EQ(w().ZoomH, 0.9f);
    // "2 ě" twice: out by 0.1 each. The second press waits for the first to be handled: a
    // release followed at once by a press of the same key is the key's auto-repeat.
    ASSERT_TRUE(stiskni(kKlavesa2));
    EXPECT_TRUE(gui_test::cekejNa([&] { return w().ZoomH > 0.95f; }));
    EXPECT_FLOAT_EQ(w().ZoomH, 1.0f);
    ASSERT_TRUE(stiskni(kKlavesa2));
    EXPECT_TRUE(gui_test::cekejNa([&] { return w().ZoomH > 1.05f; }));
    EXPECT_FLOAT_EQ(w().ZoomH, 1.1f);
}

}  // namespace

// Last: Xlib's macros (KeyPress, None, ...) would clash with Qt's names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

bool stiskniX11(unsigned kod, std::string* chyba) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        *chyba = "no connection to the X server";
        return false;
    }
    int udalost = 0, chybaX = 0, hlavni = 0, vedlejsi = 0;
    bool ok = XTestQueryExtension(d, &udalost, &chybaX, &hlavni, &vedlejsi);
    if (!ok)
        *chyba = "the X server has no XTest";
    else {
        XTestFakeKeyEvent(d, kod, True, CurrentTime);
        XTestFakeKeyEvent(d, kod, False, CurrentTime);
        XSync(d, False);
    }
    XCloseDisplay(d);
    return ok;
}

}  // namespace
