#include "mainwindow/AddressbookReceivers.h"

#include "core/Database.h"
#include "core/ReceiverEntry.h"
#include "core/Statement.h"

namespace AddressbookReceivers {

QStringList read(Database& db)
{
    Statement query(db.handle(), QStringLiteral("SELECT * from addressbook"));
    if (!query.isValid() || !query.bind({}))
        return {};
    // By name: a created and an upgraded file hold the columns in different orders.
    int nameColumn = -1;
    int phoneColumn = -1;
    for (int column = 0; column < query.columnCount(); ++column) {
        const QString name = query.columnName(column);
        if (name.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
            nameColumn = column;
        else if (name.compare(QLatin1String("phone"), Qt::CaseInsensitive) == 0)
            phoneColumn = column;
    }
    QStringList rows;
    for (;;) {
        switch (query.step()) {
        case Statement::Step::Row:
            rows.append(ReceiverEntry::text(nameColumn < 0 ? QString() : query.text(nameColumn),
                                            phoneColumn < 0 ? QString() : query.text(phoneColumn)));
            break;
        case Statement::Step::Done:
            return rows;
        case Statement::Step::Error:
            return {};
        }
    }
}

} // namespace AddressbookReceivers
