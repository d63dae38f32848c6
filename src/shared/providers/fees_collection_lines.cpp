#include "shared/providers/fees_collection_lines.h"

#include "core/database/database_helper.h"
#include "core/utils/wall_time.h"
#include "shared/providers/fees_collection_summary.h"
#include "shared/providers/fees_query_parts.h"

#include <QHash>

#include <algorithm>
#include <string>
#include <vector>

namespace tessivo {

namespace {

QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

const char* const kCollectionListOrderSql = " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC";

}  // namespace

const char* const kPaymentListFromSql =
    " FROM fees_collections AS fc"
    " JOIN students AS s ON fc.student_id = s.id"
    " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
    " JOIN classes AS c ON sa.class_id = c.id"
    " JOIN sections AS sec ON sa.section_id = sec.id"
    " JOIN fees_master AS fm ON fc.fees_master_id = fm.id"
    " JOIN fees_types AS ft ON fm.fees_type_id = ft.id";

Rows readCollectionList(DatabaseHelper& db, const CollectionListQuery& query)
{
    QVariantList args;
    const QString where =
        ListConditions(query).where({ListedTable::Payment, ListedTable::Master, ListedTable::Admission}, args);
    const QString statement =
        sql("SELECT fc.*, s.first_name AS student_first_name, s.last_name AS student_last_name,"
            " s.id AS student_id, c.name AS class_name, sec.name AS section_name, ft.name AS fees_type_name,"
            " fm.category_amounts") +
        (query.withPaymentDay ? sql(", DATE(fc.payment_date) AS payment_day") : QString()) +
        sql(kPaymentListFromSql) + where + sql(kCollectionListOrderSql);
    return db.rawQuery(statement, args);
}

namespace {

// A payment's fee master as its lines show it.
struct ListedMaster {
    QString feesTypeName;
    QString categoryAmounts;
};

// One active admission of a payment's student; a student may hold more than one, and each
// gives a line, as the joined statement does.
struct ListedAdmission {
    qint64 classId = 0;
    qint64 sectionId = 0;
    QString firstName;
    QString lastName;
    QString guardianName;
    QString className;
    QString sectionName;
};

// The fee masters and the active admissions a collection list joins its payments with, read
// apart with their own conditions: the joined statement costs more than a month of a large
// school allows. Each admission list's names are shared per id.
struct ListedSources {
    QHash<qint64, ListedMaster> masters;
    QHash<qint64, QList<ListedAdmission>> admissions;  // a student's by class and section
};

ListedSources readListedSources(DatabaseHelper& db, const CollectionListQuery& query)
{
    const ListConditions conditions(query);
    ListedSources sources;
    {
        QVariantList args;
        SharedNames typeNames;
        db.forEachRow(sql("SELECT fm.id, fm.fees_type_id, ft.name, fm.category_amounts"
                          " FROM fees_master AS fm JOIN fees_types AS ft ON fm.fees_type_id = ft.id") +
                          conditions.where({ListedTable::Master}, args),
                      args, [&](const RowCursor& row) {
                          sources.masters.insert(row.integer(0), {typeNames.of(row, 1), row.text(3)});
                      });
    }

    QVariantList args;
    SharedNames classNames;
    SharedNames sectionNames;
    // Unsorted: the rare student with two active admissions has them put in order below.
    db.forEachRow(sql("SELECT s.id, s.first_name, s.last_name, s.guardian_name, sa.class_id, c.name,"
                      " sa.section_id, sec.name FROM students AS s"
                      " JOIN student_admissions AS sa ON s.id = sa.student_id AND sa.is_active = 1"
                      " JOIN classes AS c ON sa.class_id = c.id"
                      " JOIN sections AS sec ON sa.section_id = sec.id") +
                      conditions.where({ListedTable::Admission}, args),
                  args, [&](const RowCursor& row) {
                      QList<ListedAdmission>& ofStudent = sources.admissions[row.integer(0)];
                      ListedAdmission admission;
                      if (ofStudent.isEmpty()) {
                          admission.firstName = row.text(1);
                          admission.lastName = row.text(2);
                          admission.guardianName = row.text(3);
                      } else {
                          admission.firstName = ofStudent.first().firstName;
                          admission.lastName = ofStudent.first().lastName;
                          admission.guardianName = ofStudent.first().guardianName;
                      }
                      admission.classId = row.integer(4);
                      admission.className = classNames.of(row, 4);
                      admission.sectionId = row.integer(6);
                      admission.sectionName = sectionNames.of(row, 6);
                      ofStudent.append(std::move(admission));
                  });
    for (QList<ListedAdmission>& ofStudent : sources.admissions) {
        if (ofStudent.size() > 1) {
            std::stable_sort(ofStudent.begin(), ofStudent.end(), [](const ListedAdmission& a, const ListedAdmission& b) {
                return a.classId != b.classId ? a.classId < b.classId : a.sectionId < b.sectionId;
            });
        }
    }
    return sources;
}

// The conditions of a list's payments on fees_collections alone (fc); the masters and
// admissions decide the rest.
QString paymentWhere(const CollectionListQuery& query, QVariantList& args)
{
    // A class's payments are found through its students' index rather than by reading every
    // payment of the year (or of every year) and dropping the other classes': within a year by
    // (student, year) pairs. The admissions still decide which payments are lines. A range
    // without a year is left to the date index, which narrows it better.
    const QString classStudents =
        sql(" FROM student_admissions AS sa WHERE sa.is_active = 1 AND sa.class_id = ?)");
    if (query.classId && query.paymentYearId) {
        CollectionListQuery ofPayments = query;
        ofPayments.paymentYearId.reset();  // the pairs hold it
        QString where = ListConditions(ofPayments).where({ListedTable::Payment}, args) +
                        sql(" AND (fc.student_id, fc.academic_year_id) IN (SELECT sa.student_id, ?") + classStudents;
        args << *query.paymentYearId << *query.classId;
        return where;
    }
    QString where = ListConditions(query).where({ListedTable::Payment}, args);
    if (query.classId && !query.range.from && !query.range.until) {
        where += sql(" AND fc.student_id IN (SELECT sa.student_id") + classStudents;
        args << *query.classId;
    }
    return where;
}

void setAdmission(CollectionLine& line, const ListedAdmission& admission)
{
    line.studentFirstName = admission.firstName;
    line.studentLastName = admission.lastName;
    line.guardianName = admission.guardianName;
    line.className = admission.className;
    line.sectionName = admission.sectionName;
}

void setMaster(CollectionLine& line, const ListedMaster& master)
{
    line.feesTypeName = master.feesTypeName;
    line.categoryAmounts = master.categoryAmounts;
}

// The columns of a line's payment, in the order LineMaker reads them.
const char* const kPaymentColumnsSql =
    "SELECT fc.id, fc.student_id, fc.fees_master_id, fc.academic_year_id, fc.receipt_no, fc.payment_date,"
    " fc.paid_amount, fc.discount_amount, fc.fine_amount, fc.created_at FROM fees_collections AS fc";

// A line of a payment (the columns of kPaymentColumnsSql) with its master and admission, made
// whole at once: its names are shared with the sources, not assigned one by one. The payments
// of one receipt share their date: it is read once for a run of them.
class LineMaker {
public:
    void append(QList<CollectionLine>& lines, const RowCursor& row, const ListedMaster& master,
                const ListedAdmission& admission)
    {
        const std::string_view date = row.utf8(5);
        if (date != m_lastDateBytes) {
            m_lastDateBytes.assign(date);
            m_lastDateText = row.text(5);
            m_lastWallMs = wall_time::fromStoredText(date);
        }
        const double paid = storedAmount(row, 6);
        const double discount = storedAmount(row, 7);
        const double fine = storedAmount(row, 8);
        // Made in its place in the list, not aside and moved in.
        lines.emplaceBack(row.integer(0), row.integer(1), row.integer(2), row.integer(3), admission.firstName,
                          admission.lastName, admission.guardianName, admission.className, admission.sectionName,
                          master.feesTypeName, QString(), row.text(4), m_lastDateText, master.categoryAmounts,
                          m_lastWallMs, paid, discount, fine);
    }

private:
    QString m_lastDateText;
    std::optional<qint64> m_lastWallMs;
    std::string m_lastDateBytes;
};

// Puts the lines of payments of one payment date, which the statement gives in any order,
// newest created first and then newest id first, as kCollectionListOrderSql orders them: the
// month's date index holds no created_at, and SQLite's sort of a whole month costs more than
// its read. A date's payments are few (the parts of a receipt, mostly) and seldom out of order.
class NewestFirst {
public:
    explicit NewestFirst(QList<CollectionLine>& lines) : m_lines(lines) {}

