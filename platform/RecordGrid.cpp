#include "RecordGrid.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <exception>
#include <QtGlobal>

#include "CellEditors.h"
#include "FloatSpin.h"
#include "NumberText.h"
#include "TextFit.h"

namespace {
constexpr int kSirkaZnacky = 14;  // the row-mark column of a TDBGrid
constexpr const char* kTextBunky = "textBunky";  // a number editor's cell text when it opened
}  // namespace

RecordTableModel::RecordTableModel(std::vector<RecordColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    guard = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
    };
}

void RecordTableModel::refresh() {
    beginResetModel();
    endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !rows) return 0;
    return rows();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !cell) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return cell(index.row(), index.column());
        case Qt::TextAlignmentRole: {
            const Qt::Alignment a = columns_[size_t(index.column())].alignment;
            return a ? QVariant::fromValue(a | Qt::AlignVCenter) : QVariant();
        }
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            if (!rowColours) return {};
            const auto [pozadi, pismo] = rowColours(index.row());
            const QColor& c = role == Qt::BackgroundRole ? pozadi : pismo;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        default: return {};
    }
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !setCell) return false;
    bool ok = false;
    // A text column keeps to its characters whoever sets the cell.
    const RecordColumn& c = columns_[size_t(index.column())];
    const QString text = c.editor == RecordColumn::Text && c.keeps ? keepCharacters(value.toString(), c.keeps)
                                                                   : value.toString();
    guard([&] {
        setCell(index.row(), index.column(), text);
        ok = true;
    });
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return ok;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal && section >= 0 && section < int(columns_.size())) return columns_[size_t(section)].title;
    if (o == Qt::Vertical && rowMark) return rowMark(section);
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && columns_[size_t(index.column())].editor != RecordColumn::None && setCell)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------- editors

namespace {
const RecordColumn& columnOf(const QModelIndex& index) {
    return static_cast<const RecordTableModel*>(index.model())->columns()[size_t(index.column())];
}
}  // namespace

RecordCellEditors::RecordCellEditors(QObject* parent) : QStyledItemDelegate(parent) {}

void RecordCellEditors::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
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

QWidget* RecordCellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    QWidget* e = makeColumnEditor(columnOf(index), parent);
    // Over a cell of its grid the editor takes the grid's keys, however it was opened.
    if (e && parent) keepsCellEditorKeys(qobject_cast<QAbstractItemView*>(parent->parentWidget()), e);
    made_ = e;
    return e;
}

QWidget* makeColumnEditor(const RecordColumn& c, QWidget* parent) {
    switch (c.editor) {
        case RecordColumn::Number: {
            auto* e = new TFloatSpinEdit(parent);
            e->MinValue = c.min;
            e->MaxValue = c.max;
            e->Increment = c.step;
            e->Decimals = c.decimals;
            return e;
        }
        case RecordColumn::List: {
            auto* e = new QComboBox(parent);
            e->setEditable(c.freeText);
            e->addItems(c.items);
            return e;
        }
        case RecordColumn::Text: {
            auto* e = new QLineEdit(parent);
            if (c.maxLength > 0) e->setMaxLength(c.maxLength);
            if (c.keeps)
                limitCharacters(e, c.keeps, c.keepsNote);
            else if (c.maxLength > 0)
                keepWholeCharacters(e);
            return e;
        }
        case RecordColumn::None: break;
    }
    return nullptr;
}

void RecordCellEditors::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const RecordColumn& c = columnOf(index);
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* n = qobject_cast<TFloatSpinEdit*>(editor)) {
        // An empty cell starts at the lowest value of the range that is not below 0 (or at 1
        // for a range that starts there), as the cell editors of the program do.
        // The cell's text is held as it is (more decimals or beyond the column's limits, as
        // a file had it): an editor left untouched writes nothing back.
        n->setHeldText(text.isEmpty() ? numtext::show(std::max(c.min, std::min(0.0, c.max)), c.decimals) : text);
        n->setProperty(kTextBunky, text);
    } else if (auto* l = qobject_cast<QComboBox*>(editor)) {
        const int i = c.items.indexOf(text);
        l->setCurrentIndex(i < 0 ? 0 : i);
    } else if (auto* t = qobject_cast<QLineEdit*>(editor)) {
        t->setText(text);
    }
}

