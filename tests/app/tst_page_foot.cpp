/*
 * Checks every page at two window sizes to see that showing a message moves none of the page's
 * widgets and covers none of them. Each row opens a page by name and lets the layouts settle. It
 * then checks that the page's lowest visible part reaches the top of the foot band and records the
 * window rectangle of every visible part of the page, plus the sidebar when only the home page is
 * open. Finally it shows a failure message and compares each recorded part again. shownPart clips
 * a widget to what its ancestors let through, and describe labels a part in failure output.
 */
#include "app/my_app.h"
#include "modules/admission/screens/admission_form_screen.h"
#include "modules/fees/screens/fees_setup_pages.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/screens/school_information_screen.h"
#include "modules/home/widgets/sidebar.h"
#include "shared/widgets/message_bar.h"
#include "support/dashboard_seed.h"
#include "support/gui/shell_fixture.h"
#include "support/payroll_seed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// What of `widget` the window shows: its rectangle in the window, cut by every parent's.
QRect shownPart(const QWidget* widget, const QWidget* window)
{
    // Starts from the widget's whole rectangle in window coordinates, and each ancestor below the
    // window narrows it. For example, a widget at y 700 with height 50, inside a viewport whose
    // rows end at 719, keeps rows 700 to 719, so content scrolled out of view stops counting.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return shown;
}

// Builds a label such as class name, button text in quotes, then object name in brackets; the text
// is empty for any widget that is not a button.
QString describe(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const QString text = button ? button->text() : QString();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text, widget->objectName());
}

}  // namespace

// The message bar lies over the window's foot, above every page. Each page, the home pages
// beside the sidebar and the pages pushed above them alike, keeps that band free whether a
// message shows or not: a message covers none of its buttons, and nothing moves when it comes.
// Above the band the page reaches down to it.
class TestPageFoot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gets a fresh shell, so a message or page left over from one row cannot change the
    // next.
    void init();
    void cleanup() { m_shell.reset(); }

    void aMessageCoversNothingOfThePage_data();
    void aMessageCoversNothingOfThePage();

private:
    // Flushes posted layout requests, then all other events, three times over, because handling
    // one layout can post requests for its parents or children that one pass would leave pending.
    void settle() const
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }
    // The page asked for, on top of the window.
    QWidget* open(const QString& page);

    std::unique_ptr<ShellFixture> m_shell;
};

void TestPageFoot::init()
{
    // The seed adds one staff member's June 2024 payroll, so the payroll page has rows to lay out
    // and not just an empty list.
    m_shell = std::make_unique<ShellFixture>([](DatabaseHelper& db) {
        seed::twoYearSchool(db);
        // The payroll list with rows, their buttons and the summary.
        const qint64 staff = seed::staff(db, QStringLiteral("STF101"), QStringLiteral("Asha Kumari"),
                                         {{QStringLiteral("position"), QStringLiteral("Laboratory Assistant")}});
        seed::payroll(db, staff, 6, 2024);
    });
}

// A name starting with "home " selects that home index and returns the home's current page, not
// the home screen itself. A name starting with a slash returns null if the navigator refuses it.
// Any name not handled below pushes nothing and returns whatever page is on top.
QWidget* TestPageFoot::open(const QString& page)
{
    if (page.startsWith(QLatin1String("home "))) {
        // For example, "home 61" selects index 61.
        m_shell->home().selectPage(page.mid(5).toInt());
        return m_shell->home().currentPage();
    }
    if (page.startsWith(QLatin1Char('/'))) {
        if (!m_shell->navigator.pushNamed(page))
            return nullptr;
    } else if (page == QLatin1String("school information")) {
        m_shell->navigator.push(new SchoolInformationScreen(m_shell->context));
    } else if (page == QLatin1String("admission form")) {
        m_shell->navigator.push(new AdmissionFormScreen(m_shell->context, {}));
    } else if (page == QLatin1String("fee types")) {
        m_shell->navigator.push(createFeesTypeScreen(m_shell->context));
    } else if (page == QLatin1String("fee categories")) {
        m_shell->navigator.push(createFeesCategoryScreen(m_shell->context));
    }
    return m_shell->topPage();
}

