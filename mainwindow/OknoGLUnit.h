#pragma once
// The scan view: the OpenGL panel of a data set, the single redraw entry DrawOknoGL, the
// point-size pass for the zoom, the layout of the client area and the view commands.
#include <QOpenGLWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/PismoGL.h"

// The OpenGL view panel of one data set. Mouse, key and wheel events go to the handlers
// of the navigation; painting draws the scene of the current data set.
class TMujPanelGL : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TMujPanelGL(QWidget* parent = nullptr);
    ~TMujPanelGL() override;
    // Mouse events reach the handlers only after the first redraw has hooked them.
    bool mysZapojena = false;
    // The label font of this panel (null until its context is initialised).
    GlyphFontGL* pismo() { return pismo_.pismo(); }
    // Frees the label font in this panel's context.
    void uvolniPismo() { pismo_.uvolni(this); }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    PismoPaneluGL pismo_{12};  // bold 12 px
    QString chybaKresleni_;    // the failure of the last paint, said already
};

// Draws the current data set's view now (rebuilding what derives from the panel size
// first when a redraw request was made since).
void DrawOknoGL();
// How many times DrawOknoGL ran (tests count redraws).
uint64_t pocetPrekresleni();
// Point sizes, marker sizes and moving counts for the zoom; ends the point-size request.
void PrepocitejVelikostBodu();

void VytvorPanelGL();
void ZobrazPanelGL();
void ObnovPanely();
void RozmistiPanely();
void UvolniGL();
void PrepniPanelClick(int prikaz);
void Zoom100Click();
void ZacatekSkenuClick();

// The view panel of the current data set, or null.
TMujPanelGL* aktualniPanelGL();
// Connects the view to the main window's services and commands.
void PripojPohled();
// The OpenGL format of every view panel, set before the application object exists:
// fixed-function drawing wants a 2.1 context, with a depth buffer and double buffering.
void nastavFormatGL();

// The nine side panels: build, show and remove routines of the view tools. An empty
// routine does only what the view needs: the flag and the command's check mark.
struct PostranniPanel {
    std::function<void()> vytvor, zobraz, zrus;
};
extern std::array<PostranniPanel, 9> PostranniPanely;
