/*
 * Builds a modal dialog with a caption, a centred rich text and a row of buttons, and turns the
 * button pressed into the caller's result. The constructor lays out the empty frame and picks the
 * colours by style; the caller then sets the texts and adds the buttons before Execute. A click
 * ends the dialog through done() with that button's number, which exec() hands back to Execute.
 */
#include "MessageDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMessageDialog::TMessageDialog(Styl styl, QWidget* parent) : QDialog(parent) {
    setModal(true);
    auto* v = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setTextFormat(Qt::RichText);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    text_->setMinimumWidth(320);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch();
    v->addWidget(caption_);
    v->addWidget(text_, 1);
    v->addLayout(buttons_);

    QFont cf(QStringLiteral("Arial"), 16, QFont::Bold);
    caption_->setFont(cf);
    text_->setFont(QFont(QStringLiteral("Arial"), 10));
    if (styl == Office2007Obsidian) {
        setStyleSheet(QStringLiteral(
            "TMessageDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a5f66, stop:1 #1f2226); }"
            "QLabel { color: white; }"
            "QPushButton { font: bold 8pt 'Arial'; color: black; min-width: 80px; padding: 3px; }"));
    } else {
        setStyleSheet(QStringLiteral(
            "TMessageDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, stop:1 #9ebfeb); }"
            "QLabel { color: black; }"
            "QPushButton { font: bold 8pt 'Arial'; color: black; min-width: 80px; padding: 3px; }"));
    }
}

void TMessageDialog::addButton(const QString& text, int vysledek) {
    auto* b = new QPushButton(text, this);
    // Only the first button added is auto-default, so Return does not settle on a later one.
    b->setAutoDefault(texts_.empty());
    connect(b, &QPushButton::clicked, this, [this, vysledek] { done(vysledek); });
    buttons_->addWidget(b);
    texts_.push_back(text);
    // The row starts with one stretch, so the first button only needs a second one after it. A
    // second button makes stretch, b1, stretch, b2; the item at count - 2 = 2 is the old closing
    // stretch.
    if (texts_.size() == 1) buttons_->addStretch();
    else {
        // Keep the row centred: move the closing stretch to the end.
        QLayoutItem* last = buttons_->takeAt(buttons_->count() - 2);
        delete last;
        buttons_->addStretch();
    }
}

void TMessageDialog::setCaption(const QString& caption) {
    caption_->setText(caption);
    setWindowTitle(caption);
}

void TMessageDialog::setHtml(const QString& html) { text_->setText(html); }
QString TMessageDialog::caption() const { return caption_->text(); }
QString TMessageDialog::html() const { return text_->text(); }

QStringList TMessageDialog::buttonTexts() const {
    QStringList l;
    for (const QString& t : texts_) l << t;
    return l;
}

int TMessageDialog::Execute() {
    const int r = exec();
    // Escape and the window's close button end in Rejected, which is 0, so a button given the
    // result 0 would come back as mrCancel too.
    return r == QDialog::Rejected ? mrCancel : r;
}
