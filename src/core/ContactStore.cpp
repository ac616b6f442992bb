/*
 * Reads contacts from the addressbook table into packed rows, and writes single contacts and
 * batches of imported ones to it. Readings of contacts go through select(), which prepares and
 * binds a statement, lets read() copy its rows and then sorts them by name. The receivers and the
 * export have statements of their own and keep the table's order. On the way into the rows a text
 * stays UTF-8 bytes and is never made a QString. A reading that fails midway gives up the rows it
 * already has.
 */
#include "core/ContactStore.h"

#include "core/Database.h"
#include "core/Statement.h"
#include "core/Utf8Bytes.h"

#include <array>

// Only a reference is kept: the database must outlive the store.
ContactStore::ContactStore(Database& db) : m_db(db) {}

ContactRows ContactStore::list(const QString& groupId) const
{
    std::optional<ContactRows> rows = tryList(groupId);
    return rows ? std::move(*rows) : ContactRows();
}

std::optional<ContactRows> ContactStore::tryList(const QString& groupId, GroupCounts* counts,
                                                 SearchedTexts* searched) const
{
    if (groupId == allContacts())
        return select(QStringLiteral("SELECT * from addressbook"), {}, counts, searched);
    // counts is not passed on and stays as it was: the rows of one group would give that group's
    // size as the total.
    return select(QStringLiteral("SELECT * FROM addressbook WHERE group_id = ?"), {groupId}, nullptr, searched);
}

ContactRows ContactStore::search(const QString& groupId, const QString& text) const
{
    // "an" becomes "%an%" and finds "Hanna". An empty text becomes "%%", which matches any text
    // but not NULL, so a contact with none of the three fields set is left out.
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    // The parentheses keep the three ORs together: AND binds more tightly, and without them a
    // match in first_name or company would bring in contacts of other groups.
    std::optional<ContactRows> rows =
        groupId == allContacts()
            ? select(QStringLiteral("SELECT * FROM addressbook WHERE (name LIKE ? OR first_name LIKE ? OR "
                                    "company LIKE ?)"),
                     {pattern, pattern, pattern})
            : select(QStringLiteral("SELECT * FROM addressbook WHERE group_id = ? AND (name LIKE ? OR first_name "
                                    "LIKE ? OR company LIKE ?)"),
                     {groupId, pattern, pattern, pattern});
    return rows ? std::move(*rows) : ContactRows();
}

std::optional<ContactRows> ContactStore::find(qint64 id) const
{
    return select(QStringLiteral("SELECT * FROM addressbook WHERE id = ?"), {id});
}

bool ContactStore::save(const Contact& contact)
{
    // The values follow the order of the question marks, the id last. An id that no row has still
    // gives true, because an UPDATE that finds nothing is no error.
    return m_db.execute(
        QStringLiteral("UPDATE addressbook SET name = ?, first_name = ?, company = ?, phone = ? WHERE id = ?"),
        {contact.name, contact.first_name, contact.company, contact.phone, contact.id});
}

std::optional<qint64> ContactStore::add(const QString& groupId)
{
    if (!m_db.execute(QStringLiteral("INSERT INTO addressbook (group_id) VALUES (?)"), {groupId}))
        return std::nullopt;
    // The id of this insert itself: a largest id read afterwards could belong to someone else's row.
    return m_db.lastInsertRowId();
}

bool ContactStore::remove(qint64 id)
{
    return m_db.execute(QStringLiteral("DELETE FROM addressbook WHERE id = ?"), {id});
}

ReceiverRows ContactStore::receivers(Pages pages) const
{
    if (pages == Pages::Kept)
        return readReceivers();
    static_cast<void>(m_db.useLargePageCache(false));
    ReceiverRows rows = readReceivers();
    static_cast<void>(m_db.useLargePageCache(true));
    return rows;
}