    // The payment of `row` (kPaymentColumnsSql, newest date first) gave the lines from `first`.
    void placed(const RowCursor& row, qsizetype first)
    {
        const std::string_view date = row.utf8(5);
        const int dateRank = rank(row.kind(5));
        if (m_size > 0 && (date != m_date || dateRank != m_dateRank))
            finish();
        if (m_size == 0) {
            m_date.assign(date);
            m_dateRank = dateRank;
        }
        if (m_payments.size() <= m_size)
            m_payments.resize(m_size + 1);
        Payment& payment = m_payments[m_size++];
        payment.createdRank = rank(row.kind(9));
        payment.created.assign(row.utf8(9));
        payment.id = row.integer(0);
        payment.first = first;
        payment.end = m_lines.size();
    }

    // Orders the last date's lines.
    void finish()
    {
        const size_t size = m_size;
        m_size = 0;
        if (size < 2)
            return;
        const auto newer = [](const Payment& a, const Payment& b) {
            if (a.createdRank != b.createdRank)
                return a.createdRank > b.createdRank;
            if (a.created != b.created)
                return a.created > b.created;  // BINARY: byte by byte, as unsigned
            return a.id > b.id;
        };
        const auto begin = m_payments.begin();
        if (std::is_sorted(begin, begin + size, newer))
            return;
        std::vector<const Payment*> order;
        order.reserve(size);
        for (size_t at = 0; at < size; ++at)
            order.push_back(&m_payments[at]);
        std::stable_sort(order.begin(), order.end(), [&](const Payment* a, const Payment* b) { return newer(*a, *b); });
        const qsizetype start = m_payments.front().first;
        QList<CollectionLine> ordered;
        ordered.reserve(m_payments[size - 1].end - start);
        for (const Payment* payment : order) {
            for (qsizetype at = payment->first; at < payment->end; ++at)
                ordered.append(std::move(m_lines[at]));
        }
        std::move(ordered.begin(), ordered.end(), m_lines.begin() + start);
    }

private:
    struct Payment {
        int createdRank = 0;
        std::string created;  // kept between dates, so its room is reused
        qint64 id = 0;
        qsizetype first = 0;
        qsizetype end = 0;
    };