void RecordCellEditors::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* n = qobject_cast<TFloatSpinEdit*>(editor)) {
        // The cell gets the text the editor shows once the entry is ended (within the
        // limits, with the decimals it took), so the cell shows what is stored.
        n->commitEntry();
        if (n->text() != n->property(kTextBunky).toString()) model->setData(index, n->text(), Qt::EditRole);
    } else if (auto* l = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, l->currentText(), Qt::EditRole);
    } else if (auto* t = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, t->text(), Qt::EditRole);
    }
}

void RecordCellEditors::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

// ---------------------------------------------------------------- grid

RecordGrid::RecordGrid(std::vector<RecordColumn> columns, bool editable, QWidget* parent)
    : QTableView(parent), model_(new RecordTableModel(std::move(columns), this)) {
    setModel(model_);
    setItemDelegate(new RecordCellEditors(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Qt's triggers open an editor on a click into the current cell and not on Return; the
    // editors open as in every grid of the program instead. Of Qt's triggers only F2 is kept,
    // which the grid's own road takes first: they stay the switch that makes the grid
    // read-only (NoEditTriggers), as for any view of Qt's.
    setEditTriggers(editable ? QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
    if (editable) {
        CellEditorRoads cesty;
        cesty.itemDelegate = true;
        cesty.editable = [this](int r, int c) {
            const QModelIndex i = model_->index(r, c);
            return editTriggers() != QAbstractItemView::NoEditTriggers && (model_->flags(i) & Qt::ItemIsEditable) &&
                   (model_->flags(i) & Qt::ItemIsEnabled) && !isColumnHidden(c);
        };
        cesty.open = [this](int r, int c, bool) -> QWidget* {
            auto* d = static_cast<RecordCellEditors*>(itemDelegate());
            d->made_ = nullptr;
            edit(model_->index(r, c));
            return d->made_;
        };
        opensCellEditors(this, std::move(cesty));
    }
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
    for (int c = 0; c < int(model_->columns().size()); ++c) setColumnHidden(c, model_->columns()[size_t(c)].hidden);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { emit currentRecordChanged(now.isValid() ? now.row() : -1); });
}

RecordGrid::RecordGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new RecordCellEditors(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void RecordGrid::setTable(RecordTableModel* model) {
    model_ = model;
    setModel(model);
    const auto& cols = model->columns();
    for (int c = 0; c < int(cols.size()); ++c) {
        setColumnHidden(c, cols[size_t(c)].hidden);
        if (cols[size_t(c)].pixels > 0) setColumnWidth(c, cols[size_t(c)].pixels);
    }
    applyWidths();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { emit currentRecordChanged(now.isValid() ? now.row() : -1); });
}

QRect RecordGrid::cellRect(int row, int column) const { return visualRect(model()->index(row, column)); }

void RecordGrid::keyPressEvent(QKeyEvent* e) {
    emit keyPressed(e->key());
    QTableView::keyPressEvent(e);
}

void RecordGrid::wheelEvent(QWheelEvent* e) {
    emit wheelTurned();
    QTableView::wheelEvent(e);
}

void RecordGrid::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    emit clicked();
}

int RecordGrid::currentRecord() const {
    const QModelIndex i = currentIndex();
    if (i.isValid()) return i.row();
    return model_->rowCount() > 0 ? 0 : -1;
}

void RecordGrid::setCurrentRecord(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    int c = col;
    while (c < model_->columnCount() && isColumnHidden(c)) ++c;
    setCurrentIndex(model_->index(row, c < model_->columnCount() ? c : 0));
}

void RecordGrid::refresh() {
    const int row = currentRecord();
    model_->refresh();
    for (int c = 0; c < int(model_->columns().size()); ++c) setColumnHidden(c, model_->columns()[size_t(c)].hidden);
    applyWidths();
    if (model_->rowCount() > 0) setCurrentRecord(std::min(std::max(row, 0), model_->rowCount() - 1));
    emit currentRecordChanged(model_->rowCount() > 0 ? currentRecord() : -1);
}

void RecordGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    applyWidths();
}

