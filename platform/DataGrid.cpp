/*
 * Shows and edits a table of records of which one is current: a model holds the rows, a grid
 * follows the current row, and edit boxes are bound to one field of it. Typed text stays in its
 * box until the entry ends or Post sends ukladej; it then goes through nastavHodnotu into the
 * current row, and zmena makes the boxes reload. setRecNo and vlozRadek therefore run Post before
 * they move the current row, or the text would land in the wrong record.
 */
#include "DataGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "TextFit.h"

namespace {

constexpr int kSirkaZnacky = 14;  // the row-mark column

// Paints the row colours itself, so they hold on the selected row too.
class BarvyRadku : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant pozadi = index.data(Qt::BackgroundRole);
        const QVariant pismo = index.data(Qt::ForegroundRole);
        if (!pozadi.isValid() && !pismo.isValid()) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        if (pozadi.isValid()) p->fillRect(o.rect, pozadi.value<QColor>());
        o.backgroundBrush = Qt::NoBrush;
        // Without this state the style draws no highlight over the row's colour.
        o.state &= ~QStyle::State_Selected;
        if (pismo.isValid()) o.palette.setColor(QPalette::Text, pismo.value<QColor>());
        QStyledItemDelegate::paint(p, o, index);
        if (option.state & QStyle::State_Selected) {
            // A dotted frame marks the selected row without hiding its colours.
            p->save();
            p->setPen(QPen(o.palette.color(QPalette::Text), 1, Qt::DotLine));
            p->drawLine(o.rect.topLeft(), o.rect.topRight());
            p->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
            p->restore();
        }
    }
};

}  // namespace

// ------------------------------------------------------------------ TRecordTable

TRecordTable::TRecordTable(int poli, std::vector<Sloupec> sloupce, QObject* parent)
    : QAbstractTableModel(parent), poli_(poli), sloupce_(std::move(sloupce)) {}

// Records count from 1, rows from 0, and a number out of range goes to the nearest end: with 5
// rows, 9 gives row 4 and 0 gives row 0.
void TRecordTable::setRecNo(int recNo) {
    if (radky_.empty()) return;
    Post();
    const int novy = std::clamp(recNo, 1, int(radky_.size())) - 1;
    const bool jiny = novy != aktualni_;
    aktualni_ = novy;
    // Sent only for a real move, while zmena below goes out even when the row stays.
    if (jiny) emit radekPresunut(RecNo());
    oznam();
}

QVariant TRecordTable::hodnota(int pole) const {
    const Radek* r = aktualni();
    return r ? r->at(size_t(pole)) : QVariant();
}

// Makes the same choice as data() does for the display role, so a box and the grid show one text.
QString TRecordTable::textPole(int row, int pole) const {
    const Radek& r = radky_.at(size_t(row));
    return text ? text(r, pole) : r.at(size_t(pole)).toString();
}

void TRecordTable::nastavRadky(std::vector<Radek> radky) {
    beginResetModel();
    radky_ = std::move(radky);
    // Each row gets exactly poli_ fields: a short one is filled with invalid values, a long one is
    // cut.
    for (Radek& r : radky_) r.resize(size_t(poli_));
    // The last row becomes current. This is set before endResetModel, because modelReset makes the
    // grid read RecNo() at once.
    aktualni_ = radky_.empty() ? 0 : int(radky_.size()) - 1;
    endResetModel();
    emit radekPresunut(RecNo());
    oznam();
}

void TRecordTable::nastavHodnotu(int pole, const QVariant& v) {
    if (radky_.empty()) return;
    radky_[size_t(aktualni_)].at(size_t(pole)) = v;
    // The whole row is announced, since the text and colours of any cell may depend on the other
    // fields.
    emit dataChanged(index(aktualni_, 0), index(aktualni_, columnCount() - 1));
    emit upraveno();
    oznam();
}

