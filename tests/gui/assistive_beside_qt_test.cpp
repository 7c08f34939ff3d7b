// The program's accessible interfaces of lists and grids read beside Qt's own interfaces of the
// same widgets: what Qt's give (a list's item as its name, its label by relation, its items as
// children; a grid's headers, each cell's row, column and header, the cell an event names) the
// program's give too, and a grid's hidden columns are offered by no road.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>

#include "platform/Accessibility.h"
#include "platform/RecordGrid.h"
#include "settings/TFormUrovne.h"
#include "window_activation.h"
#include "cell_editor.h"

namespace {

// Qt's own interface of `o` (nase false) or the program's: the one made before is dropped.
QAccessibleInterface* rozhrani(QObject* o, bool nase) {
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
    useProgramInterfaces(nase);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    useProgramInterfaces(true);
    return i;
}

// What a tool reads of a list.
struct Seznam {
    QString jmeno, hodnota;
    QStringList deti;      // role: name, and the items of the item list
    QStringList popisky;   // the label relation
    QStringList popsano;   // the labelled relation of the label
    QStringList akce;
    bool rozbalitelny = false;
    bool operator==(const Seznam&) const = default;
};

Seznam precti(QComboBox* cb, QLabel* l, bool nase) {
    QAccessibleInterface* a = rozhrani(cb, nase);
    Seznam s;
    s.jmeno = a->text(QAccessible::Name);
    s.hodnota = a->text(QAccessible::Value);
    for (int k = 0; k < a->childCount(); ++k) {
        QAccessibleInterface* d = a->child(k);
        if (!d) {
            s.deti << QStringLiteral("(null)");
            continue;
        }
        EXPECT_EQ(a->indexOfChild(d), k);
        EXPECT_EQ(d->parent(), a);
        QString t = QStringLiteral("%1: %2").arg(int(d->role())).arg(d->text(QAccessible::Name));
        for (int j = 0; j < d->childCount(); ++j) t += QLatin1Char('|') + d->child(j)->text(QAccessible::Name);
        s.deti << t;
    }
    for (const auto& r : a->relations(QAccessible::Label)) s.popisky << r.first->text(QAccessible::Name);
    if (l)
        for (const auto& r : QAccessible::queryAccessibleInterface(l)->relations(QAccessible::Labelled))
            s.popsano << (r.first->object() == cb ? QStringLiteral("seznam") : r.first->text(QAccessible::Name));
    if (a->actionInterface()) s.akce = a->actionInterface()->actionNames();
    s.rozbalitelny = a->state().expandable;
    return s;
}

void PrintTo(const Seznam& s, std::ostream* os) {
    *os << "jméno \"" << s.jmeno.toStdString() << "\", hodnota \"" << s.hodnota.toStdString() << "\", děti ["
        << s.deti.join(QStringLiteral("; ")).toStdString() << "], popisky [" << s.popisky.join(QStringLiteral("; ")).toStdString()
        << "], popsáno [" << s.popsano.join(QStringLiteral("; ")).toStdString() << "], akce ["
        << s.akce.join(QStringLiteral("; ")).toStdString() << "], " << s.rozbalitelny;
}

}  // namespace

