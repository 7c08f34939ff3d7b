#pragma once
// The application object. Every command and handler of ours catches its own errors;
// this is the last net under them, so that no exception ever unwinds through the event
// loop: what reaches it is shown in the error dialog and the program keeps running.
#include <QApplication>

class TAplikace : public QApplication {
    Q_OBJECT
public:
    TAplikace(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* prijemce, QEvent* udalost) override;
};
