#include "app/my_app.h"
#include "core/widgets/colors.h"
#include "modules/academic/screens/academic_year_screen.h"
#include "modules/academic/widgets/academic_year_card.h"
#include "modules/home/screens/home_screen.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/named_record_card.h"
#include "support/academic_seed.h"
#include "support/fees_seed.h"
#include "support/gui/expense_pages.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"
#include "support/payroll_seed.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
namespace fees = tessivo::test::fees_seed;

namespace {

constexpr qint64 kJanuary = 1;

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The pixels of the entry's icon, as the menu draws it, that stand out from the highlight by at
// least 3:1. The icon lies in the entry's first 22 pixels, before its text.
int iconPixelsThatStandOut(QMenu* menu, QAction* entry)
{
    const QRect area = menu->actionGeometry(entry);
    const QImage drawn = menu->grab(QRect(area.topLeft(), QSize(22, area.height()))).toImage();
    const QColor highlight = menu->palette().color(QPalette::Active, QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (colors::contrastRatio(drawn.pixelColor(x, y), highlight) >= 3.0)
                ++count;
        }
    }
    return count;
}

}  // namespace

// Each menu of the program, opened from the keys on its first entry: the highlighted entry's
// icon stays in sight on the blue highlight, whatever its own colour, and an entry's own text
// colour reads on it.
class TestMenuHighlight : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_shell.reset(); }

    void highlightedIconsStandOut_data();
    void highlightedIconsStandOut();
    void theIconColourStandsOutOfTheHighlight();
    void colouredEntriesReadOnTheHighlight_data();
    void colouredEntriesReadOnTheHighlight();

private:
    // A shell on a school with one of everything, showing `page`, its list's menu opened from the
    // keys; null when it did not open.
    QMenu* openPageMenu(const QString& page);

    std::unique_ptr<ShellFixture> m_shell;
};

void TestMenuHighlight::highlightedIconsStandOut_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("first");
    QTest::newRow("student cards") << "admission list" << "View Details";
    QTest::newRow("year cards") << "academic years" << "Set as Active";
    QTest::newRow("staff cards") << "staff" << "Generate Payroll";
    QTest::newRow("expense cards") << "expenses" << "Edit";
    QTest::newRow("fee master cards") << "/fees-master" << "Assign to Classes";
    QTest::newRow("payroll rows") << "/payroll-generation" << "Mark as Paid";
    QTest::newRow("class cards") << "/classes" << "Edit";
}

QMenu* TestMenuHighlight::openPageMenu(const QString& page)
{
    qint64 nextYear = 0;
    m_shell = std::make_unique<ShellFixture>([&nextYear](DatabaseHelper& db) {
        const qint64 asha = fees::addStudent(db, QStringLiteral("Asha"), QStringLiteral("Rao"));
        fees::admit(db, asha, fees::kLkg);
        fees::assign(db, fees::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 500.0}}), fees::kLkg);
        seed::payroll(db, seed::staff(db, QStringLiteral("STF001"), QStringLiteral("Meena Iyer")), 6, 2024);
        expense::insertExpense(db, {.title = QStringLiteral("Chalk"), .amount = 120});
        nextYear = seed::year(db, QStringLiteral("2025-26"), QStringLiteral("2025-04-01"), false);
    });
    QApplication::setActiveWindow(&m_shell->window);
    if (!QTest::qWaitForWindowActive(&m_shell->window))
        return nullptr;
    const QHash<QString, int> homePages{
        {"admission list", 1}, {"academic years", 2}, {"staff", 4}, {"expenses", 5}};
    QWidget* shown = nullptr;
    if (homePages.contains(page)) {
        m_shell->home().selectPage(homePages.value(page));
        shown = m_shell->home().currentPage();
    } else {
        if (!m_shell->navigator.pushNamed(page))
            return nullptr;
        shown = m_shell->topPage();
    }
    if (!shown)
        return nullptr;
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // The list, table or card grid of the page, as one Tab stop.
    QWidget* stop = nullptr;
    if (page == QLatin1String("academic years")) {
        stop = qobject_cast<AcademicYearScreen*>(shown)->cardOf(nextYear);
    } else if (page == QLatin1String("/classes") || page == QLatin1String("/sections")) {
        stop = shown->findChild<NamedRecordCard*>();
    } else {
        const QList<QAbstractItemView*> views =
            shown->findChildren<QAbstractItemView*>(QRegularExpression(QStringLiteral("List$|Results$|Table$")));
        if (views.size() != 1 || !QTest::qWaitFor([&] { return views.first()->model()->rowCount() > 0; }))
            return nullptr;
        stop = views.first();
    }
    if (!stop)
        return nullptr;
    if (page == QLatin1String("academic years")) {
        // The cards are one Tab stop: the arrows go on to the year that is not active.
        if (!tabTo(qobject_cast<AcademicYearScreen*>(shown)->cardOf(fees::kDefaultYear)))
            return nullptr;
        for (int i = 0; i < 3 && !stop->hasFocus(); ++i)
            press(Qt::Key_Down);
        if (!stop->hasFocus())
            return nullptr;
    } else if (!tabTo(stop)) {
        return nullptr;
    }
    press(Qt::Key_Menu);
    QTest::qWaitFor([] { return openMenu() != nullptr; });
    return openMenu();
}

