#pragma once
// How the model talks to the user without knowing about windows. The program plugs in
// an implementation with dialogs and the import splash; tests and vmdump use
// RecordingUi, which collects messages and skips the fixed waits.
#include <QString>
#include <QStringList>
#include <vector>

enum class MessageKind { Error, Warning, Information };

class UiCallbacks {
public:
    virtual ~UiCallbacks() = default;
    // A modal message. `caption` may be empty (the platform's default caption).
    virtual void message(MessageKind kind, const QString& caption, const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool question(const QString& caption, const QString& text) = 0;

    // The import splash with progress.
    virtual void progressBegin(const QString& title, const QString& text) { (void)title; (void)text; }
    virtual void progressText(const QString& text) { (void)text; }
    virtual void progressRange(int max) { (void)max; }
    virtual void progressPosition(int pos) { (void)pos; }
    virtual void progressEnd() {}
    // The splash closes by itself this many milliseconds after it was shown.
    virtual void progressTimeout(int ms) { (void)ms; }
    // A fixed pause the program makes for the user to read the splash; headless skips it.
    virtual void pause(int ms) { (void)ms; }
    // Lets the GUI process pending events during a long operation (user input excluded).
    virtual void processEvents() {}
    // Enabled state and check mark of a main-window command by its number; headless nothing.
    virtual void commandState(int number, bool enabled, bool checked) { (void)number; (void)enabled; (void)checked; }
};

struct RecordedMessage {
    MessageKind kind;
    QString caption;
    QString text;
};

class RecordingUi : public UiCallbacks {
public:
    void message(MessageKind kind, const QString& caption, const QString& text) override {
        messages.push_back({kind, caption, text});
    }
    bool question(const QString& caption, const QString& text) override {
        questions.push_back(caption + QStringLiteral(": ") + text);
        return answer;
    }
    void progressBegin(const QString& title, const QString& text) override { progress << title << text; }
    void progressText(const QString& text) override { progress << text; }

    std::vector<RecordedMessage> messages;
    QStringList questions;
    QStringList progress;
    bool answer = true;
};

// The callbacks in force; a RecordingUi until the program installs its own.
UiCallbacks& ui();

// The program's question before an existing file is replaced ("Soubor … již existuje.
// Přepsat?"): true when no file is there or the user lets it be overwritten.
bool smiPrepsat(const QString& cesta);
// Installs `u` (not owned); nullptr restores the built-in recording instance.
void setUi(UiCallbacks* u);
// The built-in recording instance (what vmdump and tests read).
RecordingUi& recordingUi();

const char* messageKindName(MessageKind k);