void RecordGrid::applyWidths() {
    if (!model_) return;
    const double w = viewport()->width();
    // Each column its share of the width, but never narrower than its title or the texts
    // it holds: a column that needs more takes it from the free width right of the
    // columns first, then from the columns that have more than they need.
    // (The first 500 rows are measured: a long table is not walked at every resize.)
    const int radku = 500;
    struct Sloupec {
        int c, sirka, potreba;
    };
    std::vector<Sloupec> s;
    int soucet = 0;
    for (int c = 0; c < int(model_->columns().size()); ++c) {
        if (isColumnHidden(c) || model_->columns()[size_t(c)].pixels > 0) continue;
        const int potreba = columnWidthForText(this, c, true, radku);
        const int podil = std::max(10, int(std::lround(model_->columns()[size_t(c)].width * w)));
        s.push_back({c, std::max(podil, potreba), potreba});
        soucet += s.back().sirka;
    }
    int pixely = 0;
    for (int c = 0; c < int(model_->columns().size()); ++c)
        if (!isColumnHidden(c) && model_->columns()[size_t(c)].pixels > 0) pixely += columnWidth(c);
    int navic = soucet + pixely - int(w);
    int prebytek = 0;
    for (const Sloupec& x : s) prebytek += std::max(0, x.sirka - x.potreba);
    if (navic > 0 && prebytek > 0) {
        const double podil = std::min(1.0, double(navic) / prebytek);
        for (Sloupec& x : s) x.sirka -= int(std::ceil(std::max(0, x.sirka - x.potreba) * podil));
        for (Sloupec& x : s) x.sirka = std::max(x.sirka, x.potreba);
    }
    for (const Sloupec& x : s) setColumnWidth(x.c, x.sirka);
}

// ---------------------------------------------------------------- navigator

RecordNavigator::RecordNavigator(RecordGrid* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const char* texts[Count] = {"|<", "<", ">", ">|", "+", "-"};
    const char* tips[Count] = {"První", "Předchozí", "Další", "Poslední", "Vložit", "Smazat"};
    for (int b = 0; b < Count; ++b) {
        auto* t = new QToolButton(this);
        t->setText(QString::fromLatin1(texts[b]));
        t->setToolTip(QString::fromUtf8(tips[b]));
        t->setObjectName(QStringLiteral("Navigator%1").arg(b));
        t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        l->addWidget(t);
        buttons_[b] = t;
        connect(t, &QToolButton::clicked, this, [this, b] {
            grid_->table()->guard([&] {
                const int n = grid_->table()->rowCount();
                const int cur = grid_->currentRecord();
                switch (b) {
                    case First: grid_->setCurrentRecord(0); break;
                    case Prior: grid_->setCurrentRecord(std::max(0, cur - 1)); break;
                    case Next: grid_->setCurrentRecord(std::min(n - 1, cur + 1)); break;
                    case Last: grid_->setCurrentRecord(n - 1); break;
                    case Insert:
                        if (grid_->insertRecord) {
                            const int row = grid_->insertRecord();
                            grid_->refresh();
                            grid_->setCurrentRecord(row);
                        }
                        break;
                    case Delete:
                        if (grid_->deleteRecord && cur >= 0 && cur < n) {
                            grid_->deleteRecord(cur);
                            grid_->refresh();
                        }
                        break;
                }
                updateButtons();
                emit clicked(b);
            });
        });
    }
    connect(grid_, &RecordGrid::currentRecordChanged, this, [this] { updateButtons(); });
    updateButtons();
}

void RecordNavigator::updateButtons() {
    const int n = grid_->table()->rowCount();
    const int cur = grid_->currentRecord();
    buttons_[First]->setEnabled(n > 0 && cur > 0);
    buttons_[Prior]->setEnabled(n > 0 && cur > 0);
    buttons_[Next]->setEnabled(n > 0 && cur < n - 1);
    buttons_[Last]->setEnabled(n > 0 && cur < n - 1);
    buttons_[Insert]->setEnabled(static_cast<bool>(grid_->insertRecord));
    buttons_[Delete]->setEnabled(grid_->deleteRecord && n > 0);
}

