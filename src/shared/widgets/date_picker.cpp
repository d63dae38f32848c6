#include "shared/widgets/date_picker.h"

#include "shared/widgets/colors.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/icons.h"

#include <QCalendarWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tessivo {

namespace {

const QColor kUnchoosableDay{0xFFBDBDBDu};
const QColor kUnchoosableFill{0xFFF5F5F5u};

// The calendar's own cells draw the days outside the range like any other; here every day
// that cannot be chosen, before the first as after the last, is drawn greyed.
class BoundedCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        if (date >= minimumDate() && date <= maximumDate()) {
            QCalendarWidget::paintCell(painter, rect, date);
            return;
        }
        painter->save();
        painter->fillRect(rect, kUnchoosableFill);
        painter->setPen(kUnchoosableDay);
        painter->setFont(font());
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    }
};

}  // namespace

DatePickerDialog::DatePickerDialog(const QDate& first, const QDate& last, const QDate& opening, QWidget* parent)
    : DialogPanel(QString(), parent)
    , m_first(first <= last ? first : last)
    , m_last(last)
    , m_opening(qBound(m_first, opening, m_last))
{
    setObjectName(QStringLiteral("datePicker"));

    m_calendar = new BoundedCalendar(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setFixedWidth(kCalendarWidth);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setDateRange(m_first, m_last);
    m_calendar->setSelectedDate(m_opening);
    QPalette palette = m_calendar->palette();
    palette.setColor(QPalette::Highlight, colors::kPrimary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    m_calendar->setPalette(palette);
    // The calendar's own navigation bar, in the program's colours and icons.
    m_calendar->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: white; }"
        "QToolButton { color: %1; background: transparent; border: none; font-size: 16px; font-weight: 500;"
        " padding: 4px 8px; }"
        "QToolButton:hover { background: #E3F2FD; border-radius: 4px; }")
                                  .arg(colors::kTextDark.name()));
    if (auto* previous = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(icons::icon(QStringLiteral("chevron_left"), colors::kTextDark));
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(icons::icon(QStringLiteral("chevron_right"), colors::kTextDark));
    QTextCharFormat weekend;
    weekend.setForeground(colors::kTextDark);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    bodyLayout()->addWidget(m_calendar, 0, Qt::AlignHCenter);

    m_cancel = textButton(QStringLiteral("Cancel"), colors::kPrimary, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_ok = new CustomButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    addAction(m_cancel);
    addAction(m_ok);
    // Enter or a double click on a day picks it, as "OK" does.
    connect(m_calendar, &QCalendarWidget::activated, m_ok, &QAbstractButton::click);
}

QDate DatePickerDialog::markedDate() const
{
    return m_calendar->selectedDate();
}

DatePickerDialog* DatePickerDialog::pick(DialogHost& host, const QDate& first, const QDate& last,
                                         const QDate& opening, std::function<void(const QDate&)> onPicked)
{
    auto* dialog = new DatePickerDialog(first, last, opening);
    QPointer<DialogHost> owner(&host);
    connect(dialog->m_cancel, &QPushButton::clicked, dialog, [dialog, owner] {
        if (owner)
            owner->close(dialog);
    });
    auto answered = std::make_shared<bool>(false);
    dialog->m_ok->setOnPressed([dialog, owner, answered, onPicked] {
        if (*answered)
            return;
        *answered = true;
        const QDate picked = dialog->markedDate();
        if (owner)
            owner->close(dialog);
        if (onPicked)
            onPicked(picked);
    });
    host.open(dialog, true);
    return dialog;
}

}  // namespace tessivo
