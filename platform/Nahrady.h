#pragma once
// What a test puts in place of the program's file dialogs, the desktop's application, the
// splash's and the redraw wait's clocks and the screen's display modes: every such seam in one place. An empty
// member leaves the program its own dialog, application, clock or modes; a file choice
// that answers empty text is a cancel.
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

class QWidget;

struct Nahrady {
    // The parameter editor's file dialogs: `ulozit` for a save, `filtr` in Qt's form.
    std::function<QString(QWidget* rodic, bool ulozit, const QString& filtr, const QString& navrh)> souborEditoruPD;
    // The results window's file dialogs: the filter in the program's "text|pattern|" form.
    std::function<QString(const QString& filtr, const QString& nazev, bool ulozit)> souborHodnoceni;
    // The noise window's file dialogs: the filter in Qt's form.
    std::function<QString(QWidget* okno, const QString& filtr, bool ulozit, const QString& navrh)> souborSumu;
    // "Vybrat ručně soubor s PD" of the PD choice.
    std::function<QString(QWidget* volba)> rucniVolbaPD;
    // Opens a written workbook; false when no application takes it.
    std::function<bool(const QString& cesta)> otevriSesit;
    // Milliseconds of the monotonic clock the import splash's time-out counts by.
    std::function<qint64()> hodinySplashe;
    // Milliseconds of the monotonic clock the open's wait for a redraw counts by.
    std::function<qint64()> hodinyPrekresleni;
    // The display modes the settings dialog's "Rozlišení" list is built from.
    std::function<std::vector<QSize>()> rezimyObrazovky;
};

inline Nahrady& nahrady() {
    static Nahrady n;
    return n;
}
