/*
 * Wraps one prepared Firebird statement, taking it from preparation through execution to reading
 * rows. The constructor registers the statement with its Transaction and prepares it.
 * ensurePrepared turns ":NAME" markers into "?", prepares the text or takes a kept query from the
 * Connection, and reads the output metadata into ColumnInfo entries and a reusable output buffer.
 * bind fills one Value slot per marker. execute builds an input message from those Values with
 * buildInput, then either opens a cursor or runs the statement into the output buffer. next turns
 * each fetched row into a Row through readRow. release returns SELECT and WITH statements to the
 * connection's kept ones or frees them, and the Transaction calls transactionGone and
 * connectionClosing through friendship.
 */
#include "Statement.h"

#include "Connection.h"
#include "FirebirdClient.h"

#include <cstring>
#include <ibase.h>

namespace db {

namespace {

// These are compared against type codes whose low bit has been cleared, the same way as the SQL_
// constants from ibase.h.
constexpr unsigned TypeBoolean = 32764; // SQL_BOOLEAN
constexpr unsigned TypeNull = 32766;    // SQL_NULL

// A marker needs a letter or underscore right after the colon, so text such as ":1" or a lone ":"
// is copied as it stands.
bool isIdentifierStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// Digits and '$' may follow the first character, so ":p1$x" yields the name "P1$X".
bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

// The charset argument is unused: every text that readRow does not keep as bytes is decoded as
// UTF-8.
QString decodeText(const char* data, int length, unsigned charset)
{
    Q_UNUSED(charset);
    return QString::fromUtf8(data, length);
}

} // namespace

// Copies the SQL one character at a time and pushes one entry into names for each "?" in the
// output, in order; names must not be null. For example, "SELECT * FROM T WHERE A = :a AND B = ?"
// becomes "... A = ? AND B = ?" with names {"A", ""}.
QString Statement::translateParameters(const QString& sql, std::vector<QString>* names)
{
    // PSQL blocks carry their own ":variable" references.
    const QString head = sql.trimmed().left(40).toUpper();
    // Only the first 40 characters of the trimmed, upper-cased text are checked. Such statements
    // come back unchanged with no names, so ensurePrepared later pads the list with empty names
    // and they can only be bound by position.
    if (head.startsWith(u"EXECUTE BLOCK") || head.startsWith(u"CREATE") || head.startsWith(u"ALTER") ||
        head.startsWith(u"RECREATE")) {
        return sql;
    }
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // Looks for the matching closing quote while skipping doubled quotes, so 'it''s' is copied
        // whole. When the quote is unterminated, j reaches n, mid stops at the end of the text,
        // and setting i = n ends the loop.
        if (c == u'\'' || c == u'"') {
            // Copy a string literal or quoted name; a doubled quote stays inside it.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment is copied up to and including its newline, or to the end of the text
            // when no newline follows.
            int j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // Moving j one past the "*" makes it point at the closing "/", so the terminator is
            // copied too; an unterminated comment runs to the end.
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u':' && i + 1 < n && isIdentifierStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentifierPart(sql[j]))
                ++j;
            names->push_back(sql.mid(i + 1, j - i - 1).toUpper());
            out += u'?';
            // Setting i to j - 1 lets the loop's ++i resume at the first character after the name.
            i = j - 1;
        } else if (c == u'?') {
            // A positional marker gets an empty name, so indexes in names keep matching marker
            // positions.
            names->push_back(QString());
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// Registration happens before preparing. If preparation throws, the destructor never runs for this
// object, so the catch removes the registration itself.
Statement::Statement(Transaction& transaction, const QString& sql) : m_transaction(&transaction), m_sql(sql)
{
    m_transaction->registerStatement(this);
    try {
        ensurePrepared();
    } catch (...) {
        m_transaction->unregisterStatement(this);
        throw;
    }
}

Statement::~Statement()
{
    // Passing true lets a prepared SELECT or WITH go back to the connection's kept statements
    // instead of being freed.
    release(true);
    if (m_transaction)
        m_transaction->unregisterStatement(this);
}

// Once a statement exists this returns at once. After release, the next execute prepares again
// from m_sql. m_text is also the key under which the connection keeps prepared queries.
void Statement::ensurePrepared()
{
    if (m_statement)
        return;
    if (!m_transaction)
        throw DbError(QStringLiteral("Istruzione senza transazione"));
    m_transaction->ensureStarted();
    std::vector<QString> names;
    const QString translated = translateParameters(m_sql, &names);
    fb::Status status;
    Connection& connection = m_transaction->connection();
    try {
        m_text = translated.toUtf8();
        // The first 12 bytes of the trimmed, upper-cased text decide the kind of statement. SELECT
        // and WITH are reusable. INSERT, UPDATE, DELETE, EXECUTE PROC and MERGE leave the kept
        // statements alone. Anything else clears them.
        const QByteArray inizio = m_text.trimmed().left(12).toUpper();
        m_reusable = inizio.startsWith("SELECT") || inizio.startsWith("WITH");
        if (m_reusable) {
            // takePrepared can yield nothing, in which case the block below prepares the text
            // afresh.
            m_statement = connection.takePrepared(m_text);
        } else if (!inizio.startsWith("INSERT") && !inizio.startsWith("UPDATE") && !inizio.startsWith("DELETE") &&
                   !inizio.startsWith("EXECUTE PROC") && !inizio.startsWith("MERGE")) {
            // Data definition (or a block that may run some): nothing kept may hold what it changes.
            connection.forgetPrepared();
        }
        if (!m_statement) {
            // The SQL dialect comes from the connection profile.
            m_statement = connection.attachment()->prepare(&status, m_transaction->handle(), 0, m_text.constData(),
                                                           unsigned(connection.profile().dialect),
                                                           Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            // Only fresh preparations are counted, not statements taken from the kept ones.
            connection.countPrepare();
        }
        // This flag picks the path in execute: openCursor for statements with a cursor, and a
        // plain execute into m_outputBuffer for the rest.
        m_hasCursor = (m_statement->getFlags(&status) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        m_inputMetadata = m_statement->getInputMetadata(&status);
        m_outputMetadata = m_statement->getOutputMetadata(&status);
        // The zeroed buffer is sized once from the message length and reused for every fetched row
        // and for the single row of an execute.
        m_outputBuffer.assign(m_outputMetadata->getMessageLength(&status), 0);
        const unsigned outCount = m_outputMetadata->getCount(&status);
        auto columns = std::make_shared<QStringList>();
        m_columns.clear();
        for (unsigned i = 0; i < outCount; ++i) {
            const char* alias = m_outputMetadata->getAlias(&status, i);
            const char* field = m_outputMetadata->getField(&status, i);
            // When the alias is null or empty, the field name is used.
            columns->append(QString::fromUtf8(alias && *alias ? alias : field));
            ColumnInfo info;
            info.name = columns->last();
            info.relation = QString::fromUtf8(m_outputMetadata->getRelation(&status, i));
            // Clearing the low bit drops the nullable marker from Firebird type codes, so SQL_TEXT
            // and SQL_TEXT + 1 land in the same case.
            const unsigned type = m_outputMetadata->getType(&status, i) & ~1u;
            // Firebird reports the scale of an exact number as zero or negative. NUMERIC(9,2)
            // reports -2 and is stored here as 2.
            info.scale = -m_outputMetadata->getScale(&status, i);
            info.nullable = m_outputMetadata->isNullable(&status, i);
            const unsigned bytes = m_outputMetadata->getLength(&status, i);
            // With charset id 4, the byte length is divided by 4 to give characters: a 40-byte
            // column gives a length of 10.
            const bool utf8 = m_outputMetadata->getCharSet(&status, i) == 4;
            switch (type) {
            case SQL_TEXT:
            case SQL_VARYING:
                info.type = Value::Type::Text;
                info.length = int(utf8 ? bytes / 4 : bytes);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // Integer types with decimals become Decimal. For example, SQL_LONG with scale 2
                // gives Decimal with length 4.
                info.type = info.scale > 0 ? Value::Type::Decimal : Value::Type::Integer;
                info.length = int(bytes);
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                info.type = Value::Type::Double;
                break;
            case SQL_TYPE_DATE:
                info.type = Value::Type::Date;
                break;
            case SQL_TYPE_TIME:
                info.type = Value::Type::Time;
                break;
            case SQL_TIMESTAMP:
                info.type = Value::Type::Timestamp;
                break;
            case SQL_BLOB:
                // Blob subtype 1 is treated as text; every other subtype is treated as binary.
                info.type = m_outputMetadata->getSubType(&status, i) == 1 ? Value::Type::Text : Value::Type::Binary;
                break;
            case TypeBoolean:
                info.type = Value::Type::Boolean;
                break;
            default:
                info.type = Value::Type::Null;
            }
            m_columns.push_back(info);
        }
        m_columnNames = columns;
        const unsigned inCount = m_inputMetadata->getCount(&status);
        // The list of names is fitted to the server's count of input parameters: padded with empty
        // names for unchanged PSQL text, or cut when there are more markers than parameters.
        if (names.size() != inCount)
            names.resize(inCount);
    } catch (const Firebird::FbException& e) {
        // Frees whatever was acquired before the failure, so the next call starts from scratch.
        release();
        throw fb::toDbError(e);
    }
    // Bindings are reset only when the marker list changes, so a statement prepared again with the
    // same SQL keeps the values already bound.
    if (m_paramNames != names || m_params.size() != names.size()) {
        m_paramNames = std::move(names);
        m_params.assign(m_paramNames.size(), Value());
        m_paramSet.assign(m_paramNames.size(), false);
    }
}

// Skips positional (empty) names and repeats, so ":a, ?, :b, :a" gives A, B.
QStringList Statement::parameterNames() const
{
    QStringList result;
    for (const QString& n : m_paramNames)
        if (!n.isEmpty() && !result.contains(n))
            result.append(n);
    return result;
}

bool Statement::hasParameter(const QString& name) const
{
    // Only upper-casing is applied here, with no colon stripping as in bind, so ":A" is not found.
    const QString upper = name.toUpper();
    for (const QString& n : m_paramNames)
        if (n == upper)
            return true;
    return false;
}

void Statement::bind(const QString& name, const Value& value)
{
    // A leading ':' is accepted. Every slot with the name is set, so a ":ID" written twice is
    // bound once for both.
    const QString upper = name.startsWith(u':') ? name.mid(1).toUpper() : name.toUpper();
    bool found = false;
    for (size_t i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames[i] == upper) {
            m_params[i] = value;
            m_paramSet[i] = true;
            found = true;
        }
    }
    if (!found)
        throw DbError(QStringLiteral("Parametro sconosciuto: %1").arg(name));
}

void Statement::bind(int position, const Value& value)
{
    // The position counts all markers, named ones included.
    if (position < 0 || size_t(position) >= m_params.size())
        throw DbError(QStringLiteral("Parametro fuori posizione: %1").arg(position));
    m_params[size_t(position)] = value;
    m_paramSet[size_t(position)] = true;
}

void Statement::clearBindings()
{
    // Every slot goes back to a default Value and is marked as not set.
    std::fill(m_params.begin(), m_params.end(), Value());
    std::fill(m_paramSet.begin(), m_paramSet.end(), false);
}

// Works in two passes. The first copies the prepared input metadata into a builder and sets each
// slot's type to fit the bound Value, leaving the server to convert. The second fills a buffer
// laid out by the new metadata. The caller owns *metadata and must release it. With no parameters,
// *metadata is null and the buffer is empty.
QByteArray Statement::buildInput(Firebird::IMessageMetadata** metadata)
{
    fb::Status status;
    Connection& connection = m_transaction->connection();
    const unsigned count = m_inputMetadata->getCount(&status);
    if (count == 0) {
        *metadata = nullptr;
        return {};
    }
    Firebird::IMetadataBuilder* builder = m_inputMetadata->getBuilder(&status);
    // Text and bytes are converted once here, so the second pass writes exactly the bytes whose
    // length was declared in the first.
    std::vector<QByteArray> texts(count);
    try {
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = m_params[i];
            const unsigned original = m_inputMetadata->getType(&status, i) & ~1u;
            switch (v.type()) {
            // A null Value keeps the prepared type; the second pass only sets its null flag.
            case Value::Type::Null:
                break;
            case Value::Type::Integer:
                builder->setType(&status, i, SQL_INT64 + 1);
                builder->setLength(&status, i, sizeof(ISC_INT64));
                builder->setScale(&status, i, 0);
                break;
            case Value::Type::Decimal:
                builder->setType(&status, i, SQL_INT64 + 1);
                builder->setLength(&status, i, sizeof(ISC_INT64));
                // The scale is the negated decimal count: Decimal value 12345 with scale 2 is sent
                // as INT64 with scale -2, meaning 123.45.
                builder->setScale(&status, i, -v.toDecimal().scale);
                break;
            case Value::Type::Double:
                builder->setType(&status, i, SQL_DOUBLE + 1);
                builder->setLength(&status, i, sizeof(double));
                builder->setScale(&status, i, 0);
                break;
            case Value::Type::Date:
                builder->setType(&status, i, SQL_TYPE_DATE + 1);
                builder->setLength(&status, i, sizeof(ISC_DATE));
                builder->setScale(&status, i, 0);
                break;
            case Value::Type::Time:
                builder->setType(&status, i, SQL_TYPE_TIME + 1);
                builder->setLength(&status, i, sizeof(ISC_TIME));
                builder->setScale(&status, i, 0);
                break;
            case Value::Type::Timestamp:
                builder->setType(&status, i, SQL_TIMESTAMP + 1);
                builder->setLength(&status, i, sizeof(ISC_TIMESTAMP));
                builder->setScale(&status, i, 0);
                break;
            case Value::Type::Boolean:
                builder->setType(&status, i, TypeBoolean + 1);
                builder->setLength(&status, i, 1);
                builder->setScale(&status, i, 0);
                break;
            case Value::Type::Text:
            case Value::Type::Binary: {
                const bool binary = v.type() == Value::Type::Binary;
                texts[i] = binary ? v.toByteArray() : v.toString().toUtf8();
                // A text bound to a blob parameter stays a blob, written in the second pass. Any
                // other text becomes VARYING with its exact byte length, with a minimum of 1 so
                // that an empty text still declares a length while writing length 0.
                if (original == SQL_BLOB) {
                    builder->setType(&status, i, SQL_BLOB + 1);
                } else {
                    if (texts[i].size() > 32765)
                        throw DbError(QStringLiteral("Testo troppo lungo per il campo"));
                    builder->setType(&status, i, SQL_VARYING + 1);
                    builder->setLength(&status, i, unsigned(std::max<qsizetype>(texts[i].size(), 1)));
                    builder->setScale(&status, i, 0);
                    builder->setSubType(&status, i, 0);
                    // Bytes use charset 1, the same id that readRow reads back as bytes; text uses
                    // the connection's charset.
                    builder->setCharSet(&status, i, binary ? 1u : unsigned(connection.charsetId()));
                }
                break;
            }
            }
            if (v.isNull() && original == TypeNull) {
                // "? IS NULL" and the like: any type will do.
                builder->setType(&status, i, SQL_VARYING + 1);
                builder->setLength(&status, i, 1);
            }
        }
        *metadata = builder->getMetadata(&status);
        builder->release();
    } catch (const Firebird::FbException& e) {
        builder->release();
        throw fb::toDbError(e);
    } catch (...) {
        builder->release();
        throw;
    }

    // Offsets are read from the newly built metadata, because the changed types change the layout.
    Firebird::IMessageMetadata* meta = *metadata;
    QByteArray buffer;
    try {
        buffer.fill(0, meta->getMessageLength(&status));
        unsigned char* base = reinterpret_cast<unsigned char*>(buffer.data());
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = m_params[i];
            auto* nullFlag = reinterpret_cast<short*>(base + meta->getNullOffset(&status, i));
            unsigned char* data = base + meta->getOffset(&status, i);
            // A null flag of -1 marks NULL and 0 marks a value present; the data bytes of a NULL
            // stay zero.
            if (v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            const unsigned type = meta->getType(&status, i) & ~1u;
            switch (type) {
            case SQL_INT64: {
                // For a Decimal, the unscaled value is written, matching the scale declared in the
                // first pass.
                const ISC_INT64 n = v.type() == Value::Type::Decimal ? v.toDecimal().value : v.toLongLong();
                std::memcpy(data, &n, sizeof(n));
                break;
            }
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(data, &d, sizeof(d));
                break;
            }
            case SQL_TYPE_DATE: {
                const QDate d = v.toDate();
                const ISC_DATE encoded = fb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()),
                                                                unsigned(d.day()));
                std::memcpy(data, &encoded, sizeof(encoded));
                break;
            }
            case SQL_TYPE_TIME: {
                const QTime t = v.toTime();
                const ISC_TIME encoded = fb::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()),
                                                                unsigned(t.second()), unsigned(t.msec()) * 10);
                std::memcpy(data, &encoded, sizeof(encoded));
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts;
                ts.timestamp_date = fb::util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                           unsigned(dt.date().day()));
                ts.timestamp_time = fb::util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                           unsigned(dt.time().second()),
                                                           unsigned(dt.time().msec()) * 10);
                std::memcpy(data, &ts, sizeof(ts));
                break;
            }
            case TypeBoolean:
                *data = v.toBool() ? 1 : 0;
                break;
            case SQL_VARYING: {
                const QByteArray& bytes = texts[i];
                // VARYING data is a 2-byte length followed by the bytes. The first pass limited
                // the size to 32765 and declared it as the length, so the bytes fit.
                const auto length = static_cast<unsigned short>(bytes.size());
                std::memcpy(data, &length, sizeof(length));
                std::memcpy(data + sizeof(length), bytes.constData(), size_t(bytes.size()));
                break;
            }
            // The blob is created in the statement's transaction and written in segments of at
            // most 32000 bytes, so 70000 bytes go as 32000, 32000 and 6000. Only its id goes into
            // the message.
            case SQL_BLOB: {
                ISC_QUAD id;
                Firebird::IBlob* blob = connection.attachment()->createBlob(&status, m_transaction->handle(), &id,
                                                                           0, nullptr);
                const QByteArray& bytes = texts[i];
                for (qsizetype at = 0; at < bytes.size(); at += 32000) {
                    const auto chunk = unsigned(std::min<qsizetype>(32000, bytes.size() - at));
                    blob->putSegment(&status, chunk, bytes.constData() + at);
                }
                blob->close(&status);
                std::memcpy(data, &id, sizeof(id));
                break;
            }
            default:
                throw DbError(QStringLiteral("Tipo di parametro non gestito"));
            }
        }
    } catch (const Firebird::FbException& e) {
        meta->release();
        *metadata = nullptr;
        throw fb::toDbError(e);
    } catch (...) {
        meta->release();
        *metadata = nullptr;
        throw;
    }
    return buffer;
}

