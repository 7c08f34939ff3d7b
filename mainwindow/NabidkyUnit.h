#pragma once
// The menu bar, the toolbar items, the toolbar rows, the shown flags of toolbars and
// status row, and the start state of every command.
class QColor;
class QMainWindow;
class QObject;
class QString;

void VytvorNabidky(QMainWindow* okno);
void VytvorMenu(QMainWindow* okno);
void VytvorPolozkyListu(QMainWindow* okno);
// Applies the toolbar flags of the settings, hides "Takty", arranges the dock rows.
void NastavListy(QMainWindow* okno);
void NastavStavovyRadek();
// Enabled state of all commands for a window without data.
void NastavPocatecniStav();
// Commands 12 .. 19: the sender's Tag chooses the toolbar.
void PrepniListClick(QObject* sender);
// Command 20.
void PrepniStavovyRadekClick();
// The button-shadow colour of the readouts without a value.
QColor barvaStinuTlacitka();
// Style of the dock readouts (X, Y, Z, Zoom): a single border on the given background.
// The style sheet decides the colours, so a readout changes colour through this alone.
QString stylCtecky(const QColor& pozadi, bool tucne);
