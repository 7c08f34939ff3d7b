/*
 * Lets the user pick a PD file for the scan and stores the choice in SOUB_PD. The first show event
 * calls FormShow, which builds and connects the controls and has Hledej_PD search the folder in
 * SPUB_OBEC, keep the result in nalezeno_ and fill the lists. Selection handlers then switch the
 * open buttons, while the button handlers end the dialog or search another folder. List rows are
 * indexes into nalezeno_, and a chosen name is stored with the folder from SPUB_OBEC, so those
 * three have to change together.
 */
#include "VyberPDForm.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "Form1Unit.h"
#include "JeFormUnit.h"
#include "PlochaUnit.h"
#include "SluzbyUnit.h"
#include "ZobrazUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/numeric.h"
#include "model/restore_guard.h"
#include "platform/FileDialog.h"
#include "platform/Nahrady.h"
#include "platform/SeznamVyberu.h"

namespace {

int r(long double v) { return num::Round(v); }

// The folder the lists show: the searched one, else the scan's, else the program's.
QString zobrazenaSlozka() {
    if (!SPUB_OBEC.CeleCesta.isEmpty()) return SPUB_OBEC.CeleCesta;
    if (!SOUB_MP.CeleCesta.isEmpty()) return SOUB_MP.CeleCesta;
    return SPUB_PROG.CeleCestaProgram;
}

}  // namespace

// Creates only the file dialog, as a child freed with this one; the visible controls wait for
// FormShow, because their layout is computed from the size the dialog has when shown. The JeForm
// flag set here stays up until done or the destructor clears it.
TFormVyberPD::TFormVyberPD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormVyberPD"));
    setWindowTitle(QStringLiteral("FormVyberPD"));
    resize(635, 300);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    setAttribute(Qt::WA_DeleteOnClose);
    Open_PD = new QFileDialog(this);
    Open_PD->setObjectName(QStringLiteral("Open_PD"));
    Open_PD->setAcceptMode(QFileDialog::AcceptOpen);
    Open_PD->setFileMode(QFileDialog::ExistingFile);
    prepareFileDialog(Open_PD);
    JeForm[JeFormOkno::TFormVyberPD] = true;
}

// Clears the flag again for a dialog destroyed without passing through done.
TFormVyberPD::~TFormVyberPD() { JeForm[JeFormOkno::TFormVyberPD] = false; }

// The flag drops before the base class finishes the dialog, so it is already false while the
// object still waits to be freed.
void TFormVyberPD::done(int res) {
    JeForm[JeFormOkno::TFormVyberPD] = false;
    QDialog::done(res);
}

void TFormVyberPD::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can get further show events, and a second FormShow would create another set of
    // labels, lists and buttons over the first.
    if (shown_) return;
    shown_ = true;
    chranene([this] { FormShow(); });
}