// Prepares the statement if needed and closes a cursor left from an earlier run. It then clears
// the pending row and the current Row before building the input, so an error leaves no stale
// result. The input metadata is released on both the success and the error path.
void Statement::execute()
{
    if (!m_transaction)
        throw DbError(QStringLiteral("Istruzione senza transazione"));
    m_transaction->ensureStarted();
    ensurePrepared();
    closeCursor();
    m_pendingSingleRow = false;
    m_row = Row();
    Firebird::IMessageMetadata* inputMeta = nullptr;
    QByteArray input = buildInput(&inputMeta);
    fb::Status status;
    try {
        if (m_hasCursor) {
            m_cursor = m_statement->openCursor(&status, m_transaction->handle(), inputMeta,
                                               input.isEmpty() ? nullptr : input.data(), m_outputMetadata, 0);
        } else {
            m_statement->execute(&status, m_transaction->handle(), inputMeta,
                                 input.isEmpty() ? nullptr : input.data(), m_outputMetadata,
                                 m_outputBuffer.empty() ? nullptr : m_outputBuffer.data());
            // Without a cursor, output columns mean exactly one row is now in m_outputBuffer
            // (EXECUTE PROCEDURE or RETURNING). next hands it out once.
            m_pendingSingleRow = m_outputMetadata->getCount(&status) > 0;
        }
    } catch (const Firebird::FbException& e) {
        if (inputMeta)
            inputMeta->release();
        throw fb::toDbError(e);
    }
    if (inputMeta)
        inputMeta->release();
}

