#pragma once

// The one place that talks to libfbclient's interfaces. Only the data layer's own sources include it.

#include "DbError.h"

#include <firebird/Interface.h>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status object with C++ exceptions, released when it goes out of scope.
class Status
{
public:
    Status() : m_raw(master()->getStatus()), m_wrapper(m_raw) {}
    ~Status() { m_raw->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
    Firebird::IStatus* m_raw;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Turns a failed status into the program's error, with every code of the vector and the formatted text.
DbError toDbError(const Firebird::IStatus* status);
DbError toDbError(const Firebird::FbException& e);

// Character set identifiers as the client library numbers them.
int charsetId(const QString& name);

} // namespace db::fb
