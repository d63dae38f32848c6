#pragma once

#include <QScrollArea>

namespace tessivo {

// A scroll area that asks for the whole height of its content, so a dialog scrolls only
// where its room (the window, or a maximum height) is too small for it.
class FittingScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit FittingScroll(QWidget* parent = nullptr) : QScrollArea(parent)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        QSize content = widget()->sizeHint();
        // Wrapped text is as high as the width it gets makes it.
        const int width = qMax(this->width(), minimumWidth()) - 2 * frameWidth();
        if (widget()->hasHeightForWidth() && width > 0)
            content.setHeight(widget()->heightForWidth(width));
        return (content + QSize(2 * frameWidth(), 2 * frameWidth())).boundedTo(maximumSize());
    }
    QSize minimumSizeHint() const override { return QSize(QScrollArea::minimumSizeHint().width(), 120); }
};

}  // namespace tessivo
