/*
 * Checks PrintQuery::statement against a table of cases. The words FOR UPDATE are removed wherever
 * they stand as two whole words outside a quoted string, in any letter case and even across a line
 * break. A non-empty ordering column is appended as ORDER BY with ASC or DESC and a trailing
 * space. When the FROM table has an alias, the column is qualified with it and replaces the
 * statement's own ORDER BY. A column computed in the select list is named bare.
 */
#include "PrintQuery.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintQuery, DropsForUpdateAndAppendsTheListsOrdering)
{
    // Each case gives the SQL, the list's ordering column and direction, and the exact text
    // expected, trailing space included.
    const struct
    {
        const char* sql;
        const char* orderBy;
        bool descending;
        const char* statement;
    } cases[] = {
        {"SELECT * FROM VETTORI", "", false, "SELECT * FROM VETTORI"},
        {"SELECT * FROM VETTORI FOR UPDATE", "RAGIONESOCIALE", false,
         "SELECT * FROM VETTORI ORDER BY RAGIONESOCIALE ASC "},
        {"SELECT * FROM VETTORI WHERE CODICE > :C for\n  update", "CODICE", true,
         "SELECT * FROM VETTORI WHERE CODICE > :C ORDER BY CODICE DESC "},
        {"SELECT * FROM A FOR UPDATE UNION SELECT * FROM B For Update", "", false,
         "SELECT * FROM A UNION SELECT * FROM B"},
        // Only the two words: a column whose name contains them stays.
        {"SELECT FORUPDATE, INFOR_UPDATE FROM T", "", false, "SELECT FORUPDATE, INFOR_UPDATE FROM T"},
        {"SELECT * FROM NOTE WHERE DESCRIZIONE <> 'FOR UPDATE' FOR UPDATE", "", false,
         "SELECT * FROM NOTE WHERE DESCRIZIONE <> 'FOR UPDATE'"},
        // With an alias the column is named through it, in place of the statement's own ordering; a column the
        // statement computes is named by its own name.
        {"SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM "
         "ARTICOLI A WHERE A.ATTIVO = 'S' ORDER BY A.CODICE",
         "DESCRIZIONE", false,
         "SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM "
         "ARTICOLI A WHERE A.ATTIVO = 'S' ORDER BY A.DESCRIZIONE ASC "},
        {"SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM "
         "ARTICOLI A",
         "DES_FORNITORE", true,
         "SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM "
         "ARTICOLI A ORDER BY DES_FORNITORE DESC "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // An empty ordering column must leave the statement without an ORDER BY, as the first and
        // fourth cases show.
        const PrintQuery query{QString::fromUtf8(c.sql), {}, QString::fromUtf8(c.orderBy), c.descending};
        EXPECT_EQ(query.statement(), QString::fromUtf8(c.statement));
    }
}

} // namespace
