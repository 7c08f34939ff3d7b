#pragma once
// "Bod XYZ": the three coordinates of the next point of the plane being drawn.
#include <QDialog>
#include <functional>

#include "GeometrieLogika.h"

class QLineEdit;
class QPushButton;

class TFormGemetrieBodRucne : public QDialog {
    Q_OBJECT
public:
    // `vloz` receives the point once all three fields are read.
    explicit TFormGemetrieBodRucne(std::function<void(Bod3)> vloz, QWidget* parent = nullptr);
    ~TFormGemetrieBodRucne() override;

    QLineEdit* X1;
    QLineEdit* Y1;
    QLineEdit* Z1;
    QPushButton* OK;
    QPushButton* Cancel;

    // Reads the three fields; the point is passed on only when every field is a number.
    void BodOKClick();

private:
    std::function<void(Bod3)> vloz_;
};

// The number in a coordinate field (system decimal separator, surrounding blanks
// ignored). Throws RefusedError naming the field when it is not a finite number in the
// range of the stored coordinates.
float ctiSouradnici(const QString& text, const QString& pole);
