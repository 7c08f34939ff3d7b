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
