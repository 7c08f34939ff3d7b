#pragma once
// Connects the view tools to the main window: the tools' mouse steps and readouts, the
// information panels and the commands of the tools.
void PripojNastroje();
