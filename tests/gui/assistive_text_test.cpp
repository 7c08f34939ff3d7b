// What a screen reader or an automation tool gets from the program's text controls: every
// question about the text is answered (none loops), and no control takes a tool's text
// while the user could not type it (disabled or read-only).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QTabWidget>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <csignal>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "platform/Accessibility.h"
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
            // Counted in characters, as tools count them ("😀-1" is three).
            const int n = int(text.toUcs4().size());
            ASSERT_EQ(t->characterCount(), n) << d.jmeno << " " << text.toStdString();
            // A memo holds a no-break space as a plain one.
            const QString drzi = t->text(0, n);
            ASSERT_EQ(drzi.size(), text.size());
            const QList<uint> znaky = drzi.toUcs4();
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
                            EXPECT_EQ(kus, QString::fromUcs4(reinterpret_cast<const char32_t*>(znaky.constData()) + od, po - od));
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
    EXPECT_EQ(po, 1);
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

namespace {

// One editable control of each kind the program has, made enabled with a text, and how to
// read what it holds (for a record box: also the row it stores into).
struct Ovladac {
    const char* jmeno;
    QWidget* widget = nullptr;   // what is disabled or made read-only
    QObject* cil = nullptr;      // whose interface the tool talks to (the widget, or null for a cell)
    std::function<QAccessibleInterface*()> rozhrani;
    std::function<QString()> drzi;
    std::function<void(bool)> jenCteni;  // read-only on or off
};

struct Sada {
    QWidget okno;
    TRecordTable tabulka{1, {{QStringLiteral("A")}}};
    std::vector<Ovladac> o;
    QTableWidget* tw = nullptr;
    RecordGrid* rg = nullptr;
    QStringList bunky{QStringLiteral("5"), QStringLiteral("text")};

    Sada() {
        okno.resize(600, 400);
        tabulka.nastavRadky({{QVariant(QStringLiteral("7"))}});
        auto* le = new QLineEdit(QStringLiteral("7"), &okno);
        pridej("řádek", le, [le] { return le->text(); }, [le](bool r) { le->setReadOnly(r); });
        auto* n = new TFloatSpinEdit(&okno);
        n->Decimals = 1;
        n->setValue(7);
        pridej("číslo", n, [n] { return n->text(); }, [n](bool r) { n->setReadOnly(r); });
        auto* m = new QPlainTextEdit(QStringLiteral("7"), &okno);
        pridej("poznámka", m, [m] { return m->toPlainText(); }, [m](bool r) { m->setReadOnly(r); });
        auto* de = new TDBEdit(&tabulka, 0, &okno);
        pridej("pole záznamu", de, [this, de] { return de->text() + QStringLiteral("|") + tabulka.hodnota(0).toString(); },
               [de](bool r) { de->setReadOnly(r); });
        auto* dm = new TDBMemo(&tabulka, 0, &okno);
        dm->move(0, 100);
        pridej("poznámka záznamu", dm,
               [this, dm] { return dm->toPlainText() + QStringLiteral("|") + tabulka.hodnota(0).toString(); },
               [dm](bool r) { dm->setReadOnly(r); });
        auto* cb = new QComboBox(&okno);
        cb->setEditable(true);
        cb->setEditText(QStringLiteral("7"));
        o.push_back({"seznam s textem", cb, cb->lineEdit(), [cb] { return QAccessible::queryAccessibleInterface(cb->lineEdit()); },
                     [cb] { return cb->currentText(); }, [cb](bool r) { cb->lineEdit()->setReadOnly(r); }});

        tw = new QTableWidget(1, 1, &okno);
        tw->move(0, 200);
        tw->setItem(0, 0, new QTableWidgetItem(QStringLiteral("7")));
        o.push_back({"buňka tabulky", tw, nullptr,
                     [this] { return QAccessible::queryAccessibleInterface(tw)->tableInterface()->cellAt(0, 0); },
                     [this] { return tw->item(0, 0)->text(); },
                     [this](bool r) {
                         tw->setEditTriggers(r ? QAbstractItemView::NoEditTriggers : QAbstractItemView::DoubleClicked);
                     }});

        rg = new RecordGrid({RecordColumn::number(QStringLiteral("N"), 0.5, 0, 100, 1, 1),
                             RecordColumn::text(QStringLiteral("T"), 0.5, 10)},
                            true, &okno);
        rg->move(300, 200);
        rg->table()->rows = [] { return 1; };
        rg->table()->cell = [this](int, int c) { return bunky[c]; };
        rg->table()->setCell = [this](int, int c, const QString& t) { bunky[c] = t; };
        rg->refresh();
        for (int c : {0, 1})
            o.push_back({c == 0 ? "číselná buňka mřížky" : "textová buňka mřížky", rg, nullptr,
                         [this, c] { return QAccessible::queryAccessibleInterface(rg)->tableInterface()->cellAt(0, c); },
                         [this, c] { return bunky[c]; },
                         [this](bool r) {
                             rg->setEditTriggers(r ? QAbstractItemView::NoEditTriggers : QAbstractItemView::DoubleClicked);
                         }});
    }