    // SQLite orders values by their kind first: NULL, numbers, texts, blobs. The columns hold
    // texts; the kind only tells them from a stray blob.
    static int rank(RowCursor::Kind kind)
    {
        switch (kind) {
        case RowCursor::Kind::Null:
            return 0;
        case RowCursor::Kind::Integer:
        case RowCursor::Kind::Real:
            return 1;
        case RowCursor::Kind::Text:
            return 2;
        case RowCursor::Kind::Blob:
            return 3;
        }
        return 0;
    }

    QList<CollectionLine>& m_lines;
    std::vector<Payment> m_payments;
    size_t m_size = 0;
    std::string m_date;
    int m_dateRank = 0;
};

// The lines of a query's payments: each payment row of kPaymentColumnsSql, newest date
// first, is met in memory with its master and admissions.
class LineReader {
public:
    LineReader(DatabaseHelper& db, const CollectionListQuery& query) : m_sources(readListedSources(db, query)) {}

    // Room for `count` lines at once (one more for a student with two active admissions is
    // rare): a year's seventy thousand lines are then never copied to a larger block as the
    // list grows.
    void expect(qint64 count) { m_lines.reserve(count); }

    // A payment of no listed master or admission gives no line.
    void take(const RowCursor& row)
    {
        const auto master = m_sources.masters.constFind(row.integer(2));
        const auto ofStudent = m_sources.admissions.constFind(row.integer(1));
        if (master == m_sources.masters.constEnd() || ofStudent == m_sources.admissions.constEnd())
            return;
        const qsizetype first = m_lines.size();
        m_maker.append(m_lines, row, *master, ofStudent->first());
        // A line for each admission (a student with two active ones has two).
        for (qsizetype at = 1; at < ofStudent->size(); ++at) {
            CollectionLine other = m_lines.at(first);
            setAdmission(other, ofStudent->at(at));
            m_lines.append(std::move(other));
        }
        m_order.placed(row, first);
    }