// ------------------------------------------------------------------ TRecordTable

namespace {
std::vector<RecordColumn> sloupceMrizky(const std::vector<TRecordTable::Sloupec>& sloupce) {
    std::vector<RecordColumn> c;
    for (const TRecordTable::Sloupec& s : sloupce) {
        RecordColumn r(s.titulek, 0);
        r.pixels = s.sirka;
        r.alignment = s.zarovnani;
        c.push_back(std::move(r));
    }
    return c;
}
}  // namespace

TRecordTable::TRecordTable(int poli, std::vector<Sloupec> sloupce, QObject* parent)
    : RecordTableModel(sloupceMrizky(sloupce), parent), poli_(poli) {
    rows = [this] { return int(radky_.size()); };
    cell = [this](int row, int pole) { return textPole(row, pole); };
    rowColours = [this](int row) {
        return barvy ? barvy(radky_.at(size_t(row))) : std::pair<QColor, QColor>();
    };
    // The row indicator: a mark at the current row.
    rowMark = [this](int row) { return row == aktualni_ && !radky_.empty() ? QStringLiteral("▶") : QString(); };
}

void TRecordTable::setRecNo(int recNo) {
    if (radky_.empty()) return;
    Post();
    const int novy = std::clamp(recNo, 1, int(radky_.size())) - 1;
    const bool jiny = novy != aktualni_;
    aktualni_ = novy;
    if (jiny) emit radekPresunut(RecNo());
    oznam();
}

QVariant TRecordTable::hodnota(int pole) const {
    const Radek* r = aktualni();
    return r ? r->at(size_t(pole)) : QVariant();
}

QString TRecordTable::textPole(int row, int pole) const {
    const Radek& r = radky_.at(size_t(row));
    return text ? text(r, pole) : r.at(size_t(pole)).toString();
}

void TRecordTable::nastavRadky(std::vector<Radek> radky) {
    beginResetModel();
    radky_ = std::move(radky);
    for (Radek& r : radky_) r.resize(size_t(poli_));
    idy_.resize(radky_.size());
    for (quint64& id : idy_) id = dalsiId_++;
    aktualni_ = radky_.empty() ? 0 : int(radky_.size()) - 1;
    endResetModel();
    emit radekPresunut(RecNo());
    oznam();
}

void TRecordTable::nastavHodnotu(int pole, const QVariant& v) {
    if (radky_.empty()) return;
    radky_[size_t(aktualni_)].at(size_t(pole)) = v;
    emit dataChanged(index(aktualni_, 0), index(aktualni_, columnCount() - 1));
    emit upraveno();
    oznam();
}

void TRecordTable::vlozRadek(int pred, Radek r) {
    Post();
    pred = std::clamp(pred, 0, int(radky_.size()));
    r.resize(size_t(poli_));
    beginInsertRows(QModelIndex(), pred, pred);
    radky_.insert(radky_.begin() + pred, std::move(r));
    idy_.insert(idy_.begin() + pred, dalsiId_++);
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
    idy_.erase(idy_.begin() + i);
    endRemoveRows();
    aktualni_ = std::clamp(aktualni_ > i ? aktualni_ - 1 : aktualni_, 0, std::max(0, int(radky_.size()) - 1));
    emit radekPresunut(RecNo());
    emit upraveno();
    oznam();
}

void TRecordTable::DisableControls() { ++zadrzeno_; }

void TRecordTable::EnableControls() {
    if (zadrzeno_ > 0) --zadrzeno_;
    if (zadrzeno_ == 0) {
        cekaZmena_ = false;
        emit zmena();
    }
}

void TRecordTable::Post() { emit ukladej(); }

void TRecordTable::oznam() {
    if (zadrzeno_ > 0) {
        cekaZmena_ = true;
        return;
    }
    emit zmena();
}

// ------------------------------------------------------------------ TDBGrid

