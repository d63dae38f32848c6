#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include "shared/widgets/card_group_keys.h"

class QGraphicsDropShadowEffect;
class QLabel;

namespace tessivo {

// One of the reports page's shortcuts to a tab: the icon on a tinted box, the title and a
// subtitle of at most two lines over a faint gradient of the card's colour. The active card
// (its tab is shown) is tinted stronger, framed in its colour, lies higher and carries the
// badge "ACTIVE" (objectName "activeBadge"). A click or Space runs the button's clicked().
class QuickReportCard : public QAbstractButton, public KeyCard {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString subtitle READ subtitle)
public:
    QuickReportCard(const QString& title, const QString& subtitle, const QString& iconName, const QColor& color,
                    QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QColor color() const { return m_color; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // The subtitle as drawn at the current width: at most two lines, the last cut with "…".
    QStringList subtitleLines() const;
    QLabel* titleLabel() const { return m_titleLabel; }
    QGraphicsDropShadowEffect* shadow() const { return m_shadow; }

    bool activateCard() override
    {
        click();
        return true;
    }
    // A shortcut has no menu.
    void openCardMenu() override {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyState();
    void elideTitle();
    QRect subtitleRect() const;

    QString m_title;
    QString m_subtitle;
    QColor m_color;
    bool m_active = false;
    QLabel* m_iconBox = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_titleLabel = nullptr;
    QGraphicsDropShadowEffect* m_shadow = nullptr;
};

}  // namespace tessivo