    void pridej(const char* jmeno, QWidget* w, std::function<QString()> drzi, std::function<void(bool)> jc) {
        o.push_back({jmeno, w, w, [w] { return QAccessible::queryAccessibleInterface(w); }, std::move(drzi), std::move(jc)});
    }
};

enum class Cesta { Nastav, NastavJmeno, Vloz, Smaz, Nahrad, Hodnota };

const char* jmenoCesty(Cesta c) {
    switch (c) {
    case Cesta::Nastav: return "nastavení hodnoty";
    case Cesta::NastavJmeno: return "nastavení jména buňky";
    case Cesta::Vloz: return "vložení";
    case Cesta::Smaz: return "smazání";
    case Cesta::Nahrad: return "nahrazení";
    case Cesta::Hodnota: return "číselná hodnota";
    }
    return "?";
}

// Sends "8" (or the value 8) by road `c`; false when the interface has no such road.
bool posli(QAccessibleInterface* a, Cesta c) {
    switch (c) {
    case Cesta::Nastav: a->setText(QAccessible::Value, QStringLiteral("8")); return true;
    case Cesta::NastavJmeno:
        if (a->role() != QAccessible::Cell) return false;
        a->setText(QAccessible::Name, QStringLiteral("8"));
        return true;
    case Cesta::Vloz:
        if (!a->editableTextInterface()) return false;
        a->editableTextInterface()->insertText(0, QStringLiteral("8"));
        return true;
    case Cesta::Smaz:
        if (!a->editableTextInterface()) return false;
        a->editableTextInterface()->deleteText(0, 1);
        return true;
    case Cesta::Nahrad:
        if (!a->editableTextInterface()) return false;
        a->editableTextInterface()->replaceText(0, 1, QStringLiteral("8"));
        return true;
    case Cesta::Hodnota:
        if (!a->valueInterface()) return false;
        a->valueInterface()->setCurrentValue(8.0);
        return true;
    }
    return false;
}

}  // namespace

// No control takes a tool's text while disabled or read-only, by any road: line edits, the
// number box, memos, the record boxes and memo, an editable list's text, and grid cells of
// both kinds. The state says so beforehand (read-only). An enabled one takes it.
TEST(AsistivniText, NoControlTakesTextWhileDisabledOrReadOnly) {
    const Cesta cesty[] = {Cesta::Nastav, Cesta::NastavJmeno, Cesta::Vloz, Cesta::Smaz, Cesta::Nahrad, Cesta::Hodnota};
    for (int stav = 0; stav < 3; ++stav) {  // disabled, read-only, enabled
        for (size_t k = 0; k < Sada().o.size(); ++k) {
            for (Cesta c : cesty) {
                Sada s;
                ASSERT_TRUE(gui_test::ukazAktivni(s.okno));
                Ovladac& o = s.o[k];
                SCOPED_TRACE(std::string(o.jmeno) + ", " + jmenoCesty(c) + ", " +
                             (stav == 0 ? "zakázaný" : stav == 1 ? "jen pro čtení" : "povolený"));
                if (stav == 0) o.widget->setEnabled(false);
                if (stav == 1) o.jenCteni(true);
                QAccessibleInterface* a = o.rozhrani();
                ASSERT_NE(a, nullptr);
                const QString pred = o.drzi();
                if (!posli(a, c)) continue;
                QApplication::processEvents();
                if (stav < 2) {
                    EXPECT_EQ(o.drzi(), pred);
                    EXPECT_TRUE(a->state().readOnly);
                } else {
                    EXPECT_NE(o.drzi(), pred);
                    EXPECT_FALSE(a->state().readOnly);
                }
            }
        }
    }
}

// A cell takes a tool's text as its editor takes the user's: the number cell rounds to its
// decimals and refuses what is no number; the text cell keeps the first characters that fit.
TEST(AsistivniText, ACellTakesTextByItsEditorsRule) {
    Sada s;
    ASSERT_TRUE(gui_test::ukazAktivni(s.okno));
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(s.rg)->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 1);
    EXPECT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->columnDescription(1), QStringLiteral("T"));
    QAccessibleInterface* n = t->cellAt(0, 0);
    QAccessibleInterface* x = t->cellAt(0, 1);
    EXPECT_EQ(n->text(QAccessible::Name), QStringLiteral("5"));
    n->setText(QAccessible::Value, QStringLiteral("25e-1"));
    EXPECT_EQ(s.bunky[0], QStringLiteral("5"));
    n->setText(QAccessible::Value, QStringLiteral("2,55"));
    EXPECT_TRUE(s.bunky[0] == QStringLiteral("2,6") || s.bunky[0] == QStringLiteral("2.6")) << s.bunky[0].toStdString();
    x->setText(QAccessible::Value, QStringLiteral("12345678901"));
    EXPECT_EQ(s.bunky[1], QStringLiteral("1234567890"));
    x->setText(QAccessible::Value, QStringLiteral("nový"));
    EXPECT_EQ(s.bunky[1], QStringLiteral("nový"));
}

// The number box reads as a spin box reads: its value, limits and step, and a value a tool
// sets is taken by the box's rule (rounded to its decimals, brought within its limits); its
// arrows are named.
TEST(AsistivniText, TheNumberBoxHasAValueAndNamedArrows) {
    QWidget okno;
    auto* n = new TFloatSpinEdit(&okno);
    n->MinValue = -10;
    n->MaxValue = 10;
    n->Increment = 0.5;
    n->Decimals = 1;
    n->setValue(2);
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(n);
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toDouble(), 2.0);
    EXPECT_EQ(v->minimumValue().toDouble(), -10.0);
    EXPECT_EQ(v->maximumValue().toDouble(), 10.0);
    EXPECT_EQ(v->minimumStepSize().toDouble(), 0.5);
    v->setCurrentValue(2.26);
    EXPECT_DOUBLE_EQ(n->Value(), 2.3);
    v->setCurrentValue(40.0);
    EXPECT_DOUBLE_EQ(n->Value(), 10.0);
    n->setEnabled(false);
    v->setCurrentValue(3.0);
    EXPECT_DOUBLE_EQ(n->Value(), 10.0);
    n->setEnabled(true);
    n->MaxValue = n->MinValue;  // no limits
    EXPECT_FALSE(v->maximumValue().isValid());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(n->Button()->upButton())->text(QAccessible::Name),
              QStringLiteral("Zvýšit"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(n->Button()->downButton())->text(QAccessible::Name),
              QStringLiteral("Snížit"));
}

