/*
 * Decides which command for storing a measurement is available, shows that in the menu and panels,
 * and carries out the store. The state is worked out from the current data set, the attached
 * results file and the frozen point, then passed on by ObnovPrikazyUlozeni. After a store,
 * UlozZamereniClick replaces the working records with the returned ones, shows them in the
 * evaluation window and refreshes the commands.
 */
#include "PrikazyUlozeni.h"

#include <QAction>

#include "HodnoceniSouborVDForm.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "viewtools/InfoPanelyUnit.h"
#include "viewtools/NastrojeUnit.h"
#include "viewtools/RucniZamerovaniUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/UlozeniZamereniUnit.h"
#include "model/errors.h"
#include "model/ui_callbacks.h"

StavPrikazuUlozeni stavPrikazuUlozeni(bool data, bool pripojeno, bool zmrazeny) {
    StavPrikazuUlozeni s;
    s.tlacitko = prikazUlozeni(data, pripojeno, zmrazeny);
    // Only a store or a mark can run; "Připojite soubor VD" and "---" only tell.
    if (s.tlacitko == 52 || s.tlacitko == 53) s.povoleno[size_t(s.tlacitko - 52)] = true;
    return s;
}

StavPrikazuUlozeni stavPrikazuUlozeni() {
    bool data = false, pripojeno = false;
    if (!VM_Data.empty()) {
        const VM_Rec& vm = aktualniVM();
        const int t = vm.Offset1.Channel_Show;
        // The pointer and both bounds are tested before the channel is indexed; a shown channel
        // out of range counts as no data.
        data = vm.Offset8 && vm.Offset8->Data && t >= 0 && size_t(t) < vm.Offset8->Peak_Channels.size() &&
               vm.Offset8->Peak_Channels[size_t(t)].Ma_Data;
        pripojeno = vm.Offset6.Data && !SOUB_VD.CeleJmeno.isEmpty();
    }
    return stavPrikazuUlozeni(data, pripojeno, jeZmrazenyBod());
}

void ObnovPrikazyUlozeni() {
    const StavPrikazuUlozeni s = stavPrikazuUlozeni();
    // Command n uses slot n - 52, so 53 reads povoleno[1]; an action that does not exist is
    // skipped.
    for (int n = 52; n <= 55; ++n)
        if (QAction* a = Komponenty_Plocha.PL_Action_N[size_t(n)]) a->setEnabled(s.povoleno[size_t(n - 52)]);
    if (rucniZamerovaniExistuje()) NavazTlacitkoUlozeni(s.tlacitko);
    if (infoPanelExistuje(kPanelAutomaticke) && NavazUlozeniAZ) NavazUlozeniAZ(s.tlacitko);
}

void UlozZamereniClick() {
    try {
        if (TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance()) {
            // The store ends by replacing PVD_Data, which would drop the window's unsaved edits,
            // so it is refused before anything is written.
            if (w->zmeneno()) {
                ui().message(MessageKind::Warning, QString(),
                             QStringLiteral("Okno výsledků zaměřování má neuložené změny. Nejprve je uložte nebo "
                                            "okno zavřete, pak zaměření uložte."));
                return;
            }
        }
        std::optional<VysledekUlozeni> v = UlozZamereni(odectyRucnihoZamereni());
        // An empty result leaves the working records and the window as they were.
        if (!v) return;
        // Clamping prevents wrap-around in 16 bits: 70000 becomes 65535, not 4464.
        Hodnoceni.VyberRadku = uint16_t(std::clamp(v->radek, 0, 65535));
        PVD_Data.clear();
        PVD_Data.push_back(std::move(v->zaznam));
        Hodnoceni.JeEditVD = false;
        if (TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance()) {
            w->NaplnZaznamyVD(v->radek);
            Hodnoceni.JeEditVD = false;
            w->raise();
            w->activateWindow();
        } else {
            ZobrazHodnoceniSouborVD();
        }
        zavolej(Sluzby.VytvorCasovacGL);
    } catch (const ProgramError& e) {
        ui().message(MessageKind::Error, QString(), e.message());
    }
    // Reached after a failure too, but not after the two early returns.
    ObnovPrikazyUlozeni();
}
