/*
 * Maps a database row of named text columns to typed settings and back, driven by one table that
 * ties each column to its members. Loading turns the texts into values and keeps the raw texts
 * beside them; storing starts from those raw texts, overlays the changed ones and writes the row.
 * Loading, storing and password hashing work on local copies and take them over only after the
 * database call has succeeded, so a failure leaves the settings in memory as they were and sends
 * no signal.
 */
#include "core/Settings.h"

#include "core/Database.h"
#include "core/PasswordHash.h"
#include "core/SettingsRow.h"

#include <optional>
#include <vector>

namespace {

// Selects which pointers of a Column are used and how a flag is spelled when written. Reading
// makes no difference between the two flag forms: both go through flagIsOn.
enum class Form
{
    Text,
    // "True" or "False".
    Flag,
    // "true" or "false".
    RouteFlag,
};

// One column of the table settings with the setting it holds.
struct Column
{
    const char* name;
    Form form;
    // Only the members that belong to the form are set: text and textChange, flag and flagChange,
    // or route. The others stay null, and route's default means nothing outside Form::RouteFlag.
    QString SettingsValues::*text = nullptr;
    std::optional<QString> SettingsChange::*textChange = nullptr;
    bool SettingsValues::*flag = nullptr;
    std::optional<bool> SettingsChange::*flagChange = nullptr;
    RouteFlag route = RouteFlag::Gateway1;
    // Whether a rewrite of the row names the column.
    bool rewritten = true;
};

Column textColumn(const char* name, QString SettingsValues::*text, std::optional<QString> SettingsChange::*change)
{
    // The initialisers go by position, so the order of Column's fields must stay in step with this
    // function and the two below.
    return {name, Form::Text, text, change};
}

Column flagColumn(const char* name, bool SettingsValues::*flag, std::optional<bool> SettingsChange::*change)
{
    return {name, Form::Flag, nullptr, nullptr, flag, change};
}

Column routeColumn(const char* name, RouteFlag route)
{
    return {name, Form::RouteFlag, nullptr, nullptr, nullptr, nullptr, route};
}

// In the order in which a rewrite names them.
const std::vector<Column>& columns()
{
    // Built once and never changed afterwards, which keeps the pointers that columnNamed returns
    // valid.
    static const std::vector<Column> list = [] {
        // It has no member in SettingsChange and is left out of rewrites, so it is only ever read.
        Column showAssistant = flagColumn("show_assistant", &SettingsValues::showAssistant, nullptr);
        showAssistant.rewritten = false;
        return std::vector<Column>{
            textColumn("appkey", &SettingsValues::appKey, &SettingsChange::appKey),
            flagColumn("send_number", &SettingsValues::senderIsNumber, &SettingsChange::senderIsNumber),
            textColumn("sender", &SettingsValues::sender, &SettingsChange::sender),
            flagColumn("search_updates", &SettingsValues::searchUpdates, &SettingsChange::searchUpdates),
            textColumn("admin_password", &SettingsValues::adminPassword, &SettingsChange::adminPassword),
            textColumn("user_password", &SettingsValues::userPassword, &SettingsChange::userPassword),
            routeColumn("use_gateway1", RouteFlag::Gateway1),
            routeColumn("use_gateway2", RouteFlag::Gateway2),
            routeColumn("use_gateway3", RouteFlag::Gateway3),
            routeColumn("use_gateway4", RouteFlag::Gateway4),
            routeColumn("use_gateway10", RouteFlag::Gateway10),
            routeColumn("use_gateway11", RouteFlag::Gateway11),
            routeColumn("use_gateway20", RouteFlag::Gateway20),
            routeColumn("use_gateway21", RouteFlag::Gateway21),
            flagColumn("drafts_admin", &SettingsValues::draftsAdmin, &SettingsChange::draftsAdmin),
            flagColumn("disable_text", &SettingsValues::disableText, &SettingsChange::disableText),
            flagColumn("use_growl", &SettingsValues::useGrowl, &SettingsChange::useGrowl),
            showAssistant,
        };
    }();
    return list;
}

const Column* columnNamed(const QString& name)
{
    for (const Column& column : columns()) {
        if (name == QLatin1String(column.name))
            return &column;
    }
    return nullptr;
}

// The setting as a start reads it from the column's text.
void readInto(SettingsValues& values, const Column& column, const QString& text)
{
    switch (column.form) {
    case Form::Text:
        values.*column.text = text;
        break;
    case Form::Flag:
        values.*column.flag = flagIsOn(text);
        break;
    case Form::RouteFlag:
        values.setUseGateway(column.route, flagIsOn(text));
        break;
    }
}

// The text the change stores in the column, or nothing when it leaves the column as it is.
std::optional<QString> changedText(const Column& column, const SettingsChange& change)
{
    std::optional<bool> flag;
    switch (column.form) {
    case Form::Text:
        // An unset optional means "leave as it is"; a set but empty text is a change and clears
        // the column.
        return column.textChange == nullptr ? std::nullopt : change.*column.textChange;
    case Form::Flag:
        if (column.flagChange != nullptr)
            flag = change.*column.flagChange;
        if (!flag)
            return std::nullopt;
        return *flag ? QStringLiteral("True") : QStringLiteral("False");
    case Form::RouteFlag:
        // The route's enumerator value is the index into gateways.
        flag = change.gateways.at(static_cast<std::size_t>(column.route));
        if (!flag)
            return std::nullopt;
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    }
    return std::nullopt;
}

} // namespace

