// Tab and Shift+Tab between the controls of a window: a memo passes them on and keeps a
// pasted tab, a grid or list lets them out while its arrows move inside it, an editor open
// in a cell stores its value and lets them out too, and a panel's button marked so is
// pressed by Return. The program's own controls and Qt's plain ones, side by side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "platform/FocusKeys.h"
#include "platform/RecordGrid.h"
#include "window_activation.h"

namespace {

// A window: an edit, the control under test, an edit.
struct Okno {
    QWidget w;
    QLineEdit* pred = new QLineEdit(&w);
    QLineEdit* po = nullptr;
    QWidget* ovladac = nullptr;
    explicit Okno(QWidget* o) : ovladac(o) {
        auto* l = new QVBoxLayout(&w);
        pred->setObjectName(QStringLiteral("pred"));
        l->addWidget(pred);
        o->setParent(&w);
        l->addWidget(o);
        po = new QLineEdit(&w);
        po->setObjectName(QStringLiteral("po"));
        l->addWidget(po);
        w.resize(400, 400);
    }
    bool ukaz() { return gui_test::ukazAktivni(w); }
};

QString jmenoFokusu() {
    QWidget* f = QApplication::focusWidget();
    return f ? (f->objectName().isEmpty() ? QString::fromLatin1(f->metaObject()->className()) : f->objectName())
             : QStringLiteral("(nic)");
}

QString text(QWidget* m) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(m)) return p->toPlainText();
    return static_cast<QTextEdit*>(m)->toPlainText();
}

}  // namespace

// Tab in a memo goes on to the next control and Shift+Tab back, whichever memo; its text
// stays as it was (12 presses put no tab into it). A tab that comes by a paste is text.
TEST(FocusKeys, MemosPassTabOnAndKeepAPastedTab) {
    TRecordTable tabulka(1, {{QStringLiteral("Poznámka"), 120}});
    tabulka.nastavRadky({{QStringLiteral("Ax:")}});
    struct Pripad {
        const char* jmeno;
        std::function<QWidget*()> udelej;
    };
    const std::vector<Pripad> pripady = {
        {"bound note", [&] { return new TDBMemo(&tabulka, 0); }},
        {"QPlainTextEdit", [] { return new QPlainTextEdit(QStringLiteral("Ax:")); }},
        {"QTextEdit", [] { return new QTextEdit(QStringLiteral("Ax:")); }},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jmeno);
        Okno o(p.udelej());
        o.ovladac->setObjectName(QStringLiteral("memo"));
        ASSERT_TRUE(o.ukaz());
        ASSERT_EQ(text(o.ovladac), QStringLiteral("Ax:"));
        o.ovladac->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(jmenoFokusu(), QStringLiteral("memo"));
        QTest::keyClick(o.ovladac, Qt::Key_Tab);
        EXPECT_EQ(jmenoFokusu(), QStringLiteral("po"));
        QTest::keyClick(o.po, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(jmenoFokusu(), QStringLiteral("memo"));
        QTest::keyClick(o.ovladac, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(jmenoFokusu(), QStringLiteral("pred"));
        // Twelve rounds: Tab into the memo and on, never into its text.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == o.po) o.pred->setFocus(Qt::TabFocusReason);
        }
        EXPECT_EQ(text(o.ovladac), QStringLiteral("Ax:"));
    }
    EXPECT_EQ(tabulka.radek(0).at(0).toString(), QStringLiteral("Ax:"));

    // Pasted at the end of the bound note, the tab is the user's text and is stored.
    Okno o(new TDBMemo(&tabulka, 0));
    auto* memo = static_cast<TDBMemo*>(o.ovladac);
    ASSERT_TRUE(o.ukaz());
    memo->setFocus(Qt::MouseFocusReason);
    memo->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("a\tb"));
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Ax:a\tb"));
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), o.po);
    EXPECT_EQ(tabulka.radek(0).at(0).toString(), QStringLiteral("Ax:a\tb"));
}

