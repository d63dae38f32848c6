#pragma once

#include <QStringList>
#include <QWidget>

namespace tessivo {

// A row of InfoChips that wraps onto further lines when the width runs out, painted in one
// widget so that a card with many categories stays light.
class ChipFlow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 8;

    explicit ChipFlow(const QStringList& texts, QWidget* parent = nullptr);

    QStringList texts() const { return m_texts; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The top left corner of each chip at that width; gives the height used.
    int arrange(int width, QList<QPoint>* places) const;

    QStringList m_texts;
};

}  // namespace tessivo
