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
        okno.show();
        rc = app.exec();
    }
    setUi(nullptr);
    return rc;
}
