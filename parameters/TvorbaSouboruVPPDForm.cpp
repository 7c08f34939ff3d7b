#include "TvorbaSouboruVPPDForm.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "TvorbaSouboruVPPDPvz.h"
#include "TvorbaSouboruVPPDRozvrh.h"
#include "TvorbaSouboruVPPDTorv.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/SouboryUnit.h"
#include "model/TabulkyPVZUnit.h"
#include "model/TvorbaVPPDUnit.h"
#include "model/ZapisujPDUnit.h"
#include "model/ui_callbacks.h"
#include "platform/CloseQuery.h"
#include "platform/FileDialog.h"
#include "platform/Nahrady.h"
#include "platform/TextFit.h"

namespace tvorbavppd {

QString zvolSoubor(QWidget* parent, bool ulozit, const QString& filtr, const QString& navrh) {
    if (const auto& volba = nahrady().souborEditoruPD) return volba(parent, ulozit, filtr, navrh);
    QFileDialog d(parent);
    prepareFileDialog(&d);
    d.setAcceptMode(ulozit ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(ulozit ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setNameFilter(filtr);
    if (!navrh.isEmpty()) d.selectFile(navrh);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().first();
}

QString sPriponou(const QString& path, const QString& pripona) {
    return QFileInfo(path).suffix().isEmpty() ? path + pripona : path;
}

QString jmenoKUlozeni(const QString& zvoleno, const QString& pripona) {
    const QString cesta = sPriponou(zvoleno, pripona);
    if (cesta != zvoleno && !smiPrepsat(cesta)) return QString();
    return cesta;
}

}  // namespace tvorbavppd

using namespace tvorbavppd;

TFormTvorbasouboruVPPD::TFormTvorbasouboruVPPD(QWidget* parent) : TDialogWindow(parent) {
    setObjectName(QStringLiteral("FormTvorbasouboruVPPD"));
    setWindowTitle(QStringLiteral("Tvorba souboru VP a PD"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    JeForm[JeFormOkno::TFormTvorbasouboruVPPD] = true;
    // Closed with the main window, which asks this question before it closes anything.
    setCloseQuery(this, [this] {
        bool smi = false;
        chranene([&] { smi = smiZahodit(); });
        return smi;
    });
}

TFormTvorbasouboruVPPD::~TFormTvorbasouboruVPPD() { JeForm[JeFormOkno::TFormTvorbasouboruVPPD] = false; }

void TFormTvorbasouboruVPPD::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (postaveno_) return;
    postaveno_ = true;
    chranene([this] { FormShow(); });
}

void TFormTvorbasouboruVPPD::closeEvent(QCloseEvent* e) {
    // Both pages and their work go with the window.
    bool smi = true;
    if (!closeAgreed(this)) chranene([&] { smi = smiZahodit(); });
    if (!smi) {
        e->ignore();
        return;
    }
    // Closing only hides the window. The moves flag stays with the records it
    // describes: another editor window may still show them.
    JeForm[JeFormOkno::TFormTvorbasouboruVPPD] = false;
    e->accept();
}

bool TFormTvorbasouboruVPPD::smiZahodit() {
    // Not built yet: nothing typed.
    if (!StrankaTORV) return true;
    if (!StrankaTORV->zmeneno() && !StrankaPVZ->zmeneno()) return true;
    return ui().question(QStringLiteral("Soubor parametrů"),
                         QStringLiteral("Soubor parametrů obsahuje neuložené změny, které budou ztraceny. Pokračovat?"));
}

void TFormTvorbasouboruVPPD::FormShow() {
    const QSize S = size();
    const struct {
        double l, w;
        const char* t;
        bool bold;
    } tl[4] = {{0.01, 0.2, "Načíst soubor parametrů PD", true},
               {0.33, 0.2, "Nový soubor parametrů PD pro TORV, VAB, ZL", false},
               {0.55, 0.2, "Nový soubor parametrů PD pro PVZ", false},
               {0.88, 0.1, "Konec", false}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(tl[i].t), this);
        QFont f = b->font();
        f.setBold(tl[i].bold);
        b->setFont(f);
        poloz(b, S, tl[i].l, 0.89, tl[i].w, 0.05);
        b->show();
        Tlacitka[size_t(i)] = b;
    }
    // A button whose text is wider than its share grows, and the buttons after it make room.
    fitRows(this);
    connect(Tlacitka[0], &QPushButton::clicked, this, [this] { chranene([this] { OtevritVPPDClick(); }); });
    // Both "Nový ..." buttons swap the pages; neither drops what a page holds.
    connect(Tlacitka[1], &QPushButton::clicked, this, [this] { PrepniStrankuClick(); });
    connect(Tlacitka[2], &QPushButton::clicked, this, [this] { PrepniStrankuClick(); });
    connect(Tlacitka[3], &QPushButton::clicked, this, [this] { close(); });

    StrankaTORV = new TStrankaTORV(this);
    StrankaPVZ = new TStrankaPVZ(this);
    StrankaPVZ->sdilejPrecteno(&precteno_);
    Panely = {StrankaTORV, StrankaPVZ};
    for (QWidget* p : Panely) {
        poloz(p, S, 0.01, 0.01, 0.98, 0.86);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Button));
        p->setPalette(pal);
    }
    StrankaTORV->VytvorStrankuTORV();
    StrankaPVZ->VytvorStrankuPVZ();
    connect(StrankaTORV->Ulozeni[0], &QPushButton::clicked, this, [this] { chranene([this] { UlozitVPClick(Ulozeni::Ulozit); }); });
    connect(StrankaTORV->Ulozeni[1], &QPushButton::clicked, this, [this] { chranene([this] { UlozitVPClick(Ulozeni::UlozitJako); }); });
    connect(StrankaTORV->Ulozeni[2], &QPushButton::clicked, this, [this] { chranene([this] { UlozitVPClick(Ulozeni::JenVP); }); });
    // A PVZ file saved becomes the file this window names.
    connect(StrankaPVZ, &TStrankaPVZ::souborUlozen, this, [this](const QString& cesta) { nastavSoubor(cesta, 2); });
    // What the file last opened or saved holds is shown from the start.
    StrankaTORV->NaplnTORV();
    StrankaPVZ->NaplnPVZ(PosledniTabulkyPVZ);
    ukazPanel(1);
}

