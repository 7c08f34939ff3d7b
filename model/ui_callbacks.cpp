#include "ui_callbacks.h"

namespace {
UiCallbacks* g_ui = nullptr;
}

RecordingUi& recordingUi() {
    static RecordingUi r;
    return r;
}

UiCallbacks& ui() { return g_ui ? *g_ui : recordingUi(); }

void setUi(UiCallbacks* u) { g_ui = u; }

const char* messageKindName(MessageKind k) {
    switch (k) {
        case MessageKind::Error: return "error";
        case MessageKind::Warning: return "warning";
        case MessageKind::Information: return "information";
    }
    return "information";
}
