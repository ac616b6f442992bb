/*
 * Carries one SQLite statement from preparing to finalizing and turns result codes into booleans,
 * a Step and a kept error. Control runs from the constructor through binding to repeated stepping;
 * the column readers work on the row that the last step delivered, and reset() leads back to
 * binding. After a failed constructor m_stmt is null: binding, stepping and resetting then return
 * failure and leave the constructor's error readable.
 */
#include "core/Statement.h"

#include "core/Utf8Bytes.h"

#include <sqlcipher/sqlite3.h>

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db)
{
    if (m_db == nullptr) {
        fail(SQLITE_MISUSE, QStringLiteral("the database is not open"));
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // tail will point into utf8, so the buffer has to live until the check for further text is
    // done.
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        // The message is fetched before finalizing, since it belongs to the connection and later
        // calls may replace it.
        fail(rc);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    // One statement per call: text after the first statement would otherwise be silently dropped.
    if (tail != nullptr) {
        // Blanks and semicolons may follow: "SELECT 1; " passes, "SELECT 1; SELECT 2" is refused,
        // and so is a trailing SQL comment.
        while (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r' || *tail == ';')
            ++tail;
        if (*tail != '\0') {
            fail(SQLITE_ERROR, QStringLiteral("only one statement is allowed"));
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
}

void Statement::fail(int code)
{
    fail(code, m_db != nullptr ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code)));
}

void Statement::fail(int code, const QString& message)
{
    m_errorCode = code;
    m_errorMessage = message;
}

Statement::~Statement()
{
    // Finalizing a null statement does nothing, so a failed constructor needs no special case.
    sqlite3_finalize(m_stmt);
}

bool Statement::bind(const QVariantList& values)
{
    if (m_stmt == nullptr)
        return false;
    // SQLite would run a parameter without a value as NULL; a short list is refused instead.
    if (values.size() != sqlite3_bind_parameter_count(m_stmt)) {
        fail(SQLITE_RANGE, QStringLiteral("the number of values does not match the statement"));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const int index = i + 1;
        int rc = SQLITE_OK;
        // Tested before the type, because the default branch would turn a null variant into an
        // empty text.
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Long:
            case QMetaType::Short:
            case QMetaType::Bool:
                // A bool is stored as 1 or 0.
                rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone
                // when this case ends.
                rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Every type not listed above, a QDate for instance, is stored in the text form
                // that QVariant gives it.
                const QByteArray utf8 = v.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            fail(rc);
            return false;
        }
    }
    return true;
}

Statement::Step Statement::step()
{
    if (m_stmt == nullptr)
        return Step::Error;
    // A query with two rows answers Row, Row, Done.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return Step::Done;
    fail(rc);
    return Step::Error;
}

bool Statement::bindUtf8(int index, QByteArrayView text, Copy copy)
{
    if (m_stmt == nullptr)
        return false;
    // A null pointer would bind NULL: the empty text stays a text.
    const char* data = text.isNull() ? "" : text.data();
    // An index outside the statement's parameters comes back as an error code. With SQLITE_STATIC
    // SQLite keeps only the pointer.
    const int rc = sqlite3_bind_text64(m_stmt, index, data, static_cast<sqlite3_uint64>(text.size()),
                                       copy == Copy::Yes ? SQLITE_TRANSIENT : SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) {
        fail(rc);
        return false;
    }
    return true;
}

bool Statement::bindRow(const Statement& row)
{
    if (m_stmt == nullptr || row.m_stmt == nullptr)
        return false;
    const int count = sqlite3_column_count(row.m_stmt);
    if (count != sqlite3_bind_parameter_count(m_stmt)) {
        fail(SQLITE_RANGE, QStringLiteral("the number of values does not match the statement"));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Columns count from 0 and parameters from 1, so column 0 goes to parameter 1. The other
        // statement must be standing on a row.
        const int rc = sqlite3_bind_value(m_stmt, i + 1, sqlite3_column_value(row.m_stmt, i));
        if (rc != SQLITE_OK) {
            fail(rc);
            return false;
        }
    }
    return true;
}

bool Statement::reset()
{
    if (m_stmt == nullptr)
        return false;
    // A failed last step is reported by reset too; what counts here is that the statement can run again.
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the bound values; without this call a parameter left unbound in the next
    // run would reuse its old one.
    sqlite3_clear_bindings(m_stmt);
    // Read errorCode() before resetting, as the error is forgotten here.
    m_errorCode = 0;
    m_errorMessage.clear();
    return true;
}

int Statement::columnCount() const
{
    return m_stmt == nullptr ? 0 : sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    // Columns count from 0; unlike columnCount(), this and the readers below need a valid
    // statement.
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant Statement::value(int column) const
{
    // The type is asked before the value is fetched, because fetching may convert the value and
    // its type is then undefined.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        // The bytes are copied, so the variant outlives the next step.
        return QVariant(QByteArray(static_cast<const char*>(data), size));
    }
    case SQLITE_NULL:
        // An invalid variant, which bind() writes as NULL again.
        return {};
    default:
        return QVariant(text(column));
    }
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (data == nullptr)
        return {};
    // The length is asked after the text, so that it counts the UTF-8 form; zero bytes inside the
    // text do not end it.
    return Utf8Bytes::toText(QByteArrayView(data, sqlite3_column_bytes(m_stmt, column)));
}

qint64 Statement::integer(int column) const
{
    // A text is read up to its first non-digit: '12abc' gives 12.
    return sqlite3_column_int64(m_stmt, column);
}

bool Statement::isText(int column) const
{
    // Ask this before text() or utf8() on the same column, since they may convert the value.
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
}

QByteArrayView Statement::utf8(int column) const
{
    // A number is converted to text first: 42 gives the two bytes "42". NULL gives a null view,
    // which bindUtf8() would bind as an empty text rather than NULL.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (data == nullptr)
        return {};
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}