void TFormVyberPD::FormShow() {
    // Zero stands for no PD file. It is set before anything can fail or be cancelled, so only
    // vysledek makes it non-zero.
    SOUB_PD.PD_Version = 0;
    const long double H = height();
    QFont pismo(QStringLiteral("Arial"));
    // The font follows the dialog's height: 432 pixels give 8.64, so 9 points. The lower bound of
    // 1 keeps a very low dialog from passing 0, which Qt does not accept as a point size.
    pismo.setPointSize(std::max(1, r(0.02L * H)));
    // Shares of the dialog's height and width. The buttons are 0.08 H high and their rows 0.09 H
    // apart, which leaves a gap of 0.01 H.
    const struct {
        long double top, left, width;
        const char* text;
    } tlacitka[4] = {
        {0.66L, 0.02L, 0.31L, "Otevřít soubor s PD skenem TORV"},
        {0.66L, 0.34L, 0.64L, "Otevřít soubor s PD skenem PVZ"},
        {0.75L, 0.02L, 0.96L, "Vybrat ručně soubor s PD"},
        {0.84L, 0.02L, 0.96L, "Pokračovat bez souboru s PD"},
    };
    // The buttons keep their share of the width, but where a caption needs more than its
    // share (fonts differ between machines), the dialog grows until it fits.
    long double W = width();
    {
        // A hidden button that only measures: its size hint includes the style's padding around
        // the caption in this font. It goes away at the end of the block.
        QPushButton zkouska(this);
        zkouska.setFont(pismo);
        zkouska.hide();
        for (const auto& t : tlacitka) {
            zkouska.setText(QString::fromUtf8(t.text));
            // The width at which this caption just fills its share; the largest over the four
            // captions wins. A caption needing 200 pixels at a share of 0.31 asks for 200 / 0.31 =
            // 645.2, so 646 pixels.
            W = std::max(W, std::ceil(zkouska.sizeHint().width() / t.width));
        }
        // The screen's width caps the growth, but the inner maximum keeps the cap from falling
        // below the present width, so the dialog is never narrowed here.
        if (const QScreen* s = screen()) W = std::min<long double>(W, std::max(width(), s->availableGeometry().width()));
    }
    if (r(W) > width()) {
        // The launcher fixes the dialog's size; the wider one stays fixed and on the screen.
        if (minimumWidth() == maximumWidth())
            setFixedWidth(r(W));
        else
            resize(r(W), height());
        if (const QScreen* s = screen()) {
            // QRect::right() is the last pixel inside, hence the + 1. If the widened dialog passes
            // that edge it moves left, though not beyond the left edge of the available area.
            const QRect a = s->availableGeometry();
            if (x() + width() > a.right() + 1) move(std::max(a.left(), a.right() + 1 - width()), y());
        }
    }
    QFont tucne = pismo;
    tucne.setBold(true);
    QPalette cerna = palette();
    cerna.setColor(QPalette::WindowText, Qt::black);
    cerna.setColor(QPalette::ButtonText, Qt::black);
    cerna.setColor(QPalette::Text, Qt::black);

    const struct {
        long double top, left;
        const char* text;
        bool bold;
    } popisky[6] = {
        {0.05L, 0.02L, "V adresáři", false},
        {0.10L, 0.04L, "", true},
        {0.15L, 0.02L, "byly nalezeny soubory s parametry skenů:", false},
        {0.25L, 0.03L, "Soubory TORV, VAB, ZL:", true},
        {0.25L, 0.35L, "Soubory PVZ:", true},
        {0.25L, 0.67L, "Skeny PVZ:", true},
    };
    for (int i = 0; i < 6; ++i) {
        auto* la = new QLabel(this);
        la->setObjectName(QStringLiteral("Popisek%1").arg(i + 1));
        la->setFont(popisky[i].bold ? tucne : pismo);
        la->setPalette(cerna);
        la->setAttribute(Qt::WA_TranslucentBackground);
        // The second label shows the folder, so its text in the table is empty; Hledej_PD replaces
        // it whenever another folder has been searched.
        la->setText(i == 1 ? zobrazenaSlozka() : QString::fromUtf8(popisky[i].text));
        la->move(r(popisky[i].left * W), r(popisky[i].top * H));
        la->adjustSize();
        la->show();
        Popisky[size_t(i)] = la;
    }

    // The lists stand open at the size of their drop-downs (as wide as the list, 0.29 H
    // high), so they fill the room above the buttons; never lower than three rows, and
    // never into the buttons.
    const long double levo[3] = {0.02L, 0.34L, 0.66L};
    for (int i = 0; i < 3; ++i) {
        auto* c = new TSeznamVyberu(this);
        c->setObjectName(QStringLiteral("Seznam%1").arg(i + 1));
        c->setFont(pismo);
        c->setPalette(cerna);
        const int horni = r(0.30L * H);
        const int radek = c->fontMetrics().height() + 2;
        // With H = 300 a list starts at 90 and takes 87 pixels. Three rows may raise that, but
        // only to 106, because the buttons start at 198 and two pixels stay free. The outer
        // minimum is applied last, so clearing the buttons wins over showing three rows.
        const int vyska = std::min(std::max(r(0.29L * H), 3 * radek + 2 * c->frameWidth()), r(0.66L * H) - 2 - horni);
        c->setGeometry(r(levo[i] * W), horni, r(0.31L * W), vyska);
        c->show();
        Seznamy[size_t(i)] = c;
    }

    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(tlacitka[i].text), this);
        b->setObjectName(QStringLiteral("Tlacitko%1").arg(i + 1));
        b->setFont(pismo);
        b->setPalette(cerna);
        b->setCheckable(false);
        b->setAutoDefault(false);
        b->setGeometry(r(tlacitka[i].left * W), r(tlacitka[i].top * H), r(tlacitka[i].width * W), r(0.08L * H));
        b->show();
        Tlacitka[size_t(i)] = b;
    }
    connect(Tlacitka[0], &QPushButton::clicked, this, [this] { chranene([this] { OtevritPD_TORV(); }); });
    connect(Tlacitka[1], &QPushButton::clicked, this, [this] { chranene([this] { OtevritPD_PVZ(); }); });
    connect(Tlacitka[2], &QPushButton::clicked, this, [this] { chranene([this] { OtevritPD_Rucne(); }); });
    connect(Tlacitka[3], &QPushButton::clicked, this, [this] { chranene([this] { OtevritPD_BezPD(); }); });
    connect(Seznamy[0], &TSeznamVyberu::currentIndexChanged, this, [this] { chranene([this] { ZmenSouborTORV(); }); });
    connect(Seznamy[1], &TSeznamVyberu::currentIndexChanged, this, [this] { chranene([this] { ZmenSouborPVZ(); }); });
    connect(Seznamy[2], &TSeznamVyberu::currentIndexChanged, this, [this] { chranene([this] { ZmenSkenPVZ(); }); });
    // Nothing is selected yet, and if the search below fails these two stay disabled, while
    // opening by hand and going on without a file remain possible.
    Tlacitka[0]->setEnabled(false);
    Tlacitka[1]->setEnabled(false);

    Hledej_PD();
}