void TestMenuHighlight::highlightedIconsStandOut()
{
    QFETCH(QString, page);
    QFETCH(QString, first);
    QMenu* menu = openPageMenu(page);
    QVERIFY(menu);
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->text(), first);

    // Every entry in turn, as Down highlights it.
    QStringList seen;
    for (int i = 0; i < menu->actions().size(); ++i) {
        QAction* entry = menu->activeAction();
        QVERIFY(entry);
        if (seen.contains(entry->text()))
            break;
        seen.append(entry->text());
        if (!entry->icon().isNull()) {
            const int standing = iconPixelsThatStandOut(menu, entry);
            // A thin outline glyph at 16 pixels has only a few pixels of full colour; on the blue
            // ground before, none of any icon's had.
            QVERIFY2(standing >= 5, qPrintable(QStringLiteral("%1: %2 pixels of its icon stand out")
                                                     .arg(entry->text())
                                                     .arg(standing)));
        }
        QTest::keyClick(menu, Qt::Key_Down);
    }
    QVERIFY(!seen.isEmpty());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!openMenu());
}

// The colours themselves: the highlighted text's where it stands out enough, else black or white.
void TestMenuHighlight::theIconColourStandsOutOfTheHighlight()
{
    QPalette palette;
    for (const QColor highlight : {colors::kPrimary, colors::kSuccess, QColor(Qt::yellow), QColor(0xFF202020u)}) {
        for (const QColor text : {QColor(Qt::white), colors::kPrimary}) {
            palette.setColor(QPalette::Highlight, highlight);
            palette.setColor(QPalette::HighlightedText, text);
            const QColor chosen = highlightedIconColor(palette);
            QVERIFY2(colors::contrastRatio(chosen, highlight) >= 3.0, qPrintable(highlight.name() + text.name()));
            if (colors::contrastRatio(text, highlight) >= 3.0)
                QCOMPARE(chosen, text);
            // A text's colour, at 4.5:1.
            const QColor written = highlightedTextColor(palette);
            QVERIFY2(colors::contrastRatio(written, highlight) >= 4.5, qPrintable(highlight.name() + text.name()));
            if (colors::contrastRatio(text, highlight) >= 4.5)
                QCOMPARE(written, text);
        }
    }
}

void TestMenuHighlight::colouredEntriesReadOnTheHighlight_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("student cards") << "admission list";
    QTest::newRow("staff cards") << "staff";
    QTest::newRow("fee master cards") << "/fees-master";
    QTest::newRow("class cards") << "/classes";
    QTest::newRow("section cards") << "/sections";
}

// The red "Delete" of a card's menu: highlighted, its text and icon read 4.5:1 at least against
// the highlight drawn beneath them; not highlighted, its text stays red.
void TestMenuHighlight::colouredEntriesReadOnTheHighlight()
{
    QFETCH(QString, page);
    QMenu* menu = openPageMenu(page);
    QVERIFY(menu);
    QAction* remove = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("deleteAction"))
            remove = action;
    }
    QVERIFY(remove);
    QVERIFY(remove->isEnabled());
    for (int i = 0; i < menu->actions().size() && menu->activeAction() != remove; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), remove);

    const QRect area = menu->actionGeometry(remove);
    // The strongest contrast against `ground` within `part` of the entry's picture, and the
    // colour that makes it.
    const auto strongest = [](const QImage& drawn, const QRect& part, const QColor& ground, QColor* colour) {
        double best = 1.0;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const double ratio = colors::contrastRatio(drawn.pixelColor(x, y), ground);
                if (ratio > best) {
                    best = ratio;
                    if (colour)
                        *colour = drawn.pixelColor(x, y);
                }
            }
        }
        return best;
    };
    const QImage highlighted = menu->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect icon(0, 0, 22, area.height());
    const QRect text(22, 0, area.width() / 2 - 22, area.height());
    // The highlight, where nothing is drawn over it: the entry's right end, half way down.
    const QColor highlight = highlighted.pixelColor(highlighted.width() - 8, highlighted.height() / 2);
    QCOMPARE(highlight, menu->palette().color(QPalette::Active, QPalette::Highlight));
    const double textOnHighlight = strongest(highlighted, text, highlight, nullptr);
    QVERIFY2(textOnHighlight >= 4.5, qPrintable(QStringLiteral("text %1:1").arg(textOnHighlight, 0, 'f', 2)));
    const double iconOnHighlight = strongest(highlighted, icon, highlight, nullptr);
    QVERIFY2(iconOnHighlight >= 4.5, qPrintable(QStringLiteral("icon %1:1").arg(iconOnHighlight, 0, 'f', 2)));

    QTest::keyClick(menu, Qt::Key_Up);
    QVERIFY(menu->activeAction() != remove);
    const QImage plain = menu->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const QColor ground = plain.pixelColor(plain.width() - 8, plain.height() / 2);
    QColor red;
    strongest(plain, text, ground, &red);
    const QColor failure = colors::kFailure;
    QVERIFY2(qAbs(red.red() - failure.red()) + qAbs(red.green() - failure.green()) + qAbs(red.blue() - failure.blue()) <= 24,
             qPrintable(red.name()));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!openMenu());
}

QTEST_MAIN(TestMenuHighlight)
#include "tst_menu_highlight.moc"
