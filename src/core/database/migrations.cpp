#include "core/database/migrations.h"

#include "core/database/database_helper.h"
#include "core/database/detailed_record_error.h"
#include "core/database/schema.h"
#include "core/platform/clock.h"
#include "core/utils/category_amounts.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessivo::migrations {

namespace {

const QString kFeesMaster = QStringLiteral("fees_master");

// The AUTOINCREMENT counter of fees_master. Dropping the table deletes it, and the copy
// only raises it to the highest id left, so a deleted master's id could come back and
// pick up that master's old class assignments.
std::optional<qint64> feesMasterCounter(DatabaseHelper& db)
{
    const Rows rows = db.rawQuery(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'fees_master'"));
    if (rows.isEmpty() || !rows.first().value(QStringLiteral("seq")).isValid())
        return std::nullopt;
    return rows.first().value(QStringLiteral("seq")).toLongLong();
}

void restoreFeesMasterCounter(DatabaseHelper& db, std::optional<qint64> oldCounter)
{
    const qint64 highestId =
        db.rawQuery(QStringLiteral("SELECT COALESCE(MAX(id), 0) AS id FROM fees_master"))
            .first()
            .value(QStringLiteral("id"))
            .toLongLong();
    const qint64 counter = std::max(oldCounter.value_or(0), highestId);
    if (counter == 0)
        return;
    const int changed = db.update(QStringLiteral("sqlite_sequence"), {{QStringLiteral("seq"), counter}},
                                  QStringLiteral("name = 'fees_master'"));
    if (changed == 0) {
        db.insert(QStringLiteral("sqlite_sequence"),
                  {{QStringLiteral("name"), kFeesMaster}, {QStringLiteral("seq"), counter}});
    }
}

QString defaultMasterName(qint64 id)
{
    return QStringLiteral("Fees Master ") + QString::number(id);
}

// Step 2: masters get a name; the ones without one are named after their id.
void addFeesMasterName(DatabaseHelper& db)
{
    db.execute(QStringLiteral("ALTER TABLE fees_master ADD COLUMN name TEXT DEFAULT ''"));
    db.execute(QStringLiteral(
        "UPDATE fees_master SET name = 'Fees Master ' || id WHERE name = '' OR name IS NULL"));
}

// Some older lists were written as JSON texts of strings or of whole reals (["1","2"],
// [1.0, 2.0]): such a piece names the category id itself. Any other piece stays as written.
QString legacyCategoryName(const QString& piece)
{
    static const QRegularExpression quoted(QStringLiteral("^\"([0-9]+)(?:\\.0+)?\"$"));
    static const QRegularExpression wholeReal(QStringLiteral("^([0-9]+)\\.0+$"));
    QRegularExpressionMatch match = quoted.match(piece);
    if (!match.hasMatch())
        match = wholeReal.match(piece);
    if (!match.hasMatch())
        return piece;
    bool ok = false;
    const qint64 id = match.captured(1).toLongLong(&ok);
    return ok ? QString::number(id) : piece;
}

// The older columns gave one amount to every listed category. The list is split by hand
// rather than read as JSON, so texts written without brackets read the same.
QList<QPair<QString, double>> legacyCategoryAmounts(const Row& row, qint64 id)
{
    const QVariant categoryIds = row.value(QStringLiteral("category_ids"));
    const QVariant amount = row.value(QStringLiteral("amount"));
    if (!categoryIds.isValid() || !amount.isValid())
        return {};
    if (categoryIds.metaType().id() != QMetaType::QString)
        throw RecordError(QStringLiteral("fee master %1: category_ids is not text").arg(id));
    const int amountType = amount.metaType().id();
    if (amountType != QMetaType::LongLong && amountType != QMetaType::Double)
        throw RecordError(QStringLiteral("fee master %1: amount is not a number").arg(id));
    if (!std::isfinite(amount.toDouble()))
        throw RecordError(QStringLiteral("fee master %1: amount is not a finite number").arg(id));
    // Written out, such an amount would fail every later read of the master.
    if (!money::paiseOf(amount.toDouble()))
        throw RecordError(QStringLiteral("fee master %1: amount %2 is too large to be held as money")
                              .arg(id)
                              .arg(values::numberInWords(amount.toDouble())));

    QString list = categoryIds.toString();
    list.remove(QLatin1Char('['));
    list.remove(QLatin1Char(']'));
    QList<QPair<QString, double>> amounts;
    QSet<QString> seen;
    for (const QString& piece : list.split(QLatin1Char(','))) {
        const QString name = legacyCategoryName(piece.trimmed());
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        amounts.append({name, amount.toDouble()});
    }
    return amounts;
}

// The category amounts text of an older row. A text the program could not read back (a
// category_ids of "1;2" would become the member "1;2") fails the upgrade instead, with why:
// the file is left as it was rather than its master's dues lost.
QString readableCategoryAmounts(const Row& row, qint64 id)
{
    const QString text = category_amounts::writeNamed(legacyCategoryAmounts(row, id));
    try {
        category_amounts::read(text);
    } catch (const RecordError& error) {
        throwRecordError(QStringLiteral("fee master %1: %2").arg(id).arg(error.text()), detailOf(error));
    }
    return text;
}

// Step 3: category_ids and amount give way to the category amounts text.
void rebuildWithCategoryAmounts(DatabaseHelper& db)
{
    db.execute(schema::createFeesMasterSql(QStringLiteral("fees_master_new"), false));
    const std::optional<qint64> counter = feesMasterCounter(db);

    const Rows rows = db.query(kFeesMaster);
    for (const Row& row : rows) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        const QVariant name = row.value(QStringLiteral("name"));
        db.insert(QStringLiteral("fees_master_new"),
                  {{QStringLiteral("id"), id},
                   {QStringLiteral("name"), name.isValid() ? name : QVariant(defaultMasterName(id))},
                   {QStringLiteral("fees_type_id"), row.value(QStringLiteral("fees_type_id"))},
                   {QStringLiteral("category_amounts"), readableCategoryAmounts(row, id)},
                   {QStringLiteral("academic_year_id"), row.value(QStringLiteral("academic_year_id"))},
                   {QStringLiteral("created_at"), row.value(QStringLiteral("created_at"))},
                   {QStringLiteral("updated_at"), row.value(QStringLiteral("updated_at"))}});
    }

    db.execute(QStringLiteral("DROP TABLE fees_master"));
    db.execute(QStringLiteral("ALTER TABLE fees_master_new RENAME TO fees_master"));
    restoreFeesMasterCounter(db, counter);
}

// Older files could hold masters of one name, which the UNIQUE (name) table cannot take.
// The first by id keeps the name; the others get their id appended.
void makeFeesMasterNamesUnique(DatabaseHelper& db)
{
    const Rows rows = db.rawQuery(QStringLiteral("SELECT id, name FROM fees_master ORDER BY id"));
    QSet<QString> taken;
    for (const Row& row : rows) {
        const QVariant name = row.value(QStringLiteral("name"));
        if (name.isValid())
            taken.insert(name.toString());
    }

    QSet<QString> kept;
    for (const Row& row : rows) {
        const QVariant name = row.value(QStringLiteral("name"));
        if (!name.isValid())
            continue;
        const QString original = name.toString();
        if (!kept.contains(original)) {
            kept.insert(original);
            continue;
        }
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        const QString suffix = QStringLiteral(" (") + QString::number(id) + QStringLiteral(")");
        QString renamed = original + suffix;
        while (taken.contains(renamed))
            renamed += suffix;
        taken.insert(renamed);
        kept.insert(renamed);
        db.update(kFeesMaster, {{QStringLiteral("name"), renamed}}, QStringLiteral("id = ?"), {id});
        qWarning().noquote() << QStringLiteral("Fee master %1 renamed from \"%2\" to \"%3\": fee master names must be unique")
                                    .arg(id)
                                    .arg(original, renamed);
    }
}

// Step 4: the names become unique.
void rebuildWithUniqueName(DatabaseHelper& db)
{
    db.execute(schema::createFeesMasterSql(QStringLiteral("fees_master_temp"), true));
    const std::optional<qint64> counter = feesMasterCounter(db);
    makeFeesMasterNamesUnique(db);
    db.execute(QStringLiteral(
        "INSERT INTO fees_master_temp"
        " (id, name, fees_type_id, category_amounts, academic_year_id, created_at, updated_at)"
        " SELECT id, name, fees_type_id, category_amounts, academic_year_id, created_at, updated_at"
        " FROM fees_master"));
    db.execute(QStringLiteral("DROP TABLE fees_master"));
    db.execute(QStringLiteral("ALTER TABLE fees_master_temp RENAME TO fees_master"));
    restoreFeesMasterCounter(db, counter);
}

// Step 6: stored rows keep their ids, since masters and receipt numbers refer to them;
// only the default names not stored yet are added.
void addMissingNames(DatabaseHelper& db, const Clock& clock, const QString& table, const QString& existsSql,
                     const QStringList& names)
{
    for (const QString& name : names) {
        if (!db.rawQuery(existsSql, {name}).isEmpty())
            continue;
        db.insert(table, {{QStringLiteral("name"), name},
                          {QStringLiteral("created_at"), iso_time::format(clock.now())},
                          {QStringLiteral("updated_at"), iso_time::format(clock.now())}});
    }
}

}  // namespace

