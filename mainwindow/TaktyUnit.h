#pragma once
// The main window after a data set has been loaded: caption, commands, the takt items of
// the "Takty" menu and toolbar, the choice of the shown takt, and the recomputation's
// reports (start disables, each finished takt is shown again, end enables).
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "model/PocitejThread.h"

class QAction;
class QObject;

void NastavPoNacteni();
void ObnovTakty();
// The click handler of every takt item; `polozka` is the clicked item.
void VyberTaktClick(QObject* polozka);
void NastavRozsahTaktu();
void SkryjData();
void ZastavPrelet();

// Frees every takt item and empties both lists.
void ZrusPolozkyTaktu();
// The zoom readout of the coordinates toolbar: active with round(ZoomH x 100), or blank.
void NastavZoomPanel(bool aktivni, float zoomH = 0);

// Texts of the info panel "Informace".
// Numbers with the separator of the program's locale (QLocale()).
QString textUhluInfo(float uhel);            // 60.1 -> "60.0999984741211°"
QString textSmeru(uint8_t smer);         // 1 "+y", 2 "-y", 3 "+x", 4 "-x", else "---"
QString textCelehoCisla(int32_t v);      // "+" before a positive value
QString textZesileni(float dB);          // as applied, "%5.1f" width, "+" before a positive value

// What the takt choice asks of the view tools' panels: each runs only when that panel
// exists. The ten value texts of "Informace" in their order (plant, scan, orientation,
// angle, direction, probe id, X, Y, backlash, gain); a null text keeps the shown value.
struct PanelyTaktu_Rec {
    std::function<void(const std::array<QString, 10>&)> Informace;
    // The result button of "Ruční zaměřování" and the second button of "Automatické
    // zaměřování" are bound to this command.
    std::function<void(int prikaz)> TlacitkoVysledku;
    // The tool panels for the shown takt: enabled with its values, or reset and disabled.
    std::function<void(bool sDaty, int takt)> Nastroje;
    // A takt has just been chosen, before its commands and panels are set: the view tools
    // let go of what belongs to another takt.
    std::function<void()> ZmenaTaktu;
    // The data set has just been closed: the view tools' panels show the empty state.
    std::function<void()> PoZavreni;
};
inline PanelyTaktu_Rec PanelyTaktu;

// The recomputation's reports as the main window shows them.
class HlaseniOkna : public PocitejReports {
public:
    void start(bool vsechnyTakty, int takt) override;
    void taktDone(int takt) override;
    void end(const QString& zprava) override;
};
