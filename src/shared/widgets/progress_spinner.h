#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace tessivo {

// A circular progress indicator of unknown length: an arc turning in a square of the
// given size. It turns only while shown.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(int size, int strokeWidth, const QColor& color, QWidget* parent = nullptr);

    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_stroke;
    QColor m_color;
    QVariantAnimation* m_spin;
};

}  // namespace tessivo