void TRecordTable::vlozRadek(int pred, Radek r) {
    Post();
    // A position past the end appends: with 3 rows, 7 becomes 3, and the new row 3 is then
    // current.
    pred = std::clamp(pred, 0, int(radky_.size()));
    r.resize(size_t(poli_));
    beginInsertRows(QModelIndex(), pred, pred);
    radky_.insert(radky_.begin() + pred, std::move(r));
    endInsertRows();
    aktualni_ = pred;
    emit radekPresunut(RecNo());
    emit upraveno();
    oznam();
}

void TRecordTable::smazRadek(int i) {
    if (i < 0 || i >= int(radky_.size())) return;
    beginRemoveRows(QModelIndex(), i, i);
    radky_.erase(radky_.begin() + i);
    endRemoveRows();
    // Keeps the same record current when a row above it goes; when the current one goes, the next
    // takes its place, or the previous at the end. With 5 rows and row 3 current, deleting row 1
    // gives 2 and deleting row 3 leaves 3; with row 4 current, deleting it gives 3.
    aktualni_ = std::clamp(aktualni_ > i ? aktualni_ - 1 : aktualni_, 0, std::max(0, int(radky_.size()) - 1));
    emit radekPresunut(RecNo());
    emit upraveno();
    oznam();
}

// Calls nest, and only zmena is held back: radekPresunut, upraveno and the model's own signals
// still go out at once.
void TRecordTable::DisableControls() { ++zadrzeno_; }

// The outermost call sends one zmena, whether or not anything changed meanwhile.
void TRecordTable::EnableControls() {
    if (zadrzeno_ > 0) --zadrzeno_;
    if (zadrzeno_ == 0) {
        cekaZmena_ = false;
        emit zmena();
    }
}

// The boxes store through direct connections, so their text is in the row when this returns.
void TRecordTable::Post() { emit ukladej(); }

void TRecordTable::oznam() {
    if (zadrzeno_ > 0) {
        cekaZmena_ = true;
        return;
    }
    emit zmena();
}

QVariant TRecordTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(radky_.size())) return QVariant();
    const Radek& r = radky_[size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole: return text ? text(r, index.column()) : r.at(size_t(index.column())).toString();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(sloupce_.at(size_t(index.column())).zarovnani | Qt::AlignVCenter);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            if (!barvy) return QVariant();
            const auto [pozadi, pismo] = barvy(r);
            const QColor& c = role == Qt::BackgroundRole ? pozadi : pismo;
            // An invalid colour must become an invalid QVariant: the delegate tests the variant,
            // and one wrapping an invalid QColor would count as a colour.
            return c.isValid() ? QVariant(c) : QVariant();
        }
        default: return QVariant();
    }
}

QVariant TRecordTable::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(sloupce_.size()))
        return sloupce_[size_t(section)].titulek;
    if (o == Qt::Vertical && role == Qt::DisplayRole) {
        // The row indicator: a mark at the current row.
        return section == aktualni_ && !radky_.empty() ? QStringLiteral("▶") : QString();
    }
    return QAbstractTableModel::headerData(section, o, role);
}

// ------------------------------------------------------------------ TDBGrid

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new BarvyRadku(this));
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(kSirkaZnacky);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void TDBGrid::setTable(TRecordTable* t) {
    table_ = t;
    setModel(t);
    for (int c = 0; c < int(t->sloupce().size()); ++c) setColumnWidth(c, t->sloupce()[size_t(c)].sirka);
    // A column keeps its width unless its title would be cut; the row mark gets its room.
    growColumnsToText(this, false);
    QHeaderView* v = verticalHeader();
    const int znacka = v->viewport()->fontMetrics().size(0, QStringLiteral("▶")).width() +
                       2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v);
    v->setFixedWidth(std::max(kSirkaZnacky, znacka));
    // Has to follow setModel, which creates the selection model. This is the way from the grid to
    // the table; the two connections below lead back.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (synchronizuji_ || !i.isValid()) return;
        table_->setRecNo(i.row() + 1);
    });
    connect(t, &TRecordTable::radekPresunut, this, [this] { ukazAktualni(); });
    connect(t, &QAbstractItemModel::modelReset, this, [this] { ukazAktualni(); });
}

