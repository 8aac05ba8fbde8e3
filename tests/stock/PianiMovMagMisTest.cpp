#include "Dataset.h"
#include "IndexStatistics.h"
#include "LettureTabelle.h"
#include "ProvaFinestre.h"
#include "Statement.h"
#include "TfrmMovMagMis.h"

#include <algorithm>
#include <functional>

namespace {

// A shop's ledger at a small scale, written in date order as a shop writes it: 500 customers, 500 suppliers, 1,000
// articles of two sizes, and in each of 2003 and 2004 4,000 movements of three lines (three movements in five are sales
// to a customer, the others loads from a supplier).
const char* const CreaRegistro = R"(
EXECUTE BLOCK
AS
    DECLARE N_PARTI INTEGER = 500;
    DECLARE N_ARTICOLI INTEGER = 1000;
    DECLARE N_MOVIMENTI INTEGER = 4000;
    DECLARE I INTEGER = 0;
    DECLARE J INTEGER;
    DECLARE Y INTEGER;
    DECLARE D DATE;
    DECLARE ART INTEGER;
    DECLARE VENDITA INTEGER;
    DECLARE ACQUISTO INTEGER;
BEGIN
    SELECT C_CAUSALE_VENDITA, C_CAUSALE_ACQUISTO FROM VALORIDEFAULT INTO :VENDITA, :ACQUISTO;
    INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'ABBIGLIAMENTO');
    WHILE (I < N_PARTI) DO
    BEGIN
        INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (:I + 1, 'CLIENTE ' || :I);
        INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (:I + 1, 'FORNITORE ' || :I);
        I = I + 1;
    END
    I = 0;
    WHILE (I < N_ARTICOLI) DO
    BEGIN
        INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA) VALUES (:I + 1, 'ARTICOLO ' || :I, 1);
        INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (:I + 1, 2 * :I + 1, 'S');
        INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (:I + 1, 2 * :I + 2, 'M');
        I = I + 1;
    END
    I = 0;
    WHILE (I < 2 * N_MOVIMENTI) DO
    BEGIN
        Y = 2003 + I / N_MOVIMENTI;
        D = DATEADD(MOD(I, N_MOVIMENTI) * 365 / N_MOVIMENTI DAY TO CAST(Y || '-01-01' AS DATE));
        IF (MOD(I, 5) < 3) THEN
            INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, C_CLIENTE, DES_CLIENTE)
            VALUES (:Y, :D, :I + 1, :VENDITA, 1 + MOD(:I * 7, :N_PARTI), 'CLIENTE ' || MOD(:I * 7, :N_PARTI));
        ELSE
            INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, C_FORNITORE, DES_FORNITORE)
            VALUES (:Y, :D, :I + 1, :ACQUISTO, 1 + MOD(:I * 3, :N_PARTI), 'FORNITORE ' || MOD(:I * 3, :N_PARTI));
        J = 0;
        WHILE (J < 3) DO
        BEGIN
            ART = MOD(I * 31 + J * 137, N_ARTICOLI);
            INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, C_ARTICOLO, C_MISURA, QUANTITA, TOTALE)
            VALUES (:Y, :D, :I + 1, :I * 3 + :J + 1, :ART + 1, 2 * :ART + 1 + MOD(:J, 2), 1, 10);
            J = J + 1;
        END
        I = I + 1;
    END
END)";

constexpr int MovimentiAnno = 4000;

class PianiMovimenti : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        prepara({2003, 2004}, QStringLiteral("[GENERALI]\nANNO=2004\n"));
        esegui(QString::fromLatin1(CreaRegistro));
    }

    // Records read from MOVIMENTI_MAG while `azione` runs.
    LettureTabella lettureMovimenti(const std::function<void()>& azione)
    {
        const QString t = QStringLiteral("MOVIMENTI_MAG");
        const LettureTabella prima = lettureFinora(connessione())[t];
        azione();
        const LettureTabella dopo = lettureFinora(connessione())[t];
        return {dopo.sequenziali - prima.sequenziali, dopo.indicizzate - prima.indicizzate};
    }
};

