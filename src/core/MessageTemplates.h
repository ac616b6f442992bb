#pragma once

#include <QStringList>

#include <optional>

class Database;

// The stored message templates, table drafts: one text per row, in the order of their ids. Texts are
// kept exactly as typed, line ends as CR.
class MessageTemplates
{
public:
    explicit MessageTemplates(Database& db);

    // The templates in their stored order, a NULL text read as empty; nothing when the table cannot be read.
    [[nodiscard]] std::optional<QStringList> load() const;

    // Replaces all templates by texts, in this order, in one transaction: after a failure the old
    // templates are still there, and the database's last error says why.
    [[nodiscard]] bool save(const QStringList& texts);

private:
    Database& m_db;
};
