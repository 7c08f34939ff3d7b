#include "AplikaceUnit.h"

#include "PlochaUnit.h"
#include "model/errors.h"

bool TAplikace::notify(QObject* prijemce, QEvent* udalost) {
    try {
        return QApplication::notify(prijemce, udalost);
    } catch (const ProgramError& e) {
        ukazChybu(e.message());
    } catch (const std::bad_alloc&) {
        ukazChybu(QStringLiteral("Nedostatek paměti pro dokončení operace."));
    } catch (const std::exception& e) {
        ukazChybu(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