void TFormTvorbasouboruVPPD::ukazPanel(int i) {
    Panely[size_t(i)]->show();
    Panely[size_t(1 - i)]->hide();
}

void TFormTvorbasouboruVPPD::PrepniStrankuClick() { ukazPanel(Panely[0]->isVisible() ? 1 : 0); }

void TFormTvorbasouboruVPPD::nastavSoubor(const QString& cesta, uint16_t druh) {
    soubor_ = cesta;
    druhSouboru_ = druh;
    setWindowTitle(QStringLiteral("Soubor parametrů: ") + QFileInfo(cesta).fileName());
}

void TFormTvorbasouboruVPPD::OtevritVPPDClick() {
    // Before the file dialog: the file chosen may replace either page.
    if (!smiZahodit()) return;
    const QString jmeno = zvolSoubor(this, false, QStringLiteral("Všechny soubory (*.*)"));
    if (jmeno.isEmpty()) return;
    // A refused file (0) or one that fails to read (throws) leaves the window as it was.
    const uint16_t druh = otevritSouborVPPD(jmeno);
    if (druh == 0) return;
    precteno_ = TvorbaVPPD.Precteno;
    nastavSoubor(jmeno, druh);
    if (druh == 1) {
        ukazPanel(0);
        StrankaTORV->NaplnTORV();
    } else {
        // Into this window's tables only; a window opened later starts with them too.
        TabulkyPVZ t;
        NaplnTabulkyPVZ(t, PVP2_Data);
        PosledniTabulkyPVZ = t;
        ukazPanel(1);
        StrankaPVZ->NaplnPVZ(std::move(t));
    }
}

void TFormTvorbasouboruVPPD::UlozitVPClick(Ulozeni jak) {
    // The page's values first: a value that does not fit stops the save before a name is asked.
    const PVP1Record z = StrankaTORV->sestavZaznam();
    // Bytes the program would not open again as a fixed-width file are refused before a name is asked.
    proverDruhVP1(vp1Bytes(z, nullptr));
    // Without asking only into the fixed-width file this window's caption names: not into
    // a file another window opened, nor fixed-width bytes over a PVZ file.
    QString cesta = jak == Ulozeni::Ulozit && druhSouboru_ == 1 ? soubor_ : QString();
    if (cesta.isEmpty()) {
        cesta = zvolSoubor(this, true, QStringLiteral("Všechny soubory (*.*)"), QStringLiteral("VPNove"));
        // Cancelled: the page keeps what was typed.
        if (cesta.isEmpty()) return;
    }
    const DVP1Record* pohyby = jak == Ulozeni::JenVP ? nullptr : StrankaTORV->pohybyKZapisu();
    // A failed save throws here and changes nothing: name, records and moves flag stay;
    // "Ne" to a file another program changed leaves them too, and the page unsaved.
    if (!ZapisujVP1(cesta, z, pohyby, precteno_)) return;
    PVP1_Data.assign(1, z);
    // A file saved as VP has no moves any more.
    if (pohyby)
        DVP1_Data.assign(1, *pohyby);
    else
        DVP1_Data.clear();
    TvorbaVPPD.Pohyby = pohyby != nullptr;
    TvorbaVPPD.Druh = 1;
    nastavCestuVP(cesta);
    nastavSoubor(cesta, 1);
    StrankaTORV->NaplnTORV();
}
