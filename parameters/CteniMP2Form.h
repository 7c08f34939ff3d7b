#pragma once
// The viewer of the header sections of a MICROPLUS II scan file: system values, a
// summary of all takts, one takt at a time with navigation, and the report texts.
// Each viewer reads its own copy of the header.
#include <QWidget>
#include <memory>

#include "model/CteMP2Unit.h"
#include "platform/DialogWindow.h"

class QPushButton;
class QTabWidget;
class QTableWidget;
class TaktMP2Page;
class TFloatSpinEdit;

class TFormCteniMP2 : public TDialogWindow {
    Q_OBJECT
public:
    // Reads the header of the file SOUB_MP names; throws when it cannot be read.
    TFormCteniMP2();

    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* summary() const { return souhrn_; }
    TaktMP2Page* taktPage() const { return takt_; }
    QPushButton* predchozi() const { return predchozi_; }
    QPushButton* dalsi() const { return dalsi_; }
    int currentTakt() const { return aktualni_; }
    const PMPRecord* header() const { return header_.get(); }

    // Moves to takt t (from 0): refills "Takt", the buttons and the caption.
    void nastavTakt(int t);

protected:
    // The tabs are built just before the first showing, so they show with the window.
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void buildVseobecne(QWidget* t);
    void buildSouhrn(QWidget* t);
    void buildReport(QWidget* t);
    void zmenaZalozky(int i);
    void popisek();

    QString jmeno_;
    std::shared_ptr<const PMPRecord> header_;
    bool built_ = false;
    int aktualni_ = 0;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* souhrn_ = nullptr;
    TaktMP2Page* takt_ = nullptr;
    QPushButton* predchozi_ = nullptr;
    QPushButton* dalsi_ = nullptr;
};