bool TFormVyberPD::Hledej_PD() {
    // The leading :: calls the free function of the same name, not this method. Its result goes
    // into a local first, so a failed search leaves nalezeno_ and the lists as they were.
    VysledekHledaniPD v = ::Hledej_PD(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno, SPUB_OBEC.CeleSken);
    // A folder that cannot be read changes nothing.
    if (!v.prohledano) return false;
    nalezeno_ = std::move(v);
    Popisky[1]->setText(zobrazenaSlozka());
    Popisky[1]->adjustSize();

    // The change handlers must not run during the refill: selecting the PVZ file would call
    // ZmenSouborPVZ, which refills the scan list and selects row 0 in place of the scan found by
    // the search.
    const QSignalBlocker b0(Seznamy[0]), b1(Seznamy[1]), b2(Seznamy[2]);
    for (TSeznamVyberu* c : Seznamy) {
        c->clear();
        c->setCurrentIndex(-1);
    }
    Tlacitka[0]->setEnabled(false);
    Tlacitka[1]->setEnabled(false);
    Tlacitka[2]->setEnabled(true);
    Tlacitka[3]->setEnabled(true);

    Seznamy[0]->addItems(nalezeno_.souboryTORV);
    for (const Pomocna_PVZ& p : nalezeno_.souboryPVZ) Seznamy[1]->addItem(p.Soubor_PVZ);
    // No row counts as chosen until the search result names one; a negative index there means no
    // match.
    Seznamy[0]->setCurrentIndex(-1);
    Seznamy[1]->setCurrentIndex(-1);

    if (nalezeno_.vybranyTORV >= 0) {
        Seznamy[0]->setCurrentIndex(nalezeno_.vybranyTORV);
        Tlacitka[0]->setEnabled(true);
    }
    if (nalezeno_.vybranyPVZ >= 0) {
        Seznamy[2]->addItems(nalezeno_.souboryPVZ[size_t(nalezeno_.vybranyPVZ)].Sken_PVZ);
        Seznamy[2]->setCurrentIndex(-1);
        Seznamy[1]->setCurrentIndex(nalezeno_.vybranyPVZ);
        // When the PVZ file is found but not its scan, the scans are listed with none selected,
        // and the PVZ button waits until the user picks one.
        if (nalezeno_.vybranySken >= 0) {
            Seznamy[2]->setCurrentIndex(nalezeno_.vybranySken);
            Tlacitka[1]->setEnabled(true);
        }
    }
    // Damaged XML files were left out of the lists; say which.
    if (!nalezeno_.chyby.isEmpty()) ukazChybu(nalezeno_.chyby.join(QLatin1Char('\n')));
    return true;
}

void TFormVyberPD::ZmenSouborTORV() {
    Tlacitka[0]->setEnabled(Seznamy[0]->currentIndex() >= 0 && !nalezeno_.souboryTORV.isEmpty());
}

