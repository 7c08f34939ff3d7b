#pragma once
// Connects the evaluation of results to the main window: the evaluation window, the
// attach dialog and the store commands.
void PripojHodnoceni();
