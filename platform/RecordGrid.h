#pragma once
// The record grid: the one layer that binds a grid to a table of records. It has four parts:
//  - RecordColumn describes a column (title, width, alignment, read-only or its editor);
//  - RecordTableModel reads and writes the rows through callbacks, with hooks for the
//    colours of a row and the mark at the current row;
//  - RecordGrid is the grid with its in-place editors, its hooks (click, key, wheel,
//    current record) and RecordNavigator its navigator;
//  - TRecordTable is a store of rows in memory with a current row, for windows whose rows
//    are not records of the program (the results file being evaluated); TDBGrid shows it,
//    TDBEdit, TDBNumberEdit and TDBMemo bind an editor to one field of its current row.
// The rows and cells come from callbacks over the program's own records, so the grid holds
// no copy of them: what it shows is always the table, and what is typed into a cell goes
// straight into it. Cells are texts; a column may have an in-place editor (text, number
// box or list), which writes its value into the row when it loses the focus.
#include <QAbstractTableModel>
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "CharacterFilter.h"
#include "FloatSpin.h"

class QToolButton;

struct RecordColumn {
    RecordColumn(QString t = QString(), double w = 0.1) : title(std::move(t)), width(w) {}
    // `decimals`: what the field keeps (-1: any); the editor takes no more.
    static RecordColumn number(QString t, double w, double lo, double hi, double step, int decimals = -1) {
        RecordColumn c(std::move(t), w);
        c.editor = Number, c.min = lo, c.max = hi, c.step = step, c.decimals = decimals;
        return c;
    }
    static RecordColumn text(QString t, double w, int maxLength) {
        RecordColumn c(std::move(t), w);
        c.editor = Text, c.maxLength = maxLength;
        return c;
    }
    static RecordColumn list(QString t, double w, QStringList items) {
        RecordColumn c(std::move(t), w);
        c.editor = List, c.items = std::move(items);
        return c;
    }
    // A text column that takes only the characters `k` keeps, however a cell is set.
    RecordColumn keeping(CharacterTest k, RefusalNote n) const {
        RecordColumn c(*this);
        c.keeps = std::move(k), c.keepsNote = std::move(n);
        return c;
    }
    static RecordColumn hiddenColumn(QString t) {
        RecordColumn c(std::move(t), 0);
        c.hidden = true;
        return c;
    }
    QString title;
    double width = 0.1;      // share of the grid's width
    int pixels = 0;          // a fixed width in pixels instead of a share (when above 0)
    Qt::Alignment alignment = {};  // none: the grid's own
    bool hidden = false;
    enum Editor { None, Text, Number, List };
    Editor editor = None;    // None: the cell is read-only
    double min = 0, max = 0, step = 1;  // number box
    int decimals = -1;
    int maxLength = 0;       // text
    QStringList items;       // list
    bool freeText = false;   // list: takes a typed text too
    CharacterTest keeps;     // text: the characters a cell keeps (all when unset)
    RefusalNote keepsNote;   // text: what the editor says of a character refused
};

// The editor of a column as the grid puts it into a cell (nullptr for a read-only one).
// A window that places its own editors over a table makes them here, from the same
// column descriptions.
QWidget* makeColumnEditor(const RecordColumn& c, QWidget* parent);

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(std::vector<RecordColumn> columns, QObject* parent = nullptr);

    std::function<int()> rows;
    std::function<QString(int row, int column)> cell;
    // Writes an edited cell; may throw a ProgramError, which the grid shows.
    std::function<void(int row, int column, const QString& text)> setCell;

    // Runs the writing callbacks; the window puts its error dialog here, so that an error
    // never crosses the event loop (by default it is only logged).
    std::function<void(const std::function<void()>&)> guard;

    // Background and text colour of a row; invalid colours keep the grid's own.
    std::function<std::pair<QColor, QColor>(int row)> rowColours;
    // The text of a row's header (the mark of the current row).
    std::function<QString(int row)> rowMark;

    const std::vector<RecordColumn>& columns() const { return columns_; }
    // The table changed under the grid (rows added, removed or refilled).
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<RecordColumn> columns_;
};

