// The float spin edit: limits, steps, typed and pasted text, the arrows' auto-repeat.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"
#include "window_activation.h"

namespace {

// A box takes the default locale's number format when it is made.
struct VychoziJazyk {
    explicit VychoziJazyk(const QLocale& l) { QLocale::setDefault(l); }
    ~VychoziJazyk() { QLocale::setDefault(puvodni); }
    const QLocale puvodni;
};

TFloatSpinEdit* novyBox(const QLocale& jazyk, QWidget* rodic = nullptr) {
    const VychoziJazyk j(jazyk);
    return new TFloatSpinEdit(rodic);
}

const QLocale kCesky(QLocale::Czech, QLocale::CzechRepublic);

struct Edit {
    std::unique_ptr<TFloatSpinEdit> box;
    TFloatSpinEdit& e;
    explicit Edit(double min = 0, double max = 0, double inc = 0, const QLocale& jazyk = QLocale::c())
        : box(novyBox(jazyk)), e(*box) {
        e.MinValue = min;
        e.MaxValue = max;
        e.Increment = inc;
        e.resize(120, 24);
    }
};

void ztratFokus(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

}  // namespace

TEST(FloatSpin, StartsAtZeroWithoutLimits) {
    Edit t;
    EXPECT_EQ(t.e.text(), QStringLiteral("0"));
    EXPECT_TRUE(t.e.EditorEnabled);
    // Min = Max = 0: no limit at all.
    t.e.setValue(1e6);
    EXPECT_EQ(t.e.text(), QStringLiteral("1000000"));
    t.e.setValue(-2.5);
    EXPECT_EQ(t.e.text(), QStringLiteral("-2.5"));
    // Increment 0: the arrows change nothing.
    t.e.StepUp();
    EXPECT_EQ(t.e.text(), QStringLiteral("-2.5"));
    // Krok is the same value as Increment.
    t.e.Krok = 0.25;
    EXPECT_EQ(t.e.Increment, 0.25);
}

TEST(FloatSpin, StepsStopAtTheLimits) {
    Edit t(-40, 40, 0.5);
    t.e.setText(QStringLiteral("39.8"));
    t.e.StepUp();  // 40.3 -> 40
    EXPECT_EQ(t.e.text(), QStringLiteral("40"));
    t.e.StepUp();
    EXPECT_EQ(t.e.text(), QStringLiteral("40"));
    t.e.setValue(-39.9);
    t.e.StepDown();  // -40.4 -> -40
    EXPECT_EQ(t.e.text(), QStringLiteral("-40"));
    t.e.setValue(0.1);
    t.e.StepUp();  // 0.6
    EXPECT_EQ(t.e.text(), QStringLiteral("0.6"));
    EXPECT_DOUBLE_EQ(t.e.Value(), 0.6);
}

TEST(FloatSpin, ArrowKeysStepAndReadOnlyBeeps) {
    Edit t(0, 10, 2);
    t.e.setValue(4);
    QTest::keyClick(&t.e, Qt::Key_Up);
    EXPECT_EQ(t.e.text(), QStringLiteral("6"));
    QTest::keyClick(&t.e, Qt::Key_Down);
    QTest::keyClick(&t.e, Qt::Key_Down);
    EXPECT_EQ(t.e.text(), QStringLiteral("2"));
    QSignalSpy beeps(&t.e, &TFloatSpinEdit::beeped);
    t.e.setReadOnly(true);
    t.e.StepUp();
    EXPECT_EQ(t.e.text(), QStringLiteral("2"));
    EXPECT_EQ(beeps.count(), 1);
}

TEST(FloatSpin, TypedLettersAreRefusedOneByOne) {
    Edit t;
    t.e.clear();
    QSignalSpy beeps(&t.e, &TFloatSpinEdit::beeped);
    QTest::keyClicks(&t.e, QStringLiteral("1a2x5"));
    EXPECT_EQ(t.e.text(), QStringLiteral("125"));
    EXPECT_EQ(beeps.count(), 2);
    // Either separator, whatever the locale; a second one is refused.
    QTest::keyClicks(&t.e, QStringLiteral(",5.3"));
    EXPECT_EQ(t.e.text(), QStringLiteral("125,53"));
    EXPECT_EQ(beeps.count(), 3);
    EXPECT_DOUBLE_EQ(t.e.Value(), 125.53);
    QTest::keyClick(&t.e, Qt::Key_Backspace);
    EXPECT_EQ(t.e.text(), QStringLiteral("125,5"));
}

TEST(FloatSpin, AllowedCharacters) {
    Edit t;
    const struct {
        char16_t c;
        bool volny;     // EditorEnabled
        bool zamceny;   // EditorEnabled false
    } cases[] = {
        {u'+', true, false}, {u'-', true, false}, {u'0', true, false}, {u'9', true, false},
        {u'.', true, false}, {u',', true, false}, {u'a', false, false}, {u' ', false, false},
        {u'e', false, false}, {u'ř', false, false}, {13, false, false},   // carriage return never
        {8, true, false},                            // backspace only while editing is allowed
        {9, true, true}, {7, true, true}, {0, true, true}, {31, true, true},
    };
    for (const auto& c : cases) {
        t.e.EditorEnabled = true;
        EXPECT_EQ(t.e.CharAllowed(QChar(c.c)), c.volny) << int(c.c);
        t.e.EditorEnabled = false;
        EXPECT_EQ(t.e.CharAllowed(QChar(c.c)), c.zamceny) << int(c.c);
    }
}

// The box shows its values with the locale's separator and takes both separators typed,
// under a comma locale and under the C locale alike.
TEST(FloatSpin, EitherSeparatorTypedInEitherLocale) {
    const struct {
        QLocale jazyk;
        const char* psano;
        double hodnota;
        const char* zobrazeno;  // the same value set by the program
    } cases[] = {
        {QLocale::c(), "12345,5", 12345.5, "12345.5"},
        {QLocale::c(), "-250.5", -250.5, "-250.5"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), "-250.5", -250.5, "-250,5"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), "12345,5", 12345.5, "12345,5"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), ",75", 0.75, "0,75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psano);
        Edit t(-99999, 99999, 100, c.jazyk);
        t.e.clear();
        QTest::keyClicks(&t.e, QString::fromLatin1(c.psano));
        EXPECT_EQ(t.e.text(), QString::fromLatin1(c.psano));
        EXPECT_DOUBLE_EQ(t.e.Value(), c.hodnota);
        t.e.setValue(c.hodnota);
        EXPECT_EQ(t.e.text(), QString::fromLatin1(c.zobrazeno));
    }
}

