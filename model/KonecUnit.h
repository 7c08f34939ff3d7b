#pragma once
// The program's end, once begun (a signal, the desktop's session ending, "Konec"): nothing
// that would go on after it does. An open waiting on a question stops when the question
// returns, no recomputation starts, and nothing waits for a redraw or for a splash to be
// read: the windows that would show them are going. The main window begins it as it
// closes for good; a main window made anew (a test's next window) starts a run afresh.
void ZacniKonec();
void ZrusKonec();
// True from ZacniKonec until ZrusKonec; any thread may ask.
bool KonecZacal();