// A box is named by its label: the one before it on its row, or the one over it (also over an
// indented box), never a sign beside it or the title of its group; a second box of the row or
// a column under one label has the same caption (a list has it as its description, being
// named by its item);
// a check box without a text by the label after it.
TEST(AsistivniText, BoxesAreNamedByTheirLabels) {
    QWidget okno;
    okno.resize(700, 400);
    auto* skupina = new QGroupBox(QStringLiteral("Hlavička"), &okno);
    skupina->setGeometry(0, 0, 700, 400);
    auto popisek = [&](const char* t, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(t), skupina);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    auto box = [&](QWidget* w, int x, int y) {
        w->setParent(skupina);
        w->setGeometry(x, y, 80, 22);
        return w;
    };
    auto* zaskrtnuti = new QCheckBox(skupina);
    zaskrtnuti->setGeometry(0, 28, 16, 20);
    popisek("Povolená změna amplitudy:", 20, 30);
    popisek("±", 200, 30);
    QWidget* amplituda = box(new TFloatSpinEdit, 220, 28);
    QWidget* jednotka = box(new QComboBox, 310, 28);
    static_cast<QComboBox*>(jednotka)->addItems({QStringLiteral("dB"), QStringLiteral("%")});
    popisek("Výchozí zoom:", 10, 80);
    QWidget* zoom = box(new TFloatSpinEdit, 40, 100);
    popisek("Směna:", 400, 80);
    QWidget* smena1 = box(new QLineEdit, 480, 78);
    QWidget* smena2 = box(new QLineEdit, 480, 104);
    QWidget* bezPopisku = box(new QLineEdit, 10, 300);
    QWidget* memo = box(new QPlainTextEdit, 300, 200);
    popisek("Poznámka:", 300, 180);
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    auto jmeno = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(jmeno(amplituda), QStringLiteral("Povolená změna amplitudy:"));
    // A list is named by its item, as Qt's own names it; the caption it shares is its description.
    EXPECT_EQ(jmeno(jednotka), QStringLiteral("dB"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(jednotka)->text(QAccessible::Description),
              QStringLiteral("Povolená změna amplitudy:"));
    // A check box without a text is named by the label after it, which still names the box.
    EXPECT_EQ(jmeno(zaskrtnuti), QStringLiteral("Povolená změna amplitudy:"));
    EXPECT_EQ(jmeno(zoom), QStringLiteral("Výchozí zoom:"));
    // Two boxes under one label that nothing else tells apart: counted.
    EXPECT_EQ(jmeno(smena1), QStringLiteral("Směna: pole 1 z 2"));
    EXPECT_EQ(jmeno(smena2), QStringLiteral("Směna: pole 2 z 2"));
    EXPECT_EQ(jmeno(memo), QStringLiteral("Poznámka:"));
    EXPECT_EQ(jmeno(bezPopisku), QString());
    // The label is the box's buddy: its shortcut moves to the box.
    QLabel* l = labelFor(zoom);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->buddy(), zoom);
}

TEST(AsistivniText, ABoxOnAPageNotShownIsNamedByItsOwnLabelOnceShown) {
    QTabWidget okno;
    okno.resize(500, 300);
    auto* prvni = new QWidget;
    auto* druha = new QWidget;
    okno.addTab(prvni, QStringLiteral("Ovládání"));
    okno.addTab(druha, QStringLiteral("Zobrazení"));
    // A heading of the first page, with no box beside it.
    auto* l1 = new QLabel(QStringLiteral("Klávesnice"), prvni);
    l1->move(10, 40);
    l1->adjustSize();
    auto* l2 = new QLabel(QStringLiteral("Rychlost:"), druha);
    l2->move(10, 40);
    l2->adjustSize();
    auto* box2 = new TFloatSpinEdit(druha);
    box2->setGeometry(120, 38, 80, 22);
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    auto jmeno = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    // Asked while its page is not shown, the box has no name yet: the heading of the page
    // shown, which stands where its label will, is not tied to it.
    EXPECT_EQ(jmeno(box2), QString());
    EXPECT_EQ(l1->buddy(), nullptr);
    okno.setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(jmeno(box2), QStringLiteral("Rychlost:"));
    EXPECT_EQ(l2->buddy(), box2);
}

