/*
 * Builds one seeded school file and runs every listed read on a copy of it to record the sound
 * answers. Then, for each number, date or JSON column found in the schema, it writes each form of
 * damage into the first row holding a value, and runs every read again on a fresh copy. Each
 * answer is compared with the sound one at the same index. A failure passes only if its text names
 * the column and does not show the parser's text. A changed answer passes in three cases: under
 * NULL with no console error naming anything else, when it equals the answer of the school without
 * the row for a read that picks rows by the column, or when a neutral read names the column on its
 * console. The handed-on pair and the message handler are globals, set around each pass, that
 * rendering and collecting read.
 */
#include "core/database/database_helper.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/dashboard_provider.h"
#include "shared/providers/expense_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/payroll_provider.h"
#include "shared/providers/school_info_provider.h"
#include "shared/providers/student_provider.h"
#include "core/utils/date_range.h"
#include "support/academic_seed.h"
#include "support/dashboard_seed.h"
#include "support/fixture.h"
#include "support/payroll_seed.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// Every stored value the program reads as a number, a date or JSON is damaged in one row of a
// small school, one at a time and in every form SQLite can hold; every read of every store then
// answers as on the sound school or fails naming what it could not read. A read that skips the row, counts it as 0 or calls it
// "Unknown" gives another answer without failing.
class TestUnreadableValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any data function; the data function opens g_soundPath, so it relies on
    // this having seeded the file first, which QtTest's order gives.
    void initTestCase();
    // One row per damage of each read column, taken from the seeded file's own tables and declared
    // column types, so a new column joins the sweep without a change here.
    void everyReadFailsOrAnswersAsSound_data();
    void everyReadFailsOrAnswersAsSound();
    // Removes the temporary directory with every copied file, then restores the message handler
    // that was in place before.
    void cleanupTestCase();
};

