#pragma once
// The choice list of the PD choice: a list that shows its items open, as the drop-down
// of the original lists stood open below them, with the few calls of a drop-down list
// that the dialog uses (current index and text, items, the change signal).
#include <QListWidget>

class TSeznamVyberu : public QListWidget {
    Q_OBJECT
public:
    explicit TSeznamVyberu(QWidget* parent = nullptr);

    int currentIndex() const { return currentRow(); }
    // -1 leaves no item chosen.
    void setCurrentIndex(int i);
    QString currentText() const;

signals:
    void currentIndexChanged(int index);

protected:
    // A list without a chosen item keeps none when it takes the focus (a list view
    // would make its first item current, which chooses a file the user did not pick).
    void focusInEvent(QFocusEvent* e) override;
};
