#pragma once
// The "Amplituda" information panel: the colour legend of the 100 amplitude levels in
// the current unit and scale, the track bar of the lowest drawn level, the unit and scale
// buttons and the small marker that shows the minimum for half a second after a change.
// The layout arithmetic is in plain functions so that it is checked without a window.
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class QSlider;
class QLabel;
class QPushButton;
class QTimer;

// ---- legend arithmetic (s = legend scale 1, 2, 4, 5, 10, 20, 25, 50)
struct RozvrzeniLegendy_Rec {
    int tbTop = 0, tbVyska = 0;  // track bar
    int rozsahMin = 0, rozsahMax = 0;
    int prvniTop = 0;            // top of the first bar
    int e = 0, m = 0;            // heights of the end bars and of the middle bars
    int popisku = 0, krok = 0;   // tick labels and their level step
};
// The layout of scale s (the scale 1 layout for an unknown scale).
RozvrzeniLegendy_Rec rozvrzeniLegendy(int s);
// A bar of the legend: its level, top, height and width.
struct ProuzekLegendy {
    int uroven, top, vyska, sirka;
};
std::vector<ProuzekLegendy> prouzkyLegendy(int s);
// A tick label: its level and top.
struct PopisekLegendy {
    int uroven, top;
};
std::vector<PopisekLegendy> popiskyLegendy(int s);
// Track bar position of the minimum, and the minimum of a position (0 stored as 1).
int poziceZMinima(int s, int minAmp);
int minimumZPozice(int s, int pozice);
// Top of the marker panel for the minimum.
int topZnacky(int s, int minAmp);
// The next larger and smaller scale.
int vetsiMeritko(int s);
int mensiMeritko(int s);
// The unit after `coZobraz` (1 % -> 2 dB -> 3 Dn -> 1 %), and the unit button's text.
int dalsiJednotka(int coZobraz);
QString textJednotky(int coZobraz);
// Level `uroven` in unit `coZobraz` without a unit: the integer, or its dB or Dn "%2.1f".
QString textUrovneLegendy(int uroven, int coZobraz);

// ---- the panel
struct Komponenty_Amplituda_Rec {
    QSlider* Posuvnik = nullptr;
    std::vector<QWidget*> Prouzky;  // 100 bars
    std::vector<QLabel*> Popisky;   // 11 tick labels
    QPushButton* Jednotka = nullptr;
    QPushButton* Vetsi = nullptr;  // ">"
    QPushButton* Mensi = nullptr;  // "<"
    QLabel* Titulek = nullptr;
    QLabel* Meritko = nullptr;
    QWidget* Znacka = nullptr;
    QLabel* ZnackaText = nullptr;
    QTimer* Casovac = nullptr;
};
extern Komponenty_Amplituda_Rec Komponenty_Amplituda;

void VytvorObsahAmplituda(QWidget* ramec);
void ZrusObsahAmplituda();
void NastavLegenduAmplitudy();
// After a change of MINAMPLITUDA: from the track bar (zPosuvniku) or from the view.
void ZmenMinAmplitudu(bool zPosuvniku = false);
void ZmenJednotkuAmplitudyClick();
void ZvetsiMeritkoClick();
void ZmensiMeritkoClick();
void SchovejZnackuMinAmplitudy();
// Run after the unit has changed (the point-size table refills itself).
inline std::function<void()> ZmenaJednotkyAmplitudy;
