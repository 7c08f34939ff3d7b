#pragma once
// What the settings dialog and the level editor share: the build just before the first
// showing, the guard of their take-over buttons during a recomputation, the focus given
// back to the view, and decimal texts in the user's format.
#include <QDialog>
#include <QString>

class QPushButton;

// A dialog whose controls are built from the records of the moment it is first shown,
// before it appears (children added to a shown window would stay hidden).
class TStavenyDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    void setVisible(bool visible) override;

protected:
    virtual void postav() = 0;

private:
    bool postaveno_ = false;
};

// While a recomputation runs (it reads the levels and the thinning values) "OK" is
// disabled and so is "Použít"; "OK" comes back when it ends.
void hlidejVypocet(QWidget* okno, QPushButton* ok, QPushButton* pouzit);
// The keyboard focus back to the first view panel.
void zamerPohled();
// A number as printf "%2.<desetinna>f" writes it, with the user's decimal separator.
QString textCisla(double v, int desetinna);
