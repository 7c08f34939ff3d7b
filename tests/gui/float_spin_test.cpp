// The float spin edit: limits, steps, typed and pasted text, the arrows' auto-repeat.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/FloatSpin.h"

namespace {

struct Edit {
    TFloatSpinEdit e;
    explicit Edit(double min = 0, double max = 0, double inc = 0) {
        e.setNumberLocale(QLocale::c());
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
    QTest::keyClicks(&t.e, QStringLiteral("1a2,5x"));
    // '.' is the separator of the C locale; ',' and letters are refused.
    EXPECT_EQ(t.e.text(), QStringLiteral("125"));
    EXPECT_EQ(beeps.count(), 3);
    QTest::keyClicks(&t.e, QStringLiteral(".5"));
    EXPECT_EQ(t.e.text(), QStringLiteral("125.5"));
    QTest::keyClick(&t.e, Qt::Key_Backspace);
    EXPECT_EQ(t.e.text(), QStringLiteral("125."));
}

TEST(FloatSpin, AllowedCharacters) {
    Edit t;
    const struct {
        char16_t c;
        bool volny;     // EditorEnabled
        bool zamceny;   // EditorEnabled false
    } cases[] = {
        {u'+', true, false}, {u'-', true, false}, {u'0', true, false}, {u'9', true, false},
        {u'.', true, false}, {u',', false, false}, {u'a', false, false}, {u' ', false, false},
        {u'ř', false, false}, {13, false, false},   // carriage return never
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

TEST(FloatSpin, DecimalSeparatorOfTheLocale) {
    Edit t(0, 0, 0.5);
    t.e.setNumberLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    t.e.setValue(2.5);
    EXPECT_EQ(t.e.text(), QStringLiteral("2,5"));
    t.e.StepUp();
    EXPECT_EQ(t.e.text(), QStringLiteral("3"));
    t.e.setText(QStringLiteral("1,25"));
    EXPECT_DOUBLE_EQ(t.e.Value(), 1.25);
    EXPECT_TRUE(t.e.CharAllowed(QChar(u',')));
    EXPECT_FALSE(t.e.CharAllowed(QChar(u'.')));
    // No group separators in either direction.
    t.e.setValue(12345.5);
    EXPECT_EQ(t.e.text(), QStringLiteral("12345,5"));
}

TEST(FloatSpin, TextThatIsNotANumberReadsAsTheMinimum) {
    Edit t(5, 10, 1);
    for (const char* s : {"abc", "", "-", "1.2.3", "+-1", "1e"}) {
        t.e.setText(QString::fromLatin1(s));
        EXPECT_EQ(t.e.Value(), 5.0) << s;
        // The text itself stays as typed.
        EXPECT_EQ(t.e.text(), QString::fromLatin1(s));
    }
    // A step from a non-number starts at the minimum: 5 + 1.
    t.e.setText(QStringLiteral("x"));
    t.e.StepUp();
    EXPECT_EQ(t.e.text(), QStringLiteral("6"));
}

TEST(FloatSpin, PastedNonNumberIsKeptAndReadsAsMinimum) {
    Edit t(5, 10, 1);
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    t.e.selectAll();
    QTest::keyClick(&t.e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.e.text(), QStringLiteral("abc"));
    EXPECT_EQ(t.e.Value(), 5.0);
}

TEST(FloatSpin, ValueAboveTheLimitIsReplacedWhenLeaving) {
    Edit t(0, 100, 1);
    t.e.setText(QStringLiteral("150"));
    EXPECT_EQ(t.e.text(), QStringLiteral("150"));
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("100"));
    t.e.setText(QStringLiteral("-3"));
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("0"));
    // A value within the limits is left as typed.
    t.e.setText(QStringLiteral("007.50"));
    ztratFokus(&t.e);
    EXPECT_EQ(t.e.text(), QStringLiteral("007.50"));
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
