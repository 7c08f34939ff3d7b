#pragma once
// The label font of the OpenGL panels: a bold Arial as bitmap glyphs in the panel's
// context (GlyphFontGL), written at the current raster position.
#include <QFont>
#include <QStringView>
#include <cstdint>

#include "GlyphFontGL.h"

class QOpenGLWidget;

// The bold Arial of `pixelSize` pixels that the panels label with.
QFont pismoPopisku(int pixelSize);
// Writes `text` from the current raster position; nothing without a font.
void vypisTextGL(GlyphFontGL* pismo, QStringView text);

// The label font of one OpenGL panel: built when the panel's context is initialised and
// freed with that context (reparenting a panel makes a new one) or with the panel.
class PismoPaneluGL {
public:
    explicit PismoPaneluGL(int pixelSize) : pismo_(pismoPopisku(pixelSize)) {}
    // From the panel's initializeGL (its context is current).
    void vytvor(QOpenGLWidget* panel);
    // Frees the lists in the panel's context, when it has one.
    void uvolni(QOpenGLWidget* panel);
    // The list of character 32; 0 while the font is not built.
    uint32_t base() const { return pismo_.base(); }
    // The font to write with; null while it is not built.
    GlyphFontGL* pismo() { return pismo_.jeVytvoreno() ? &pismo_ : nullptr; }

private:
    GlyphFontGL pismo_;
};
