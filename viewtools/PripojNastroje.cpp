/*
 * Fills the callback tables through which the main window reaches the view tools: mouse steps,
 * readouts, the contents of the information panels, tool commands 48 to 51, and the reactions to a
 * takt change or a close. Little happens here beyond storing function pointers and lambdas; the
 * tools do their work later, when those are called. The command handlers wait in PoVytvoreniPlochy
 * until that list is run.
 */
#include "PripojNastroje.h"

#include "AmplitudaUnit.h"
#include "InfoPanelyUnit.h"
#include "InformaceUnit.h"
#include "PanelyNastrojuUnit.h"
#include "MereniUnit.h"
#include "ReadoutyUnit.h"
#include "RucniZamerovaniUnit.h"
#include "SluzbyUlozeniUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/TaktyUnit.h"
#include "model/InicializaceUnit.h"

void PripojNastroje() {
    auto& N = SluzbyNastroju;
    // Both mouse tables list the tools in the same order, so entry 3 is the amplitude tool in
    // each.
    N.MouseMove = {MereniXMouseMove,       MereniYMouseMove,       MereniZMouseMove,   MereniAmpMouseMove,
                   MereniPolohaXMouseMove, MereniPolohaYMouseMove, MereniVaklMouseMove};
    N.MouseDown = {MereniXMouseDown,       MereniYMouseDown,       MereniZMouseDown,   MereniAmpMouseDown,
                   MereniPolohaXMouseDown, MereniPolohaYMouseDown, MereniVaklMouseDown};
    N.ZobrazZoom = ZobrazZoom;
    N.ZobrazSouradniceKurzoru = ZobrazSouradniceKurzoru;
    N.ZobrazBodPodKurzorem = ZobrazBodPodKurzorem;

    N.ZmenMinAmplitudu = [] { ZmenMinAmplitudu(false); };
    ObsahInfoPanelu[kPanelAmplituda] = {VytvorObsahAmplituda, ZrusObsahAmplituda};
    // Whatever road changed the level table, the legend shows the new one at once.
    registerZmenaUrovni(NastavLegenduAmplitudy);
    ObsahInfoPanelu[kPanelInformace] = {VytvorObsahInformace, ZrusObsahInformace};
    PanelyTaktu.Informace = ZapisInformace;
    PripojPanelyNastroju();
    ObsahInfoPanelu[kPanelRucni] = {VytvorObsahRucniZamerovani, ZrusObsahRucniZamerovani};
    // The index is captured by value because the lambdas run after the loop has ended, when a
    // reference to it would dangle.
    for (int i = 0; i < 4; ++i)
        PostranniPanely[size_t(i)] = {[i] { VytvorInfoPanel(i); }, [i] { ZobrazInfoPanel(i); },
                                      [i] { ZrusInfoPanel(i); }};
    Sluzby.VytvorInfoPanely = VytvorInfoPanely;

    // This appends to a list where the assignments around it overwrite, so a second call of
    // PripojNastroje would queue the callback twice.
    Sluzby.PoVytvoreniPlochy.push_back([] {
        auto& H = Komponenty_Plocha.Obsluha;
        H[48] = [](QObject*) { MereniXClick(); };
        H[49] = [](QObject*) { MereniYClick(); };
        H[50] = [](QObject*) { MereniZClick(); };
        H[51] = [](QObject*) { MereniAmpClick(); };
    });

    // The takt choice, the after-load step and the close reach the panel through these.
    // The store buttons and commands follow the data state, whatever the caller proposes.
    PanelyTaktu.TlacitkoVysledku = [](int) {
        ObnovPrikazyUlozeniNastroju();
        if (rucniZamerovaniExistuje()) {
            for (Osa s : {Osa::X, Osa::Y, Osa::Z}) ZapisVzdalenost(s);
            ZapisBodAmplitudy();
        }
    };
    PanelyTaktu.ZmenaTaktu = [] { MereniAmpPriZmeneTaktu(); };
    PanelyTaktu.PoZavreni = [] {
        nastavKurzorKriz(false);
        NaplnRucniZamerovani(false);
    };
}
