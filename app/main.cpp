// The program block: the application object, the main window, the message loop.
#include <QApplication>
#include <QMainWindow>
#include <QSurfaceFormat>

int main(int argc, char** argv) {
    // Fixed-function OpenGL: a compatibility profile with the deprecated calls.
    QSurfaceFormat fmt;
    fmt.setVersion(2, 1);
    fmt.setDepthBufferSize(24);
    fmt.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(fmt);

    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("ZEPT 3.1"));
    w.showMaximized();
    return app.exec();
}