TEST(FloatSpin, DecimalSeparatorOfTheLocale) {
    Edit t(0, 0, 0.5, kCesky);
    t.e.setValue(2.5);
    EXPECT_EQ(t.e.text(), QStringLiteral("2,5"));
    t.e.StepUp();
    EXPECT_EQ(t.e.text(), QStringLiteral("3"));
    t.e.setText(QStringLiteral("1,25"));
    EXPECT_DOUBLE_EQ(t.e.Value(), 1.25);
    t.e.setText(QStringLiteral("1.25"));
    EXPECT_DOUBLE_EQ(t.e.Value(), 1.25);
    // No group separators in either direction.
    t.e.setValue(12345.5);
    EXPECT_EQ(t.e.text(), QStringLiteral("12345,5"));
    t.e.setText(QStringLiteral("1 234"));
    EXPECT_DOUBLE_EQ(t.e.Value(), 12345.5);  // no number: the value held
}

// A box with decimals takes a number typed or pasted with more of them while the entry
// lasts and rounds it to its own when the entry ends, with a note, so it shows what it
// stores ("7,5" in a whole-number box is 8, not 75); the program's own value with more
// (one read from a file) is shown whole and kept to the last digit while nobody touches it,
// and an edit of its whole part is taken.
TEST(FloatSpin, DecimalsAreHeldAtEntryAndAValueSetIsKeptWhole) {
    const struct {
        int desetin;
        const char* psano;
        const char* zbyde;    // when the entry ended
        double hodnota;
        int pipnuti;
    } cases[] = {
        {1, "1.27", "1.3", 1.3, 1},  {1, "7,25", "7.3", 7.3, 1},     {2, "-0,125", "-0.13", -0.13, 1},
        {0, "7,5", "8", 8, 1},       {0, "12", "12", 12, 0},         {-1, "0.123456", "0.123456", 0.123456, 0},
        {1, "2,5", "2.5", 2.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psano);
        Edit t(-100, 100, 1);
        t.e.Decimals = c.desetin;
        t.e.show();
        t.e.clear();
        QSignalSpy beeps(&t.e, &TFloatSpinEdit::beeped);
        QTest::keyClicks(&t.e, QString::fromLatin1(c.psano));
        EXPECT_EQ(t.e.text(), QString::fromLatin1(c.psano));  // taken as typed while the entry lasts
        EXPECT_DOUBLE_EQ(t.e.Value(), c.hodnota);             // and read as it will end
        EXPECT_EQ(beeps.count(), 0);
        QTest::keyClick(&t.e, Qt::Key_Return);
        EXPECT_EQ(t.e.text(), QString::fromLatin1(c.zbyde));
        EXPECT_DOUBLE_EQ(t.e.Value(), c.hodnota);
        EXPECT_EQ(beeps.count(), c.pipnuti);
        // A rounding is said in words beside the box, not only by a beep.
        EXPECT_EQ(lastRefusalNote(&t.e).contains(QString::fromLatin1(c.zbyde)), c.pipnuti > 0) << lastRefusalNote(&t.e).toStdString();
    }
    Edit t(0, 20, 0.5);
    t.e.Decimals = 1;
    // A paste obeys the same rule.
    t.e.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("3.75"));
    QTest::keyClick(&t.e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.e.text(), QStringLiteral("3.75"));
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("3.8"));
    EXPECT_DOUBLE_EQ(t.e.Value(), 3.8);
    // 1.27 in single precision, as a settings file holds it.
    const float ulozeno = 1.27f;
    t.e.setStoredValue(ulozeno);
    EXPECT_EQ(t.e.text(), QStringLiteral("1.27"));
    EXPECT_EQ(float(t.e.Value()), ulozeno);
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("1.27"));
    EXPECT_EQ(float(t.e.Value()), ulozeno);
    // Its whole part takes edits: a sign before it, a digit in it; the entry's end rounds.
    t.e.home(false);
    QTest::keyClicks(&t.e, QStringLiteral("1"));
    EXPECT_EQ(t.e.text(), QStringLiteral("11.27"));
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("11.3"));
    EXPECT_DOUBLE_EQ(t.e.Value(), 11.3);
    Edit z(-10, 10, 0.1);
    z.e.Decimals = 1;
    z.e.setStoredValue(ulozeno);
    z.e.home(false);
    QTest::keyClicks(&z.e, QStringLiteral("-"));
    EXPECT_EQ(z.e.text(), QStringLiteral("-1.27"));
    QTest::keyClick(&z.e, Qt::Key_Return);
    EXPECT_EQ(z.e.text(), QStringLiteral("-1.3"));
    EXPECT_DOUBLE_EQ(z.e.Value(), -1.3);
    // Whole numbers show their one decimal, as the box shows all its values.
    t.e.setValue(4);
    EXPECT_EQ(t.e.text(), QStringLiteral("4.0"));
}

