/*
 * Ties a fixed-size window to its JeForm flag, which is set on construction and cleared on
 * closing, and closes the window once another window of the program takes the activation.
 */
#include "CteniMP1Detail.h"

#include <QApplication>
#include <QTimer>

#include <QCloseEvent>
#include <QEvent>
#include <QPushButton>

#include "CteniMPPrvky.h"

MP1DetailWindow::MP1DetailWindow(JeFormOkno flag, const QString& caption, QSize size) : flag_(flag) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(size);
    JeForm[flag_] = true;
}

void MP1DetailWindow::present() {
    if (!isVisible()) show();
    raise();
    activateWindow();
    setFocus();
}

void MP1DetailWindow::addButtons(int okX, int y) {
    auto* ok = mpview::button(this, okX, y, 80, QStringLiteral("OK"));
    auto* storno = mpview::button(this, okX + 90, y, 80, QStringLiteral("Storno"));
    auto* pouzit = mpview::button(this, okX + 180, y, 80, QStringLiteral("Pouzit"));
    ok->setObjectName(QStringLiteral("OK"));
    storno->setObjectName(QStringLiteral("Storno"));
    pouzit->setObjectName(QStringLiteral("Pouzit"));
    // Stays disabled and has no handler; the other two both just close the window.
    pouzit->setEnabled(false);
    for (QPushButton* b : {ok, storno}) connect(b, &QPushButton::clicked, this, &QWidget::close);
}

void MP1DetailWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) {
        // Until the window has been active once, a change of activation must not close it.
        wasActive_ = true;
        return;
    }
    // Only another window of this program closes it: focus passing to another
    // application (or none yet, while activation changes hands) leaves it open.
    QTimer::singleShot(0, this, [this] {
        QWidget* aktivni = QApplication::activeWindow();
        if (wasActive_ && isVisible() && aktivni && aktivni != this) close();
    });
}

void MP1DetailWindow::closeEvent(QCloseEvent* e) {
    JeForm[flag_] = false;
    // Virtual, so a derived window drops its data here while the hidden object lives on.
    release();
    e->accept();
}