TEST(AsistivniText, GridsListsAndPageControlsAreNamedByWhatStandsForThem) {
    QWidget okno;
    okno.setWindowTitle(QStringLiteral("Úprava DAC křivky"));
    okno.resize(800, 500);
    // A label with a value beside it names the value, not the grid under them.
    auto* l = new QLabel(QStringLiteral("Číslo originální DAC křivky:"), &okno);
    l->move(20, 10);
    l->adjustSize();
    auto* hodnota = new QLabel(QStringLiteral("3"), &okno);
    hodnota->move(l->geometry().right() + 8, 10);
    auto* mrizka = new QTableWidget(3, 2, &okno);
    mrizka->setGeometry(20, 40, 200, 150);
    // A label over a list names it.
    auto* nad = new QLabel(QStringLiteral("Soubory PVZ:"), &okno);
    nad->move(260, 10);
    nad->adjustSize();
    auto* seznam = new QListWidget(&okno);
    seznam->setGeometry(260, 30, 150, 100);
    // A list in a group: the group's title.
    auto* skupina = new QGroupBox(QStringLiteral("Takty"), &okno);
    skupina->setGeometry(450, 0, 300, 200);
    auto* vSkupine = new QListWidget(skupina);
    vSkupine->setGeometry(10, 30, 150, 100);
    // A page control and a grid filling one of its pages: the window's title, the page's caption.
    auto* stranky = new QTabWidget(&okno);
    stranky->setGeometry(20, 220, 700, 250);
    auto* strana = new QWidget;
    stranky->addTab(strana, QStringLiteral("&Souhrn"));
    auto* vStrane = new QTableWidget(2, 2, strana);
    vStrane->setGeometry(0, 0, 300, 150);
    // A value beside a box and a value after a caption are no names.
    auto* procenta = new QLabel(QStringLiteral("0%"), &okno);
    procenta->move(240, 160);
    procenta->adjustSize();
    auto* velikost = new TFloatSpinEdit(&okno);
    velikost->setGeometry(270, 158, 80, 22);
    auto* meritko = new QLabel(QStringLiteral("Měřítko:  0,"), &okno);
    meritko->move(450, 215);
    meritko->adjustSize();
    auto* cislice = new QLineEdit(&okno);
    cislice->setGeometry(meritko->geometry().right() + 4, 213, 60, 22);
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    auto jmeno = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(jmeno(mrizka), QStringLiteral("Úprava DAC křivky"));
    EXPECT_EQ(jmeno(seznam), QStringLiteral("Soubory PVZ:"));
    EXPECT_EQ(nad->buddy(), seznam);
    EXPECT_EQ(jmeno(vSkupine), QStringLiteral("Takty"));
    EXPECT_EQ(jmeno(stranky), QStringLiteral("Úprava DAC křivky"));
    EXPECT_EQ(jmeno(vStrane), QStringLiteral("Souhrn"));
    EXPECT_EQ(jmeno(velikost), QString());
    EXPECT_EQ(jmeno(cislice), QStringLiteral("Měřítko:"));
    EXPECT_EQ(meritko->buddy(), cislice);
}

namespace {

// What a tool reads of a control through whichever interface answers for it.
struct Cteni {
    QAccessible::Role role = QAccessible::NoRole;
    QString name, value, description;
    QAccessible::State state;
    QStringList labels;  // the names of what labels it
    QList<int> children;  // their roles
    bool text = false, editable = false, hodnota = false;
    int count = -1, cursor = -1;
    QString whole;
    QList<QRect> rects;
    QVariant current, minimum, maximum;
};

Cteni precti(QAccessibleInterface* a) {
    Cteni c;
    c.role = a->role();
    c.name = a->text(QAccessible::Name);
    c.value = a->text(QAccessible::Value);
    c.description = a->text(QAccessible::Description);
    c.state = a->state();
    for (const auto& r : a->relations(QAccessible::Label)) c.labels << r.first->text(QAccessible::Name);
    for (int i = 0; i < a->childCount(); ++i) c.children << int(a->child(i)->role());
    c.editable = a->editableTextInterface() != nullptr;
    if (QAccessibleTextInterface* t = a->textInterface()) {
        c.text = true;
        c.count = t->characterCount();
        c.whole = t->text(0, c.count);
        c.cursor = t->cursorPosition();
        for (int i = 0; i < c.count; ++i) c.rects << t->characterRect(i);
    }
    if (QAccessibleValueInterface* v = a->valueInterface()) {
        c.hodnota = true;
        c.current = v->currentValue();
        c.minimum = v->minimumValue();
        c.maximum = v->maximumValue();
    }
    return c;
}

// Control `w` read through Qt's own interface: made while the program's factory is away,
// and dropped again, so the program's interface answers for it afterwards.
Cteni qtuv(QWidget* w) {
    QAccessible::removeFactory(accessibilityFactory());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    Cteni c = precti(a);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(a));
    QAccessible::installFactory(accessibilityFactory());
    return c;
}

}  // namespace

// Each kind of text control whose interface the program takes over reads, side by side with
// Qt's own for the same control, as Qt's does: the same role, name (its label), value, label
// relation, children, states, text, cursor and character places, and every interface Qt's
// has (the date box: an editable text and a value interface as Qt gives a spin box).
TEST(AsistivniText, EachTextControlReadsAsQtsOwnInterfaceDoes) {
    QWidget okno;
    okno.resize(520, 330);
    struct Druh_ {
        const char* popisek;
        QWidget* w;
    };
    auto* radek = new QLineEdit(QStringLiteral("abc 12"), &okno);
    auto* cislo = new TFloatSpinEdit(&okno);
    cislo->setHeldText(QStringLiteral("12,5"));
    auto* memo = new QPlainTextEdit(QStringLiteral("ab\ncd"), &okno);
    auto* datum = new QDateEdit(QDate(2024, 3, 5), &okno);
    datum->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    const std::vector<Druh_> druhy{{"Řádek:", radek}, {"Číslo:", cislo}, {"Poznámka:", memo}, {"Datum:", datum}};
    int y = 10;
    for (const Druh_& d : druhy) {
        auto* l = new QLabel(QString::fromUtf8(d.popisek), &okno);
        l->move(10, y + 3);
        l->setBuddy(d.w);
        d.w->setGeometry(110, y, 200, d.w == memo ? 80 : 24);
        y += d.w == memo ? 100 : 40;
    }
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    for (const Druh_& d : druhy) {
        SCOPED_TRACE(d.popisek);
        const Cteni q = qtuv(d.w);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(d.w);
        ASSERT_NE(a, nullptr);
        const Cteni o = precti(a);
        EXPECT_EQ(o.role, q.role);
        EXPECT_EQ(o.name, q.name);
        EXPECT_EQ(o.name, QString::fromUtf8(d.popisek));
        EXPECT_EQ(o.value, q.value);
        EXPECT_EQ(o.description, q.description);
        EXPECT_EQ(o.labels, q.labels);
        EXPECT_EQ(o.children, q.children);
        EXPECT_EQ(o.state.focusable, q.state.focusable);
        EXPECT_EQ(o.state.disabled, q.state.disabled);
        EXPECT_EQ(o.state.invisible, q.state.invisible);
        EXPECT_EQ(o.state.multiLine, q.state.multiLine);
        EXPECT_EQ(o.state.readOnly, q.state.readOnly);
        // Every interface Qt's gives, the program's gives.
        EXPECT_TRUE(!q.text || o.text);
        EXPECT_TRUE(!q.editable || o.editable);
        EXPECT_TRUE(!q.hodnota || o.hodnota);
        EXPECT_EQ(o.count, q.count);
        EXPECT_EQ(o.whole, q.whole);
        EXPECT_EQ(o.cursor, q.cursor);
        ASSERT_EQ(o.rects.size(), q.rects.size());
        for (int i = 0; i < o.rects.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(o.rects[i].isEmpty());
            // The same character: the places agree but for a pixel or two of rounding.
            EXPECT_LE(std::abs(o.rects[i].center().x() - q.rects[i].center().x()), 3);
            EXPECT_LE(std::abs(o.rects[i].center().y() - q.rects[i].center().y()), 3);
        }
        if (q.hodnota) {
            EXPECT_EQ(o.current, q.current);
            EXPECT_EQ(o.minimum, q.minimum);
            EXPECT_EQ(o.maximum, q.maximum);
        }
    }
}

