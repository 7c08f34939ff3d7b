#pragma once
// The point sizes and moving counts of the shown takt for the zoom in force. The scan
// view runs this after every zoom step and takt choice; the recomputation's reports run
// it for the shown takt, so the program and the headless tools end with the same sizes.
#include "CteVMUnit.h"

// Marker sizes and moving counts for the zoom; the point sizes of the shown takt.
void spoctiVelikostiBodu(VM_Rec& vm);
// The moving counts of one takt by the zoom (the settings' thinning values).
void spoctiPohybProZoom(Peak_Channels_rec& tk, float zoomH);
