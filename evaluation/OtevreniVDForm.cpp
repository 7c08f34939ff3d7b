#include "OtevreniVDForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "HodnoceniSouborVDForm.h"
#include "PrikazyUlozeni.h"
#include "mainwindow/JeFormUnit.h"
#include "model/SouboryUnit.h"
#include "model/errors.h"
#include "model/ui_callbacks.h"

namespace {

QFont arial10() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    f.setBold(true);
    return f;
}

QString jmenoSouboru(const QString& cesta) {
    const int i = int(std::max(cesta.lastIndexOf(QLatin1Char('/')), cesta.lastIndexOf(QLatin1Char('\\'))));
    return cesta.mid(i + 1);
}

}  // namespace

TFormOtevreniVD::TFormOtevreniVD(const QString& cesta, PVDRecord zaznam, QWidget* parent)
    : QDialog(parent), cesta_(cesta), zaznam_(std::move(zaznam)) {
    setObjectName(QStringLiteral("FormOtevreniVD"));
    JeForm[JeFormOkno::TFormOtevreniVD] = true;
    const VM_Rec& vm = aktualniVM();
    const QString zaklad = vm.Offset4.Num_scan + QLatin1Char('/') + vm.Offset4.Orientation;
    navrh_ = navrhSkenuVD(zaznam_.Offset2, zaklad);
    pojmenovane_ = pojmenovaneSkenyVD(zaznam_.Offset2);

    const QFont f = arial10();
    la_ = new QLabel(QStringLiteral("Otevření dat ze souboru výsledků: ") + jmenoSouboru(cesta_), this);
    la_->setFont(f);
    la_->move(20, 20);
    la_->adjustSize();
    auto* grbox = new QGroupBox(this);
    grbox->setFont(f);
    grbox->setGeometry(5, 50, 335, 280);
    auto* sc = new QScrollArea(grbox);
    sc->setGeometry(5, 20, grbox->width() - 10, grbox->height() - 40);
    sc->setFrameShape(QFrame::NoFrame);
    auto* obsah = new QWidget;
    const int sirka = sc->width() - 40;
    raboxA_ = new QRadioButton(obsah);
    raboxA_->setObjectName(QStringLiteral("RABOXA"));
    raboxA_->setFont(f);
    raboxA_->setGeometry(20, 20, sirka, 22);
    if (navrh_.limit) {
        raboxA_->setEnabled(false);
        raboxA_->setText(QStringLiteral("Tento sken byl již vložen 26x."));
    } else {
        raboxA_->setText(QStringLiteral("Vložit jako nový sken: ") + navrh_.ScenName);
    }
    for (size_t k = 0; k < pojmenovane_.size(); ++k) {
        auto* r = new QRadioButton(pojmenovane_[k].jmeno, obsah);
        r->setObjectName(QStringLiteral("RABOXB%1").arg(k));
        r->setFont(f);
        r->setGeometry(20, 60 + 40 * int(k), sirka, 22);
        raboxB_.push_back(r);
    }
    obsah->setFixedSize(sc->width() - 20, 60 + 40 * int(pojmenovane_.size()) + 10);
    sc->setWidget(obsah);
    if (navrh_.nalezen && navrh_.vybrany >= 0 && size_t(navrh_.vybrany) < raboxB_.size())
        raboxB_[size_t(navrh_.vybrany)]->setChecked(true);
    else
        raboxA_->setChecked(true);

    const char* const popisky[] = {"Otevřít", "Storno"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(popisky[i]), this);
        b->setFont(f);
        b->setGeometry(i == 0 ? 25 : 175, 340, 140, 30);
        bu_[size_t(i)] = b;
    }
    connect(bu_[0], &QPushButton::clicked, this, [this] { OtevritVD(); });
    connect(bu_[1], &QPushButton::clicked, this, &QDialog::reject);
}

TFormOtevreniVD::~TFormOtevreniVD() { JeForm[JeFormOkno::TFormOtevreniVD] = false; }