// The date box of a report's header: a tool edits its text through the line edit inside
// while the user could (enabled, not read-only), and never otherwise.
TEST(AsistivniText, TheDateBoxIsEditedOnlyWhileTheUserCouldTypeIt) {
    QWidget okno;
    auto* d = new QDateEdit(QDate(2024, 3, 5), &okno);
    d->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    d->setGeometry(10, 10, 160, 24);
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(d);
    QAccessibleEditableTextInterface* e = a->editableTextInterface();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(a->textInterface(), nullptr);
    EXPECT_FALSE(a->textInterface()->characterRect(0).isEmpty());
    e->replaceText(0, 1, QStringLiteral("7"));
    QApplication::processEvents();
    EXPECT_EQ(d->date(), QDate(2024, 3, 7));
    d->setEnabled(false);
    e->replaceText(0, 1, QStringLiteral("9"));
    a->setText(QAccessible::Value, QStringLiteral("9.3.2024"));
    QApplication::processEvents();
    EXPECT_EQ(d->date(), QDate(2024, 3, 7));
    EXPECT_TRUE(a->state().readOnly);
    d->setEnabled(true);
    d->setReadOnly(true);
    e->replaceText(0, 1, QStringLiteral("9"));
    QApplication::processEvents();
    EXPECT_EQ(d->date(), QDate(2024, 3, 7));
    EXPECT_TRUE(a->state().readOnly);
}

// Offsets, counts, the cursor, selections, boundaries and character places are counted in
// characters, as tools count them: "x😀a" is three characters, the third of them "a", in every
// text control (the emoji is one character of two UTF-16 units).
TEST(AsistivniText, OffsetsAreCountedInCharacters) {
    QWidget okno;
    okno.resize(400, 300);
    auto* radek = new QLineEdit(QStringLiteral("x😀a"), &okno);
    radek->setGeometry(10, 10, 200, 24);
    auto* cislo = new TFloatSpinEdit(&okno);
    cislo->setHeldText(QStringLiteral("x😀a"));
    cislo->setGeometry(10, 40, 200, 24);
    auto* memo = new QPlainTextEdit(QStringLiteral("x😀a"), &okno);
    memo->setGeometry(10, 70, 200, 60);
    auto* datum = new QDateEdit(QDate(2024, 3, 5), &okno);
    datum->setDisplayFormat(QStringLiteral("'x😀a'd.M.yyyy"));
    datum->setGeometry(10, 140, 200, 24);
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    const struct {
        const char* jmeno;
        QWidget* w;
        int pocet;   // characters in all
        int kurzor;  // a place the cursor may stand at (the date box's cursor stands in its sections)
    } pripady[] = {{"řádek", radek, 3, 2}, {"číslo", cislo, 3, 2}, {"poznámka", memo, 3, 2}, {"datum", datum, 11, 5}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.jmeno);
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(p.w)->textInterface();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->characterCount(), p.pocet);
        EXPECT_EQ(t->text(2, 3), QStringLiteral("a"));
        EXPECT_EQ(t->text(1, 2), QStringLiteral("😀"));
        int od = -1, po = -1;
        EXPECT_EQ(t->textAtOffset(2, QAccessible::CharBoundary, &od, &po), QStringLiteral("a"));
        EXPECT_EQ(od, 2);
        EXPECT_EQ(po, 3);
        EXPECT_EQ(t->textBeforeOffset(2, QAccessible::CharBoundary, &od, &po), QStringLiteral("😀"));
        EXPECT_EQ(od, 1);
        EXPECT_EQ(po, 2);
        t->setCursorPosition(p.kurzor);
        EXPECT_EQ(t->cursorPosition(), p.kurzor);
        t->setSelection(0, 1, 2);
        t->selection(0, &od, &po);
        EXPECT_EQ(od, 1);
        EXPECT_EQ(po, 2);
        // Each character has its place, one after the other, and the place of a character
        // gives that character back.
        const QRect r1 = t->characterRect(1), r2 = t->characterRect(2);
        EXPECT_FALSE(r1.isEmpty());
        EXPECT_FALSE(r2.isEmpty());
        EXPECT_GE(r2.left(), r1.left() + 1);
        EXPECT_EQ(t->offsetAtPoint(QPoint(r2.left() + 1, r2.center().y())), 2);
        EXPECT_TRUE(t->characterRect(p.pocet).isEmpty());
    }
    EXPECT_EQ(radek->selectedText(), QStringLiteral("😀"));
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("😀"));
    // An edit at character offsets: the emoji, not half of it, is replaced.
    QAccessible::queryAccessibleInterface(radek)->editableTextInterface()->replaceText(1, 2, QStringLiteral("b"));
    EXPECT_EQ(radek->text(), QStringLiteral("xba"));
    QAccessible::queryAccessibleInterface(memo)->editableTextInterface()->deleteText(1, 2);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("xa"));
}

