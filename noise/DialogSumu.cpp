/*
 * Gives the noise dialogs their common frame, lifetime and labels. The constructor raises the
 * dialog's flag in JeForm, and losing activation to another window of the program closes the
 * dialog, which lowers the flag and lets Qt delete the object.
 */
#include "DialogSumu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

QFont pismoArial(int body, bool tucne) {
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed")});
    f.setPointSize(body);
    f.setBold(tucne);
    return f;
}

DialogSumu::DialogSumu(JeFormOkno priznak, QRect misto, const QString& titulek) : priznak_(priznak) {
    JeForm[priznak_] = true;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle(titulek);
    move(misto.topLeft());
    setFixedSize(misto.size());
}

DialogSumu::~DialogSumu() { JeForm[priznak_] = false; }

// When another program takes the focus, activeWindow() is null and the dialog stays open.
bool DialogSumu::event(QEvent* e) {
    // Using another window of the program closes the dialog.
    if (e->type() == QEvent::WindowDeactivate && QApplication::activeWindow() &&
        QApplication::activeWindow() != this)
        close();
    return TDialogWindow::event(e);
}

void DialogSumu::closeEvent(QCloseEvent* e) {
    // Lowered already here, because the deletion asked for by WA_DeleteOnClose comes later; the
    // destructor covers a dialog destroyed without being closed.
    JeForm[priznak_] = false;
    e->accept();
}

QLabel* DialogSumu::popisek(int x, int y, const QString& text, int body, bool tucne, const QColor& barva) {
    auto* l = new QLabel(text, this);
    l->setFont(pismoArial(body, tucne));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, barva);
    l->setPalette(p);
    l->move(x, y);
    l->adjustSize();
    return l;
}