void TFormOtevreniVD::showEvent(QShowEvent* e) {
    // The attached file changes only on "Otevřít": the caption names the chosen one.
    setWindowTitle(QStringLiteral("Otevření dat: ") + jmenoSouboru(cesta_));
    QDialog::showEvent(e);
}

void TFormOtevreniVD::OtevritVD() {
    // A new scan is written to the file at once. When that file is the one the
    // evaluation window shows, the window takes the written content, so that its next
    // save keeps the scan; unsaved work there is dropped only after a question, and "No"
    // attaches nothing (the dialog stays open).
    TFormHodnoceniSouborVD* okno = TFormHodnoceniSouborVD::instance();
    const bool doOkna = okno && raboxA_->isChecked() && okno->zobrazujeSoubor(cesta_);
    if (doOkna && !okno->potvrdPrevzeti()) return;
    const SOUB_VD_Rec stary = SOUB_VD;
    const Promene_Hodnoceni_Rec hodnoceni = Hodnoceni;
    const QFileInfo fi(cesta_);
    // The evaluation window keeps its own record while this one is attached.
    std::vector<PVDRecord> odlozeno;
    odlozeno.swap(PVD_Data);
    PVD_Data.push_back(zaznam_);
    Hodnoceni.NewSken = raboxA_->isChecked();
    Hodnoceni.NOSken = 0;
    if (!Hodnoceni.NewSken)
        for (size_t k = 0; k < raboxB_.size(); ++k)
            if (raboxB_[k]->isChecked()) Hodnoceni.NOSken = uint16_t(pojmenovane_[k].pozice);
    Hodnoceni.ScenName = navrh_.ScenName;
    SOUB_VD.CeleCesta = QDir::toNativeSeparators(realFolder(cesta_));
    if (!SOUB_VD.CeleCesta.endsWith(QDir::separator())) SOUB_VD.CeleCesta += QDir::separator();
    SOUB_VD.CelePripona = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    SOUB_VD.CeleJmeno = fi.fileName();
    try {
        NactiVD();
    } catch (const ProgramError& e) {
        SOUB_VD = stary;
        Hodnoceni = hodnoceni;
        PVD_Data.swap(odlozeno);
        ui().message(MessageKind::Error, QString(), e.message());
        return;
    }
    PVD_Data.swap(odlozeno);
    if (doOkna) {
        // The window shows the attached file now, as the main window's results.
        Hodnoceni.JeEditVD = false;
        try {
            okno->prevezmiSoubor(cteVDSoubor(cesta_));
        } catch (const ProgramError& e) {
            // Rows that miss the written scan must not be saved over it: the window
            // is left without results until the file is opened again.
            PVD_Data.clear();
            okno->NaplnZaznamyVD(1);
            ui().message(MessageKind::Error, QString(), e.message());
        }
    } else if (okno && !hodnoceni.JeEditVD && !stary.CeleJmeno.isEmpty()) {
        // An evaluation window on the formerly attached file keeps saving to that file.
        SOUB_VD_ED.CeleCesta = stary.CeleCesta;
        SOUB_VD_ED.CelePripona = stary.CelePripona;
        SOUB_VD_ED.CeleJmeno = stary.CeleJmeno;
        Hodnoceni.JeEditVD = true;
    } else {
        Hodnoceni.JeEditVD = hodnoceni.JeEditVD;
    }
    if (okno) okno->obnovTitulek();
    ObnovPrikazyUlozeni();
    accept();
}

QWidget* vytvorOtevreniVD() {
    if (VM_Data.empty()) return nullptr;
    const QString cesta = spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno);
    QFile f(cesta);
    if (SPUB_OBEC.CeleJmeno.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        ui().message(MessageKind::Warning, QString(), QStringLiteral("Chyba při otvírání souboru dat - VD"));
        return nullptr;
    }
    f.close();
    try {
        return new TFormOtevreniVD(cesta, cteVDSoubor(cesta));
    } catch (const ProgramError& e) {
        ui().message(MessageKind::Error, QString(), e.message());
        return nullptr;
    }
}
