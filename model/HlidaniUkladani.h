#pragma once
// A save's start and end, told to whoever watches that the program is alive (the deadline of
// the end the system asks for): a save to a slow disk or share is work, not a hang, and a
// save that never ends is said by the name of its file. The model knows no watcher; the
// program sets one at its start.
#include <QString>

// Called with true as a save of `soubor` starts and false as it ends (failed too), on the
// saving thread.
using HlasUkladani = void (*)(bool zacina, const QString& soubor);

// Sets the watcher (nullptr: none).
void nastavHlasUkladani(HlasUkladani hlas);

// A save of `soubor` under way while it lives: every save of the program holds one.
class UkladaniProbiha {
public:
    explicit UkladaniProbiha(const QString& soubor);
    ~UkladaniProbiha();
    UkladaniProbiha(const UkladaniProbiha&) = delete;
    UkladaniProbiha& operator=(const UkladaniProbiha&) = delete;

private:
    HlasUkladani hlas_;
    QString soubor_;
};
