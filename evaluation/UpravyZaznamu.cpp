#include "UpravyZaznamu.h"

#include <QComboBox>
#include <functional>

#include "DoplnitSkenForm.h"
#include "HodnoceniSouborVDForm.h"
#include "model/SouboryUnit.h"
#include "model/UpravyZaznamuVDUnit.h"
#include "model/ui_callbacks.h"
#include "platform/RecordGrid.h"

namespace {

QString pole(const TFormHodnoceniSouborVD& w, int p) {
    const int r = w.table()->RecNo() - 1;
    return r >= 0 ? w.table()->textPole(r, p) : QString();
}

// Runs a change of the rows with the window's row handling held back, so that the
// command's own row moves do not reach the panels; then the refresh and one call of the
// row handling for the row that is current afterwards. `zmena` returns that row (from 0,
// -1 for none).
void zmenZaznamy(TFormHodnoceniSouborVD& w, const std::function<int(std::vector<ZaznamVD>&, PVDRecord&)>& zmena) {
    TRecordTable* t = w.table();
    std::vector<ZaznamVD> z = w.zaznamy();
    t->DisableControls();
    if (!PVD_Data.empty()) {
        const std::vector<ZaznamVD> pred = z;
        const int a = zmena(z, PVD_Data.front());
        if (z != pred) {
            std::vector<TRecordTable::Radek> radky;
            radky.reserve(z.size());
            for (const ZaznamVD& r : z) radky.emplace_back(r.begin(), r.end());
            t->nastavRadky(std::move(radky));
            w.oznacZmenu();
        }
        if (a >= 0) t->setRecNo(a + 1);
        // No rows left: nothing to select or edit in the grid.
        if (t->RecordCount() == 0) w.grid()->setEnabled(false);
    }
    w.ZmenPanelyHodnoceni();
    t->EnableControls();
    w.DataSource_DataChange();
}

}  // namespace

void UpravitZaznamClick(TFormHodnoceniSouborVD& w) { w.odemkniHodnoty(true); }

void PridatSkenClick(TFormHodnoceniSouborVD& w) {
    TRecordTable* t = w.table();
    w.zaznamy();  // typed values are stored first
    t->DisableControls();
    {
        TFormHodnoceniDoplnitSken d(w, &w);
        d.exec();
    }
    // The window's commands follow the rows the dialog added (the export among them).
    w.ZmenPanelyHodnoceni();
    t->EnableControls();
    w.DataSource_DataChange();
}

void PridatZaznamClick(TFormHodnoceniSouborVD& w) {
    if (w.table()->RecordCount() == 0) return;
    if (!ui().question(QString(), QStringLiteral("Chystáte se přidat nový záznam o indikaci skenu ") + pole(w, VD_P_Sken) +
                                      QStringLiteral(" taktu ") + pole(w, VD_P_Takt) +
                                      QStringLiteral(". Pokud tak učiníte ihned doplňte údaje o indikaci.")))
        return;
    const int a = w.table()->RecNo() - 1;
    const int stav = w.table()->hodnota(VD_P_Stav).toInt();
    zmenZaznamy(w, [a](std::vector<ZaznamVD>& z, PVDRecord&) { return PridatZaznamVD(z, a); });
    if (stav == kStavHodnoceno || stav == kStavBezIndikaci || stav == kStavNehodnoceno) {
        // The new indication's values are typed at once.
        w.odemkniHodnoty(true);
        if (QLineEdit* e = w.edit(VD_Ax)) e->setFocus();
    }
}

void OdstranitZaznamClick(TFormHodnoceniSouborVD& w) {
    if (w.table()->RecordCount() == 0) return;
    const int a = w.table()->RecNo() - 1;
    if (w.table()->hodnota(VD_P_Stav).toInt() == kStavHodnoceno &&
        !ui().question(QString(), QStringLiteral("Chystáte se odstranit záznam o indikaci skenu ") + pole(w, VD_P_Sken) +
                                      QStringLiteral(" taktu ") + pole(w, VD_P_Takt) +
                                      QStringLiteral(". Jste si tím jist?")))
        return;
    zmenZaznamy(w, [a](std::vector<ZaznamVD>& z, PVDRecord& v) { return OdstranitZaznamVD(z, a, v); });
}

void OdstranitSkenClick(TFormHodnoceniSouborVD& w) {
    if (w.table()->RecordCount() == 0) return;
    if (!ui().question(QString(), QStringLiteral("Chystáte se odebrat všechny záznamy skenu ") + pole(w, VD_P_Sken) +
                                      QStringLiteral(". Budou straceny všechny záznamy o indikací.")))
        return;
    const int a = w.table()->RecNo() - 1;
    bool chyba = false;
    zmenZaznamy(w, [a, &chyba](std::vector<ZaznamVD>& z, PVDRecord& v) {
        int aktualni = a;
        chyba = !OdstranitSkenVD(z, aktualni, v);
        return aktualni;
    });
    if (chyba) ui().message(MessageKind::Warning, QString(), QStringLiteral("Došlo k chybě."));
}

void StavZaznamuChange(TFormHodnoceniSouborVD& w, int index) {
    if (w.table()->RecordCount() == 0) return;
    const QString text = w.stavBox()->itemText(index);
    const int stav = text == textStavu(kStavNehodnoceno)   ? kStavNehodnoceno
                     : text == textStavu(kStavBezIndikaci) ? kStavBezIndikaci
                                                           : -1;
    // The takt's indications go with its new state: asked first, as a removed record is.
    // "Ne" keeps every row, and the box shows the state the takt still has.
    if (stav >= 0 && w.table()->hodnota(VD_P_Stav).toInt() == kStavHodnoceno &&
        !ui().question(QString(), QStringLiteral("Chystáte se odstranit všechny záznamy o indikacích skenu ") +
                                      pole(w, VD_P_Sken) + QStringLiteral(" taktu ") + pole(w, VD_P_Takt) +
                                      QStringLiteral(". Jste si tím jist?"))) {
        w.DataSource_DataChange();
        return;
    }
    const int a = w.table()->RecNo() - 1;
    zmenZaznamy(w, [a, stav](std::vector<ZaznamVD>& z, PVDRecord& v) {
        return stav < 0 ? a : ZmenStavTaktuVD(z, a, stav, v);
    });
}