TDBGrid::TDBGrid(QWidget* parent) : RecordGrid(parent) {
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(kSirkaZnacky);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void TDBGrid::setTable(TRecordTable* t) {
    table_ = t;
    RecordGrid::setTable(t);
    // A column keeps its width unless its title would be cut; the row mark gets its room.
    growColumnsToText(this, false);
    QHeaderView* v = verticalHeader();
    const int znacka = v->viewport()->fontMetrics().size(0, QStringLiteral("▶")).width() +
                       2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v);
    v->setFixedWidth(std::max(kSirkaZnacky, znacka));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (synchronizuji_ || !i.isValid()) return;
        table_->setRecNo(i.row() + 1);
    });
    connect(t, &TRecordTable::radekPresunut, this, [this] { ukazAktualni(); });
    connect(t, &QAbstractItemModel::modelReset, this, [this] { ukazAktualni(); });
}

void TDBGrid::ukazAktualni() {
    if (!table_ || table_->RecordCount() == 0) return;
    synchronizuji_ = true;
    const QModelIndex i = table_->index(table_->RecNo() - 1, std::max(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
    verticalHeader()->viewport()->update();
    synchronizuji_ = false;
}

// ------------------------------------------------------------------ TDBEdit

TDBEdit::TDBEdit(TRecordTable* t, int pole, QWidget* parent) : QLineEdit(parent), t_(t), pole_(pole) {
    connect(t, &TRecordTable::zmena, this, [this] { obnov(); });
    connect(t, &TRecordTable::ukladej, this, [this] { uloz(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { uloz(); });
    // Whatever road a text came by (keys, a paste, an assistive tool's set or insert), the
    // row takes what the edit shows; one that came while the edit has no focus at once,
    // since no entry of the user's ends it later. An edit that cannot be edited takes none.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (nastavuji_) return;
        if (!lzeUpravit()) {
            obnov();
            return;
        }
        zmeneno_ = true;
        if (!hasFocus() && !klavesy_) uloz();
    });
    obnov();
}

void TDBEdit::keyPressEvent(QKeyEvent* e) {
    // Typed keys are an entry, which ends when the edit is left or Return is pressed.
    const bool byl = klavesy_;
    klavesy_ = true;
    QLineEdit::keyPressEvent(e);
    klavesy_ = byl;
}

void TDBEdit::inputMethodEvent(QInputMethodEvent* e) {
    const bool byl = klavesy_;
    klavesy_ = true;
    QLineEdit::inputMethodEvent(e);
    klavesy_ = byl;
}

void TDBEdit::focusOutEvent(QFocusEvent* e) {
    // A context menu takes the focus for a moment only.
    if (e->reason() != Qt::PopupFocusReason) uloz();
    QLineEdit::focusOutEvent(e);
}

void TDBEdit::obnov() {
    const int r = t_->RecNo() - 1;
    nastavuji_ = true;
    setText(r >= 0 ? t_->textPole(r, pole_) : QString());
    nastavuji_ = false;
    radek_ = t_->idAktualniho();
    zmeneno_ = false;
    setModified(false);
}

void TDBEdit::uloz() {
    if (!zmeneno_) return;
    // Locked since, or the row it showed is gone or no longer current: the text was
    // typed for none of the rows there are now.
    if (!lzeUpravit() || radek_ == 0 || radek_ != t_->idAktualniho()) {
        obnov();
        return;
    }
    zmeneno_ = false;
    setModified(false);
    const QVariant v = prevod ? prevod(text()) : QVariant(text());
    // A text the field cannot take: the value stays, the edit shows it again.
    if (!v.isValid()) {
        obnov();
        return;
    }
    t_->nastavHodnotu(pole_, v);
}

// ------------------------------------------------------------------ TDBNumberEdit

TDBNumberEdit::TDBNumberEdit(TRecordTable* t, int pole, int decimals, double limit, QWidget* parent)
    : TFloatSpinEdit(parent), t_(t), pole_(pole) {
    Decimals = decimals;
    MinValue = -limit;
    MaxValue = limit;
    Increment = 0;
    Button()->hide();
    setTextMargins(0, 0, 0, 0);
    connect(t, &TRecordTable::zmena, this, [this] { obnov(); });
    connect(t, &TRecordTable::ukladej, this, [this] { uloz(); });
    // The end of an entry: Return, or a text that came without the focus (the box ends
    // it at once and says so here).
    connect(this, &QLineEdit::editingFinished, this, [this] { uloz(); });
    // A box that cannot be edited takes no text by any road (the program's own setText
    // included): it shows the row's value again at once.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!nastavuji_ && !lzeUpravit()) obnov();
    });
    obnov();
}

