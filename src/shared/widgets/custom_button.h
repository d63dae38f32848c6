#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>

class QVariantAnimation;

namespace tessivo {

// The program's action button: 48 pixels high, filled or outlined, with an optional
// leading icon and a busy state. Without an action it is inactive (greyed); while busy
// it is inactive too, keeps its colours and caption, and shows a small spinner in
// place of the icon.
class CustomButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kSpinnerSize = 16;

    explicit CustomButton(const QString& text, QWidget* parent = nullptr);
    CustomButton(const QString& text, std::function<void()> onPressed, QWidget* parent = nullptr);

    // An empty action makes the button inactive.
    void setOnPressed(std::function<void()> onPressed);
    bool hasAction() const { return static_cast<bool>(m_onPressed); }

    // Fill of the filled style, border of the outlined one; an invalid colour means the primary blue.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    // Material icon by ligature name; empty for none.
    void setIconName(const QString& name);
    QString iconName() const { return m_iconName; }

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }

    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }

    // The colour of the caption, icon and spinner in the current style.
    QColor contentColor() const;
    // The size of the slot before the caption: the spinner, the icon, or nothing.
    QSize leadingSlotSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateActive();
    void runAction();

    std::function<void()> m_onPressed;
    QColor m_background;
    QString m_iconName;
    bool m_loading = false;
    bool m_outlined = false;
    bool m_hovered = false;
    QVariantAnimation* m_spin = nullptr;
    // Where the keyboard went when the button went busy or inactive while it had it.
    QPointer<QWidget> m_keyboardLeftTo;
    bool m_keyboardLeft = false;
};

}  // namespace tessivo
