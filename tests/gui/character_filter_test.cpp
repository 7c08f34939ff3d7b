// The character filter of text boxes: a character the field cannot keep never enters the
// box, whether typed, pasted or set, and a note names it at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "platform/CharacterFilter.h"
#include "platform/RecordGrid.h"

namespace {

// A field of seven-bit characters, as a simple stand-in for a code page.
bool sedmibitovy(char32_t c) { return c < 0x80; }

// Types `text` as key presses; a character beyond ASCII comes as a key event with its
// text, as a keyboard layout or an input method sends it.
void pis(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

struct Box {
    QLineEdit e;
    QStringList poznamky;  // the refused characters of each note, in order
    Box() {
        limitCharacters(&e, sedmibitovy, [this](const QString& r) {
            poznamky << r;
            return QStringLiteral("nelze: ") + r;
        });
        e.resize(200, 24);
        e.show();
        e.activateWindow();
        e.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&e));
    }
};

}  // namespace

TEST(CharacterFilter, KeepCharactersDropsEachRefusedCharacterAndNamesItOnce) {
    const struct {
        QString text, kept, refused;
    } pripady[] = {
        {QStringLiteral("Peña Œ"), QStringLiteral("Pea "), QStringLiteral("ñŒ")},
        {QStringLiteral("ñañ"), QStringLiteral("a"), QStringLiteral("ñ")},
        // A character outside the basic plane is one character, not two halves.
        {QStringLiteral("a😀b"), QStringLiteral("ab"), QStringLiteral("😀")},
        // Half of a pair is no character: it is named as the mark a box draws for it.
        {QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDE00), QStringLiteral("ab"),
         QString(QChar(0xFFFD))},
        {QStringLiteral("abc"), QStringLiteral("abc"), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto& p : pripady) {
        QString refused;
        EXPECT_EQ(keepCharacters(p.text, sedmibitovy, &refused), p.kept) << p.text.toStdString();
        EXPECT_EQ(refused, p.refused) << p.text.toStdString();
    }
}

// Typed: the refused character does not appear, the cursor stays where it was, and the
// note names the character at once.
TEST(CharacterFilter, TypedCharacterIsRefusedWithANote) {
    Box b;
    pis(&b.e, QStringLiteral("Peñ"));
    EXPECT_EQ(b.e.text(), QStringLiteral("Pe"));
    ASSERT_EQ(b.poznamky, QStringList{QStringLiteral("ñ")});
    EXPECT_EQ(lastRefusalNote(&b.e), QStringLiteral("nelze: ñ"));
    pis(&b.e, QStringLiteral("a Œ"));
    EXPECT_EQ(b.e.text(), QStringLiteral("Pea "));
    EXPECT_EQ(b.poznamky, (QStringList{QStringLiteral("ñ"), QStringLiteral("Œ")}));
    EXPECT_EQ(lastRefusalNote(&b.e), QStringLiteral("nelze: Œ"));

    // In the middle of the text: the cursor stays between the characters it was between.
    b.e.setCursorPosition(2);
    pis(&b.e, QStringLiteral("ñx"));
    EXPECT_EQ(b.e.text(), QStringLiteral("Pexa "));
    EXPECT_EQ(b.e.cursorPosition(), 3);
}

// Pasted or set by the program (or an assistive tool, which sets the text): the box keeps
// the characters it can, so it never shows what the field would lose.
TEST(CharacterFilter, PastedAndSetTextsKeepOnlyWhatTheFieldHolds) {
    Box b;
    QApplication::clipboard()->setText(QStringLiteral("x😀yŒz"));
    b.e.paste();
    EXPECT_EQ(b.e.text(), QStringLiteral("xyz"));
    EXPECT_EQ(b.poznamky, QStringList{QStringLiteral("😀Œ")});

    b.e.setText(QStringLiteral("Peña Œ"));
    EXPECT_EQ(b.e.text(), QStringLiteral("Pea "));
    b.e.selectAll();
    b.e.insert(QStringLiteral("ÿ1"));
    EXPECT_EQ(b.e.text(), QStringLiteral("1"));

    // A value read from a file is shown as it is; the filter is still there for the user.
    setTextAsIs(&b.e, QStringLiteral("ñ"));
    EXPECT_EQ(b.e.text(), QStringLiteral("ñ"));
    b.e.setText(QStringLiteral("ñx"));
    EXPECT_EQ(b.e.text(), QStringLiteral("x"));
}

