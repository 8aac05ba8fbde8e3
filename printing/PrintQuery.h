#pragma once

#include "Transaction.h"

#include <QString>

// What a data window hands to a printout: its statement as currently executed (search criteria and links
// included, no ORDER BY), the values of its parameters, and the list's ordering.
struct PrintQuery
{
    QString sql;
    db::Params params;
    QString orderBy; // the column the list is ordered by; empty for none
    bool descending = false;

    // The statement to run: every "FOR UPDATE" removed (in any letter case), then " ORDER BY ", the column and
    // " ASC " or " DESC ".
    [[nodiscard]] QString statement() const;
    [[nodiscard]] static QString withoutForUpdate(const QString& sql);
};
