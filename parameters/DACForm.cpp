/*
 * Lets the user edit the DAC curve RE_DAC of the shown takt and recompute that takt with it. The
 * controls are built at the first show, and NaplnDAC copies the curve into the grid. One of two
 * spin boxes is then laid over a cell, and UkonciEditaciDAC writes its value to both the cell and
 * the curve. ProvedDACClick reads the grid back as text, hands it to the curve functions and
 * starts the computation. The methods share editRadek_ (row from 1, -1 when no edit is open),
 * editSloupec_ and VybranyBod (point from 0). While a computation runs the curve must not change,
 * so the handlers test PocitejDataBezi first.
 */
#include "DACForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

#include "ParametryFormPisma.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/CteVMUnit.h"
#include "model/DACUpravy.h"
#include "model/ParametryOprava.h"
#include "model/PocitejThread.h"
#include "model/TypyUnit.h"
#include "model/errors.h"
#include "platform/CellEditors.h"
#include "platform/FloatSpin.h"

using parametry::arial;

namespace {

// The shown takt of the current data set, or null.
Peak_Channels_rec* zobrazenyTakt() {
    // An empty data list is ruled out before aktualniVM is called. The result points into the
    // vector of takts, so the handlers ask for it anew each time instead of keeping it.
    if (VM_Data.empty()) return nullptr;
    VM_Rec& vm = aktualniVM();
    const int k = vm.Offset1.Channel_Show;
    if (!vm.Offset8 || k < 0 || size_t(k) >= vm.Offset8->Peak_Channels.size()) return nullptr;
    return &vm.Offset8->Peak_Channels[size_t(k)];
}

// Amplitudes and tiles of the shown takt only; positions, sizes and the origin stay.
void prepocitejTakt() {
    // The flags are shared by all computations, so the false ones are written too; a value left
    // from an earlier run would otherwise widen this one. They must be set before the start.
    Stav_VM.Pocitej_Polohy = false;
    Stav_VM.Pocitej_Amplitudy = true;
    Stav_VM.Pocitej_Body = false;
    Stav_VM.Pocitej_Oblasti = true;
    SpustPocitejData(false, aktualniVM().Offset1.Channel_Show, false);
}

}  // namespace

TFormDAC::TFormDAC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDAC"));
    // Closing deletes the dialog, so it has to be created with new and its pointer is dead
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(parametry::pismoFormulare());
    JeForm[JeFormOkno::TFormDAC] = true;
    QApplication::restoreOverrideCursor();
}

// Repeats what done() does, for a dialog that is deleted without being closed through it.
TFormDAC::~TFormDAC() { JeForm[JeFormOkno::TFormDAC] = false; }

Peak_Channels_rec* TFormDAC::takt() const { return zobrazenyTakt(); }

void TFormDAC::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A show event comes again whenever the dialog is hidden and shown, but the controls may be
    // built only once.
    if (!postaveno_) {
        postaveno_ = true;
        chranene([this] { FormShow(); });
    }
}