namespace {

// The kinds of stored value the program reads.
enum class Kind { Number, Date, Json };

// A stored value put in place of the sound one, as SQL: what an outside edit can leave in a
// column of each kind. Every form SQLite holds comes once: text that no reader can take, an
// infinity (SQLite reads 1e400 so), a number too large for money, binary data, NULL.
struct Damage {
    // Names the damage in the test row's name, after table.column.
    QString label;
    // Spliced unquoted into an UPDATE as the new value, so a text damage carries its own quotes.
    QString sql;
};

// Compared by text in the test to tell the one damage a nullable column allows from the rest.
const QString kNull = QStringLiteral("NULL");
// A blob literal, added to the damages of every kind.
const QString kBlob = QStringLiteral("X'00ff'");

// The kind's own forms come first, then binary for every kind, then NULL only where the column has
// no NOT NULL constraint; a nullable number column gets six damages, a NOT NULL date column two.
QList<Damage> damagesOf(Kind kind, bool nullable)
{
    QList<Damage> damages;
    switch (kind) {
    case Kind::Number:
        // The comma keeps '1,000' from being taken as a number, so an INTEGER or REAL column
        // stores it as text rather than converting it.
        damages = {{QStringLiteral("text"), QStringLiteral("'1,000'")},
                   {QStringLiteral("infinity"), QStringLiteral("1e400")},
                   {QStringLiteral("minus infinity"), QStringLiteral("-1e400")},
                   {QStringLiteral("too large"), QStringLiteral("1e300")}};
        break;
    case Kind::Date:
        damages = {{QStringLiteral("text"), QStringLiteral("'not a date'")}};
        break;
    case Kind::Json:
        damages = {{QStringLiteral("text"), QStringLiteral("'{broken'")},
                   {QStringLiteral("too large"), QStringLiteral("'{\"1\":1e300}'")}};
        break;
    }
    damages.append({QStringLiteral("binary"), kBlob});
    if (nullable)
        damages.append({QStringLiteral("null"), kNull});
    return damages;
}

// The columns holding JSON; the schema declares them TEXT like any other text.
const QStringList kJsonColumns{QStringLiteral("category_amounts")};

// What the program reads of a column, from its declared type and its name; nothing for text it
// shows as it stands, for keys (a row's key is matched by the statement itself, so a key that
// matches nothing leaves the row unread) and for flags (a flag is set only when it holds 1).
std::optional<Kind> kindOf(const QString& column, const QString& declaredType)
{
    // Checked first: a JSON column is declared TEXT, and would otherwise fall through to nothing.
    if (kJsonColumns.contains(column))
        return Kind::Json;
    // Keys and flags are left out before the type check, which would otherwise take an integer key
    // or flag as a number.
    if (column == QLatin1String("id") || column.endsWith(QLatin1String("_id")) || column.startsWith(QLatin1String("is_")))
        return std::nullopt;
    // A substring match on the declared type, so INTEGER, BIGINT and REAL all count as numbers.
    if (declaredType.contains(QLatin1String("REAL"), Qt::CaseInsensitive) ||
        declaredType.contains(QLatin1String("INT"), Qt::CaseInsensitive))
        return Kind::Number;
    // Only non-numeric columns reach here; a name ending in _at or holding date marks a date, so
    // created_at and payment_date are dates, while a numeric column with such a name stays a
    // number.
    if (column.endsWith(QLatin1String("_at")) || column.contains(QLatin1String("date")))
        return Kind::Date;
    return std::nullopt;
}

// A value as text, lists in sorted order: the statements sort by stored text, which a damaged
// value moves, and the order is not what is asked here.
QString textOf(const QVariant& value);

// Takes the list by value and sorts it, so two answers holding the same items in another order
// give the same text.
QString textOfList(QStringList items)
{
    items.sort();
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Writes each field as key=value through textOf, so nested maps and lists inside a row are
// rendered by the same rules.
QString textOfRow(const Row& row)
{
    QStringList fields;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        fields << it.key() + QLatin1Char('=') + textOf(it.value());
    return QLatin1Char('{') + fields.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// A date or JSON text handed on as stored is not read: it is shown as the sound text it stands
// in for, so that only what was read of it tells.
struct HandedOn {
    // The damaged text as read back from the column after the update.
    QString damaged;
    // The column's sound value, put in its place wherever it appears in rendered text.
    QString sound;
};
// Set only for one damaged row's pass and reset after; while empty, textOf and textOfLines leave
// text as it is.
std::optional<HandedOn> g_handedOn;

QString textOf(const QVariant& value)
{
    // Invalid and null both render as NULL, so a missing field and a null field give the same
    // text.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits tell every double apart, so a change in the last bit of a
        // sum shows in the answer.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        QString text = value.toString();
        // A damaged text copied unread into the answer is put back as the sound text; if the sound
        // value is '2024-06-28T10:00:00.000' and the damage 'not a date', a read that shows 'not a
        // date' as it stands answers as sound.
        if (g_handedOn)
            text.replace(g_handedOn->damaged, g_handedOn->sound);
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    case QMetaType::QDateTime:
        // Dates render in ISO form with milliseconds, so a read that keeps a date differs from
        // sound only when the instant does.
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QVariantMap:
        return textOfRow(value.toMap());
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << textOf(item);
        return textOfList(items);
    }
    default:
        // Other types, integers and booleans among them, fall back to QVariant's own text.
        return value.toString();
    }
}

QString textOfRows(const Rows& rows)
{
    QStringList items;
    for (const Row& row : rows)
        items << textOfRow(row);
    return textOfList(items);
}

// Renders each record through its map as a row, so any record type with toMap() goes through the
// same rules as plain rows.
template <typename Record>
QString textOfRecords(const QList<Record>& records)
{
    QStringList items;
    for (const Record& record : records)
        items << textOfRow(record.toMap().toRow());
    return textOfList(items);
}

// A collection line is a plain struct, so its fields are joined by hand with |; paymentWallMs
// shows - when absent, which keeps it apart from 0.
QString textOfLines(const QList<CollectionLine>& lines)
{
    QStringList items;
    for (const CollectionLine& l : lines) {
        items << QStringList{QString::number(l.id), QString::number(l.studentId), QString::number(l.feesMasterId),
                             QString::number(l.academicYearId), l.studentFirstName, l.studentLastName,
                             l.guardianName, l.className, l.sectionName, l.feesTypeName, l.categoryName,
                             l.receiptNo, l.paymentDate, l.categoryAmounts,
                             l.paymentWallMs ? QString::number(*l.paymentWallMs) : QStringLiteral("-"),
                             QString::number(l.paidAmount, 'g', 17), QString::number(l.discountAmount, 'g', 17),
                             QString::number(l.fineAmount, 'g', 17)}
                     .join(QLatin1Char('|'));
        // The handed-on text is put back over the whole joined line, as textOf does for a single
        // text value.
        if (g_handedOn)
            items.last().replace(g_handedOn->damaged, g_handedOn->sound);
    }
    return textOfList(items);
}

// Each entry goes through the provider's own row form of a due, so the text follows what its
// report shows.
QString textOfDues(const QList<DueEntry>& entries)
{
    QStringList items;
    for (const DueEntry& entry : entries)
        items << textOfRow(FeesProvider::dueFeesRow(entry));
    return textOfList(items);
}


// One read's answer: its value as text, or its failure; and the console lines it wrote.
struct Answer {
    // Set when the read returned a failure; error then holds its text and value stays empty.
    bool failed = false;
    QString error;
    QString value;
    // Warnings logged during the read; answersOf fills this in after the read, the answer forms
    // leave it empty.
    QStringList console;
    // Answered by a form that has no failure of its own: an empty answer after its console line.
    bool neutral = false;
};

// Turns a Result into an answer: its error on failure, else the value rendered by the given
// function.
template <typename T, typename Text>
Answer answerOf(const Result<T>& result, Text&& text)
{
    if (!result)
        return {true, result.error(), {}, {}};
    return {false, {}, text(result.value()), {}};
}

// A load's answer: what the store holds after it.
Answer answerOfLoad(const Result<void>& loaded, const QString& held)
{
    // On a failed load nothing held is rendered, so whatever a failed load leaves in the store has
    // no bearing on the answer.
    if (!loaded)
        return {true, loaded.error(), {}, {}};
    return {false, {}, held, {}};
}

Answer answerOfValue(const QString& value)
{
    return {false, {}, value, {}};
}

// Marks the answer neutral, so a changed value can still pass when the console names the column.
Answer answerOfNeutral(const QString& value)
{
    return {false, {}, value, {}, true};
}

// A check that did not fail answers with its answer as a number, so two checks agree only when
// their answers match.
Answer answerOfUse(const UseCheck& check)
{
    if (check == UseCheck::Failed)
        return {true, check.error(), {}, {}};
    return answerOfValue(QString::number(int(check.answer())));
}

// The console lines of the read under way.
QStringList* g_console = nullptr;
// Kept so that messages outside a read, and the handler restored on cleanup, go back to it.
QtMessageHandler g_previousHandler = nullptr;

// While a read runs, warnings are collected and every other message is dropped; with no read under
// way, each message goes on to the previous handler.
void collectConsole(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_console && type == QtWarningMsg) {
        g_console->append(message);
        return;
    }
    if (g_console)
        return;
    // The faults logged by qInfo at the end of a test run with no read under way, so they reach
    // the previous handler and the test log.
    g_previousHandler(type, context, message);
}

