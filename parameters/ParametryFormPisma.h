#pragma once
// Fonts of the parameter dialog and the DAC editor.
#include <QFont>
#include <QString>
#include <algorithm>

namespace parametry {

// Arial of the given point size.
inline QFont arial(int body, bool tucne = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(std::max(1, body));
    f.setBold(tucne);
    return f;
}

// The dialogs' own font (Tahoma of 11 pixels), inherited by controls that set none.
inline QFont pismoFormulare() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    return f;
}

}  // namespace parametry
