// The record grid on a small table of its own: editing in the cells, read-only columns,
// the navigator, refresh after the table changed under the grid, and the in-memory row
// store with its grid and bound edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

#include "platform/RecordGrid.h"
#include "text_fit_support.h"

namespace {

struct Radek {
    QString nazev;
    double hodnota;
    QString pevne;
};

enum { Nazev, Hodnota, Pevne };

// A grid over a vector of rows, as the windows bind it over the program's records.
struct Mrizka {
    std::vector<Radek> radky{{"a", 1, "x"}, {"b", 2, "y"}, {"c", 3, "z"}};
    QString chyba;
    int zapisu = 0;  // the cells written
    RecordGrid grid{{RecordColumn::text("Název", 0.4, 8), RecordColumn::number("Hodnota", 0.3, 0, 100, 1),
                     RecordColumn("Pevné", 0.3)},
                    true};
    Mrizka() {
        RecordTableModel* t = grid.table();
        t->rows = [this] { return int(radky.size()); };
        t->cell = [this](int r, int c) {
            const Radek& x = radky.at(size_t(r));
            return c == Nazev ? x.nazev : c == Hodnota ? QString::number(x.hodnota) : x.pevne;
        };
        t->setCell = [this](int r, int c, const QString& text) {
            ++zapisu;
            if (text == "zle") throw std::runtime_error("Chybná hodnota");
            Radek& x = radky.at(size_t(r));
            if (c == Nazev) x.nazev = text;
            if (c == Hodnota) x.hodnota = text.toDouble();
        };
        t->guard = [this](const std::function<void()>& f) {
            try {
                f();
            } catch (const std::exception& e) {
                chyba = QString::fromUtf8(e.what());
            }
        };
        grid.insertRecord = [this] {
            radky.push_back({"nový", 0, ""});
            return int(radky.size()) - 1;
        };
        grid.deleteRecord = [this](int r) { radky.erase(radky.begin() + r); };
        grid.resize(400, 200);
        grid.refresh();
        grid.show();
        QApplication::setActiveWindow(&grid);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Types `text` into the editor of a cell and confirms it with Enter.
    bool napis(int r, int c, const QString& text) {
        const QModelIndex i = grid.table()->index(r, c);
        grid.setCurrentIndex(i);
        grid.edit(i);
        QLineEdit* e = nullptr;  // a closed editor may linger until deleted
        for (QLineEdit* x : grid.viewport()->findChildren<QLineEdit*>())
            if (x->isVisible()) e = x;
        if (!e) return false;
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        return true;
    }
};

TEST(RecordGrid, TypedCellsGoIntoTheRecordsAndAFailedWriteKeepsThem) {
    Mrizka m;
    EXPECT_EQ(m.grid.table()->index(1, Nazev).data().toString(), "b");

    ASSERT_TRUE(m.napis(1, Nazev, "bb"));
    EXPECT_EQ(m.radky[1].nazev, "bb");
    ASSERT_TRUE(m.napis(2, Hodnota, "42"));
    EXPECT_EQ(m.radky[2].hodnota, 42.0);
    EXPECT_EQ(m.grid.table()->index(2, Hodnota).data().toString(), "42");

    // A write the records refuse reaches the window's guard; the record stays.
    ASSERT_TRUE(m.napis(0, Nazev, "zle"));
    EXPECT_EQ(m.chyba, "Chybná hodnota");
    EXPECT_EQ(m.radky[0].nazev, "a");
}

// A number cell whose editor is opened and left without a key writes nothing, even when
// the record holds a value beyond the column's limits (a file's): the grid keeps showing it.
TEST(RecordGrid, ANumberEditorLeftUntouchedWritesNothing) {
    for (const double hodnota : {150.0, -5.0, 2.5}) {
        SCOPED_TRACE(hodnota);
        Mrizka m;
        m.radky[1].hodnota = hodnota;
        m.grid.refresh();
        const QModelIndex i = m.grid.table()->index(1, Hodnota);
        m.grid.setCurrentIndex(i);
        m.grid.edit(i);
        QApplication::processEvents();
        QLineEdit* e = nullptr;
        for (QLineEdit* x : m.grid.viewport()->findChildren<QLineEdit*>())
            if (x->isVisible()) e = x;
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QString::number(hodnota));
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(m.zapisu, 0);
        EXPECT_EQ(m.radky[1].hodnota, hodnota);
        EXPECT_EQ(m.grid.table()->index(1, Hodnota).data().toString(), QString::number(hodnota));
    }
    // Typed over, the value is limited when the entry ends and the cell shows it.
    Mrizka m;
    ASSERT_TRUE(m.napis(0, Hodnota, "150"));
    EXPECT_EQ(m.radky[0].hodnota, 100.0);
    EXPECT_EQ(m.grid.table()->index(0, Hodnota).data().toString(), "100");
}

TEST(RecordGrid, AReadOnlyColumnOpensNoEditor) {
    Mrizka m;
    const QModelIndex pevne = m.grid.table()->index(0, Pevne);
    EXPECT_FALSE(m.grid.table()->flags(pevne) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.grid.table()->flags(m.grid.table()->index(0, Nazev)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.napis(0, Pevne, "q"));
    EXPECT_EQ(m.radky[0].pevne, "x");
}

// Moving never edits: the arrows only move, Return opens the current cell's editor, and in an
// open editor Down and Up end the entry (what was typed is stored) and move to the next row;
// they step no number. Left moves inside a text, and typing begins an entry over the value.
TEST(RecordGrid, TheArrowsMoveAndEndAnEntryButNeverStepAValue) {
    Mrizka m;
    auto otevreny = [&]() -> QLineEdit* {
        for (QLineEdit* x : m.grid.viewport()->findChildren<QLineEdit*>())
            if (x->isVisible()) return x;
        return nullptr;
    };
    m.grid.setFocus();
    m.grid.setCurrentIndex(m.grid.table()->index(1, Hodnota));
    QTest::keyClick(&m.grid, Qt::Key_Down);
    QTest::keyClick(&m.grid, Qt::Key_Up);
    EXPECT_EQ(m.grid.currentIndex().row(), 1);
    EXPECT_EQ(otevreny(), nullptr);

    QTest::keyClick(&m.grid, Qt::Key_Return);
    QLineEdit* e = otevreny();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->selectedText(), "2");
    QTest::keyClicks(e, "25");
    QTest::keyClick(e, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(m.radky[1].hodnota, 25.0);
    EXPECT_EQ(m.radky[2].hodnota, 3.0);
    EXPECT_EQ(m.grid.currentIndex(), m.grid.table()->index(2, Hodnota));
    EXPECT_EQ(otevreny(), nullptr);
    EXPECT_EQ(m.zapisu, 1);

    // Up in an editor left untouched: no step, nothing written, the row above current.
    QTest::keyClick(&m.grid, Qt::Key_F2);
    e = otevreny();
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(m.radky[2].hodnota, 3.0);
    EXPECT_EQ(m.zapisu, 1);
    EXPECT_EQ(m.grid.currentIndex(), m.grid.table()->index(1, Hodnota));
    EXPECT_EQ(otevreny(), nullptr);

    // A typed key begins the entry; Left moves in its text; Down stores it.
    m.grid.setCurrentIndex(m.grid.table()->index(0, Nazev));
    QTest::keyClick(&m.grid, 'b');
    e = otevreny();
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e, 'd');
    QTest::keyClick(e, Qt::Key_Left);
    QTest::keyClick(e, 'c');
    QTest::keyClick(e, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(m.radky[0].nazev, "bcd");
    EXPECT_EQ(m.grid.currentIndex(), m.grid.table()->index(1, Nazev));
    EXPECT_EQ(otevreny(), nullptr);
}

// A closed list in a cell chooses nothing by the wheel, and Right ends its entry (it has no
// text to move through) and moves to the next cell, the cell as it was.
TEST(RecordGrid, AListInACellChoosesNothingByTheWheelOrTheArrows) {
    QStringList bunky{"-x", "5"};
    RecordGrid g({RecordColumn::list("Směr", 0.5, {"+x", "-x", "+y"}), RecordColumn::number("N", 0.5, 0, 100, 1)},
                 true);
    g.table()->rows = [] { return 1; };
    g.table()->cell = [&bunky](int, int c) { return bunky[c]; };
    g.table()->setCell = [&bunky](int, int c, const QString& t) { bunky[c] = t; };
    g.resize(300, 120);
    g.refresh();
    g.show();
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    g.setCurrentIndex(g.table()->index(0, 0));
    QTest::keyClick(&g, Qt::Key_F2);
    QPointer<QComboBox> cb;
    for (QComboBox* x : g.viewport()->findChildren<QComboBox*>())
        if (x->isVisible()) cb = x;
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->currentText(), "-x");
    for (const int krok : {-120, 120, -120}) {
        const QPointF p(cb->width() / 2.0, cb->height() / 2.0);
        QWheelEvent w(p, cb->mapToGlobal(p), QPoint(), QPoint(0, krok), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(cb, &w);
    }
    EXPECT_EQ(cb->currentText(), "-x");
    QTest::keyClick(cb, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(bunky[0], "-x");
    EXPECT_EQ(g.currentIndex(), g.table()->index(0, 1));
    EXPECT_TRUE(!cb || !cb->isVisible());
}

TEST(RecordGrid, NavigatorMovesInsertsAndDeletes) {
    Mrizka m;
    RecordNavigator nav(&m.grid);
    auto klik = [&](RecordNavigator::Button b) { QTest::mouseClick(nav.button(b), Qt::LeftButton); };
    nav.show();
    m.grid.setCurrentRecord(0);
    EXPECT_FALSE(nav.button(RecordNavigator::First)->isEnabled());
    EXPECT_FALSE(nav.button(RecordNavigator::Prior)->isEnabled());
    EXPECT_TRUE(nav.button(RecordNavigator::Next)->isEnabled());

    klik(RecordNavigator::Next);
    EXPECT_EQ(m.grid.currentRecord(), 1);
    klik(RecordNavigator::Last);
    EXPECT_EQ(m.grid.currentRecord(), 2);
    EXPECT_FALSE(nav.button(RecordNavigator::Next)->isEnabled());
    klik(RecordNavigator::Prior);
    EXPECT_EQ(m.grid.currentRecord(), 1);
    klik(RecordNavigator::First);
    EXPECT_EQ(m.grid.currentRecord(), 0);

    klik(RecordNavigator::Insert);
    ASSERT_EQ(m.radky.size(), 4u);
    EXPECT_EQ(m.grid.table()->rowCount(), 4);
    EXPECT_EQ(m.grid.currentRecord(), 3);
    EXPECT_EQ(m.grid.table()->index(3, Nazev).data().toString(), "nový");

    m.grid.setCurrentRecord(1);
    klik(RecordNavigator::Delete);
    ASSERT_EQ(m.radky.size(), 3u);
    EXPECT_EQ(m.radky[1].nazev, "c");
    EXPECT_EQ(m.grid.table()->rowCount(), 3);
    EXPECT_EQ(m.grid.currentRecord(), 1);

    // Without the hooks the insert and delete buttons are off.
    m.grid.insertRecord = nullptr;
    m.grid.deleteRecord = nullptr;
    nav.updateButtons();
    EXPECT_FALSE(nav.button(RecordNavigator::Insert)->isEnabled());
    EXPECT_FALSE(nav.button(RecordNavigator::Delete)->isEnabled());
}

TEST(RecordGrid, RefreshShowsTheRecordsAndKeepsTheCurrentOneWhereItCan) {
    Mrizka m;
    m.grid.setCurrentRecord(2);
    QSignalSpy zmena(&m.grid, &RecordGrid::currentRecordChanged);

    m.radky[2].nazev = "zmeneno";
    m.radky.push_back({"d", 4, "w"});
    m.grid.refresh();
    EXPECT_EQ(m.grid.table()->rowCount(), 4);
    EXPECT_EQ(m.grid.table()->index(2, Nazev).data().toString(), "zmeneno");
    EXPECT_EQ(m.grid.currentRecord(), 2);

    // The current record went away: the last one becomes current.
    m.radky.resize(2);
    m.grid.refresh();
    EXPECT_EQ(m.grid.currentRecord(), 1);
    ASSERT_FALSE(zmena.isEmpty());
    EXPECT_EQ(zmena.last().at(0).toInt(), 1);

    m.radky.clear();
    m.grid.refresh();
    EXPECT_EQ(m.grid.table()->rowCount(), 0);
    EXPECT_EQ(m.grid.currentRecord(), -1);
    EXPECT_EQ(zmena.last().at(0).toInt(), -1);
}

// The in-memory row store: the grid follows its current row both ways, a bound edit
// stores into the current row, the row hooks colour and mark the rows.
TEST(RecordGrid, RowStoreWithItsGridAndBoundEdit) {
    QWidget w;
    TRecordTable t(2, {{"Takt", 40}, {"Sonda", 80, Qt::AlignLeft}});
    t.barvy = [](const TRecordTable::Radek& r) {
        return r.at(0).toInt() == 2 ? std::pair(QColor(Qt::red), QColor(Qt::white)) : std::pair(QColor(), QColor());
    };
    TDBGrid grid(&w);
    grid.setGeometry(0, 0, 200, 150);
    grid.setTable(&t);
    TDBEdit sonda(&t, 1, &w);
    sonda.setGeometry(0, 160, 100, 24);
    sonda.prevod = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    w.resize(220, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    t.nastavRadky({{1, "A1"}, {2, "B2"}, {3, "C3"}});
    EXPECT_EQ(t.RecNo(), 3);  // a fill leaves the last row current
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(sonda.text(), "C3");
    EXPECT_EQ(t.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "▶");
    EXPECT_EQ(t.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "");

    // A click in the grid moves the table; the bound edit follows.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.bunka(1, 0).center());
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(sonda.text(), "B2");
    EXPECT_EQ(t.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(t.index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(Qt::Alignment(t.index(0, 1).data(Qt::TextAlignmentRole).toInt()), Qt::AlignLeft | Qt::AlignVCenter);
    // The grid itself is read-only.
    EXPECT_FALSE(t.flags(t.index(0, 1)) & Qt::ItemIsEditable);

    // Typed into the edit, stored when the table posts (moving on posts too).
    sonda.setText("B9");
    sonda.setModified(true);
    t.setRecNo(1);
    EXPECT_EQ(t.radek(1).at(1).toString(), "B9");
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(sonda.text(), "A1");

    // A text the field cannot take keeps the value and shows it again.
    sonda.setText("");
    sonda.setModified(true);
    t.Post();
    EXPECT_EQ(t.radek(0).at(1).toString(), "A1");
    EXPECT_EQ(sonda.text(), "A1");
}

// A bound memo and edit store what was typed only into the row they showed it for: a
// refill or a delete of that row drops it rather than giving it to the row current now;
// and a control that cannot be edited takes no text at all.
TEST(RecordGrid, BoundControlsStoreOnlyIntoTheRowTheyShowed) {
    QWidget w;
    TRecordTable t(2, {{"Sonda", 80}, {"Poznámka", 120}});
    TDBEdit sonda(&t, 0, &w);
    TDBMemo memo(&t, 1, &w);
    memo.move(0, 40);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    t.nastavRadky({{"A", "a"}, {"B", "b"}});
    ASSERT_EQ(t.RecNo(), 2);

    // Typed (an entry under way), then the rows refilled without a post.
    QTest::keyClicks(&memo, QStringLiteral("X"));
    QTest::keyClicks(&sonda, QStringLiteral("Y"));
    t.nastavRadky({{"C", "c"}, {"D", "d"}});
    t.Post();
    EXPECT_EQ(t.radek(1).at(0).toString(), QStringLiteral("D"));
    EXPECT_EQ(t.radek(1).at(1).toString(), QStringLiteral("d"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("d"));
    EXPECT_EQ(sonda.text(), QStringLiteral("D"));

    // Typed, then its row deleted: the row that becomes current keeps its note.
    QTest::keyClicks(&memo, QStringLiteral("Z"));
    t.smazRadek(1);
    t.Post();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.radek(0).at(1).toString(), QStringLiteral("c"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("c"));

    // Disabled or read-only: nothing is taken, whatever sets the text.
    memo.setEnabled(false);
    memo.setPlainText(QStringLiteral("vypnuto"));
    sonda.setReadOnly(true);
    sonda.setText(QStringLiteral("jen ke čtení"));
    t.Post();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("c"));
    EXPECT_EQ(sonda.text(), QStringLiteral("C"));
    EXPECT_EQ(t.radek(0).at(0).toString(), QStringLiteral("C"));
    EXPECT_EQ(t.radek(0).at(1).toString(), QStringLiteral("c"));
}

// A table whose titles and cells are painted in fonts of their own, larger than the
// grid's: the columns, laid out in shares too small for them, must still show every
// title and value whole, measured in the fonts they are painted with.
TEST(RecordGrid, ColumnsFitTheFontsTheTitlesAndCellsArePaintedWith) {
    struct VlastniPisma : RecordTableModel {
        using RecordTableModel::RecordTableModel;
        QFont titul, bunka;
        QVariant data(const QModelIndex& i, int role) const override {
            if (role == Qt::FontRole) return bunka;
            return RecordTableModel::data(i, role);
        }
        QVariant headerData(int s, Qt::Orientation o, int role) const override {
            if (role == Qt::FontRole && o == Qt::Horizontal) return titul;
            return RecordTableModel::headerData(s, o, role);
        }
    };
    struct Mrizka : RecordGrid {
        Mrizka() : RecordGrid(static_cast<QWidget*>(nullptr)) {}
        using RecordGrid::setTable;
    };
    VlastniPisma t({RecordColumn(QStringLiteral("Hloubka"), 0.15), RecordColumn(QStringLiteral("Zesílení"), 0.15),
                    RecordColumn(QStringLiteral("Poznámka"), 0.6)});
    const QStringList hodnoty{QStringLiteral("-12345,678"), QStringLiteral("99,5"), QStringLiteral("ok")};
    t.rows = [] { return 3; };
    t.cell = [&](int r, int c) { return c == 2 ? hodnoty[r] : hodnoty[(r + c) % 2]; };
    QFont f9(QStringLiteral("DejaVu Sans"));
    f9.setPointSize(9);
    t.bunka = f9;
    t.bunka.setPointSize(18);
    t.titul = t.bunka;
    t.titul.setBold(true);

    Mrizka g;
    g.setFont(f9);
    g.resize(360, 200);
    g.setTable(&t);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QApplication::processEvents();
    g.grab().save(QStringLiteral(TEST_OUTPUT_DIR "/record_grid_cell_fonts.png"));
    QStringList cut;
    fit::zkontrolujBunky(&g, cut);
    fit::zkontrolujHlavicku(g.horizontalHeader(), cut);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();

    // The same after a resize lays the shares out again.
    g.resize(300, 200);
    QApplication::processEvents();
    cut.clear();
    fit::zkontrolujBunky(&g, cut);
    fit::zkontrolujHlavicku(g.horizontalHeader(), cut);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
