#pragma once
// The save dialog of a data set: names the scan file the data come from and offers all
// takts or selected takts. The program cannot write drawing sets, and the dialog says so.
#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

struct Komponenty_Ulozeni_VM_Rec {
    QLabel* LA = nullptr;
    QScrollArea* SC_BOX = nullptr;
    QGroupBox* RA_Group = nullptr;
    QGroupBox* GRBOX = nullptr;
    std::vector<QCheckBox*> CHBOX;       // one per takt; the selection of takts is not built
    std::array<QPushButton*, 2> BU{};   // not built
};
extern Komponenty_Ulozeni_VM_Rec Komponenty_Ulozeni_VM;

class TFormUlozeniVM : public QDialog {
    Q_OBJECT
public:
    explicit TFormUlozeniVM(QWidget* parent = nullptr);
    ~TFormUlozeniVM() override;
    QFileDialog* Save_VM;  // nothing opens it
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    bool shown_ = false;
};

void registrujUlozeniVM();
// "Uložit soubor" on a drawing set: says plainly that nothing is written.
void OznamNelzeUlozitVM();