// Returns false when execute has not run. At the end of the rows, and after a fetch error, the
// cursor is closed, so isCursorOpen turns false.
bool Statement::next()
{
    if (m_pendingSingleRow) {
        m_pendingSingleRow = false;
        m_row = readRow(m_outputBuffer.data());
        return true;
    }
    if (!m_cursor)
        return false;
    fb::Status status;
    try {
        if (m_cursor->fetchNext(&status, m_outputBuffer.data()) == Firebird::IStatus::RESULT_OK) {
            m_row = readRow(m_outputBuffer.data());
            return true;
        }
    } catch (const Firebird::FbException& e) {
        closeCursor();
        throw fb::toDbError(e);
    }
    closeCursor();
    return false;
}

// Decodes each column at the offsets given by the output metadata; a nonzero null flag gives a
// default Value. Every Row shares the same list of column names through m_columnNames.
Row Statement::readRow(const unsigned char* buffer)
{
    fb::Status status;
    std::vector<Value> values;
    Connection& connection = m_transaction->connection();
    try {
        const unsigned count = m_outputMetadata->getCount(&status);
        values.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            const short isNull = *reinterpret_cast<const short*>(buffer + m_outputMetadata->getNullOffset(&status, i));
            if (isNull) {
                values.emplace_back();
                continue;
            }
            const unsigned char* data = buffer + m_outputMetadata->getOffset(&status, i);
            const unsigned type = m_outputMetadata->getType(&status, i) & ~1u;
            const int scale = m_outputMetadata->getScale(&status, i);
            const unsigned charset = m_outputMetadata->getCharSet(&status, i);
            switch (type) {
            case SQL_TEXT: {
                const unsigned length = m_outputMetadata->getLength(&status, i);
                // Charset 1 is kept as raw bytes. Any other fixed-length CHAR is padded with
                // spaces, so trailing spaces are cut: CHAR(5) "ab   " gives "ab".
                if (charset == 1) {
                    values.emplace_back(QByteArray(reinterpret_cast<const char*>(data), int(length)));
                } else {
                    int used = int(length);
                    while (used > 0 && data[used - 1] == ' ')
                        --used;
                    values.emplace_back(decodeText(reinterpret_cast<const char*>(data), used, charset));
                }
                break;
            }
            case SQL_VARYING: {
                unsigned short length;
                std::memcpy(&length, data, sizeof(length));
                const char* text = reinterpret_cast<const char*>(data + sizeof(length));
                if (charset == 1)
                    values.emplace_back(QByteArray(text, length));
                else
                    values.emplace_back(decodeText(text, length, charset));
                break;
            }
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                qint64 n = 0;
                if (type == SQL_SHORT) {
                    short s;
                    std::memcpy(&s, data, sizeof(s));
                    n = s;
                } else if (type == SQL_LONG) {
                    ISC_LONG l;
                    std::memcpy(&l, data, sizeof(l));
                    n = l;
                } else {
                    ISC_INT64 l;
                    std::memcpy(&l, data, sizeof(l));
                    n = l;
                }
                // A negative scale gives a Decimal with a positive scale: 12345 with scale -2
                // gives Decimal{12345, 2}.
                if (scale < 0)
                    values.emplace_back(Decimal{n, -scale});
                else
                    values.emplace_back(n);
                break;
            }
            case SQL_FLOAT: {
                float f;
                std::memcpy(&f, data, sizeof(f));
                values.emplace_back(double(f));
                break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double d;
                std::memcpy(&d, data, sizeof(d));
                values.emplace_back(d);
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE d;
                std::memcpy(&d, data, sizeof(d));
                unsigned y, m, day;
                fb::util()->decodeDate(d, &y, &m, &day);
                values.emplace_back(QDate(int(y), int(m), int(day)));
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME t;
                std::memcpy(&t, data, sizeof(t));
                unsigned h, m, s, f;
                fb::util()->decodeTime(t, &h, &m, &s, &f);
                // Dividing by 10 reverses the encoding in buildInput: 2500 becomes 250 ms.
                values.emplace_back(QTime(int(h), int(m), int(s), int(f / 10)));
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, data, sizeof(ts));
                unsigned y, m, day, h, mi, s, f;
                fb::util()->decodeDate(ts.timestamp_date, &y, &m, &day);
                fb::util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
                values.emplace_back(
                    QDateTime(QDate(int(y), int(m), int(day)), QTime(int(h), int(mi), int(s), int(f / 10))));
                break;
            }
            case TypeBoolean:
                values.emplace_back(bool(*data != 0));
                break;
            // The blob is read in segments of at most 32768 bytes until the server reports no more
            // data. Subtype 1 is decoded as UTF-8 and every other subtype is kept as bytes.
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, data, sizeof(id));
                Firebird::IBlob* blob =
                    connection.attachment()->openBlob(&status, m_transaction->handle(), &id, 0, nullptr);
                QByteArray bytes;
                char chunk[32768];
                for (;;) {
                    unsigned got = 0;
                    const int rc = blob->getSegment(&status, sizeof(chunk), chunk, &got);
                    if (rc == Firebird::IStatus::RESULT_NO_DATA)
                        break;
                    bytes.append(chunk, int(got));
                }
                blob->close(&status);
                if (m_outputMetadata->getSubType(&status, i) == 1)
                    values.emplace_back(QString::fromUtf8(bytes));
                else
                    values.emplace_back(bytes);
                break;
            }
            default:
                values.emplace_back();
            }
        }
    } catch (const Firebird::FbException& e) {
        throw fb::toDbError(e);
    }
    return Row(m_columnNames, std::move(values));
}

