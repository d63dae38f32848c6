#pragma once

#include <QScrollArea>
#include <Qt>

namespace tessivo {

// A strip or box of a report that scrolls what it shows and holds no control of its own (the
// class cards, a breakdown's entries): while it has more than it shows it is one Tab stop with
// the focus mark, its arrows move it a card or an entry at a time (Page Up and Page Down a
// view, Home and End to its ends) along `orientation`, and Tab leaves it. Its content stands
// a little inside its edge, clear of the mark.
class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    ScrollBox(Qt::Orientation orientation, QWidget* parent = nullptr);

    // How far an arrow moves it: one card or one entry with the space after it.
    void setStep(int pixels) { m_step = pixels; }
    int step() const { return m_step; }
    // Room round the content, for the mark: the box's size is its content's and this twice.
    static constexpr int kInset = 4;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QScrollBar* bar() const;
    // A Tab stop only while there is something hidden to scroll to.
    void followRange();

    Qt::Orientation m_orientation;
    int m_step = 20;
};

}  // namespace tessivo
