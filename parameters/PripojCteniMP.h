#pragma once
// Connects the MICROPLUS settings viewers to the main window's "Přehled dat" launchers.
void PripojCteniMP();