// The year opens on the index of its ordering and reads a block of rows, not the year; its last row is reached by the
// reverse index; the lines of a movement and the customer, supplier and size of the current rows are found by their
// keys. So with the statistics of a new archive (every index built on an empty table) and with statistics as the
// program keeps them.
TEST_F(PianiMovimenti, TheYearOpensLazilyOnAnIndexAndEveryRecordIsReachedByItsKey)
{
    for (const bool statistiche : {false, true}) {
        SCOPED_TRACE(statistiche ? "statistics recomputed" : "statistics of a new archive");
        if (statistiche)
            db::IndexStatistics::recomputeAll(connessione());
        TfrmMovMagMis* f = nullptr;
        const auto aperta = lettureMovimenti([&] { f = apri<TfrmMovMagMis>("Magazzino +", "Movimenti"); });
        ASSERT_TRUE(f);
        EXPECT_EQ(aperta.sequenziali, 0) << "no scan of the movements";
        EXPECT_LE(aperta.indicizzate, 2 * 200) << "a block or two, not the year's " << MovimentiAnno;
        EXPECT_TRUE(f->Movimenti->altreRighe());
        EXPECT_EQ(f->Movimenti->valore("ANNO").toInt(), 2004);

        const auto ultimo = lettureMovimenti([&] { f->Movimenti->ultimo(); });
        EXPECT_EQ(ultimo.sequenziali, 0);
        EXPECT_LE(ultimo.indicizzate, 2 * 200) << "the last row without the rows before it";
        EXPECT_EQ(f->Movimenti->valore("CODICE").toInt(), 2 * MovimentiAnno);

        // The statements as the window runs them, by date and by number, forwards and backwards, walk an index in
        // the list's order (the year's own part of the primary key serves the dates forwards).
        const struct
        {
            const char* colonna;
            QStringList avanti;
            QStringList indietro;
        } ordini[] = {
            {"DATA", {"PK_MOVIMENTI_MAG", "IX_MOVIMENTI_MAG_DATA"}, {"IX_MOVIMENTI_MAG_DATA_DESC"}},
            {"CODICE", {"UQ_MOVIMENTI_MAG_CODICE"}, {"IX_MOVIMENTI_MAG_CODICE_DESC"}},
        };
        for (const auto& o : ordini) {
            SCOPED_TRACE(o.colonna);
            f->Movimenti->ordina(QString::fromLatin1(o.colonna));
            f->Movimenti->ultimo();
            for (const auto& [sql, indici] :
                 {std::pair{f->Movimenti->sqlElenco(), o.avanti}, std::pair{f->Movimenti->sqlPrima(), o.indietro}}) {
                ASSERT_FALSE(sql.isEmpty());
                const QString p = piano(sql);
                EXPECT_TRUE(std::any_of(indici.begin(), indici.end(),
                                        [&](const QString& i) { return p.contains(QStringLiteral("ORDER ") + i); }))
                    << sql.toStdString() << "\n"
                    << p.toStdString();
                EXPECT_FALSE(p.contains("NATURAL")) << p.toStdString();
                EXPECT_FALSE(p.contains("SORT")) << p.toStdString();
            }
        }

        // Each further dataset on its key: the lines of the current movement, its customer and supplier, the size
        // of the current line.
        f->Movimenti->primo();
        f->pagine()->setCurrentWidget(f->paginaArticoli());
        ASSERT_EQ(f->Righe->caricaTutte(), 3);
        const struct
        {
            Dataset* dataset;
            const char* indice;
        } chiavi[] = {
            {f->Righe, "PK_MOVIMENTI_MAG_DETTAGLI"},
            {f->Clienti, "PK_CLIENTI"},
            {f->Fornitori, "PK_FORNITORI"},
            {f->Misura, "PK_ARTICOLI_DETT"},
        };
        for (const auto& c : chiavi) {
            SCOPED_TRACE(c.indice);
            const QString sql = c.dataset->sqlElenco();
            const QString p = piano(sql);
            EXPECT_TRUE(p.contains(QLatin1String(c.indice))) << sql.toStdString() << "\n" << p.toStdString();
            EXPECT_FALSE(p.contains("NATURAL")) << p.toStdString();
            // Walking an index of the whole table in the lines' order would read every line of the archive.
            EXPECT_FALSE(p.contains(QStringLiteral("ORDER UQ_"))) << p.toStdString();
        }
        // Ordered by any column of their list, the lines are still those of one movement, found by its key.
        for (const char* colonna : {"DES_ARTICOLO", "DES_MISURA", "QUANTITA", "TOTALE", "NOTEBREVI", "CODICE"}) {
            SCOPED_TRACE(colonna);
            f->Righe->ordina(QString::fromLatin1(colonna), true);
            ASSERT_EQ(f->Righe->colonnaOrdine(), QLatin1String(colonna));
            const QString p = piano(f->Righe->sqlElenco());
            // The primary key or the foreign key to the movement: both begin with the movement's key.
            EXPECT_TRUE(p.contains("PK_MOVIMENTI_MAG_DETTAGLI") || p.contains("FK_MOVMAG_DETT_MOVIMENTO"))
                << p.toStdString();
            EXPECT_FALSE(p.contains("NATURAL")) << p.toStdString();
            EXPECT_FALSE(p.contains(QStringLiteral("ORDER "))) << p.toStdString();
        }
        ASSERT_TRUE(chiudi(f));
    }
}

} // namespace
