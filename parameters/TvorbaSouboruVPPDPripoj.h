#pragma once
// Connects the parameter-file editor to the main window: its launcher ZobrazTvorbuVPPD.
void PripojTvorbuVPPD();
