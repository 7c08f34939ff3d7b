// Closing several windows at once: every registered question before any close, the
// windows without one first, and a window that says no keeping the rest as they were.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/CloseQuery.h"

namespace {

enum class Druh {
    Bez,           // nothing to lose, no question
    Ano,           // registered question, answered yes
    Ne,            // registered question, answered no
    OdmitaSamo,    // no registered question; refuses in its own close (asks there)
};

// A window whose close asks as the program's windows do: its registered question, unless
// it was already answered for this close.
class Okno : public QWidget {
public:
    explicit Okno(Druh d) : druh_(d) {
        if (d == Druh::Ano || d == Druh::Ne) setCloseQuery(this, [this] { return zeptej(); });
    }
    int dotazu = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        const bool smi = druh_ == Druh::OdmitaSamo ? (++dotazu, false) : closeAgreed(this) || zeptej();
        if (smi)
            e->accept();
        else
            e->ignore();
    }

private:
    bool zeptej() {
        if (druh_ == Druh::Bez) return true;
        ++dotazu;
        return druh_ == Druh::Ano;
    }
    Druh druh_;
};

TEST(CloseWindows, QuestionsFirstThenTheWindowsWithoutOne) {
    struct Pripad {
        const char* jmeno;
        std::vector<Druh> okna;
        bool zavreno;
        std::vector<bool> zustalo;  // shown afterwards
        std::vector<int> dotazu;    // questions each window asked
    };
    const Pripad pripady[] = {
        // The "no" comes second: the first window said yes but stays, unclosed.
        {"no among the questions", {Druh::Ano, Druh::Ne, Druh::Bez}, false, {true, true, true}, {1, 1, 0}},
        // Each asked once: the close after a yes does not ask again.
        {"all yes", {Druh::Ano, Druh::Bez, Druh::Ano}, true, {false, false, false}, {1, 0, 1}},
        // A window that asks only in its own close is closed before the others with a
        // question: when it refuses they are still open; the one with nothing to lose,
        // closed before it, stays closed.
        {"refused in its own close", {Druh::Ano, Druh::Bez, Druh::OdmitaSamo}, false, {true, false, true}, {1, 0, 1}},
    };
    for (const Pripad& p : pripady) {
        std::vector<std::unique_ptr<Okno>> okna;
        QList<QWidget*> seznam;
        for (Druh d : p.okna) {
            okna.push_back(std::make_unique<Okno>(d));
            okna.back()->show();
            seznam << okna.back().get();
        }
        EXPECT_EQ(closeWindows(seznam), p.zavreno) << p.jmeno;
        for (size_t i = 0; i < okna.size(); ++i) {
            EXPECT_EQ(okna[i]->isVisible(), p.zustalo[i]) << p.jmeno << ", window " << i;
            EXPECT_EQ(okna[i]->dotazu, p.dotazu[i]) << p.jmeno << ", window " << i;
            EXPECT_FALSE(closeAgreed(okna[i].get())) << p.jmeno << ", window " << i;
        }
    }
}

TEST(CloseWindows, AYesCountsForThatCloseOnly) {
    Okno w(Druh::Ano);
    w.show();
    ASSERT_TRUE(closeWindows({&w}));
    EXPECT_EQ(w.dotazu, 1);
    // Shown again and closed on its own: it asks again.
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.dotazu, 2);
    // A window freed while the others close is passed over.
    auto* pryc = new Okno(Druh::Bez);
    Okno dalsi(Druh::Ano);
    pryc->show();
    dalsi.show();
    pryc->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_TRUE(closeWindows({pryc, &dalsi}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dalsi.isVisible());
}

TEST(CloseWindows, ShownWindowsAreTheProgramsWindowsAndDialogs) {
    QWidget hlavni;
    hlavni.show();
    QWidget okno;
    okno.show();
    QWidget dialog(&hlavni, Qt::Dialog);  // owned by the main window, still a window of its own
    dialog.show();
    QWidget skryte;
    QWidget nastroj(&hlavni, Qt::Tool);
    nastroj.show();
    QWidget uvod(nullptr, Qt::SplashScreen);
    uvod.show();
    QMenu nabidka;
    nabidka.addAction(QStringLiteral("x"));
    nabidka.popup(QPoint(10, 10));
    QTest::qWait(20);
    const QList<QWidget*> l = shownWindows(&hlavni);
    EXPECT_TRUE(l.contains(&okno));
    EXPECT_TRUE(l.contains(&dialog));
    EXPECT_FALSE(l.contains(&hlavni));
    EXPECT_FALSE(l.contains(&skryte));
    EXPECT_FALSE(l.contains(&nastroj));
    EXPECT_FALSE(l.contains(&uvod));
    EXPECT_FALSE(l.contains(&nabidka));
    EXPECT_EQ(l.size(), 2);
    nabidka.close();
}

}  // namespace
