#pragma once

// The forms are laid out in pixels for the Windows fonts Arial and Tahoma. Where
// those fonts are missing, the nearest fonts of the same widths stand in for them, so
// that fixed-position labels and fields keep their room.
void nahradWindowsPisma();
