#include "FileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

void prepareFileDialog(QFileDialog* d) {
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    QObject::connect(d, &QDialog::finished, d, [d] {
        for (QCompleter* c : d->findChildren<QCompleter*>())
            if (QAbstractItemView* p = c->popup(); p && p->isVisible()) p->hide();
    });
}

QString runFreshFileDialog(QFileDialog* vzor, const QStringList& filtry) {
    QFileDialog d(vzor->parentWidget());
    d.setObjectName(vzor->objectName());
    d.setAcceptMode(vzor->acceptMode());
    d.setFileMode(vzor->fileMode());
    d.setOptions(vzor->options());
    prepareFileDialog(&d);
    d.setDirectory(vzor->directory());
    d.setNameFilters(filtry);
    const bool ok = d.exec() == QDialog::Accepted && d.selectedFiles().size() == 1;
    vzor->setDirectory(d.directory());
    return ok ? d.selectedFiles().constFirst() : QString();
}
