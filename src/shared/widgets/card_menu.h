#pragma once

#include <QColor>
#include <QMenu>
#include <QString>

namespace tessivo {

// The menu behind a record card's "more" button: entries with a small coloured icon, the
// deleting one with its text red too.
class CardMenu : public QMenu {
    Q_OBJECT
public:
    explicit CardMenu(QWidget* parent = nullptr);

protected:
    QAction* addEntry(const QString& icon, const QColor& colour, const QString& text, const QString& objectName);
    // The entry whose text is drawn in the failure red.
    void setDangerAction(QAction* action) { m_danger = action; }

    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    QAction* m_danger = nullptr;
};

}  // namespace tessivo
