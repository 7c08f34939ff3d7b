#pragma once
// Hooks the settings dialog and the level editor into the main window's launchers.
void PripojNastaveni();