quint64 Statement::affectedRows() const
{
    // Returns 0 before preparation and after release.
    if (!m_statement)
        return 0;
    fb::Status status;
    try {
        return m_statement->getAffectedRecords(&status);
    } catch (const Firebird::FbException& e) {
        throw fb::toDbError(e);
    }
}

QString Statement::plan(bool detailed) const
{
    if (!m_statement)
        return {};
    fb::Status status;
    try {
        const char* text = m_statement->getPlan(&status, detailed);
        // A null plan text gives an empty string.
        return text ? QString::fromUtf8(text).trimmed() : QString();
    } catch (const Firebird::FbException& e) {
        throw fb::toDbError(e);
    }
}

void Statement::closeCursor()
{
    if (!m_cursor)
        return;
    fb::Status status;
    try {
        m_cursor->close(&status); // releases the interface on success
    } catch (const Firebird::FbException&) {
        // When close fails, the interface is released explicitly, and the pointer is cleared in
        // either case.
        m_cursor->release();
    }
    m_cursor = nullptr;
}

// The prepared statement and its bindings are kept. Only the cursor is closed, because it was
// opened in the old transaction.
void Statement::setTransaction(Transaction& transaction)
{
    if (&transaction == m_transaction)
        return;
    closeCursor();
    if (m_transaction)
        m_transaction->unregisterStatement(this);
    m_transaction = &transaction;
    m_transaction->registerStatement(this);
}

