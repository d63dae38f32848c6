/*
 * Drives the student promotion page inside a shell fixture over a seeded database. init builds the
 * fixture, looks up the active year, seeds three more years and admits three students to the
 * active year, and cleanup drops the fixture so each case starts afresh. The static validation
 * rules are checked alone with in-memory years. The other cases open the page through the
 * navigator, pick dropdown entries by object name and tick rows from the keyboard. They confirm
 * through the dialog host, then read the outcome back from the model, the widgets, the message bar
 * and SQL on student_admissions.
 */
#include "modules/admission/screens/student_promotion_screen.h"

#include "modules/admission/widgets/eligible_students_model.h"
#include "shared/providers/academic_provider.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/notice_box.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/gui/admission_pages.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <memory>
#include <optional>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::admission;

namespace {

// Builds an in-memory year named after its start year; only rules() uses it, so no database row
// backs it.
AcademicYear yearOf(qint64 id, const QDate& start)
{
    AcademicYear year;
    year.id = id;
    year.yearName = QString::number(start.year());
    year.startDate = QDateTime(start, QTime(0, 0));
    // Adding a year and taking back a day makes the year end the day before its anniversary, so
    // consecutive years built this way do not overlap.
    year.endDate = year.startDate.addYears(1).addDays(-1);
    return year;
}

using Id = std::optional<qint64>;

}  // namespace

// Registers the optional id so QTest columns and QFETCH can carry an unset choice as well as a
// number.
Q_DECLARE_METATYPE(std::optional<qint64>)

// The promotion page: its rules, the selection order, the cascade and the promotion itself.
class TestStudentPromotion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Dropping the fixture after each case discards the page and its database, so no case sees
    // another case's promotions.
    void cleanup() { m_shell.reset(); }

    void rules_data();
    void rules();
    void loadListsTheSourceOfTheActiveYear();
    void failedLoadIsNotAnEmptyClass_data();
    void failedLoadIsNotAnEmptyClass();
    void tickingOrderGivesTheRollNumbers();
    void selectAllUsesTheListOrder();
    void choosingClearsWhatDependsOnIt();
    void warningOnlyWithASelection();
    void failedPromotionLeavesTheAdmissions();
    void promotedStudentsListAgainAndCannotGoTwice();
    void tabFollowsTheCriteria();
    void afterAPromotionTheFocusIsOnTheFirstCriterion();
    void tickedRowsAreTinted();
    void tableIsOneTabStopMovedByRows();