void TDBNumberEdit::keyPressEvent(QKeyEvent* e) {
    // No arrows: Up and Down step nothing.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    TFloatSpinEdit::keyPressEvent(e);
}

void TDBNumberEdit::focusOutEvent(QFocusEvent* e) {
    TFloatSpinEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) uloz();
}

void TDBNumberEdit::obnov() {
    const int r = t_->RecNo() - 1;
    const QString s = r >= 0 ? t_->textPole(r, pole_) : QString();
    const quint64 id = t_->idAktualniho();
    // An entry under way is kept while its row and its field stay as they were (another
    // field of the row changed); the table stores it first when it moves (Post).
    if (id != 0 && id == radek_ && s == ukazano_ && text() != ukazano_ && hasFocus()) return;
    nastavuji_ = true;
    // The row's text as it is (a value beyond the limits too): kept while untouched.
    setHeldText(s);
    nastavuji_ = false;
    ukazano_ = s;
    radek_ = id;
    setModified(false);
}

void TDBNumberEdit::uloz() {
    if (nastavuji_) return;
    if (!lzeUpravit() || radek_ == 0 || radek_ != t_->idAktualniho()) {
        // Nothing taken: it shows the current row's value again.
        if (text() != ukazano_ || radek_ != t_->idAktualniho()) obnov();
        return;
    }
    // The entry ends by the box's rule; the row gets the number the box then shows.
    commitEntry();
    if (text() == ukazano_) return;
    const QVariant v = prevod ? prevod(Value()) : QVariant(Value());
    if (!v.isValid()) {
        obnov();
        return;
    }
    t_->nastavHodnotu(pole_, v);
}

// ------------------------------------------------------------------ TDBMemo

TDBMemo::TDBMemo(TRecordTable* t, int pole, QWidget* parent) : QPlainTextEdit(parent), t_(t), pole_(pole) {
    connect(t, &TRecordTable::zmena, this, [this] { obnov(); });
    connect(t, &TRecordTable::ukladej, this, [this] { uloz(); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (nastavuji_) return;
        // A memo that cannot be edited takes no text, by whatever road it came.
        if (!lzeUpravit()) {
            zmeneno_ = false;
            obnov();
            return;
        }
        zmeneno_ = true;
        // A text that came without the focus (an assistive tool's, the program's): no
        // entry of the user's ends it later. Typed keys are an entry that ends when the
        // memo is left or the table posts.
        if (!hasFocus() && !klavesy_) uloz();
    });
    obnov();
}

void TDBMemo::keyPressEvent(QKeyEvent* e) {
    const bool byl = klavesy_;
    klavesy_ = true;
    QPlainTextEdit::keyPressEvent(e);
    klavesy_ = byl;
}

void TDBMemo::inputMethodEvent(QInputMethodEvent* e) {
    const bool byl = klavesy_;
    klavesy_ = true;
    QPlainTextEdit::inputMethodEvent(e);
    klavesy_ = byl;
}

void TDBMemo::obnov() {
    // Typing in progress on its own row is stored first (Post); on another row it was
    // typed for none of them.
    if (zmeneno_ && radek_ != 0 && radek_ == t_->idAktualniho()) return;
    zmeneno_ = false;
    const int r = t_->RecNo() - 1;
    nastavuji_ = true;
    setPlainText(r >= 0 ? t_->textPole(r, pole_) : QString());
    nastavuji_ = false;
    radek_ = t_->idAktualniho();
}

void TDBMemo::uloz() {
    if (!zmeneno_) return;
    zmeneno_ = false;
    if (!lzeUpravit() || radek_ == 0 || radek_ != t_->idAktualniho()) {
        obnov();
        return;
    }
    t_->nastavHodnotu(pole_, toPlainText());
}

void TDBMemo::focusOutEvent(QFocusEvent* e) {
    uloz();
    QPlainTextEdit::focusOutEvent(e);
}
