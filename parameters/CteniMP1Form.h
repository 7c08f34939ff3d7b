#pragma once
// The read-only viewer of what a MICROPLUS I scan file stores besides its peaks. Each
// viewer reads its own copy of the header (and, on the first showing of "Data MP", of
// the peaks), so two viewers never share or free each other's data.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "DataMP1From.h"
#include "PotrubiMP1Form.h"
#include "TaktMP1Form.h"
#include "model/CteMP1Unit.h"
#include "model/file_stamp.h"
#include "platform/DialogWindow.h"

class QLineEdit;
class QTabWidget;
class QTableWidget;

class TFormCteniMP1 : public TDialogWindow {
    Q_OBJECT
public:
    // Reads the header of the file SOUB_MP names; throws when it cannot be read.
    TFormCteniMP1();
    ~TFormCteniMP1() override;

    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* gridTakty() const { return takty_; }
    QTableWidget* gridData() const { return data_; }
    TFormTaktMP1* taktWindow() const { return taktOkno_; }
    TFormPotrubiMP1* pipeWindow() const { return potrubiOkno_; }
    TFormDataMP1* dataWindow() const { return dataOkno_; }
    const PMP1Record* header() const { return header_.get(); }
    bool peaksRead() const { return peaks_ != nullptr; }
    int selectedTakt() const { return vybranyTakty_; }
    int selectedDataTakt() const { return vybranyData_; }

    // The actions of the grids and the pipe button, as their events run them.
    void otevriTakt(int row);
    void otevriData(int row);
    void otevriPotrubi();

protected:
    // The tabs are built just before the first showing, so they show with the window.
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void buildSken(QWidget* t);
    void buildAscan(QWidget* t);
    void buildTakty(QWidget* t);
    void buildDac(QWidget* t);
    void buildNastaveni(QWidget* t);
    void buildDataMP(QWidget* t);
    void statistiky();

    QString path_, jmeno_;
    FileStamp precteno_;  // the scan file as its import read it
    std::shared_ptr<const PMP1Record> header_;
    std::shared_ptr<const DMP1Record> peaks_;
    bool built_ = false;
    int vybranyTakty_ = 0;
    int vybranyData_ = 0;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* takty_ = nullptr;
    QTableWidget* data_ = nullptr;
    QLineEdit* kroku_ = nullptr;
    QLineEdit* zaznamu_ = nullptr;
    QPointer<TFormTaktMP1> taktOkno_;
    QPointer<TFormPotrubiMP1> potrubiOkno_;
    QPointer<TFormDataMP1> dataOkno_;
};