// A list reads as Qt's own list reads on this desktop: its name is the item shown ("Wheel",
// not its label), its label comes by the label relation (and names the list by the labelled
// one), its item list and, where it takes typed text, its line edit are its children.
TEST(VedleQt, AListGivesItsItemItsLabelAndItsChildrenAsQtsOwn) {
    QWidget okno;
    okno.resize(500, 200);
    auto* l = new QLabel(QStringLiteral("Myš Levé tlačítko:"), &okno);
    l->setGeometry(10, 10, 150, 22);
    auto* cb = new QComboBox(&okno);
    cb->setGeometry(170, 10, 120, 22);
    cb->addItems({QStringLiteral("Pan"), QStringLiteral("Wheel"), QStringLiteral("Zoom")});
    cb->setCurrentIndex(1);
    auto* l2 = new QLabel(QStringLiteral("Stav:"), &okno);
    l2->setGeometry(10, 60, 150, 22);
    auto* upr = new QComboBox(&okno);
    upr->setGeometry(170, 60, 120, 22);
    upr->setEditable(true);
    upr->addItems({QStringLiteral("OK"), QStringLiteral("Vada")});
    upr->setEditText(QStringLiteral("Vada"));
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    // Qt's own reads the label by the buddy the program ties as the list is shown.
    ASSERT_EQ(l->buddy(), cb);
    ASSERT_EQ(l2->buddy(), upr);

    const Seznam qt = precti(cb, l, false), nase = precti(cb, l, true);
    EXPECT_EQ(nase, qt);
    EXPECT_EQ(nase.jmeno, QStringLiteral("Wheel"));
    EXPECT_EQ(nase.hodnota, QStringLiteral("Wheel"));
    EXPECT_EQ(nase.popisky, QStringList{QStringLiteral("Myš Levé tlačítko:")});
    EXPECT_EQ(nase.popsano, QStringList{QStringLiteral("seznam")});
    EXPECT_EQ(nase.deti, QStringList{QStringLiteral("%1: |Pan|Wheel|Zoom").arg(int(QAccessible::List))});

    const Seznam qtU = precti(upr, l2, false), naseU = precti(upr, l2, true);
    EXPECT_EQ(naseU, qtU);
    EXPECT_EQ(naseU.jmeno, QStringLiteral("Vada"));
    EXPECT_EQ(naseU.popisky, QStringList{QStringLiteral("Stav:")});
    ASSERT_EQ(naseU.deti.size(), 2);
    EXPECT_TRUE(naseU.deti[1].startsWith(QStringLiteral("%1: ").arg(int(QAccessible::EditableText))));
    // Beyond Qt's own: the program's says that the list takes typed text.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(upr)->state().editable);
    // The line edit of a list that takes typed text is named by the list's label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(upr->lineEdit())->text(QAccessible::Name), QStringLiteral("Stav:"));

    // The guard stays: a disabled list takes no item from a tool.
    cb->setEnabled(false);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(cb);
    a->setText(QAccessible::Value, QStringLiteral("Zoom"));
    EXPECT_EQ(cb->currentText(), QStringLiteral("Wheel"));
    cb->setEnabled(true);
    a->setText(QAccessible::Value, QStringLiteral("Zoom"));
    EXPECT_EQ(cb->currentText(), QStringLiteral("Zoom"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Zoom"));
}

namespace {

QString hlavicka(QAccessibleInterface* bunka) {
    const QList<QAccessibleInterface*> h = bunka->tableCellInterface()->columnHeaderCells();
    return h.isEmpty() ? QStringLiteral("(none)") : h.first()->text(QAccessible::Name);
}

}  // namespace

// A grid reads as Qt's own table reads: the same children at the same indices (the corner, the
// column headers, each row's header and cells), each cell with its row, its header and its
// text; the index an event of a move carries leads to the cell the user moved to. A column the
// grid hides is no column of the table and no child of it shows its header or its cells.
TEST(VedleQt, AGridGivesItsHeadersCellsAndEventsAsQtsOwnWithoutItsHiddenColumns) {
    for (const bool radkoveZahlavi : {false, true}) {
        SCOPED_TRACE(radkoveZahlavi ? "row headers shown" : "row headers hidden");
        QWidget okno;
        okno.resize(600, 400);
        auto* t = new QTableWidget(3, 4, &okno);
        t->setGeometry(10, 10, 560, 300);
        t->setHorizontalHeaderLabels({QStringLiteral("Takt"), QStringLiteral("TA_ID_TAKT"), QStringLiteral("Směr"),
                                      QStringLiteral("Ax")});
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) t->setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        t->setColumnHidden(1, true);
        t->verticalHeader()->setVisible(radkoveZahlavi);
        ASSERT_TRUE(gui_test::ukazAktivni(okno));
        t->setFocus();

        // Qt's own first.
        QAccessibleInterface* q = rozhrani(t, false);
        const int pocetQt = q->childCount();
        QStringList detiQt;
        for (int i = 0; i < pocetQt; ++i) {
            QAccessibleInterface* d = q->child(i);
            detiQt << (d ? QStringLiteral("%1 %2").arg(int(d->role())).arg(d->text(QAccessible::Name)) : QString());
        }
        // The index Qt's own gives a cell, which the view's events carry (the view numbers its
        // cells for its events as Qt's own table numbers its children).
        const int pohyby[4][2] = {{0, 0}, {1, 2}, {2, 0}, {2, 3}};
        int indexQt[4];
        for (int k = 0; k < 4; ++k)
            indexQt[k] = q->indexOfChild(q->tableInterface()->cellAt(pohyby[k][0], pohyby[k][1]));
        const QString hlavickaQt = hlavicka(q->tableInterface()->cellAt(1, 2));

        QAccessibleInterface* a = rozhrani(t, true);
        QAccessibleTableInterface* ti = a->tableInterface();
        ASSERT_NE(ti, nullptr);
        // Qt's numbering of the children: (3 rows + header) × (4 columns + header).
        EXPECT_EQ(pocetQt, 20);
        EXPECT_EQ(a->childCount(), pocetQt);
        for (int i = 0; i < pocetQt; ++i) {
            SCOPED_TRACE(i);
            QAccessibleInterface* d = a->child(i);
            ASSERT_NE(d, nullptr);
            const QString n = d->text(QAccessible::Name);
            EXPECT_FALSE(n.contains(QStringLiteral("c1")) || n == QStringLiteral("TA_ID_TAKT")) << n.toStdString();
            if (i % 5 == 2) continue;  // the hidden column: Qt's offers it, the program's does not
            EXPECT_EQ(QStringLiteral("%1 %2").arg(int(d->role())).arg(n), detiQt[i]);
            EXPECT_EQ(a->indexOfChild(d), i);
            EXPECT_EQ(d->parent(), a);
        }
        EXPECT_EQ(a->child(0)->role(), QAccessible::Pane);
        EXPECT_EQ(a->child(3)->text(QAccessible::Name), QStringLiteral("Směr"));
        EXPECT_EQ(a->child(3)->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(a->child(13)->text(QAccessible::Name), QStringLiteral("r1c2"));

        // The table knows the shown columns only; each cell its row, column and header.
        EXPECT_EQ(ti->rowCount(), 3);
        EXPECT_EQ(ti->columnCount(), 3);
        const char* const hlavicky[3] = {"Takt", "Směr", "Ax"};
        const int sloupce[3] = {0, 2, 3};
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(ti->columnDescription(c), QString::fromUtf8(hlavicky[c]));
            QAccessibleInterface* b = ti->cellAt(1, c);
            ASSERT_NE(b, nullptr);
            ASSERT_NE(b->tableCellInterface(), nullptr);
            EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("r1c%1").arg(sloupce[c]));
            EXPECT_EQ(b->tableCellInterface()->rowIndex(), 1);
            EXPECT_EQ(b->tableCellInterface()->columnIndex(), c);
            EXPECT_EQ(hlavicka(b), QString::fromUtf8(hlavicky[c]));
            EXPECT_EQ(b->tableCellInterface()->rowHeaderCells().size(), 1);
            EXPECT_EQ(b->tableCellInterface()->table(), a);
            ASSERT_NE(b->textInterface(), nullptr);
            EXPECT_EQ(b->textInterface()->characterCount(), 4);
            EXPECT_EQ(ti->cellAt(1, c), b);
        }
        EXPECT_EQ(hlavicka(ti->cellAt(1, 1)), hlavickaQt);
        EXPECT_EQ(ti->cellAt(0, 3), nullptr);

        // The index an event carries leads to the cell moved to, as through Qt's own; none
        // lies past the last child.
        const int ocekavane[4] = {6, 13, 16, 19};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(indexQt[k], ocekavane[k]);
            QAccessibleInterface* b = a->child(indexQt[k]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("r%1c%2").arg(pohyby[k][0]).arg(pohyby[k][1]));
            EXPECT_LT(indexQt[k], a->childCount());
        }
    }
}