// The stores of one school's file, each fresh.
struct School {
    // Declared before the providers, which take db and clock in their initializers; members are
    // built in declaration order, so moving these below would hand the providers unbuilt objects.
    FixedClock clock;
    DatabaseHelper db;
    AcademicProvider academic{db, clock};
    StudentProvider students{db, clock};
    ExpenseProvider expenses{db, clock};
    PayrollProvider payroll{db, clock};
    SchoolInfoProvider schoolInfo{db, clock};
    FeesProvider fees{db, clock};
    // As the program wires it: a failure throws, for the console line.
    DashboardProvider dashboard{db, clock,
                                [this](std::optional<qint64> year) { return Result<double>::ok(readDueFeesTotal(db, year)); }};

    // Every provider shares the one helper built on path, so every read of a pass sees the same
    // file and whatever earlier reads left in the stores.
    explicit School(const QString& path) : db(path, &clock) {}
};

// The seeded school's ids the reads ask about.
struct Ids {
    // Zero until initTestCase fills them from the seeded school; every row then asks about the
    // same ids.
    qint64 yearA = 0;
    qint64 classId = 0;
    qint64 sectionId = 0;
    qint64 categoryId = 0;
    qint64 masterA = 0;
    qint64 studentA = 0;
    qint64 feesTypeId = 0;
    qint64 expenseCategoryId = 0;
};

// A read to run on a school, with its name used in fault messages.
struct Read {
    QString name;
    // Runs on the school shared by all reads of one pass, in the order of the list.
    std::function<Answer(School&, const Ids&)> run;
    // Stored columns ("table.column") by whose text the read's own statement picks its rows: a
    // value outside its range leaves the row out, as if it were not stored.
    QStringList pickedBy;
};

// The day the daily collection asks about, inside June 2024, the month the other collection reads
// ask for.
const QDate kDay(2024, 6, 10);
// The column most collection reads pick rows by, in the table.column form pickedBy holds.
const QString kPaymentDate = QStringLiteral("fees_collections.payment_date");

// June 2024 in year A, the query the collection lines, pages and report share.
CollectionListQuery monthQuery(const Ids& ids)
{
    CollectionListQuery query;
    query.range = date_range::month(2024, 6);
    query.academicYearId = ids.yearA;
    return query;
}

// dashboardFigure takes the part at the figure's value as index, so the n-th figure here must be
// the one whose value is n.
QString dashboardText(const DashboardProvider& dashboard)
{
    QStringList figures{QString::number(dashboard.totalStudents()),
                        QString::number(dashboard.totalStaff()),
                        QString::number(dashboard.feesCollection(), 'g', 17),
                        QString::number(dashboard.pendingFees(), 'g', 17),
                        QString::number(dashboard.monthlyRevenue(), 'g', 17),
                        QString::number(dashboard.totalExpenses(), 'g', 17),
                        QString::number(dashboard.totalClasses()),
                        dashboard.academicYearName()};
    return figures.join(QLatin1Char('|'));
}

