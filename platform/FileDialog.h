#pragma once
// The program's file dialogs: Qt's own widget dialog, the same on every desktop and
// drivable in tests, made ready in one place.
#include <QString>
#include <QStringList>

class QFileDialog;

// Makes `d` one of the program's file dialogs: not the desktop's native one, and the
// completion list of its name box closes with it. That list is a window of its own; when
// Return in it ends the dialog, Qt leaves it on screen over the window below.
void prepareFileDialog(QFileDialog* d);

// Runs a file command's dialog as a fresh dialog made like the kept one `vzor` (mode,
// options, object name), in the folder `vzor` remembers and with `filtry`: a reused dialog
// keeps its earlier selection beside a name pasted from another folder and hands over the
// old file first. The folder left in is remembered in `vzor`. Returns the one file chosen,
// or an empty string when the dialog was cancelled or handed over more than one.
QString runFreshFileDialog(QFileDialog* vzor, const QStringList& filtry);
