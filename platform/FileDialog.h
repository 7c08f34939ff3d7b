#pragma once
// The program's file dialogs: Qt's own widget dialog, the same on every desktop and
// drivable in tests, made ready in one place.
class QFileDialog;

// Makes `d` one of the program's file dialogs: not the desktop's native one, and the
// completion list of its name box closes with it. That list is a window of its own; when
// Return in it ends the dialog, Qt leaves it on screen over the window below.
void prepareFileDialog(QFileDialog* d);