private:
    void openPage();
    // Picks by visible text, so cases name classes, sections and years as a user sees them rather
    // than by id.
    void choose(const QString& field, const QString& text)
    {
        auto* dropdown = m_page->findChild<CustomDropdown*>(field);
        chooseEntry(dropdown, entryIndex(dropdown, text));
    }
    // Class first, then section: choosing a source class clears the section, so the reverse order
    // would leave no section chosen.
    void chooseSource(const QString& className, const QString& sectionName)
    {
        choose("fromClassField", className);
        choose("fromSectionField", sectionName);
    }
    // The target class also clears its section and so goes first; the year comes last, though a
    // class change leaves it in place.
    void chooseTarget(const QString& className, const QString& sectionName, const QString& yearName)
    {
        choose("toClassField", className);
        choose("toSectionField", sectionName);
        choose("toYearField", yearName);
    }
    // The button only carries an action once both a source class and a source section are chosen.
    void load() { m_page->findChild<CustomButton*>("loadStudentsButton")->click(); }
    QStringList listed() const;
    // Ticks the line's box from the keyboard, as a user moving through the table would.
    void tick(const QString& firstName);
    CustomButton* promoteButton() const { return m_page->findChild<CustomButton*>("promoteButton"); }
    NoticeBox* warning() const { return m_page->findChild<NoticeBox*>("promotionWarning"); }
    // The placeholder is recognised by the stacked widget's current page name, so the load-failure
    // view counts as not showing it.
    bool showsPlaceholder() const
    {
        return m_page->findChild<QStackedWidget*>()->currentWidget()->objectName() == "eligiblePlaceholder";
    }
    // Messages waiting behind the one on show are queued. The newest is the last queued one, or,
    // when nothing waits, the one currently on show, rebuilt with 0 as its third field.
    Message lastMessage() const
    {
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? Message{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}
                                 : waiting.last();
    }
    // Flattens every admission row, in id order, into one string of student, roll, class, section,
    // year and active flag, so one comparison proves a failed promotion left nothing changed.
    QString admissionsSnapshot()
    {
        return scalar(db(), "SELECT group_concat(student_id || ':' || roll_no || ':' || class_id || ':' || section_id ||"
                            " ':' || academic_year_id || ':' || is_active, ';') FROM"
                            " (SELECT * FROM student_admissions ORDER BY id)")
            .toString();
    }
    // Reads the roll number of the student's active admission in the later year, which is the
    // admission a promotion creates.
    QString newRollOf(qint64 studentId)
    {
        return scalar(db(), "SELECT roll_no FROM student_admissions WHERE student_id = ? AND academic_year_id = ?"
                            " AND is_active = 1",
                      {studentId, m_later})
            .toString();
    }
    DatabaseHelper& db() { return m_shell->data.db(); }
    qint64 classId(const QString& name) { return idOf(db(), "classes", name); }
    qint64 sectionId(const QString& name) { return idOf(db(), "sections", name); }

    std::unique_ptr<ShellFixture> m_shell;
    StudentPromotionScreen* m_page = nullptr;
    // Id of the year the page treats as current; promotions move students out of it.
    qint64 m_active = 0;
    // Id of the later year used as the valid promotion target.
    qint64 m_later = 0;
    // Ids of the two students admitted to the source section; cases tick them by first name.
    qint64 m_asha = 0;
    qint64 m_bala = 0;
};

void TestStudentPromotion::init()
{
    m_shell = std::make_unique<ShellFixture>();
    // The active year comes from the fixture's own data; only its id is looked up here.
    m_active = scalar(db(), "SELECT id FROM academic_years WHERE year_name = '2024-25'").toLongLong();
    // The later year is the valid target; the earlier year and the one starting on the same day as
    // the active year are there to trigger the future-year rule.
    m_later = seed::year(db(), "2025-26", "2025-04-01", false);
    seed::year(db(), "2023-24", "2023-04-01", false);
    seed::year(db(), "2024-25 again", "2024-04-01", false);
    // Distinct creation times give the students a fixed order among themselves.
    m_asha = insertStudent(db(), "Asha", {{"guardian_name", "Mohan"}, {"created_at", "2024-01-01T08:00:00.000"}});
    seed::admission(db(), m_asha, "001", classId("Class 1"), sectionId("A"), m_active);
    // An empty guardian name is stored so the table can be checked showing it empty.
    m_bala = insertStudent(db(), "Bala", {{"guardian_name", ""}, {"created_at", "2024-01-02T08:00:00.000"}});
    seed::admission(db(), m_bala, "002", classId("Class 1"), sectionId("A"), m_active);
    // A third student in another section of the same class must not appear when the first section
    // loads, and is the one left behind after a promotion.
    const qint64 other = insertStudent(db(), "Chitra", {{"created_at", "2024-01-03T08:00:00.000"}});
    seed::admission(db(), other, "001", classId("Class 1"), sectionId("B"), m_active);
}

void TestStudentPromotion::openPage()
{
    // The page is reached through the navigator route rather than built directly, so it runs with
    // the shell's dialog host and messenger.
    m_shell->navigator.pushNamed("/student-promotion");
    m_page = qobject_cast<StudentPromotionScreen*>(m_shell->topPage());
    // The lists load after the first frame.
    QTRY_VERIFY(m_page && m_page->findChild<CustomDropdown*>("toYearField")->items().size() == 4);
}

QStringList TestStudentPromotion::listed() const
{
    QStringList names;
    // Names are read from the model, not the view, so rows scrolled out of sight still count.
    const EligibleStudentsModel* model = m_page->eligible();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, EligibleStudentsModel::NameColumn).data().toString();
    return names;
}

