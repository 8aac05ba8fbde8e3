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

    // The statement to run: every top-level "FOR UPDATE" removed (in any letter case), then " ORDER BY ", the
    // column as the statement names it (its alias before it, if it has one) and " ASC " or " DESC ", in place of
    // any ORDER BY of the statement's own. Throws db::DbError for an ordering on a statement that is no SELECT.
    [[nodiscard]] QString statement() const;
    [[nodiscard]] static QString withoutForUpdate(const QString& sql);
};