// A value a tool sets is read as its shortest decimal, as the user would type it: 2.55 into a
// box of one decimal rounds as "2,55" typed does (to 2,6, not 2,5 from 2.54999… in binary),
// and a box of any decimals shows "2,55", not "2,5499999999999998".
TEST(AsistivniText, AValueSetByAToolIsReadAsItsShortestDecimal) {
    QWidget okno;
    auto* jedno = new TFloatSpinEdit(&okno);
    jedno->Decimals = 1;
    jedno->MinValue = 0;
    jedno->MaxValue = 100;
    jedno->setValue(1);
    auto* libovolne = new TFloatSpinEdit(&okno);
    libovolne->Decimals = -1;
    libovolne->setValue(1);
    libovolne->move(0, 40);
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    QAccessible::queryAccessibleInterface(jedno)->valueInterface()->setCurrentValue(2.55);
    EXPECT_DOUBLE_EQ(jedno->Value(), 2.6);
    QAccessible::queryAccessibleInterface(libovolne)->valueInterface()->setCurrentValue(2.55);
    const QString t = libovolne->text();
    EXPECT_TRUE(t == QStringLiteral("2,55") || t == QStringLiteral("2.55")) << t.toStdString();
}

// Boxes of one caption are told apart by what a sighted user reads beside them: the words
// after the box, else the heading of its row, of its column or of its section, else its group's
// title; boxes nothing tells apart are counted. Every box of the window then has a name of its
// own, and a box whose caption no other box has keeps its caption alone.
TEST(AsistivniText, BoxesOfOneCaptionAreToldApartByWhatStandsBesideThem) {
    QWidget okno;
    okno.resize(900, 600);
    auto* horni = new QGroupBox(QStringLiteral("Hlavička"), &okno);
    horni->setGeometry(0, 0, 900, 300);
    auto* dolni = new QGroupBox(QStringLiteral("Parametry skenu"), &okno);
    dolni->setGeometry(0, 300, 900, 300);
    auto popisek = [](QWidget* rodic, const char* t, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(t), rodic);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    auto box = [](QWidget* rodic, int x, int y, int w = 60) {
        auto* e = new QLineEdit(rodic);
        e->setGeometry(x, y, w, 22);
        return e;
    };
    // Rows "Od:" box "mm ve směru +X." and "Do:" box "mm ve směru -X.", twice.
    QLineEdit* od[2];
    QLineEdit* po[2];
    for (int i = 0; i < 2; ++i) {
        const int y = 30 + 30 * i;
        popisek(horni, "Od:", 10, y + 3);
        od[i] = box(horni, 40, y);
        popisek(horni, i ? "mm   ve směru +Y." : "mm   ve směru +X.", 104, y + 3);
        popisek(horni, "Do:", 300, y + 3);
        po[i] = box(horni, 330, y);
        popisek(horni, i ? "mm   ve směru -Y." : "mm   ve směru -X.", 394, y + 3);
    }
    // Rows of coordinates: a heading, a box of its own caption, then "Jednotka:" and a box.
    QLineEdit* jednotka[2];
    for (int i = 0; i < 2; ++i) {
        const int y = 110 + 30 * i;
        popisek(horni, i ? "Souřadnice y:" : "Souřadnice x:", 10, y + 3);
        popisek(horni, i ? "ZERY:" : "ZERX:", 110, y + 3);
        box(horni, 160, y);
        popisek(horni, "Jednotka:", 240, y + 3);
        jednotka[i] = box(horni, 310, y);
    }
    // One caption before five boxes of a shift.
    popisek(horni, "Směna:", 10, 203);
    QLineEdit* smena[3];
    for (int i = 0; i < 3; ++i) smena[i] = box(horni, 80 + 70 * i, 200);
    QLineEdit* poznamka = box(horni, 400, 200, 200);
    popisek(horni, "Poznámka:", 320, 203);
    // Two columns under their headings.
    popisek(dolni, "TRIP", 10, 30);
    popisek(dolni, "STEP", 300, 30);
    QLineEdit* zacatek[2];
    for (int i = 0; i < 2; ++i) {
        popisek(dolni, "Začátek", 20 + 290 * i, 63);
        zacatek[i] = box(dolni, 100 + 290 * i, 60);
    }
    // Two sections, each with a heading over its left side and a "Rychlost:" row.
    QLineEdit* rychlost[2];
    for (int i = 0; i < 2; ++i) {
        const int y = 120 + 70 * i;
        popisek(dolni, i ? "Plynulý zoom" : "Amplituda", 10, y);
        popisek(dolni, "Rychlost:", 500, y + 33);
        rychlost[i] = box(dolni, 600, y + 30);
    }
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    auto jmeno = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(jmeno(od[0]), QStringLiteral("Od: mm ve směru +X"));
    EXPECT_EQ(jmeno(od[1]), QStringLiteral("Od: mm ve směru +Y"));
    EXPECT_EQ(jmeno(po[0]), QStringLiteral("Do: mm ve směru -X"));
    EXPECT_EQ(jmeno(po[1]), QStringLiteral("Do: mm ve směru -Y"));
    EXPECT_EQ(jmeno(jednotka[0]), QStringLiteral("Souřadnice x Jednotka:"));
    EXPECT_EQ(jmeno(jednotka[1]), QStringLiteral("Souřadnice y Jednotka:"));
    EXPECT_EQ(jmeno(smena[0]), QStringLiteral("Směna: pole 1 z 3"));
    EXPECT_EQ(jmeno(smena[1]), QStringLiteral("Směna: pole 2 z 3"));
    EXPECT_EQ(jmeno(smena[2]), QStringLiteral("Směna: pole 3 z 3"));
    EXPECT_EQ(jmeno(poznamka), QStringLiteral("Poznámka:"));
    EXPECT_EQ(jmeno(zacatek[0]), QStringLiteral("TRIP Začátek"));
    EXPECT_EQ(jmeno(zacatek[1]), QStringLiteral("STEP Začátek"));
    EXPECT_EQ(jmeno(rychlost[0]), QStringLiteral("Amplituda Rychlost:"));
    EXPECT_EQ(jmeno(rychlost[1]), QStringLiteral("Plynulý zoom Rychlost:"));
    // One of two boxes hidden: the other has its caption alone again.
    zacatek[1]->hide();
    EXPECT_EQ(jmeno(zacatek[0]), QStringLiteral("Začátek"));
}

