#pragma once
// The program's start and end, as main() runs them. The GUI test programs start with the
// same two preparing steps, and a test runs the whole of it.
#include <chrono>
#include <functional>

class TForm1;

// Before the application object: the surface format of the OpenGL views.
void PripravPredAplikaci();

// After it: the C library's numbers in the C locale (files never take the user's decimal
// comma), Qt's own texts in Czech and the subsystems connected to the main window.
void PripravAplikaci();

// The whole program: the application object, the main window and the message loop, which
// ends when the main window has closed. `poZobrazeni` runs in the loop once the main
// window is shown (a test drives the running program from there); `lhutaKonce` is the
// deadline of the end the system asks for (a test shortens it); `priStavbe` runs as the
// main window is about to be built, within its building (a test holds it there). Returns
// the exit code.
int SpustProgram(int& argc, char** argv, const std::function<void(TForm1&)>& poZobrazeni = {},
                 std::chrono::milliseconds lhutaKonce = std::chrono::seconds(10),
                 const std::function<void()>& priStavbe = {});
