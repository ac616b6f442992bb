#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement with its values bound, stepped row by row. Used by Database and by code
// that reads results too large to hold at once.
class Statement
{
public:
    enum class Step
    {
        Row,
        Done,
        Error
    };

    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool isValid() const { return m_stmt != nullptr; }
    [[nodiscard]] bool bind(const QVariantList& values);
    [[nodiscard]] Step step();
    enum class Copy
    {
        Yes,
        // The text is used where it lies: it must stay unchanged until the statement is reset.
        No,
    };
    // Binds UTF-8 text to the parameter of that number, counted from 1, copying it unless told otherwise.
    [[nodiscard]] bool bindUtf8(int index, QByteArrayView text, Copy copy = Copy::Yes);
    // Binds the values of the current row of another statement, in column order, exactly as they are
    // stored: no value is converted on its way from one file to the other.
    [[nodiscard]] bool bindRow(const Statement& row);
    // Makes the statement ready to run again with new values; the old values are cleared.
    [[nodiscard]] bool reset();

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int column) const;
    [[nodiscard]] QVariant value(int column) const;
    // The value as a whole number as SQLite converts it, without a QVariant; NULL reads as 0.
    [[nodiscard]] qint64 integer(int column) const;
    // The value as text; NULL reads as the empty text.
    [[nodiscard]] QString text(int column) const;
    // The value as UTF-8 bytes, without a copy: valid until the next step or reset.
    [[nodiscard]] QByteArrayView utf8(int column) const;
    // Whether the value is stored as text (typeof() = 'text').
    [[nodiscard]] bool isText(int column) const;

    // The SQLite result code and message of the last failing call.
    [[nodiscard]] int errorCode() const { return m_errorCode; }
    [[nodiscard]] const QString& errorMessage() const { return m_errorMessage; }

private:
    void fail(int code);
    void fail(int code, const QString& message);

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_errorCode = 0;
    QString m_errorMessage;
};
