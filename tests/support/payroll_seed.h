#pragma once

#include "core/database/database_helper.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Staff and payroll rows written straight into the tables.
namespace tessivo::test::seed {

// A staff member; `columns` overrides or adds columns (position, email, monthly_salary, photo_path).
qint64 staff(DatabaseHelper& db, const QString& code, const QString& name, const QVariantMap& columns = {});

// One month's payroll of a staff member; `columns` overrides the amounts, status and payment_date.
qint64 payroll(DatabaseHelper& db, qint64 staffId, int month, int year, const QVariantMap& columns = {});

}  // namespace tessivo::test::seed
