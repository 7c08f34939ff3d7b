#pragma once
// The label font of the OpenGL panels: the characters 32..127 as bitmap display lists
// in the current context, written at the current raster position.
#include <QString>
#include <cstdint>

class QOpenGLWidget;

// Builds the 96 lists of a bold Arial of `pixelSize` pixels; the first list, or 0 when
// the context gives none.
uint32_t vytvorPismoGL(int pixelSize);
// Frees the lists built by vytvorPismoGL (the context must be current).
void uvolniPismoGL(uint32_t base);
// Writes `text` from the current raster position; characters outside 32..127 are skipped.
void vypisTextGL(uint32_t base, const QString& text);

// The label font of one OpenGL panel: built when the panel's context is initialised and
// freed with that context (reparenting a panel makes a new one) or with the panel.
class PismoPaneluGL {
public:
    explicit PismoPaneluGL(int pixelSize) : pixelSize_(pixelSize) {}
    // From the panel's initializeGL (its context is current).
    void vytvor(QOpenGLWidget* panel);
    // Frees the lists in the panel's context, when it has one.
    void uvolni(QOpenGLWidget* panel);
    uint32_t base() const { return base_; }

private:
    void uvolniVKontextu();
    int pixelSize_;
    uint32_t base_ = 0;
};
