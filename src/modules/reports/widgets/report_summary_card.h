#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

namespace tessivo {

// One total above a report: the icon on a small square tinted with the card's colour, the
// title in grey over the value in the card's colour, bold. The report pages and the report
// tabs differ only in their sizes.
class ReportSummaryCard : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString value READ value)
public:
    struct Sizes {
        int iconSize = 24;
        int titleSize = 14;
        int valueSize = 18;
    };

    ReportSummaryCard(const QString& title, const QString& iconName, const QColor& color, Sizes sizes,
                      QWidget* parent = nullptr);
    ReportSummaryCard(const QString& title, const QString& iconName, const QColor& color, QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    void setValue(const QString& value);
    QColor color() const { return m_color; }
    // Wide enough for the whole title and value: a figure is never cut.
    QSize minimumSizeHint() const override;

private:
    QColor m_color;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
};

}  // namespace tessivo
