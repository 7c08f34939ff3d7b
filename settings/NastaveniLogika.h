#pragma once
// The arithmetic of the settings dialog without a widget: key names, the dB ↔ level
// look-ups of the locating page, the miniature of the main window and the preview's
// window sizes, the Z-share limit, the resolution list and the preview point size.
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/TypyUnit.h"

// The shown name of a Windows key code: the arrows by word, 48..90 as their character,
// every other code (0 included) an empty text.
QString NazevKlavesy(uint8_t kod);
// The take-over of a key field: empty gives 0, the arrow words their codes, one
// character the low byte of its code; any other text leaves `kod` as it is.
void kodZNazvuKlavesy(const QString& text, uint8_t& kod);
// Whether a captured key can be bound (arrows, digits, signs 58..64 and capitals).
bool lzeVazatKlavesu(int kod);

// The level of a dB value typed into a locating editor: the first level of the dB group
// that equals it, or of the lower group when it lies strictly between two neighbours (a
// later match overriding). Below the first group, or above the last, no level.
std::optional<int> urovenZDB(const Promene_Prevody_Rec& p, double v);
// The dB value of amplitude level L (levels below 1 take level 1's); 0 without tables.
double dBUrovne(const Promene_Prevody_Rec& p, int L);
// The dB group that an information field of automatic locating shows for value v: the
// "from" field matches strictly between neighbours, the "to" field with the bounds
// included; the last group matches by equality only. -1 when none matches.
int skupinaInfoOd(const Promene_Prevody_Rec& p, double v);
int skupinaInfoDo(const Promene_Prevody_Rec& p, double v);

// Caption colour of a colour field: per byte 0 above 127, else 255; the fourth byte kept.
uint32_t kontrastniBarva(uint32_t c);

// The resolution list: every distinct mode whose width is at least its height, in the
// order the display reports them.
std::vector<QSize> seznamRozliseni(const std::vector<QSize>& mody);

// The Z-share editor's maximum for a view area of w × h preview pixels at scales sx, sy.
// Kept within 5..95; a view area of 140 px or less in the dividing direction keeps 95.
int maxPodiluZ(double w, double h, double sx, double sy);

// The miniature of the main window on the display page.
struct MiniaturaOkna {
    QRect titulek, dok, stav, prave, horni, plocha;
    bool stavVidet = false, praveVidet = false, horniVidet = false;
};
// P: the page size; R: the resolution shown; D, Wr, Ht, Hs: the main window's dock
// height, right panel width, top panel height and status bar height; c1..c4: the four
// "window parts" check boxes.
MiniaturaOkna spoctiMiniaturu(QSize P, QSize R, int D, int Wr, int Ht, int Hs, bool c1, bool c2, bool c3, bool c4,
                              double& sx, double& sy);

// The windows of the preview in preview pixels for a W × H panel.
struct OknaNahledu {
    double Sz = 0, Wc = 0, Hc = 0;
};
OknaNahledu spoctiOknaNahledu(double W, double H, double sx, double sy, double podilZ);

// Half the edge of a preview sample point for point-size mode `rezim` (0 none,
// 1 linear, 2 non-linear) at preview zoom Z (%).
double velikostBoduNahledu(int rezim, double velikost, double velikost0, double zoomBodu, double Z);
