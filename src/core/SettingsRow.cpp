#include "core/SettingsRow.h"

#include "core/AppSettings.h"
#include "core/Database.h"

#include <QStringList>
#include <QVariantList>

namespace {

bool isSettingsColumn(const QString& name)
{
    for (const AppSettings::Column& column : AppSettings::columns()) {
        if (name == QLatin1String(column.name))
            return true;
    }
    return false;
}

} // namespace

std::optional<RecordSet> SettingsRow::read(Database& db)
{
    return db.select(QStringLiteral("SELECT * FROM settings"));
}

bool SettingsRow::replace(Database& db, const Values& values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        Q_ASSERT(isSettingsColumn(column));
        if (!isSettingsColumn(column))
            return false;
        names.append(column);
        marks.append(QStringLiteral("?"));
        bound.append(value);
    }
    const QString insert = names.isEmpty() ? QStringLiteral("INSERT INTO settings DEFAULT VALUES")
                                           : QStringLiteral("INSERT INTO settings (%1) VALUES (%2)")
                                                 .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (!db.begin())
        return false;
    if (!db.execute(QStringLiteral("DELETE FROM settings")) || !db.execute(insert, bound) || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}
