#pragma once
// The numeric edit with arrows used wherever the program asks for a real number:
// a one-line edit holding a float64 with optional limits and a step, its pair of
// arrow buttons, and a flat button that repeats its click while held down.
#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QValidator>
#include <functional>

class QTimer;
class TFloatSpinEdit;

// The one rule every road into a TFloatSpinEdit obeys: typed keys, every paste (keys,
// the context menu, the middle button), a drop and an assistive tool alike. A text from
// which no number can be typed is refused; a number with more decimals than the box
// takes or beyond its limits is taken for now and limited when the entry ends (fixup);
// the text the box holds (set by the program) is taken as it is. A text that comes whole
// by another road than keys (set or inserted by an assistive tool or the program) passes
// the rule and ends its entry at once while the box has no focus: rounded, limited, or
// refused whole with the note, as a typed entry ends. A number is what can be typed (no
// exponent); a box the user cannot edit takes no text by those roads; an empty text an
// assistive tool leaves (set, deleted or replaced) is an emptied box, not a blank field.
class FloatSpinRule : public QValidator {
    Q_OBJECT
public:
    explicit FloatSpinRule(TFloatSpinEdit* box);
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    TFloatSpinEdit* box_;
};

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
    // typed as the end of the entry makes it (rounded to the box's decimals, brought into
    // the limits); a text that is no number (an emptied box) gives the value the box held
    // before it. A text the program set is held when it is empty or a number the box takes.
    double Value() const { return ReadValue(); }
    void setValue(double v) { WriteValue(v); }
    double ReadValue() const;
    // Shows v (brought into the limits) as the box shows numbers, and keeps it exactly.
    void WriteValue(double v);
    // A value the program holds (read from a file), shown and kept as it is, limits or
    // not: "OK" without a touch must store it unchanged.
    void setStoredValue(double v);
    // Ends an entry as Return or leaving the box do: a number with more decimals than the
    // box takes is rounded to them, one outside the limits replaced by the nearest limit,
    // a text that is no number by the text held before; the number is then shown with the
    // locale's separator. A box the user did not change keeps its text (an empty one stays
    // empty). A changed entry is said in a note at the box, not only by a beep.
    void commitEntry();
    // Ends the entry of the number box that holds the keyboard focus, if one does: a
    // command started by a button that takes no focus, a menu or a shortcut then uses the
    // value the box shows, not a half-typed text.
    static void endFocusedEntry();
    // Shows `t` as it is and holds it as the box's text (an empty field of a file, a value
    // beyond the limits): the box keeps it while the user does not change it.
    void setHeldText(const QString& t);
    // The text the end of the current entry makes of `t` (see commitEntry).
    QString entryText(const QString& t) const;
    // How the rule of the box judges a text (see FloatSpinRule).
    QValidator::State judge(const QString& t) const;
    // Takes a pasted or dropped text where the cursor or the selection is, as the rule
    // allows; a text it refuses is said in a note and leaves the box as it was.
    bool pasteText(const QString& text);
    // Takes a whole text that comes from outside the program (an assistive tool sets it, or
    // inserts, deletes or replaces part of the box's text) by the rule above: judged before
    // it is set, then ended at once while the box has no focus. False when the box took
    // nothing (it is disabled, read-only or moved by its arrows only).
    bool takeOutsideText(const QString& t);
    // v within the limits (unchanged when there are none).
    double CheckValue(double v) const;

    virtual bool CharAllowed(QChar c) const;
    virtual void StepUp();
    virtual void StepDown();

    TFloatSpinButton* Button() const { return button_; }
    int minimumEditHeight() const;

signals:
    // The step of a read-only edit; also a refused character.
    void beeped();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    friend class FloatSpinRule;
    void say(const QString& note);
    // Says in a note why entry `t` ended as `n` (rounded, brought within the limits, no number).
    void sayEntryEnd(const QString& t, const QString& n);
    void held(const QString& t);
    void beep();
    void setEditRect();
    double valueOf(const QString& t) const;
    // Ends the entry as leaving the box does, for a text that came while the box had no
    // focus, and says so to who listens for editingFinished.
    void endEntryAtOnce();
    // Emits editingFinished once the change under way has reached every listener.
    void announceEnd();
    void keyPress(QKeyEvent* e);
    // The text after inserting `ins` where the cursor or the selection is.
    QString withInserted(const QString& ins) const;
    bool takesInsert(const QString& ins) const;
    bool heldText(const QString& t) const {
        return t == lastText_ || (!exactText_.isNull() && t == exactText_) || (programCleared_ && t.isEmpty());
    }
    bool editingAllowed() const { return EditorEnabled && !isReadOnly(); }

    TFloatSpinButton* button_;
    FloatSpinRule* rule_;
    QLocale locale_;  // the default locale when the box was made
    double exact_ = 0;     // the value last set, shown as exactText_
    QString exactText_;
    QString lastText_;     // the text held: the program's, or the last entry's end
    bool normalising_ = false;
    bool programCleared_ = false;  // the last change emptied the box, and no key did it
    bool userEdit_ = false;        // the change under way is the user's
    bool keys_ = false;            // the change under way comes by keys (or an input method)
    // A whole text the rule judged before it was set (an assistive tool's), and whether the
    // change under way is that text.
    QString outsideText_;
    bool outsidePending_ = false;
    bool outsideChange_ = false;
};

// A number box laid over a cell of a grid: Return or Enter ends the cell's edit and stores
// it, Escape ends it and leaves the cell as it was; neither reaches the dialog (its
// default button, its Escape). Up and Down step no value: they move in the grid.
class TCellSpinEdit : public TFloatSpinEdit {
    Q_OBJECT
public:
    using TFloatSpinEdit::TFloatSpinEdit;
    std::function<void(bool ulozit)> ukonci;
    // Hidden with the focus, the box gives it to the grid it lies over first: the focus
    // never passes through the window's next control on its way back.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* gridBelow() const;
};
