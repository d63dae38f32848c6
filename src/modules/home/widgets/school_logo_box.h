#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace tessivo {

class CustomButton;

// The logo field of the school-information page: a framed box, the full width and 150
// high. Without a logo it offers "Choose Logo"; with one it shows the image fitted
// inside, 120 high, with a red cross at the top right that clears it. The file is read
// when the path changes, never while painting.
class SchoolLogoBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 150;
    static constexpr int kImageHeight = 120;

    explicit SchoolLogoBox(QWidget* parent = nullptr);

    void setLogoPath(const std::optional<QString>& path);
    const std::optional<QString>& logoPath() const { return m_path; }
    // Whether a decoded image is drawn; a path whose file is gone or unreadable shows none.
    bool showsImage() const { return !m_image.isNull(); }
    // Where the image is drawn, in the box's coordinates (empty without one).
    QRect imageRect() const;

Q_SIGNALS:
    void chooseRequested();
    void clearRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();

    std::optional<QString> m_path;
    QImage m_image;
    QPixmap m_scaled;  // m_image at the size of imageRect()
    QWidget* m_placeholder = nullptr;
    CustomButton* m_choose = nullptr;
    QToolButton* m_clear = nullptr;
};

}  // namespace tessivo
