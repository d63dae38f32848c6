#pragma once

#include "core/database/database_helper.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QWidget>

// Driving the admission pages as a user would, and seeding the students they show.
namespace tessivo::test::admission {

template <class T = CustomTextField>
T* field(QWidget* page, const QString& name)
{
    return page->findChild<T*>(name);
}

// Types into a field key by key, so the input filters and the user-edit hook run.
inline void type(CustomTextField* field, const QString& text)
{
    QWidget* editor = field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
    editor->setFocus();
    QTest::keyClicks(editor, text);
}

// Clears a field as the user would: select all, then delete.
inline void clear(CustomTextField* field)
{
    QWidget* editor = field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
    editor->setFocus();
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClick(editor, Qt::Key_Delete);
}

// The index of the entry showing `text`, or -1.
inline int entryIndex(const CustomDropdown* dropdown, const QString& text)
{
    for (int i = 0; i < dropdown->items().size(); ++i) {
        if (dropdown->items().at(i).text == text)
            return i;
    }
    return -1;
}

// A student row with the given first name; `columns` overrides or adds columns
// (mobile, email, photo_path, gender, created_at ...).
inline qint64 insertStudent(DatabaseHelper& db, const QString& firstName, const QVariantMap& columns = {})
{
    QVariantMap row{{QStringLiteral("first_name"), firstName},
                    {QStringLiteral("last_name"), QStringLiteral("Rao")},
                    {QStringLiteral("gender"), QStringLiteral("Female")},
                    {QStringLiteral("date_of_birth"), QStringLiteral("2015-05-20")},
                    {QStringLiteral("guardian_name"), QStringLiteral("Guardian")},
                    {QStringLiteral("created_at"), QStringLiteral("2024-01-01T08:00:00.000")},
                    {QStringLiteral("updated_at"), QStringLiteral("2024-01-01T08:00:00.000")}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        row.insert(it.key(), it.value());
    Values values;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        values.set(it.key(), it.value());
    return db.insert(QStringLiteral("students"), values);
}

inline qint64 idOf(DatabaseHelper& db, const QString& table, const QString& name)
{
    return db.rawQuery(QStringLiteral("SELECT id FROM %1 WHERE name = ?").arg(table), {name})
        .first()
        .value(QStringLiteral("id"))
        .toLongLong();
}

}  // namespace tessivo::test::admission
