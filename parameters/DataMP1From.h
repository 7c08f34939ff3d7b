#pragma once
// Every recorded peak of one MICROPLUS I takt, grouped by amplitude class, in pages of
// 100,000 rows. The rows are worked out as the view asks for them.
#include <QAbstractTableModel>
#include <memory>

#include "CteniMP1Detail.h"
#include "CteniMPLogika.h"
#include "model/CteMP1Unit.h"

class QLabel;
class QPushButton;
class QTableView;

class IndicationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::shared_ptr<const DMP1Record> data, int takt);
    void setPage(int page);
    int page() const { return page_; }
    const mpview::IndicationRows& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const DMP1Record> data_;
    mpview::IndicationRows rows_;
    int page_ = 0;
};

class TFormDataMP1 : public MP1DetailWindow {
    Q_OBJECT
public:
    TFormDataMP1(std::shared_ptr<const DMP1Record> data, const QString& fileName);
    // Fills the list for takt t (from 0), first page.
    void Napln(int t);

    QTableView* grid() const { return grid_; }
    IndicationModel* model() const { return model_; }
    QPushButton* dalsi() const { return dalsi_; }
    QPushButton* predchozi() const { return predchozi_; }
    QLabel* strana() const { return strana_; }

protected:
    void release() override;

private:
    void showPage(int page);

    std::shared_ptr<const DMP1Record> data_;
    IndicationModel* model_;
    QTableView* grid_;
    QLabel* takt_;
    QLabel* strana_;
    QPushButton* dalsi_;
    QPushButton* predchozi_;
};
