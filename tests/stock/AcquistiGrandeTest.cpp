#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "Dataset.h"
#include "IndexStatistics.h"
#include "InserimentoRapidoRighe.h"
#include "LettureTabelle.h"
#include "ProvaFinestre.h"
#include "ServiziArticoli.h"
#include "Statement.h"
#include "TfrmAcquistiMis.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <iostream>
#include <map>

namespace {

// A shop's archive: 100,000 articles of four sizes each (400,000 sizes, each with its bar code) and in 2004 20,000
// purchases of two lines (40,000 lines, mirrored as movements by the database: ten lines each would only make the
// archive slower to build, every read below goes by key), index statistics as a used archive has them.
class AcquistiGrande : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        prepara({2004}, QStringLiteral("[GENERALI]\nANNO=2004\n"));
        esegui("INSERT INTO FORNITORI (CODICE, SIGLA, RAGIONESOCIALE) VALUES (1, 'TES', 'TESSILE SRL')");
        esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN"
               " WHILE (I <= 100000) DO BEGIN"
               " INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (:I, 'ARTICOLO ' || LPAD(:I, 6, '0'));"
               " J = 1; WHILE (J <= 4) DO BEGIN"
               " INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, PREZZOACQUISTO, CODICEBARRE)"
               " VALUES (:I, :J, 'TAGLIA ' || :J, 10, '2' || LPAD(:I * 4 + :J, 11, '0') || '0');"
               " J = J + 1; END I = I + 1; END END");
        esegui("ALTER SEQUENCE GEN_ARTICOLI RESTART WITH 100001");
        esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; DECLARE D DATE; BEGIN"
               " WHILE (I <= 20000) DO BEGIN"
               " D = DATEADD(MOD(:I, 360) DAY TO DATE '2004-01-01');"
               " INSERT INTO ACQUISTI_MIS (ANNO, DATA, CODICE, C_FORNITORE, DES_FORNITORE, NUMERODOCUMENTO)"
               " VALUES (2004, :D, :I, 1, 'TESSILE SRL', :I);"
               " J = 1; WHILE (J <= 2) DO BEGIN"
               " INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, CODICE, C_ARTICOLO, C_MISURA, QUANTITA,"
               " PREZZO, IMPONIBILE, TOTALE) VALUES (2004, :D, :I, :I * 2 + :J, 1 + MOD(:I * 5 + :J, 100000),"
               " 1 + MOD(:J, 4), 1, 10, 10, 10);"
               " J = J + 1; END I = I + 1; END END");
        esegui("ALTER SEQUENCE GEN_ACQUISTI_MIS RESTART WITH 20001");
        esegui("ALTER SEQUENCE GEN_ACQUISTI_MIS_DETT RESTART WITH 40003");
        db::IndexStatistics::recomputeAll(connessione());
    }

    std::map<QString, LettureTabella> finora() { return lettureFinora(connessione()); }
};

TEST_F(AcquistiGrande, OpeningScanningTypingAndSavingReadBoundedRows)
{
    // The bar code: the code's index leads and the few matches are sorted; the description's index is not walked.
    const QString codice = piano(ServiziArticoli::sqlMisuraPerCodiceBarre());
    std::cout << "bar code: " << codice.toStdString() << '\n';
    EXPECT_TRUE(codice.contains("INDEX (IX_ARTICOLI_DETT_CODICEBARRE)")) << codice.toStdString();
    EXPECT_FALSE(codice.contains("IX_ARTICOLI_DETT_DESMISURA")) << codice.toStdString();
    EXPECT_FALSE(codice.contains("NATURAL")) << codice.toStdString();

    auto prima = finora();
    auto* f = apri<TfrmAcquistiMis>("Magazzino +", "Acquisti");
    ASSERT_TRUE(f);
    auto l = lettureTra(prima, finora());
    std::cout << "opening: " << descriviLetture(l).toStdString() << '\n';
    EXPECT_LE(totaleLetture(l), 1000) << descriviLetture(l).toStdString();

    // A purchase in the middle of the year, reached by its key; a new line scanned.
    ASSERT_TRUE(f->Acquisti->posizionaCorrispondenza({{"CODICE", "10000"}}));
    ASSERT_EQ(f->Acquisti->valore("CODICE").toInt(), 10000);
    f->pagine()->setCurrentWidget(f->paginaDettagli());
    InserimentoRapidoRighe* r = f->inserimentoRapido();
    ASSERT_TRUE(f->azioniRighe()->eseguiInserimento());
    r->eCodBarre->setFocus();
    prima = finora();
    scrivi("2000004000030");
    l = lettureTra(prima, finora());
    std::cout << "scanning: " << descriviLetture(l).toStdString() << '\n';
    EXPECT_EQ(f->Righe->valore("C_ARTICOLO").toInt(), 100000);
    EXPECT_EQ(f->Righe->valore("C_MISURA").toInt(), 3);
    EXPECT_LE(totaleLetture(l), 20) << descriviLetture(l).toStdString();

    // Saving the line: the copy, the size check, the line, its movement and stock, the header read back.
    prima = finora();
    ASSERT_TRUE(f->azioniRighe()->eseguiConferma());
    l = lettureTra(prima, finora());
    std::cout << "saving: " << descriviLetture(l).toStdString() << '\n';
    EXPECT_LE(totaleLetture(l), 500) << descriviLetture(l).toStdString();
    EXPECT_EQ(f->Righe->valore("DES_MISURA").toString(), QStringLiteral("TAGLIA 3"));

    // Typing in the selector: the rows beginning with the text, through the description's index.
    ASSERT_TRUE(f->azioniRighe()->eseguiModifica());
    raggiungi(r->LUArticoliMisure);
    r->LUArticoliMisure->lineEdit()->selectAll();
    prima = finora();
    scrivi("ARTICOLO 0500");
    l = lettureTra(prima, finora());
    std::cout << "typing: " << descriviLetture(l).toStdString() << '\n';
    // Each key reads what the drop-down shows of the rows beginning with the text (25 rows and a few by key),
    // whatever the table holds: not a block of the list.
    EXPECT_LE(l[QStringLiteral("ARTICOLI_DETT")], 13 * 30) << descriviLetture(l).toStdString();
    const QString lista = piano(f->ArticoliMisure->sqlElenco());
    std::cout << "selector: " << lista.toStdString() << '\n';
    EXPECT_TRUE(lista.contains("ORDER IX_ARTICOLI_DETT_DESMISURA")) << lista.toStdString();
    EXPECT_FALSE(lista.contains("NATURAL")) << lista.toStdString();
    ASSERT_GT(r->LUArticoliMisure->elenco()->model()->rowCount(), 0);
    tasto(Qt::Key_Return);
    EXPECT_EQ(f->Righe->valore("C_ARTICOLO").toInt(), 50000);

    // Editing and saving the line again.
    prima = finora();
    ASSERT_TRUE(f->azioniRighe()->eseguiConferma());
    l = lettureTra(prima, finora());
    std::cout << "editing: " << descriviLetture(l).toStdString() << '\n';
    EXPECT_LE(totaleLetture(l), 500) << descriviLetture(l).toStdString();
    EXPECT_EQ(f->Righe->valore("DES_ARTICOLO").toString(), QStringLiteral("ARTICOLO 050000"));
}

} // namespace
