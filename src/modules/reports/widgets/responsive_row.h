#pragma once

#include <QList>
#include <QWidget>

namespace tessivo {

// A row of controls of equal width that wraps onto further rows when the page is too narrow
// for all of them at `minItemWidth`, so that no control of a filter or summary row is ever cut
// off. Its height follows its width (heightForWidth).
class ResponsiveRow : public QWidget {
    Q_OBJECT
public:
    explicit ResponsiveRow(int minItemWidth, QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    const QList<QWidget*>& widgets() const { return m_widgets; }
    // How many controls stand side by side at `width`.
    int columnsFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int itemHeight() const;
    void place();

    int m_minItemWidth;
    int m_spacing = 16;
    QList<QWidget*> m_widgets;
};

}  // namespace tessivo
