#pragma once

#include "Row.h"
#include "Transaction.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace db {

// What the database says of a result column.
struct ColumnInfo
{
    QString name;     // alias, or the column's own name
    QString relation; // the table it comes from, when it comes from one
    Value::Type type = Value::Type::Null;
    int scale = 0;    // decimals of an exact number
    int length = 0;   // characters of a text; bytes of a whole number (2, 4 or 8)
    bool nullable = true;
};

// A prepared statement. Parameters are written ":NAME" in the SQL (or "?" by position) and bound by name;
// the text of the SQL never carries values. A SELECT opens a cursor read with next(); an EXECUTE PROCEDURE
// or a statement with RETURNING gives its one row through next() as well.
class Statement
{
public:
    Statement(Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] const QString& sql() const { return m_sql; }
    // Distinct parameter names, upper case, in the order they first appear.
    [[nodiscard]] QStringList parameterNames() const;
    [[nodiscard]] int parameterCount() const { return int(m_paramNames.size()); }
    [[nodiscard]] bool hasParameter(const QString& name) const;

    // Binds every occurrence of a named parameter; throws DbError for a name the SQL does not have.
    void bind(const QString& name, const Value& value);
    // Binds the parameter at a position (0-based, in the order of the markers).
    void bind(int position, const Value& value);
    void clearBindings();

    // Runs the statement in its transaction (started if needed).
    void execute();
    // Moves to the next row; false at the end.
    bool next();
    [[nodiscard]] const Row& row() const { return m_row; }
    [[nodiscard]] Value value(const QString& column) const { return m_row.value(column); }
    [[nodiscard]] const Value& value(int column) const { return m_row.value(column); }

    [[nodiscard]] QStringList columnNames() const { return m_columnNames ? *m_columnNames : QStringList(); }
    [[nodiscard]] int columnCount() const { return m_columnNames ? int(m_columnNames->size()) : 0; }
    [[nodiscard]] const std::vector<ColumnInfo>& columns() const { return m_columns; }
    [[nodiscard]] bool hasCursor() const { return m_hasCursor; }
    [[nodiscard]] quint64 affectedRows() const;
    // The optimiser's plan, for checking that a query uses an index.
    [[nodiscard]] QString plan(bool detailed = false) const;
    [[nodiscard]] bool isCursorOpen() const { return m_cursor != nullptr; }
    void closeCursor();

    [[nodiscard]] Transaction& transaction() const { return *m_transaction; }
    // Runs the same prepared statement in another transaction of the same connection.
    void setTransaction(Transaction& transaction);

    // ":NAME" markers become "?"; names are collected in order (strings, quoted names and comments skipped).
    static QString translateParameters(const QString& sql, std::vector<QString>* names);

private:
    friend class Transaction;
    void transactionGone();
    void connectionClosing();
    // `keep`: a query goes back to the connection's kept statements instead of being freed.
    void release(bool keep = false);
    void ensurePrepared();
    QByteArray buildInput(Firebird::IMessageMetadata** metadata);
    Row readRow(const unsigned char* buffer);

    Transaction* m_transaction;
    QString m_sql;
    // The text as prepared, and whether the statement goes back to the connection's kept ones when released.
    QByteArray m_text;
    bool m_reusable = false;
    std::vector<QString> m_paramNames; // one per marker
    std::vector<Value> m_params;
    std::vector<bool> m_paramSet;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    Firebird::IMessageMetadata* m_inputMetadata = nullptr;
    Firebird::IMessageMetadata* m_outputMetadata = nullptr;
    std::vector<unsigned char> m_outputBuffer;
    std::shared_ptr<const QStringList> m_columnNames;
    std::vector<ColumnInfo> m_columns;
    Row m_row;
    bool m_hasCursor = false;
    bool m_pendingSingleRow = false;
};

} // namespace db
