#pragma once
// The information column at the main window's right edge: the four information panels
// "Amplituda", "Informace", "R. zaměř." and "A. zaměř." (the last two docked as pages of
// the column's page control), each a panel with a scrolling frame; built when shown,
// freed when hidden. The contents of "Amplituda", "Informace" and "A. zaměř." come from
// their own units through ObsahInfoPanelu.
#include <array>
#include <functional>

class QWidget;

// Index of a panel in PL_Panel_NeGL / PL_PanelFrame_NeGL.
enum InfoPanel : int { kPanelAmplituda = 0, kPanelInformace = 1, kPanelRucni = 2, kPanelAutomaticke = 3 };

// The content of one panel: built into its frame, freed before the frame.
struct ObsahInfoPanelu_Rec {
    std::function<void(QWidget* ramec)> vytvor;
    std::function<void()> zrus;
};
inline std::array<ObsahInfoPanelu_Rec, 4> ObsahInfoPanelu;
// Binds the store button of "A. zaměř." to command n (set by that panel's unit).
inline std::function<void(int prikaz)> NavazUlozeniAZ;

// Builds, at start-up, the panels whose shown flag is set (left hidden).
void VytvorInfoPanely();
// The common build of panel i (panel, docking, caption, frame), then its content.
void VytvorInfoPanel(int i);
// Shown flag 1, check mark on, panel enabled and visible.
void ZobrazInfoPanel(int i);
// Shown flag 0, check mark off, content, frame and panel freed.
void ZrusInfoPanel(int i);
// Panel i is built (its place in PL_Panel_NeGL is filled).
bool infoPanelExistuje(int i);
// Panel i is shown and built: the test of every writer from outside the panel.
bool infoPanelZobrazen(int i);

// Keyboard focus to the view panel and an immediate redraw.
void AktivujPohled();

// The named routines of the four panels.
void VytvorPanelAmplituda();
void ZobrazPanelAmplituda();
void ZrusPanelAmplituda();
void VytvorPanelInformace();
void ZobrazPanelInformace();
void ZrusPanelInformace();
void VytvorPanelRucniZamerovani();
void ZobrazPanelRucniZamerovani();
void ZrusPanelRucniZamerovani();
void VytvorPanelAutomatickeZamerovani();
void ZobrazPanelAutomatickeZamerovani();
void ZrusPanelAutomatickeZamerovani();