// One dashboard figure, as its card shows it: the figure or its failure.
Read dashboardFigure(const QString& name, DashboardProvider::Figure figure, QStringList pickedBy = {})
{
    // Loads the dashboard for year A each time, then answers with this figure's own failure if it
    // has one, else its text alone, so a failure of another figure does not touch this card.
    return {QStringLiteral("dashboard ") + name,
            [figure](School& s, const Ids& ids) {
                s.dashboard.loadDashboardData(ids.yearA);
                const Result<void>& read = s.dashboard.readOf(figure);
                if (!read)
                    return Answer{true, read.error(), {}, {}};
                return answerOfValue(dashboardText(s.dashboard).section(QLatin1Char('|'), int(figure), int(figure)));
            },
            std::move(pickedBy)};
}

// Built once and kept static, so every pass indexes the same list and a position names the same
// read in the sound and the damaged runs.
const QList<Read>& reads()
{
    using Figure = DashboardProvider::Figure;
    static const QList<Read> all{
        {QStringLiteral("academic years"),
         [](School& s, const Ids&) {
             // The active year is rendered after the list, so damage that changes which year is
             // active shows even when the list reads the same.
             const Result<void> loaded = s.academic.tryLoadAcademicYears();
             return answerOfLoad(loaded, textOfRecords(s.academic.academicYears()) +
                                             (s.academic.activeAcademicYear()
                                                  ? textOfRow(s.academic.activeAcademicYear()->toMap().toRow())
                                                  : QStringLiteral("none active")));
         }},
        {QStringLiteral("classes"),
         [](School& s, const Ids&) { return answerOfLoad(s.academic.tryLoadClasses(), textOfRecords(s.academic.classes())); }},
        {QStringLiteral("sections"),
         [](School& s, const Ids&) {
             return answerOfLoad(s.academic.tryLoadSections(), textOfRecords(s.academic.sections()));
         }},
        {QStringLiteral("academic year use"),
         [](School& s, const Ids& ids) { return answerOfUse(s.academic.checkAcademicYearUse(ids.yearA)); }},
        {QStringLiteral("class use"),
         [](School& s, const Ids& ids) { return answerOfUse(s.academic.checkClassUse(ids.classId)); }},
        {QStringLiteral("section use"),
         [](School& s, const Ids& ids) { return answerOfUse(s.academic.checkSectionUse(ids.sectionId)); }},
        {QStringLiteral("students"),
         [](School& s, const Ids&) { return answerOfLoad(s.students.tryLoadStudents(), textOfRecords(s.students.students())); }},
        {QStringLiteral("admissions"),
         [](School& s, const Ids&) {
             // No failure is taken from this load, so the answer is neutral and only its console
             // line can tell of a damaged value.
             s.students.loadAdmissions();
             return answerOfNeutral(textOfRecords(s.students.admissions()));
         }},
        {QStringLiteral("students with admissions"),
         [](School& s, const Ids&) { return answerOf(s.students.readStudentsWithAdmissionDetails(), textOfRows); }},
        {QStringLiteral("students with admissions of a year"),
         [](School& s, const Ids& ids) {
             return answerOf(s.students.readStudentsWithAdmissionDetails(ids.yearA), textOfRows);
         }},
        {QStringLiteral("expense categories"),
         [](School& s, const Ids&) {
             return answerOfLoad(s.expenses.tryLoadExpenseCategories(), textOfRecords(s.expenses.expenseCategories()));
         }},
        {QStringLiteral("expenses"),
         [](School& s, const Ids&) {
             const Result<void> loaded = s.expenses.tryLoadExpenses();
             // The total is added after the records, so a damaged amount that the total leaves out
             // shows even where the records match.
             return answerOfLoad(loaded, textOfRecords(s.expenses.expenses()) +
                                             QString::number(s.expenses.totalExpenses(), 'g', 17));
         }},
        {QStringLiteral("expenses with categories"),
         [](School& s, const Ids&) { return answerOfNeutral(textOfRows(s.expenses.getExpensesWithCategoryDetails())); }},
        {QStringLiteral("expense category use"),
         [](School& s, const Ids& ids) {
             return answerOfUse(s.expenses.checkCategoryUsedInExpenses(ids.expenseCategoryId));
         }},
        {QStringLiteral("staff"),
         [](School& s, const Ids&) { return answerOfLoad(s.payroll.tryLoadStaff(), textOfRecords(s.payroll.staffMembers())); }},
        {QStringLiteral("next staff id"), [](School& s, const Ids&) { return answerOfNeutral(s.payroll.generateStaffId()); }},
        {QStringLiteral("payroll of a month"),
         [](School& s, const Ids&) { return answerOf(s.payroll.readPayrollWithStaffDetails(6, 2024), textOfRows); },
         {QStringLiteral("payroll.month"), QStringLiteral("payroll.year")}},
        {QStringLiteral("school information"),
         [](School& s, const Ids&) {
             const Result<void> loaded = s.schoolInfo.tryLoadSchoolInfo();
             return answerOfLoad(loaded, s.schoolInfo.schoolInfo() ? textOfRow(s.schoolInfo.schoolInfo()->toMap().toRow())
                                                                   : QStringLiteral("none"));
         }},
        {QStringLiteral("fee categories"),
         [](School& s, const Ids&) {
             return answerOfLoad(s.fees.tryLoadFeesCategories(), textOfRecords(s.fees.feesCategories()));
         }},
        {QStringLiteral("fee types"),
         [](School& s, const Ids&) { return answerOfLoad(s.fees.tryLoadFeesTypes(), textOfRecords(s.fees.feesTypes())); }},
        {QStringLiteral("fee masters"),
         [](School& s, const Ids& ids) {
             const Result<void> loaded = s.fees.tryLoadFeesMasters(ids.yearA);
             // A load can succeed while some masters are unreadable; those are taken as the
             // failure, so their text must name the column.
             if (loaded && !s.fees.unreadableMasters().isEmpty())
                 return Answer{true, s.fees.unreadableMasters().join(QLatin1Char('\n')), {}, {}};
             return answerOfLoad(loaded, textOfRecords(s.fees.feesMasters()));
         }},
        {QStringLiteral("payments"),
         [](School& s, const Ids&) {
             s.fees.loadFeesCollections();
             return answerOfNeutral(textOfRecords(s.fees.feesCollections()));
         }},
        {QStringLiteral("fee category use"),
         [](School& s, const Ids& ids) { return answerOfUse(s.fees.checkFeesCategoryUsed(ids.categoryId)); }},
        {QStringLiteral("fee type use"),
         [](School& s, const Ids& ids) { return answerOfUse(s.fees.checkFeesTypeUsed(ids.feesTypeId)); }},
        {QStringLiteral("fee master use"),
         [](School& s, const Ids& ids) { return answerOfUse(s.fees.checkFeesMasterUsed(ids.masterA)); }},
        {QStringLiteral("assigned class ids"),
         [](School& s, const Ids& ids) {
             return answerOf(s.fees.readAssignedClassIds(ids.masterA), [](const QList<qint64>& classIds) {
                 QStringList items;
                 for (qint64 id : classIds)
                     items << QString::number(id);
                 return textOfList(items);
             });
         }},
        {QStringLiteral("assigned class names"),
         [](School& s, const Ids& ids) {
             return answerOf(s.fees.readAssignedClassNames(ids.masterA), [](const QStringList& names) { return textOfList(names); });
         }},
        {QStringLiteral("student fee details"),
         [](School& s, const Ids& ids) {
             s.fees.loadFeesCategories();
             return answerOf(s.fees.readStudentFeesDetails(ids.studentA, ids.yearA), textOfRows);
         }},
        {QStringLiteral("student dues"),
         [](School& s, const Ids& ids) {
             // Loads fee categories into the store, then gathers the dues that could not be read;
             // a successful read with any of them counts as a failure, its text joined from
             // theirs.
             s.fees.loadFeesCategories();
             QStringList unreadable;
             const Result<QList<StudentFeeDue>> dues = s.fees.readStudentDues(ids.studentA, ids.yearA, &unreadable);
             if (dues && !unreadable.isEmpty())
                 return Answer{true, unreadable.join(QLatin1Char('\n')), {}, {}};
             return answerOf(dues, [](const QList<StudentFeeDue>& list) {
                 QStringList items;
                 for (const StudentFeeDue& due : list)
                     items << textOfRow(due.toRow());
                 return textOfList(items);
             });
         }},
        {QStringLiteral("next receipt number"),
         [](School& s, const Ids&) { return answerOf(s.fees.readNextReceiptNumber(), [](const QString& t) { return t; }); }},
        {QStringLiteral("payment history"),
         [](School& s, const Ids& ids) {
             return answerOfNeutral(
                 textOfRows(s.fees.getCategoryPaymentHistory(ids.studentA, ids.masterA, ids.categoryId, ids.yearA)));
         }},
        {QStringLiteral("student paid for the current class"),
         [](School& s, const Ids& ids) {
             // The flag renders as 0 or 1.
             return answerOf(s.fees.readStudentCollectedFeesForCurrentClass(ids.studentA),
                             [](bool paid) { return QString::number(paid); });
         }},
        {QStringLiteral("payments with details"),
         [](School& s, const Ids&) { return answerOfNeutral(textOfRows(s.fees.getFeesCollectionsWithDetails())); }},
        {QStringLiteral("payments of a receipt"),
         [](School& s, const Ids& ids) {
             return answerOfNeutral(textOfRows(s.fees.getPaymentsOfReceipt(QStringLiteral("RCP001"), ids.studentA)));
         }},
        {QStringLiteral("fee assignments"),
         [](School& s, const Ids&) { return answerOfNeutral(textOfRows(s.fees.getAllFeesAssignments())); }},
        {QStringLiteral("due fees report"),
         [](School& s, const Ids& ids) { return answerOf(s.fees.readDueFeesReport(ids.yearA), textOfRows); }},
        {QStringLiteral("due fees report of every year"),
         [](School& s, const Ids&) { return answerOf(s.fees.readDueReportEntries(std::nullopt), textOfDues); }},
        {QStringLiteral("daily collection"),
         [](School& s, const Ids& ids) {
             // For 10 June 2024 in year A, with the other filters left open.
             return answerOf(s.fees.readDailyFeesCollection(ids.yearA, std::nullopt, kDay, std::nullopt), textOfRows);
         },
         {kPaymentDate}},
        {QStringLiteral("monthly collection"),
         [](School& s, const Ids& ids) {
             return answerOf(s.fees.readMonthlyFeesCollection(ids.yearA, std::nullopt, std::nullopt, std::nullopt, 6, 2024),
                             textOfRows);
         },
         {kPaymentDate}},
        {QStringLiteral("collection lines"),
         [](School& s, const Ids& ids) { return answerOf(s.fees.readCollectionLines(monthQuery(ids)), textOfLines); },
         {kPaymentDate}},
        {QStringLiteral("collection line pages"),
         [](School& s, const Ids& ids) {
             // Reads the pages first and fails with their error; then one page from 0 sized by
             // what the pages report is read through the paged path.
             const Result<CollectionLinePages> pages = s.fees.readCollectionLinePages(monthQuery(ids));
             if (!pages)
                 return Answer{true, pages.error(), {}, {}};
             return answerOf(s.fees.readCollectionLinePage(pages.value(), 0, pages->size()), textOfLines);
         },
         {kPaymentDate}},
        {QStringLiteral("collection report"),
         [](School& s, const Ids& ids) {
             // Lines and summary are rendered together, so damage that reaches only the summary
             // still shows.
             return answerOf(s.fees.readCollectionReport(monthQuery(ids)), [](const CollectionReport& report) {
                 return textOfLines(report.lines) + textOfRow(report.summary);
             });
         },
         {kPaymentDate}},
        {QStringLiteral("monthly collection summary"),
         [](School& s, const Ids&) { return answerOf(s.fees.readMonthlyCollectionSummary(6, 2024), textOfRow); },
         {kPaymentDate}},
        dashboardFigure(QStringLiteral("students"), Figure::TotalStudents),
        dashboardFigure(QStringLiteral("staff"), Figure::TotalStaff),
        dashboardFigure(QStringLiteral("fees collection"), Figure::FeesCollection, {kPaymentDate}),
        dashboardFigure(QStringLiteral("pending fees"), Figure::PendingFees),
        dashboardFigure(QStringLiteral("monthly revenue"), Figure::MonthlyRevenue, {kPaymentDate}),
        dashboardFigure(QStringLiteral("expenses"), Figure::TotalExpenses, {QStringLiteral("expenses.expense_date")}),
        dashboardFigure(QStringLiteral("classes"), Figure::TotalClasses),
        dashboardFigure(QStringLiteral("academic year"), Figure::AcademicYearName),
    };
    return all;
}

