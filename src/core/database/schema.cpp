/*
 * Builds a new file's tables and default rows, and holds the pieces the upgrade steps share with
 * it: the fees_master and school_info statements and the default fee category and type names.
 * create runs each CREATE TABLE and then insertDefaultData, all through the same DatabaseHelper,
 * so the caller's transaction covers the whole build. Every id is INTEGER PRIMARY KEY
 * AUTOINCREMENT, so SQLite keeps a per-table counter in sqlite_sequence and does not hand a
 * deleted row's id out again. Each default row's created_at and updated_at come from the Clock
 * passed in, formatted by iso_time.
 */
#include "core/database/schema.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/utils/iso_time.h"

namespace tessivo::schema {

namespace {

// The columns of each table that holds only a name. Because name is UNIQUE, inserting a name
// already stored violates the constraint, which is why the upgrade's step 6 looks for each default
// name before adding it. The text starts with a space and the parenthesis so it can follow the
// table name directly.
const char* const kNameOnlyColumns =
    " (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL UNIQUE,"
    " created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL)";

// The table name goes in as Latin-1 and unquoted, so it must be a plain identifier: "classes"
// gives "CREATE TABLE classes (id INTEGER PRIMARY KEY AUTOINCREMENT, ...)".
QString nameOnlyTable(const char* table)
{
    return QStringLiteral("CREATE TABLE ") + QLatin1String(table) + QLatin1String(kNameOnlyColumns);
}

// One row per name, in list order, so in a new table the ids run from 1 upward in that order; a
// name already in the table violates the UNIQUE constraint.
void insertNames(DatabaseHelper& db, const Clock& clock, const QString& table, const QStringList& names)
{
    for (const QString& name : names) {
        db.insert(table, {{QStringLiteral("name"), name},
                          {QStringLiteral("created_at"), iso_time::format(clock.now())},
                          {QStringLiteral("updated_at"), iso_time::format(clock.now())}});
    }
}

}  // namespace

// Without uniqueName this is the table step 3 copies older masters into, where names may still
// repeat; step 4 renames the repeats and copies them into a table built with it, as create also
// does. category_amounts holds the text that category_amounts::read parses. The table name is
// joined in unquoted.
QString createFeesMasterSql(const QString& table, bool uniqueName)
{
    return QStringLiteral("CREATE TABLE ") + table +
           QStringLiteral(" (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " name TEXT NOT NULL,"
                          " fees_type_id INTEGER NOT NULL,"
                          " category_amounts TEXT NOT NULL,"
                          " academic_year_id INTEGER NOT NULL,"
                          " created_at TEXT NOT NULL,"
                          " updated_at TEXT NOT NULL,"
                          " FOREIGN KEY (fees_type_id) REFERENCES fees_types (id),"
                          " FOREIGN KEY (academic_year_id) REFERENCES academic_years (id)") +
           (uniqueName ? QStringLiteral(", UNIQUE (name))") : QStringLiteral(")"));
}

// Shared by create and step 5, so a school_info table made either way has the same columns.
QString createSchoolInfoSql()
{
    return QStringLiteral(
        "CREATE TABLE school_info ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " school_name TEXT NOT NULL,"
        " address TEXT,"
        " phone_no TEXT,"
        " email TEXT,"
        " logo_path TEXT,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL)");
}

// Shared by insertDefaultData and step 6, which adds to an older file only the names from this
// list that it lacks; the static list is built on the first call and kept afterwards.
const QStringList& defaultFeeCategoryNames()
{
    static const QStringList names{
        QStringLiteral("January"),        QStringLiteral("February"),    QStringLiteral("March"),
        QStringLiteral("April"),          QStringLiteral("May"),         QStringLiteral("June"),
        QStringLiteral("July"),           QStringLiteral("August"),      QStringLiteral("September"),
        QStringLiteral("October"),        QStringLiteral("November"),    QStringLiteral("December"),
        QStringLiteral("Quarterly Exam"), QStringLiteral("Half Yearly"), QStringLiteral("Annual Exam"),
        QStringLiteral("Miscellaneous")};
    return names;
}

const QStringList& defaultFeeTypeNames()
{
    static const QStringList names{
        QStringLiteral("Tuition Fees"),     QStringLiteral("Admission Fees"),  QStringLiteral("Annual Fees"),
        QStringLiteral("Examination Fees"), QStringLiteral("Development Fees"), QStringLiteral("Library Fees"),
        QStringLiteral("Sports Fees"),      QStringLiteral("Laboratory Fees"), QStringLiteral("Computer Fees"),
        QStringLiteral("Activity Fees"),    QStringLiteral("Miscellaneous Fees")};
    return names;
}

// Uses plain CREATE TABLE without IF NOT EXISTS, so it fails on a file that already has any of
// these tables. A FOREIGN KEY may name a table created later, as student_admissions does classes,
// since SQLite resolves references when rows change, not when a table is made.
void create(DatabaseHelper& db, const Clock& clock)
{
    db.execute(QStringLiteral(
        "CREATE TABLE students ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " first_name TEXT NOT NULL,"
        " last_name TEXT NOT NULL,"
        " gender TEXT NOT NULL,"
        " date_of_birth TEXT NOT NULL,"
        " mobile TEXT,"
        " email TEXT,"
        " guardian_name TEXT NOT NULL,"
        " guardian_mobile TEXT,"
        " address TEXT,"
        " pincode TEXT,"
        " photo_path TEXT,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL)"));
    // A roll number may repeat across classes, sections or years, but not within one class section
    // of one year. is_active marks the admission that the fee queries look up for a student.
    db.execute(QStringLiteral(
        "CREATE TABLE student_admissions ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " student_id INTEGER NOT NULL,"
        " roll_no TEXT NOT NULL,"
        " class_id INTEGER NOT NULL,"
        " section_id INTEGER NOT NULL,"
        " academic_year_id INTEGER NOT NULL,"
        " admission_date TEXT NOT NULL,"
        " is_active INTEGER DEFAULT 1,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL,"
        " FOREIGN KEY (student_id) REFERENCES students (id) ON DELETE CASCADE,"
        " FOREIGN KEY (class_id) REFERENCES classes (id),"
        " FOREIGN KEY (section_id) REFERENCES sections (id),"
        " FOREIGN KEY (academic_year_id) REFERENCES academic_years (id),"
        " UNIQUE (roll_no, class_id, section_id, academic_year_id))"));
    db.execute(QStringLiteral(
        "CREATE TABLE academic_years ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " year_name TEXT NOT NULL UNIQUE,"
        " start_date TEXT NOT NULL,"
        " end_date TEXT NOT NULL,"
        " is_active INTEGER DEFAULT 0,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL)"));
    db.execute(nameOnlyTable("classes"));
    db.execute(nameOnlyTable("sections"));
    db.execute(nameOnlyTable("fees_categories"));
    db.execute(nameOnlyTable("fees_types"));
    db.execute(createFeesMasterSql(QStringLiteral("fees_master"), true));
    // UNIQUE (fees_master_id, class_id) assigns a master to a class at most once; where foreign
    // keys are enforced, deleting a master deletes its assignments too.
    db.execute(QStringLiteral(
        "CREATE TABLE fees_assignments ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " fees_master_id INTEGER NOT NULL,"
        " class_id INTEGER NOT NULL,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL,"
        " FOREIGN KEY (fees_master_id) REFERENCES fees_master (id) ON DELETE CASCADE,"
        " FOREIGN KEY (class_id) REFERENCES classes (id),"
        " UNIQUE (fees_master_id, class_id))"));
    // Each payment keeps its own total, paid, discount, fine and balance amounts with the master
    // and year it was paid against; where foreign keys are enforced, deleting a student deletes
    // their payments.
    db.execute(QStringLiteral(
        "CREATE TABLE fees_collections ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " student_id INTEGER NOT NULL,"
        " fees_master_id INTEGER NOT NULL,"
        " total_amount REAL NOT NULL,"
        " paid_amount REAL NOT NULL,"
        " discount_amount REAL DEFAULT 0,"
        " fine_amount REAL DEFAULT 0,"
        " balance_amount REAL NOT NULL,"
        " payment_date TEXT NOT NULL,"
        " receipt_no TEXT NOT NULL,"
        " academic_year_id INTEGER NOT NULL,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL,"
        " FOREIGN KEY (student_id) REFERENCES students (id) ON DELETE CASCADE,"
        " FOREIGN KEY (fees_master_id) REFERENCES fees_master (id),"
        " FOREIGN KEY (academic_year_id) REFERENCES academic_years (id))"));
    db.execute(QStringLiteral(
        "CREATE TABLE staff ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " staff_id TEXT NOT NULL UNIQUE,"
        " name TEXT NOT NULL,"
        " position TEXT NOT NULL,"
        " email TEXT,"
        " monthly_salary REAL NOT NULL,"
        " photo_path TEXT,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL)"));
    // One payroll row per staff member, month and year; status is 'pending' unless given.
    db.execute(QStringLiteral(
        "CREATE TABLE payroll ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " staff_id INTEGER NOT NULL,"
        " month INTEGER NOT NULL,"
        " year INTEGER NOT NULL,"
        " basic_salary REAL NOT NULL,"
        " allowances REAL DEFAULT 0,"
        " deductions REAL DEFAULT 0,"
        " net_salary REAL NOT NULL,"
        " payment_date TEXT,"
        " status TEXT DEFAULT 'pending',"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL,"
        " FOREIGN KEY (staff_id) REFERENCES staff (id) ON DELETE CASCADE,"
        " UNIQUE (staff_id, month, year))"));
    db.execute(nameOnlyTable("expense_categories"));
    // remarks and edit_log come last, in the order step 8 adds them to older files, so new and
    // upgraded expenses tables list their columns alike.
    db.execute(QStringLiteral(
        "CREATE TABLE expenses ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " title TEXT NOT NULL,"
        " description TEXT,"
        " amount REAL NOT NULL,"
        " category_id INTEGER NOT NULL,"
        " expense_date TEXT NOT NULL,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL,"
        " remarks TEXT,"
        " edit_log TEXT,"
        " FOREIGN KEY (category_id) REFERENCES expense_categories (id))"));
    db.execute(createSchoolInfoSql());

    // Runs last, since it inserts into the tables made above.
    insertDefaultData(db, clock);
}

// Expects empty tables: each insert is plain, so a repeated year_name or name violates its UNIQUE
// constraint.
void insertDefaultData(DatabaseHelper& db, const Clock& clock)
{
    // The one academic year of a new file, marked active; is_active otherwise defaults to 0.
    db.insert(QStringLiteral("academic_years"),
              {{QStringLiteral("year_name"), QStringLiteral("2024-25")},
               {QStringLiteral("start_date"), QStringLiteral("2024-04-01")},
               {QStringLiteral("end_date"), QStringLiteral("2025-03-31")},
               {QStringLiteral("is_active"), 1},
               {QStringLiteral("created_at"), iso_time::format(clock.now())},
               {QStringLiteral("updated_at"), iso_time::format(clock.now())}});
    insertNames(db, clock, QStringLiteral("sections"),
                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                 QStringLiteral("E")});
    insertNames(db, clock, QStringLiteral("classes"),
                {QStringLiteral("Pre-KG"), QStringLiteral("LKG"), QStringLiteral("UKG"),
                 QStringLiteral("Class 1"), QStringLiteral("Class 2"), QStringLiteral("Class 3"),
                 QStringLiteral("Class 4"), QStringLiteral("Class 5"), QStringLiteral("Class 6"),
                 QStringLiteral("Class 7"), QStringLiteral("Class 8"), QStringLiteral("Class 9"),
                 QStringLiteral("Class 10"), QStringLiteral("Class 11"), QStringLiteral("Class 12")});
    insertNames(db, clock, QStringLiteral("fees_categories"), defaultFeeCategoryNames());
    insertNames(db, clock, QStringLiteral("fees_types"), defaultFeeTypeNames());
    insertNames(db, clock, QStringLiteral("expense_categories"),
                {QStringLiteral("Salary"), QStringLiteral("Utilities"), QStringLiteral("Maintenance"),
                 QStringLiteral("Supplies"), QStringLiteral("Transport"), QStringLiteral("Marketing"),
                 QStringLiteral("Equipment"), QStringLiteral("Others")});
}

}  // namespace tessivo::schema
