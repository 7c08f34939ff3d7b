// What a screen reader or an automation tool gets from the program's text controls: every
// question about the text is answered (none loops), and no control takes a tool's text
// while the user could not type it (disabled or read-only).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <csignal>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "platform/FloatSpin.h"
#include "platform/RecordGrid.h"
#include "window_activation.h"

namespace {

// A question that never returns fails the test program at once instead of holding CI until
// its time runs out.
const char* otazka = "";
void nedobehla(int) {
    const char zprava[] = "\nAn assistive query did not return: ";
    [[maybe_unused]] ssize_t a = write(2, zprava, sizeof zprava - 1);
    [[maybe_unused]] ssize_t b = write(2, otazka, strlen(otazka));
    _exit(1);
}

struct Hlidac {
    explicit Hlidac(const char* co) {
        otazka = co;
        std::signal(SIGALRM, nedobehla);
        alarm(20);
    }
    ~Hlidac() { alarm(0); }
};

const char* jmenoHranice(QAccessible::TextBoundaryType b) {
    switch (b) {
    case QAccessible::CharBoundary: return "znak";
    case QAccessible::WordBoundary: return "slovo";
    case QAccessible::SentenceBoundary: return "věta";
    case QAccessible::ParagraphBoundary: return "odstavec";
    case QAccessible::LineBoundary: return "řádek";
    case QAccessible::NoBoundary: return "celek";
    }
    return "?";
}

// Each control kind with its text set by the program.
struct Druh {
    const char* jmeno;
    std::function<QWidget*(QWidget* rodic, const QString& text)> udelej;
};

const std::vector<Druh>& druhy() {
    static const std::vector<Druh> d{
        {"řádek", [](QWidget* r, const QString& t) {
             auto* e = new QLineEdit(r);
             e->setText(t);
             return e;
         }},
        {"číslo", [](QWidget* r, const QString& t) {
             auto* e = new TFloatSpinEdit(r);
             e->setHeldText(t);
             return e;
         }},
        {"poznámka", [](QWidget* r, const QString& t) {
             auto* e = new QPlainTextEdit(r);
             e->setPlainText(t);
             return e;
         }},
    };
    return d;
}

}  // namespace

// Before, at and after any offset, for every kind of boundary, on texts that begin with no
// letter or digit (the word search of Qt's own looped for ever there) and on ordinary ones:
// each question returns, and what it answers is the part of the text it says it is.
TEST(AsistivniText, EveryBoundaryQuestionIsAnsweredInEveryTextControl) {
    const QStringList texty{QStringLiteral("-6"),   QStringLiteral(".02"),       QStringLiteral("-3,6"),
                            QStringLiteral(" 5"),   QStringLiteral("12"),        QStringLiteral("a-b"),
                            QString(),              QStringLiteral("-"),         QStringLiteral("1\u00a0234,5"),
                            QStringLiteral("Dva řádky.\n-7 dB"), QStringLiteral("😀-1")};
    const QAccessible::TextBoundaryType hranice[] = {QAccessible::CharBoundary,      QAccessible::WordBoundary,
                                                     QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                                     QAccessible::LineBoundary,     QAccessible::NoBoundary};
    QWidget okno;
    okno.resize(300, 200);
    for (const Druh& d : druhy()) {
        for (const QString& text : texty) {
            QWidget* w = d.udelej(&okno, text);
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            QAccessibleTextInterface* t = a->textInterface();
            ASSERT_NE(t, nullptr) << d.jmeno;
            const int n = int(text.size());
            ASSERT_EQ(t->characterCount(), n) << d.jmeno << " " << text.toStdString();
            // A memo holds a no-break space as a plain one.
            const QString drzi = t->text(0, n);
            ASSERT_EQ(drzi.size(), n);
            for (QAccessible::TextBoundaryType b : hranice) {
                for (int offset : {-1, 0, n / 2, n, n + 1}) {
                    for (int kam = -1; kam <= 1; ++kam) {
                        SCOPED_TRACE(QStringLiteral("%1, \"%2\", %3, posun %4, %5")
                                         .arg(QString::fromUtf8(d.jmeno), text, QString::fromUtf8(jmenoHranice(b)))
                                         .arg(offset)
                                         .arg(kam)
                                         .toStdString());
                        int od = -7, po = -7;
                        QString kus;
                        {
                            Hlidac h("textBefore/At/AfterOffset");
                            kus = kam < 0 ? t->textBeforeOffset(offset, b, &od, &po)
                                : kam == 0 ? t->textAtOffset(offset, b, &od, &po)
                                           : t->textAfterOffset(offset, b, &od, &po);
                        }
                        if (kus.isEmpty()) {
                            EXPECT_EQ(od, po);
                        } else {
                            ASSERT_GE(od, 0);
                            ASSERT_LE(po, n);
                            EXPECT_EQ(kus, drzi.mid(od, po - od));
                        }
                    }
                }
            }
            delete w;
        }
    }
}

