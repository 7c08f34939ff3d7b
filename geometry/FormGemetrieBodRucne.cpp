#include "FormGemetrieBodRucne.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cfloat>
#include <cmath>

#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/errors.h"
#include "platform/NumberText.h"

namespace {
// When an entry ends, a field shows the coordinate the geometry keeps of it: a single-
// precision number (123456,789 is kept as 123456,79, 16777217 as 16777216). A text that is
// no coordinate stays for the message at "OK".
void ukazUlozenou(QLineEdit* e) {
    const std::optional<double> c = numtext::parse(e->text());
    if (!c || !std::isfinite(*c) || std::fabs(*c) > double(FLT_MAX)) return;
    const QString t = numtext::show(double(float(*c)), -1, QLocale());
    if (numtext::parse(t) != c) e->setText(t);
}
}  // namespace

float ctiSouradnici(const QString& text, const QString& pole) {
    // Either decimal separator, whatever the locale.
    const std::optional<double> c = numtext::parse(text);
    if (!c || !std::isfinite(*c))
        throw RefusedError(QStringLiteral("Hodnota „%1“ v poli %2 není číslo.").arg(text, pole));
    const double v = *c;
    if (std::fabs(v) > double(FLT_MAX))
        throw RefusedError(QStringLiteral("Hodnota „%1“ v poli %2 je mimo rozsah souřadnic.").arg(text, pole));
    return static_cast<float>(v);
}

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
    QLineEdit** pole[] = {&X1, &Y1, &Z1};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(popisky[i]), this);
        l->setFont(pismo);
        l->move(10, 20 + 30 * i);
        l->adjustSize();
        auto* e = new QLineEdit(QLocale::system().toString(0.0, 'f', 1), this);
        e->setObjectName(QString::fromLatin1(jmena[i]));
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
    // The fields show what is stored (an "OK" reached without leaving a field too); all
    // three are read before anything is stored: a bad field leaves the plane as it was.
    for (QLineEdit* e : {X1, Y1, Z1}) ukazUlozenou(e);
    Bod3 P;
    P.x = ctiSouradnici(X1->text(), QStringLiteral("X"));
    P.y = ctiSouradnici(Y1->text(), QStringLiteral("Y"));
    P.z = ctiSouradnici(Z1->text(), QStringLiteral("Z"));
    if (vloz_) vloz_(P);
    accept();
}
