#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

namespace tessivo {

// A framed box of fixed size that shows one image file, scaled to cover the inside of
// the frame, cropped and clipped to its rounded corners; or a placeholder icon with an
// optional line of text. The file is read when the path changes, never while painting.
class PhotoBox : public QWidget {
    Q_OBJECT
public:
    struct Frame {
        QSize size;
        QColor fill;
        QColor border;
        int borderWidth = 0;
        int radius = 0;  // outer corner radius; the photo is clipped to radius - borderWidth
    };

    explicit PhotoBox(const Frame& frame, QWidget* parent = nullptr);

    // Shows the image at `path`; an empty path, a missing file or one that does not decode
    // shows the placeholder. Setting the path already shown reads nothing.
    void setImageFile(const QString& path);
    const QString& imageFile() const { return m_path; }
    // Whether a decoded photo is drawn (not the placeholder).
    bool showsPhoto() const { return !m_photo.isNull(); }

    void setPlaceholder(const QString& iconName, int iconSize, const QString& text = {});

    // The area inside the border.
    QRect innerRect() const;

signals:
    // A click, or Enter or Space while the box has the focus (when it takes any).
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintPlaceholder(QPainter& painter) const;

    Frame m_frame;
    QString m_path;
    QPixmap m_photo;
    QString m_iconName;
    int m_iconSize = 24;
    QString m_placeholderText;
};

}  // namespace tessivo