void TestStudentPromotion::tick(const QString& firstName)
{
    QTableView* table = m_page->table();
    // Stops at the first row whose name starts with the given text; if no row matches, the case
    // fails.
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (!table->model()->index(row, EligibleStudentsModel::NameColumn).data().toString().startsWith(firstName))
            continue;
        table->setFocus();
        // Making the check column current before pressing Space is what lets the keypress toggle
        // that row's box.
        table->setCurrentIndex(table->model()->index(row, EligibleStudentsModel::CheckColumn));
        QTest::keyClick(table, Qt::Key_Space);
        return;
    }
    QFAIL("no such line");
}

void TestStudentPromotion::rules_data()
{
    // Each id column is optional, so a case can leave a choice unset, as with the missing target
    // year.
    QTest::addColumn<Id>("fromClass");
    QTest::addColumn<Id>("fromSection");
    QTest::addColumn<Id>("toClass");
    QTest::addColumn<Id>("toSection");
    QTest::addColumn<Id>("toYear");
    QTest::addColumn<bool>("hasActive");
    QTest::addColumn<QString>("message");

    // Years: 1 active from 2024-04-01; 2 from 2025-04-01; 3 from 2023-04-01; 4 from 2024-04-01 too.
    const QString sameClass = "Students cannot be promoted to the same class and section.";
    const QString sameYear = "Students cannot be promoted to the same academic year.";
    const QString future = "Students can only be promoted to future academic years.";
    // Ids here refer to positions in the years list built in rules(), not to database rows.
    QTest::newRow("a later year") << Id(1) << Id(1) << Id(2) << Id(1) << Id(2) << true << "";
    // The class-and-section clash is reported even though the year is valid, so it is checked
    // before the year rules.
    QTest::newRow("same class and section wins over a later year")
        << Id(1) << Id(1) << Id(1) << Id(1) << Id(2) << true << sameClass;
    QTest::newRow("same class, other section") << Id(1) << Id(1) << Id(1) << Id(2) << Id(2) << true << "";
    // Choosing the active year itself as the target.
    QTest::newRow("the active year") << Id(1) << Id(1) << Id(2) << Id(1) << Id(1) << true << sameYear;
    QTest::newRow("no year and no active year") << Id(1) << Id(1) << Id(2) << Id(1) << Id() << false << sameYear;
    // With no active year and a valid target year the case expects no message, even though this
    // year starts earlier.
    QTest::newRow("no active year") << Id(1) << Id(1) << Id(2) << Id(1) << Id(3) << false << "";
    QTest::newRow("an earlier year") << Id(1) << Id(1) << Id(2) << Id(1) << Id(3) << true << future;
    // A year starting on the same day as the active one is not later, so a future year needs a
    // strictly later start.
    QTest::newRow("a year starting on the same day") << Id(1) << Id(1) << Id(2) << Id(1) << Id(4) << true << future;
    QTest::newRow("an unknown year stands for the active one")
        << Id(1) << Id(1) << Id(2) << Id(1) << Id(99) << true << future;
}

void TestStudentPromotion::rules()
{
    QFETCH(Id, fromClass);
    QFETCH(Id, fromSection);
    QFETCH(Id, toClass);
    QFETCH(Id, toSection);
    QFETCH(Id, toYear);
    QFETCH(bool, hasActive);
    QFETCH(QString, message);

    const QList<AcademicYear> years{yearOf(1, QDate(2024, 4, 1)), yearOf(2, QDate(2025, 4, 1)),
                                    yearOf(3, QDate(2023, 4, 1)), yearOf(4, QDate(2024, 4, 1))};
    // When present, the active year is the first entry, so target id 1 is the active year.
    const std::optional<AcademicYear> active = hasActive ? std::optional<AcademicYear>(years.first()) : std::nullopt;
    // validationMessage is static, so the rules run without any page or database.
    QCOMPARE(StudentPromotionScreen::validationMessage({fromClass, fromSection, toClass, toSection, toYear}, active,
                                                       years),
             message);
}

