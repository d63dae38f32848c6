#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace tessivo {

// One figure of the expenses page, stacked and centred: an icon in a small square tinted
// with the tile's colour, the label in grey and the value in bold in the tile's colour.
class SummaryTile : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString value READ value)
public:
    SummaryTile(const QString& label, const QString& iconName, const QColor& color, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    void setValue(const QString& value);
    // Compact: the icon beside the label and the value, for a short window.
    void setCompact(bool compact);

private:
    QGridLayout* m_layout = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_value = nullptr;
};

}  // namespace tessivo
