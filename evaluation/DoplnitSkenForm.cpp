/*
 * Collects a hand-typed scan in a modal dialog and appends it to the records of the evaluation
 * window. A small takt table is the working store: the number box sets its row count, the name box
 * writes the name into its rows, and the probe edit and the radio group work on the current row.
 * The insert button reads the rows back and replaces the window's table with the extended records.
 * Two flags keep the number and name handlers from setting each other off.
 */
#include "DoplnitSkenForm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "HodnoceniSouborVDForm.h"
#include "mainwindow/JeFormUnit.h"
#include "model/UpravyZaznamuVDUnit.h"
#include "model/numeric.h"
#include "model/ui_callbacks.h"
#include "platform/CharacterFilter.h"
#include "platform/RecordGrid.h"
#include "platform/FloatSpin.h"
#include "platform/TextFit.h"

namespace {
// The position is both the radio button's id and the key to the text stored in the table, so one
// order serves `ukazSmer` and `SmerChange`.
const char* const kSmery[] = {"+x", "-x", "+y", "-y"};

QFont pismo(int body, bool tucne = false, const QString& rodina = QString()) {
    QFont f = rodina.isEmpty() ? QFont() : QFont(rodina);
    f.setPointSize(body);
    f.setBold(tucne);
    return f;
}
}  // namespace

// Returned by reference, so the name handler assigns through the call. The text outlives the
// dialog, but a new dialog still opens with an empty name box.
QString& NazevNovehoSkenu() {
    static QString nazev;
    return nazev;
}

// Only the name can be edited at first. A name opens the number box, and a number above zero opens
// the rest. The starting values are set before the signals are connected, so no handler runs on a
// half-built dialog.
TFormHodnoceniDoplnitSken::TFormHodnoceniDoplnitSken(TFormHodnoceniSouborVD& okno, QWidget* parent)
    : QDialog(parent), okno_(okno) {
    setObjectName(QStringLiteral("FormHodnoceniDoplnitSken"));
    JeForm[JeFormOkno::TFormHodnoceniDoplnitSken] = true;
    setWindowTitle(QStringLiteral("Dopnění nového skenu do:"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setGeometry(300, 450, 400, 300);
    setFixedSize(400, 300);
    setModal(true);

    takty_ = new TRecordTable(kPoli, {{QStringLiteral("Takt"), 40}, {QStringLiteral("Sonda"), 100},
                                      {QString::fromUtf8("Směr"), 40}},
                              this);
    grid_ = new TDBGrid(this);
    grid_->setObjectName(QStringLiteral("GridTaktu"));
    grid_->setGeometry(10, 10, 220, 220);
    grid_->setFont(pismo(9));
    grid_->horizontalHeader()->setFont(pismo(9, true));
    grid_->setTable(takty_);
    grid_->setEnabled(false);

    auto label = [this](const char* t, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(t), this);
        l->setFont(pismo(10));
        l->adjustSize();
        l->move(x, y);
        return l;
    };
    label("Název skenu:", 245, 10);
    label("Označení sondy:", 245, 60);
    QLabel* popisekPoctu = label("Počet taktů:", 10, 245);

    nazev_ = new QLineEdit(this);
    nazev_->setObjectName(QStringLiteral("NazevSkenu"));
    nazev_->setGeometry(250, 35, 120, 22);
    nazev_->setMaxLength(10);
    keepWholeCharacters(nazev_);
    sonda_ = new TDBEdit(takty_, T_Sonda, this);
    sonda_->setObjectName(QStringLiteral("Sonda"));
    sonda_->setGeometry(250, 85, 120, 22);
    sonda_->setMaxLength(10);
    keepWholeCharacters(sonda_);
    sonda_->setEnabled(false);

    smer_ = new QGroupBox(QString::fromUtf8("Směr"), this);
    smer_->setObjectName(QString::fromUtf8("Směr"));
    smer_->setGeometry(250, 110, 120, 110);
    smer_->setFont(pismo(10));
    smer_->setEnabled(false);
    smerTlacitka_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kSmery[i]), smer_);
        b->setGeometry(10, 20 + 21 * i, 100, 20);
        smerTlacitka_->addButton(b, i);
    }

    pocet_ = new TFloatSpinEdit(this);
    pocet_->setObjectName(QStringLiteral("PocetTaktu"));
    pocet_->setFont(pismo(8, false, QStringLiteral("Arial")));
    pocet_->MinValue = 0;
    pocet_->MaxValue = 50;
    pocet_->Increment = 1;
    pocet_->Decimals = 0;
    pocet_->setGeometry(90, 242, 100, std::max(22, pocet_->minimumEditHeight()));
    pocet_->setValue(0);
    pocet_->setEnabled(false);

    vloz_ = new QPushButton(QString::fromUtf8("Vlož sken"), this);
    vloz_->setObjectName(QStringLiteral("VlozSken"));
    vloz_->setGeometry(260, 240, 100, 25);
    vloz_->setFont(pismo(8));
    // Enter in the probe edit stores the probe; it must not insert the scan.
    vloz_->setAutoDefault(false);
    vloz_->setEnabled(false);
    growToText(popisekPoctu);

    connect(pocet_, &QLineEdit::textChanged, this, [this] { TaktyPocetChange(); });
    connect(nazev_, &QLineEdit::textChanged, this, [this] { NazevSkenuChange(); });
    // `idClicked` comes from a click and not from `setChecked`, so `ukazSmer` can set the buttons
    // without writing the direction back into the table.
    connect(smerTlacitka_, &QButtonGroup::idClicked, this, [this](int i) { SmerChange(i); });
    connect(vloz_, &QPushButton::clicked, this, [this] { VlozSkenClick(); });
    connect(takty_, &TRecordTable::zmena, this, [this] { ukazSmer(); });
}

