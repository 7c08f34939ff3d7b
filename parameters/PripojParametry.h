#pragma once
// Connects the parameter-correction dialog and the DAC-curve editor to the main window:
// their window creators and the handler of "Zapnout/Vypnout DAC".
void PripojParametry();
