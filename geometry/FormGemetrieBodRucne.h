#pragma once
// "Bod XYZ": the three coordinates of the next point of the plane being drawn.
#include <QDialog>
#include <functional>

#include "GeometrieLogika.h"
#include "platform/FloatSpin.h"

class QPushButton;

class TFormGemetrieBodRucne : public QDialog {
    Q_OBJECT
public:
    // `vloz` receives the point once all three fields are read.
    explicit TFormGemetrieBodRucne(std::function<void(Bod3)> vloz, QWidget* parent = nullptr);
    ~TFormGemetrieBodRucne() override;

    TFloatSpinEdit* X1;
    TFloatSpinEdit* Y1;
    TFloatSpinEdit* Z1;
    QPushButton* OK;
    QPushButton* Cancel;

    // Ends the three fields' entries and passes their point on.
    void BodOKClick();

private:
    std::function<void(Bod3)> vloz_;
};