TFormHodnoceniDoplnitSken::~TFormHodnoceniDoplnitSken() { JeForm[JeFormOkno::TFormHodnoceniDoplnitSken] = false; }

// A closed dialog may live on as an object, so the flag falls here already; the destructor covers
// a dialog deleted without being closed.
void TFormHodnoceniDoplnitSken::closeEvent(QCloseEvent* e) {
    JeForm[JeFormOkno::TFormHodnoceniDoplnitSken] = false;
    QDialog::closeEvent(e);
}

// The radio group shows the current takt's direction.
void TFormHodnoceniDoplnitSken::ukazSmer() {
    const QString s = takty_->hodnota(T_Smer).toString();
    // An exclusive group does not let its checked button be unchecked. With the rule lifted for
    // the loop, a takt with no direction yet shows all four buttons off.
    smerTlacitka_->setExclusive(false);
    for (int i = 0; i < 4; ++i) smerTlacitka_->button(i)->setChecked(s == QString::fromUtf8(kSmery[i]));
    smerTlacitka_->setExclusive(true);
}

void TFormHodnoceniDoplnitSken::TaktyPocetChange() {
    if (nazevBezi_) return;
    pocetBezi_ = true;
    // Stores a probe text still being edited before the rows are read; otherwise the rebuilt table
    // could lose it.
    takty_->Post();
    // A fractional number counts as the nearest whole one.
    const int n = std::clamp(num::Round<int>(pocet_->Value()), 0, 50);
    std::vector<TaktNovehoSkenu> t;
    for (const TRecordTable::Radek& r : takty_->radky())
        t.push_back({r[T_Takt].toInt(), r[T_Sonda].toString(), r[T_Smer].toString()});
    const int stare = int(t.size());
    // An unchanged number leaves the table and its current row untouched.
    if (n != stare) {
        nastavPocetTaktu(t, n);
        std::vector<TRecordTable::Radek> radky;
        // The values must follow the order of the enum `Pole`. Every row, old or new, gets the
        // name last typed.
        for (const TaktNovehoSkenu& x : t) radky.push_back({x.Takt, x.Sonda, x.Smer, NazevNovehoSkenu()});
        // Read before the rows are replaced. With row 4 of 5 current, a cut to 2 gives min(4, 2) =
        // 2, while a rise from 2 to 5 makes row 5 current.
        const int aktualni = std::min(takty_->RecNo(), n);
        takty_->nastavRadky(std::move(radky));
        // A new row becomes current; after removing rows the current one stays where it can.
        takty_->setRecNo(n > stare ? n : aktualni);
    }
    const bool radky = n > 0;
    nazev_->setEnabled(true);
    sonda_->setEnabled(radky);
    smer_->setEnabled(radky);
    // At zero the number box is switched off as well; the next change of the name to a non-empty
    // text switches it on again.
    pocet_->setEnabled(radky);
    vloz_->setEnabled(radky);
    grid_->setEnabled(radky);
    pocetBezi_ = false;
}

