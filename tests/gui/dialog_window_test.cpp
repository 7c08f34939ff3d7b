// The secondary windows keep a plain window's keys: their push buttons are never default
// ones, whenever and however a button comes into the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "platform/DialogWindow.h"
#include "window_activation.h"

namespace {

void pump(int ms) {
    QTest::qWait(ms);
}

// Ways a button comes into a window that is on screen already.
struct Prichod {
    const char* nazev;
    std::function<QPushButton*(TDialogWindow*)> pridej;
};

const Prichod kPrichody[] = {
    {"made in the window", [](TDialogWindow* w) {
         auto* b = new QPushButton(QStringLiteral("Přidat"), w);
         b->move(10, 60);
         b->show();
         return b;
     }},
    {"in a panel made in the window", [](TDialogWindow* w) {
         auto* p = new QWidget(w);
         p->setGeometry(10, 60, 200, 80);
         auto* b = new QPushButton(QStringLiteral("Přidat"), p);
         p->show();
         return b;
     }},
    {"in a laid-out panel built apart and moved in", [](TDialogWindow* w) {
         auto* p = new QWidget;
         auto* l = new QVBoxLayout(p);
         auto* b = new QPushButton(QStringLiteral("Přidat"));
         l->addWidget(b);
         p->ensurePolished();
         b->ensurePolished();
         p->setParent(w);
         p->setGeometry(10, 60, 200, 80);
         p->show();
         return b;
     }},
    {"a panel in the window getting a new button", [](TDialogWindow* w) {
         auto* p = new QWidget(w);
         p->setGeometry(10, 60, 200, 80);
         p->show();
         QApplication::processEvents();
         auto* b = new QPushButton(QStringLiteral("Přidat"), p);
         b->show();
         return b;
     }},
    {"a button built apart and moved in", [](TDialogWindow* w) {
         auto* b = new QPushButton(QStringLiteral("Přidat"));
         b->ensurePolished();
         b->setParent(w);
         b->move(10, 60);
         b->show();
         return b;
     }},
};

TEST(DialogWindowKeys, ButtonsAddedAfterTheShowAreNotDefault) {
    for (const Prichod& p : kPrichody) {
        SCOPED_TRACE(p.nazev);
        auto* w = new TDialogWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(300, 200);
        auto* e = new QLineEdit(w);
        e->move(10, 10);
        ASSERT_TRUE(gui_test::ukazAktivni(*w));

        QPushButton* b = p.pridej(w);
        pump(20);
        ASSERT_TRUE(b->isVisible());
        int klik = 0;
        QObject::connect(b, &QPushButton::clicked, [&klik] { ++klik; });
        EXPECT_FALSE(b->autoDefault());
        EXPECT_FALSE(b->isDefault());

        // Return in the edit stays there.
        e->setFocus();
        pump(10);
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        QTest::keyClick(w->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(klik, 0);
        // On the button itself Return does nothing either; the space bar presses it.
        b->setFocus();
        pump(10);
        ASSERT_TRUE(b->hasFocus());
        EXPECT_FALSE(b->isDefault());  // an auto-default button becomes the default with the focus
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(klik, 0);
        QTest::keyClick(w->windowHandle(), Qt::Key_Space);
        EXPECT_EQ(klik, 1);
        // Back in the edit, Return still presses nothing.
        e->setFocus();
        pump(10);
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(klik, 1);

        QPointer<TDialogWindow> hlida(w);
        w->close();
        pump(10);
        EXPECT_TRUE(hlida.isNull());
    }
}

// A dialog of the window's own (a file dialog, a question) keeps its default button.
TEST(DialogWindowKeys, ADialogOfTheWindowKeepsItsDefaultButton) {
    TDialogWindow w;
    w.resize(300, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* d = new QDialog(&w);
    auto* l = new QVBoxLayout(d);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    l->addWidget(ok);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_TRUE(ok->autoDefault());
    EXPECT_TRUE(ok->isDefault());
    d->close();
    w.close();
}

}  // namespace