// An emptied box, or one whose text is no number, goes back to the value it held before
// the entry; until then it reads as that value.
TEST(FloatSpin, TextThatIsNotANumberGoesBackToTheValueHeld) {
    // Set by the program (or an assistive tool): a text that is no number never stays.
    for (const char* s : {"-", ",", "abc", "1.2.3", "+-1", "1e"}) {
        SCOPED_TRACE(s);
        Edit t(0.1, 20, 0.5);
        t.e.setText(QStringLiteral("2.5"));
        t.e.setText(QString::fromLatin1(s));
        EXPECT_EQ(t.e.Value(), 2.5);
        ztratFokus(&t.e);
        EXPECT_EQ(t.e.text(), QStringLiteral("2.5"));
        EXPECT_EQ(t.e.Value(), 2.5);
    }
    // Left by the user's keys: the entry's end puts back the text held.
    for (const char* s : {"", "-", ","}) {
        SCOPED_TRACE(s);
        Edit t(0.1, 20, 0.5);
        t.e.setText(QStringLiteral("2.5"));
        t.e.selectAll();
        QTest::keyClick(&t.e, Qt::Key_Backspace);
        QTest::keyClicks(&t.e, QString::fromLatin1(s));
        EXPECT_EQ(t.e.text(), QString::fromLatin1(s));
        EXPECT_EQ(t.e.Value(), 2.5);
        ztratFokus(&t.e);
        EXPECT_EQ(t.e.text(), QStringLiteral("2.5"));
        EXPECT_EQ(t.e.Value(), 2.5);
    }
    // A step from a non-number starts at the value held: 2.5 + 0.5.
    Edit t(0.1, 20, 0.5);
    t.e.setValue(2.5);
    t.e.setText(QStringLiteral("x"));
    t.e.StepUp();
    EXPECT_EQ(t.e.text(), QStringLiteral("3"));
}

TEST(FloatSpin, PastedNonNumberIsRefused) {
    Edit t(5, 10, 1);
    t.e.setValue(7);
    QSignalSpy beeps(&t.e, &TFloatSpinEdit::beeped);
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    t.e.selectAll();
    QTest::keyClick(&t.e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.e.text(), QStringLiteral("7"));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(t.e.Value(), 7.0);
}

// A number beyond the limits is brought to the nearest one and shown so when the entry
// ends, by leaving the box or by Return; until then it reads as that limit already.
TEST(FloatSpin, ValueBeyondTheLimitsIsReplacedWhenTheEntryEnds) {
    Edit t(0, 100, 1);
    t.e.selectAll();
    QTest::keyClicks(&t.e, QStringLiteral("150"));
    EXPECT_EQ(t.e.text(), QStringLiteral("150"));
    EXPECT_EQ(t.e.Value(), 100.0);
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("100"));
    t.e.selectAll();
    QTest::keyClicks(&t.e, QStringLiteral("-3"));
    QTest::keyClick(&t.e, Qt::Key_Return);
    EXPECT_EQ(t.e.text(), QStringLiteral("0"));
    // A value within the limits is left as typed.
    t.e.selectAll();
    QTest::keyClicks(&t.e, QStringLiteral("007.50"));
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("007.50"));
    // A value the program holds beyond the limits (a file's) is shown and kept as it is
    // while nobody touches it.
    t.e.setStoredValue(123456.5);
    EXPECT_EQ(t.e.text(), QStringLiteral("123456.5"));
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("123456.5"));
    EXPECT_EQ(t.e.Value(), 123456.5);
    t.e.setHeldText(QStringLiteral("150"));
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("150"));
    EXPECT_EQ(t.e.Value(), 150.0);
    // A text set otherwise is an entry as a typed one.
    t.e.setText(QStringLiteral("170"));
    EXPECT_EQ(t.e.Value(), 100.0);
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("100"));
}

