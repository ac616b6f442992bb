#pragma once

#include "core/SettingsChange.h"
#include "core/SettingsValues.h"

#include <QHash>
#include <QObject>
#include <QString>

class Database;

// The settings of the run, typed, with the one row of the table settings behind them. The row is read once at
// start; every change is written first and takes effect in memory only once it is stored, and then
// changed() tells every window that shows a setting's consequence. A failed write changes nothing and tells
// no one.
//
// The stored forms stay those the program has always written: "True"/"False" in the flag columns,
// "true"/"false" in the route columns, texts as typed. A column that a rewrite does not set is written
// back as it is stored, letter for letter.
class Settings : public QObject
{
    Q_OBJECT

public:
    explicit Settings(Database& db);
    ~Settings() override;

    [[nodiscard]] const SettingsValues& values() const { return m_values; }
    [[nodiscard]] const QString& appKey() const { return m_values.appKey; }
    [[nodiscard]] const QString& sender() const { return m_values.sender; }
    [[nodiscard]] bool senderIsNumber() const { return m_values.senderIsNumber; }
    [[nodiscard]] bool searchUpdates() const { return m_values.searchUpdates; }
    [[nodiscard]] bool showAssistant() const { return m_values.showAssistant; }
    [[nodiscard]] const QString& adminPassword() const { return m_values.adminPassword; }
    [[nodiscard]] const QString& userPassword() const { return m_values.userPassword; }
    [[nodiscard]] bool useGateway(RouteFlag route) const { return m_values.useGateway(route); }
    [[nodiscard]] bool draftsAdmin() const { return m_values.draftsAdmin; }
    [[nodiscard]] bool disableText() const { return m_values.disableText; }
    [[nodiscard]] bool useGrowl() const { return m_values.useGrowl; }

    // The text of a column as it is stored (as read or last written); NULL reads as the empty text.
    [[nodiscard]] QString storedText(const QString& column) const;

    // Reads the row; a missing row or column reads as the empty text, so as off. False, and nothing
    // changed, when the table cannot be read.
    [[nodiscard]] bool load();
    // Rewrites the row in one transaction (every row deleted, one inserted): the settings the change sets in
    // their stored forms, every other column written back as stored, show_assistant left NULL, so that the
    // setup assistant no longer opens at start (showAssistant() keeps its value for the run).
    [[nodiscard]] bool store(const SettingsChange& change);
    // Replaces each password that an older version stored in clear text by its digest (PasswordHash), in one
    // transaction, the other columns as they are; true also when no password needed it. After a failure the
    // clear values are kept and still work.
    [[nodiscard]] bool hashClearPasswords();

signals:
    // The settings in memory have changed; they are stored already.
    void changed();

private:
    Database& m_db;
    SettingsValues m_values;
    QHash<QString, QString> m_stored;
};