// Another PVZ file brings its own scans, with the first one preselected. The scan list is blocked
// meanwhile, so this method sets the button itself; a file without scans leaves the list empty and
// the button disabled.
void TFormVyberPD::ZmenSouborPVZ() {
    const QSignalBlocker b2(Seznamy[2]);
    Seznamy[2]->clear();
    Seznamy[2]->setCurrentIndex(-1);
    Tlacitka[1]->setEnabled(false);
    const int i = Seznamy[1]->currentIndex();
    if (i < 0 || size_t(i) >= nalezeno_.souboryPVZ.size()) return;
    const QStringList& skeny = nalezeno_.souboryPVZ[size_t(i)].Sken_PVZ;
    if (skeny.isEmpty()) return;
    Seznamy[2]->addItems(skeny);
    Seznamy[2]->setCurrentIndex(0);
    Tlacitka[1]->setEnabled(true);
}

void TFormVyberPD::ZmenSkenPVZ() {
    const int i = Seznamy[1]->currentIndex();
    // The sign of i is tested before the cast, since -1 as size_t would be a huge number.
    Tlacitka[1]->setEnabled(i >= 0 && Seznamy[2]->currentIndex() >= 0 && size_t(i) < nalezeno_.souboryPVZ.size() &&
                            !nalezeno_.souboryPVZ[size_t(i)].Sken_PVZ.isEmpty());
}

// Records the choice and closes the dialog as accepted. The folder is read from SPUB_OBEC at this
// moment, so it has to be the one the lists were filled from.
void TFormVyberPD::vysledek(const QString& jmeno, const QString& sken, uint16_t druh) {
    SOUB_PD.CeleCesta = SPUB_OBEC.CeleCesta;
    SOUB_PD.CelePripona.clear();
    SOUB_PD.CeleJmeno = jmeno;
    SOUB_PD.CeleSken = sken;
    SOUB_PD.PD_Version = druh;
    accept();
}

void TFormVyberPD::OtevritPD_TORV() {
    if (Seznamy[0]->currentIndex() < 0) return;
    vysledek(Seznamy[0]->currentText(), QString(), 1);
}

void TFormVyberPD::OtevritPD_PVZ() {
    // A PVZ choice needs both parts, the file and the scan in it.
    if (Seznamy[1]->currentIndex() < 0 || Seznamy[2]->currentIndex() < 0) return;
    vysledek(Seznamy[1]->currentText(), Seznamy[2]->currentText(), 2);
}

// Choosing by hand does not end the dialog. It moves the search to the chosen file's folder and
// refills the lists, after which the user confirms with one of the other buttons.
void TFormVyberPD::OtevritPD_Rucne() {
    if (VM_Data.empty()) return;
    QString cesta;
    // The file dialog Open_PD, or what a test put in its place; empty is a cancel.
    if (const auto& rucniVolba = nahrady().rucniVolbaPD) {
        cesta = rucniVolba(this);
    } else {
        Open_PD->setNameFilters({});
        Open_PD->setDirectory(zobrazenaSlozka());
        if (Open_PD->exec() == QDialog::Accepted && !Open_PD->selectedFiles().isEmpty())
            cesta = Open_PD->selectedFiles().constFirst();
    }
    if (cesta.isEmpty()) return;
    zavolej(Sluzby.VytvorCasovacGL);
    // The lists and the folder a choice is taken from must stay together: when the
    // chosen file's folder cannot be listed, the lists still show the folder before.
    RestoreOnFailure predtim(SPUB_OBEC);
    // Has to come before Hledej_PD, which reads the folder and names to search for from SPUB_OBEC.
    rozdelJmeno(cesta);
    if (Hledej_PD()) {
        predtim.keep();
        return;
    }
    // Copied before the restore, or the message would name the old folder instead of the one that
    // failed.
    const QString slozka = SPUB_OBEC.CeleCesta;
    predtim.restore();
    ukazChybu(QStringLiteral("Složku „%1“ nelze prohledat, seznamy souborů s PD zůstávají beze změny.").arg(slozka));
}

// SOUB_PD.PD_Version keeps the 0 that FormShow gave it.
void TFormVyberPD::OtevritPD_BezPD() { reject(); }

void registrujVyberPD() {
    // Each launch makes a new dialog, which frees itself through WA_DeleteOnClose.
    nastavTvurceOkna(Okno::VyberPD, [] { return new TFormVyberPD(Form1); });
}
