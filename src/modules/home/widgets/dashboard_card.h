#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include "shared/widgets/card_group_keys.h"

#include <functional>

namespace tessivo {

// One figure of the dashboard: a white rounded card with the icon on a faint fill of the
// card's colour, the title in grey and the value large in the card's colour. A click
// anywhere on it (or Space or Enter while it has focus) calls onTap.
class DashboardCard : public QAbstractButton, public KeyCard {
    Q_OBJECT
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString value READ value)
    Q_PROPERTY(QString failure READ failure)
public:
    DashboardCard(const QString& title, const QString& iconName, const QColor& color, std::function<void()> onTap,
                  QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // The figure as shown, already formatted.
    QString value() const { return m_value; }
    void setValue(const QString& value);
    // The figure could not be read: a dash in place of the number and, in red under the icon
    // (and as the tooltip), why; setValue shows a figure again.
    void setFailure(const QString& reason);
    // Why the figure shown could not be read; empty while it shows a figure.
    QString failure() const { return m_failure; }
    QColor color() const { return m_color; }
    QString iconName() const { return m_iconName; }

    bool activateCard() override
    {
        click();
        return true;
    }
    // A figure has no menu.
    void openCardMenu() override {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_title;
    QString m_value;
    QString m_failure;
    QString m_iconName;
    QColor m_color;
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

}  // namespace tessivo
