#pragma once
// The application object. Every command and handler of ours catches its own errors;
// this is the last net under them, so that no exception ever unwinds through the event
// loop: what reaches it is shown in the error dialog once the event has returned, and the
// program keeps running.
#include <QApplication>
#include <QStringList>

class TAplikace : public QApplication {
    Q_OBJECT
public:
    TAplikace(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* prijemce, QEvent* udalost) override;
};

// Qt's own texts in Czech: the standard dialogs (file dialogs, message boxes), their
// buttons and the context menus of edit boxes. Loads Qt's Czech catalogue from the first
// of `slozky` that holds a sound one and installs it in the running application, in place
// of one installed before. Returns false when none loads: the application then keeps the
// texts it had (Qt's English ones at start-up). Texts of our own are not touched.
bool nactiPrekladyQt(const QStringList& slozky);
// The same from Qt's translations folder, or "translations" beside the program.
bool nactiPrekladyQt();
