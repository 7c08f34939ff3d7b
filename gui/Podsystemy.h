#pragma once
// Connects the windows of the subsystems to the main window before it is created: each
// subsystem registers its window creators and fills the main window's service hooks.
// The program and the GUI test programs call it once, right after the application object.
void PripojPodsystemy();