// The Transaction calls this when it goes away. Afterwards ensurePrepared and execute throw, the
// destructor skips unregistering, and release no longer keeps the statement for reuse.
void Statement::transactionGone()
{
    closeCursor();
    m_transaction = nullptr;
}

// Everything is freed without keeping anything, because the connection is closing; the next
// execute prepares again.
void Statement::connectionClosing()
{
    release();
}

// The cursor is closed before the statement is freed. A statement is handed to keepPrepared only
// when keep is set, the statement is reusable, and it has a transaction whose connection is open.
// Clearing m_statement afterwards stops the free below.
void Statement::release(bool keep)
{
    closeCursor();
    m_pendingSingleRow = false;
    if (m_inputMetadata) {
        m_inputMetadata->release();
        m_inputMetadata = nullptr;
    }
    if (m_outputMetadata) {
        m_outputMetadata->release();
        m_outputMetadata = nullptr;
    }
    if (m_statement && keep && m_reusable && m_transaction && m_transaction->connection().isOpen()) {
        m_transaction->connection().keepPrepared(m_text, m_statement);
        m_statement = nullptr;
    }
    if (m_statement) {
        fb::Status status;
        try {
            m_statement->free(&status); // releases the interface on success
        } catch (const Firebird::FbException&) {
            m_statement->release();
        }
        m_statement = nullptr;
    }
}

} // namespace db