void TDBGrid::ukazAktualni() {
    if (!table_ || table_->RecordCount() == 0) return;
    // Stops currentRowChanged from calling setRecNo again while the grid only follows the table.
    synchronizuji_ = true;
    // The column stays where the user was; without a current cell it is -1, which becomes 0.
    const QModelIndex i = table_->index(table_->RecNo() - 1, std::max(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
    verticalHeader()->viewport()->update();
    synchronizuji_ = false;
}

// The rectangle is in the viewport's coordinates, not the grid's.
QRect TDBGrid::bunka(int row, int pole) const { return visualRect(model()->index(row, pole)); }

void TDBGrid::keyPressEvent(QKeyEvent* e) {
    // Sent before the key is handled, so a listener still sees the row the key is about to leave.
    emit klavesa(e->key());
    QTableView::keyPressEvent(e);
}

void TDBGrid::wheelEvent(QWheelEvent* e) {
    emit kolecko();
    QTableView::wheelEvent(e);
}

void TDBGrid::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    // Sent after the press is handled, so a listener finds the clicked row already current.
    emit klik();
}

// ------------------------------------------------------------------ TDBEdit

TDBEdit::TDBEdit(TRecordTable* t, int pole, QWidget* parent) : QLineEdit(parent), t_(t), pole_(pole) {
    connect(t, &TRecordTable::zmena, this, [this] { obnov(); });
    connect(t, &TRecordTable::ukladej, this, [this] { uloz(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { uloz(); });
    obnov();
}

// Replaces the box's text even in the middle of an entry, which is why setRecNo stores before it
// announces. Clearing the modified mark keeps a reloaded text from being written back.
void TDBEdit::obnov() {
    const int r = t_->RecNo() - 1;
    setText(r >= 0 ? t_->textPole(r, pole_) : QString());
    setModified(false);
}

void TDBEdit::uloz() {
    if (!isModified() || t_->RecordCount() == 0) return;
    // Cleared before the value is stored, because storing sends signals that may lead back here.
    setModified(false);
    // An invalid result of `prevod` means refusal; without a converter any text is taken, an empty
    // one too.
    const QVariant v = prevod ? prevod(text()) : QVariant(text());
    // A text the field cannot take: the value stays, the edit shows it again.
    if (!v.isValid()) {
        obnov();
        return;
    }
    // The zmena this causes reloads the box, so it then shows the field's text as textPole gives
    // it.
    t_->nastavHodnotu(pole_, v);
}

// ------------------------------------------------------------------ TDBMemo

TDBMemo::TDBMemo(TRecordTable* t, int pole, QWidget* parent) : QPlainTextEdit(parent), t_(t), pole_(pole) {
    connect(t, &TRecordTable::zmena, this, [this] { obnov(); });
    connect(t, &TRecordTable::ukladej, this, [this] { uloz(); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also comes from setPlainText, so nastavuji_ tells the program's text from
        // the user's.
        if (!nastavuji_) zmeneno_ = true;
    });
    obnov();
}

void TDBMemo::obnov() {
    if (zmeneno_) return;  // typing in progress is stored first (Post)
    const int r = t_->RecNo() - 1;
    nastavuji_ = true;
    setPlainText(r >= 0 ? t_->textPole(r, pole_) : QString());
    nastavuji_ = false;
}

void TDBMemo::uloz() {
    if (!zmeneno_ || t_->RecordCount() == 0) return;
    // Must be cleared first: obnov, called through zmena while storing, does nothing as long as it
    // is set.
    zmeneno_ = false;
    t_->nastavHodnotu(pole_, toPlainText());
}

void TDBMemo::focusOutEvent(QFocusEvent* e) {
    // QPlainTextEdit has no editingFinished, so the loss of focus ends the entry here.
    uloz();
    QPlainTextEdit::focusOutEvent(e);
}
