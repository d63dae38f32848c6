#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

class QLabel;

namespace tessivo {

class ElidedLabel;

// One total above a report: the icon on a small square tinted with the card's colour, the
// title in grey over the value in the card's colour, bold. The report pages and the report
// tabs differ only in their sizes.
class ReportSummaryCard : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString value READ value)
    Q_PROPERTY(QString failure READ failure)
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
    // The figure could not be read: the dash of a failed figure in place of its value and,
    // under it in red (whole as the tooltip), why; setValue shows a figure again.
    void setFailure(const QString& reason);
    // Why the figure shown could not be read; empty while it shows a figure.
    QString failure() const;
    QColor color() const { return m_color; }
    // Wide enough for the whole title and value: a figure is never cut.
    QSize minimumSizeHint() const override;

private:
    // A label's text width, measured again only when its text or font changes: the rows
    // around the cards ask for their minimum many times over a layout.
    struct MeasuredText {
        QString text;
        QFont font;
        int width = -1;
        int of(const QLabel* label);
    };

    QColor m_color;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
    ElidedLabel* m_failure = nullptr;
    mutable MeasuredText m_titleWidth;
    mutable MeasuredText m_valueWidth;
};

}  // namespace tessivo
