/*
 * Gives the data layer shared master and util interfaces, each created on first use, turns a
 * failed status vector into a DbError, and maps character set names to client identifiers.
 */
#include "FirebirdClient.h"

#include <ibase.h>

namespace db::fb {

Firebird::IMaster* master()
{
    static Firebird::IMaster* instance = Firebird::fb_get_master_interface();
    return instance;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* instance = master()->getUtilInterface();
    return instance;
}

DbError toDbError(const Firebird::IStatus* status)
{
    QList<qint64> codes;
    const intptr_t* v = const_cast<Firebird::IStatus*>(status)->getErrors();
    // Walks the status vector by argument type: a gds entry carries one code, a cstring entry a
    // length and a pointer, and any other kind one value; only gds codes are kept.
    while (v && *v != isc_arg_end) {
        const intptr_t type = v[0];
        if (type == isc_arg_gds) {
            codes.append(qint64(v[1]));
            v += 2;
        } else if (type == isc_arg_cstring) {
            v += 3;
        } else {
            v += 2;
        }
    }
    char buffer[4096];
    // Formats into one byte less than the buffer and zeroes its last byte, so the text stays
    // terminated even when it is cut short.
    util()->formatStatus(buffer, sizeof(buffer) - 1, const_cast<Firebird::IStatus*>(status));
    buffer[sizeof(buffer) - 1] = 0;
    QString sqlState;
    char state[6] = {0};
    fb_sqlstate(state, status->getErrors());
    sqlState = QString::fromLatin1(state);
    return DbError(codes, QString::fromUtf8(buffer).trimmed(), sqlState);
}

DbError toDbError(const Firebird::FbException& e)
{
    return toDbError(e.getStatus());
}

int charsetId(const QString& name)
{
    const QString n = name.toUpper();
    if (n == u"NONE")
        return 0;
    if (n == u"OCTETS")
        return 1;
    if (n == u"ASCII")
        return 2;
    if (n == u"UNICODE_FSS")
        return 3;
    if (n == u"UTF8")
        return 4;
    if (n == u"WIN1252")
        return 53;
    if (n == u"ISO8859_1")
        return 21;
    return 127; // the attachment's own character set
}

} // namespace db::fb