void TestStudentPromotion::loadListsTheSourceOfTheActiveYear()
{
    openPage();
    auto* loadButton = m_page->findChild<CustomButton*>("loadStudentsButton");
    QVERIFY(showsPlaceholder());
    QCOMPARE(m_page->findChild<QLabel*>("placeholderText")->text(),
             QStringLiteral("Select class and section to load eligible students"));
    // Load stays disabled until both the source class and the source section are set.
    QVERIFY(!loadButton->hasAction());
    choose("fromClassField", "Class 1");
    QVERIFY(!loadButton->hasAction());
    choose("fromSectionField", "A");
    QVERIFY(loadButton->hasAction());

    load();
    QVERIFY(!showsPlaceholder());
    // Only the two students of the chosen section are listed; the third one, in another section,
    // is not.
    QCOMPARE(listed(), (QStringList{"Bala Rao", "Asha Rao"}));
    QCOMPARE(m_page->findChild<QLabel*>("eligibleHeading")->text(), QStringLiteral("Eligible Students (2)"));
    const QAbstractItemModel* model = m_page->table()->model();
    QCOMPARE(model->index(0, EligibleStudentsModel::RollColumn).data().toString(), QStringLiteral("002"));
    QCOMPARE(model->index(0, EligibleStudentsModel::ClassSectionColumn).data().toString(), QStringLiteral("Class 1-A"));
    // The empty guardian stays empty here rather than reading N/A.
    QCOMPARE(model->index(0, EligibleStudentsModel::GuardianColumn).data().toString(), QString());
    QCOMPARE(model->index(1, EligibleStudentsModel::GuardianColumn).data().toString(), QStringLiteral("Mohan"));
    // Nothing is ticked after a load, so the count is zero and promoting is disabled.
    QCOMPARE(promoteButton()->text(), QStringLiteral("Promote Selected (0)"));
    QVERIFY(!promoteButton()->hasAction());

    // A source without students shows the placeholder again.
    chooseSource("Class 5", "C");
    load();
    QVERIFY(showsPlaceholder());
}

void TestStudentPromotion::failedLoadIsNotAnEmptyClass_data()
{
    QTest::addColumn<bool>("locked");  // else the admissions' table is gone
    QTest::addColumn<QString>("reason");
    // Holding a lock on the database file makes the read fail with a locked error; the other row
    // renames the table away instead.
    QTest::newRow("another program's lock") << true << "database is locked";
    QTest::newRow("a missing table") << false << "no such table: student_admissions";
}

void TestStudentPromotion::failedLoadIsNotAnEmptyClass()
{
    QFETCH(bool, locked);
    QFETCH(QString, reason);
    openPage();
    chooseSource("Class 1", "A");
    const WaitClock clock(db());
    std::optional<HeldLock> lock;
    if (locked)
        lock.emplace(m_shell->paths.databaseFile());
    else
        db().execute("ALTER TABLE student_admissions RENAME TO student_admissions_away");
    // The warning must be logged with exactly this text or the case fails.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Error getting students with admission details: ") + reason));
    load();

    // Told on the red bar and in the list's place, not as a class without students.
    const QString text = QStringLiteral("Error loading students: ") + reason;
    QCOMPARE(lastMessage().text, text);
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QVERIFY(!showsPlaceholder());
    auto* failure = m_page->findChild<EmptyState*>("loadFailure");
    QVERIFY(failure && failure->isVisible());
    QCOMPARE(failure->text(), text);
    QVERIFY(listed().isEmpty());
    // Load stays enabled after a failure so the user can try again.
    QVERIFY(m_page->findChild<CustomButton*>("loadStudentsButton")->hasAction());

    // The next load that can read lists the students.
    lock.reset();
    if (!locked)
        db().execute("ALTER TABLE student_admissions_away RENAME TO student_admissions");
    load();
    QCOMPARE(listed(), (QStringList{"Bala Rao", "Asha Rao"}));
    // A successful load hides the failure view again.
    QVERIFY(failure->isHidden());
}