TEST(FloatSpin, LockedEditorStillSteps) {
    Edit t(0, 0, 1);
    t.e.setValue(3);
    t.e.EditorEnabled = false;
    QSignalSpy beeps(&t.e, &TFloatSpinEdit::beeped);
    t.e.end(false);
    QTest::keyClicks(&t.e, QStringLiteral("5"));
    QTest::keyClick(&t.e, Qt::Key_Backspace);
    EXPECT_EQ(t.e.text(), QStringLiteral("3"));
    EXPECT_EQ(beeps.count(), 2);
    QApplication::clipboard()->setText(QStringLiteral("77"));
    t.e.selectAll();
    QTest::keyClick(&t.e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&t.e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(t.e.text(), QStringLiteral("3"));
    QTest::keyClick(&t.e, Qt::Key_Up);
    EXPECT_EQ(t.e.text(), QStringLiteral("4"));
    QTest::mouseClick(t.e.Button()->downButton(), Qt::LeftButton);
    EXPECT_EQ(t.e.text(), QStringLiteral("3"));
}

TEST(FloatSpin, HeightBelowTheMinimumIsRaised) {
    Edit t;
    // Edit font and system font alike: f + f div 4 + 4 x border 1 + 2.
    const int f = QFontMetrics(t.e.font()).height();
    const int s = QFontMetrics(QApplication::font()).height();
    const int minimum = f + std::min(s, f) / 4 + 4 + 2;
    t.e.resize(100, 3);
    EXPECT_EQ(t.e.height(), minimum);
    t.e.resize(100, minimum + 10);
    EXPECT_EQ(t.e.height(), minimum + 10);
}

TEST(FloatSpin, ArrowsShareTheButtonHeight) {
    TFloatSpinButton b;
    b.show();
    EXPECT_EQ(b.size(), QSize(20, 25));
    // Up takes 25 div 2 = 12 rows; down starts one row above its end and takes 13 + 1.
    EXPECT_EQ(b.upButton()->geometry(), QRect(0, 0, 20, 12));
    EXPECT_EQ(b.downButton()->geometry(), QRect(0, 11, 20, 14));
    b.resize(8, 30);
    EXPECT_EQ(b.width(), 15);
    EXPECT_EQ(b.downButton()->geometry(), QRect(0, 14, 15, 16));
    // The built-in arrows: 1, 3, 5, 7 pixels wide on rows 2 .. 5 of 9 x 6.
    const QImage up = TFloatSpinButton::builtInGlyph(true).toImage();
    ASSERT_EQ(up.size(), QSize(9, 6));
    auto cerne = [&](int row) {
        int n = 0;
        for (int x = 0; x < 9; ++x) n += qAlpha(up.pixel(x, row)) > 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(cerne(0), 0);
    EXPECT_EQ(cerne(2), 1);
    EXPECT_EQ(cerne(5), 7);
}

TEST(FloatSpin, HeldArrowRepeatsAfter400ThenEvery100Ms) {
    Edit t(0, 0, 1);
    TFTimerSpeedButton* up = t.e.Button()->upButton();
    QTest::mousePress(up, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_NE(up->repeatTimer(), nullptr);
    EXPECT_TRUE(up->repeatTimer()->isActive());
    EXPECT_EQ(up->repeatTimer()->interval(), 400);
    EXPECT_EQ(t.e.text(), QStringLiteral("0"));  // a press alone does not step
    up->TimerExpired();
    EXPECT_EQ(t.e.text(), QStringLiteral("1"));
    EXPECT_EQ(up->repeatTimer()->interval(), 100);
    up->TimerExpired();
    EXPECT_EQ(t.e.text(), QStringLiteral("2"));
    // Releasing clicks once more and stops the repeat.
    QTest::mouseRelease(up, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(t.e.text(), QStringLiteral("3"));
    EXPECT_FALSE(up->repeatTimer()->isActive());
    // A tick after the release (button no longer down) does nothing.
    up->TimerExpired();
    EXPECT_EQ(t.e.text(), QStringLiteral("3"));
}

TEST(FloatSpin, HeldArrowRepeatsInRealTime) {
    Edit t(0, 0, 1);
    t.e.show();
    TFTimerSpeedButton* down = t.e.Button()->downButton();
    QTest::mousePress(down, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(t.e.text(), QStringLiteral("0"));
    // The button's own timer steps while it is held (its intervals are checked above):
    // two steps arrive, however slow the machine.
    for (int i = 0; i < 3000 && t.e.Value() > -2.0; ++i) QTest::qWait(10);
    EXPECT_LE(t.e.Value(), -2.0);
    QTest::mouseRelease(down, Qt::LeftButton, {}, QPoint(3, 3));
    const double poUvolneni = t.e.Value();
    EXPECT_FALSE(down->repeatTimer()->isActive());
    // Nothing steps after the release.
    QTest::qWait(300);
    EXPECT_EQ(t.e.Value(), poUvolneni);
}

namespace {

// The roads into a box besides the keys.
enum class Cesta {
    Klavesy,
    CtrlV,
    Nabidka,
    ProstredniTlacitko,
    Pretazeni,
    Zpristupneni,
    // An assistive tool's text while another box has the focus: set whole, or inserted.
    ZpristupneniBezFokusu,
    VlozeniBezFokusu,
};

// The roads that end the entry themselves: nothing leaves the box after them.
bool bezFokusu(Cesta c) { return c == Cesta::ZpristupneniBezFokusu || c == Cesta::VlozeniBezFokusu; }

const char* jmeno(Cesta c) {
    switch (c) {
        case Cesta::Klavesy: return "klávesy";
        case Cesta::CtrlV: return "Ctrl+V";
        case Cesta::Nabidka: return "Vložit z nabídky";
        case Cesta::ProstredniTlacitko: return "prostřední tlačítko";
        case Cesta::Pretazeni: return "přetažení";
        case Cesta::Zpristupneni: return "zpřístupnění";
        case Cesta::ZpristupneniBezFokusu: return "zpřístupnění bez fokusu";
        case Cesta::VlozeniBezFokusu: return "vložení zpřístupněním bez fokusu";
    }
    return "";
}

// Puts `text` into the emptied box by road `c`, then ends the entry as leaving the box does.
void vloz(TFloatSpinEdit& e, Cesta c, const QString& text) {
    QWidget* jinam = e.parentWidget()->findChild<QLineEdit*>(QStringLiteral("jinam"));
    switch (c) {
        case Cesta::Klavesy:
            e.setFocus();
            // QTest types Latin-1 only: a character beyond it comes as a layout gives it,
            // its code as the key and itself as the text.
            for (const QChar ch : text) {
                if (ch.unicode() < 256) {
                    QTest::keyClick(&e, ch.toLatin1());
                    continue;
                }
                QKeyEvent stisk(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(&e, &stisk);
                QKeyEvent pusteni(QEvent::KeyRelease, ch.unicode(), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(&e, &pusteni);
            }
            break;
        case Cesta::CtrlV:
            e.setFocus();
            QApplication::clipboard()->setText(text);
            QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
            break;
        case Cesta::Nabidka: {
            e.setFocus();
            QApplication::clipboard()->setText(text);
            QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), e.mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(&e, &ev);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_NE(menu, nullptr);
            if (!menu) break;
            QAction* vlozit = nullptr;  // the one named with Ctrl+V
            for (QAction* a : menu->actions())
                if (a->text().endsWith(QStringLiteral("\tCtrl+V"))) vlozit = a;
            EXPECT_NE(vlozit, nullptr);
            menu->close();
            if (vlozit) vlozit->trigger();
            break;
        }
        case Cesta::ProstredniTlacitko:
            QApplication::clipboard()->setText(text, QClipboard::Selection);
            QTest::mouseClick(&e, Qt::MiddleButton, {}, QPoint(5, e.height() / 2));
            break;
        case Cesta::Pretazeni: {
            // Dropped from elsewhere while another box has the focus.
            if (jinam) jinam->setFocus();
            QMimeData data;
            data.setText(text);
            const QPointF kam(5, e.height() / 2.0);
            QDragEnterEvent vstup(kam.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&e, &vstup);
            QDropEvent pusteni(kam, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&e, &pusteni);
            break;
        }
        case Cesta::Zpristupneni: {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&e);
            EXPECT_NE(a, nullptr);
            if (a) a->setText(QAccessible::Value, text);
            break;
        }
        case Cesta::ZpristupneniBezFokusu:
        case Cesta::VlozeniBezFokusu: {
            if (jinam) jinam->setFocus();
            EXPECT_FALSE(e.hasFocus());
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&e);
            EXPECT_NE(a, nullptr);
            if (!a) break;
            if (c == Cesta::ZpristupneniBezFokusu) {
                a->setText(QAccessible::Value, text);
            } else {
                EXPECT_NE(a->editableTextInterface(), nullptr);
                if (a->editableTextInterface()) a->editableTextInterface()->insertText(0, text);
            }
            // Nothing ends this entry later: what the box shows now is what it stores.
            return;
        }
    }
    QApplication::processEvents();
    if (jinam) jinam->setFocus();
    ztratFokus(&e);
}

}  // namespace

// Every road into a box obeys the rule typed keys obey: a paste by Ctrl+V, by the context
// menu's "Vložit" or by the middle button, a drop and an assistive tool's text, set or
// inserted, with the focus or without it. What the box then shows is what it stores; a
// text that came while the box had no focus ended its entry at once, with the note.
TEST(FloatSpin, EveryRoadIntoTheBoxStoresWhatItShows) {
    const struct {
        int desetin;
        double lo, hi;
        const char* text;
        const char* zbyde;  // shown when the entry ended ("" : the box stays empty)
        bool poznamka;      // the end of the entry changed the number: a note says so
    } cases[] = {
        {0, 0, 99999, "12,5", "13", true},             // whole-number radius
        {2, 0, 90, "7,257", "7.26", true},             // two-decimal angle
        {1, 0, 10, "1,27", "1.3", true},               // one-decimal speed
        {1, 0, 10, "2,55", "2.6", true},               // the decimal half, not the binary value below it
        {0, -99999, 99999, "150000", "99999", true},   // beyond the limit
        {2, -99999, 99999, "-12,5", "-12.5", false},   // a number the box takes as it is
        {1, 0, 10, "abc", "", true},                   // no number: refused whole
        // The minus sign U+2212 is "-" (a layout's or a table's minus), never dropped.
        {2, -99999, 99999, "\u221212,5", "-12.5", false},
        {0, -99, 99, "\u22125", "-5", false},
        {0, 0, 99, "\u22125", "0", true},            // below the limit as "-5" is
    };
    for (const Cesta cesta : {Cesta::Klavesy, Cesta::CtrlV, Cesta::Nabidka, Cesta::ProstredniTlacitko, Cesta::Pretazeni,
                              Cesta::Zpristupneni, Cesta::ZpristupneniBezFokusu, Cesta::VlozeniBezFokusu}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(jmeno(cesta)) + " " + c.text);
            QWidget okno;
            auto* e = novyBox(QLocale::c(), &okno);
            e->MinValue = c.lo;
            e->MaxValue = c.hi;
            e->Decimals = c.desetin;
            e->setGeometry(10, 10, 140, 26);
            auto* jinam = new QLineEdit(&okno);
            jinam->setObjectName(QStringLiteral("jinam"));
            jinam->setGeometry(10, 50, 140, 26);
            okno.resize(200, 100);
            okno.show();
            ASSERT_TRUE(gui_test::ukazAktivni(okno));
            e->clear();  // an empty field, as a file's blanks give it
            if (cesta == Cesta::Klavesy && QString::fromUtf8(c.text) == QLatin1String("abc")) continue;
            showRefusalNote(e, QString());
            vloz(*e, cesta, QString::fromUtf8(c.text));
            const QString ceka = QString::fromUtf8(c.zbyde);
            EXPECT_EQ(e->text(), ceka);
            if (bezFokusu(cesta)) {
                EXPECT_EQ(!lastRefusalNote(e).isEmpty(), c.poznamka) << lastRefusalNote(e).toStdString();
            }
            // The box stores what it shows.
            if (!ceka.isEmpty()) {
                EXPECT_DOUBLE_EQ(e->Value(), QString(ceka).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
            }
        }
    }
}

// A box the program emptied (a file's blank field) stays empty while the user does not
// change it: focus in and out leaves it empty and unchanged, with no value of an earlier file.
TEST(FloatSpin, AnEmptyBoxTheUserLeftAloneStaysEmpty) {
    QWidget okno;
    auto* e = novyBox(QLocale::c(), &okno);
    e->MinValue = 0;
    e->MaxValue = 9999;
    e->Decimals = 0;
    auto* jinam = new QLineEdit(&okno);
    jinam->move(0, 40);
    okno.show();
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    e->setText(QStringLiteral("300"));  // the first file
    e->setText(QString());              // the second file's four blanks
    QSignalSpy beeps(e, &TFloatSpinEdit::beeped);
    QSignalSpy zmeny(e, &QLineEdit::textChanged);
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, e->height() / 2));
    EXPECT_TRUE(e->hasFocus());
    QTest::keyClick(e, Qt::Key_Tab);
    jinam->setFocus();
    ztratFokus(e);
    EXPECT_EQ(e->text(), QString());
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_EQ(zmeny.count(), 0);
    // Emptied by the user, a box that held a number gets it back.
    e->setText(QStringLiteral("300"));
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    jinam->setFocus();
    ztratFokus(e);
    EXPECT_EQ(e->text(), QStringLiteral("300"));
}

// Under the C locale a number typed with a comma is shown with the locale's point once the
// entry ends, so one page shows one separator.
TEST(FloatSpin, TheEntryEndsWithTheLocalesSeparator) {
    const struct {
        QLocale jazyk;
        int desetin;
        const char* psano;
        const char* zbyde;
    } cases[] = {
        {QLocale::c(), 1, "0,5", "0.5"},
        {QLocale::c(), 2, "7,25", "7.25"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), 1, "0.5", "0,5"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), -1, ",75", ",75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psano);
        Edit t(-100, 100, 1, c.jazyk);
        t.e.Decimals = c.desetin;
        t.e.selectAll();
        QTest::keyClicks(&t.e, QString::fromLatin1(c.psano));
        QTest::keyClick(&t.e, Qt::Key_Return);
        EXPECT_EQ(t.e.text(), QString::fromLatin1(c.zbyde));
    }
}