// Tab and Shift+Tab leave every kind of grid and list; Ctrl+Tab moves no cell; the arrows
// move between the cells.
TEST(FocusKeys, TabLeavesEveryGridWhileArrowsMoveInside) {
    struct Pripad {
        const char* jmeno;
        std::function<QAbstractItemView*()> udelej;
        Qt::Key klavesa;             // the arrow that moves inside
        int radek, sloupec;          // where it moves from (0, 0)
    };
    std::vector<std::unique_ptr<std::vector<QString>>> drzene;
    const std::vector<Pripad> pripady = {
        {"record grid",
         [&] {
             auto* g = new RecordGrid({RecordColumn::text(QStringLiteral("A"), 0.3, 8), RecordColumn(QStringLiteral("B"), 0.3),
                                       RecordColumn(QStringLiteral("C"), 0.3)},
                                      true);
             g->table()->rows = [] { return 3; };
             g->table()->cell = [](int r, int c) { return QStringLiteral("%1%2").arg(r).arg(c); };
             g->table()->setCell = [](int, int, const QString&) {};
             g->refresh();
             return g;
         },
         Qt::Key_Right, 0, 1},
        {"QTableWidget",
         [] {
             auto* t = new QTableWidget(3, 3);
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 3; ++c) t->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(r).arg(c)));
             return t;
         },
         Qt::Key_Right, 0, 1},
        {"QListWidget",
         [] {
             auto* l = new QListWidget;
             l->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             return l;
         },
         Qt::Key_Down, 1, 0},
        {"QTreeWidget",
         [] {
             auto* t = new QTreeWidget;
             t->setColumnCount(2);
             for (const char* s : {"a", "b", "c"}) t->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(s), QStringLiteral("x")}));
             return t;
         },
         Qt::Key_Down, 1, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jmeno);
        QAbstractItemView* v = p.udelej();
        v->setObjectName(QStringLiteral("mrizka"));
        Okno o(v);
        ASSERT_TRUE(o.ukaz());
        v->setCurrentIndex(v->model()->index(0, 0));
        v->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(jmenoFokusu(), QStringLiteral("mrizka"));

        QTest::keyClick(v, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(v->currentIndex(), v->model()->index(0, 0));
        QTest::keyClick(v, Qt::Key_Tab);
        EXPECT_EQ(jmenoFokusu(), QStringLiteral("po"));
        EXPECT_EQ(v->currentIndex(), v->model()->index(0, 0));
        QTest::keyClick(o.po, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(jmenoFokusu(), QStringLiteral("mrizka"));
        QTest::keyClick(v, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(jmenoFokusu(), QStringLiteral("pred"));
        EXPECT_EQ(v->currentIndex(), v->model()->index(0, 0));

        v->setFocus(Qt::TabFocusReason);
        QTest::keyClick(v, p.klavesa);
        EXPECT_EQ(jmenoFokusu(), QStringLiteral("mrizka"));
        EXPECT_EQ(v->currentIndex(), v->model()->index(p.radek, p.sloupec));
    }
}

// Tab or Shift+Tab in an editor open in a cell stores the cell and leaves the grid; no
// editor of another cell opens.
TEST(FocusKeys, TabInACellEditorStoresTheCellAndLeavesTheGrid) {
    QStringList zapsano;
    auto* g = new RecordGrid({RecordColumn::text(QStringLiteral("A"), 0.5, 8), RecordColumn::text(QStringLiteral("B"), 0.5, 8)},
                             true);
    g->setObjectName(QStringLiteral("mrizka"));
    QString bunky[2][2] = {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
    g->table()->rows = [] { return 2; };
    g->table()->cell = [&](int r, int c) { return bunky[r][c]; };
    g->table()->setCell = [&](int r, int c, const QString& t) {
        bunky[r][c] = t;
        zapsano << t;
    };
    g->refresh();
    Okno o(g);
    ASSERT_TRUE(o.ukaz());

    auto otevri = [&](int r, int c) -> QLineEdit* {
        const QModelIndex i = g->table()->index(r, c);
        g->setFocus(Qt::MouseFocusReason);
        g->setCurrentIndex(i);
        g->edit(i);
        QApplication::processEvents();
        for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    };
    auto otevrenych = [&] {
        int n = 0;
        for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>()) n += e->isVisible();
        return n;
    };

    QLineEdit* e = otevri(0, 0);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("xy"));
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(jmenoFokusu(), QStringLiteral("po"));
    EXPECT_EQ(bunky[0][0], QStringLiteral("xy"));
    EXPECT_EQ(bunky[0][1], QStringLiteral("b"));
    EXPECT_EQ(otevrenych(), 0);
    EXPECT_EQ(g->currentIndex(), g->table()->index(0, 0));

    e = otevri(1, 1);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("q"));
    QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(jmenoFokusu(), QStringLiteral("pred"));
    EXPECT_EQ(bunky[1][1], QStringLiteral("q"));
    EXPECT_EQ(bunky[1][0], QStringLiteral("c"));
    EXPECT_EQ(otevrenych(), 0);
    EXPECT_EQ(zapsano, QStringList({QStringLiteral("xy"), QStringLiteral("q")}));
}

// A panel's button marked to act on Return is pressed by Return and Enter as by Space; a
// plain button of a window (Qt's own) is pressed by Space only.
TEST(FocusKeys, AMarkedButtonActsOnReturnAPlainOneOnSpaceOnly) {
    auto* b = new QPushButton(QStringLiteral("[dB]"));
    b->setObjectName(QStringLiteral("tlacitko"));
    pressedByReturn(b);
    Okno o(b);
    auto* prosty = new QPushButton(QStringLiteral("Prostý"), &o.w);
    prosty->move(200, 0);
    int stisku = 0, prostych = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++stisku; });
    QObject::connect(prosty, &QPushButton::clicked, [&] { ++prostych; });
    ASSERT_TRUE(o.ukaz());
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(stisku, 1);
    QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(stisku, 2);
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(stisku, 3);
    // Return in the edit beside it presses nothing.
    o.po->setFocus(Qt::TabFocusReason);
    QTest::keyClick(o.po, Qt::Key_Return);
    EXPECT_EQ(stisku, 3);

    prosty->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(prosty->hasFocus());
    QTest::keyClick(prosty, Qt::Key_Return);
    EXPECT_EQ(prostych, 0);
    QTest::keyClick(prosty, Qt::Key_Space);
    EXPECT_EQ(prostych, 1);
    EXPECT_EQ(stisku, 3);
}
