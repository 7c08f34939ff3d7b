#pragma once
// The modal dialog that attaches the open data set to a results file: the file's
// scans to choose from, or the data set as a new scan under the next free name.
#include <QDialog>
#include <vector>

#include "model/CteVDUnit.h"
#include "model/OtevreniVDUnit.h"

class QLabel;
class QRadioButton;
class QPushButton;

class TFormOtevreniVD : public QDialog {
    Q_OBJECT
public:
    // `cesta`: the chosen results file, `zaznam`: what it holds.
    TFormOtevreniVD(const QString& cesta, PVDRecord zaznam, QWidget* parent = nullptr);
    ~TFormOtevreniVD() override;

    const NavrhSkenuVD& navrh() const { return navrh_; }
    QRadioButton* novySken() const { return raboxA_; }
    const std::vector<QRadioButton*>& skeny() const { return raboxB_; }
    QPushButton* tlacitko(int i) const { return bu_.at(size_t(i)); }

    void OtevritVD();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString cesta_;
    PVDRecord zaznam_;
    NavrhSkenuVD navrh_;
    std::vector<PojmenovanySken> pojmenovane_;
    QLabel* la_ = nullptr;
    QRadioButton* raboxA_ = nullptr;
    std::vector<QRadioButton*> raboxB_;
    std::array<QPushButton*, 2> bu_{};
};

// The launcher's creator: tests the chosen file (SPUB_OBEC) and reads it; a file that
// cannot be opened or read is reported and no dialog opens.
QWidget* vytvorOtevreniVD();
