#pragma once
// The probe-direction preview under the takt table: every takt's probe seen from above
// at its offset, with its number, angle and direction, drawn with OpenGL from the rows.
#include <QOpenGLWidget>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/ParametryOprava.h"
#include "platform/GlyphFontGL.h"

class QTimer;

struct ParametryGL_Rec {
    bool InitGL = false;     // the next draw builds the glyph lists anew
    QPointer<QTimer> Casovac;
    bool Casovac_Bezi = false;
    float MINX = -30, MAXX = 30, MINY = -50, MAXY = 50;
};
inline ParametryGL_Rec ParametryGL;

class TNahledParametru : public QOpenGLWidget {
    Q_OBJECT
public:
    // `radky` gives the takt rows at each draw.
    TNahledParametru(std::function<const std::vector<parametry::RadekTaktu>&()> radky, QWidget* parent);
    ~TNahledParametru() override;

    // "Takty" shown: a one-shot 50 ms timer whose tick draws with a fresh font.
    void TaktyShow();
    // Redraws now (nothing while the panel has never been shown).
    void ObnovNahled();
    void UvolniGL();
    uint64_t pocetKresleni() const { return kresleni_; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void InicializujGL();
    void ZrusFontGL();
    void MalujNahled();
    void text(const QString& t, float x, float y, float z);

    std::function<const std::vector<parametry::RadekTaktu>&()> radky_;
    uint64_t kresleni_ = 0;
    GlyphFontGL pismo_;
};