    QList<CollectionLine> finish()
    {
        m_order.finish();
        // A list the masters' or admissions' conditions thin out gives its spare room back.
        if (m_lines.size() < m_lines.capacity() / 2)
            m_lines.squeeze();
        return std::move(m_lines);
    }

private:
    ListedSources m_sources;
    QList<CollectionLine> m_lines;
    LineMaker m_maker;
    NewestFirst m_order{m_lines};
};

const char* const kNewestDateFirstSql = " ORDER BY fc.payment_date DESC";

}  // namespace

QList<CollectionLine> readCollectionLines(DatabaseHelper& db, const CollectionListQuery& query)
{
    LineReader reader(db, query);
    QVariantList args;
    const QString where = paymentWhere(query, args);
    // The count reads only the index the list itself goes through.
    db.forEachRow(sql("SELECT COUNT(*) FROM fees_collections AS fc") + where, args,
                  [&](const RowCursor& row) { reader.expect(row.integer(0)); });
    db.forEachRow(sql(kPaymentColumnsSql) + where + sql(kNewestDateFirstSql), args,
                  [&](const RowCursor& row) { reader.take(row); });
    return reader.finish();
}

CollectionReport readCollectionReport(DatabaseHelper& db, const CollectionListQuery& query)
{
    Q_ASSERT(!query.paymentYearId);
    // One read of the range's payments serves both: the summary counts each, the lines keep
    // those of the listed masters and admissions, which hold every other condition.
    LineReader reader(db, query);
    CollectionSummaryTotals totals(db);
    CollectionListQuery ofRange;
    ofRange.range = query.range;
    QVariantList args;
    const QString where = ListConditions(ofRange).where({ListedTable::Payment}, args);
    db.forEachRow(sql("SELECT COUNT(*) FROM fees_collections AS fc") + where, args,
                  [&](const RowCursor& row) { reader.expect(row.integer(0)); });
    db.forEachRow(sql(kPaymentColumnsSql) + where + sql(kNewestDateFirstSql), args, [&](const RowCursor& row) {
        totals.add(row.integer(1), row.integer(2), storedAmount(row, 6));
        reader.take(row);
    });
    return {reader.finish(), totals.summary()};
}

struct CollectionLinePages::Data {
    struct Key {
        qint64 paymentId;
        const ListedMaster* master;
        const ListedAdmission* admission;
    };
    ListedSources sources;
    QList<Key> keys;
};

CollectionLinePages::CollectionLinePages() = default;

qsizetype CollectionLinePages::size() const
{
    return m_data ? m_data->keys.size() : 0;
}

namespace {

// A class's payments in the order of kCollectionListOrderSql, put in order here. The date
// columns are TEXT NOT NULL: they hold texts, or a stray blob, which SQLite orders after
// every text. The texts of all of them stand in one block, so that a payment costs no
// allocation of its own.
class PlacedPayments {
public:
    void take(const RowCursor& row)
    {
        Payment& payment = m_payments.emplace_back();
        payment.id = row.integer(0);
        payment.studentId = row.integer(1);
        payment.feesMasterId = row.integer(2);
        payment.date = keep(row, 3);
        payment.created = keep(row, 4);
    }

    // Each payment's id, student and master, newest first.
    template <typename Visit>
    void forEachNewestFirst(const Visit& visit) const
    {
        std::vector<quint32> order(m_payments.size());
        for (quint32 at = 0; at < order.size(); ++at)
            order[at] = at;
        std::sort(order.begin(), order.end(),
                  [this](quint32 a, quint32 b) { return newer(m_payments[a], m_payments[b]); });
        for (const quint32 at : order) {
            const Payment& payment = m_payments[at];
            visit(payment.id, payment.studentId, payment.feesMasterId);
        }
    }

    size_t size() const { return m_payments.size(); }

private:
    struct Text {
        size_t from = 0;
        size_t size = 0;
        bool isBlob = false;
    };
    struct Payment {
        qint64 id = 0;
        qint64 studentId = 0;
        qint64 feesMasterId = 0;
        Text date;
        Text created;
    };

    Text keep(const RowCursor& row, int column)
    {
        // The kind before the bytes: reading a blob's bytes as text may change the kind told.
        const bool isBlob = row.kind(column) == RowCursor::Kind::Blob;
        const std::string_view bytes = row.utf8(column);
        const Text text{m_texts.size(), bytes.size(), isBlob};
        m_texts.append(bytes);
        return text;
    }

    std::string_view bytes(const Text& text) const { return std::string_view(m_texts).substr(text.from, text.size); }

    // Below zero, zero or above as `text` sorts before, with or after `other` in an ASC order:
    // by kind, then as BINARY compares, unsigned byte by byte as std::string_view does.
    int compare(const Text& text, const Text& other) const
    {
        if (text.isBlob != other.isBlob)
            return text.isBlob ? 1 : -1;
        return bytes(text).compare(bytes(other));
    }