// Opens one School on the file and runs every read in list order on it; reads share the stores, so
// a read can see what an earlier load left there.
QList<Answer> answersOf(const QString& path, const Ids& ids)
{
    School school(path);
    QList<Answer> answers;
    for (const Read& read : reads()) {
        QStringList console;
        // Points at this read's list only while it runs, so warnings before or after go to the
        // previous handler.
        g_console = &console;
        Answer answer = read.run(school, ids);
        g_console = nullptr;
        answer.console = console;
        answers.append(answer);
    }
    return answers;
}

// Whether a text names the column, as it stands or in words ("created at").
bool namesColumn(const QString& text, const QString& column)
{
    // Matches the column name or its spaced form, ignoring case: payment_date matches Payment date
    // as well as payment_date.
    QString words = column;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text.contains(column, Qt::CaseInsensitive) || text.contains(words, Qt::CaseInsensitive);
}

// Owns every copied file; deleted in cleanup.
QTemporaryDir* g_dir = nullptr;
// The seeded file; each pass works on a copy, so it stays sound across rows.
QString g_soundPath;
Ids g_ids;
// Answers of the sound school, by read index.
QList<Answer> g_soundAnswers;

// A fresh copy of the sound school's file.
QString copyOfSchool(const QString& name)
{
    // A fixed name per use, so each row replaces the last row's copy; the old file is removed
    // first since QFile::copy does not overwrite.
    const QString path = g_dir->filePath(name + QStringLiteral(".db"));
    QFile::remove(path);
    // Stops the whole run, as no row can go on without its copy.
    if (!QFile::copy(g_soundPath, path))
        qFatal("cannot copy the seeded school");
    return path;
}

}  // namespace

