#pragma once
// A table of records in memory with a current row, the grid that shows it and the
// edits bound to one field of its current row. The owner decides how a field reads
// as text, how a text is stored back, and the colours of a row.
#include <QAbstractTableModel>
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <vector>

class TRecordTable : public QAbstractTableModel {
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
    const std::vector<Sloupec>& sloupce() const { return sloupce_; }
    int RecordCount() const { return int(radky_.size()); }
    // The current row from 1; 0 when the table is empty.
    int RecNo() const { return radky_.empty() ? 0 : aktualni_ + 1; }
    void setRecNo(int recNo);  // clamped to the rows
    const Radek& radek(int i) const { return radky_.at(size_t(i)); }
    const std::vector<Radek>& radky() const { return radky_; }
    const Radek* aktualni() const { return radky_.empty() ? nullptr : &radky_[size_t(aktualni_)]; }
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

    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(radky_.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return int(sloupce_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void zmena();        // the current row or its data changed
    void upraveno();     // a value was changed by a bound control or a setter
    void ukladej();      // bound controls store their pending text
    void radekPresunut(int recNo);

private:
    void oznam();
    int poli_;
    std::vector<Sloupec> sloupce_;
    std::vector<Radek> radky_;
    int aktualni_ = 0;
    int zadrzeno_ = 0;
    bool cekaZmena_ = false;
};

// The grid over a TRecordTable: whole-row selection that follows the current row both
// ways; row colours hold also for the selected row.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    void setTable(TRecordTable* t);
    TRecordTable* table() const { return table_; }
    // The cell rectangle of row `row` (from 0) and column `pole` in viewport pixels.
    QRect bunka(int row, int pole) const;

signals:
    void klik();
    void klavesa(int key);
    void kolecko();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void ukazAktualni();
    TRecordTable* table_ = nullptr;
    bool synchronizuji_ = false;
};

// A line edit bound to a field of the table's current row.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    TDBEdit(TRecordTable* t, int pole, QWidget* parent = nullptr);
    // Text to value when stored; by default the text itself. An invalid result keeps
    // the field's value.
    std::function<QVariant(const QString&)> prevod;
    int pole() const { return pole_; }

private:
    void obnov();
    void uloz();
    TRecordTable* t_;
    int pole_;
};

// A memo bound to a text field of the current row; stored when it loses the focus or
// the table moves.
class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TDBMemo(TRecordTable* t, int pole, QWidget* parent = nullptr);
    int pole() const { return pole_; }

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void obnov();
    void uloz();
    TRecordTable* t_;
    int pole_;
    bool nastavuji_ = false;
    bool zmeneno_ = false;
};