// The in-place editors of the columns; paints the row colours itself, so that they hold
// on the selected row too.
class RecordCellEditors : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RecordCellEditors(QObject* parent = nullptr);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The editor made last (the grid opens one and asks which).
    mutable QPointer<QWidget> made_;
};

class RecordGrid : public QTableView {
    Q_OBJECT
public:
    RecordGrid(std::vector<RecordColumn> columns, bool editable, QWidget* parent = nullptr);

    RecordTableModel* table() const { return model_; }
    // The cell rectangle of row `row` and column `column` (from 0) in viewport pixels.
    QRect cellRect(int row, int column) const;
    // The current record (row), -1 without rows.
    int currentRecord() const;
    void setCurrentRecord(int row);
    // Refreshes the cells and keeps the current record where it can.
    void refresh();

    // The navigator's insert and delete; without them those buttons are disabled.
    std::function<int()> insertRecord;          // answers the new row
    std::function<void(int row)> deleteRecord;

signals:
    void currentRecordChanged(int row);
    void clicked();
    void keyPressed(int key);
    void wheelTurned();

protected:
    // A grid whose table is given later (setTable), read-only.
    explicit RecordGrid(QWidget* parent);
    void setTable(RecordTableModel* model);
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void applyWidths();
    RecordTableModel* model_ = nullptr;
};

// First, prior, next, last, insert and delete of a grid's table.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    RecordNavigator(RecordGrid* grid, QWidget* parent = nullptr);
    enum Button { First, Prior, Next, Last, Insert, Delete, Count };
    QToolButton* button(Button b) const { return buttons_[b]; }
    void updateButtons();

signals:
    // After a button did its work (the insert button: after the row was added).
    void clicked(int button);

private:
    RecordGrid* grid_;
    QToolButton* buttons_[Count]{};
};

// A table of records in memory with a current row. The owner decides how a field reads
// as text, how a text is stored back, and the colours of a row.
class TRecordTable : public RecordTableModel {
    Q_OBJECT
public:
    using Radek = std::vector<QVariant>;
    struct Sloupec {
        QString titulek;
        int sirka = 60;
        Qt::Alignment zarovnani = Qt::AlignCenter;
    };

    TRecordTable(int poli, std::vector<Sloupec> sloupce, QObject* parent = nullptr);

    // Text of field `pole` of a row; by default the value's own text.
    std::function<QString(const Radek&, int pole)> text;
    // Background and text colour of a row; invalid colours keep the grid's own.
    std::function<std::pair<QColor, QColor>(const Radek&)> barvy;

    int poli() const { return poli_; }
    int RecordCount() const { return int(radky_.size()); }
    // The current row from 1; 0 when the table is empty.
    int RecNo() const { return radky_.empty() ? 0 : aktualni_ + 1; }
    void setRecNo(int recNo);  // clamped to the rows
    const Radek& radek(int i) const { return radky_.at(size_t(i)); }
    const std::vector<Radek>& radky() const { return radky_; }
    const Radek* aktualni() const { return radky_.empty() ? nullptr : &radky_[size_t(aktualni_)]; }
    // The identity of the current row (0 without rows): a bound control stores only into
    // the row it showed, whatever refilled, moved or cut the table since.
    quint64 idAktualniho() const { return idy_.empty() ? 0 : idy_[size_t(aktualni_)]; }
    QVariant hodnota(int pole) const;
    QString textPole(int row, int pole) const;

    // Replaces every row; the current row becomes the last one (as a fill leaves it).
    void nastavRadky(std::vector<Radek> radky);
    // Sets a field of the current row (after the bound controls have stored theirs).
    void nastavHodnotu(int pole, const QVariant& v);
    void vlozRadek(int pred, Radek r);  // becomes current
    void smazRadek(int i);

