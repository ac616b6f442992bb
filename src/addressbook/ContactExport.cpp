#include "addressbook/ContactExport.h"

#include "core/ContactStore.h"
#include "core/Statement.h"

#include <QSaveFile>

ContactExport::ContactExport(Database& db) : m_db(db) {}

QString ContactExport::delimiterFor(const QString& boxText)
{
    if (boxText.compare(QLatin1String("Tabulator"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\t");
    return boxText;
}

ContactExport::Result ContactExport::write(const QString& file, const QString& groupId, const QString& delimiter)
{
    const std::unique_ptr<Statement> rows = ContactStore(m_db).exportRows(groupId);
    if (!rows)
        return Result::QueryFailed;
    Statement& query = *rows;
    // The first step runs the query before anything is written.
    Statement::Step step = query.step();
    if (step == Statement::Step::Error)
        return Result::QueryFailed;

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return Result::FileFailed;
    const QByteArray separator = delimiter.toUtf8();
    QByteArray line;
    for (; step == Statement::Step::Row; step = query.step()) {
        line.clear();
        // The fifth column, the group, is not written.
        for (int column = 0; column < 4; ++column) {
            line.append(query.utf8(column));
            line.append(separator);
        }
        line.append('\n');
        if (out.write(line) != line.size()) {
            out.cancelWriting();
            return Result::FileFailed;
        }
    }
    if (step == Statement::Step::Error) {
        out.cancelWriting();
        return Result::QueryFailed;
    }
    // Qt 6.4's commit takes no notice of a failure while it flushes its buffer, and would put a cut file in
    // place of the old one: flush first and give up on any failure.
    if (!out.flush() || out.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return Result::FileFailed;
    }
    return out.commit() ? Result::Written : Result::FileFailed;
}