void TestUnreadableValues::initTestCase()
{
    // Installed before any read, so the sound pass's warnings are collected too.
    g_previousHandler = qInstallMessageHandler(collectConsole);
    g_dir = new QTemporaryDir;
    QVERIFY(g_dir->isValid());
    g_soundPath = g_dir->filePath(QStringLiteral("sound.db"));
    {
        FixedClock clock;
        // Scoped so the helper is gone before the file is copied.
        DatabaseHelper db(g_soundPath, &clock);
        db.open();
        const seed::TwoYearSchool school = seed::twoYearSchool(db);
        g_ids.yearA = school.yearA;
        g_ids.classId = school.classId;
        g_ids.categoryId = school.categoryId;
        g_ids.masterA = school.masterA;
        // The section, student and expense category are found by query, the lowest that appear in
        // admissions, payments and expenses, so each use check and per-student read asks about one
        // that has rows.
        g_ids.sectionId = scalar(db, QStringLiteral("SELECT MIN(section_id) FROM student_admissions")).toLongLong();
        g_ids.studentA = scalar(db, QStringLiteral("SELECT MIN(student_id) FROM fees_collections")).toLongLong();
        g_ids.feesTypeId = scalar(db, QStringLiteral("SELECT fees_type_id FROM fees_master WHERE id = ?"), {school.masterA})
                               .toLongLong();
        g_ids.expenseCategoryId = scalar(db, QStringLiteral("SELECT MIN(category_id) FROM expenses")).toLongLong();
        // Every column the sweep damages holds a value in some row: a paid payroll, a profile.
        seed::payroll(db, scalar(db, QStringLiteral("SELECT MIN(id) FROM staff")).toLongLong(), 6, 2024,
                      {{QStringLiteral("payment_date"), QStringLiteral("2024-06-28T10:00:00.000")},
                       {QStringLiteral("status"), QStringLiteral("paid")}});
        db.insert(QStringLiteral("school_info"), {{QStringLiteral("school_name"), QStringLiteral("Green Valley")},
                                                  {QStringLiteral("created_at"), seed::kStamp},
                                                  {QStringLiteral("updated_at"), seed::kStamp}});
    }
    // The sound answers come from a copy read like every damaged one, so both pass through the
    // same steps.
    g_soundAnswers = answersOf(copyOfSchool(QStringLiteral("sound-read")), g_ids);
    // A sound read must neither fail nor warn; otherwise every row would compare against a broken
    // answer.
    for (qsizetype at = 0; at < reads().size(); ++at) {
        const Answer& answer = g_soundAnswers.at(at);
        QVERIFY2(!answer.failed && answer.console.isEmpty(),
                 qPrintable(reads().at(at).name + QStringLiteral(" fails on the sound school: ") + answer.error +
                            answer.console.join(QLatin1Char('\n'))));
    }
}

