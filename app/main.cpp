// The program block: the application object, the main window, the message loop.
#include <QSurfaceFormat>

#include "mainwindow/AplikaceUnit.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"

int main(int argc, char** argv) {
    // Fixed-function OpenGL: a compatibility profile with the deprecated calls.
    QSurfaceFormat fmt;
    fmt.setVersion(2, 1);
    fmt.setDepthBufferSize(24);
    fmt.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(fmt);

    TAplikace app(argc, argv);
    GuiUi gui;
    setUi(&gui);
    int rc = 0;
    {
        TForm1 okno;
        okno.show();
        rc = app.exec();
    }
    setUi(nullptr);
    return rc;
}
