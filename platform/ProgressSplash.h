#pragma once
// The splash window of long operations: a picture, a list of text items and a progress
// bar from 0 to 100 that turns from red to green. Hidden until an operation shows it.
// It paints its texts itself and hands them to assistive tools: the title is also its
// caption, the items and the percentage its painted texts.
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "Accessibility.h"

// A list text with the platform's colour names (clRed, clGreen, ...) made into HTML colours.
QString htmlBarvy(const QString& text);

class TProgressSplash : public QWidget, public PaintedTexts {
    Q_OBJECT
public:
    explicit TProgressSplash(QWidget* parent = nullptr);

    // A missing or unreadable picture leaves the splash without one.
    bool loadPicture(const QString& path);
    void setTitle(const QString& title);
    void clearItems();
    void addItem(const QString& text);
    void setProgressVisible(bool on);
    void setProgress(int position);  // clamped to 0 .. 100

    QString title() const { return title_; }
    QStringList items() const { return items_; }
    int progress() const { return position_; }
    bool progressVisible() const { return progressVisible_; }

    QSize sizeHint() const override;

    QAccessible::Role paintedRole() const override { return QAccessible::Window; }
    int paintedTextCount() const override;
    QString paintedText(int i) const override;
    QRect paintedTextRect(int i) const override;
    QAccessible::Role paintedTextRole(int i) const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Where the title, each item and the bar are painted.
    struct Rozvrh {
        QRect titul;
        std::vector<QRect> polozky;
        QRect pruh;
    };
    Rozvrh rozvrh() const;
    QFont pismo() const;

    QPixmap picture_;
    QString title_;
    QStringList items_;
    int position_ = 0;
    bool progressVisible_ = false;
};
