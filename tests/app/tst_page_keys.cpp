/*
 * Drives pages and dialogs from the keyboard and the mouse. push hands the navigator a callback
 * that records whether the page was popped and with what result. The back tests use it to check
 * that Esc keeps the page, that Alt+Left and the mouse Back button pop it with an empty result,
 * and that an open dialog blocks both. Another test reaches a page with keyboard focus on the
 * sidebar, then checks which control holds the focus and what the first key does there. The last
 * test grabs every Tab-reachable control plain, hovered and focused, and lists every control whose
 * focus mark fails.
 */
#include "app/my_app.h"
#include "core/models/staff.h"
#include "modules/academic/widgets/academic_year_dialog.h"
#include "modules/expense/widgets/expense_dialog.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "modules/payroll/widgets/payroll_generation_dialog.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "modules/admission/screens/admission_form_screen.h"
#include "modules/fees/screens/fees_setup_pages.h"
#include "modules/admission/widgets/student_details_dialog.h"
#include "modules/admission/widgets/student_filter_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/screens/school_information_screen.h"
#include "modules/home/widgets/sidebar.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/focus_mark.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// The pages from the keyboard: every page pushed above the home page can be left from the
// keyboard and with the mouse's Back button, exactly as its back arrow leaves it, and a stray
// Esc leaves nothing; every control the keyboard can reach, on every page and dialog, shows
// that it has the focus by a mark of 3:1 against its plain and its hovered look, drawn round its
// texts and not through them.
class TestPageKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The window is activated and waited for, so the keyboard focus that QApplication::focusWidget
    // reports, and that the key clicks here are sent to, lies in the shell's window.
    void init()
    {
        m_shell = std::make_unique<ShellFixture>();
        QApplication::setActiveWindow(&m_shell->window);
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    }
    void cleanup() { m_shell.reset(); }

    void keysOnAPushedPage_data();
    void keysOnAPushedPage();
    void backMouseButtonLeavesThePage_data();
    void backMouseButtonLeavesThePage();
    void noWayBackUnderADialog();
    void pushedPageFocusesItsFirstControl_data();
    void pushedPageFocusesItsFirstControl();
    void everyFocusableControlShowsItsFocus_data();
    void everyFocusableControlShowsItsFocus();

private:
    void addPages();
    // Pushes the page named in the data row, as its usual way in does, and records its result.
    QWidget* push(const QString& page);
    QList<QWidget*> tabChain(QWidget* page) const;

    std::unique_ptr<ShellFixture> m_shell;
    // Both fields are set only by the callback that push hands to the navigator.
    bool m_popped = false;
    // It starts as the string "not popped", so an invalid QVariant afterwards proves the callback
    // ran with an empty result.
    QVariant m_result;
};

// The same six pages feed the Esc and Alt+Left test and the mouse Back test.
void TestPageKeys::addPages()
{
    QTest::addColumn<QString>("page");
    for (const char* page : {"/classes", "/sections", "/student-promotion", "/fees-master", "admission form",
                             "school information"})
        QTest::newRow(page) << QString::fromLatin1(page);
}

// The flags are reset on every push, so a result cannot carry over from an earlier push. The
// receiver is a QObject parented to the app and handed to the navigator with the callback. Any
// name that does not start with a slash and is not "admission form" pushes the school information
// page. processEvents lets the push take effect before the top page is read.
QWidget* TestPageKeys::push(const QString& page)
{
    m_popped = false;
    m_result = QStringLiteral("not popped");
    const auto popped = [this](const QVariant& result) {
        m_popped = true;
        m_result = result;
    };
    auto* receiver = new QObject(m_shell->app);
    if (page.startsWith(QLatin1Char('/'))) {
        m_shell->navigator.pushNamedForResult(page, {}, receiver, popped);
    } else if (page == QLatin1String("admission form")) {
        m_shell->navigator.pushForResult(new AdmissionFormScreen(m_shell->context, {}), receiver, popped);
    } else {
        m_shell->navigator.pushForResult(new SchoolInformationScreen(m_shell->context), receiver, popped);
    }
    QApplication::processEvents();
    return m_shell->topPage();
}

