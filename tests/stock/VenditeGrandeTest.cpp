#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "Dataset.h"
#include "IndexStatistics.h"
#include "InserimentoRapidoRighe.h"
#include "LettureTabelle.h"
#include "ProvaFinestre.h"
#include "Statement.h"
#include "TfrmVenditeMis.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <iostream>
#include <map>

namespace {

// A shop's archive: 20,000 customers named from surnames and first names, 100,000 articles of four sizes each
// (400,000 sizes with their bar codes) and in 2004 50,000 sales spread over the customers, index statistics as a
// used archive has them. Sales have no lines here: every read below goes by key, and lines would only make the
// archive slower to build.
class VenditeGrande : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        prepara({2004}, QStringLiteral("[GENERALI]\nANNO=2004\n"));
        esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
               " WHILE (I <= 20000) DO BEGIN"
               " INSERT INTO CLIENTI (CODICE, SIGLA, NOMINATIVO, TELEFONO1) VALUES (:I, 'C' || :I,"
               " DECODE(MOD(:I, 20), 0, 'ROSSI', 1, 'BIANCHI', 2, 'ESPOSITO', 3, 'ROMANO', 4, 'COLOMBO', 5, 'RICCI',"
               " 6, 'MARINO', 7, 'GRECO', 8, 'BRUNO', 9, 'GALLO', 10, 'CONTI', 11, 'DE LUCA', 12, 'MANCINI',"
               " 13, 'COSTA', 14, 'GIORDANO', 15, 'RIZZO', 16, 'LOMBARDI', 17, 'MORETTI', 18, 'BARBIERI', 'FONTANA')"
               " || ' ' || DECODE(MOD(:I / 20, 8), 0, 'MARIO', 1, 'ANNA', 2, 'LUCA', 3, 'GIULIA', 4, 'MARCO',"
               " 5, 'SARA', 6, 'PAOLO', 'ELENA') || ' ' || LPAD(:I, 5, '0'), '055 ' || LPAD(:I, 6, '0'));"
               " I = I + 1; END END");
        esegui("ALTER SEQUENCE GEN_CLIENTI RESTART WITH 20001");
        esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN"
               " WHILE (I <= 100000) DO BEGIN"
               " INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (:I, 'ARTICOLO ' || LPAD(:I, 6, '0'));"
               " J = 1; WHILE (J <= 4) DO BEGIN"
               " INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, PREZZOVENDITA, PERC_IVA, QUANTITA,"
               " CODICEBARRE) VALUES (:I, :J, 'TAGLIA ' || :J, 20, 22, 5, '2' || LPAD(:I * 4 + :J, 11, '0') || '0');"
               " J = J + 1; END I = I + 1; END END");
        esegui("ALTER SEQUENCE GEN_ARTICOLI RESTART WITH 100001");
        esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C INTEGER; BEGIN"
               " WHILE (I <= 50000) DO BEGIN"
               " C = 1 + MOD(:I * 7, 20000);"
               " INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE, C_CLIENTE, DES_CLIENTE)"
               " VALUES (2004, DATEADD(MOD(:I, 360) DAY TO DATE '2004-01-01'), :I, :C,"
               " (SELECT NOMINATIVO FROM CLIENTI WHERE CODICE = :C));"
               " I = I + 1; END END");
        esegui("ALTER SEQUENCE GEN_VENDITE_MIS RESTART WITH 50001");
        db::IndexStatistics::recomputeAll(connessione());
    }

    std::map<QString, LettureTabella> finora() { return lettureFinora(connessione()); }
};

TEST_F(VenditeGrande, OpeningMovingSearchingACustomerScanningAndSavingReadBoundedRows)
{
    auto prima = finora();
    auto* f = apri<TfrmVenditeMis>("Magazzino +", "Vendite");
    ASSERT_TRUE(f);
    auto l = lettureTra(prima, finora());
    std::cout << "opening: " << descriviLetture(l).toStdString() << '\n';
    EXPECT_LE(totaleLetture(l), 1000) << descriviLetture(l).toStdString();
    EXPECT_LE(l[QStringLiteral("CLIENTI")], 5) << "the first sale's customer, by key";

    // A hundred moves with the details shown: each sale's customer read by its key, no list of customers.
    clicPagina(f->pagine(), f->paginaDettagli());
    prima = finora();
    for (int i = 0; i < 100; ++i)
        f->Vendite->successivo();
    l = lettureTra(prima, finora());
    std::cout << "100 moves: " << descriviLetture(l).toStdString() << '\n';
    EXPECT_LE(l[QStringLiteral("CLIENTI")], 100) << descriviLetture(l).toStdString();
    EXPECT_LE(totaleLetture(l), 1500) << descriviLetture(l).toStdString();
    EXPECT_FALSE(f->cliente()->currentText().isEmpty());

    // A new sale: the customer searched by surname as typed, through the name's index.
    const QString lista = piano(f->Clienti->sqlElenco());
    std::cout << "customers: " << lista.toStdString() << '\n';
    EXPECT_TRUE(lista.contains("ORDER IX_CLIENTI_NOMINATIVO")) << lista.toStdString();
    EXPECT_FALSE(lista.contains("NATURAL")) << lista.toStdString();
    ASSERT_TRUE(f->azioni()->eseguiInserimento());
    raggiungi(f->cliente());
    prima = finora();
    scrivi("GALLO MARCO 0");
    l = lettureTra(prima, finora());
    std::cout << "typing a customer: " << descriviLetture(l).toStdString() << '\n';
    // Each key reads what the drop-down shows of the rows beginning with the text (25 rows and a few by key),
    // whatever the table holds: not a block of the list.
    EXPECT_LE(l[QStringLiteral("CLIENTI")], 13 * 30) << descriviLetture(l).toStdString();
    ASSERT_GT(f->cliente()->elenco()->model()->rowCount(), 0);
    tasto(Qt::Key_Return);
    EXPECT_TRUE(f->Vendite->valore("DES_CLIENTE").toString().startsWith(QStringLiteral("GALLO MARCO 0")));
    ASSERT_TRUE(f->azioni()->eseguiConferma());

    // A line scanned and saved: the size by its code, the line, its movement and stock, the header read back.
    InserimentoRapidoRighe* r = f->inserimentoRapido();
    ASSERT_TRUE(f->azioniRighe()->eseguiInserimento());
    r->eCodBarre->setFocus();
    prima = finora();
    scrivi("2000002000030");
    l = lettureTra(prima, finora());
    std::cout << "scanning: " << descriviLetture(l).toStdString() << '\n';
    EXPECT_EQ(f->Righe->valore("C_ARTICOLO").toInt(), 50000);
    EXPECT_LE(totaleLetture(l), 20) << descriviLetture(l).toStdString();
    prima = finora();
    ASSERT_TRUE(f->azioniRighe()->eseguiConferma());
    l = lettureTra(prima, finora());
    std::cout << "saving: " << descriviLetture(l).toStdString() << '\n';
    EXPECT_LE(totaleLetture(l), 500) << descriviLetture(l).toStdString();
    EXPECT_LE(l[QStringLiteral("VENDITE_MIS")], 20) << "the header read back by key";
    EXPECT_EQ(f->Vendite->valore("TOTALE").toMoney(), Money::fromDouble(24.4));
}

} // namespace
