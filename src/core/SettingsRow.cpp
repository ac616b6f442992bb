/*
 * Reads and rewrites the table settings through Database, building the SQL text from column names
 * and binding the values. Both writers first test each name against one fixed list, because a name
 * cannot be a bound parameter and goes into the SQL as it is. The delete and insert of a rewrite
 * share one transaction, while a partial update is handed over as a list of statements.
 */
#include "core/SettingsRow.h"

#include "core/Database.h"

#include <QStringList>
#include <QVariantList>

namespace {

bool isSettingsColumn(const QString& name)
{
    return SettingsRow::columns().contains(name);
}

} // namespace

SettingsRow::SettingsRow(Database& db) : m_db(db) {}

std::optional<RecordSet> SettingsRow::read() const
{
    return m_db.select(QStringLiteral("SELECT * FROM settings"));
}

bool SettingsRow::replace(const Values& values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        Q_ASSERT(isSettingsColumn(column));
        // The assertion stops a debug build; a release build refuses the whole rewrite here,
        // before a transaction is open.
        if (!isSettingsColumn(column))
            return false;
        // The three lists grow in step, so the nth ? takes the nth value: appkey and sender give
        // "(appkey,sender) VALUES (?,?)".
        names.append(column);
        marks.append(QStringLiteral("?"));
        bound.append(value);
    }
    // SQLite accepts no empty column list, so a rewrite without values needs the DEFAULT VALUES
    // form.
    const QString insert = names.isEmpty() ? QStringLiteral("INSERT INTO settings DEFAULT VALUES")
                                           : QStringLiteral("INSERT INTO settings (%1) VALUES (%2)")
                                                 .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (!m_db.begin())
        return false;
    // The chain stops at the first failure; a failed commit is rolled back too, which brings the
    // deleted row back.
    if (!m_db.execute(QStringLiteral("DELETE FROM settings")) || !m_db.execute(insert, bound) || !m_db.commit()) {
        m_db.rollback();
        return false;
    }
    return true;
}

bool SettingsRow::update(const Values& values)
{
    // All names are checked before the first statement is built, so one unknown name refuses the
    // whole update.
    for (const auto& [column, value] : values) {
        Q_ASSERT(isSettingsColumn(column));
        if (!isSettingsColumn(column))
            return false;
    }
    Database::Statements statements;
    // Each name is one of the table's own columns, checked above.
    for (const auto& [column, value] : values)
        statements.emplace_back(QStringLiteral("UPDATE settings SET %1 = ?").arg(column), QVariantList{value});
    return m_db.executeAll(statements);
}

const QStringList& SettingsRow::columns()
{
    // A column missing from this list can be neither replaced nor updated.
    static const QStringList list = {
        QStringLiteral("appkey"),         QStringLiteral("send_number"),    QStringLiteral("sender"),
        QStringLiteral("search_updates"), QStringLiteral("show_assistant"), QStringLiteral("user_password"),
        QStringLiteral("admin_password"), QStringLiteral("use_gateway1"),   QStringLiteral("use_gateway2"),
        QStringLiteral("use_gateway3"),   QStringLiteral("use_gateway4"),   QStringLiteral("use_gateway10"),
        QStringLiteral("use_gateway11"),  QStringLiteral("use_gateway20"),  QStringLiteral("use_gateway21"),
        QStringLiteral("drafts_admin"),   QStringLiteral("disable_text"),   QStringLiteral("use_growl"),
    };
    return list;
}
