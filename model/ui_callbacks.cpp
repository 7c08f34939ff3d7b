/*
 * Holds the one pointer through which the model reaches the user, falling back to a recording
 * object built on first use, so ui() needs no null check.
 */
#include "ui_callbacks.h"

#include <QFileInfo>

namespace {
UiCallbacks* g_ui = nullptr;
}

RecordingUi& recordingUi() {
    static RecordingUi r;
    return r;
}

UiCallbacks& ui() { return g_ui ? *g_ui : recordingUi(); }

// The object must outlive its installation; install nullptr before destroying it.
void setUi(UiCallbacks* u) { g_ui = u; }

bool smiPrepsat(const QString& cesta) {
    if (!QFileInfo::exists(cesta)) return true;
    return ui().question(QString(), QStringLiteral("Soubor %1 již existuje. Přepsat?").arg(QFileInfo(cesta).fileName()));
}

const char* messageKindName(MessageKind k) {
    switch (k) {
        case MessageKind::Error: return "error";
        case MessageKind::Warning: return "warning";
        case MessageKind::Information: return "information";
    }
    return "information";
}
