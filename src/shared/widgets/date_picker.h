#pragma once

#include "shared/widgets/dialog_panel.h"

#include <QDate>
#include <QPointer>

#include <functional>

class QCalendarWidget;
class QPushButton;

namespace tessivo {

class CustomButton;
class DialogHost;

// The date picker: a month calendar limited to the days from the first to the last,
// with "Cancel" and "OK". A click on a day only marks it; "OK" answers the marked day
// (the opening day when none was clicked). "Cancel", a click outside and Esc answer nothing.
class DatePickerDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kCalendarWidth = 360;

    // Bounds that contradict each other are settled here: a first day after the last is
    // taken back to the last, and the opening day is moved into the range.
    DatePickerDialog(const QDate& first, const QDate& last, const QDate& opening, QWidget* parent = nullptr);
    ~DatePickerDialog() override;

    // Opens the picker on the host; onPicked runs, after it has closed, only for "OK".
    static DatePickerDialog* pick(DialogHost& host, const QDate& first, const QDate& last, const QDate& opening,
                                  std::function<void(const QDate&)> onPicked);

    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }
    QDate openingDate() const { return m_opening; }
    QDate markedDate() const;

    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* cancelButton() const { return m_cancel; }
    CustomButton* okButton() const { return m_ok; }

private:
    // Takes `calendar` (a spare one) or, when null, makes its own.
    DatePickerDialog(QCalendarWidget* calendar, const QDate& first, const QDate& last, const QDate& opening,
                     QWidget* parent);

    QDate m_first;
    QDate m_last;
    QDate m_opening;
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_cancel = nullptr;
    CustomButton* m_ok = nullptr;
    // Where the calendar waits for the next picker once this one has gone.
    QPointer<QWidget> m_spareTo;
};

}  // namespace tessivo