namespace {

// A window with the box and another edit to hold the focus, shown and active.
struct Okno {
    QWidget okno;
    TFloatSpinEdit* e;
    QLineEdit* jinam;
    Okno(int desetin, double lo, double hi, double hodnota) {
        e = novyBox(QLocale::c(), &okno);
        e->MinValue = lo;
        e->MaxValue = hi;
        e->Decimals = desetin;
        e->setGeometry(10, 10, 140, 26);
        jinam = new QLineEdit(&okno);
        jinam->setGeometry(10, 50, 140, 26);
        okno.resize(200, 100);
        e->setStoredValue(hodnota);
    }
};

// The roads an assistive tool takes into a box: its text set whole or put over the box's,
// while another box has the focus, and set whole while the box has it (the entry then ends
// as the focus leaves).
enum class Nastroj { NastavBezFokusu, NahradBezFokusu, NastavSFokusem };

const char* jmeno(Nastroj n) {
    switch (n) {
        case Nastroj::NastavBezFokusu: return "nastavení bez fokusu";
        case Nastroj::NahradBezFokusu: return "nahrazení bez fokusu";
        case Nastroj::NastavSFokusem: return "nastavení s fokusem";
    }
    return "";
}

void nastroj(Okno& o, Nastroj n, const QString& text) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o.e);
    ASSERT_NE(a, nullptr);
    if (n == Nastroj::NastavSFokusem) {
        o.e->setFocus();
        a->setText(QAccessible::Value, text);
        QApplication::processEvents();
        o.jinam->setFocus();
        ztratFokus(o.e);
        return;
    }
    o.jinam->setFocus();
    ASSERT_FALSE(o.e->hasFocus());
    if (n == Nastroj::NastavBezFokusu) {
        a->setText(QAccessible::Value, text);
    } else {
        ASSERT_NE(a->editableTextInterface(), nullptr);
        a->editableTextInterface()->replaceText(0, int(o.e->text().size()), text);
    }
    QApplication::processEvents();
}

