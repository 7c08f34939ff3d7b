#pragma once
// The model's messages, questions and import progress shown in the program's windows.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "model/ui_callbacks.h"

class GuiUi : public UiCallbacks {
public:
    GuiUi();
    ~GuiUi() override;
    void message(MessageKind kind, const QString& caption, const QString& text) override;
    bool question(const QString& caption, const QString& text) override;
    void progressBegin(const QString& title, const QString& text) override;
    void progressText(const QString& text) override;
    void progressRange(int max) override;
    void progressPosition(int pos) override;
    void progressEnd() override;
    void progressTimeout(int ms) override;
    void pause(int ms) override;
    void processEvents() override;
    void commandState(int number, bool enabled, bool checked) override;

    // Progress position pos of max as the splash's 0 .. 100.
    static int procenta(int pos, int max);

private:
    void skryjSplash();
    void hlidejModaly();
    void modalUkazan(QWidget* okno);
    void modalSkryt();
    int max_ = 100;
    int timeout_ = -1;      // ms after the show, -1 none
    qint64 zobrazeno_ = 0;  // when the splash was shown (ms of the monotonic clock)
    bool hotovo_ = false;   // the import is done with the splash
    int generace_ = 0;      // a newer splash ignores the time-out of an older one
    bool ustoupil_ = false; // hidden for a modal window while the import works
    QPointer<QWidget> modalPriUkazani_;      // the modal window open when the splash was shown
    std::unique_ptr<QObject> hlidacModalu_;  // watches for modal windows while the splash is up
};
