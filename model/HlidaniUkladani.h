#pragma once
// A save's start and end, told to whoever watches that the program is alive (the deadline of
// the end the system asks for): a save to a slow disk or share is work, not a hang. The
// model knows no watcher; the program sets one at its start.

// Called with true as a save starts and false as it ends (failed too), on the saving thread.
using HlasUkladani = void (*)(bool zacina);

// Sets the watcher (nullptr: none).
void nastavHlasUkladani(HlasUkladani hlas);

// A save under way while it lives: every save of the program holds one.
class UkladaniProbiha {
public:
    UkladaniProbiha();
    ~UkladaniProbiha();
    UkladaniProbiha(const UkladaniProbiha&) = delete;
    UkladaniProbiha& operator=(const UkladaniProbiha&) = delete;

private:
    HlasUkladani hlas_;
};
