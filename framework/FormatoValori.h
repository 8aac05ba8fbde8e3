#pragma once

#include "Statement.h"

#include <QString>

// How values read on screen: dates dd/mm/yyyy, amounts with the decimal comma and thousands points.
namespace FormatoValori {
QString testo(const db::Value& valore, const db::ColumnInfo& colonna);
// For an edit box: the same, without thousands points in numbers (they are typed back as they are).
QString testoModifica(const db::Value& valore, const db::ColumnInfo& colonna);
// Reads what the user typed into an edit box of that column; false when it cannot be read.
bool leggi(const QString& testo, const db::ColumnInfo& colonna, db::Value& valore);
} // namespace FormatoValori