const Nastroj kNastroje[] = {Nastroj::NastavBezFokusu, Nastroj::NahradBezFokusu, Nastroj::NastavSFokusem};

}  // namespace

// A number with an exponent can be no typed text: by an assistive tool's road it is refused
// whole as typed and pasted it is, and the box keeps the value it held (a whole-number box
// never holds 25e-1 to be rounded to 2 when stored).
TEST(FloatSpin, AnExponentIsRefusedByEveryRoad) {
    const struct {
        int desetin;
        double lo, hi, hodnota;
        const char* text;
        const char* zbyde;
    } cases[] = {
        {0, 1, 1000, 4, "25e-1", "4"},          // whole millimetres
        {1, 0.1, 500, 3, "2555e-3", "3.0"},     // a one-decimal speed
        {0, 10, 1000, 150, "125e-1", "150"},    // a zoom in whole percent
        {-1, 0, 0, 7, "1e3", "7"},              // any decimals, no limits
        {1, 0, 100, 20, "2,5E1", "20.0"},
    };
    for (const Nastroj n : kNastroje) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(jmeno(n)) + " " + c.text);
            Okno o(c.desetin, c.lo, c.hi, c.hodnota);
            ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
            showRefusalNote(o.e, QString());
            nastroj(o, n, QString::fromLatin1(c.text));
            EXPECT_EQ(o.e->text(), QString::fromLatin1(c.zbyde));
            EXPECT_EQ(o.e->Value(), c.hodnota);
            EXPECT_EQ(lastRefusalNote(o.e), QStringLiteral("„%1“ není číslo: platí %2.").arg(QString::fromLatin1(c.text),
                                                                                            QString::fromLatin1(c.zbyde)));
        }
    }
    // Pasted, the same text is refused before it is put in.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Ctrl+V ") + c.text);
        Okno o(c.desetin, c.lo, c.hi, c.hodnota);
        ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
        o.e->setFocus();
        o.e->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.text));
        QTest::keyClick(o.e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(o.e->text(), QString::fromLatin1(c.zbyde));
        EXPECT_EQ(o.e->Value(), c.hodnota);
    }
}

