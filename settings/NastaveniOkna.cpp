/*
 * Builds a dialog's controls on its first showing, polls the computation flag to guard its
 * buttons, and supplies the focus and number-text helpers.
 */
#include "NastaveniOkna.h"

#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "mainwindow/PlochaUnit.h"
#include "model/TypyUnit.h"
#include "model/number_format.h"

void TStavenyDialog::setVisible(bool visible) {
    if (visible && !postaveno_) {
        // Set before postav() runs, so that a nested setVisible() during the build cannot start a
        // second one.
        postaveno_ = true;
        postav();
    }
    QDialog::setVisible(visible);
}

void hlidejVypocet(QWidget* okno, QPushButton* ok, QPushButton* pouzit) {
    auto* hlidka = new QTimer(okno);
    QObject::connect(hlidka, &QTimer::timeout, okno, [ok, pouzit] {
        ok->setEnabled(!Stav_VM.Vypocet);
        if (Stav_VM.Vypocet) pouzit->setEnabled(false);
    });
    hlidka->start(250);
    ok->setEnabled(!Stav_VM.Vypocet);
}

void zamerPohled() {
    const auto& K = Komponenty_Plocha;
    if (!K.PL_PanelGL_GL.empty() && K.PL_PanelGL_GL[0]) K.PL_PanelGL_GL[0]->setFocus();
}

QString textCisla(double v, int desetinna) { return num::formatF(v, 2, desetinna, QLocale()); }
