/*
 * Reads and rewrites the list of texts as a whole: saving never touches single rows but replaces
 * the table's content.
 */
#include "core/MessageTemplates.h"

#include "core/Database.h"

MessageTemplates::MessageTemplates(Database& db) : m_db(db) {}

std::optional<QStringList> MessageTemplates::load() const
{
    const std::optional<RecordSet> rows = m_db.select(QStringLiteral("SELECT draft FROM drafts ORDER BY id"));
    if (!rows)
        return std::nullopt;
    QStringList texts;
    texts.reserve(rows->RecordCount());
    for (int row = 0; row < rows->RecordCount(); ++row)
        texts.append(rows->Field(row, 0));
    return texts;
}

bool MessageTemplates::save(const QStringList& texts)
{
    // The DELETE stands first, or it would take the new rows with it; with no texts it runs alone
    // and empties the table.
    Database::Statements statements{{QStringLiteral("DELETE FROM drafts"), {}}};
    for (const QString& text : texts)
        statements.emplace_back(QStringLiteral("INSERT INTO drafts (draft) VALUES (?)"), QVariantList{text});
    return m_db.executeAll(statements);
}
