#include "GuiUi.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "PlochaUnit.h"
#include "model/KonecUnit.h"
#include "platform/ModalOwner.h"
#include "platform/Nahrady.h"
#include "platform/ProgressSplash.h"

namespace {

// Milliseconds of the monotonic clock the splash's time-out counts by (a test may stop it).
qint64 hodiny() {
    if (const auto& nahrada = nahrady().hodinySplashe) return nahrada();
    return QDeadlineTimer::current(Qt::PreciseTimer).deadline();
}

// Windows belong to the GUI thread: a call from another thread runs there while the
// caller waits.
bool jinde(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return false;
    QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
    return true;
}

// Tells of each modal window shown or hidden anywhere in the program.
class HlidacModalu : public QObject {
public:
    HlidacModalu(std::function<void(QWidget*)> ukazan, std::function<void()> skryt)
        : ukazan_(std::move(ukazan)), skryt_(std::move(skryt)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if ((t == QEvent::Show || t == QEvent::Hide) && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->isModal()) {
                if (t == QEvent::Show)
                    ukazan_(w);
                else
                    skryt_();
            }
        }
        return false;
    }

private:
    std::function<void(QWidget*)> ukazan_;
    std::function<void()> skryt_;
};

}  // namespace

GuiUi::GuiUi() = default;
GuiUi::~GuiUi() = default;

void GuiUi::message(MessageKind kind, const QString& caption, const QString& text) {
    if (jinde([&] { message(kind, caption, text); })) return;
    if (kind == MessageKind::Error) {
        // Errors go to the program's error dialog.
        ukazChybu(text);
        return;
    }
    const QString c = caption.isEmpty() ? QStringLiteral("ZEPT 3.1") : caption;
    // Over the active window, owned by none (see placeOver).
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, c, text,
                    QMessageBox::Ok);
    placeOver(&box, QApplication::activeWindow());
    box.exec();
}

bool GuiUi::question(const QString& caption, const QString& text) {
    bool odpoved = false;
    if (jinde([&] { odpoved = question(caption, text); })) return odpoved;
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("ZEPT 3.1") : caption, text,
                    QMessageBox::NoButton);
    placeOver(&box, QApplication::activeWindow());
    QPushButton* ano = box.addButton(QStringLiteral("Ano"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == ano;
}

int GuiUi::procenta(int pos, int max) {
    if (max <= 0) return 0;
    const long long p = static_cast<long long>(std::clamp(pos, 0, max)) * 100 / max;
    return static_cast<int>(p);
}

void GuiUi::progressBegin(const QString& title, const QString& text) {
    if (jinde([&] { progressBegin(title, text); })) return;
    TProgressSplash* s = Komponenty_Plocha.PL_Splash_TMS;
    if (!s) return;
    s->loadPicture(QDir::current().filePath(QStringLiteral("Icony/Load_Quorvan.bmp")));
    s->setTitle(title);
    s->clearItems();
    if (!text.isEmpty()) s->addItem(text);
    max_ = 100;
    timeout_ = -1;
    hotovo_ = false;
    ++generace_;
    zobrazeno_ = hodiny();
    s->setProgress(0);
    s->setProgressVisible(true);
    if (QWidget* w = s->parentWidget()) {
        const QRect g = w->geometry();
        s->move(g.center() - QPoint(s->width() / 2, s->height() / 2));
    }
    ustoupil_ = false;
    s->show();
    s->raise();
    hlidejModaly();
    processEvents();
}

// The splash stays on top of every window, so a modal window shown while it is up (a
// message of the import, or the file dialog of a command given while the splash still
// waits out its time) would lie under it, unseen, with the program waiting for an answer.
// The splash steps aside for it: for good once the import is done, and while the import
// still works it comes back when no modal window is left.
void GuiUi::hlidejModaly() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // One watcher for the life of this object: it may be switched off from inside its own filter.
    if (!hlidacModalu_)
        hlidacModalu_ = std::make_unique<HlidacModalu>([this](QWidget* w) { modalUkazan(w); }, [this] { modalSkryt(); });
    app->removeEventFilter(hlidacModalu_.get());
    // A modal window open already is the one the splash reports for: only newer ones count.
    modalPriUkazani_ = QApplication::activeModalWidget();
    app->installEventFilter(hlidacModalu_.get());
}

