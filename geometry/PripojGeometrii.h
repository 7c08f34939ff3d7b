#pragma once
// Connects the geometry editor to the main window: "Tvorba geometrie" opens it.
void PripojGeometrii();
