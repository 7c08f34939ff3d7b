/*
 * Gives layouts one size to work from: the size set by hand while it is not empty, otherwise that
 * of the widget's or primary screen, and 1920 x 1080 without any screen.
 */
#include "Obrazovka.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
QSize& nastavena() {
    static QSize s;
    return s;
}
}  // namespace

QSize velikostObrazovky(const QWidget* w) {
    if (!nastavena().isEmpty()) return nastavena();
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1920, 1080);
}

void nastavVelikostObrazovky(QSize s) { nastavena() = s; }
