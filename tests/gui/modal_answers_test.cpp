// The GUI tests' answerer of modal windows: a dialog the program keeps and shows again is
// a new window to answer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "modal_answers.h"

namespace {

// A kept dialog is answered and shown again at once, so that no timer of the event loop
// runs while it is hidden: its second showing gets the next answer too, rather than being
// taken for the window answered already and left waiting.
TEST(Modaly, AKeptDialogShownAgainAtOnceIsAnsweredAgain) {
    QDialog d;
    auto* ano = new QPushButton(QStringLiteral("Ano"), &d);
    QObject::connect(ano, &QPushButton::clicked, &d, &QDialog::accept);
    gui_test::Modaly m;
    int odpovedi = 0;
    for (int i = 0; i < 2; ++i)
        m.pak([&](QWidget* w) {
            ++odpovedi;
            gui_test::Modaly::klikni(w, QStringLiteral("Ano"));
        });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(odpovedi, 1);

    // Only a failure comes to this: the dialog left unanswered is closed, so the test ends.
    bool neodpovezeno = false;
    QTimer pojistka;
    pojistka.setSingleShot(true);
    QObject::connect(&pojistka, &QTimer::timeout, &d, [&] {
        neodpovezeno = true;
        d.reject();
    });
    pojistka.start(20000);
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    pojistka.stop();
    EXPECT_FALSE(neodpovezeno);
    EXPECT_EQ(odpovedi, 2);
    EXPECT_EQ(m.videno, (QStringList{QStringLiteral("jine: QDialog"), QStringLiteral("jine: QDialog")}));
    EXPECT_FALSE(m.zbyva());
}

}  // namespace
