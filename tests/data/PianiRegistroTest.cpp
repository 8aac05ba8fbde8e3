#include "DbError.h"
#include "IndexStatistics.h"
#include "Statement.h"
#include "LettureTabelle.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

using namespace db;

namespace {

// A shop's year at a small scale: 2,000 articles of two sizes with stock typed on them, 500 purchases and 1,500
// sales of four lines each, all mirrored as movements by the database.
const char* const CreaAnno = R"(
EXECUTE BLOCK
AS
    DECLARE N_ARTICOLI INTEGER = 2000;
    DECLARE N_DOCUMENTI INTEGER = 2000;
    DECLARE I INTEGER = 0;
    DECLARE J INTEGER;
    DECLARE ART INTEGER;
    DECLARE D DATE;
BEGIN
    INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (1, 'TESSILE SRL');
    INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (1, 'ROSSI MARIO');
    WHILE (I < N_ARTICOLI) DO
    BEGIN
        INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (:I + 1, 'ARTICOLO ' || :I);
        INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, QUANTITA, PREZZOACQUISTONETTO)
        VALUES (:I + 1, 2 * :I + 1, 'S', 100, 2.5);
        INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, QUANTITA, PREZZOACQUISTONETTO)
        VALUES (:I + 1, 2 * :I + 2, 'M', 100, 2.5);
        I = I + 1;
    END
    I = 0;
    WHILE (I < N_DOCUMENTI) DO
    BEGIN
        D = DATEADD(MOD(I, 365) DAY TO DATE '2004-01-01');
        IF (MOD(I, 4) = 0) THEN
            INSERT INTO ACQUISTI_MIS (ANNO, DATA, CODICE, C_FORNITORE) VALUES (2004, :D, :I + 1, 1);
        ELSE
            INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE, C_CLIENTE) VALUES (2004, :D, :I + 1, 1);
        J = 0;
        WHILE (J < 4) DO
        BEGIN
            ART = MOD(I * 31 + J * 1237, N_ARTICOLI);
            IF (MOD(I, 4) = 0) THEN
                INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, QUANTITA, IMPONIBILE,
                                               TOTALE)
                VALUES (2004, :D, :I + 1, :ART + 1, 2 * :ART + 1 + MOD(:J, 2), 3, 7.5, 9.15);
            ELSE
                INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA, QUANTITA, IMPONIBILE,
                                              TOTALE)
                VALUES (2004, :D, :I + 1, :ART + 1, 2 * :ART + 1 + MOD(:J, 2), 1, 10, 12.2);
            J = J + 1;
        END
        I = I + 1;
    END
END)";

// Tables whose rows a save of a purchase, a sale or a movement may read or write.
const QStringList TabelleRegistro = {"ACQUISTI_MIS",  "ACQUISTI_MIS_DETT",      "VENDITE_MIS", "VENDITE_MIS_DETT",
                                     "MOVIMENTI_MAG", "MOVIMENTI_MAG_DETTAGLI", "ARTICOLI",    "ARTICOLI_DETT"};

// The text between the parenthesis at `apertura` and the one that closes it.
QString tra(const QString& testo, qsizetype apertura)
{
    int livello = 0;
    for (qsizetype i = apertura; i < testo.size(); ++i) {
        if (testo[i] == u'(')
            ++livello;
        else if (testo[i] == u')' && --livello == 0)
            return testo.mid(apertura + 1, i - apertura - 1);
    }
    return {};
}

