#pragma once
// The numeric edit with arrows used wherever the program asks for a real number:
// a one-line edit holding a float64 with optional limits and a step, its pair of
// arrow buttons, and a flat button that repeats its click while held down.
#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>

class QTimer;

// A flat arrow button that repeats its click while held: first after 400 ms, then
// every 100 ms.
class TFTimerSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    enum TimeBtnState { tbFocusRect = 1, tbAllowTimer = 2 };
    explicit TFTimerSpeedButton(QWidget* parent = nullptr);

    int TimeBtnState = 0;
    void setGlyph(const QPixmap& glyph);
    int NumGlyphs = 1;

    QTimer* repeatTimer() const { return timer_; }

public slots:
    // The repeat timer's tick.
    void TimerExpired();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QTimer* timer_ = nullptr;
    QPixmap glyph_;
    bool held_ = false;
};

// The pair of arrows at the right edge of a TFloatSpinEdit.
class TFloatSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TFloatSpinButton(QWidget* parent = nullptr);

    TFTimerSpeedButton* upButton() const { return up_; }
    TFTimerSpeedButton* downButton() const { return down_; }

    // A null pixmap restores the built-in arrow.
    void setUpGlyph(const QPixmap& p);
    void setDownGlyph(const QPixmap& p);
    int UpNumGlyphs() const { return up_->NumGlyphs; }
    int DownNumGlyphs() const { return down_->NumGlyphs; }
    void setUpNumGlyphs(int n) { up_->NumGlyphs = n; }
    void setDownNumGlyphs(int n) { down_->NumGlyphs = n; }

    QPointer<QWidget> FocusControl;
    TFTimerSpeedButton* focusedButton() const { return focused_; }

    // The built-in 9 x 6 arrows.
    static QPixmap builtInGlyph(bool up);

signals:
    void OnUpClick(QObject* sender);
    void OnDownClick(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void btnClick(TFTimerSpeedButton* b);
    void btnMouseDown(TFTimerSpeedButton* b);
    void setFocusBtn(TFTimerSpeedButton* b);
    void adjustSize(int w, int h);

    TFTimerSpeedButton* up_;
    TFTimerSpeedButton* down_;
    TFTimerSpeedButton* focused_;
};

class TFloatSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFloatSpinEdit(QWidget* parent = nullptr);

    double MinValue = 0;
    double MaxValue = 0;  // equal to MinValue: no limit
    double Increment = 0;
    double& Krok = Increment;
    // Decimals a user may type (-1: any, 0: whole numbers only). A value set with more
    // (one read from a file) is shown whole and kept while its text is not touched.
    int Decimals = -1;
    bool EditorEnabled = true;
    bool AutoSelect = true;

    // What the box stores: the value set while its text is untouched, else the number
    // typed brought into the limits; a text that is no number (an emptied box) gives the
    // value the box held before it.
    double Value() const { return ReadValue(); }
    void setValue(double v) { WriteValue(v); }
    double ReadValue() const;
    // Shows v (brought into the limits) as the box shows numbers, and keeps it exactly.
    void WriteValue(double v);
    // A value the program holds (read from a file), shown and kept as it is, limits or
    // not: "OK" without a touch must store it unchanged.
    void setStoredValue(double v);
    // Ends an entry as Return or leaving the box do: a number outside the limits is
    // replaced by the nearest limit, a text that is no number by the value held before.
    void commitEntry();
    // v within the limits (unchanged when there are none).
    double CheckValue(double v) const;

    virtual bool CharAllowed(QChar c) const;
    virtual void StepUp();
    virtual void StepDown();

    TFloatSpinButton* Button() const { return button_; }
    int minimumEditHeight() const;
    // The locale whose number format the edit uses (the system's by default).
    void setNumberLocale(const QLocale& l);

signals:
    // The step of a read-only edit; also a refused character.
    void beeped();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void beep();
    void setEditRect();
    double valueOf(const QString& t, int depth = 0) const;
    // The text after inserting `ins` where the cursor or the selection is.
    QString withInserted(const QString& ins) const;
    bool takesInsert(const QString& ins) const;
    bool editingAllowed() const { return EditorEnabled && !isReadOnly(); }

    TFloatSpinButton* button_;
    QLocale locale_;
    double exact_ = 0;     // the value last set, shown as exactText_
    QString exactText_;
    QString lastText_;     // the text of the value held before the current entry
};
