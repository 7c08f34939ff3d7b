#pragma once
// The screen that windows laid out in shares of the screen take their size from. Tests
// lay the windows out for another screen size than the one they run on.
#include <QSize>

class QWidget;

// The size of the screen `w` stands on (the primary screen without `w`), or the size
// set by nastavVelikostObrazovky.
QSize velikostObrazovky(const QWidget* w = nullptr);

// Lays the windows opened from now on out for a screen of size `s`; an empty size goes
// back to the real screen.
void nastavVelikostObrazovky(QSize s);