void TestStudentPromotion::tickingOrderGivesTheRollNumbers()
{
    openPage();
    chooseSource("Class 1", "A");
    load();
    // Tick order, not list order, decides the selection: the student ticked first is listed
    // second.
    tick("Asha");
    tick("Bala");
    QCOMPARE(m_page->eligible()->selectedIds(), (QList<qint64>{m_asha, m_bala}));
    // A ticked line is tinted.
    QVERIFY(m_page->eligible()->index(1, 1).data(Qt::BackgroundRole).value<QColor>() != QColor(Qt::white));
    chooseTarget("Class 2", "A", "2025-26");
    QCOMPARE(promoteButton()->text(), QStringLiteral("Promote Selected (2)"));
    QVERIFY(promoteButton()->hasAction());
    // With a valid target and a selection there is no warning.
    QVERIFY(!warning()->isVisibleTo(m_page));

    promoteButton()->click();
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    QCOMPARE(confirm->title(), QStringLiteral("Confirm Promotion"));
    QCOMPARE(confirm->messageLabel()->text(),
             QStringLiteral("Are you sure you want to promote 2 students to the selected class and academic year?"));
    QCOMPARE(confirm->confirmButton()->text(), QStringLiteral("Promote"));
    confirm->confirmButton()->click();

    // Roll numbers in the new class restart from 001 and follow the tick order.
    QCOMPARE(newRollOf(m_asha), QStringLiteral("001"));
    QCOMPARE(newRollOf(m_bala), QStringLiteral("002"));
    QCOMPARE(seed::count(db(), "student_admissions", QStringLiteral("academic_year_id = %1 AND is_active = 1 AND"
                                                                    " class_id = %2").arg(m_active).arg(classId("Class 1"))),
             1);  // only the student left in section B
    QCOMPARE(lastMessage().text, QStringLiteral("Successfully promoted 2 students!"));
    QCOMPARE(lastMessage().kind, MessageKind::Success);

    // Back to the opening look.
    QVERIFY(showsPlaceholder());
    // Every criterion is cleared after success, so the next promotion starts from nothing.
    for (const char* name : {"fromClassField", "fromSectionField", "toClassField", "toSectionField", "toYearField"})
        QVERIFY2(!m_page->findChild<CustomDropdown*>(name)->value().isValid(), name);
    QCOMPARE(m_page->eligible()->selectedIds(), QList<qint64>());
    QCOMPARE(promoteButton()->text(), QStringLiteral("Promote Selected (0)"));
}

void TestStudentPromotion::selectAllUsesTheListOrder()
{
    openPage();
    chooseSource("Class 1", "A");
    load();
    tick("Asha");
    m_page->findChild<CustomButton*>("selectAllButton")->click();
    // Select All rebuilds the selection in list order, even for the student already ticked, so
    // that student moves to second place.
    QCOMPARE(m_page->eligible()->selectedIds(), (QList<qint64>{m_bala, m_asha}));
    chooseTarget("Class 2", "B", "2025-26");
    promoteButton()->click();
    openDialog<ConfirmDialog>(*m_shell->dialogs)->confirmButton()->click();
    // Roll numbers follow the rebuilt order.
    QCOMPARE(newRollOf(m_bala), QStringLiteral("001"));
    QCOMPARE(newRollOf(m_asha), QStringLiteral("002"));
}

