/*
 * Feeds a table view one page at a time from a shared, read-only record and ties the paging
 * buttons and the page label to it. Napln hands the model the window's record and a takt number,
 * then calls showPage(0). The two buttons go through the same showPage, so model, label, buttons
 * and scroll position change together. The window and the model each hold a shared pointer to the
 * record, and release drops both.
 */
#include "DataMP1From.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "CteniMPPrvky.h"

using namespace mpview;

void IndicationModel::setRows(std::shared_ptr<const DMP1Record> data, int takt) {
    beginResetModel();
    data_ = std::move(data);
    const Peak_Channels_MP1_rec* p = nullptr;
    // No record, or a takt number outside it, leaves p null, and the row list is then built from a
    // null pointer.
    if (data_ && takt >= 0 && size_t(takt) < data_->Peak_Channels.size()) p = &data_->Peak_Channels[size_t(takt)];
    // p points into the record, so data_ is stored beside rows_ to keep that memory alive while
    // the rows are in use.
    rows_ = IndicationRows(p);
    page_ = 0;
    endResetModel();
}

void IndicationModel::setPage(int page) {
    beginResetModel();
    // Needs pageCount() to be at least 1, as std::clamp wants its low bound not above its high
    // one. With 3 pages, a request for page 5 gives 2 and a request for -1 gives 0.
    page_ = std::clamp(page, 0, rows_.pageCount() - 1);
    endResetModel();
}

int IndicationModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // An empty list still shows one empty row under the header.
    return int(std::max<int64_t>(1, rows_.pageRows(page_)));
}

int IndicationModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QVariant IndicationModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    // The view counts rows from 0 on each page; adding the page's start gives the row in the whole
    // list.
    return rows_.cell(rows_.pageStart(page_) + index.row(), index.column());
}

QVariant IndicationModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    static const char* const h[] = {" Indikace",   " Amplituda [%]", " Úroveň",
                                    " Axial [qp]", " Circular [mm]", " Depth [clocks]"};
    return section >= 0 && section < 6 ? QString::fromUtf8(h[section]) : QVariant();
}

TFormDataMP1::TFormDataMP1(std::shared_ptr<const DMP1Record> data, const QString& fileName)
    : MP1DetailWindow(JeFormOkno::TFormDataMP1, QStringLiteral("Přehled dat pro MICROPLUS I"), QSize(620, 530)),
      data_(std::move(data)) {
    auto* nadpis = label(this, 20, 10, QStringLiteral("Data MICROPLUS I ze souboru:"), 10, true);
    nadpis->setStyleSheet(QStringLiteral("color: blue"));
    label(this, 250, 8, fileName, 12, true)->setStyleSheet(QStringLiteral("color: black"));
    takt_ = label(this, 280, 40, QString(), 13, true);
    takt_->setStyleSheet(QStringLiteral("color: red"));

    model_ = new IndicationModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Indikace"));
    grid_->setGeometry(10, 80, width() - 30, height() - 160);
    setupGrid(grid_, 7, 16, QStringLiteral("yellow"));
    grid_->setModel(model_);
    const int sirky[] = {90, 90, 80, 95, 95, 95};
    for (int i = 0; i < 6; ++i) grid_->setColumnWidth(i, sirky[i]);

    addButtons(340, 460);
    dalsi_ = button(this, 20, 460, 80, QStringLiteral("Další"));
    predchozi_ = button(this, 180, 460, 80, QStringLiteral("Předchozí"));
    dalsi_->setEnabled(false);
    predchozi_->setEnabled(false);
    strana_ = label(this, 120, 463, QString(), 10, true);
    strana_->setStyleSheet(QStringLiteral("color: black"));
    strana_->setFixedWidth(55);
    connect(dalsi_, &QPushButton::clicked, this, [this] { showPage(model_->page() + 1); });
    connect(predchozi_, &QPushButton::clicked, this, [this] { showPage(model_->page() - 1); });
}

void TFormDataMP1::Napln(int t) {
    takt_->setText(QStringLiteral("Takt:  ") + QString::number(t + 1));
    takt_->adjustSize();
    model_->setRows(data_, t);
    showPage(0);
}

void TFormDataMP1::showPage(int page) {
    model_->setPage(page);
    // The page is read back from the model because setPage may have clamped the one asked for.
    const PageControls c = pageControls(model_->page(), model_->rows().pageCount());
    strana_->setText(c.label);
    dalsi_->setEnabled(c.next);
    predchozi_->setEnabled(c.previous);
    grid_->scrollToTop();
}

void TFormDataMP1::release() {
    // The model's own pointer has to go too, or the record would stay in memory after data_ is
    // reset.
    model_->setRows(nullptr, 0);
    data_.reset();
}
