// The whole program with a short deadline for the end by signal (in milliseconds, the first
// argument). Once its main window is shown, it confirms a changed level table as "Úrovně" →
// "OK" does (Uroven_Kalibrace 60, Zakladni_Vada 3), on the window's thread; the program then
// runs on until it is ended.
#include <QTimer>
#include <cstdlib>

#include "gui/Program.h"
#include "model/CteNastaveniUnit.h"

int main(int argc, char** argv) {
    if (argc < 2) return 4;
    const std::chrono::milliseconds lhuta(std::atoll(argv[1]));
    return SpustProgram(
        argc, argv,
        [](TForm1&) {
            QTimer::singleShot(0, [] {
                Urovne_Rec u = Urovne;
                u.Uroven_Kalibrace = 60;
                u.Zakladni_Vada = 3.0f;
                if (ZapisujUrovne(u)) Urovne = u;
            });
        },
        lhuta);
}