void TFormDAC::FormShow() {
    auto* l1 = new QLabel(QStringLiteral("Úprava DAC křivky pro takt:"), this);
    l1->setFont(arial(10, true));
    l1->move(20, 10);
    auto* l2 = new QLabel(QStringLiteral("Číslo originální DAC křivky:"), this);
    l2->setFont(arial(10, true));
    l2->move(20, 40);
    const Peak_Channels_rec* t = takt();
    auto* l3 = new QLabel(QString::number(VM_Data.empty() ? 0 : aktualniVM().Offset1.Channel_Show + 1), this);
    l3->setObjectName(QStringLiteral("CisloTaktu"));
    l3->setFont(arial(10));
    l3->move(220, 10);
    auto* l4 = new QLabel(QString::number(t ? t->OR_DAC.DAC_Curve : 0), this);
    l4->setObjectName(QStringLiteral("CisloKrivky"));
    l4->setFont(arial(10));
    l4->move(220, 40);
    // The labels are sized first, as the position of the values is worked out from the right edges
    // of the captions.
    for (QLabel* l : {l1, l2, l3, l4}) l->adjustSize();
    // The values stand right of their captions, however wide the font makes those.
    const int x = std::max({220, l1->geometry().right() + 8, l2->geometry().right() + 8});
    l3->move(x, 10);
    l4->move(x, 40);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MrizkaDAC"));
    grid_->setGeometry(20, 70, width() - 40, 300);
    grid_->setColumnCount(3);
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Bod"), QStringLiteral("Vzdálenost [mm]"), QStringLiteral("Zesílení [dB]")});
    grid_->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: yellow; }"));
    grid_->horizontalHeader()->setFixedHeight(20);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->setFont(arial(7, true));
    grid_->setColumnWidth(0, 60);
    grid_->setColumnWidth(1, 110);
    grid_->setColumnWidth(2, 110);
    // The table's own editors stay off; cells are edited by the spin boxes attached through
    // opensCellEditors.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(true);
    // Moving to a cell (the keys or a click) only selects its point and ends an edit under
    // way; typing, F2, Return and a double click open the cell's editor.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r) {
        chranene([&] {
            // Here the row counts from 0, the same as the point index, while editRadek_ counts
            // from 1.
            VybranyBod = int16_t(r);
            if (editRadek_ >= 0) UkonciEditaciDAC(editor(editSloupec_));
        });
    });
    CellEditorRoads cesty;
    cesty.editable = [this](int r, int c) {
        // Column 0 holds the point number and is not editable. A row without a point behind it,
        // such as the blank row of an empty curve, is refused as well.
        const Peak_Channels_rec* t = takt();
        return (c == 1 || c == 2) && t && t->RE_DAC.DAC_Data && r < int(t->RE_DAC.DR_DAC_Data.size()) &&
               !PocitejDataBezi();
    };
    cesty.open = [this](int r, int c, bool) -> QWidget* {
        chranene([&] { VyberBunkuDAC(r + 1, c); });
        // VyberBunkuDAC may decline to open, so the editor is returned only when the edit really
        // stands on this cell; otherwise null says that none opened.
        return editRadek_ == r + 1 && editSloupec_ == c ? editor(c) : nullptr;
    };
    opensCellEditors(grid_, std::move(cesty));

    auto spin = [&](const char* jmeno, double min, double max, double krok) {
        auto* s = new TCellSpinEdit(this);
        s->setObjectName(QString::fromLatin1(jmeno));
        s->setFont(arial(7));
        s->MinValue = min;
        s->MaxValue = max;
        s->Increment = krok;
        s->hide();
        s->installEventFilter(this);
        // Return or Enter stores the cell, Escape leaves it as it was; the keyboard goes
        // back to the grid (as in the level editor).
        s->ukonci = [this, s](bool ulozit) {
            chranene([this, s, ulozit] {
                if (ulozit) {
                    UkonciEditaciDAC(s);
                } else if (editRadek_ >= 0 && s == editor(editSloupec_)) {
                    // Cleared before hiding: hide() takes the focus away, and eventFilter would
                    // otherwise store the value that Escape is meant to drop.
                    editRadek_ = -1;
                    s->hide();
                }
                grid_->setFocus();
            });
        };
        return s;
    };
    // se11_ edits the distance in column 1 and se12_ the gain in column 2; UkonciEditaciDAC tells
    // them apart by pointer.
    se11_ = spin("SE11", 0, 1000, 10);
    se12_ = spin("SE12", -100, 100, 0.5);

    auto tlacitko = [&](const QString& text, const char* jmeno, int x, int y, int w, bool tucne) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(jmeno));
        // Otherwise Return pressed in the dialog could click one of the buttons.
        b->setAutoDefault(false);
        QFont f = font();
        f.setPointSize(8);
        f.setBold(tucne);
        b->setFont(f);
        b->setGeometry(x, y, w, b->sizeHint().height());
        return b;
    };
    pridat_ = tlacitko(QStringLiteral("Přidat bod"), "PridatBod", 20, 380, 150, false);
    odstranit_ = tlacitko(QStringLiteral("Odstranit bod"), "OdstranitBod", 180, 380, 150, false);
    obnov_ = tlacitko(QStringLiteral("Obnov originální DAC křivku"), "ObnovDAC", 20, 410, 310, false);
    proved_ = tlacitko(QStringLiteral("Proveď"), "ProvedDAC", 20, 440, 310, true);
    connect(pridat_, &QPushButton::clicked, this, [this] { chranene([this] { PridatBodClick(); }); });
    connect(odstranit_, &QPushButton::clicked, this, [this] { chranene([this] { OdstranitBodClick(); }); });
    connect(obnov_, &QPushButton::clicked, this, [this] { chranene([this] { ObnovOriginalniDAC(); }); });
    connect(proved_, &QPushButton::clicked, this, [this] { chranene([this] { ProvedDACClick(); }); });

    // While the takt is recomputed its curve is being read: no edits until it is done.
    stavVypoctu_ = new QTimer(this);
    // The state is polled ten times a second, so the controls unlock by themselves shortly after a
    // computation ends.
    stavVypoctu_->setInterval(100);
    connect(stavVypoctu_, &QTimer::timeout, this, [this] { obnovStav(); });
    stavVypoctu_->start();
    // Built while the dialog is being shown: its new children are shown by hand.
    for (QWidget* w : std::initializer_list<QWidget*>{l1, l2, l3, l4, grid_, pridat_, odstranit_, obnov_, proved_})
        w->show();
    // Must come last, since it ends in obnovStav, which uses the grid, both editors and all the
    // buttons.
    NaplnDAC();
}