Settings::Settings(Database& db) : m_db(db) {}

Settings::~Settings() = default;

QString Settings::storedText(const QString& column) const
{
    // A column that is not held reads as the empty text.
    return m_stored.value(column);
}

bool Settings::load()
{
    const std::optional<RecordSet> rows = SettingsRow(m_db).read();
    if (!rows)
        return false;
    // Starts from fresh values, so nothing of an earlier load survives. A NULL or missing column
    // arrives as the empty text.
    SettingsValues values;
    QHash<QString, QString> stored;
    for (const Column& column : columns()) {
        const QString name = QString::fromLatin1(column.name);
        const QString text = rows->Field(0, name);
        stored.insert(name, text);
        readInto(values, column, text);
    }
    m_values = values;
    m_stored = stored;
    emit changed();
    return true;
}

bool Settings::store(const SettingsChange& change)
{
    SettingsRow::Values row;
    SettingsValues values = m_values;
    // Columns that the change leaves alone are written back from these texts exactly as they were
    // read, not respelled from the values. They must therefore have been loaded first, or such
    // columns are written empty.
    QHash<QString, QString> stored = m_stored;
    for (const Column& column : columns()) {
        const QString name = QString::fromLatin1(column.name);
        if (!column.rewritten) {
            // After a store, storedText() gives the empty text for this column, while its value
            // keeps what was last loaded.
            stored.remove(name);
            continue;
        }
        const std::optional<QString> text = changedText(column, change);
        if (text) {
            // The value is derived from the text about to be stored, so memory agrees with what a
            // later load makes of that text.
            readInto(values, column, *text);
            stored.insert(name, *text);
        }
        // Every rewritten column goes into the row, changed or not: a change of useGrowl alone to
        // true yields "True" for use_growl and the held texts for the 16 others.
        row.emplace_back(name, stored.value(name));
    }
    if (!SettingsRow(m_db).replace(row))
        return false;
    m_values = values;
    m_stored = stored;
    // Sent after both members are replaced, so receivers already see the new state.
    emit changed();
    return true;
}

bool Settings::hashClearPasswords()
{
    SettingsRow::Values digests;
    SettingsValues values = m_values;
    QHash<QString, QString> stored = m_stored;
    // These names must stand in columns() as text columns, since the pointer found is used without
    // a check in release builds.
    for (const char* password : {"user_password", "admin_password"}) {
        const QString name = QString::fromLatin1(password);
        const Column* column = columnNamed(name);
        Q_ASSERT(column != nullptr && column->form == Form::Text);
        const QString value = values.*column->text;
        // An empty password stays empty instead of becoming the digest of an empty text, and a
        // value already in another form is not hashed again.
        if (value.isEmpty() || PasswordHash::form(value) != PasswordHash::Form::ClearText)
            continue;
        const QString digest = PasswordHash::make(value);
        digests.emplace_back(name, digest);
        readInto(values, *column, digest);
        stored.insert(name, digest);
    }
    // With nothing to convert, the call succeeds without a write or a signal.
    if (digests.empty())
        return true;
    // Names only the converted password columns, unlike store(), which hands over the whole row.
    if (!SettingsRow(m_db).update(digests))
        return false;
    m_values = values;
    m_stored = stored;
    emit changed();
    return true;
}
