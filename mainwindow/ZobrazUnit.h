#pragma once
// The launchers of the secondary windows: each creates a new instance of its window,
// gives it its caption, place and size and the dialog border, and shows it modally or
// beside the main window. The place comes from a plain function of the screen and the
// main window, so it is checked without a window.
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

enum class Okno {
    Nastaveni,
    Urovne,
    Parametry,
    VyberPD,
    CteniMP1,
    CteniMP2,
    UlozeniVM,
    OtevreniVD,
    DAC,
    VyhodnoceniSumu,
    TvorbuVPPD,
    HodnoceniSouborVD,
    Geometrie,
    Pocet
};

struct Spoustec {
    const char* caption;    // fixed part of the caption
    bool jenSDaty;          // returns at once when VM_Data is empty
    bool modalni;
    bool navrchu;           // stays on top
    bool bezMeritka;        // designed pixel sizes kept
};
const Spoustec& spoustec(Okno o);

// Left, top, width and height of window `o` on a screen of size `obrazovka` beside a
// main window whose left, top and width are those of `form1`.
QRect geometrieOkna(Okno o, QSize obrazovka, QRect form1);
// Whether window `o` takes the size of its controls instead of its share of the screen:
// its controls stand at fixed places and would fill only part of that share.
bool velikostPodleObsahu(Okno o);
// The place of such a window whose controls take `obsah`: their left and top margins (at least
// 10 px) kept at the right and below, centred on the place `navrh` it would have had, within a
// screen of size `obrazovka`.
QRect geometriePodleObsahu(QRect navrh, QRect obsah, QSize obrazovka);
// The full caption: the fixed part plus the file name where the window shows one.
QString popisekOkna(Okno o);

// The window classes register how to create their window; a launcher whose window is
// not registered does nothing.
using TvurceOkna = std::function<QWidget*()>;
void nastavTvurceOkna(Okno o, TvurceOkna tvurce);
bool maTvurce(Okno o);
// The instance created last (the form variable), or null.
QWidget* posledniOkno(Okno o);

// The common launcher: creates, places and shows window `o`; a window that its creator
// keeps one at a time and that is shown comes forward as it is.
void zobrazOkno(Okno o);

void ZobrazNastaveni();
void ZobrazUrovne();
void ZobrazParametry();
void ZobrazVyberPD();
void ZobrazCteniMP1();
void ZobrazCteniMP2();
void ZobrazUlozeniVM();
void ZobrazOtevreniVD();
void ZobrazDAC();
void ZobrazVyhodnoceniSumu();
void ZobrazTvorbuVPPD();
void ZobrazHodnoceniSouborVD();
void ZobrazGeometrii();