// An assistive tool that empties a box empties it as keys do: the entry's end puts back the
// value the box held, and the box never reads as its lower limit. The program's own
// emptying (a file's blank field) stays empty.
TEST(FloatSpin, AnEmptyTextFromAnAssistiveToolGoesBackToTheValue) {
    for (const Nastroj n : kNastroje) {
        SCOPED_TRACE(jmeno(n));
        Okno o(0, 1, 1000, 4);
        ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
        nastroj(o, n, QString());
        EXPECT_EQ(o.e->text(), QStringLiteral("4"));
        EXPECT_EQ(o.e->Value(), 4.0);
    }
    // While the box has the focus the emptied entry lasts, and reads as the value held.
    Okno o(1, 0.1, 500, 2.5);
    ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
    o.e->setFocus();
    QAccessible::queryAccessibleInterface(o.e)->setText(QAccessible::Value, QString());
    QApplication::processEvents();
    EXPECT_EQ(o.e->text(), QString());
    EXPECT_EQ(o.e->Value(), 2.5);
    o.jinam->setFocus();
    ztratFokus(o.e);
    EXPECT_EQ(o.e->text(), QStringLiteral("2.5"));
    // The program's emptying is held.
    o.e->clear();
    o.jinam->setFocus();
    ztratFokus(o.e);
    EXPECT_EQ(o.e->text(), QString());
}

// A box the user cannot edit (disabled, read-only, or moved by its arrows only) takes no
// text by an assistive tool either: it keeps what it shows, and the program still sets it.
TEST(FloatSpin, ABoxThatTakesNoEditTakesNoAssistiveText) {
    enum Zamek { Vypnuty, JenKeCteni, JenSipky };
    const char* nazvy[] = {"vypnutý", "jen ke čtení", "jen šipky"};
    for (const Zamek z : {Vypnuty, JenKeCteni, JenSipky}) {
        for (const Nastroj n : {Nastroj::NastavBezFokusu, Nastroj::NahradBezFokusu}) {
            for (const char* text : {"-3", "7", "", "abc", "25e-1"}) {
                SCOPED_TRACE(std::string(nazvy[z]) + " " + jmeno(n) + " „" + text + "“");
                Okno o(1, -100, 100, 12.5);
                ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
                if (z == Vypnuty) o.e->setEnabled(false);
                if (z == JenKeCteni) o.e->setReadOnly(true);
                if (z == JenSipky) o.e->EditorEnabled = false;
                nastroj(o, n, QString::fromLatin1(text));
                EXPECT_EQ(o.e->text(), QStringLiteral("12.5"));
                EXPECT_EQ(o.e->Value(), 12.5);
                o.e->setValue(-3);
                EXPECT_EQ(o.e->text(), QStringLiteral("-3.0"));
                EXPECT_EQ(o.e->Value(), -3.0);
            }
        }
    }
}

// Delete edits as in any text box: it removes the character after the cursor, or the
// selection; it is refused only where Backspace is (a box moved by its arrows only).
TEST(FloatSpin, DeleteEditsAsInAnyTextBox) {
    const struct {
        int od, delka;  // the cursor (delka 0) or the selection
        const char* zbyde;
    } cases[] = {
        {0, 0, "25,5"}, {3, 0, "1255"}, {1, 2, "1,5"}, {0, 5, ""}, {5, 0, "125,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zbyde);
        Okno o(-1, 0, 0, 0);
        ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
        o.e->setFocus();
        o.e->setHeldText(QStringLiteral("125,5"));
        if (c.delka)
            o.e->setSelection(c.od, c.delka);
        else
            o.e->setCursorPosition(c.od);
        QSignalSpy beeps(o.e, &TFloatSpinEdit::beeped);
        showRefusalNote(o.e, QString());
        // The key's text is the DEL character, as X11 gives it.
        QTest::sendKeyEvent(QTest::KeyAction::Click, o.e, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
        EXPECT_EQ(o.e->text(), QString::fromLatin1(c.zbyde));
        EXPECT_EQ(beeps.count(), 0);
        EXPECT_EQ(lastRefusalNote(o.e), QString());
    }
    Okno o(-1, 0, 0, 3);
    ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
    o.e->EditorEnabled = false;
    o.e->setFocus();
    o.e->setCursorPosition(0);
    QSignalSpy beeps(o.e, &TFloatSpinEdit::beeped);
    QTest::sendKeyEvent(QTest::KeyAction::Click, o.e, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_EQ(o.e->text(), QStringLiteral("3"));
    EXPECT_EQ(beeps.count(), 1);
}

namespace {

// One edit of an assistive tool through the editable-text interface, on a box showing "12.5".
struct Uprava {
    const char* co;
    enum { Nahrad, Vloz, Smaz } druh;
    int od, po;  // the offsets (an insert: od only)
    const char* text;
};

void uprav(TFloatSpinEdit* e, const Uprava& u) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
    ASSERT_NE(a, nullptr);
    QAccessibleEditableTextInterface* et = a->editableTextInterface();
    ASSERT_NE(et, nullptr);
    const QString t = QString::fromUtf8(u.text);
    switch (u.druh) {
        case Uprava::Nahrad: et->replaceText(u.od, u.po, t); break;
        case Uprava::Vloz: et->insertText(u.od, t); break;
        case Uprava::Smaz: et->deleteText(u.od, u.po); break;
    }
    QApplication::processEvents();
}

}  // namespace

// An assistive tool's insert, delete or replace is the box's text with the change, read as a
// typed entry that ended: rounded, limited, an emptied or no-number text back to the value,
// each change said in the note. A box the user cannot edit keeps its text whatever the edit.
TEST(FloatSpin, AssistiveEditsOfPartOfTheTextFollowTheRule) {
    const struct {
        Uprava u;
        const char* zbyde;     // shown by the box that takes edits
        const char* poznamka;  // its note ("" : none)
    } cases[] = {
        {{"nahradí vše", Uprava::Nahrad, 0, 4, "-3"}, "-3", ""},
        {{"nahradí dvojku", Uprava::Nahrad, 1, 2, "7"}, "17.5", ""},
        {{"nahradí vše čárkou", Uprava::Nahrad, 0, 4, "40,5"}, "40.5", ""},
        {{"vloží na začátek", Uprava::Vloz, 0, 0, "9"}, "100.0",
         "Pole bere hodnoty od -100.0 do 100.0: 912.5 je uloženo jako 100.0."},
        {{"vloží na konec", Uprava::Vloz, 4, 4, "7"}, "12.6", "Pole bere nejvýše 1 desetinné místo: 12.57 je uloženo jako 12.6."},
        {{"smaže první", Uprava::Smaz, 0, 1, ""}, "2.5", ""},
        {{"smaže vše", Uprava::Smaz, 0, 4, ""}, "12.5", "„“ není číslo: platí 12.5."},
        {{"nahradí vše prázdným", Uprava::Nahrad, 0, 4, ""}, "12.5", "„“ není číslo: platí 12.5."},
        {{"nahradí vše exponentem", Uprava::Nahrad, 0, 4, "25e-1"}, "12.5", "„25e-1“ není číslo: platí 12.5."},
        {{"vloží písmeno", Uprava::Vloz, 2, 2, "x"}, "12.5", "„12x.5“ není číslo: platí 12.5."},
    };
    enum Zamek { Zadny, Vypnuty, JenKeCteni, JenSipky };
    const char* nazvy[] = {"upravitelný", "vypnutý", "jen ke čtení", "jen šipky"};
    for (const Zamek z : {Zadny, Vypnuty, JenKeCteni, JenSipky}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nazvy[z]) + ": " + c.u.co);
            Okno o(1, -100, 100, 12.5);
            ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
            if (z == Vypnuty) o.e->setEnabled(false);
            if (z == JenKeCteni) o.e->setReadOnly(true);
            if (z == JenSipky) o.e->EditorEnabled = false;
            o.jinam->setFocus();
            ASSERT_FALSE(o.e->hasFocus());
            showRefusalNote(o.e, QString());
            uprav(o.e, c.u);
            const QString ceka = z == Zadny ? QString::fromUtf8(c.zbyde) : QStringLiteral("12.5");
            EXPECT_EQ(o.e->text(), ceka);
            EXPECT_DOUBLE_EQ(o.e->Value(), ceka.toDouble());
            EXPECT_EQ(lastRefusalNote(o.e), z == Zadny ? QString::fromUtf8(c.poznamka) : QString());
        }
    }
}