void TestUnreadableValues::cleanupTestCase()
{
    delete g_dir;
    g_dir = nullptr;
    // Restored last, once no read is left to collect.
    qInstallMessageHandler(g_previousHandler);
}

void TestUnreadableValues::everyReadFailsOrAnswersAsSound_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("damaged");  // SQL

    FixedClock clock;
    DatabaseHelper db(g_soundPath, &clock);
    // Lists user tables by name, leaving out SQLite's internal ones, so the rows come in a stable
    // order.
    const Rows tables = db.rawQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const Row& table : tables) {
        const QString name = table.value(QStringLiteral("name")).toString();
        const Rows columns = db.rawQuery(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?)"), {name});
        for (const Row& column : columns) {
            const QString columnName = column.value(QStringLiteral("name")).toString();
            const auto kind = kindOf(columnName, column.value(QStringLiteral("type")).toString());
            if (!kind)
                continue;
            // A column without NOT NULL also takes the NULL damage.
            const bool nullable = column.value(QStringLiteral("notnull")).toLongLong() == 0;
            for (const Damage& damage : damagesOf(*kind, nullable)) {
                // Rows are named as in fees_collections.payment_date text: table, column, then the
                // damage.
                QTest::newRow(qPrintable(name + QLatin1Char('.') + columnName + QLatin1Char(' ') + damage.label))
                    << name << columnName << damage.sql;
            }
        }
    }
}