// Adding a point and restoring the original stay available without curve data; the grid and
// removing a point need it.
void TFormDAC::obnovStav() {
    if (!grid_) return;
    const bool bezi = PocitejDataBezi();
    const Peak_Channels_rec* t = takt();
    const bool body = t && t->RE_DAC.DAC_Data;
    grid_->setEnabled(body && !bezi);
    pridat_->setEnabled(!bezi);
    odstranit_->setEnabled(body && !bezi);
    obnov_->setEnabled(!bezi);
    proved_->setEnabled(!bezi);
    if (bezi) {
        // An open edit is dropped here without being stored, as UkonciEditaciDAC also turns back
        // while a computation runs.
        se11_->hide();
        se12_->hide();
        editRadek_ = -1;
    }
}

void TFormDAC::NaplnDAC() {
    // Rebuilding the grid can move the current cell, and its signal would overwrite VybranyBod.
    const QSignalBlocker b(grid_);
    editRadek_ = -1;
    grid_->clearContents();
    grid_->setRowCount(1);
    const Peak_Channels_rec* t = takt();
    if (t && t->RE_DAC.DAC_Data) {
        const auto& d = t->RE_DAC;
        // A negative point count becomes 0, and a count above the stored list is cut to its
        // length.
        const int n = int(std::min<size_t>(size_t(std::max(d.NON_Point, 0)), d.DR_DAC_Data.size()));
        // An empty curve still shows one row. It has no items, and ProvedDACClick recognises the
        // empty curve by that.
        grid_->setRowCount(std::max(n, 1));
        for (int i = 0; i < n; ++i) {
            const QString texty[3] = {QString::number(i + 1), parametry::textCisla(d.DR_DAC_Data[size_t(i)].Hloubka),
                                      parametry::textCisla(d.DR_DAC_Data[size_t(i)].Gain)};
            for (int c = 0; c < 3; ++c) {
                auto* it = new QTableWidgetItem(texty[c]);
                it->setTextAlignment(Qt::AlignCenter);
                grid_->setItem(i, c, it);
            }
        }
    }
    obnovStav();
}

// Takes the row from 1, and anything lower selects the first row. Signals are blocked, so the
// caller has to set VybranyBod itself.
void TFormDAC::vyberRadek(int radek) {
    const QSignalBlocker b(grid_);
    grid_->setCurrentCell(std::max(radek - 1, 0), 0);
}

// Expects the row from 1 and opens the editor over that cell. The selection changes even when no
// editor can open, for example for column 0 or during a computation.
void TFormDAC::VyberBunkuDAC(int radek, int sloupec) {
    VybranyBod = int16_t(radek - 1);
    // Leaving the open editor by clicking into the grid.
    if (editRadek_ >= 0) UkonciEditaciDAC(editor(editSloupec_));
    const Peak_Channels_rec* t = takt();
    if (sloupec < 1 || sloupec > 2 || radek < 1 || !t || !t->RE_DAC.DAC_Data || PocitejDataBezi()) return;
    if (radek - 1 >= int(t->RE_DAC.DR_DAC_Data.size())) return;
    TFloatSpinEdit* ed = editor(sloupec);
    const QRect bunka = grid_->visualRect(grid_->model()->index(radek - 1, sloupec));
    // The cell's rectangle is relative to the grid's viewport, but the editor is a child of the
    // dialog, so the corner is converted.
    ed->setGeometry(QRect(grid_->viewport()->mapTo(this, bunka.topLeft()), bunka.size()));
    QTableWidgetItem* it = grid_->item(radek - 1, sloupec);
    // The cell as it is, held while the user does not change it.
    ed->setHeldText(it ? it->text() : QString());
    // The edit is recorded before the editor gets the focus, so that a later loss of focus finds
    // the cell it belongs to.
    editRadek_ = radek;
    editSloupec_ = sloupec;
    ed->show();
    ed->raise();
    ed->setFocus();
}

