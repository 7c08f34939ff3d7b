#include "RecordGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>
#include <cmath>
#include <exception>
#include <QtGlobal>

#include "FloatSpin.h"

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
    if (role == Qt::DisplayRole || role == Qt::EditRole) return cell(index.row(), index.column());
    return {};
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !setCell) return false;
    bool ok = false;
    guard([&] {
        setCell(index.row(), index.column(), value.toString());
        ok = true;
    });
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return ok;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal && section >= 0 && section < int(columns_.size())) return columns_[size_t(section)].title;
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && columns_[size_t(index.column())].editor != RecordColumn::None && setCell)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------- editors

RecordCellEditors::RecordCellEditors(const RecordTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* RecordCellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const RecordColumn& c = model_->columns()[size_t(index.column())];
    switch (c.editor) {
        case RecordColumn::Number: {
            auto* e = new TFloatSpinEdit(parent);
            e->MinValue = c.min;
            e->MaxValue = c.max;
            e->Increment = c.step;
            return e;
        }
        case RecordColumn::List: {
            auto* e = new QComboBox(parent);
            e->addItems(c.items);
            return e;
        }
        case RecordColumn::Text: {
            auto* e = new QLineEdit(parent);
            if (c.maxLength > 0) e->setMaxLength(c.maxLength);
            return e;
        }
        case RecordColumn::None: break;
    }
    return nullptr;
}

void RecordCellEditors::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const RecordColumn& c = model_->columns()[size_t(index.column())];
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* n = qobject_cast<TFloatSpinEdit*>(editor)) {
        // An empty cell starts at the lowest value of the range that is not below 0 (or at 1
        // for a range that starts there), as the cell editors of the program do.
        n->setText(text.isEmpty() ? QString::number(std::max(c.min, std::min(0.0, c.max))) : text);
    } else if (auto* l = qobject_cast<QComboBox*>(editor)) {
        const int i = c.items.indexOf(text);
        l->setCurrentIndex(i < 0 ? 0 : i);
    } else if (auto* t = qobject_cast<QLineEdit*>(editor)) {
        t->setText(text);
    }
}

void RecordCellEditors::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* n = qobject_cast<TFloatSpinEdit*>(editor)) {
        model->setData(index, QString::number(n->CheckValue(n->Value()), 'g', 15), Qt::EditRole);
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
    setItemDelegate(new RecordCellEditors(model_, this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
    for (int c = 0; c < int(model_->columns().size()); ++c) setColumnHidden(c, model_->columns()[size_t(c)].hidden);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { emit currentRecordChanged(now.isValid() ? now.row() : -1); });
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
    const double w = viewport()->width();
    for (int c = 0; c < int(model_->columns().size()); ++c)
        if (!isColumnHidden(c)) setColumnWidth(c, std::max(10, int(std::lround(model_->columns()[size_t(c)].width * w))));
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