void TestUnreadableValues::everyReadFailsOrAnswersAsSound()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, damaged);

    // The first row that holds a value in the column; the text of an unread column may stand as it is.
    const QString path = copyOfSchool(QStringLiteral("damaged"));
    QVariant rowId;
    QVariant soundValue;
    {
        FixedClock clock;
        DatabaseHelper db(path, &clock);
        // The first row by rowid that holds a value; a row already NULL there would make the NULL
        // damage no change.
        const Rows first = db.rawQuery(QStringLiteral("SELECT rowid AS r, %1 AS v FROM %2 WHERE %1 IS NOT NULL ORDER BY rowid LIMIT 1")
                                           .arg(column, table));
        QVERIFY2(!first.isEmpty(), "the seeded school holds no value in this column");
        rowId = first.first().value(QStringLiteral("r"));
        soundValue = first.first().value(QStringLiteral("v"));
        // The damage is spliced as SQL, not bound, so SQLite stores it in the form the literal
        // gives: a real for 1e400, a blob for the blob literal, text for a quoted one.
        db.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE rowid = ?").arg(table, column, damaged), {rowId});
        // A date or JSON text handed on as stored stands for the sound text; a number is always read.
        const Row stored = db.rawQuery(QStringLiteral("SELECT %1 AS v FROM %2 WHERE rowid = ?").arg(column, table), {rowId})
                               .first();
        const QVariant value = stored.value(QStringLiteral("v"));
        // Cleared first so the last row's pair does not carry over.
        g_handedOn.reset();
        // Only a sound text replaced by text or a blob is handed on; a sound number leaves it
        // unset, so a number read back shows as it is.
        if (soundValue.typeId() == QMetaType::QString &&
            (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray))
            g_handedOn = HandedOn{value.toString(), soundValue.toString()};
    }
    // Answers on the damaged copy use the same ids and come in the same order as the sound ones.
    const QList<Answer> answers = answersOf(path, g_ids);
    // NULL is a value the column allows: each read answers by the record's own rule for it (a
    // payroll not paid, no discount), which this school's answers cannot tell, or fails naming
    // the column; none fails or writes its console line naming anything else.
    const bool allowed = damaged == kNull;

    // A read that picks its rows by this column answers as if the row were not stored.
    const QString picked = table + QLatin1Char('.') + column;
    // Filled on first need and kept for the row, as it costs another copy and a full pass of
    // reads.
    std::optional<QList<Answer>> withoutTheRow;
    const auto answersWithoutTheRow = [&]() -> const QList<Answer>& {
        if (!withoutTheRow) {
            // Another file name, so the damaged copy stays as it is.
            const QString removedPath = copyOfSchool(QStringLiteral("removed"));
            {
                FixedClock clock;
                DatabaseHelper db(removedPath, &clock);
                // Deletes the row by its rowid; on this fresh copy that row holds the sound value.
                db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {rowId});
            }
            withoutTheRow = answersOf(removedPath, g_ids);
        }
        return *withoutTheRow;
    };

    QStringList faults;
    for (qsizetype at = 0; at < reads().size(); ++at) {
        const Read& read = reads().at(at);
        const Answer& answer = answers.at(at);
        // A failure passes when its text names the column, plainly or in words, and does not show
        // the JSON parser's message.
        if (answer.failed) {
            if (!namesColumn(answer.error, column))
                faults << read.name + QStringLiteral(" fails without naming ") + column + QStringLiteral(": ") + answer.error;
            else if (answer.error.contains(QLatin1String("json.exception")))
                faults << read.name + QStringLiteral(" shows the parser's text: ") + answer.error;
            continue;
        }
        // An answer equal to the sound one passes, whatever its console shows.
        if (answer.value == g_soundAnswers.at(at).value)
            continue;
        // Under NULL a changed answer may be the record's own rule, so only an error line naming
        // something else is a fault.
        if (allowed) {
            const bool otherConsole = std::any_of(answer.console.cbegin(), answer.console.cend(), [&](const QString& line) {
                return line.startsWith(QLatin1String("Error ")) && !namesColumn(line, column);
            });
            if (otherConsole)
                faults << read.name + QStringLiteral(" writes an error without naming ") + column + QStringLiteral(": ") +
                              answer.console.join(QLatin1Char('\n'));
            continue;
        }
        // For a read picking rows by this column, an answer equal to that of the school without
        // the row passes; the reads without the row run only when such a read gets here.
        if (read.pickedBy.contains(picked) && !answersWithoutTheRow().at(at).failed &&
            answer.value == answersWithoutTheRow().at(at).value)
            continue;
        // The neutral forms answer an empty value after their console line.
        const bool namedOnConsole = std::any_of(answer.console.cbegin(), answer.console.cend(), [&](const QString& line) {
            return line.startsWith(QLatin1String("Error ")) && namesColumn(line, column);
        });
        if (answer.neutral && namedOnConsole)
            continue;
        // Any other changed answer is a fault, quoting both answers.
        faults << read.name + QStringLiteral(" answers ") + answer.value + QStringLiteral(" where the sound school gives ") +
                      g_soundAnswers.at(at).value;
    }
    // Reset here as well, so nothing rendered after this row is rewritten.
    g_handedOn.reset();
    // The reads by name in the failure, which QtTest cuts short; the answers on the lines before it.
    QStringList faulty;
    // Each fault goes to the log whole, then is cut back to the read's name at the first of the
    // four verbs; each read adds at most one fault, so it is named once.
    for (const QString& fault : std::as_const(faults)) {
        qInfo().noquote() << fault;
        faulty << fault.section(QStringLiteral(" answers "), 0, 0)
                      .section(QStringLiteral(" fails "), 0, 0)
                      .section(QStringLiteral(" shows "), 0, 0)
                      .section(QStringLiteral(" writes "), 0, 0);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faulty.join(QStringLiteral(", "))));
}

// Builds main without a GUI application.
QTEST_GUILESS_MAIN(TestUnreadableValues)

#include "tst_unreadable_values.moc"
