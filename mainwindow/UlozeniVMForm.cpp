/*
 * Builds the dialog shown for saving a data set and supplies the notice that nothing can be
 * written. The constructor only prepares the window and raises its flag in JeForm; the controls
 * are made by FormShow at the first show event and published through the global
 * Komponenty_Ulozeni_VM. Closing lowers the flag, and destruction also empties that global record.
 * registrujUlozeniVM hands the window's factory to the program.
 */
#include "UlozeniVMForm.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Form1Unit.h"
#include "JeFormUnit.h"
#include "PlochaUnit.h"
#include "ZobrazUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/ui_callbacks.h"
#include "platform/FileDialog.h"

Komponenty_Ulozeni_VM_Rec Komponenty_Ulozeni_VM;

namespace {
// Shared by the dialog's label and the message box, so both say the same; the bytes are UTF-8 and
// need fromUtf8.
const char* const kNelzeUlozit =
    "Data nelze uložit: program neumí zapsat soubor pro vidometr (*.DRW). Žádný soubor nebyl zapsán.";
}

TFormUlozeniVM::TFormUlozeniVM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormUlozeniVM"));
    setWindowTitle(QStringLiteral("FormUlozeniVM"));
    setAttribute(Qt::WA_DeleteOnClose);
    Save_VM = new QFileDialog(this);
    Save_VM->setObjectName(QStringLiteral("Save_VM"));
    Save_VM->setAcceptMode(QFileDialog::AcceptSave);
    prepareFileDialog(Save_VM);
    JeForm[JeFormOkno::TFormUlozeniVM] = true;
}

// Repeats the flag reset because a parent can delete the dialog without done() running. The record
// is emptied as the child widgets it points to die with the dialog.
TFormUlozeniVM::~TFormUlozeniVM() {
    JeForm[JeFormOkno::TFormUlozeniVM] = false;
    Komponenty_Ulozeni_VM = Komponenty_Ulozeni_VM_Rec{};
}

void TFormUlozeniVM::done(int res) {
    // WA_DeleteOnClose may delete the object only later, so the flag drops here already.
    JeForm[JeFormOkno::TFormUlozeniVM] = false;
    QDialog::done(res);
}

void TFormUlozeniVM::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (shown_) return;
    // Show events can repeat; a second FormShow would stack another set of widgets over the first.
    // Set before the call, so a failed build is not retried either.
    shown_ = true;
    chranene([this] { FormShow(); });
}

void TFormUlozeniVM::FormShow() {
    auto& K = Komponenty_Ulozeni_VM;
    QFont pismo(QStringLiteral("Arial"), 10);
    pismo.setBold(true);
    QPalette cerna = palette();
    cerna.setColor(QPalette::WindowText, Qt::black);
    cerna.setColor(QPalette::ButtonText, Qt::black);

    // The file the data come from: the scan for an import, else the drawing set.
    const bool zeSkenu = !VM_Data.empty() && aktualniVM().Offset0.Type_File == 1;
    K.LA = new QLabel(QStringLiteral("Uložení dat ze souboru: ") + (zeSkenu ? SOUB_MP.CeleJmeno : SOUB_VM.CeleJmeno), this);
    K.LA->setObjectName(QStringLiteral("LA"));
    K.LA->setFont(pismo);
    K.LA->setPalette(cerna);
    K.LA->move(200, 20);
    K.LA->adjustSize();

    K.RA_Group = new QGroupBox(this);
    K.RA_Group->setObjectName(QStringLiteral("RA_Group"));
    K.RA_Group->setFont(pismo);
    K.RA_Group->setPalette(cerna);
    K.RA_Group->setGeometry(20, 50, 610, 80);
    auto* v = new QVBoxLayout(K.RA_Group);
    auto* vse = new QRadioButton(QStringLiteral("Všchny takty"), K.RA_Group);
    auto* vybrat = new QRadioButton(QStringLiteral("Vybrat takty"), K.RA_Group);
    vse->setObjectName(QStringLiteral("RA_Group0"));
    vybrat->setObjectName(QStringLiteral("RA_Group1"));
    v->addWidget(vse);
    v->addWidget(vybrat);
    vse->setChecked(true);

    K.GRBOX = new QGroupBox(this);
    K.GRBOX->setObjectName(QStringLiteral("GRBOX"));
    K.GRBOX->setFont(pismo);
    K.GRBOX->setGeometry(20, 150, 610, 350);
    K.GRBOX->setEnabled(false);

    K.SC_BOX = new QScrollArea(K.GRBOX);
    K.SC_BOX->setObjectName(QStringLiteral("SC_BOX"));
    // Relies on GRBOX having its geometry already: 610 x 350 gives 600 x 310.
    K.SC_BOX->setGeometry(5, 20, K.GRBOX->width() - 10, K.GRBOX->height() - 40);
    K.SC_BOX->setFrameShape(QFrame::NoFrame);
    K.SC_BOX->setEnabled(false);

    // Writing a drawing set does not exist: say so rather than look as if it saved.
    auto* pozn = new QLabel(QString::fromUtf8(kNelzeUlozit), this);
    pozn->setObjectName(QStringLiteral("NelzeUlozit"));
    pozn->setPalette(cerna);
    pozn->setWordWrap(true);
    pozn->setGeometry(20, 510, 610, 40);

    // Children added to a dialog already being shown stay hidden until shown explicitly; the radio
    // buttons and SC_BOX appear with their group boxes.
    for (QWidget* w : {static_cast<QWidget*>(K.LA), static_cast<QWidget*>(K.RA_Group),
                       static_cast<QWidget*>(K.GRBOX), static_cast<QWidget*>(pozn)})
        w->show();
}

void registrujUlozeniVM() {
    // Form1 is read when the factory runs, not at registration.
    nastavTvurceOkna(Okno::UlozeniVM, [] { return new TFormUlozeniVM(Form1); });
}

void OznamNelzeUlozitVM() {
    ui().message(MessageKind::Information, QString(), QString::fromUtf8(kNelzeUlozit));
}
