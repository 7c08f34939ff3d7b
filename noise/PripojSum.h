#pragma once
// Connects the noise-scan evaluation to the main window: its window creator.
void PripojSum();