// The answers a screen reader moving through "-3,6 dB" by words and characters needs: the
// pieces where they are, a character never cut in half.
TEST(AsistivniText, WordsAndCharactersOfANegativeNumber) {
    QWidget okno;
    auto* e = new TFloatSpinEdit(&okno);
    e->setHeldText(QStringLiteral("-3,6 dB"));
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(e)->textInterface();
    ASSERT_NE(t, nullptr);
    int od = -1, po = -1;
    Hlidac h("slova záporného čísla");
    EXPECT_EQ(t->textAtOffset(0, QAccessible::WordBoundary, &od, &po), QStringLiteral("-"));
    EXPECT_EQ(od, 0);
    EXPECT_EQ(po, 1);
    EXPECT_EQ(t->textAtOffset(2, QAccessible::WordBoundary, &od, &po), QStringLiteral("3,6"));
    EXPECT_EQ(od, 1);
    EXPECT_EQ(po, 4);
    EXPECT_EQ(t->textAfterOffset(2, QAccessible::WordBoundary, &od, &po), QStringLiteral(" "));
    EXPECT_EQ(t->textBeforeOffset(2, QAccessible::WordBoundary, &od, &po), QStringLiteral("-"));
    EXPECT_EQ(t->textAtOffset(7, QAccessible::WordBoundary, &od, &po), QStringLiteral("dB"));
    EXPECT_EQ(od, 5);
    EXPECT_EQ(t->textAtOffset(7, QAccessible::CharBoundary, &od, &po), QString());
    EXPECT_EQ(od, 7);
    EXPECT_EQ(t->textBeforeOffset(7, QAccessible::CharBoundary, &od, &po), QStringLiteral("B"));
    EXPECT_EQ(t->textAtOffset(3, QAccessible::NoBoundary, &od, &po), QStringLiteral("-3,6 dB"));
    EXPECT_EQ(t->textAtOffset(8, QAccessible::CharBoundary, &od, &po), QString());
    EXPECT_EQ(od, -1);

    auto* m = new QPlainTextEdit(&okno);
    m->setPlainText(QStringLiteral("😀a\nb"));
    t = QAccessible::queryAccessibleInterface(m)->textInterface();
    EXPECT_EQ(t->textAtOffset(0, QAccessible::CharBoundary, &od, &po), QStringLiteral("😀"));
    EXPECT_EQ(po, 2);
    EXPECT_EQ(t->textAtOffset(1, QAccessible::LineBoundary, &od, &po), QStringLiteral("😀a\n"));
    EXPECT_EQ(t->textAfterOffset(1, QAccessible::LineBoundary, &od, &po), QStringLiteral("b"));
}

// A date box (a spin box of Qt's) reads its text by the same answers.
TEST(AsistivniText, TheDateBoxAnswersToo) {
    QWidget okno;
    auto* d = new QDateEdit(QDate(2024, 3, 5), &okno);
    d->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(d);
    QAccessibleTextInterface* t = a->textInterface();
    ASSERT_NE(t, nullptr);
    int od = -1, po = -1;
    Hlidac h("datum");
    for (int b = QAccessible::CharBoundary; b <= QAccessible::NoBoundary; ++b)
        for (int o : {-1, 0, 3, 8, 9}) {
            t->textAtOffset(o, QAccessible::TextBoundaryType(b), &od, &po);
            t->textBeforeOffset(o, QAccessible::TextBoundaryType(b), &od, &po);
            t->textAfterOffset(o, QAccessible::TextBoundaryType(b), &od, &po);
        }
    EXPECT_EQ(t->textAtOffset(2, QAccessible::WordBoundary, &od, &po), QStringLiteral("5.3.2024"));
}
