// Answers the modal windows of a GUI test one after another as they appear.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

#include "mainwindow/UlozeniVMForm.h"
#include "mainwindow/VyberPDForm.h"
#include "platform/MessageDialog.h"

namespace gui_test {

// Answers the modal windows one after another as they appear; a window nobody expected
// is noted and closed, so that a test never hangs.
class Modaly : public QObject {
public:
    using Akce = std::function<void(QWidget*)>;
    Modaly() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tik(); });
        timer_.start();
    }
    void pak(Akce a) { fronta_.push_back(std::move(a)); }
    QStringList videno;  // what each window said, in order
    bool zbyva() const { return !fronta_.empty(); }

protected:
    // The program keeps some dialogs and shows the same one again: the window answered
    // last is forgotten the moment it hides, so that its next showing is a new window to
    // answer even when no tick came while it was hidden.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous() && o == posledni_) {
            o->removeEventFilter(this);
            posledni_ = nullptr;
        }
        return false;
    }

private:
    void tik() {
        if (posledni_ && !posledni_->isVisible()) {
            posledni_->removeEventFilter(this);
            posledni_ = nullptr;
        }
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == posledni_) return;
        posledni_ = w;
        w->installEventFilter(this);
        videno << popis(w);
        if (fronta_.empty()) {
            zavri(w);
            return;
        }
        Akce a = fronta_.front();
        fronta_.pop_front();
        QPointer<QWidget> hlida(w);
        a(w);
        // Every answer ends the window; one that failed half-way must not leave it open.
        if (hlida && hlida->isVisible()) zavri(hlida);
    }

public:
    static QString popis(QWidget* w) {
        if (auto* m = qobject_cast<QMessageBox*>(w)) return QStringLiteral("zprava: ") + m->text();
        if (auto* d = qobject_cast<TMessageDialog*>(w)) return d->caption() + QStringLiteral(": ") + d->html();
        if (qobject_cast<TFormVyberPD*>(w)) return QStringLiteral("volba PD: ") + w->windowTitle();
        if (qobject_cast<QFileDialog*>(w)) return QStringLiteral("soubor");
        if (qobject_cast<TFormUlozeniVM*>(w)) return QStringLiteral("ulozeni: ") + w->windowTitle();
        return QStringLiteral("jine: ") + w->metaObject()->className();
    }
    static void klikni(QWidget* w, const QString& text) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisible()) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString() << " in " << popis(w).toStdString();
        zavri(w);
    }
    static void zavri(QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }

private:
    QTimer timer_;
    std::deque<Akce> fronta_;
    QPointer<QWidget> posledni_;
};

}  // namespace gui_test
