#include "PrintQuery.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintQuery, DropsForUpdateAndAppendsTheListsOrdering)
{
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const PrintQuery query{QString::fromUtf8(c.sql), {}, QString::fromUtf8(c.orderBy), c.descending};
        EXPECT_EQ(query.statement(), QString::fromUtf8(c.statement));
    }
}

} // namespace