// A cell of the program's record grid says whether the user could edit it (editable, else
// read-only), and an editor opened over a cell is named by its column.
TEST(VedleQt, ACellSaysItIsEditableAndItsEditorIsNamedByItsColumn) {
    QWidget okno;
    okno.resize(600, 300);
    QStringList bunky{QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("text")};
    auto* g = new RecordGrid({RecordColumn::hiddenColumn(QStringLiteral("TA_ID_SCAN")),
                              RecordColumn::number(QStringLiteral("Zesílení [dB]"), 0.5, 0, 100, 1, 1),
                              RecordColumn{QStringLiteral("Sonda"), 0.5}},
                             true, &okno);
    g->setGeometry(10, 10, 500, 200);
    g->table()->rows = [] { return 1; };
    g->table()->cell = [&bunky](int, int c) { return bunky[c]; };
    g->table()->setCell = [&bunky](int, int c, const QString& t) { bunky[c] = t; };
    g->refresh();
    ASSERT_TRUE(gui_test::ukazAktivni(okno));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g);
    QAccessibleTableInterface* ti = a->tableInterface();
    ASSERT_EQ(ti->columnCount(), 2);
    EXPECT_EQ(ti->columnDescription(0), QStringLiteral("Zesílení [dB]"));
    QAccessibleInterface* cislo = ti->cellAt(0, 0);
    QAccessibleInterface* sonda = ti->cellAt(0, 1);
    EXPECT_EQ(cislo->text(QAccessible::Name), QStringLiteral("5"));
    EXPECT_TRUE(cislo->state().editable);
    EXPECT_FALSE(cislo->state().readOnly);
    EXPECT_FALSE(sonda->state().editable);
    EXPECT_TRUE(sonda->state().readOnly);
    // Nothing of the hidden key by any child.
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface* d = a->child(i)) {
            EXPECT_NE(d->text(QAccessible::Name), QStringLiteral("TA_ID_SCAN"));
            EXPECT_NE(d->text(QAccessible::Name), QStringLiteral("9"));
        }

    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, 1));
    g->edit(g->model()->index(0, 1));
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name), QStringLiteral("Zesílení [dB]"));

    // An editor a window places over the cell itself is named so too.
    auto* nad = new TFloatSpinEdit(&okno);
    const QRect r = g->visualRect(g->model()->index(0, 1));
    nad->setGeometry(QRect(g->viewport()->mapTo(&okno, r.topLeft()), r.size()));
    nad->show();
    QApplication::processEvents();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(nad)->text(QAccessible::Name), QStringLiteral("Zesílení [dB]"));
}

