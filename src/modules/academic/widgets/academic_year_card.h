#pragma once

#include "core/models/academic_year.h"

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace tessivo {

// One year in the list of the academic years page: the round calendar marker, the name
// (with the green "ACTIVE" badge for the year marked active), the dates, and the icon
// buttons "Set as Active" (only for a year not marked active), "Edit" and "Delete".
class AcademicYearCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMarkerSize = 50;

    AcademicYearCard(const AcademicYear& year, QWidget* parent = nullptr);

    // "01 Apr 2024 - 31 Mar 2025": the stored dates without their times.
    static QString dateRangeText(const AcademicYear& year);

    void setOnSetActive(std::function<void()> action);
    void setOnEdit(std::function<void()> action);
    void setOnDelete(std::function<void()> action);
    // The year is held from an earlier read: its buttons are greyed, so neither a click nor the
    // keys act on it.
    void setHeld(bool held);

    bool showsActive() const { return m_active; }
    QLabel* marker() const { return m_marker; }
    QLabel* activeBadge() const { return m_badge; }
    QToolButton* setActiveButton() const { return m_setActive; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* iconButton(const QString& objectName, const QString& iconName, const QColor& color,
                            const QString& toolTip);

    bool m_active = false;
    QLabel* m_marker = nullptr;
    QLabel* m_badge = nullptr;
    QToolButton* m_setActive = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_delete = nullptr;
    std::function<void()> m_onSetActive;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;
};

}  // namespace tessivo
