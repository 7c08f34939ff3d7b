#pragma once
// The settings preview: an OpenGL miniature of the B, C and D windows as the display
// page's controls stand, drawn in the view's fixed-function way.
#include <QOpenGLWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "NastaveniTypy.h"
#include "platform/GlyphFontGL.h"

class QTimer;

// What the preview reads from the display page at each drawing.
struct StavNahledu {
    int podstranka = 0;  // 0 Typ, 1 Velikost, 2 Barva, 3 Bod, 4 Redukce, 5 Jazyk
    double podilZ = 20;  // the Z-share editor's value (%)
    std::array<uint32_t, 9> barvy{};  // the colour fields' backgrounds
};

class TNahledGL : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TNahledGL(QWidget* parent = nullptr);
    ~TNahledGL() override;
    std::function<StavNahledu()> stav;

    // The delayed redraw (50 ms, re-armed by each request) and the immediate one.
    void VytvorCasovacNahledu();
    void DrawNahledGL();
    bool casovacBezi() const;
    // Drawings made so far (tests count them).
    int pocetKresleni() const { return kresleni_; }
    void UvolniKontextNahledu();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void DrawNahled();
    void DrawNahledOkna(const StavNahledu& s);
    void DrawNahledTyp();
    void DrawNahledVelikost();
    void DrawNahledBarvy(const StavNahledu& s);
    void DrawNahledBod();
    void text(GlyphFontGL& pismo, float x, float y, const QString& t);
    void uvolniFonty();

    QTimer* casovac_ = nullptr;
    std::array<GlyphFontGL, 2> pisma_;  // values, window names
    double W_ = 0, H_ = 0, sx_ = 1, sy_ = 1, Sz_ = 0, Wc_ = 0, Hc_ = 0;
    int kresleni_ = 0;
};

// Red, green and blue of a 0x00BBGGRR colour in 0..1.
bool BarvaNaRGB(uint32_t barva, float& r, float& g, float& b);
// Fills the fifteen sample points of the point-size preview.
void naplnBodyNahledu(NastaveniGL_Rec& n);
