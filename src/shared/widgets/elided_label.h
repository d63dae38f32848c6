#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

class QFont;

namespace tessivo {

// The lines `text` takes in `font` at `width`: wrapped at word boundaries, a word wider than
// a line broken where the line ends; at most `maxLines`, the last taking the rest of the text
// cut with an ellipsis when it does not fit (`cut` then set).
QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines, bool* cut = nullptr);

// A name that may be longer than its room: on at most `maxLines` lines (one unless asked),
// the last ending in "…" when the name goes on, and the whole name as the tooltip while it is
// cut. It asks for its whole width and takes what it is given, so a long name never widens
// its row or its dialog. Its text is the one it was made with.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr, int maxLines = 1);

    // The lines as drawn at the current width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList linesAt(int width, bool* cut = nullptr) const;
    void showWholeTextWhenCut();

    int m_maxLines;
};

}  // namespace tessivo