// The level editor: each grid named by the levels it holds, its kept colour column no column of
// the table, a colour cell named by its parts, and the box opened over a dB cell by its column.
TEST(VedleQt, TheLevelEditorsGridsColoursAndCellEditorAreNamed) {
    TFormUrovne u;
    ASSERT_TRUE(gui_test::ukazAktivni(u));
    QList<QTableWidget*> mrizky = u.findChildren<QTableWidget*>();
    std::sort(mrizky.begin(), mrizky.end(), [](QTableWidget* a, QTableWidget* b) { return a->x() < b->x(); });
    ASSERT_EQ(mrizky.size(), 4);
    const char* const jmena[4] = {"Úrovně 1 až 25", "Úrovně 26 až 50", "Úrovně 51 až 75", "Úrovně 76 až 100"};
    for (int k = 0; k < 4; ++k) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(mrizky[k]);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(jmena[k]));
        QAccessibleTableInterface* t = a->tableInterface();
        ASSERT_EQ(t->columnCount(), 4);
        EXPECT_EQ(t->columnDescription(3), QStringLiteral("[Barva]"));
        const QString barva = t->cellAt(0, 3)->text(QAccessible::Name);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^červená \\d+, zelená \\d+, modrá \\d+$")).match(barva).hasMatch())
            << barva.toStdString();
        for (int i = 0; i < a->childCount(); ++i)
            if (QAccessibleInterface* d = a->child(i)) EXPECT_NE(d->text(QAccessible::Name), QStringLiteral("[BarvaBy]"));
    }
    QTableWidget* g = mrizky[0];
    gui_test::dvojklik(g, 2, 1);
    QApplication::processEvents();
    QWidget* e = QApplication::focusWidget();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e, g);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(e)->text(QAccessible::Name), QStringLiteral("[dB]"));
}