void TFormHodnoceniDoplnitSken::NazevSkenuChange() {
    if (pocetBezi_) return;
    NazevNovehoSkenu() = nazev_->text();
    // Without a name nothing else can be filled in, but the rows already entered stay in the
    // table.
    if (NazevNovehoSkenu().isEmpty()) {
        nazev_->setEnabled(true);
        sonda_->setEnabled(false);
        smer_->setEnabled(false);
        pocet_->setEnabled(false);
        vloz_->setEnabled(false);
        return;
    }
    // With both flags up, a text change raised from in here by either box runs neither handler.
    pocetBezi_ = nazevBezi_ = true;
    nazev_->setEnabled(true);
    pocet_->setEnabled(true);
    if (num::Round<int>(pocet_->Value()) > 0) {
        sonda_->setEnabled(true);
        smer_->setEnabled(true);
        vloz_->setEnabled(true);
        // A value is written to the current record, so the loop has to walk through the rows. The
        // user's row is put back before the controls are enabled again, so they return to the same
        // takt.
        const int aktualni = takty_->RecNo();
        takty_->DisableControls();
        for (int i = 1; i <= takty_->RecordCount(); ++i) {
            takty_->setRecNo(i);
            takty_->nastavHodnotu(T_Sken, NazevNovehoSkenu());
        }
        takty_->setRecNo(aktualni);
        takty_->EnableControls();
    }
    pocetBezi_ = nazevBezi_ = false;
}

void TFormHodnoceniDoplnitSken::SmerChange(int smer) {
    // With no rows there is no current takt to take the direction.
    if (smer < 0 || smer > 3 || takty_->RecordCount() == 0) return;
    takty_->nastavHodnotu(T_Smer, QString::fromUtf8(kSmery[smer]));
}

// Posts the pending probe first, then takes the scan name from the last row, as all rows carry the
// same one. With no rows the dialog just closes.
void TFormHodnoceniDoplnitSken::VlozSkenClick() {
    takty_->Post();
    std::vector<TaktNovehoSkenu> t;
    QString sken;
    for (const TRecordTable::Radek& r : takty_->radky()) {
        t.push_back({r[T_Takt].toInt(), r[T_Sonda].toString(), r[T_Smer].toString()});
        sken = r[T_Sken].toString();
    }
    if (!t.empty()) {
        // The work is done on a copy, so the return for a name already used leaves the window's
        // table as it was and the dialog open with the name selected.
        std::vector<ZaznamVD> z = okno_.zaznamy();
        // Two scans of one name could not be told apart: a save would join them.
        if (skenVZaznamechVD(z, sken)) {
            ui().message(MessageKind::Warning, QString(),
                         QStringLiteral("Sken „%1“ už v tabulce je. Dva skeny jednoho názvu by se při uložení "
                                        "spojily v jeden; zadejte jiný název skenu.")
                             .arg(sken));
            nazev_->setFocus();
            nazev_->selectAll();
            return;
        }
        // Must be noted before the insertion, after which the records are no longer empty. The
        // first records in an empty window also enable its grid and give it the focus.
        const bool prazdna = z.empty();
        VlozSkenVD(z, sken, t);
        TRecordTable* tab = okno_.table();
        std::vector<TRecordTable::Radek> radky;
        radky.reserve(z.size());
        for (const ZaznamVD& r : z) radky.emplace_back(r.begin(), r.end());
        // The last appended row is current, as after appending.
        tab->nastavRadky(std::move(radky));
        okno_.oznacZmenu();
        if (prazdna) {
            okno_.grid()->setEnabled(true);
            okno_.grid()->setFocus();
        }
    }
    close();
}