void GuiUi::modalUkazan(QWidget* okno) {
    TProgressSplash* s = Komponenty_Plocha.PL_Splash_TMS;
    if (!s || !s->isVisible() || okno == modalPriUkazani_) return;
    if (hotovo_) {
        skryjSplash();
        return;
    }
    ustoupil_ = true;
    s->hide();
}

void GuiUi::modalSkryt() {
    if (!ustoupil_) return;
    if (!Komponenty_Plocha.PL_Splash_TMS) return;
    // Asked once the hidden window has left the modal stack.
    const int g = generace_;
    QTimer::singleShot(0, hlidacModalu_.get(), [this, g] {
        TProgressSplash* s = Komponenty_Plocha.PL_Splash_TMS;
        QWidget* m = QApplication::activeModalWidget();
        if (!s || g != generace_ || !ustoupil_ || hotovo_ || (m && m != modalPriUkazani_)) return;
        if (timeout_ >= 0 && hodiny() >= zobrazeno_ + timeout_) return;
        ustoupil_ = false;
        s->show();
        s->raise();
    });
}

void GuiUi::progressText(const QString& text) {
    if (jinde([&] { progressText(text); })) return;
    if (TProgressSplash* s = Komponenty_Plocha.PL_Splash_TMS) s->addItem(text);
    processEvents();
}

void GuiUi::progressRange(int max) { max_ = max; }

void GuiUi::progressPosition(int pos) {
    if (jinde([&] { progressPosition(pos); })) return;
    if (TProgressSplash* s = Komponenty_Plocha.PL_Splash_TMS) s->setProgress(procenta(pos, max_));
    processEvents();
}

void GuiUi::skryjSplash() {
    if (hlidacModalu_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(hlidacModalu_.get());
    ustoupil_ = false;
    if (TProgressSplash* s = Komponenty_Plocha.PL_Splash_TMS) {
        s->setProgressVisible(false);
        s->hide();
    }
}

void GuiUi::progressTimeout(int ms) {
    if (jinde([&] { progressTimeout(ms); })) return;
    timeout_ = std::max(ms, 0);
    TProgressSplash* s = Komponenty_Plocha.PL_Splash_TMS;
    if (!s) return;
    // The splash closes by itself once its time is up, counted from its show.
    const int g = generace_;
    const qint64 zbyva = std::max<qint64>(0, zobrazeno_ + timeout_ - hodiny());
    QTimer::singleShot(static_cast<int>(zbyva), s, [this, g] {
        if (g == generace_) skryjSplash();
    });
}

void GuiUi::progressEnd() {
    if (jinde([&] { progressEnd(); })) return;
    hotovo_ = true;
    // Without a time-out the splash goes now; with one it stays until the time is up.
    if (timeout_ < 0 || hodiny() >= zobrazeno_ + timeout_ || ustoupil_)
        skryjSplash();
    processEvents();
}

void GuiUi::pause(int ms) {
    // An end begun is not waited on: the splash kept readable here is going.
    if (KonecZacal()) return;
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QThread::msleep(static_cast<unsigned long>(std::max(ms, 0)));
        return;
    }
    // The splash stays readable; the user cannot start anything meanwhile.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        // The end may begin in what was just handled.
        if (KonecZacal()) return;
        QEventLoop loop;
        QTimer::singleShot(std::min<qint64>(20, std::max<qint64>(1, ms - t.elapsed())), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void GuiUi::processEvents() {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void GuiUi::commandState(int number, bool enabled, bool checked) {
    if (jinde([&] { commandState(number, enabled, checked); })) return;
    if (number < 0 || number >= prikazy::kPocetAkci || !akce(number)) return;
    povol(number, enabled);
    zaskrtni(number, checked);
}
