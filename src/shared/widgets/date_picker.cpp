#include "shared/widgets/date_picker.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/focus_mark.h"


#include <QCalendarWidget>
#include <QFrame>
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
// The focus mark's width and a pixel.
constexpr int kDaysInset = int(focus_mark::kWidth) + 2;

// The calendar's own cells draw the days outside the range like any other; here every day
// that cannot be chosen, before the first as after the last, is drawn greyed.
class BoundedCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

    // The calendar's own measure (its size hint too) leaves out the room round its days.
    QSize minimumSizeHint() const override
    {
        return QCalendarWidget::minimumSizeHint() + QSize(0, 2 * kDaysInset);
    }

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

// A calendar in the program's look, its range and day still to be set.
BoundedCalendar* newCalendar(QWidget* parent)
{
    auto* calendar = new BoundedCalendar(parent);
    calendar->setFixedWidth(DatePickerDialog::kCalendarWidth);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Highlight, colors::kPrimary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    calendar->setPalette(palette);
    // The calendar's own navigation bar, in the program's colours and icons.
    calendar->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: white; }"
        "QToolButton { color: %1; background: transparent; border: none; font-size: 16px; font-weight: 500;"
        " padding: 4px 8px; }"
        "QToolButton:hover { background: #E3F2FD; border-radius: 4px; }"
        // The days stand clear of the focus mark laid round their view, the last week's too.
        "QTableView#qt_calendar_calendarview { border: none; padding: %2px; }")
                                .arg(colors::kTextDark.name())
                                .arg(kDaysInset));
    if (auto* previous = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(icons::icon(QStringLiteral("chevron_left"), colors::kTextDark));
    if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(icons::icon(QStringLiteral("chevron_right"), colors::kTextDark));
    QTextCharFormat weekend;
    weekend.setForeground(colors::kTextDark);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    return calendar;
}

// The calendar of the last closed picker waits, hidden, in the window it was opened over: a
// calendar costs more to make than the rest of a pick.
const char* const kSpareName = "spareDatePickerCalendar";

QCalendarWidget* takeSpare(QWidget* window)
{
    return window ? window->findChild<QCalendarWidget*>(QLatin1String(kSpareName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// Whether the calendar is as it was made: no year being typed, no typed day waiting.
bool isAtRest(const QCalendarWidget* calendar)
{
    const auto* year = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_yearedit"));
    if (year && year->isVisibleTo(calendar))
        return false;
    const auto* view = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view)
        return false;
    for (const QFrame* frame : view->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        if (frame->isVisibleTo(calendar))
            return false;
    }
    return true;
}

}  // namespace

DatePickerDialog::DatePickerDialog(const QDate& first, const QDate& last, const QDate& opening, QWidget* parent)
    : DatePickerDialog(nullptr, first, last, opening, parent)
{
}

DatePickerDialog::DatePickerDialog(QCalendarWidget* calendar, const QDate& first, const QDate& last,
                                   const QDate& opening, QWidget* parent)
    : DialogPanel(QString(), parent)
    , m_first(first <= last ? first : last)
    , m_last(last)
    , m_opening(qBound(m_first, opening, m_last))
{
    setObjectName(QStringLiteral("datePicker"));

    if (calendar) {
        calendar->setParent(this);
        calendar->show();
    }
    m_calendar = calendar ? calendar : newCalendar(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setDateRange(m_first, m_last);
    m_calendar->setSelectedDate(m_opening);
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

DatePickerDialog::~DatePickerDialog()
{
    // Back to the window for the next picker, unless one waits there already.
    if (m_spareTo && m_calendar && isAtRest(m_calendar) && !takeSpare(m_spareTo)) {
        m_calendar->hide();
        m_calendar->setParent(m_spareTo);
        m_calendar->setObjectName(QLatin1String(kSpareName));
    }
}

QDate DatePickerDialog::markedDate() const
{
    return m_calendar->selectedDate();
}

DatePickerDialog* DatePickerDialog::pick(DialogHost& host, const QDate& first, const QDate& last,
                                         const QDate& opening, std::function<void(const QDate&)> onPicked)
{
    QWidget* window = host.host();
    auto* dialog = new DatePickerDialog(takeSpare(window), first, last, opening, nullptr);
    dialog->m_spareTo = window;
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