// The widgets Tab visits from the page's own focus, once round.
QList<QWidget*> TestPageKeys::tabChain(QWidget* page) const
{
    // Tab is pressed up to 60 times. The walk stops when the focus is lost, leaves the page, or
    // reaches a widget already listed. The starting widget is listed only if Tab comes back round
    // to it.
    QList<QWidget*> visited;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || !page->isAncestorOf(now) || visited.contains(now))
            break;
        visited.append(now);
    }
    return visited;
}

void TestPageKeys::keysOnAPushedPage_data()
{
    addPages();
}

void TestPageKeys::keysOnAPushedPage()
{
    QFETCH(QString, page);

    QWidget* shown = push(page);
    // The top page must differ from the stack's first widget, the home page, which shows the push
    // happened.
    QVERIFY(shown && shown != m_shell->app->pageStack()->widget(0));
    QToolButton* back = shown->findChild<AppBar*>()->backButton();
    QVERIFY(back);

    // The arrow is in the Tab chain, and shows it has the focus.
    const QImage unfocused = back->grab().toImage();
    const QList<QWidget*> chain = tabChain(shown);
    // On failure, the message gives how many stops the walk made.
    QVERIFY2(chain.contains(back), qPrintable(QStringLiteral("%1 stops on the way").arg(chain.size())));
    back->setFocus(Qt::TabFocusReason);
    QVERIFY(back->hasFocus());
    QVERIFY(back->grab().toImage() != unfocused);

    // Esc, with the focus anywhere on the page, leaves the page as it is.
    for (QWidget* stop : {static_cast<QWidget*>(back), chain.last()}) {
        stop->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stop, Qt::Key_Escape);
        QApplication::processEvents();
        QCOMPARE(m_shell->topPage(), shown);
        QVERIFY(!m_popped);
    }

    // Alt+Left leaves it as the arrow does: through the navigator, with the arrow's result.
    QPointer<QWidget> guard(shown);
    // The key goes to wherever the focus was left, the chain's last stop. The QPointer guard turns
    // null once the page is destroyed, and QTRY_VERIFY allows for that to happen later in the
    // event loop rather than during the key press.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    QVERIFY(m_popped);
    QVERIFY(!m_result.isValid());
    QCOMPARE(m_shell->topPage(), m_shell->app->pageStack()->widget(0));
    QTRY_VERIFY(!guard);
}

void TestPageKeys::backMouseButtonLeavesThePage_data()
{
    addPages();
}

void TestPageKeys::backMouseButtonLeavesThePage()
{
    QFETCH(QString, page);

    QWidget* shown = push(page);
    // A press of Back anywhere on the page, here on the middle of its body.
    QWidget* body = shown->childAt(shown->width() / 2, shown->height() / 2);
    QVERIFY(body);
    QTest::mouseClick(body, Qt::BackButton, {}, body->mapFrom(shown, QPoint(shown->width() / 2, shown->height() / 2)));
    QVERIFY(m_popped);
    QVERIFY(!m_result.isValid());
    QCOMPARE(m_shell->topPage(), m_shell->app->pageStack()->widget(0));
    // The home page below takes Back as nothing.
    QTest::mouseClick(m_shell->app, Qt::BackButton);
    QCOMPARE(m_shell->topPage(), m_shell->app->pageStack()->widget(0));
}

