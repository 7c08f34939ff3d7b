#pragma once
// A grid bound to a record table, with its navigator. The rows and cells come from
// callbacks over the program's own records, so the grid holds no copy of them: what it
// shows is always the table, and what is typed into a cell goes straight into it.
// Cells are texts; a column may have an in-place editor (text, number box or list),
// which writes its value into the row when it loses the focus.
#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <vector>

class QToolButton;

struct RecordColumn {
    RecordColumn(QString t = QString(), double w = 0.1) : title(std::move(t)), width(w) {}
    static RecordColumn number(QString t, double w, double lo, double hi, double step) {
        RecordColumn c(std::move(t), w);
        c.editor = Number, c.min = lo, c.max = hi, c.step = step;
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
    static RecordColumn hiddenColumn(QString t) {
        RecordColumn c(std::move(t), 0);
        c.hidden = true;
        return c;
    }
    QString title;
    double width = 0.1;      // share of the grid's width
    bool hidden = false;
    enum Editor { None, Text, Number, List };
    Editor editor = None;    // None: the cell is read-only
    double min = 0, max = 0, step = 1;  // number box
    int maxLength = 0;       // text
    QStringList items;       // list
};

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

// The in-place editors of the columns.
class RecordCellEditors : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RecordCellEditors(const RecordTableModel* model, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordTableModel* model_;
};

class RecordGrid : public QTableView {
    Q_OBJECT
public:
    RecordGrid(std::vector<RecordColumn> columns, bool editable, QWidget* parent = nullptr);

    RecordTableModel* table() const { return model_; }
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

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyWidths();
    RecordTableModel* model_;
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