// A grid's cell counts its text in characters as the boxes do: "x😀a" is three characters,
// the second of them the emoji (two UTF-16 units).
TEST(AsistivniText, ACellsTextIsCountedInCharacters) {
    QWidget okno;
    okno.resize(400, 200);
    auto* t = new QTableWidget(1, 1, &okno);
    t->setGeometry(10, 10, 300, 150);
    t->setItem(0, 0, new QTableWidgetItem(QStringLiteral("x😀a")));
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(t)->tableInterface()->cellAt(0, 0);
    ASSERT_NE(b, nullptr);
    QAccessibleTextInterface* x = b->textInterface();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->characterCount(), 3);
    EXPECT_EQ(x->text(0, 1), QStringLiteral("x"));
    EXPECT_EQ(x->text(1, 2), QStringLiteral("😀"));
    EXPECT_EQ(x->text(2, 3), QStringLiteral("a"));
    EXPECT_EQ(x->text(0, 3), QStringLiteral("x😀a"));
    int od = -1, po = -1;
    EXPECT_EQ(x->textAtOffset(2, QAccessible::CharBoundary, &od, &po), QStringLiteral("a"));
    EXPECT_EQ(od, 2);
    EXPECT_EQ(po, 3);
}

namespace {

// The Czech locale for the boxes made while it lives (a box takes the locale it is made in).
struct CeskyZapis {
    CeskyZapis() { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    ~CeskyZapis() { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

// A value a tool sets in a form with an exponent (as 1e-7 and 1e300 are written by default) is
// written out as the decimal it is, which the box then judges by its rule as typed digits:
// rounded to its decimals, brought within its limits, or shown whole.
TEST(AsistivniText, AValueSetByAToolIsWrittenWithoutAnExponent) {
    CeskyZapis cesky;
    const QString dlouhe = QStringLiteral("1") + QString(300, QLatin1Char('0'));
    const struct {
        const char* co;
        int desetinnych;
        double od, po;
        double hodnota;
        QString ukaze;
    } pripady[] = {
        {"any decimals, no limits, a small value", -1, 0, 0, 1e-7, QStringLiteral("0,0000001")},
        {"any decimals, no limits, a large value", -1, 0, 0, 1e300, dlouhe},
        {"any decimals, no limits, 1e21", -1, 0, 0, 1e21, QStringLiteral("1000000000000000000000")},
        {"one decimal, a small value rounds", 1, 0, 100, 1e-7, QStringLiteral("0,0")},
        {"one decimal, a large value is brought within the limits", 1, 0, 100, 1e300, QStringLiteral("100,0")},
        {"whole numbers, a small negative value", 0, -50, 50, -2.5e-5, QStringLiteral("0")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co);
        QWidget okno;
        auto* box = new TFloatSpinEdit(&okno);
        box->Decimals = p.desetinnych;
        box->MinValue = p.od;
        box->MaxValue = p.po;
        box->setValue(3);
        // The focus elsewhere, as while a tool sets the value.
        auto* jinam = new QLineEdit(&okno);
        jinam->move(0, 40);
        ASSERT_TRUE(gui_test::ukazAktivni(okno));
        jinam->setFocus();
        ASSERT_FALSE(box->hasFocus());
        QAccessible::queryAccessibleInterface(box)->valueInterface()->setCurrentValue(p.hodnota);
        QApplication::processEvents();
        EXPECT_EQ(box->text(), p.ukaze);
    }
}

// A text a tool puts into a box without the focus ends its entry at once, and the box goes
// there in one change: from the text it showed straight to the text it shows now. Each change
// of the text is one text event for the tools (the old text removed, the new inserted); a
// change made while another is under way reaches them before it, so that the last event a
// tool hears would name a text the box does not show.
TEST(AsistivniText, ABoxGoesStraightToTheTextItsEntryEndsIn) {
    CeskyZapis cesky;
    QWidget okno;
    auto* box = new TFloatSpinEdit(&okno);
    box->Decimals = 1;
    box->MinValue = 0;
    box->MaxValue = 10;
    box->setValue(3);
    auto* jinam = new QLineEdit(&okno);
    jinam->move(0, 40);
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    jinam->setFocus();
    ASSERT_EQ(box->text(), QStringLiteral("3,0"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    QStringList zmeny;
    QObject::connect(box, &QLineEdit::textChanged, box, [&zmeny](const QString& t) { zmeny << t; });
    const struct {
        const char* co;
        std::function<void()> udelej;
        QStringList zmeny;  // each change of the text, in order
    } kroky[] = {
        {"a value rounded", [a] { a->valueInterface()->setCurrentValue(2.55); }, {QStringLiteral("2,6")}},
        {"a text rounded", [a] { a->setText(QAccessible::Value, QStringLiteral("4,25")); }, {QStringLiteral("4,3")}},
        {"a value beyond the limit", [a] { a->valueInterface()->setCurrentValue(40.0); }, {QStringLiteral("10,0")}},
        {"a text taken as it is", [a] { a->setText(QAccessible::Value, QStringLiteral("7,5")); }, {QStringLiteral("7,5")}},
        {"the point for the comma", [a] { a->setText(QAccessible::Value, QStringLiteral("6.5")); }, {QStringLiteral("6,5")}},
        {"no number: the box stays", [a] { a->setText(QAccessible::Value, QStringLiteral("25e-1")); }, {}},
        {"emptied: the box stays", [a] { a->setText(QAccessible::Value, QString()); }, {}},
        {"an insert that rounds", [a] { a->editableTextInterface()->insertText(3, QStringLiteral("7")); },
         {QStringLiteral("6,6")}},
    };
    for (const auto& k : kroky) {
        SCOPED_TRACE(k.co);
        zmeny.clear();
        k.udelej();
        QApplication::processEvents();
        EXPECT_EQ(zmeny, k.zmeny);
        EXPECT_EQ(box->text(), k.zmeny.isEmpty() ? QStringLiteral("6,5") : k.zmeny.last());
    }
}

// Controls that take the focus and share a caption are told apart as boxes are: a check box by
// the line its caption goes on with, by its group's title, grids that nothing tells apart by
// their count; a box after another of its row by the row's caption with its column's heading,
// never by that heading alone. A control whose caption no other has keeps it.
TEST(AsistivniText, ControlsOfOneCaptionAreToldApart) {
    QWidget okno;
    okno.setWindowTitle(QStringLiteral("Zkouška"));
    okno.resize(900, 700);
    auto popisek = [](QWidget* rodic, const char* t, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(t), rodic);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    // Two gates, each with its "Povoleno".
    QCheckBox* povoleno[2];
    for (int i = 0; i < 2; ++i) {
        auto* g = new QGroupBox(i ? QStringLiteral("Brána 2") : QStringLiteral("Brána 1"), &okno);
        g->setGeometry(10 + 220 * i, 10, 210, 80);
        povoleno[i] = new QCheckBox(QStringLiteral("Povoleno"), g);
        povoleno[i]->setGeometry(10, 25, 110, 20);
    }
    auto* jen = new QCheckBox(QStringLiteral("Korekce"), &okno);
    jen->setGeometry(470, 35, 110, 20);
    // Two check boxes without a text: a caption after each, going on in the line under it.
    auto* r = new QWidget(&okno);
    r->setGeometry(10, 100, 400, 200);
    QCheckBox* redukce[2];
    for (int i = 0; i < 2; ++i) {
        const int y = 10 + 90 * i;
        redukce[i] = new QCheckBox(r);
        redukce[i]->setGeometry(10, y, 30, 20);
        popisek(r, "Redukovat body", 60, y + 2);
        popisek(r, i ? "při pohybu zobrazení:" : "v závislosti na poloze:", 10, y + 25);
    }
    // Four grids of one panel with nothing beside them.
    auto* panel = new QWidget(&okno);
    panel->setGeometry(420, 100, 460, 200);
    QTableWidget* mrizky[4];
    for (int i = 0; i < 4; ++i) {
        mrizky[i] = new QTableWidget(2, 2, panel);
        mrizky[i]->setGeometry(10 + 110 * i, 10, 100, 150);
    }
    // Probes: two columns under their headings, a row's caption before each row.
    auto* s = new QGroupBox(QStringLiteral("Sonda(y)"), &okno);
    s->setGeometry(10, 320, 220, 120);
    popisek(s, "Tx/Rx", 95, 20);
    popisek(s, "Rx", 160, 20);
    QLineEdit* sonda[2][2];
    for (int radek = 0; radek < 2; ++radek) {
        popisek(s, radek ? "Y (mm)" : "X (mm)", 10, 50 + 30 * radek);
        for (int k = 0; k < 2; ++k) {
            sonda[radek][k] = new QLineEdit(s);
            sonda[radek][k]->setGeometry(k ? 150 : 90, 47 + 30 * radek, 50, 22);
        }
    }
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    QApplication::processEvents();
    auto jmeno = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(jmeno(povoleno[0]), QStringLiteral("Brána 1 Povoleno"));
    EXPECT_EQ(jmeno(povoleno[1]), QStringLiteral("Brána 2 Povoleno"));
    EXPECT_EQ(jmeno(jen), QStringLiteral("Korekce"));
    EXPECT_EQ(jmeno(redukce[0]), QStringLiteral("Redukovat body v závislosti na poloze"));
    EXPECT_EQ(jmeno(redukce[1]), QStringLiteral("Redukovat body při pohybu zobrazení"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(jmeno(mrizky[i]), QStringLiteral("Zkouška pole %1 z 4").arg(i + 1));
    EXPECT_EQ(jmeno(sonda[0][0]), QStringLiteral("Tx/Rx X (mm)"));
    EXPECT_EQ(jmeno(sonda[0][1]), QStringLiteral("Rx X (mm)"));
    EXPECT_EQ(jmeno(sonda[1][0]), QStringLiteral("Tx/Rx Y (mm)"));
    EXPECT_EQ(jmeno(sonda[1][1]), QStringLiteral("Rx Y (mm)"));
    // A button's text that no other has is its name.
    EXPECT_EQ(povoleno[0]->text(), QStringLiteral("Povoleno"));
}