// A dialog over a page keeps the page: neither Alt+Left nor Back reaches it.
void TestPageKeys::noWayBackUnderADialog()
{
    // The confirm dialog opens over the admission form. Alt+Left goes to the focused widget and
    // Back goes to the dialog, and the form must survive both.
    QWidget* shown = push(QStringLiteral("admission form"));
    ConfirmDialog::ask(*m_shell->dialogs, QStringLiteral("Remove Photo"), QStringLiteral("Sure?"),
                       QStringLiteral("Remove"), [](bool) {});
    QWidget* dialog = m_shell->dialogs->currentDialog();
    QVERIFY(dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    QTest::mouseClick(dialog, Qt::BackButton);
    QCOMPARE(m_shell->topPage(), shown);
    QVERIFY(!m_popped);
}

// The outcome column is read as follows. "typed" means the typed letters appear in the field, and
// "list" means F4 opens a drop-down. "page X" expects the top page's object name to be X, and
// "dialog X" expects the dialog's object name to be X. Anything else expects exactly one print.
void TestPageKeys::pushedPageFocusesItsFirstControl_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("outcome");
    // What the first key on that control does: Enter presses a button and opens a date box's
    // picker, F4 opens a drop-down's list, typing goes into a search field.
    QTest::newRow("View Payrolls") << "/payroll-generation" << "monthField" << "list";
    QTest::newRow("Fee Types") << "fee types" << "searchField" << "typed";
    QTest::newRow("Fee Categories") << "fee categories" << "searchField" << "typed";
    QTest::newRow("Fees Master") << "/fees-master" << "feeTypesButton" << "page FeesTypeScreen";
    QTest::newRow("Collection History") << "/fees-collection-history" << "startDateBox" << "dialog datePicker";
    QTest::newRow("Expense Categories") << "/expense-categories" << "searchField" << "typed";
    QTest::newRow("salary slip") << "salary slip" << "printAction" << "printed";
    QTest::newRow("Classes") << "/classes" << "searchField" << "typed";
}

// A page pushed from the keyboard puts the focus on its first control past the back arrow, not
// on itself (which drew the ring round the whole window and took no key), and that control
// answers the first key at once.
void TestPageKeys::pushedPageFocusesItsFirstControl()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, outcome);

    // The focus reaches the sidebar item named sidebarItem_3 by Tab and the arrow keys, so each
    // page is pushed while the keyboard focus lies in the window, as when it is opened from the
    // keys.
    QWidget* opener = m_shell->home().sidebar()->findChild<QWidget*>(QStringLiteral("sidebarItem_3"));
    QVERIFY(tabTo(m_shell->home().sidebar()));
    QVERIFY(arrowTo(opener));
    if (page == QLatin1String("fee types")) {
        m_shell->navigator.push(createFeesTypeScreen(m_shell->context));
    } else if (page == QLatin1String("fee categories")) {
        m_shell->navigator.push(createFeesCategoryScreen(m_shell->context));
    } else if (page == QLatin1String("salary slip")) {
        // The payslip route takes the payroll row, the month and the year as its arguments, and
        // these values only fill in the slip.
        const QVariantMap payroll{{QStringLiteral("staff_name"), QStringLiteral("Meena Iyer")},
                                  {QStringLiteral("basic_salary"), 30000.0},
                                  {QStringLiteral("net_salary"), 30000.0}};
        QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/payslip"),
                                             QVariantMap{{QStringLiteral("payrollData"), payroll},
                                                         {QStringLiteral("month"), 6},
                                                         {QStringLiteral("year"), 2024}}));
    } else {
        QVERIFY(m_shell->navigator.pushNamed(page));
    }
    QWidget* shown = m_shell->topPage();
    QVERIFY(shown != m_shell->app->pageStack()->widget(0));
    // Its first loads run after the first frame.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    auto* expected = shown->findChild<QWidget*>(control);
    QVERIFY(expected);
    // The key target may be the control itself or a widget inside it, such as a box's inner line
    // edit.
    QWidget* focused = keyTarget();
    QVERIFY2(focused == expected || expected->isAncestorOf(focused),
             qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(focused->metaObject()->className()),
                                                   focused->objectName())));
    // The ring is on that control, or the control marks itself (a field's outline).
    auto* ring = m_shell->window.findChild<QWidget*>(QStringLiteral("focusRing"));
    // A shared widget named focusRing, when shown, must sit on the expected control or inside it.
    // Without it, the focused widget must carry the focus_mark::kOwnMark property.
    if (ring && ring->isVisible())
        QVERIFY(ring->parentWidget() == expected || expected->isAncestorOf(ring->parentWidget()));
    else
        QVERIFY(focused->property(focus_mark::kOwnMark).toBool());

    if (outcome == QLatin1String("typed")) {
        // Two letters typed straight after the push must end up as the field's whole text, which
        // shows that nothing else took the first keys.
        QTest::keyClicks(focused, QStringLiteral("zq"));
        QCOMPARE(qobject_cast<QLineEdit*>(focused)->text(), QStringLiteral("zq"));
    } else if (outcome == QLatin1String("list")) {
        // F4 must open the combo box's list. QTRY waits for the popup to appear, and Esc closes it
        // again before the row ends.
        press(Qt::Key_F4);
        QComboBox* combo = qobject_cast<QComboBox*>(focused);
        QVERIFY(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        press(Qt::Key_Escape);
    } else {
        // "page FeesTypeScreen" yields "FeesTypeScreen" after mid(5), and "dialog datePicker"
        // yields "datePicker" after mid(7).
        press(Qt::Key_Return);
        if (outcome.startsWith(QLatin1String("page ")))
            QCOMPARE(m_shell->topPage()->objectName(), outcome.mid(5));
        else if (outcome.startsWith(QLatin1String("dialog ")))
            QTRY_COMPARE(m_shell->dialogs->currentDialog() ? m_shell->dialogs->currentDialog()->objectName() : QString(),
                         outcome.mid(7));
        else
            QCOMPARE(m_shell->documents.prints().size(), 1);
    }
}

