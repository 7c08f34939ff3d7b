#pragma once
// The printed noise report "Vyhodnocení periodické kontroly citlivosti": a title with
// the file's data, then for every takt its number and probe angle and below it every
// scan file of the evaluation with the takt's mean gain and record count. The layout is
// laid out first (pages and texts in millimetres), then painted on any paged device:
// the preview's printer and vmdump's PDF writer paint the same layout.
#include <QString>
#include <vector>

#include "model/CteSUMUnit.h"

class QPagedPaintDevice;

struct TextSestavy {
    int strana = 0;       // from 0
    double x = 0, y = 0;  // mm from the top left of the printable area
    double body = 10;     // font size in points
    bool tucne = false;
    QString text;
    double konec = 0;     // > 0: the text ends at this x (mm) instead of starting at x
};

struct SestavaSUM {
    int stran = 1;
    std::vector<TextSestavy> texty;
};

// The report of `s`; `jmeno` is the SUM file's name without its directory.
SestavaSUM rozvrhniSestavuSUM(const SUMRecord& s, const QString& jmeno);
// Paints the report on A4 portrait with 10 mm margins, one page after another.
void tiskniSestavuSUM(QPagedPaintDevice& zarizeni, const SestavaSUM& r);
// The report written to a PDF file; throws FileIoError when it cannot be written.
void ulozSestavuSUMPdf(const SestavaSUM& r, const QString& cesta);