void upgrade(DatabaseHelper& db, int oldVersion, const Clock& clock)
{
    if (oldVersion < 2)
        addFeesMasterName(db);
    if (oldVersion < 3)
        rebuildWithCategoryAmounts(db);
    if (oldVersion < 4)
        rebuildWithUniqueName(db);
    if (oldVersion < 5)
        db.execute(schema::createSchoolInfoSql());
    if (oldVersion < 6) {
        addMissingNames(db, clock, QStringLiteral("fees_categories"),
                        QStringLiteral("SELECT 1 FROM fees_categories WHERE name = ? LIMIT 1"),
                        schema::defaultFeeCategoryNames());
        addMissingNames(db, clock, QStringLiteral("fees_types"),
                        QStringLiteral("SELECT 1 FROM fees_types WHERE name = ? LIMIT 1"),
                        schema::defaultFeeTypeNames());
    }
    if (oldVersion < 7)
        db.execute(QStringLiteral("ALTER TABLE staff ADD COLUMN photo_path TEXT"));
    if (oldVersion < 8) {
        db.execute(QStringLiteral("ALTER TABLE expenses ADD COLUMN remarks TEXT"));
        db.execute(QStringLiteral("ALTER TABLE expenses ADD COLUMN edit_log TEXT"));
    }
}

}  // namespace tessivo::migrations
