#pragma once

#include <QLayout>
#include <QList>

namespace tessivo {

// Items side by side while the width allows, wrapping onto further lines when it does not,
// so a filter row or a row of cards never makes the page scroll sideways. Each item takes at
// least its minimum width (its own minimum size hint, or the one given); on each line the
// spare width goes in equal shares to the items added with a stretch. Items of a line stand
// on its foot, so buttons line up with the fields beside them.
class WrappingRow : public QLayout {
public:
    explicit WrappingRow(QWidget* parent = nullptr, int spacing = 12);
    ~WrappingRow() override;

    // `minimumWidth` 0: the widget's own minimum size hint.
    void addWidget(QWidget* widget, int minimumWidth = 0, bool stretch = true);

    // The least width `widget` takes on a line with others.
    void setMinimumWidthOf(QWidget* widget, int minimumWidth);
    // Items of a line stand at its top rather than on its foot.
    void setAlignTop(bool top) { m_alignTop = top; }

    // The number of lines at the current width, and the line an item is on (from 0).
    int lineCount() const;
    int lineOf(QWidget* widget) const;

    void addItem(QLayoutItem* item) override;
    void invalidate() override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    struct Entry {
        QLayoutItem* item;
        int minimumWidth;
        bool stretch;
        // widthOf until the next invalidate(); -1 before it is measured.
        mutable int width = -1;
    };
    int widthOf(const Entry& entry) const;
    // Lays the items out in `rect` (only measuring when `apply` is false); gives the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<Entry> m_entries;
    mutable QList<int> m_lines;  // the line of each entry at the last arrangement
    bool m_alignTop = false;
    // The pages around the row ask its height for the same width many times over one layout.
    mutable int m_heightWidth = -1;
    mutable int m_height = 0;
};

}  // namespace tessivo
