#pragma once
// The program's message dialog: a caption, a text in HTML and buttons of our own,
// each closing the dialog with its result.
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QHBoxLayout;

class TMessageDialog : public QDialog {
    Q_OBJECT
public:
    // Button results as the callers compare them.
    enum Vysledek { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
    enum Styl { Office2003Blue, Office2007Obsidian };

    explicit TMessageDialog(Styl styl, QWidget* parent = nullptr);

    void addButton(const QString& text, int vysledek);
    void setCaption(const QString& caption);
    void setHtml(const QString& html);
    QString caption() const;
    QString html() const;
    QStringList buttonTexts() const;

    // Shows the dialog modally; the result of the pressed button (mrCancel when closed).
    int Execute();

private:
    QLabel* caption_;
    QLabel* text_;
    QHBoxLayout* buttons_;
    std::vector<QString> texts_;
};
