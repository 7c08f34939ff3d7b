/*
 * Keeps a window's close question in a child object of that window, found again by name, so no
 * separate list has to follow the windows. Closing several windows runs in two passes, asking and
 * then closing; in the second the child's `agreed` flag is up, and the window's own close reads it
 * through closeAgreed. Windows are held by QPointer, since a question or a close may destroy
 * others in the list.
 */
#include "CloseQuery.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// Lives as a child of its window, so the question goes when the window goes.
class CloseQuery : public QObject {
public:
    CloseQuery(QWidget* window, std::function<bool()> f) : QObject(window), mayClose(std::move(f)) {
        setObjectName(QStringLiteral("closeQuery"));
    }
    std::function<bool()> mayClose;
    // Up only while closeWindows is inside this window's close().
    bool agreed = false;
};

// CloseQuery has no Q_OBJECT, so findChild cannot tell its type from other QObjects: the object
// name picks it, and no other direct child may bear that name.
CloseQuery* queryOf(const QWidget* w) {
    return w ? w->findChild<CloseQuery*>(QStringLiteral("closeQuery"), Qt::FindDirectChildrenOnly) : nullptr;
}

// Resets the answer when the close is over, also when it ends with an exception.
struct AgreedForThisClose {
    explicit AgreedForThisClose(CloseQuery* q) : q_(q) {
        if (q_) q_->agreed = true;
    }
    ~AgreedForThisClose() {
        if (q_) q_->agreed = false;
    }
    // Null once the close has deleted the window and its query; the destructor then touches
    // nothing.
    QPointer<CloseQuery> q_;
};

bool shown(const QPointer<QWidget>& w) { return w && w->isVisible(); }

}  // namespace

void setCloseQuery(QWidget* window, std::function<bool()> mayClose) {
    if (!window) return;
    if (CloseQuery* q = queryOf(window)) {
        q->mayClose = std::move(mayClose);
        return;
    }
    new CloseQuery(window, std::move(mayClose));
}

bool closeAgreed(const QWidget* window) {
    const CloseQuery* q = queryOf(window);
    return q && q->agreed;
}

QList<QWidget*> shownWindows(const QWidget* except) {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == except || !w->isWindow() || !w->isVisible()) continue;
        // Compared whole: Qt::Popup, Qt::Tool and Qt::ToolTip contain the Window bit and would
        // pass a bit test.
        const Qt::WindowType t = w->windowType();
        if (t == Qt::Window || t == Qt::Dialog) out << w;
    }
    return out;
}

bool askCloseQueries(const QList<QWidget*>& windows) {
    QList<QPointer<QWidget>> asking;
    for (QWidget* w : windows)
        if (queryOf(w)) asking << QPointer<QWidget>(w);
    for (const QPointer<QWidget>& w : asking) {
        if (!shown(w)) continue;
        // Looked up anew, as an earlier question may have replaced this one.
        CloseQuery* q = queryOf(w);
        if (!q || !q->mayClose) continue;
        w->raise();
        w->activateWindow();
        if (!q->mayClose()) return false;
    }
    return true;
}

bool closeWindows(const QList<QWidget*>& windows, bool ask) {
    QList<QPointer<QWidget>> asking, others;
    for (QWidget* w : windows) (queryOf(w) ? asking : others) << QPointer<QWidget>(w);
    if (!ask) {
        bool all = true;
        for (const QPointer<QWidget>& w : others + asking) {
            if (!shown(w)) continue;
            AgreedForThisClose agreed(queryOf(w));
            if (!w->close()) all = false;
        }
        return all;
    }

    // All questions first: a "no" anywhere must find every window as it was.
    if (!askCloseQueries(windows)) return false;
    for (const QPointer<QWidget>& w : others)
        if (shown(w) && !w->close()) return false;
    for (const QPointer<QWidget>& w : asking) {
        if (!shown(w)) continue;
        AgreedForThisClose agreed(queryOf(w));
        if (!w->close()) return false;
    }
    return true;
}