void TestStudentPromotion::choosingClearsWhatDependsOnIt()
{
    openPage();
    chooseSource("Class 1", "A");
    load();
    tick("Asha");
    chooseTarget("Class 2", "B", "2025-26");

    // Changing the target class clears only the target section; the year, the list and the ticks
    // stay.
    choose("toClassField", "Class 3");
    QVERIFY(!m_page->choice().toSectionId);
    QVERIFY(!m_page->findChild<CustomDropdown*>("toSectionField")->value().isValid());
    QCOMPARE(m_page->choice().toAcademicYearId, m_later);
    QCOMPARE(listed().size(), 2);
    QCOMPARE(m_page->eligible()->selectedIds().size(), 1);

    // Changing the source section keeps the class but drops the list and ticks, which belonged to
    // the old section.
    choose("fromSectionField", "B");
    QCOMPARE(m_page->choice().fromClassId, classId("Class 1"));
    QVERIFY(showsPlaceholder());
    QCOMPARE(m_page->eligible()->selectedIds(), QList<qint64>());

    load();
    QCOMPARE(listed(), QStringList{"Chitra Rao"});
    tick("Chitra");
    // Changing the source class clears the source section too, which leaves load disabled.
    choose("fromClassField", "Class 2");
    QVERIFY(!m_page->choice().fromSectionId);
    QVERIFY(!m_page->findChild<CustomDropdown*>("fromSectionField")->value().isValid());
    QVERIFY(showsPlaceholder());
    QCOMPARE(m_page->eligible()->selectedIds(), QList<qint64>());
    QVERIFY(!m_page->findChild<CustomButton*>("loadStudentsButton")->hasAction());
}

void TestStudentPromotion::warningOnlyWithASelection()
{
    openPage();
    chooseSource("Class 1", "A");
    load();
    // The target is the active year, chosen before anything is ticked.
    chooseTarget("Class 2", "A", "2024-25");
    // No warning shows while nothing is ticked, even though the target breaks a rule.
    QVERIFY(!warning()->isVisibleTo(m_page));
    QVERIFY(!promoteButton()->hasAction());

    tick("Bala");
    // One tick is enough to show the failing rule.
    QVERIFY(warning()->isVisibleTo(m_page));
    QCOMPARE(warning()->text(), QStringLiteral("Students cannot be promoted to the same academic year."));
    QVERIFY(!promoteButton()->hasAction());

    choose("toYearField", "2023-24");
    QCOMPARE(warning()->text(), QStringLiteral("Students can only be promoted to future academic years."));
    choose("toYearField", "2024-25 again");
    QCOMPARE(warning()->text(), QStringLiteral("Students can only be promoted to future academic years."));
    // Back to the source class and section with a valid year, so the class-and-section rule now
    // shows.
    chooseTarget("Class 1", "A", "2025-26");
    QCOMPARE(warning()->text(), QStringLiteral("Students cannot be promoted to the same class and section."));
    QVERIFY(!promoteButton()->hasAction());

    // Any other section clears the warning and enables promoting.
    choose("toSectionField", "C");
    QVERIFY(!warning()->isVisibleTo(m_page));
    QVERIFY(promoteButton()->hasAction());

    // Deselect All keeps the list but empties the selection, which disables promoting again.
    m_page->findChild<CustomButton*>("deselectAllButton")->click();
    QCOMPARE(listed().size(), 2);
    QVERIFY(!promoteButton()->hasAction());
    QCOMPARE(promoteButton()->text(), QStringLiteral("Promote Selected (0)"));
}