// The rows cover the home pages and report tabs, the pushed pages, and each dialog the test can
// open directly.
void TestPageKeys::everyFocusableControlShowsItsFocus_data()
{
    QTest::addColumn<QString>("page");
    for (const char* page :
         {"dashboard", "admission list", "academic years", "fees collection", "staff", "expenses", "reports",
          "due fees report", "daily fee report", "monthly collection report", "settings", "/classes", "/sections",
          "/student-promotion", "/fees-master", "/fees-collection-history", "/payroll-generation",
          "/expense-categories", "admission form", "school information", "year dialog", "filter dialog",
          "details dialog", "staff dialog", "payroll generation dialog", "expense dialog", "fees master dialog",
          "confirm dialog"})
        QTest::newRow(page) << QString::fromLatin1(page);
}

void TestPageKeys::everyFocusableControlShowsItsFocus()
{
    QFETCH(QString, page);

    // Indices 60 to 62 select the report tabs through the same selectPage call as the home pages.
    const QHash<QString, int> homePages{{"dashboard", 0},        {"admission list", 1},
                                        {"academic years", 2},   {"fees collection", 3},
                                        {"staff", 4},            {"expenses", 5},
                                        {"reports", 6},          {"settings", 7},
                                        {"due fees report", 60}, {"daily fee report", 61},
                                        {"monthly collection report", 62}};
    // The staff record is used only by the payroll generation dialog, which opens for an existing
    // staff member.
    Staff staff;
    staff.id = 1;
    staff.staffId = QStringLiteral("STF001");
    staff.name = QStringLiteral("Meena Iyer");
    staff.position = QStringLiteral("Teacher");
    staff.monthlySalary = 30000;
    // A name that matches none of the branches, "details dialog" among the rows, opens the student
    // details dialog with only a first name.
    if (homePages.contains(page))
        m_shell->home().selectPage(homePages.value(page));
    else if (page.startsWith(QLatin1Char('/')))
        QVERIFY(m_shell->navigator.pushNamed(page));
    else if (page == QLatin1String("admission form"))
        m_shell->navigator.push(new AdmissionFormScreen(m_shell->context, {}));
    else if (page == QLatin1String("school information"))
        m_shell->navigator.push(new SchoolInformationScreen(m_shell->context));
    else if (page == QLatin1String("year dialog"))
        AcademicYearDialog::open(m_shell->context, std::nullopt);
    else if (page == QLatin1String("filter dialog"))
        StudentFilterDialog::open(m_shell->context, {}, [](const StudentFilters&) {});
    else if (page == QLatin1String("staff dialog"))
        StaffDialog::open(m_shell->context, std::nullopt);
    else if (page == QLatin1String("payroll generation dialog"))
        PayrollGenerationDialog::open(m_shell->context, staff);
    else if (page == QLatin1String("expense dialog"))
        ExpenseDialog::open(m_shell->context, std::nullopt);
    else if (page == QLatin1String("fees master dialog"))
        FeesMasterDialog::open(m_shell->context, std::nullopt);
    else if (page == QLatin1String("confirm dialog"))
        ConfirmDialog::ask(*m_shell->dialogs, QStringLiteral("Remove Photo"), QStringLiteral("Sure?"),
                           QStringLiteral("Remove"), [](bool) {});
    else
        StudentDetailsDialog::open(*m_shell->dialogs, {{QStringLiteral("first_name"), QStringLiteral("Asha")}});
    // The first loads run after the first frame.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    // An open dialog is the only thing checked. The sidebar's controls join only when no dialog is
    // open.
    QWidget* dialog = m_shell->dialogs->currentDialog();
    QWidget* shown = dialog ? dialog : m_shell->topPage();
    QList<QWidget*> controls;
    for (QWidget* widget : m_shell->window.findChildren<QWidget*>()) {
        const bool onPage =
            shown->isAncestorOf(widget) || (!dialog && m_shell->home().sidebar()->isAncestorOf(widget));
        // A control is kept when it is visible in the window, enabled, takes Tab focus, and has no
        // focus proxy. A proxied widget passes the focus on to its proxy, which is checked on its
        // own if it qualifies.
        if (onPage && widget->isVisibleTo(&m_shell->window) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy())
            controls.append(widget);
    }
    QVERIFY(!controls.isEmpty());

    // As after a press of Tab: the style draws its focus frames from then on.
    m_shell->window.setAttribute(Qt::WA_KeyboardFocusChange);
    // The pointer moves here, two pixels in from the window's bottom-left corner, to leave a
    // control before the plain and focused grabs.
    const QPoint away(2, m_shell->window.height() - 2);
    QStringList unmarked;
    QStringList throughText;
    for (QWidget* control : std::as_const(controls)) {
        // The focus is cleared first, so the plain and hovered grabs show no focus mark.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QTest::mouseMove(&m_shell->window, away);
        QApplication::processEvents();
        const QImage plain = control->grab().toImage();
        QTest::mouseMove(control, control->rect().center());
        QApplication::processEvents();
        const QImage hovered = control->grab().toImage();
        QTest::mouseMove(&m_shell->window, away);
        QApplication::processEvents();
        // TabFocusReason sets the focus as a key press would, and the focused grab is taken after
        // events have run.
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage focused = control->grab().toImage();
        // The mark must reach 3:1 against both the plain and the hovered look, so a hover effect
        // cannot pass as the focus mark. A contrast of 2.5 against either fails, and so does a
        // control that did not keep the focus.
        const double againstPlain = strongestContrast(focused, plain);
        const double againstHover = strongestContrast(focused, hovered);
        if (!control->hasFocus() || againstPlain < 3.0 || againstHover < 3.0)
            unmarked << QStringLiteral("%1 %2 (%3:1, %4:1 against hover)")
                            .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName())
                            .arg(againstPlain, 0, 'f', 2)
                            .arg(againstHover, 0, 'f', 2);
        // The ring goes round the control's texts, never through them.
        const QStringList crossed = paintedRingOver(control, plain, focused).labelsCrossed;
        if (!crossed.isEmpty())
            throughText << QStringLiteral("%1 %2 (%3)")
                               .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName(),
                                    crossed.join(QStringLiteral(" | ")));
    }
    // Failures are collected across all controls, so one run names every control that fails rather
    // than stopping at the first.
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral(", "))));
    QVERIFY2(throughText.isEmpty(), qPrintable(throughText.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestPageKeys)
#include "tst_page_keys.moc"
