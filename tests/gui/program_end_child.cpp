// The whole program with a short deadline for the end by signal (in milliseconds, the first
// argument). Without a second argument, once its main window is shown, it confirms a changed
// level table as "Úrovně" → "OK" does (Uroven_Kalibrace 60, Zakladni_Vada 3), on the window's
// thread; the program then runs on until it is ended. With "klid" it confirms nothing and says
// "bezi" once its loop runs (the window built). With
// "stavba" and a file's path it says "stavim" as the main window is about to be built and
// holds the building, handling no event, until that file exists; it confirms nothing.
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "gui/Program.h"
#include "model/CteNastaveniUnit.h"

int main(int argc, char** argv) {
    if (argc < 2) return 4;
    const std::chrono::milliseconds lhuta(std::atoll(argv[1]));
    const std::string_view rezim = argc >= 3 ? argv[2] : "";
    if (rezim == "stavba" && argc < 4) return 4;
    std::function<void(TForm1&)> poZobrazeni;
    if (rezim.empty())
        poZobrazeni = [](TForm1&) {
            QTimer::singleShot(0, [] {
                Urovne_Rec u = Urovne;
                u.Uroven_Kalibrace = 60;
                u.Zakladni_Vada = 3.0f;
                if (ZapisujUrovne(u)) Urovne = u;
            });
        };
    if (rezim == "klid")
        poZobrazeni = [](TForm1&) {
            std::puts("bezi");
            std::fflush(stdout);
        };
    std::function<void()> priStavbe;
    if (rezim == "stavba") {
        const QString uvolni = QString::fromLocal8Bit(argv[3]);
        priStavbe = [uvolni] {
            std::puts("stavim");
            std::fflush(stdout);
            while (!QFileInfo::exists(uvolni)) QThread::msleep(20);
        };
    }
    return SpustProgram(argc, argv, poZobrazeni, lhuta, priStavbe);
}
