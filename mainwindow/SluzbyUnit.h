#pragma once
// What the main window asks of the scan view and of the file roads. The windows of
// those subsystems fill these in when they exist; an empty one does nothing, so the
// frame runs on its own before them.
#include <functional>
#include <vector>

struct Sluzby_Rec {
    // The view panel and its redraw requests.
    std::function<void()> VytvorPanelGL;      // container and view panel of the current data set
    std::function<void()> ZobrazPanelGL;
    std::function<void()> ObnovPanely;        // restores docked and tool panels, lays the client area out
    std::function<void()> RozmistiPanely;     // lays the client area out again
    std::function<void()> UvolniGL;           // releases the view contexts of every data set
    std::function<void()> VytvorCasovacGL;    // deferred redraw in 50 ms
    std::function<void()> DrawOknoGL;         // immediate redraw
    std::function<void()> PrepocitejVelikostBodu;
    // The side panels built at start-up from their flags.
    std::function<void()> VytvorInfoPanely;
    std::function<void()> VytvorPanelyNastroju;
    // The file roads: SPUB_OBEC names the chosen file.
    std::function<void()> OtevriSoubor;       // test, close, import, PD choice, recomputation
    std::function<void()> OtevriGeometrii;
    std::function<void()> ZavriSoubor;
    // Merges the parameter file that the PD choice left in SOUB_PD and rebuilds the takt lists.
    std::function<void()> SloucitPD;
    std::function<void(bool vse, int takt, bool pocatek)> SpustPocitejData;
    std::function<void()> ZapisujVM;          // writes a drawing data set back to SOUB_VM
    // Run once the frame and its commands exist (first show, before the side panels):
    // the subsystems bind their command handlers (Komponenty_Plocha.Obsluha) here.
    std::vector<std::function<void()>> PoVytvoreniPlochy;
};

inline Sluzby_Rec Sluzby;

// Runs a service when it is there.
inline void zavolej(const std::function<void()>& f) {
    if (f) f();
}