// A tool walking a grid's children meets each once, at the index the child says it has: a
// column the grid hides (the level editor's kept colour) has its own children there, which
// are invisible and say nothing of it.
TEST(VedleQt, EveryChildOfAGridIsMetOnceAtItsOwnIndex) {
    TFormUrovne u;
    ASSERT_TRUE(gui_test::ukazAktivni(u));
    QList<QTableWidget*> mrizky = u.findChildren<QTableWidget*>();
    ASSERT_EQ(mrizky.size(), 4);
    for (QTableWidget* g : mrizky) {
        SCOPED_TRACE(g->objectName().toStdString());
        ASSERT_EQ(g->columnCount(), 5);
        ASSERT_TRUE(g->isColumnHidden(4));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g);
        // 25 rows and the header row, 5 columns and the row headers.
        ASSERT_EQ(a->childCount(), 26 * 6);
        QSet<QAccessibleInterface*> potkane;
        for (int i = 0; i < a->childCount(); ++i) {
            SCOPED_TRACE(i);
            QAccessibleInterface* d = a->child(i);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(a->indexOfChild(d), i);
            EXPECT_FALSE(potkane.contains(d));
            potkane.insert(d);
        }
        // Child 5 is the hidden column's header, child 11 its cell in the first row.
        for (int i : {5, 11}) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(a->child(i)->state().invisible);
            EXPECT_EQ(a->child(i)->text(QAccessible::Name), QString());
        }
        EXPECT_EQ(a->child(1)->text(QAccessible::Name), QStringLiteral("[%]"));
        EXPECT_FALSE(a->child(1)->state().invisible);
    }
}

// A cell the user edits through the box the window lays over it is editable, as a cell of a
// grid whose own editor Qt opens is (Qt's own interface says neither); a cell without a box
// stays read-only, and a tool's text does not go round the box into the cell.
TEST(VedleQt, ACellEditedThroughTheWindowsBoxIsEditable) {
    QTableWidget qt(1, 1);
    qt.setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
    ASSERT_TRUE(gui_test::ukazAktivni(qt));
    QAccessibleInterface* b = rozhrani(&qt, true)->tableInterface()->cellAt(0, 0);
    EXPECT_TRUE(b->state().editable);
    EXPECT_FALSE(b->state().readOnly);
    EXPECT_FALSE(rozhrani(&qt, false)->tableInterface()->cellAt(0, 0)->state().editable);

    TFormUrovne u;
    ASSERT_TRUE(gui_test::ukazAktivni(u));
    QTableWidget* g = u.GR[0];
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(g)->tableInterface();
    const struct {
        int sloupec;
        bool upravitelna;
    } bunky[] = {{0, false}, {1, true}, {2, true}, {3, true}};  // [%], [dB], [Dn], [Barva]
    for (const auto& b : bunky) {
        SCOPED_TRACE(b.sloupec);
        QAccessibleInterface* c = t->cellAt(4, b.sloupec);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->state().editable, b.upravitelna);
        EXPECT_EQ(c->state().readOnly, !b.upravitelna);
    }
    const float db = u.Urovne_Kopie.dB[4];
    const QString text = g->item(4, 1)->text();
    t->cellAt(4, 1)->setText(QAccessible::Value, QStringLiteral("12"));
    EXPECT_EQ(u.Urovne_Kopie.dB[4], db);
    EXPECT_EQ(g->item(4, 1)->text(), text);
}