    // The change handler is held back while a caller fills or moves through the table
    // and runs once when it is let go.
    void DisableControls();
    void EnableControls();
    // Asks the bound controls to store what was typed into them.
    void Post();

signals:
    void zmena();        // the current row or its data changed
    void upraveno();     // a value was changed by a bound control or a setter
    void ukladej();      // bound controls store their pending text
    void radekPresunut(int recNo);

private:
    void oznam();
    int poli_;
    std::vector<Radek> radky_;
    std::vector<quint64> idy_;  // beside radky_
    quint64 dalsiId_ = 1;
    int aktualni_ = 0;
    int zadrzeno_ = 0;
    bool cekaZmena_ = false;
};

// The record grid over a TRecordTable: whole-row selection that follows the table's current
// row both ways, a mark at the current row.
class TDBGrid : public RecordGrid {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    void setTable(TRecordTable* t);
    TRecordTable* table() const { return table_; }
    // The cell rectangle of row `row` (from 0) and column `pole` in viewport pixels.
    QRect bunka(int row, int pole) const { return cellRect(row, pole); }

private:
    void ukazAktualni();
    TRecordTable* table_ = nullptr;
    bool synchronizuji_ = false;
};

// A line edit bound to a text field of the table's current row. It takes a text only
// while it can be edited (enabled, not read-only), and stores it only into the row it
// showed when the text came.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    TDBEdit(TRecordTable* t, int pole, QWidget* parent = nullptr);
    // Text to value when stored; by default the text itself. An invalid result keeps
    // the field's value.
    std::function<QVariant(const QString&)> prevod;
    int pole() const { return pole_; }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void obnov();
    void uloz();
    bool lzeUpravit() const { return isEnabled() && !isReadOnly(); }
    TRecordTable* t_;
    int pole_;
    quint64 radek_ = 0;     // the row whose value the edit showed
    bool nastavuji_ = false;
    bool klavesy_ = false;  // the change under way comes by keys
    bool zmeneno_ = false;  // the text changed since the row's value was shown
};

// The program's number box bound to a number field of the table's current row: every
// road into it keeps the box's one rule (no exponent, the decimals it keeps, its limits,
// an emptied box going back to its value, a text set without the focus ending its entry
// at once), and the row gets the number the box shows when its entry ends. A box that
// cannot be edited (disabled, read-only) takes and stores nothing; it stores only into the
// row it showed. No arrows: the value is typed.
class TDBNumberEdit : public TFloatSpinEdit {
    Q_OBJECT
public:
    // `decimals`: what the field keeps; values within ±`limit`.
    TDBNumberEdit(TRecordTable* t, int pole, int decimals, double limit, QWidget* parent = nullptr);
    // The number as the field keeps it; by default the number itself.
    std::function<QVariant(double)> prevod;
    int pole() const { return pole_; }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void obnov();
    void uloz();
    bool lzeUpravit() const { return isEnabled() && !isReadOnly(); }
    TRecordTable* t_;
    int pole_;
    quint64 radek_ = 0;  // the row whose value the box showed
    QString ukazano_;    // the row's text it showed
    bool nastavuji_ = false;
};

// A memo bound to a text field of the current row; stored when it loses the focus or
// the table moves, or at once for a text that came without the focus. Like the edits it
// takes a text only while it can be edited and stores it only into the row it showed.
class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TDBMemo(TRecordTable* t, int pole, QWidget* parent = nullptr);
    int pole() const { return pole_; }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void obnov();
    void uloz();
    bool lzeUpravit() const { return isEnabled() && !isReadOnly(); }
    TRecordTable* t_;
    int pole_;
    quint64 radek_ = 0;
    bool nastavuji_ = false;
    bool klavesy_ = false;  // the change under way comes by keys
    bool zmeneno_ = false;
};
