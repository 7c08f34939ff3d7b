#include "AplikaceUnit.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "PlochaUnit.h"
#include "model/errors.h"

bool TAplikace::notify(QObject* prijemce, QEvent* udalost) {
    // Only noted here: the message waits until the event has returned. A modal dialog
    // opened inside the event (a paint above all) would run the event loop in its middle.
    try {
        return QApplication::notify(prijemce, udalost);
    } catch (const ProgramError& e) {
        ukazChybuPozdeji(e.message());
    } catch (const std::bad_alloc&) {
        ukazChybuPozdeji(QStringLiteral("Nedostatek paměti pro dokončení operace."));
    } catch (const std::exception& e) {
        try {
            ukazChybuPozdeji(QString::fromLocal8Bit(e.what()));
        } catch (const std::bad_alloc&) {
            ukazChybuPozdeji(QStringLiteral("Nedostatek paměti pro dokončení operace."));
        }
    }
    return false;
}

namespace {
// qtbase holds every text of Widgets, Gui and PrintSupport that the program shows.
const char* const kKatalogQt = "qtbase_cs";

// Qt's Czech catalogue, with one gap filled: the types of the file list ("Folder",
// "Drive") moved to a context of their own that the catalogue does not have yet; the
// same texts are there under the file dialog's context.
class PrekladyQt : public QTranslator {
public:
    bool nacti(const QString& slozka) {
        if (!katalog_.load(QString::fromLatin1(kKatalogQt), slozka)) return false;
        // Qt takes a file that begins like a catalogue even when its tables are cut or
        // damaged: it is used only when it gives the standard buttons their texts.
        return !katalog_.isEmpty() && !katalog_.translate("QPlatformTheme", "Cancel").isEmpty();
    }
    QString translate(const char* kontext, const char* text, const char* rozliseni, int n) const override {
        QString t = katalog_.translate(kontext, text, rozliseni, n);
        if (t.isEmpty() && kontext && qstrcmp(kontext, "QAbstractFileIconProvider") == 0) {
            t = katalog_.translate("QFileDialog", text, rozliseni, n);
            if (t.isEmpty()) t = katalog_.translate("QFileDialog", text, nullptr, n);
        }
        return t;
    }
    bool isEmpty() const override { return katalog_.isEmpty(); }

private:
    QTranslator katalog_;
};
}  // namespace

bool nactiPrekladyQt(const QStringList& slozky) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    std::unique_ptr<PrekladyQt> novy;
    for (const QString& slozka : slozky) {
        if (slozka.isEmpty()) continue;
        novy = std::make_unique<PrekladyQt>();
        if (novy->nacti(slozka)) break;
        novy.reset();
    }
    if (!novy) return false;
    // One catalogue at a time: a second load replaces the first.
    const QString jmeno = QString::fromLatin1(kKatalogQt);
    for (QTranslator* stary : app->findChildren<QTranslator*>(jmeno, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(stary);
        delete stary;
    }
    QTranslator* t = novy.release();
    t->setObjectName(jmeno);
    t->setParent(app);
    return QCoreApplication::installTranslator(t);
}

bool nactiPrekladyQt() {
    return nactiPrekladyQt({QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))});
}