ReceiverRows ContactStore::readReceivers() const
{
    Statement query(m_db.handle(), QStringLiteral("SELECT * from addressbook"));
    if (!query.isValid() || !query.bind({}))
        return {};
    // By name: a created and an upgraded file hold the columns in different orders.
    int nameColumn = -1;
    int phoneColumn = -1;
    // A column that is not found stays at -1 and gives a null view for every row.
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

std::unique_ptr<Statement> ContactStore::exportRows(const QString& groupId) const
{
    const bool all = groupId == allContacts();
    auto query = std::make_unique<Statement>(
        m_db.handle(), all ? QStringLiteral("SELECT name, first_name, company, phone, group_id FROM addressbook")
                           : QStringLiteral("SELECT name, first_name, company, phone, group_id FROM addressbook "
                                            "WHERE group_id = ?"));
    if (!query->isValid() || !query->bind(all ? QVariantList() : QVariantList{groupId}))
        return nullptr;
    // Bound but not yet stepped: an error while reading shows only at the caller's step().
    return query;
}

namespace {

// Three rows give the first group of placeholders and two more, 15 in all, numbered row by row as
// insert() binds them.
QString insertStatement(int rows)
{
    QString sql =
        QStringLiteral("INSERT INTO addressbook (name, first_name, company, phone, group_id) VALUES (?,?,?,?,?)");
    for (int row = 1; row < rows; ++row)
        sql += QStringLiteral(",(?,?,?,?,?)");
    return sql;
}

} // namespace

ContactStore::Inserter::Inserter(Database& db)
    : m_one(std::make_unique<Statement>(db.handle(), insertStatement(1))),
      m_many(std::make_unique<Statement>(db.handle(), insertStatement(rowsPerInsert)))
{
}

// Defined here, where Statement is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
ContactStore::Inserter::~Inserter() = default;

bool ContactStore::Inserter::isValid() const
{
    return m_one->isValid();
}

bool ContactStore::Inserter::canInsertMany() const
{
    return m_many->isValid();
}

// Both flags only go from true to false, so one object gathers over all rows. read() stops calling
// this once plain is false: everyRowHasOne speaks for all rows only while plain holds.
void SearchedTexts::check(const std::array<QByteArrayView, ContactRows::FieldCount>& texts)
{
    bool hasOne = false;
    for (const ContactRows::Field field : fields) {
        plain = plain && Utf8Bytes::isPlain(texts[field]);
        hasOne = hasOne || !texts[field].isNull();
    }
    everyRowHasOne = everyRowHasOne && hasOne;
}

// The query comes bound and not yet stepped. counts is written only after the last row, so a
// failed reading leaves it alone, while searched changes along the way.
std::optional<ContactRows> ContactStore::read(Statement& query, GroupCounts* counts, SearchedTexts* searched)
{
    // Indexes both names and columns, so its order must match that of names. It is not
    // ContactRows::Field: Name is 1 here and 0 there.
    enum Field
    {
        Id,
        Name,
        FirstName,
        Company,
        Phone,
        GroupId,
        FieldCount
    };
    static const std::array<QLatin1String, FieldCount> names = {QLatin1String("id"),         QLatin1String("name"),
                                                                QLatin1String("first_name"), QLatin1String("company"),
                                                                QLatin1String("phone"),      QLatin1String("group_id")};
    std::array<int, FieldCount> columns;
    columns.fill(-1);
    // Columns in the order id, group_id, name give columns[GroupId] = 1 and columns[Name] = 2.
    for (int column = 0; column < query.columnCount(); ++column) {
        const QString name = query.columnName(column);
        for (int field = 0; field < FieldCount; ++field) {
            if (name.compare(names[static_cast<size_t>(field)], Qt::CaseInsensitive) == 0)
                columns[static_cast<size_t>(field)] = column;
        }
    }
    const auto utf8 = [&](Field field) {
        const int column = columns[static_cast<size_t>(field)];
        return column < 0 ? QByteArrayView() : query.utf8(column);
    };
    // Counted by the group_id's bytes, and the next row most often has the group of the one before it.
    QHash<QByteArray, qint64> byGroupId;
    QByteArray lastGroupId;
    // Points into byGroupId. An insert may move the values there, so the pointer is set anew after
    // each one.
    qint64* lastCount = nullptr;
    const int groupColumn = columns[GroupId];
    ContactRows contacts;
    for (;;) {
        switch (query.step()) {
        case Statement::Step::Row: {
            const std::array<QByteArrayView, ContactRows::FieldCount> texts = {utf8(Name), utf8(FirstName),
                                                                               utf8(Company), utf8(Phone)};
            contacts.appendUtf8(columns[Id] < 0 ? 0 : query.integer(columns[Id]), texts);
            // Checked while the texts are in the cache; walking the rows again later would fetch them once more.
            if (searched != nullptr && searched->plain)
                searched->check(texts);
            // A row whose group_id is not text belongs to no group's count, but still to
            // counts->all.
            if (counts != nullptr && groupColumn >= 0 && query.isText(groupColumn)) {
                const QByteArrayView groupId = query.utf8(groupColumn);
                // The groups 2, 2, 3, 2 are looked up at the first, third and fourth row. The null
                // test matters for a first row with an empty group_id, which equals the still
                // empty lastGroupId.
                if (lastCount == nullptr || groupId != lastGroupId) {
                    // Looked up in place; only a group seen for the first time is copied. Contacts added one
                    // group after the other change groups at every row.
                    auto it = byGroupId.find(QByteArray::fromRawData(groupId.data(), groupId.size()));
                    if (it == byGroupId.end())
                        it = byGroupId.insert(groupId.toByteArray(), 0);
                    // Taken from the map's key, which owns its bytes; the view ends with the row.
                    lastGroupId = it.key();
                    lastCount = &it.value();
                }
                ++*lastCount;
            }
            break;
        }
        case Statement::Step::Done:
            if (counts != nullptr) {
                counts->all = contacts.size();
                counts->byGroupId.clear();
                for (auto it = byGroupId.cbegin(); it != byGroupId.cend(); ++it)
                    counts->byGroupId.insert(QString::fromUtf8(it.key()), it.value());
            }
            return contacts;
        case Statement::Step::Error:
            return std::nullopt;
        }
    }
}

// The rows are ordered by name here, exactly as "ORDER BY name" would: the database's sort copies whole rows
// and takes longer than the search itself.
std::optional<ContactRows> ContactStore::select(const QString& sql, const QVariantList& values, GroupCounts* counts,
                                                SearchedTexts* searched) const
{
    Statement query(m_db.handle(), sql);
    if (!query.isValid() || !query.bind(values))
        return std::nullopt;
    std::optional<ContactRows> rows = read(query, counts, searched);
    if (rows)
        rows->sortByName();
    return rows;
}

// rows and group must stay unchanged until this returns, since the statement refers to their
// bytes.
bool ContactStore::Inserter::insert(const ContactRows& rows, int first, int count, QByteArrayView group)
{
    Q_ASSERT(count == 1 || count == rowsPerInsert);
    Statement& statement = count == 1 ? *m_one : *m_many;
    // The texts stay where they are until the statement is reset, right after its step.
    constexpr Statement::Copy asTheyLie = Statement::Copy::No;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const int row = first + i;
        // Placeholders count from 1, five to a row: the row at i = 2 binds 11 to 15.
        const int value = i * 5;
        ok = statement.bindUtf8(value + 1, rows.utf8(row, ContactRows::Name), asTheyLie) &&
             statement.bindUtf8(value + 2, rows.utf8(row, ContactRows::FirstName), asTheyLie) &&
             statement.bindUtf8(value + 3, rows.utf8(row, ContactRows::Company), asTheyLie) &&
             statement.bindUtf8(value + 4, rows.utf8(row, ContactRows::Phone), asTheyLie) &&
             statement.bindUtf8(value + 5, group, asTheyLie);
    }
    // An INSERT gives no rows, so Done is its only success. A failed binding skips the step.
    ok = ok && statement.step() == Statement::Step::Done;
    // Reset after a failure too, or the statement could not be bound again. The step's result is
    // already in ok.
    static_cast<void>(statement.reset());
    return ok;
}