    bool newer(const Payment& a, const Payment& b) const
    {
        if (const int date = compare(a.date, b.date))
            return date > 0;
        if (const int created = compare(a.created, b.created))
            return created > 0;
        return a.id > b.id;
    }

    std::vector<Payment> m_payments;
    std::string m_texts;
};

}  // namespace

CollectionLinePages CollectionLinePages::read(DatabaseHelper& db, const CollectionListQuery& query)
{
    auto data = std::make_shared<Data>();
    data->sources = readListedSources(db, query);
    const auto& masters = data->sources.masters;
    const auto& admissions = data->sources.admissions;
    // A line for each listed admission of a payment of a listed master.
    const auto place = [&](qint64 paymentId, qint64 studentId, qint64 feesMasterId) {
        const auto master = masters.constFind(feesMasterId);
        const auto ofStudent = admissions.constFind(studentId);
        if (master == masters.constEnd() || ofStudent == admissions.constEnd())
            return;
        for (const ListedAdmission& admission : *ofStudent)
            data->keys.append({paymentId, &*master, &admission});
    };
    QVariantList args;
    const QString where = paymentWhere(query, args);
    if (query.classId && query.paymentYearId && !query.range.from && !query.range.until) {
        // A class's year: its students' payments through their index, put in order here. The
        // year's index gives the order but holds every class: read through it, a class's
        // payments cost four times as much, and SQLite's sort of them a third more.
        PlacedPayments payments;
        db.forEachRow(sql("SELECT fc.id, fc.student_id, fc.fees_master_id, fc.payment_date, fc.created_at"
                          " FROM fees_collections AS fc INDEXED BY fees_query_collections_student_year") +
                          where,
                      args, [&](const RowCursor& row) { payments.take(row); });
        data->keys.reserve(qsizetype(payments.size()));
        payments.forEachNewestFirst(place);
    } else {
        // No count first: counting a year's payments costs a sixth of reading their keys, more
        // than the list's growth as it is read.
        db.forEachRow(sql("SELECT fc.id, fc.student_id, fc.fees_master_id FROM fees_collections AS fc") + where +
                          sql(kCollectionListOrderSql),
                      args, [&](const RowCursor& row) { place(row.integer(0), row.integer(1), row.integer(2)); });
    }
    if (data->keys.size() < data->keys.capacity() / 2)
        data->keys.squeeze();
    CollectionLinePages pages;
    pages.m_data = std::move(data);
    return pages;
}

QList<CollectionLine> CollectionLinePages::lines(DatabaseHelper& db, qsizetype first, qsizetype count) const
{
    QList<CollectionLine> lines;
    const qsizetype end = qMin(size(), first + count);
    if (first < 0 || first >= end)
        return lines;
    QVariantList ids;
    ids.reserve(end - first);
    for (qsizetype at = first; at < end; ++at) {
        const qint64 id = m_data->keys.at(at).paymentId;
        // Two admissions of one student give two lines, side by side, of one payment.
        if (ids.isEmpty() || ids.last().toLongLong() != id)
            ids.append(id);
    }
    QString marks = QStringLiteral("?");
    marks += QStringLiteral(",?").repeated(ids.size() - 1);
    QList<CollectionLine> read;
    read.reserve(ids.size());
    LineMaker maker;
    const ListedMaster noMaster;
    const ListedAdmission noAdmission;
    db.forEachRow(sql(kPaymentColumnsSql) + sql(" WHERE fc.id IN (") + marks + QLatin1Char(')'), ids,
                  [&](const RowCursor& row) { maker.append(read, row, noMaster, noAdmission); });
    QHash<qint64, const CollectionLine*> payments;
    payments.reserve(read.size());
    for (const CollectionLine& line : std::as_const(read))
        payments.insert(line.id, &line);
    lines.reserve(end - first);
    for (qsizetype at = first; at < end; ++at) {
        const Data::Key& key = m_data->keys.at(at);
        const auto payment = payments.constFind(key.paymentId);
        // A payment deleted since the list was read keeps its place, with no receipt number and
        // no amounts: the rows after it stay where the view has them.
        CollectionLine& line = payment == payments.constEnd() ? lines.emplaceBack() : lines.emplaceBack(**payment);
        line.id = key.paymentId;
        setMaster(line, *key.master);
        setAdmission(line, *key.admission);
    }
    return lines;
}

}  // namespace tessivo
