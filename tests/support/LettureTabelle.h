#pragma once

#include "Connection.h"

#include <QString>
#include <map>

// Records one connection has read so far from each of the program's tables, as the engine counts them: a test
// takes them before and after an operation to see whether it read rows by index or walked a table.
struct LettureTabella
{
    qint64 sequenziali = 0;
    qint64 indicizzate = 0;
};

std::map<QString, LettureTabella> lettureFinora(db::Connection& connessione);

// Records read from each table between two readings, sequential and by index together (tables read 0 left out).
std::map<QString, qint64> lettureTra(const std::map<QString, LettureTabella>& prima,
                                     const std::map<QString, LettureTabella>& dopo);
// "TABLE n, TABLE n" for a test's message.
QString descriviLetture(const std::map<QString, qint64>& letture);
qint64 totaleLetture(const std::map<QString, qint64>& letture);
