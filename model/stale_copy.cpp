/*
 * Puts a check before each save of a file read earlier: the stamp is compared first, the user is
 * asked only when it shows a change, and the stamp is renewed only after the write.
 */
#include "stale_copy.h"

#include <QFileInfo>

#include "binary_io.h"
#include "ui_callbacks.h"

bool smiPrepsatPrecteny(const QString& path, const FileStamp& precteno) {
    return !zmenenJinde(path, precteno) || smiPrepsatZmenenyJinde(path);
}

bool smiPrepsatZmenenyJinde(const QString& path) {
    return ui().question(QString(), QStringLiteral("Soubor %1 byl mezitím změněn jiným programem. Přepsat?")
                                        .arg(QFileInfo(path).fileName()));
}

bool ulozPrecteny(const QString& path, const QByteArray& bytes, FileStamp& precteno) {
    if (!smiPrepsatPrecteny(path, precteno)) return false;
    saveFileAtomically(path, bytes);
    precteno = fileStamp(path, bytes);
    return true;
}