// A grid's text column: its cell editor filters as a box does, and a cell set through the
// table (as an assistive tool or a paste into the table sets it) keeps the same characters.
TEST(CharacterFilter, GridTextColumnKeepsOnlyWhatTheFieldHolds) {
    QStringList cells{QStringLiteral("a"), QStringLiteral("b")};
    RecordGrid g({RecordColumn::text(QStringLiteral("Jen ASCII"), 0.4, 10)
                      .keeping(sedmibitovy, [](const QString& r) { return QStringLiteral("nelze: ") + r; }),
                  RecordColumn::text(QStringLiteral("Cokoli"), 0.4, 10)},
                 true);
    g.table()->rows = [] { return 1; };
    g.table()->cell = [&](int, int c) { return cells[c]; };
    g.table()->setCell = [&](int, int c, const QString& t) { cells[c] = t; };
    g.table()->refresh();
    g.resize(300, 120);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    EXPECT_TRUE(g.model()->setData(g.model()->index(0, 0), QStringLiteral("Peña Œ"), Qt::EditRole));
    EXPECT_EQ(cells[0], QStringLiteral("Pea "));
    EXPECT_TRUE(g.model()->setData(g.model()->index(0, 1), QStringLiteral("Peña Œ"), Qt::EditRole));
    EXPECT_EQ(cells[1], QStringLiteral("Peña Œ"));

    const QModelIndex i = g.model()->index(0, 0);
    g.setCurrentIndex(i);
    g.edit(i);
    QApplication::processEvents();
    QLineEdit* e = nullptr;
    for (QLineEdit* k : g.viewport()->findChildren<QLineEdit*>())
        if (k->isVisible()) e = k;
    ASSERT_NE(e, nullptr);
    e->selectAll();
    pis(e, QStringLiteral("Œx"));
    EXPECT_EQ(e->text(), QStringLiteral("x"));
    EXPECT_EQ(lastRefusalNote(e), QStringLiteral("nelze: Œ"));
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cells[0], QStringLiteral("x"));
}

// Near the box's maximum length the refused characters go first and the length is cut
// after: a refused character never pushes out a valid one, whichever road the text takes.
TEST(CharacterFilter, TheMaximumLengthCutsAfterTheRefusedCharactersWentOut) {
    const struct {
        const char* cesta;
        QString pred;       // the box's text, the cursor at its end
        QString vkladano;
        QString zbyde;
    } pripady[] = {
        {"vložení", QStringLiteral("abcdefghi"), QStringLiteral("Œjk"), QStringLiteral("abcdefghij")},
        {"vložení", QStringLiteral("abcdefgh"), QStringLiteral("ñjkl"), QStringLiteral("abcdefghjk")},
        {"vložení", QStringLiteral("abcdefghij"), QStringLiteral("Œk"), QStringLiteral("abcdefghij")},
        {"nastavení", QString(), QStringLiteral("Œ0123456789x"), QStringLiteral("0123456789")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.vkladano.toStdString());
        QLineEdit e;
        e.setMaxLength(10);
        limitCharacters(&e, sedmibitovy, [](const QString& r) { return QStringLiteral("nelze: ") + r; });
        e.resize(200, 24);
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        if (QString::fromLatin1(p.cesta) == QLatin1String("nastavení")) {
            e.setText(p.vkladano);
        } else {
            e.setText(p.pred);
            e.end(false);
            QApplication::clipboard()->setText(p.vkladano);
            e.paste();
        }
        EXPECT_EQ(e.text(), p.zbyde);
        // Typing at the full length takes nothing more.
        e.end(false);
        pis(&e, QStringLiteral("z"));
        EXPECT_EQ(e.text(), p.zbyde);
    }
}

// A failing comparison of a box's text shows the text in the GUI test programs too.
TEST(TestPrinter, BoxTextsPrintAsTheirCharacters) {
    QLineEdit e;
    e.setText(QStringLiteral("Žofie Řeháková"));
    EXPECT_EQ(::testing::PrintToString(e.text()), "\"Žofie Řeháková\"");
}

// A box that takes any character keeps its maximum length in whole characters: one outside
// the basic plane is two code units but one character, taken whole or not at all, also
// where the text goes in before the cursor; half of a pair is never taken.
TEST(CharacterFilter, TheMaximumLengthCountsWholeCharacters) {
    const QString s = QStringLiteral("😀");
    const struct {
        const char* cesta;
        QString pred;
        int kurzor;
        QString vkladano;
        QString zbyde;
    } pripady[] = {
        {"vložení", QStringLiteral("123456789"), 9, s, QStringLiteral("123456789😀")},
        {"vložení", QStringLiteral("1234567890"), 10, s, QStringLiteral("1234567890")},
        {"vložení", QStringLiteral("12345678"), 8, s + s + s, QStringLiteral("12345678😀😀")},
        {"vložení", QStringLiteral("abcdefghi"), 4, s + s, QStringLiteral("abcd😀efghi")},
        {"vložení", QStringLiteral("abc"), 3, QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y"), QStringLiteral("abcxy")},
        {"klávesa", QStringLiteral("123456789"), 9, s, QStringLiteral("123456789😀")},
        {"klávesa", QStringLiteral("1234567890"), 10, s, QStringLiteral("1234567890")},
        {"nastavení", QString(), 0, s.repeated(11), s.repeated(10)},
        {"nastavení", QString(), 0, QStringLiteral("123456789😀x"), QStringLiteral("123456789😀")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.vkladano.toStdString());
        QLineEdit e;
        e.setMaxLength(10);
        keepWholeCharacters(&e);
        e.resize(200, 24);
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        const QString cesta = QString::fromUtf8(p.cesta);
        if (cesta == QStringLiteral("nastavení")) {
            e.setText(p.vkladano);
        } else {
            e.setText(p.pred);
            e.setCursorPosition(p.kurzor);
            if (cesta == QStringLiteral("vložení")) {
                QApplication::clipboard()->setText(p.vkladano);
                e.paste();
            } else {
                QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_unknown, p.vkladano, Qt::NoModifier);
            }
        }
        EXPECT_EQ(e.text(), p.zbyde);
    }
}
