/*
 * Turns the exception being handled into one line of text, throws a store's own refusal as
 * std::runtime_error, and writes warnings to the console without quotes.
 */
#include "shared/providers/store_errors.h"

#include "core/database/db_error.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace tessivo::store_errors {

QString caught()
{
    try {
        // Rethrows the exception being handled so the clauses below can tell its type; with none
        // active this bare throw calls std::terminate.
        throw;
    } catch (const DbError& error) {
        return error.text();
    } catch (const RecordError& error) {
        return error.text();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

void warn(const QString& line)
{
    qWarning().noquote() << line;
}

}  // namespace tessivo::store_errors