// Where `parola` stands in `testo` outside any parenthesis, from `da` on; -1 when it does not.
qsizetype fuoriParentesi(const QString& testo, const QRegularExpression& parola, qsizetype da = 0)
{
    int livello = 0;
    for (qsizetype i = da; i < testo.size(); ++i) {
        if (testo[i] == u'(')
            ++livello;
        else if (testo[i] == u')')
            --livello;
        else if (livello == 0 &&
                 parola.match(testo, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                     .hasMatch())
            return i;
    }
    return -1;
}

// The reading part of a statement of PSQL, as a query of its own: what it reads and how it finds it, with the
// trigger's and the procedure's values as parameters. An UPDATE or DELETE finds its rows as a SELECT with its
// WHERE does. Nothing for a statement that reads no table.
QString lettura(QString s)
{
    static const QRegularExpression inizio(QStringLiteral("\\b(SELECT|UPDATE|DELETE\\s+FROM)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression set(QStringLiteral("\\bSET\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression coda(QStringLiteral("\\b(INTO|RETURNING|DO)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression primi(QStringLiteral("^\\s*SELECT\\s+(FIRST\\s+\\d+\\s+)?"),
                                          QRegularExpression::CaseInsensitiveOption);
    const qsizetype i = fuoriParentesi(s, inizio);
    if (i < 0)
        return {};
    s = s.mid(i);
    if (const qsizetype c = fuoriParentesi(s, coda); c >= 0)
        s = s.left(c);
    if (s.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) {
        const qsizetype f = fuoriParentesi(s, from);
        if (f < 0)
            return {};
        return primi.match(s).captured(0) + QStringLiteral(" 1 ") + s.mid(f);
    }
    // UPDATE t SET ... WHERE ... / DELETE FROM t WHERE ...
    const bool aggiorna = s.startsWith(QStringLiteral("UPDATE"), Qt::CaseInsensitive);
    const qsizetype w = fuoriParentesi(s, where);
    if (w < 0)
        return {};
    const QString tabella =
        aggiorna ? s.mid(6, fuoriParentesi(s, set) - 6) : s.mid(s.indexOf(from) + 4, w - s.indexOf(from) - 4);
    return QStringLiteral("SELECT 1 FROM ") + tabella.trimmed() + QStringLiteral(" ") + s.mid(w);
}

// Every table read by the PSQL of `sorgente` (trigger or procedure body), one query per statement and per
// sub-query, ready to be prepared.
QStringList queryDelSorgente(QString sorgente)
{
    sorgente.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    sorgente.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
    // The trigger's rows and the boolean variables become parameters.
    sorgente.replace(QRegularExpression(QStringLiteral("\\b(NEW|OLD)\\.(\\w+)")), QStringLiteral(":\\1_\\2"));
    sorgente.replace(QRegularExpression(QStringLiteral("(\\(|\\bOR\\s+|\\bAND\\s+)\\s*:(\\w+)\\s+AND\\b")),
                     QStringLiteral("\\1:\\2 = TRUE AND"));
    QStringList out;
    // Sub-queries anywhere: conditions, assignments, lists of values.
    static const QRegularExpression sotto(QStringLiteral("\\(\\s*SELECT\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = sotto.globalMatch(sorgente); it.hasNext();) {
        const QString q = lettura(tra(sorgente, it.next().capturedStart()));
        if (!q.isEmpty())
            out << q;
    }
    // Statements, split where PSQL ends them.
    int livello = 0;
    QString corrente;
    for (const QChar c : sorgente) {
        if (c == u'(')
            ++livello;
        else if (c == u')')
            --livello;
        if (c == u';' && livello == 0) {
            const QString q = lettura(corrente);
            if (!q.isEmpty())
                out << q;
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    out.removeDuplicates();
    return out;
}

class PianiRegistro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        // Plans do not depend on how the database is reached; the year is built once, on the embedded engine.
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "plans are checked on the embedded database";
        database = std::make_unique<TestDatabase>();
        Transaction tx(database->connection());
        tx.execute(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (2004)"));
        tx.execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
        tx.execute(QString::fromLatin1(CreaAnno));
        tx.commit();
    }

    // The PSQL a save of a purchase, a sale or a movement runs: the triggers of the ledger's tables and the
    // procedures they call.
    std::vector<std::pair<QString, QString>> sorgenti()
    {
        Transaction tx(database->connection(), {.readOnly = true});
        std::vector<std::pair<QString, QString>> out;
        QStringList tabelle;
        for (const QString& t : TabelleRegistro)
            tabelle << QStringLiteral("'%1'").arg(t);
        for (const Row& r :
             tx.select(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS"
                                      " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME IN (%1)")
                           .arg(tabelle.join(u','))))
            out.push_back({r.value(0).toString(), r.value(1).toString()});
        for (const Row& r :
             tx.select(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES"
                                      " WHERE RDB$PROCEDURE_NAME IN ('CAUSALE_DOCUMENTO',"
                                      " 'RIFIUTA_MOVIMENTO_DI_DOCUMENTO')")))
            out.push_back({r.value(0).toString(), r.value(1).toString()});
        return out;
    }

    // Every table that PSQL reads is reached through an index: no plan reads one of the program's tables whole.
    void controllaPiani()
    {
        Transaction tx(database->connection(), {.readOnly = true});
        int controllate = 0;
        for (const auto& [nome, sorgente] : sorgenti()) {
            for (const QString& q : queryDelSorgente(sorgente)) {
                SCOPED_TRACE(testing::Message() << nome.toStdString() << "\n" << q.toStdString());
                QString piano;
                try {
                    Statement st(tx, q);
                    piano = st.plan();
                } catch (const DbError& e) {
                    ADD_FAILURE() << "cannot be prepared on its own: " << e.text().toStdString();
                    continue;
                }
                ++controllate;
                SCOPED_TRACE(piano.toStdString());
                static const QRegularExpression intera(QStringLiteral("\\b([A-Z0-9_$]+) NATURAL\\b"));
                for (auto it = intera.globalMatch(piano); it.hasNext();) {
                    const QString alias = it.next().captured(1);
                    EXPECT_TRUE(alias.startsWith(QStringLiteral("RDB$"))) << "read whole: " << alias.toStdString();
                }
            }
        }
        std::cout << "[ PIANI    ] " << controllate << " statements, each through an index" << std::endl;
        EXPECT_GT(controllate, 60) << "the ledger's statements were found";
    }

    // Each save reads no table whole and a few rows of each by key, whatever the size of the year: a line's save
    // at most 8 rows of a table, a document's at most 8 a line. `giro` picks rows the previous round left alone.
    void controllaLetture(int giro)
    {
        Connection& c = database->connection();
        const auto salva = [&](const char* nome, const QString& sql, int righe = 1) {
            const auto prima = lettureFinora(c);
            {
                Transaction tx(c);
                tx.execute(sql);
                tx.commit();
            }
            const auto dopo = lettureFinora(c);
            SCOPED_TRACE(nome);
            QStringList lette;
            for (const auto& [tabella, l] : dopo) {
                const LettureTabella x = prima.count(tabella) ? prima.at(tabella) : LettureTabella{};
                EXPECT_EQ(l.sequenziali - x.sequenziali, 0) << tabella.toStdString();
                EXPECT_LE(l.indicizzate - x.indicizzate, 8 * righe) << tabella.toStdString();
                if (l.indicizzate != x.indicizzate)
                    lette << QStringLiteral("%1 %2").arg(tabella).arg(l.indicizzate - x.indicizzate);
            }
            EXPECT_FALSE(lette.isEmpty()) << "the save wrote something";
            std::cout << "[ LETTURE  ] " << nome << ": " << lette.join(QStringLiteral(", ")).toStdString() << std::endl;
        };
        // Sales are the documents 2, 3, 4, 6, 7, 8, ...; purchases 1, 5, 9, ...
        const int vendita = 2 + giro;
        const int acquisto = 1 + 4 * giro;
        const int riga = 900000 + giro;
        salva("new sale line",
              QStringLiteral("INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, CODICE, C_ARTICOLO, C_MISURA,"
                             " QUANTITA, IMPONIBILE, TOTALE) SELECT ANNO, DATA, CODICE, %1, 7, 13, 2, 20, 24.4"
                             " FROM VENDITE_MIS WHERE CODICE = %2")
                  .arg(riga)
                  .arg(vendita));
        salva("its quantity", QStringLiteral("UPDATE VENDITE_MIS_DETT SET QUANTITA = 5 WHERE CODICE = %1").arg(riga));
        salva("its size", QStringLiteral("UPDATE VENDITE_MIS_DETT SET C_ARTICOLO = 8, C_MISURA = 16"
                                         " WHERE CODICE = %1")
                              .arg(riga));
        salva("its deletion", QStringLiteral("DELETE FROM VENDITE_MIS_DETT WHERE CODICE = %1").arg(riga));
        salva("the date of a sale of four lines",
              QStringLiteral("UPDATE VENDITE_MIS SET DATA = DATA + 1 WHERE CODICE = %1").arg(vendita), 4);
        salva("a purchase of four lines deleted",
              QStringLiteral("DELETE FROM ACQUISTI_MIS WHERE CODICE = %1").arg(acquisto), 4);
        salva("a size corrected by hand",
              QStringLiteral("UPDATE ARTICOLI_DETT SET QUANTITA = 7 + %1 WHERE C_ARTICOLO = 9 AND CODICE = 17")
                  .arg(giro));
    }

    std::unique_ptr<TestDatabase> database;
};

TEST_F(PianiRegistro, ASaveReadsItsRowsByKeyWhateverTheSizeOfTheLedger)
{
    const Row n = *Transaction(database->connection(), {.readOnly = true})
                       .selectOne(QStringLiteral("SELECT (SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI),"
                                                 " (SELECT COUNT(*) FROM ARTICOLI_DETT) FROM RDB$DATABASE"));
    std::cout << "[ RIGHE    ] movement lines " << n.value(0).toInt() << ", sizes " << n.value(1).toInt() << std::endl;
    {
        SCOPED_TRACE("statistics never computed");
        controllaPiani();
        controllaLetture(0);
    }
    IndexStatistics::recomputeAll(database->connection());
    // Triggers keep the plans they were compiled with until the database is opened again.
    database->connection().close();
    {
        SCOPED_TRACE("statistics recomputed");
        controllaPiani();
        controllaLetture(1);
    }
}

} // namespace
