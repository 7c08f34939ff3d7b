#pragma once
// Navigation of the scan view without any widget: the windows of the layouts and the
// pixel-to-millimetre mapping, the pan, amplitude and zoom steps, the fly-to, the zoom
// box, the mouse-button modes, the keys and the wheel. Everything works on the current
// data set, the settings and the tool state; the widget only forwards its events here.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/CteVMUnit.h"

class QKeyEvent;

// Mouse position over the view: Mys_X from the left, Mys_Y from the bottom edge (panel
// pixels); the press, drag and release positions from the top-left corner.
struct Poloha_Mysi_Rec {
    float Mys_X = 0, Mys_Y = 0;
    int32_t Dolu_X = 0, Dolu_Y = 0;
    int32_t Tah_X = 0, Tah_Y = 0;
    int32_t Nahoru_X = 0, Nahoru_Y = 0;
    int32_t Kolecko = 0;
};
extern Poloha_Mysi_Rec Poloha_Mysi;

// What the view tools provide (their panels and measuring tools). An empty entry does
// nothing, so the view works before the tools exist.
struct Sluzby_Nastroju_Rec {
    // Press and move steps of the seven tools in the order X, Y, Z, amplitude,
    // X position, Y position, backlash.
    std::array<std::function<void()>, 7> MouseDown;
    std::array<std::function<void()>, 7> MouseMove;
    std::function<void()> ZobrazZoom;
    std::function<void()> ZmenMinAmplitudu;
    std::function<void()> ZobrazSouradniceKurzoru;
    std::function<void()> ZobrazBodPodKurzorem;
};
extern Sluzby_Nastroju_Rec SluzbyNastroju;

// ---- mode resets
void NulujRezimPohyb();
void NulujRezimAmplituda();
void NulujRezimPlynulyZoom();
void NulujRezimSkokovyZoom();
void NulujVsechnyRezimy();

// ---- windows of the layouts
enum class Osa : uint8_t { X = 0, Y = 1, Z = 2 };

// A data window in panel pixels (x from the left, y from the bottom); bounds inclusive.
struct OknoPohledu {
    int cislo = 0;  // 1 C, 2 B, 3 D
    int x0 = 0, y0 = 0, w = 0, h = 0;
    Osa vodorovna = Osa::X, svisla = Osa::Y;
    Osa treti = Osa::Z;  // the axis the window does not show
    bool obsahuje(float x, float y) const;
};

// The windows of view type `typ` in the order C, B, D (none for type 5 or unknown).
std::vector<OknoPohledu> oknaRozlozeni(int typ, const Window_Data_Rec& w);
// The first window of the layout that holds the point, in the order C, B, D.
std::optional<OknoPohledu> oknoPodKurzorem(int typ, const Window_Data_Rec& w, float x, float y);
float& minOsy(Window_Data_Rec& w, Osa o);
float& maxOsy(Window_Data_Rec& w, Osa o);
float minOsy(const Window_Data_Rec& w, Osa o);
float maxOsy(const Window_Data_Rec& w, Osa o);
// Pixel to millimetres along the window's horizontal and vertical axis.
long double naVodorovnou(const OknoPohledu& o, const Window_Data_Rec& w, float x);
long double naSvislou(const OknoPohledu& o, const Window_Data_Rec& w, float y);
// Millimetres to panel pixels (the reverse of the two above).
long double zVodorovne(const OknoPohledu& o, const Window_Data_Rec& w, long double v);
long double zeSvisle(const OknoPohledu& o, const Window_Data_Rec& w, long double v);

// Pixel size of each axis for the recentring of view type `typ` (0 = axis kept).
std::array<int32_t, 3> pixelyOsProCentrovani(int typ, const Window_Data_Rec& w);
// Recentres one axis on span p x zoom, keeping its centre.
void vycentrujOsu(float& mn, float& mx, int32_t p, float zoom);
void vycentrujPohled(Window_Data_Rec& w, int typ);
// After a recentring from the range puvMin..puvMax: shifts mn..mx (span kept) as little as
// needed to hold the part of the data aMin..aMax that lay in the old range, when it fits.
void drzDataVOse(float& mn, float& mx, float puvMin, float puvMax, float aMin, float aMax);
// The recentring of the zoom steps: in the three-window layout the shown takt `tk` (may be
// null) keeps what of it the box held.
void vycentrujPohledSDaty(Window_Data_Rec& w, int typ, const Peak_Channels_rec* tk);

// ---- steps (the callers redraw)
void PohybMysi(const std::array<float, 3>& s);
void PohybKlavesou(uint8_t smer, float s);
void AmplitudaMysi(const std::array<float, 3>& s, uint8_t druh);
void AmplitudaKlavesou(uint8_t druh, float s);
void ZoomMysi(const std::array<float, 3>& s, uint8_t druh);
void ZoomKlavesou(uint8_t druh, float s);
// The animated fly to a point; returns the number of steps drawn.
int PreletNaBod(int32_t X, int32_t Y, int32_t Z, int32_t Zm, int32_t Zf);

// ---- zoom box
void SkokovyZoomPrvniBod();
void SkokovyZoomTazeni();
void SkokovyZoomUchop();
void SkokovyZoomPosun();
void SkokovyZoomProved();

// ---- input of the view panel
enum class Tlacitko : uint8_t { Leve, Prave, Prostredni };
// The view takes input only with a data set that shows a takt.
bool pohledPrijimaVstup();
void PanelGLMouseDown(Tlacitko t, int x, int y, int vyskaPanelu);
void PanelGLMouseMove(int x, int y, int vyskaPanelu);
void PanelGLMouseUp(Tlacitko t, int x, int y, int vyskaPanelu);
// Release of the key with Windows key code `vk`; returns the number of steps taken.
int KlavesaUvolnena(int vk);
// One wheel message: delta, cursor in panel pixels (x from the left, y from the bottom).
void KoleckoMysi(int delta, float x, float y);

// ---- the key table: Windows key codes of the settings and Qt's keys
struct KlavesaVK {
    uint8_t vk;
    int qt;       // Qt::Key
    bool keypad;  // the key of the numeric keypad
    const char* nazev;
};
const std::vector<KlavesaVK>& tabulkaKlaves();
// Windows key code of a Qt key event (0 when the key has none).
int vkZQt(int qtKey, bool keypad);
// Qt key of a Windows key code (0 when unknown); `keypad` tells the numeric keypad.
int qtZVk(int vk, bool* keypad = nullptr);
// Windows key code of a key as the keyboard names it, whatever layout types on it: the
// top-row digit keys are the digits ("1 +" of the Czech layout is '1'), a key that types a
// Latin letter is that letter, any other key is its Qt key (`vkZQt`), and a letter key
// whose layout types no Latin letter (Cyrillic, Greek) is the letter of its US place.
// `keycode` is the X11 key code (evdev code + 8; 0 when the platform gives none, and then
// only the Qt key counts), `keysym` the symbol the layout gives the key.
int vkZKlavesy(unsigned keycode, unsigned keysym, int qtKey, bool keypad);
// The same for a key event: every reader of the keys the program binds calls this.
int vkKlavesy(const QKeyEvent& e);
