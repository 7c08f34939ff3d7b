// The program block: the application object, the main window, the message loop.
#include "gui/Podsystemy.h"
#include "mainwindow/AplikaceUnit.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/OknoGLUnit.h"

int main(int argc, char** argv) {
    // Fixed-function OpenGL: a compatibility profile with the deprecated calls.
    nastavFormatGL();

    TAplikace app(argc, argv);
    // Qt's standard dialogs and menus in Czech; without the catalogue they stay English.
    nactiPrekladyQt();
    GuiUi gui;
    setUi(&gui);
    PripojPodsystemy();
    int rc = 0;
    {
        TForm1 okno;
        // The program ends with its main window, which closes only after all the others
        // (quit() would try to close windows once more, and give up over any still shown).
        QObject::connect(&okno, &TForm1::zavreno, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        okno.show();
        rc = app.exec();
    }
    setUi(nullptr);
    return rc;
}