// Every page name runs at both window sizes, so each row is named like "800x600 /classes".
void TestPageFoot::aMessageCoversNothingOfThePage_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("page");
    const QStringList pages{
        QStringLiteral("home 0"),  QStringLiteral("home 1"),  QStringLiteral("home 2"),  QStringLiteral("home 3"),
        QStringLiteral("home 4"),  QStringLiteral("home 5"),  QStringLiteral("home 6"),  QStringLiteral("home 7"),
        QStringLiteral("home 60"), QStringLiteral("home 61"), QStringLiteral("home 62"),
        QStringLiteral("/classes"), QStringLiteral("/sections"), QStringLiteral("/fees-master"),
        QStringLiteral("/fees-collection-history"), QStringLiteral("/payroll-generation"),
        QStringLiteral("/expense-categories"), QStringLiteral("/student-promotion"), QStringLiteral("/payslip"),
        QStringLiteral("school information"), QStringLiteral("admission form"), QStringLiteral("fee types"),
        QStringLiteral("fee categories")};
    for (const QSize window : {QSize(1200, 800), QSize(800, 600)}) {
        for (const QString& page : pages) {
            const QString name = QStringLiteral("%1x%2 %3").arg(window.width()).arg(window.height()).arg(page);
            QTest::newRow(qPrintable(name)) << window << page;
        }
    }
}

void TestPageFoot::aMessageCoversNothingOfThePage()
{
    QFETCH(QSize, window);
    QFETCH(QString, page);
    // The window is resized before the page opens, so the page gets its first layout at the row's
    // size.
    m_shell->resizeWindow(window.width(), window.height());
    QWidget* shown = open(page);
    QVERIFY(shown);
    settle();

    // The page's lowest part ends where the band begins: no strip between them stays unused.
    const int bandTop = m_shell->window.height() - m_shell->messenger->footBand();
    // Starting below zero lets the first visible part replace it.
    int lowest = -1;
    QString lowestPart;
    for (const QWidget* part : shown->findChildren<QWidget*>()) {
        // Hidden parts count as empty, and clipping keeps rows scrolled out of a viewport from
        // counting as the page's foot.
        const QRect drawn = part->isVisible() ? shownPart(part, &m_shell->window) : QRect();
        if (!drawn.isEmpty() && drawn.bottom() > lowest) {
            lowest = drawn.bottom();
            lowestPart = describe(part);
        }
    }
    // bottom() is the last pixel row, so a page that ends right above the band has a gap of 0.
    // With bandTop 560, a lowest row of 557 passes with a gap of 2, and 556 fails with a gap of 3.
    QVERIFY2(bandTop - 1 - lowest <= 2,
             qPrintable(QStringLiteral("%1 ends %2 px above the band").arg(lowestPart).arg(bandTop - 1 - lowest)));

    // Everything the page and the sidebar draw, as it lies before a message comes.
    QList<QWidget*> parts = shown->findChildren<QWidget*>();
    // A navigator depth of zero means only the home page is open, so the sidebar beside it is on
    // screen and must also stay put.
    if (m_shell->navigator.depth() == 0)
        parts += m_shell->home().sidebar()->findChildren<QWidget*>();
    // Rectangles are recorded unclipped, so any change in position or size counts as moving.
    QHash<QWidget*, QRect> before;
    for (QWidget* part : std::as_const(parts)) {
        if (part->isVisible())
            before.insert(part, QRect(part->mapTo(&m_shell->window, QPoint(0, 0)), part->size()));
    }
    // More than three parts shows the page actually built its contents before the comparison.
    QVERIFY(before.size() > 3);

    m_shell->messenger->show(QStringLiteral("Failed to save school information: database is locked"),
                             MessageKind::Failure);
    settle();
    const QWidget* bar = m_shell->messenger->bar();
    QVERIFY(bar->isVisible());
    // The bar takes exactly the band the pages keep free, no taller and no shorter.
    QCOMPARE(bar->height(), m_shell->messenger->footBand());
    const QRect band = bar->geometry();
    // The bar sits flush on the window's last pixel row.
    QCOMPARE(band.bottom(), m_shell->window.height() - 1);

    int buttons = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QWidget* part = it.key();
        // Each part must still be visible, at the same rectangle, and its visible area must not
        // touch the bar.
        QVERIFY2(part->isVisible(), qPrintable(describe(part)));
        const QRect now(part->mapTo(&m_shell->window, QPoint(0, 0)), part->size());
        QVERIFY2(now == it.value(), qPrintable(describe(part) + QStringLiteral(" moved")));
        const QRect drawn = shownPart(part, &m_shell->window);
        QVERIFY2(!drawn.intersects(band), qPrintable(describe(part) + QStringLiteral(" lies under the bar")));
        // Only buttons with some visible area count, so the claim that the bar covers no button is
        // checked against at least one real button.
        if (qobject_cast<QAbstractButton*>(part) && !drawn.isEmpty())
            ++buttons;
    }
    QVERIFY(buttons > 0);
}

QTEST_MAIN(TestPageFoot)
#include "tst_page_foot.moc"
