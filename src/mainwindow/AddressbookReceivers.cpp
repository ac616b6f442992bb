#include "mainwindow/AddressbookReceivers.h"

#include "core/Database.h"
#include "core/Statement.h"

namespace AddressbookReceivers {

ReceiverRows read(Database& db)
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
    // Each row is copied as the database holds it, UTF-8; it becomes text only when it is shown.
    ReceiverRows rows;
    for (;;) {
        switch (query.step()) {
        case Statement::Step::Row:
            rows.append(nameColumn < 0 ? QByteArrayView() : query.utf8(nameColumn),
                        phoneColumn < 0 ? QByteArrayView() : query.utf8(phoneColumn));
            break;
        case Statement::Step::Done:
            return rows;
        case Statement::Step::Error:
            return {};
        }
    }
}

} // namespace AddressbookReceivers
