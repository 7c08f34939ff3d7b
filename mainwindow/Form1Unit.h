#pragma once
// The main window: built in code at its first show, closed by "Konec" or its close box
// after the program's other windows, saving the settings as it closes.
#include <QMainWindow>
#include <functional>

class QFileDialog;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QFileDialog* Open_MP_VM;
    QFileDialog* Open_PD;  // declared, not used by the main window
    QFileDialog* Open_GD;
    QFileDialog* Open_VD;
    QFileDialog* Save_MP;  // declared, not used

    // The start-up sequence of the first show.
    void FormShow();
    bool shown() const { return shown_; }
    // Closed for good (zavreno has been emitted).
    bool ukonceno() const { return closed_; }
    // The end as "Konec" brings it, without its questions, for an end the system asks
    // for (a signal, the desktop's session ending): the other windows close with their
    // unsaved work dropped, the settings are written, the program folder is released.
    void ukonciBezOtazek();
    // The desktop's session is about to end (a logout, or only a save of the session):
    // with `smiSePtat` the unsaved work of the other windows is asked about, nothing is
    // closed; the settings are written. False when the user keeps some work (the
    // session should not end). The end itself comes later, as ukonciBezOtazek.
    bool priKonciSezeni(bool smiSePtat);

signals:
    // Closed for good: the threads stopped, the views released, the settings written.
    void zavreno();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // `sOtazkami` false: a settings file another program changed is kept without a question.
    void FormClose(bool sOtazkami = true);
    void ulozNastaveni(bool sOtazkami = true);
    // Runs `f`; what it throws goes to the error dialog, or the error output at an end
    // nobody answers.
    void proved(const std::function<void()>& f);
    bool shown_ = false;
    bool closed_ = false;
    bool zavira_ = false;  // closing the other windows
    bool bezDialogu_ = false;  // an end nobody answers: failures go to the error output
};

// The main window, which the other windows place themselves by.
extern TForm1* Form1;

// The file commands of the main window.
void OtevritMPVMClick();
void UlozitVMClick();
void UlozitJakoVMClick();
void OtevritPDClick();
void OtevritGDClick();
void OtevritVDClick();
void Konec();

// Converts a dialog filter "text|pattern|text|pattern" into the dialog's name filters.
QStringList filtrDialogu(const QString& filtr);
// Splits a chosen file name into SPUB_OBEC (folder with separator, extension with dot,
// name with extension; CeleSken empty).
void rozdelJmeno(const QString& cesta);
void vyprazdniObec();
