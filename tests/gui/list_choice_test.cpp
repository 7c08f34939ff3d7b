// The program's drop-down lists beside Qt's own: a closed list takes no choice from an
// arrow key, a page key, a typed letter or the wheel (Qt's takes one on each), the keys open
// it instead and a choice is made in the open list; a read-only list offers no choice by
// any road and stays readable and focusable.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>
#include <tuple>

#include "platform/ListChoice.h"
#include "window_activation.h"

namespace {

const QStringList kPolozky = {QStringLiteral("Pohyb"), QStringLiteral("Amplituda"), QStringLiteral("Plynulý zoom"),
                              QStringLiteral("Skokový zoom")};

// Qt's own handling of `e` by the list, without the program's rule (which is an
// application-wide filter) in front of it.
void qtSam(QComboBox* c, QEvent* e) { static_cast<QObject*>(c)->event(e); }

QKeyEvent klavesa(Qt::Key k, Qt::KeyboardModifiers m = {}, const QString& text = {}) {
    return QKeyEvent(QEvent::KeyPress, k, m, text);
}

QWheelEvent kolecko(QWidget* w, int kroky) {
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    return QWheelEvent(p, w->mapToGlobal(p), QPoint(), QPoint(0, -120 * kroky), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

bool otevreny(const QComboBox* c) { return c->view()->isVisible(); }

class ListChoice : public ::testing::Test {
protected:
    void SetUp() override {
        okno_ = std::make_unique<QWidget>();
        okno_->resize(300, 200);
        auto* l = new QVBoxLayout(okno_.get());
        seznam_ = new QComboBox(okno_.get());
        seznam_->addItems(kPolozky);
        upravitelny_ = new QComboBox(okno_.get());
        upravitelny_->setEditable(true);
        upravitelny_->addItems(kPolozky);
        l->addWidget(seznam_);
        l->addWidget(upravitelny_);
        ASSERT_TRUE(gui_test::ukazAktivni(*okno_));
    }
    void TearDown() override {
        for (QComboBox* c : {seznam_, upravitelny_}) c->hidePopup();
        okno_.reset();
    }

    std::unique_ptr<QWidget> okno_;
    QComboBox* seznam_ = nullptr;
    QComboBox* upravitelny_ = nullptr;
};

// Each key a closed list moves on in Qt's: Qt's takes the next item as a choice, ours keeps
// the item and opens the list.
TEST_F(ListChoice, KeysOnAClosedListOpenItInsteadOfChoosing) {
    struct Pripad {
        const char* jmeno;
        bool upravitelny;
        Qt::Key klavesa;
        int start;
        QString text;
        int qtVybere;  // the item Qt's own list takes
    };
    const Pripad pripady[] = {
        {"Down", false, Qt::Key_Down, 0, {}, 1},
        {"Up", false, Qt::Key_Up, 2, {}, 1},
        {"PageDown", false, Qt::Key_PageDown, 0, {}, 1},
        {"End", false, Qt::Key_End, 0, {}, 3},
        {"Home", false, Qt::Key_Home, 2, {}, 0},
        {"a letter", false, Qt::Key_S, 0, QStringLiteral("s"), 3},
        {"Down, editable", true, Qt::Key_Down, 0, {}, 1},
        {"Up, editable", true, Qt::Key_Up, 2, {}, 1},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jmeno);
        QComboBox* c = p.upravitelny ? upravitelny_ : seznam_;
        c->setFocus();
        c->setCurrentIndex(p.start);
        QSignalSpy volby(c, &QComboBox::activated);

        auto qtova = klavesa(p.klavesa, {}, p.text);
        qtSam(c, &qtova);
        EXPECT_EQ(c->currentIndex(), p.qtVybere);
        EXPECT_EQ(volby.count(), 1);

        c->setCurrentIndex(p.start);
        volby.clear();
        QTest::keyClick(c, p.klavesa);
        EXPECT_EQ(c->currentIndex(), p.start);
        EXPECT_EQ(volby.count(), 0);
        EXPECT_TRUE(otevreny(c));
        c->hidePopup();
        EXPECT_EQ(c->currentIndex(), p.start);
        EXPECT_EQ(volby.count(), 0);
    }
}

// In the open list the arrows walk and Return chooses, once; Escape chooses nothing. A
// typed letter finds its item in the list it opens.
TEST_F(ListChoice, TheOpenListChoosesWithArrowsAndReturn) {
    seznam_->setFocus();
    QSignalSpy volby(seznam_, &QComboBox::activated);
    QTest::keyClick(seznam_, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(otevreny(seznam_));
    QTest::keyClick(seznam_->view(), Qt::Key_Down);
    QTest::keyClick(seznam_->view(), Qt::Key_Down);
    EXPECT_EQ(seznam_->currentIndex(), 0);
    EXPECT_EQ(volby.count(), 0);
    QTest::keyClick(seznam_->view(), Qt::Key_Return);
    EXPECT_FALSE(otevreny(seznam_));
    EXPECT_EQ(seznam_->currentText(), QStringLiteral("Plynulý zoom"));
    ASSERT_EQ(volby.count(), 1);
    EXPECT_EQ(volby.at(0).at(0).toInt(), 2);

    // F4 opens too; Escape leaves the choice as it was.
    volby.clear();
    QTest::keyClick(seznam_, Qt::Key_F4);
    ASSERT_TRUE(otevreny(seznam_));
    QTest::keyClick(seznam_->view(), Qt::Key_Up);
    QTest::keyClick(seznam_->view(), Qt::Key_Escape);
    EXPECT_FALSE(otevreny(seznam_));
    EXPECT_EQ(seznam_->currentIndex(), 2);
    EXPECT_EQ(volby.count(), 0);

    // "s" opens the list on "Skokový zoom"; Return takes it.
    auto s = klavesa(Qt::Key_S, {}, QStringLiteral("s"));
    QApplication::sendEvent(seznam_, &s);
    ASSERT_TRUE(otevreny(seznam_));
    EXPECT_EQ(seznam_->view()->currentIndex().row(), 3);
    EXPECT_EQ(seznam_->currentIndex(), 2);
    QTest::keyClick(seznam_->view(), Qt::Key_Return);
    EXPECT_EQ(seznam_->currentIndex(), 3);
    ASSERT_EQ(volby.count(), 1);
    EXPECT_EQ(volby.at(0).at(0).toInt(), 3);

    // A typed text confirmed with Return is a choice of an editable list.
    upravitelny_->setFocus();
    QSignalSpy volbyTextem(upravitelny_, &QComboBox::activated);
    upravitelny_->lineEdit()->selectAll();
    QTest::keyClicks(upravitelny_, QStringLiteral("Amplituda"));
    EXPECT_EQ(volbyTextem.count(), 0);
    QTest::keyClick(upravitelny_, Qt::Key_Return);
    EXPECT_EQ(upravitelny_->currentIndex(), 1);
    ASSERT_EQ(volbyTextem.count(), 1);
    EXPECT_EQ(volbyTextem.at(0).at(0).toInt(), 1);
}

// The wheel over a closed list: Qt's takes the next item; ours leaves the list as it is and
// the step unaccepted, so that the window under the list may scroll.
TEST_F(ListChoice, TheWheelLeavesAClosedListToTheWindowUnderIt) {
    QSignalSpy volby(seznam_, &QComboBox::activated);
    auto qtovo = kolecko(seznam_, 1);
    qtSam(seznam_, &qtovo);
    EXPECT_EQ(seznam_->currentIndex(), 1);
    EXPECT_EQ(volby.count(), 1);
    EXPECT_TRUE(qtovo.isAccepted());

    volby.clear();
    QSignalSpy volbyUpravitelneho(upravitelny_, &QComboBox::activated);
    for (QWidget* cil : {static_cast<QWidget*>(seznam_), static_cast<QWidget*>(upravitelny_),
                         static_cast<QWidget*>(upravitelny_->lineEdit())}) {
        auto nase = kolecko(cil, 2);
        QApplication::sendEvent(cil, &nase);
        EXPECT_FALSE(nase.isAccepted()) << cil->metaObject()->className();
    }
    EXPECT_EQ(seznam_->currentIndex(), 1);
    EXPECT_EQ(upravitelny_->currentIndex(), 0);
    EXPECT_EQ(volby.count(), 0);
    EXPECT_EQ(volbyUpravitelneho.count(), 0);
}

// A read-only list: a click gives it the focus and opens nothing, no key or wheel step
// changes it, an assistive tool reads it and can set nothing.
TEST_F(ListChoice, AReadOnlyListOffersNoChoiceByAnyRoad) {
    setListReadOnly(seznam_);
    seznam_->setCurrentIndex(1);
    QSignalSpy zmeny(seznam_, &QComboBox::currentIndexChanged);
    upravitelny_->setFocus();

    QTest::mouseClick(seznam_, Qt::LeftButton);
    EXPECT_TRUE(seznam_->hasFocus());
    EXPECT_FALSE(otevreny(seznam_));
    for (const auto& [k, m, text] : {std::tuple{Qt::Key_Down, Qt::KeyboardModifiers{}, QString()},
                                     std::tuple{Qt::Key_Down, Qt::KeyboardModifiers{Qt::AltModifier}, QString()},
                                     std::tuple{Qt::Key_F4, Qt::KeyboardModifiers{}, QString()},
                                     std::tuple{Qt::Key_Space, Qt::KeyboardModifiers{}, QStringLiteral(" ")},
                                     std::tuple{Qt::Key_End, Qt::KeyboardModifiers{}, QString()},
                                     std::tuple{Qt::Key_P, Qt::KeyboardModifiers{}, QStringLiteral("p")}}) {
        auto e = klavesa(k, m, text);
        QApplication::sendEvent(seznam_, &e);
        EXPECT_FALSE(otevreny(seznam_)) << k;
    }
    auto w = kolecko(seznam_, 1);
    QApplication::sendEvent(seznam_, &w);

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(seznam_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Amplituda"));
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_TRUE(a->state().focusable);
    EXPECT_TRUE(a->actionInterface()->actionNames().isEmpty());
    a->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(otevreny(seznam_));
    a->setText(QAccessible::Value, QStringLiteral("Pohyb"));

    EXPECT_EQ(seznam_->currentText(), QStringLiteral("Amplituda"));
    EXPECT_EQ(zmeny.count(), 0);

    // Tab still leaves it.
    QTest::keyClick(seznam_, Qt::Key_Tab);
    EXPECT_FALSE(seznam_->hasFocus());

    // The same list made choosable again opens on a click.
    setListReadOnly(seznam_, false);
    QTest::mouseClick(seznam_, Qt::LeftButton);
    EXPECT_TRUE(otevreny(seznam_));
}

}  // namespace