void TestStudentPromotion::failedPromotionLeavesTheAdmissions()
{
    openPage();
    chooseSource("Class 1", "A");
    load();
    tick("Asha");
    tick("Bala");
    chooseTarget("Class 2", "A", "2025-26");
    const QString before = admissionsSnapshot();
    // The second student's new admission fails, after the first one's was written.
    seed::failWith(db(), QStringLiteral("BEFORE INSERT ON student_admissions WHEN NEW.student_id = %1").arg(m_bala),
                   "disk I/O error");

    promoteButton()->click();
    QTest::ignoreMessage(QtWarningMsg, "Error promoting students: disk I/O error");
    openDialog<ConfirmDialog>(*m_shell->dialogs)->confirmButton()->click();

    // The first student's admission, already written, must be gone too; nothing from the attempt
    // remains.
    QCOMPARE(admissionsSnapshot(), before);
    QCOMPARE(lastMessage().text, QStringLiteral("Failed to promote students. Please try again. Reason: Unexpected error "
                                                "while promoting students. Details: disk I/O error"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    // After a failure the list, the ticks and the target stay as they were so the user can retry
    // at once.
    QCOMPARE(listed().size(), 2);
    QCOMPARE(m_page->eligible()->selectedIds(), (QList<qint64>{m_asha, m_bala}));
    QCOMPARE(m_page->choice().toAcademicYearId, m_later);
    QVERIFY(promoteButton()->hasAction());
}

void TestStudentPromotion::promotedStudentsListAgainAndCannotGoTwice()
{
    openPage();
    chooseSource("Class 1", "A");
    load();
    m_page->findChild<CustomButton*>("selectAllButton")->click();
    chooseTarget("Class 2", "A", "2025-26");
    promoteButton()->click();
    openDialog<ConfirmDialog>(*m_shell->dialogs)->confirmButton()->click();
    const QString after = admissionsSnapshot();

    chooseSource("Class 1", "A");
    load();
    // The promoted students still list under their old class and section in the active year.
    QCOMPARE(listed(), (QStringList{"Bala Rao", "Asha Rao"}));
    m_page->findChild<CustomButton*>("selectAllButton")->click();
    chooseTarget("Class 3", "A", "2025-26");
    promoteButton()->click();
    // A second promotion into the year they already hold fails with this text and logs it as a
    // warning.
    QTest::ignoreMessage(QtWarningMsg, "Error promoting students: Student cannot be promoted to the same academic year");
    openDialog<ConfirmDialog>(*m_shell->dialogs)->confirmButton()->click();
    QCOMPARE(lastMessage().text,
             QStringLiteral("Failed to promote students. Please try again. Reason: Unexpected error while promoting "
                            "students. Details: Student cannot be promoted to the same academic year"));
    // The refused promotion changes no admission.
    QCOMPARE(admissionsSnapshot(), after);
}

// Tab goes through the choices, then to "Load Students".
void TestStudentPromotion::tabFollowsTheCriteria()
{
    openPage();
    // The window is made active so that focus changes take effect.
    QApplication::setActiveWindow(&m_shell->window);
    chooseSource("Class 1", "A");
    QComboBox* fromClass = m_page->findChild<CustomDropdown*>("fromClassField")->comboBox();
    fromClass->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Focus lands on the dropdown's inner combo box, so its CustomDropdown parent's name is
        // recorded instead.
        order << (now->parentWidget() && qobject_cast<CustomDropdown*>(now->parentWidget())
                      ? now->parentWidget()->objectName()
                      : now->objectName());
    }
    // The target year comes before the target class in Tab order.
    QCOMPARE(order, (QStringList{"fromSectionField", "toYearField", "toClassField", "toSectionField",
                                 "loadStudentsButton"}));
}

// Promoted from the keyboard, the list goes and the focus with it: to the first criterion, a
// control in view, ready for the next class.
void TestStudentPromotion::afterAPromotionTheFocusIsOnTheFirstCriterion()
{
    openPage();
    QApplication::setActiveWindow(&m_shell->window);
    // Waiting for activation makes focusWidget reflect keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    chooseSource("Class 1", "A");
    load();
    m_page->findChild<CustomButton*>("selectAllButton")->click();
    chooseTarget("Class 2", "A", "2025-26");
    promoteButton()->setFocus(Qt::TabFocusReason);
    // Return on the focused promote button opens the confirmation as a click would.
    QTest::keyClick(promoteButton(), Qt::Key_Return);
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    confirm->confirmButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(confirm->confirmButton(), Qt::Key_Return);
    // Polled, since the dialog may close after the key press returns.
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(lastMessage().text, QStringLiteral("Successfully promoted 2 students!"));
    QVERIFY(showsPlaceholder());

    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    // Focus must be on the first criterion's combo box rather than left with the table, whose rows
    // have just gone.
    QCOMPARE(focus, static_cast<QWidget*>(m_page->findChild<CustomDropdown*>("fromClassField")->comboBox()));
    QVERIFY(focus->isVisible());
    QVERIFY(!m_page->table()->hasFocus());
}

// A ticked line is light blue, after "Select All" too; an unticked one stays white.
void TestStudentPromotion::tickedRowsAreTinted()
{
    openPage();
    chooseSource("Class 1", "A");
    load();
    QCOMPARE(listed(), (QStringList{"Bala Rao", "Asha Rao"}));
    QTableView* table = m_page->table();
    // Grabs the table viewport and samples a pixel near the right edge and top of the guardian
    // cell; processEvents first lets any pending repaint happen.
    const auto ground = [table](int row) {
        QApplication::processEvents();
        const QRect cell = table->visualRect(table->model()->index(row, EligibleStudentsModel::GuardianColumn));
        return table->viewport()->grab().toImage().pixelColor(cell.right() - 4, cell.top() + 6);
    };
    // Accepts a band of light blues rather than one exact colour: red 221 to 239, green 237 to
    // 249, blue at least 250.
    const auto tinted = [](const QColor& c) {
        return c.red() > 220 && c.red() < 240 && c.green() > 236 && c.green() < 250 && c.blue() >= 250;
    };
    // Before any tick the cell is plain white.
    QCOMPARE(ground(0), QColor(Qt::white));

    tick("Bala");
    QVERIFY2(tinted(ground(0)), qPrintable(ground(0).name()));
    QCOMPARE(ground(1), QColor(Qt::white));

    m_page->findChild<CustomButton*>("selectAllButton")->click();
    QVERIFY(tinted(ground(0)));
    QVERIFY(tinted(ground(1)));
    m_page->findChild<CustomButton*>("deselectAllButton")->click();
    QCOMPARE(ground(0), QColor(Qt::white));
    QCOMPARE(ground(1), QColor(Qt::white));
}

// The eligible students' table is one Tab stop in the scrolling page: the arrows and the page
// keys move by rows and keep the row in view, never scrolling the page away from it; Space
// ticks the row; Tab leaves at once.
void TestStudentPromotion::tableIsOneTabStopMovedByRows()
{
    openPage();
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    // A small window gives the page a scroll bar, so any page scrolling caused by the table's keys
    // becomes visible.
    m_shell->resizeWindow(800, 600);
    chooseSource("Class 1", "A");
    load();
    QCOMPARE(listed(), (QStringList{"Bala Rao", "Asha Rao"}));
    QTableView* table = m_page->table();
    auto* page = m_page->findChild<QScrollArea*>("promotionScroll");
    // Waits until layout gives the scroll area room to scroll.
    QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
    table->setFocus(Qt::TabFocusReason);
    // Taking focus alone makes the first row current.
    QCOMPARE(table->currentIndex().row(), 0);
    const auto checked = [table](int row) {
        return table->model()->index(row, EligibleStudentsModel::CheckColumn).data(Qt::CheckStateRole).toInt() ==
               Qt::Checked;
    };
    // Maps the current row's rectangle from the table viewport into the scroll area's viewport and
    // requires it to lie wholly inside.
    const auto rowInPage = [&] {
        const QRect line = table->visualRect(table->currentIndex());
        const QRect shown(table->viewport()->mapTo(page->viewport(), line.topLeft()), line.size());
        return page->viewport()->rect().contains(shown);
    };
    QVERIFY(rowInPage());
    const int scrolled = page->verticalScrollBar()->value();
    // On the first row PageUp and Up cannot move, and Right must stay on the row; none of them may
    // scroll the outer page.
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Right}) {
        QTest::keyClick(table, key);
        QCOMPARE(table->currentIndex().row(), 0);
        QCOMPARE(page->verticalScrollBar()->value(), scrolled);
    }
    QTest::keyClick(table, Qt::Key_Space);
    QVERIFY(checked(0));
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_PageDown);
    // Down followed by PageDown stops on the last row instead of leaving the table.
    QCOMPARE(table->currentIndex().row(), 1);
    QVERIFY(rowInPage());
    QTest::keyClick(table, Qt::Key_Space);
    QVERIFY(checked(1));
    // One Tab leaves the table entirely rather than moving between its cells.
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() && !table->isAncestorOf(QApplication::focusWidget()) &&
            QApplication::focusWidget() != table);
}

QTEST_MAIN(TestStudentPromotion)
#include "tst_student_promotion.moc"