void TFormDAC::UkonciEditaciDAC(TFloatSpinEdit* ed) {
    // Only the open editor ends an edit (a late focus change of the other one does not).
    if (editRadek_ < 0 || ed != editor(editSloupec_)) return;
    const int radek = editRadek_;
    // Marked as ended before hiding, because hide() can bring the focus event back into this
    // method; the second call then stops at the first test.
    editRadek_ = -1;
    ed->hide();
    Peak_Channels_rec* t = takt();
    // The takt or its curve may have changed since the editor opened, so the row is checked again
    // before writing.
    if (radek < 1 || !t || PocitejDataBezi() || radek - 1 >= int(t->RE_DAC.DR_DAC_Data.size())) return;
    const bool vzdalenost = ed == se11_;
    const double v = vzdalenost ? dac::omezVzdalenost(ed->Value()) : dac::omezZesileni(ed->Value());
    ed->setValue(v);
    const int sloupec = vzdalenost ? 1 : 2;
    // The text is made from the float that the curve stores, so the cell reads the same as after
    // NaplnDAC.
    if (QTableWidgetItem* it = grid_->item(radek - 1, sloupec)) it->setText(parametry::textCisla(float(v)));
    DAC_Data_Point_Rec& p = t->RE_DAC.DR_DAC_Data[size_t(radek - 1)];
    (vzdalenost ? p.Hloubka : p.Gain) = float(v);
}

void TFormDAC::PridatBodClick() {
    Peak_Channels_rec* t = takt();
    if (!t || PocitejDataBezi()) return;
    // The curve function returns the index of the point to select, from 0. The grid is refilled
    // before vyberRadek, as the row must exist, and the row is one higher than the index.
    VybranyBod = int16_t(dac::pridejBod(t->RE_DAC, VybranyBod));
    NaplnDAC();
    vyberRadek(VybranyBod + 1);
}

void TFormDAC::OdstranitBodClick() {
    Peak_Channels_rec* t = takt();
    if (!t || PocitejDataBezi() || !t->RE_DAC.DAC_Data) return;
    VybranyBod = int16_t(dac::odeberBod(t->RE_DAC, VybranyBod));
    NaplnDAC();
    vyberRadek(VybranyBod + 1);
}

// Changes only the curve and the grid; the takt is not recomputed until ProvedDACClick.
void TFormDAC::ObnovOriginalniDAC() {
    Peak_Channels_rec* t = takt();
    if (!t || PocitejDataBezi()) return;
    dac::obnovOriginal(*t);
    NaplnDAC();
}

void TFormDAC::ProvedDACClick() {
    Peak_Channels_rec* t = takt();
    if (!t || PocitejDataBezi()) return;
    // Finishes an edit still open, so that its value is in the grid when the rows are read.
    if (editRadek_ >= 0) UkonciEditaciDAC(editor(editSloupec_));
    std::vector<std::array<QString, 2>> radky;
    const QTableWidgetItem* bod = grid_->item(0, 0);
    // Without a number in the first cell the curve has no points, and an empty list is passed on
    // instead of one blank row.
    if (bod && !bod->text().isEmpty()) {
        for (int r = 0; r < grid_->rowCount(); ++r) {
            const QTableWidgetItem* a = grid_->item(r, 1);
            const QTableWidgetItem* b = grid_->item(r, 2);
            radky.push_back({a ? a->text() : QString(), b ? b->text() : QString()});
        }
    }
    try {
        dac::provedZRadku(*t, radky);
    } catch (const RefusedError& e) {
        // After a refusal the grid keeps the entered values for correction, and no computation
        // starts.
        ukazChybu(e.message());
        return;
    }
    // Sorted by distance: the rows follow the curve again.
    NaplnDAC();
    prepocitejTakt();
    // Locks the controls at once if the computation is already running, without waiting for the
    // next timer tick.
    obnovStav();
    QApplication::restoreOverrideCursor();
}

// Switches the curve on or off for the shown takt and uses none of the dialog's controls. The flag
// changes before the recomputation starts, and the point size and drawing services are called
// after it.
void TFormDAC::ZapniDAC() {
    Peak_Channels_rec* t = zobrazenyTakt();
    // The command is off while a run reads the takt; a stray call changes nothing.
    if (!t || PocitejDataBezi()) return;
    t->ZapnutaDAC = !t->ZapnutaDAC;
    prepocitejTakt();
    zavolej(Sluzby.PrepocitejVelikostBodu);
    zavolej(Sluzby.DrawOknoGL);
}

void TFormDAC::done(int r) {
    // The timer is null when the dialog was never shown.
    if (stavVypoctu_) stavVypoctu_->stop();
    JeForm[JeFormOkno::TFormDAC] = false;
    QApplication::restoreOverrideCursor();
    QDialog::done(r);
}

bool TFormDAC::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (o == se11_ || o == se12_)) {
        auto* fe = static_cast<QFocusEvent*>(e);
        // A popup, such as the editor's context menu, takes the focus only for a while, so the
        // edit stays open. Any other loss of focus stores the value.
        if (fe->reason() != Qt::PopupFocusReason && editRadek_ >= 0)
            chranene([&] { UkonciEditaciDAC(static_cast<TFloatSpinEdit*>(o)); });
    }
    // The event is passed on, so the editor still handles its own loss of focus.
    return QDialog::eventFilter(o, e);
}
