#pragma once
// The add-scan dialog: a scan typed by hand (name, number of takts, each takt's probe and
// direction) appended to the evaluation window's working records as not-evaluated takts.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TDBEdit;
class TDBGrid;
class TFloatSpinEdit;
class TFormHodnoceniSouborVD;
class TRecordTable;

class TFormHodnoceniDoplnitSken : public QDialog {
    Q_OBJECT
public:
    // Fields of the takt table.
    enum Pole { T_Takt = 0, T_Sonda, T_Smer, T_Sken, kPoli };

    explicit TFormHodnoceniDoplnitSken(TFormHodnoceniSouborVD& okno, QWidget* parent = nullptr);
    ~TFormHodnoceniDoplnitSken() override;

    void TaktyPocetChange();
    void NazevSkenuChange();
    void SmerChange(int smer);
    void VlozSkenClick();

    TRecordTable* takty() const { return takty_; }
    TDBGrid* grid() const { return grid_; }
    QLineEdit* nazev() const { return nazev_; }
    TDBEdit* sonda() const { return sonda_; }
    QGroupBox* smer() const { return smer_; }
    TFloatSpinEdit* pocet() const { return pocet_; }
    QPushButton* vloz() const { return vloz_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ukazSmer();

    TFormHodnoceniSouborVD& okno_;
    TRecordTable* takty_ = nullptr;
    TDBGrid* grid_ = nullptr;
    QLineEdit* nazev_ = nullptr;
    TDBEdit* sonda_ = nullptr;
    QGroupBox* smer_ = nullptr;
    QButtonGroup* smerTlacitka_ = nullptr;
    TFloatSpinEdit* pocet_ = nullptr;
    QPushButton* vloz_ = nullptr;
    bool pocetBezi_ = false;  // the number handler runs
    bool nazevBezi_ = false;  // the name handler runs
};

// The scan name last typed; kept for the rest of the run.
QString& NazevNovehoSkenu();
