#include "GuiUi.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "PlochaUnit.h"
#include "platform/ProgressSplash.h"

namespace {

// Windows belong to the GUI thread: a call from another thread runs there while the
// caller waits.
bool jinde(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return false;
    QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
    return true;
}

}  // namespace

void GuiUi::message(MessageKind kind, const QString& caption, const QString& text) {
    if (jinde([&] { message(kind, caption, text); })) return;
    if (kind == MessageKind::Error) {
        // Errors go to the program's error dialog.
        ukazChybu(text);
        return;
    }
    QWidget* parent = QApplication::activeWindow();
    const QString c = caption.isEmpty() ? QStringLiteral("ZEPT 3.1") : caption;
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, c, text,
                    QMessageBox::Ok, parent);
    box.exec();
}

bool GuiUi::question(const QString& caption, const QString& text) {
    bool odpoved = false;
    if (jinde([&] { odpoved = question(caption, text); })) return odpoved;
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("ZEPT 3.1") : caption, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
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
    zobrazeno_ = QDateTime::currentMSecsSinceEpoch();
    s->setProgress(0);
    s->setProgressVisible(true);
    if (QWidget* w = s->parentWidget()) {
        const QRect g = w->geometry();
        s->move(g.center() - QPoint(s->width() / 2, s->height() / 2));
    }
    s->show();
    s->raise();
    processEvents();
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
    const qint64 zbyva = std::max<qint64>(0, zobrazeno_ + timeout_ - QDateTime::currentMSecsSinceEpoch());
    QTimer::singleShot(static_cast<int>(zbyva), s, [this, g] {
        if (g == generace_) skryjSplash();
    });
}

void GuiUi::progressEnd() {
    if (jinde([&] { progressEnd(); })) return;
    hotovo_ = true;
    // Without a time-out the splash goes now; with one it stays until the time is up.
    if (timeout_ < 0 || QDateTime::currentMSecsSinceEpoch() >= zobrazeno_ + timeout_) skryjSplash();
    processEvents();
}

void GuiUi::pause(int ms) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QThread::msleep(static_cast<unsigned long>(std::max(ms, 0)));
        return;
    }
    // The splash stays readable; the user cannot start anything meanwhile.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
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
