#include "FormGemetrieBodRucne.h"

#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <cfloat>
#include <cmath>

#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "platform/FloatSpin.h"
#include "platform/NumberText.h"

namespace {
// When an entry ends (by the box's rule: a text that is no number, an emptied box, goes
// back to the coordinate shown before), a field shows the coordinate the geometry keeps of
// it: a single-precision number (123456,789 is kept as 123456,79, 16777217 as 16777216).
void ukazUlozenou(TFloatSpinEdit* e) {
    e->commitEntry();
    const double c = e->Value();
    const double f = double(float(c));
    // A value whose shortest single-precision text reads as typed keeps its text (-0,1).
    if (f != c && numtext::parse(numtext::show(f, -1)) != c) e->setValue(f);
}
}  // namespace

TFormGemetrieBodRucne::TFormGemetrieBodRucne(std::function<void(Bod3)> vloz, QWidget* parent)
    : QDialog(parent), vloz_(std::move(vloz)) {
    JeForm[JeFormOkno::TFormGemetrieBodRucne] = true;
    setWindowTitle(QStringLiteral("Bod XYZ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setGeometry(600, 200, 220, 150);
    setFixedSize(220, 150);

    const QFont pismo(QStringLiteral("Arial"), 10);
    const char* popisky[] = {"X:", "Y:", "Z:"};
    const char* jmena[] = {"X1", "Y1", "Z1"};
    TFloatSpinEdit** pole[] = {&X1, &Y1, &Z1};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(popisky[i]), this);
        l->setFont(pismo);
        l->move(10, 20 + 30 * i);
        l->adjustSize();
        // The program's number box: any decimals, within the range of a stored coordinate.
        auto* e = new TFloatSpinEdit(this);
        e->MinValue = -double(FLT_MAX);
        e->MaxValue = double(FLT_MAX);
        e->Increment = 1;
        e->setObjectName(QString::fromLatin1(jmena[i]));
        e->setHeldText(numtext::show(0.0, 1, QLocale()));
        e->setFont(pismo);
        e->setGeometry(30, 18 + 30 * i, 80, e->sizeHint().height());
        connect(e, &QLineEdit::editingFinished, this, [e] { ukazUlozenou(e); });
        *pole[i] = e;
    }
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setFont(pismo);
    OK->setGeometry(120, 18, 80, OK->sizeHint().height());
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setFont(pismo);
    Cancel->setGeometry(120, 48, 80, Cancel->sizeHint().height());
    connect(OK, &QPushButton::clicked, this, [this] { chranene([this] { BodOKClick(); }); });
    // Cancel closes without placing a point, as the close box does.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [] { JeForm[JeFormOkno::TFormGemetrieBodRucne] = false; });
}

TFormGemetrieBodRucne::~TFormGemetrieBodRucne() { JeForm[JeFormOkno::TFormGemetrieBodRucne] = false; }

void TFormGemetrieBodRucne::BodOKClick() {
    // Each field's entry ends by its rule (an "OK" reached without leaving a field too, by
    // Return or an assistive tool), so the point is what the fields show.
    for (TFloatSpinEdit* e : {X1, Y1, Z1}) ukazUlozenou(e);
    Bod3 P;
    P.x = float(X1->Value());
    P.y = float(Y1->Value());
    P.z = float(Z1->Value());
    if (vloz_) vloz_(P);
    accept();
}