// A number put over the box's text ends its entry at once as one set whole does: shown with
// the locale's separator, stored, and heard by who listens for the end of an entry.
TEST(FloatSpin, AReplacedNumberEndsItsEntryAsASetOne) {
    for (const Nastroj n : {Nastroj::NastavBezFokusu, Nastroj::NahradBezFokusu}) {
        SCOPED_TRACE(jmeno(n));
        Okno o(1, 0, 500, 3);
        ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
        // The focus leaving the box ends an entry of its own first.
        o.jinam->setFocus();
        QApplication::processEvents();
        QSignalSpy konec(o.e, &QLineEdit::editingFinished);
        nastroj(o, n, QStringLiteral("12,5"));
        if (konec.isEmpty()) konec.wait(5000);
        EXPECT_EQ(o.e->text(), QStringLiteral("12.5"));
        EXPECT_EQ(o.e->Value(), 12.5);
        EXPECT_EQ(konec.count(), 1);
    }
}

// What a screen reader reads of the box: an editable text named by its label, its text as the
// value, its characters where they are drawn; a box that takes no text reads as read-only.
TEST(FloatSpin, AssistiveToolsReadTheBoxAsAnEditableText) {
    Okno o(1, -100, 100, 12.5);
    auto* popisek = new QLabel(QStringLiteral("Ve směru &Y:"), &o.okno);
    popisek->setBuddy(o.e);
    popisek->setGeometry(10, 80, 100, 16);
    // The other box under the number box has a name of its own: without it, it would take the
    // caption of the box over it, and the two would be told apart by their order.
    o.jinam->setAccessibleName(QStringLiteral("Jiné pole"));
    ASSERT_TRUE(gui_test::ukazAktivni(o.okno));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o.e);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(o.e), a);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Ve směru Y:"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("12.5"));
    EXPECT_TRUE(a->state().editable);
    EXPECT_FALSE(a->state().readOnly);
    EXPECT_FALSE(a->state().disabled);

    QAccessibleTextInterface* t = a->textInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), 4);
    EXPECT_EQ(t->text(1, 3), QStringLiteral("2."));
    t->setSelection(0, 1, 3);
    EXPECT_EQ(o.e->selectedText(), QStringLiteral("2."));
    EXPECT_EQ(t->selectionCount(), 1);
    int od = -1, po = -1;
    t->selection(0, &od, &po);
    EXPECT_EQ(od, 1);
    EXPECT_EQ(po, 3);
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
    t->setCursorPosition(2);
    EXPECT_EQ(o.e->cursorPosition(), 2);
    EXPECT_EQ(t->cursorPosition(), 2);
    // Each character left of the next, inside the box, and found again at its left part.
    const QRect box(o.e->mapToGlobal(QPoint(0, 0)), o.e->size());
    int predchozi = box.left() - 1;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect r = t->characterRect(i);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TRUE(box.contains(r.center()));
        EXPECT_GT(r.left(), predchozi);
        predchozi = r.left();
        EXPECT_EQ(t->offsetAtPoint(QPoint(r.left() + r.width() / 4, r.center().y())), i);
    }
    EXPECT_TRUE(t->characterRect(4).isEmpty());

    o.e->setReadOnly(true);
    EXPECT_TRUE(a->state().readOnly);
    o.e->setReadOnly(false);
    o.e->EditorEnabled = false;
    EXPECT_TRUE(a->state().readOnly);
    o.e->EditorEnabled = true;
    o.e->setEnabled(false);
    EXPECT_TRUE(a->state().disabled);
}
