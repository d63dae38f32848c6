#pragma once

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace tessivo {

// A scroll area that asks for the whole height of its content, so a dialog scrolls only
// where its room (the window, or a maximum height) is too small for it. The content keeps one
// width whether the scroll bar shows or not: while the bar is hidden its room stays at the
// right, so no field narrows when the room for the form changes and the bar comes.
class FittingScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit FittingScroll(QWidget* parent = nullptr) : QScrollArea(parent)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Qt shows and hides the bar's holder, not the bar.
        barHolder()->installEventFilter(this);
        keepBarRoom();
    }

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        QSize content = widget()->sizeHint();
        // Wrapped text is as high as the width it gets makes it.
        const int width = qMax(this->width(), minimumWidth()) - 2 * frameWidth() - barWidth();
        if (widget()->hasHeightForWidth() && width > 0)
            content.setHeight(widget()->heightForWidth(width));
        return (content + QSize(2 * frameWidth() + barWidth(), 2 * frameWidth())).boundedTo(maximumSize());
    }
    QSize minimumSizeHint() const override { return QSize(QScrollArea::minimumSizeHint().width(), 120); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == barHolder() &&
            (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            keepBarRoom();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QWidget* barHolder() const
    {
        QWidget* holder = verticalScrollBar()->parentWidget();
        return holder && holder != this ? holder : verticalScrollBar();
    }
    int barWidth() const { return verticalScrollBar()->sizeHint().width(); }
    void keepBarRoom() { setViewportMargins(0, 0, verticalScrollBar()->isVisibleTo(this) ? 0 : barWidth(), 0); }
};

}  // namespace tessivo
