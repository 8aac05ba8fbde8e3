/*
 * Checks that ServiziClienti::comune finds a town by its code alone and returns its description,
 * province and postal code. It returns no row for an unknown code or an empty value.
 */
#include "ServiziClienti.h"

#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiziClientiTest, ATownIsFoundByItsCodeAloneWithItsProvinceAndPostalCode)
{
    REQUIRE_TEST_DATABASE();
    TestDatabase database;
    {
        // The towns are committed in their own transaction so that the read-only one opened later
        // sees them.
        db::Transaction tx(database.connection());
        tx.execute("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (1, 'ROMA', 'RM', '00100')");
        tx.execute("INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA, CAP) VALUES (2, 'MILANO', 'MI', '20100')");
        tx.commit();
    }
    const struct
    {
        const char* nome;
        db::Value codice;
        const char* descrizione; // nullptr: no town
        const char* provincia;
        const char* cap;
    } casi[] = {
        {"Milano", 2, "MILANO", "MI", "20100"},
        {"Roma", 1, "ROMA", "RM", "00100"},
        {"no such code", 3, nullptr, nullptr, nullptr},
        {"no code", db::Value(), nullptr, nullptr, nullptr},
    };
    // Every lookup runs in one read-only transaction handed to ServiziClienti.
    db::Transaction tx(database.connection(), {.readOnly = true});
    ServiziClienti servizi(tx);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::optional<db::Row> comune = servizi.comune(c.codice);
        // A case without a description expects an empty optional and checks nothing else.
        if (!c.descrizione) {
            EXPECT_FALSE(comune);
            continue;
        }
        ASSERT_TRUE(comune);
        EXPECT_EQ(comune->value("DESCRIZIONE").toString(), QString::fromLatin1(c.descrizione));
        EXPECT_EQ(comune->value("SIGLAPROVINCIA").toString(), QString::fromLatin1(c.provincia));
        EXPECT_EQ(comune->value("CAP").toString(), QString::fromLatin1(c.cap));
    }
}

} // namespace
