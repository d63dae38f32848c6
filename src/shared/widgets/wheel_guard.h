#pragma once

#include <QObject>

class QApplication;
class QComboBox;
class QWheelEvent;
class QWidget;

namespace tessivo {

// Turning the mouse wheel over a page scrolls the page and never changes a choice. A combo
// box or spin box takes no wheel of its own: the wheel goes to the scroll area around it
// (or on up to its parents when there is none), and it takes focus from a click or Tab
// only, never from the wheel. An open drop-down list takes the wheel: it moves the
// highlighted entry, one per notch, and nothing is chosen until Enter or a click.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Guards one control: a QComboBox (with its list) or a QAbstractSpinBox.
    static void guard(QWidget* control);
    // Guards every combo and spin box of the application, those made later included.
    static void guardApplication(QApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent);

    bool moveHighlight(QComboBox* combo, QWheelEvent* wheel);
    bool passOn(QWidget* control, QWheelEvent* wheel);
};

}  // namespace tessivo
