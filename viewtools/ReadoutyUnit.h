#pragma once
// The readouts that follow the mouse and the zoom: the cursor position and the zoom on the
// "Souřadnice" toolbar, and the point under the cursor in the status row.

// The zoom panel and its up-down from ZoomH (nothing while the toolbar is hidden).
void ZobrazZoom();
// The cursor in mm on the two axes of the window under it (nothing while the toolbar is
// hidden or in the 3D view).
void ZobrazSouradniceKurzoru();
// The nearest shown point within 2 mm of the cursor in status panels 2, 3, 4.
void ZobrazBodPodKurzorem();
