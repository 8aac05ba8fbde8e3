#include "TfrmVenditeMis.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "CampoLookup.h"
#include "CampoSN.h"
#include "CampoScelta.h"
#include "CampoTesto.h"
#include "Connection.h"
#include "Dataset.h"
#include "DbError.h"
#include "GrigliaDati.h"
#include "InserimentoRapidoRighe.h"
#include "Money.h"
#include "ProvaDocumenti.h"
#include "SelezioneArticoli.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Two customers; a sweater in two sizes with their bar codes, sale prices, discounts and VAT rates; socks made as a
// new article is made (the options' VAT rate); in 2004 a sale to the first customer without lines.
const char* const Archivio[] = {
    "INSERT INTO CLIENTI (CODICE, SIGLA, NOMINATIVO, TELEFONO1) VALUES (1, 'ROS', 'ROSSI MARIO', '055 123456')",
    "INSERT INTO CLIENTI (CODICE, SIGLA, NOMINATIVO) VALUES (2, 'BIA', 'BIANCHI ANNA')",
    "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (1, 'MAGLIA LANA')",
    "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, CODICEBARRE, PREZZOVENDITA, SCONTOVENDITA, PERC_IVA,"
    " QUANTITA) VALUES (1, 1, 'S', '8001234567893', 50, 10, 20, 10)",
    "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, CODICEBARRE, PREZZOVENDITA, SCONTOVENDITA, PERC_IVA,"
    " QUANTITA) VALUES (1, 2, 'M', '8001234567909', 60, 0, 10, 10)",
    "ALTER SEQUENCE GEN_ARTICOLI RESTART WITH 10",
    "ALTER SEQUENCE GEN_ARTICOLI_DETT RESTART WITH 10",
    "EXECUTE BLOCK AS DECLARE A INTEGER; DECLARE M INTEGER; BEGIN SELECT C_ARTICOLO, C_ARTICOLO_DETT FROM"
    " INSERISCI_ARTICOLO('CALZE', 'UNICA', '8000000000019', 1, 2, 3) INTO :A, :M; END",
    "INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE, C_CLIENTE, DES_CLIENTE) VALUES (2004, '2004-02-10', 1, 1,"
    " 'ROSSI MARIO')",
    "ALTER SEQUENCE GEN_VENDITE_MIS RESTART WITH 10",
};

const QString Fatturata = QStringLiteral("Vendita già fatturata: il flag Sospeso non si può modificare");

class Vendite : public ProvaDocumento<TfrmVenditeMis>
{
protected:
    void allestisci() override
    {
        prepara({2003, 2004}, QStringLiteral("[GENERALI]\nANNO=2004\n"));
        for (const char* sql : Archivio)
            esegui(QString::fromUtf8(sql));
    }
    void apri() { apriDa(QStringLiteral("Vendite")); }
    // The sales read again from the archive, with the bar's button.
    void rileggi()
    {
        QWidget* pulsante = f->barraAggiornamento()->widgetForAction(f->azioni()->rileggi());
        ASSERT_TRUE(pulsante);
        clic(pulsante);
    }
    // A statement of another workstation, committed at once.
    void altraPostazione(const QString& sql)
    {
        db::Connection altra;
        altra.open(connessione().profile());
        db::Transaction tx(altra);
        tx.execute(sql);
        tx.commit();
    }
    // The totals of a sale as the archive holds them.
    QString totaliArchivio(int vendita)
    {
        return leggi("SELECT IMPONIBILE || ' ' || SCONTO || ' ' || IMPOSTA || ' ' || TOTALE FROM VENDITE_MIS"
                     " WHERE CODICE = :C",
                     {{"C", vendita}})
            .toString();
    }
};

// Step by step as typed: the discount in either box, the other derived; the amounts per unit, in fixed point.
TEST_F(Vendite, TheDiscountIsTypedEitherWayAndTheLineFollows)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Vendite->posiziona("CODICE", 1));
    struct Passo
    {
        const char* caso;
        const char* colonna;
        const char* valore;
        // Then: the percentage as stored, the discount, net price, taxable, VAT, total.
        double percentuale;
        const char* sconto;
        const char* netto;
        const char* imponibile;
        const char* imposta;
        const char* totale;
    };
    const Passo passi[] = {
        {"two pieces", "QUANTITA", "2", 0, "0,0000", "0,0000", "0,0000", "0,0000", "0,0000"},
        {"at 50,00", "PREZZOVENDITA", "50,00", 0, "0,0000", "50,0000", "100,0000", "20,0000", "120,0000"},
        {"less 10 %", "PERC_SCONTO", "10", 10, "5,0000", "45,0000", "90,0000", "18,0000", "108,0000"},
        {"7,50 off each", "SCONTO", "7,50", 15, "7,5000", "42,5000", "85,0000", "17,0000", "102,0000"},
        {"the quantity again: the discount from the 15 %", "QUANTITA", "2", 15, "7,5000", "42,5000", "85,0000",
         "17,0000", "102,0000"},
        {"VAT 10", "ALIQUOTAIVA", "10", 15, "7,5000", "42,5000", "85,0000", "8,5000", "93,5000"},
        {"an unreadable price stops the pass silently", "PREZZOVENDITA", "x", 15, "7,5000", "42,5000", "85,0000",
         "8,5000", "93,5000"},
    };
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    EXPECT_EQ(campo(f, "ALIQUOTAIVA", f->Righe)->text(), QStringLiteral("20")) << "until a size brings its own";
    ASSERT_NO_FATAL_FAILURE(digita("ALIQUOTAIVA", "20"));
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.caso);
        ASSERT_NO_FATAL_FAILURE(digita(QString::fromLatin1(p.colonna), QString::fromUtf8(p.valore)));
        EXPECT_DOUBLE_EQ(f->Righe->valore("PERC_SCONTO").toDouble(), p.percentuale);
        EXPECT_EQ(riga("SCONTO"), p.sconto);
        EXPECT_EQ(riga("PREZZONETTO"), p.netto);
        EXPECT_EQ(riga("IMPONIBILE"), p.imponibile);
        EXPECT_EQ(riga("IMPOSTA"), p.imposta);
        EXPECT_EQ(riga("TOTALE"), p.totale);
    }
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    tasto(Qt::Key_F6, Qt::ShiftModifier);

    // 1.000,00 off 3.000,00 is a third: kept with all its digits, a key elsewhere gives back 1.000,00.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    ASSERT_NO_FATAL_FAILURE(digita("PREZZOVENDITA", "3.000,00"));
    ASSERT_NO_FATAL_FAILURE(digita("SCONTO", "1.000,00"));
    EXPECT_DOUBLE_EQ(f->Righe->valore("PERC_SCONTO").toDouble(), 100.0 / 3.0);
    ASSERT_NO_FATAL_FAILURE(digita("QUANTITA", "1"));
    EXPECT_EQ(riga("SCONTO"), "1000,0000");
    EXPECT_EQ(riga("PREZZONETTO"), "2000,0000");
    // Saved: the percentage is stored as computed, the amount as typed.
    f->Righe->impostaValore("C_ARTICOLO", 1);
    f->Righe->impostaValore("C_MISURA", 2);
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_DOUBLE_EQ(leggi("SELECT PERC_SCONTO FROM VENDITE_MIS_DETT").toDouble(), 100.0 / 3.0);
    EXPECT_EQ(testoImporto(leggi("SELECT SCONTO FROM VENDITE_MIS_DETT")), "1000,0000");

    // At price 0 an amount leaves the percentage as it was, stores nothing infinite, and the rest still follows.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    ASSERT_NO_FATAL_FAILURE(digita("PREZZOVENDITA", "40"));
    ASSERT_NO_FATAL_FAILURE(digita("PERC_SCONTO", "25"));
    ASSERT_NO_FATAL_FAILURE(digita("PREZZOVENDITA", "0"));
    ASSERT_NO_FATAL_FAILURE(digita("SCONTO", "3"));
    const double percentuale = f->Righe->valore("PERC_SCONTO").toDouble();
    EXPECT_TRUE(std::isfinite(percentuale));
    EXPECT_DOUBLE_EQ(percentuale, 25.0);
    EXPECT_EQ(riga("SCONTO"), "3,0000");
    EXPECT_EQ(riga("PREZZONETTO"), "-3,0000");
    EXPECT_EQ(riga("TOTALE"), "-3,6000");
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    // Nothing is recomputed while the lines browse.
    EXPECT_TRUE(f->ricalcolaRiga().isEmpty());
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM VENDITE_MIS_DETT").toInt(), 1);
}

// The size's data come with the selector, the code and the selection window: price, discount and VAT rate, the
// line recomputed from the percentage.
TEST_F(Vendite, ASizeBringsItsPriceDiscountAndRate)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    InserimentoRapidoRighe* r = f->inserimentoRapido();

    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    scrivi("8001234567893");
    tasto(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), campo(f, "QUANTITA", f->Righe));
    scrivi("2");
    QTRY_COMPARE(riga("PREZZOVENDITA"), QStringLiteral("50,0000"));
    EXPECT_DOUBLE_EQ(f->Righe->valore("PERC_SCONTO").toDouble(), 10.0);
    EXPECT_EQ(riga("SCONTO"), "5,0000");
    EXPECT_EQ(riga("IMPONIBILE"), "90,0000");
    EXPECT_EQ(riga("TOTALE"), "108,0000");
    tasto(Qt::Key_F6, Qt::ShiftModifier);

    // A size made with the default options has their VAT rate.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    EXPECT_EQ(campo(f, "ALIQUOTAIVA", f->Righe)->text(), QStringLiteral("20"));
    raggiungi(r->LUArticoliMisure);
    scrivi("CALZE");
    tasto(Qt::Key_Return);
    QTRY_COMPARE(riga("PREZZOVENDITA"), QStringLiteral("2,0000"));
    EXPECT_EQ(campo(f, "ALIQUOTAIVA", f->Righe)->text(), QStringLiteral("22"));
    tasto(Qt::Key_F6, Qt::ShiftModifier);

    // The selection window: its six pairs asked, the selector positioned on the answer, which brings the rest.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    QStringList viste;
    SelezioneArticoli::impostaSostituto([&viste](QStringList& richieste, const QStringList&) {
        viste = richieste;
        richieste = {"C_ARTICOLO=1", "C_MISURA=2", "DES_ARTICOLO=MAGLIA LANA", "DES_MISURA=M", "PREZZOVENDITA=60",
                     "PERC_SCONTO=0"};
        return true;
    });
    clic(r->btnZoomArticolo);
    EXPECT_EQ(viste, (QStringList{"C_ARTICOLO=ARTICOLI.CODICE", "C_MISURA=CODICE", "DES_ARTICOLO=ARTICOLI.DESCRIZIONE",
                                  "DES_MISURA=MISURA", "PREZZOVENDITA=PREZZOVENDITA", "PERC_SCONTO=SCONTOVENDITA"}));
    EXPECT_EQ(riga("IMPONIBILE"), "60,0000") << "recomputed at once";
    QTRY_COMPARE(f->Righe->valore("ALIQUOTAIVA").toDouble(), 10.0);
    EXPECT_EQ(riga("TOTALE"), "66,0000");
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(giacenza(1, 2), 9) << "a sale lowers the stock";
    EXPECT_EQ(campo(f, "TOTALE", f->Vendite)->text(), QStringLiteral("66,00")) << "the header's totals read back";
}

// The pending flag freezes once the sale is invoiced, in the window and in the archive; the paid flag does not.
TEST_F(Vendite, AnInvoicedSaleKeepsItsPendingFlag)
{
    esegui("UPDATE VENDITE_MIS SET FLAG_SOSPESO = 'S' WHERE CODICE = 1");
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Vendite->posiziona("CODICE", 1));
    clicPagina(f->pagine(), f->paginaDettagli());
    EXPECT_FALSE(f->sospeso()->solaLettura());

    // Billed from another workstation: read again, the flag is frozen.
    altraPostazione("UPDATE VENDITE_MIS SET NUMERODOCUMENTO = 7, DATADOCUMENTO = '2004-02-28', TIPODOCUMENTO = 'F'"
                    " WHERE CODICE = 1");
    rileggi();
    EXPECT_EQ(campo(f, "NUMERODOCUMENTO", f->Vendite)->text(), QStringLiteral("7"));
    EXPECT_TRUE(f->sospeso()->solaLettura());
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Modifica);
    EXPECT_TRUE(f->sospeso()->solaLettura()) << "not while editing either";
    EXPECT_FALSE(f->pagato()->solaLettura());
    clic(f->pagato());
    EXPECT_EQ(f->Vendite->valore("FLAG_PAGATO").toString(), QStringLiteral("N"));
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(leggi("SELECT FLAG_PAGATO || FLAG_SOSPESO || NUMERODOCUMENTO FROM VENDITE_MIS WHERE CODICE = 1")
                  .toString(),
              QStringLiteral("NS7"))
        << "paid changed, the invoice's number left as the database has it";

    // The archive refuses the change whoever writes it; the invoice's number and date may still be written.
    try {
        altraPostazione("UPDATE VENDITE_MIS SET FLAG_SOSPESO = 'N' WHERE CODICE = 1");
        ADD_FAILURE() << "the change went through";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.userMessage(), Fatturata);
    }
    altraPostazione("UPDATE VENDITE_MIS SET NUMERODOCUMENTO = 8, DATADOCUMENTO = '2004-03-01' WHERE CODICE = 1");
    esegui("UPDATE VENDITE_MIS SET NUMERODOCUMENTO = NULL, DATADOCUMENTO = NULL WHERE CODICE = 1");

    // A screen read before the invoice: the flag changed there is refused by the archive with the sentence alone,
    // and the sale stays in edit.
    rileggi();
    EXPECT_FALSE(f->sospeso()->solaLettura()) << "NULL counts as not invoiced";
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Modifica);
    clic(f->sospeso());
    ASSERT_EQ(f->Vendite->valore("FLAG_SOSPESO").toString(), QStringLiteral("N"));
    altraPostazione("UPDATE VENDITE_MIS SET NUMERODOCUMENTO = 9 WHERE CODICE = 1");
    Messaggi::azzera();
    tasto(Qt::Key_F5);
    EXPECT_EQ(messaggi(), Fatturata);
    EXPECT_EQ(f->Vendite->stato(), Dataset::Stato::Modifica);
    tasto(Qt::Key_F6);
    EXPECT_EQ(leggi("SELECT FLAG_SOSPESO FROM VENDITE_MIS WHERE CODICE = 1").toString(), QStringLiteral("S"));
    rileggi();
    EXPECT_TRUE(f->sospeso()->solaLettura()) << "decided again once the sale is read back";
}

// The header: what is fixed once made, what the database alone writes.
TEST_F(Vendite, TheHeaderLeavesTotalsToTheArchiveAndFixesCustomerAndDate)
{
    ASSERT_NO_FATAL_FAILURE(apri());

    // A sale without customer: its defaults, saved; its lines have no customer.
    clicElenco(f->griglia());
    tasto(Qt::Key_F3);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Inserimento);
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
    EXPECT_EQ(QApplication::focusWidget(), f->numero());
    EXPECT_EQ(f->Vendite->valore("FLAG_PAGATO").toString(), QStringLiteral("S"));
    EXPECT_EQ(f->Vendite->valore("FLAG_SOSPESO").toString(), QStringLiteral("N"));
    EXPECT_EQ(f->Vendite->valore("DATA").toDate(), QDate::currentDate());
    EXPECT_EQ(f->Vendite->valore("C_CAUSALE"), m->sessione().opzione("C_CAUSALE_VENDITA"));
    EXPECT_FALSE(f->data()->isReadOnly());
    EXPECT_FALSE(f->cliente()->solaLettura());
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    const int vendita = f->Vendite->valore("CODICE").toInt();
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    scrivi("8001234567909");
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_TRUE(leggi("SELECT C_CLIENTE FROM VENDITE_MIS_DETT WHERE C_VENDITA = :V", {{"V", vendita}}).isNull());
    EXPECT_EQ(totaliArchivio(vendita), QStringLiteral("60.0000 0.0000 6.0000 66.0000"));

    // Editing: customer and date stay; keys in the header's discount box change nothing.
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Modifica);
    EXPECT_TRUE(f->cliente()->solaLettura());
    EXPECT_TRUE(f->data()->isReadOnly());
    QWidget* scontoTestata = campo(f, "SCONTO", f->Vendite);
    raggiungi(scontoTestata);
    scrivi("5");
    tasto(Qt::Key_Backspace);
    EXPECT_EQ(testoImporto(f->Vendite->valore("TOTALE")), "66,0000");
    // Meanwhile another till adds a line to the same sale: the totals are the archive's after the save.
    altraPostazione(QStringLiteral("INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA,"
                                   " QUANTITA, PREZZOVENDITA, PREZZONETTO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
                                   " VALUES (2004, CURRENT_DATE, %1, 1, 1, 1, 50, 50, 50, 20, 10, 60)")
                        .arg(vendita));
    scriviIn(campo(f, "NOTEBREVI", f->Vendite), "al banco");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(totaliArchivio(vendita), QStringLiteral("110.0000 0.0000 16.0000 126.0000"));
    EXPECT_EQ(campo(f, "TOTALE", f->Vendite)->text(), QStringLiteral("126,00")) << "read back";
    EXPECT_EQ(f->Vendite->valore("NOTEBREVI").toString(), QStringLiteral("AL BANCO"));

    // A customer chosen while the sale is made gives its name; taken away, the name goes too.
    clicPagina(f->pagine(), f->paginaElenco());
    clicElenco(f->griglia());
    tasto(Qt::Key_F3);
    raggiungi(f->cliente());
    scrivi("BIA");
    tasto(Qt::Key_Return);
    EXPECT_EQ(f->Vendite->valore("C_CLIENTE").toInt(), 2);
    EXPECT_EQ(f->Vendite->valore("DES_CLIENTE").toString(), QStringLiteral("BIANCHI ANNA"));
    svuota(f->cliente());
    tasto(Qt::Key_Tab);
    EXPECT_TRUE(f->Vendite->valore("C_CLIENTE").isNull());
    EXPECT_TRUE(f->Vendite->valore("DES_CLIENTE").isNull());
    tasto(Qt::Key_F6);
}

// Two tills sell the same size at once through their windows: the second save waits for the first, is written
// again, and the stock counts both.
TEST_F(Vendite, TwoTillsSellingTheSameSizeBothSave)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Vendite->posiziona("CODICE", 1));
    const qint64 questa =
        leggi("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toLongLong();
    db::Connection altra;
    altra.open(connessione().profile());
    db::Transaction cassaB(altra);
    cassaB.execute("INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE) VALUES (2004, '2004-02-11', 2)");
    cassaB.execute("INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA, QUANTITA)"
                   " VALUES (2004, '2004-02-11', 2, 1, 1, 3)");
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    scrivi("8001234567893");
    tasto(Qt::Key_Return);

    // The other till commits once this one's save is seen waiting for its rows.
    std::atomic<bool> vistaInAttesa = false;
    std::thread b([&] {
        db::Connection monitor;
        monitor.open(altra.profile());
        for (int i = 0; i < 2000 && !vistaInAttesa; ++i) {
            db::Transaction tx(monitor, {.readOnly = true});
            vistaInAttesa = tx.selectOne("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :A"
                                         " AND MON$STATE = 1 AND MON$SQL_TEXT STARTING WITH 'INSERT'",
                                         {{"A", questa}})
                                ->value(0)
                                .toInt() > 0;
            if (!vistaInAttesa)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        cassaB.commit();
    });
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    b.join();
    EXPECT_TRUE(vistaInAttesa) << "this save waited for the other till";
    EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    EXPECT_EQ(giacenza(1, 1), 6) << "ten less three less one";
    EXPECT_EQ(leggi("SELECT QUANTITA FROM ARTICOLI WHERE CODICE = 1").toMoney(), Money::fromInt(16));
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI").toInt(), 2);
}

TEST_F(Vendite, AsTheClerkMeetsIt)
{
    esegui("INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE, NUMERODOCUMENTO) VALUES (2004, '2004-01-05', 2, 0)");
    esegui("INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE) VALUES (2003, '2003-06-01', 3)");
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Archivio Vendite"));
    EXPECT_EQ(m->pnlHelp()->text(),
              QStringLiteral("F2 : Modifica -- F3 : Aggiungi -- F4 : Cancella -- F5 : Conferma -- F6 : Annulla -- "
                             "F7 : Aggiorna -- F8 : Ricerca -- Usare Maiuscolo per le registrazioni in basso"));
    EXPECT_EQ(titoli(f->griglia()), (QStringList{"Data", "N°", "Cliente", "Totale", "Note", "Pag?", "Sosp?"}));
    EXPECT_EQ(colonnaElenco(f->griglia(), 1), (QStringList{"2", "1"})) << "the working year, by date";
    const QStringList larghezze = f->griglia()->layout();
    ASSERT_EQ(larghezze.size(), 7);
    EXPECT_EQ(larghezze.at(1), QStringLiteral("CODICE=WIDTH=64"));
    EXPECT_EQ(larghezze.at(3), QStringLiteral("TOTALE=WIDTH=65"));
    EXPECT_EQ(larghezze.at(4), QStringLiteral("NOTEBREVI=WIDTH=122"));
    EXPECT_EQ(f->griglia()->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);
    EXPECT_EQ(titoli(f->grigliaRighe()), (QStringList{"Articolo", "Misura", "Qtà"}));
    EXPECT_EQ(f->gruppoRighe()->title(), QStringLiteral(" Articoli venduti "));
    ASSERT_TRUE(f->Vendite->posiziona("CODICE", 1));
    EXPECT_EQ(f->cliente()->currentText(), QStringLiteral("ROSSI MARIO")) << "read by its key";
    ASSERT_TRUE(f->Vendite->posiziona("CODICE", 2));
    EXPECT_FALSE(f->sospeso()->solaLettura()) << "number 0: not invoiced";

    // The line editor's order, from the code to the notes.
    ASSERT_TRUE(f->Vendite->posiziona("CODICE", 1));
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    EXPECT_FALSE(f->pnlMaster()->isEnabled()) << "the headers wait while a line is open";
    EXPECT_TRUE(f->inserimentoRapido()->btnZoomArticolo->isEnabled());
    QStringList ordine;
    for (int i = 0; i < 7; ++i) {
        ordine << QApplication::focusWidget()->objectName();
        tasto(Qt::Key_Tab);
    }
    EXPECT_EQ(ordine, (QStringList{"eCodBarre", "LUArticoliMisure", "QUANTITA", "PREZZOVENDITA", "PERC_SCONTO",
                                   "SCONTO", "ALIQUOTAIVA"}));
    EXPECT_EQ(QApplication::focusWidget(), campo(f, "NOTERIGHE", f->Righe));
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_FALSE(f->inserimentoRapido()->btnZoomArticolo->isEnabled());

    // Criteria on the lines select the sales having such a line.
    esegui("INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA, QUANTITA)"
           " VALUES (2004, '2004-01-05', 2, 1, 2, 7)");
    tasto(Qt::Key_F8);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Ricerca);
    ASSERT_NO_FATAL_FAILURE(digita("QUANTITA", "7"));
    tasto(Qt::Key_Return);
    ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_EQ(colonnaElenco(f->griglia(), 1), QStringList{"2"});
}

// As main() runs the program: the window from its menu, keys where the program leaves the focus, real boxes.
TEST_F(Vendite, ASaleRungUpAsTheProgramRuns)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        QAction* navigatore = m->azione("Magazzino +", "Vendite");
        ASSERT_TRUE(navigatore && navigatore->isEnabled());

        // The sale: the customer searched by name, paid by card, saved.
        clicElenco(f->griglia());
        tasto(Qt::Key_F3);
        ASSERT_EQ(QApplication::focusWidget(), f->numero());
        raggiungi(f->cliente());
        scrivi("ROS");
        tasto(Qt::Key_Return);
        ASSERT_TRUE(scegliInTendina(campo<CampoScelta>(f, "TIPOPAGAMENTO"), "Carta credito"));
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Vendite->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        const int numero = f->Vendite->valore("CODICE").toInt();
        EXPECT_EQ(leggi("SELECT C_CLIENTE || ' ' || DES_CLIENTE || ' ' || TIPOPAGAMENTO FROM VENDITE_MIS"
                        " WHERE CODICE = :N",
                        {{"N", numero}})
                      .toString(),
                  QStringLiteral("1 ROSSI MARIO CC"));

        // A line scanned, its scanner's Enter, the quantity, then Enter through the boxes: leaving "Note" saves it.
        ASSERT_NO_FATAL_FAILURE(scansiona("8001234567893", "2", 5));
        EXPECT_EQ(leggi("SELECT C_CLIENTE || ' ' || QUANTITA || ' ' || SCONTO || ' ' || TOTALE FROM VENDITE_MIS_DETT"
                        " WHERE C_VENDITA = :N",
                        {{"N", numero}})
                      .toString(),
                  QStringLiteral("1 2.0000 5.0000 108.0000"));
        EXPECT_EQ(campo(f, "TOTALE", f->Vendite)->text(), QStringLiteral("108,00"));
        EXPECT_EQ(f->Vendite->valore("CODICE").toInt(), numero) << "the same sale, read back";
        EXPECT_EQ(giacenza(1, 1), 8);

        // The window is not closed with a line pending: the real box, answered by key.
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        box().accoda(Qt::Key_Return);
        EXPECT_FALSE(chiudi(f));
        EXPECT_EQ(box().testi().last(),
                  QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso"));
        tasto(Qt::Key_F6, Qt::ShiftModifier);

        // The line deleted after the real prompt: its stock goes back, the totals follow.
        clicElenco(f->grigliaRighe());
        tasto(Qt::Key_F4, Qt::ShiftModifier);
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(box().testi().last(), QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?"));
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(giacenza(1, 1), 10);
        EXPECT_EQ(campo(f, "TOTALE", f->Vendite)->text(), QStringLiteral("0,00"));

        // The sale deleted after the real prompt.
        tasto(Qt::Key_F4);
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5);
        EXPECT_EQ(leggi("SELECT COUNT(*) FROM VENDITE_MIS WHERE CODICE = :N", {{"N", numero}}).toInt(), 0);
        EXPECT_TRUE(fuocoIn(f)) << "the keys still work after the box";
    });
}

// Pictures of the list and of a sale of three lines, one discounted by amount, its pending flag frozen.
TEST_F(Vendite, Schermate)
{
    if (!schermateRichieste())
        GTEST_SKIP() << "VELMORA_SCREENSHOTS not set";
    for (const char* sql :
         {"INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE, C_CLIENTE, DES_CLIENTE, TIPOPAGAMENTO, FLAG_PAGATO,"
          " FLAG_SOSPESO, NOTEBREVI) VALUES (2004, '2004-01-15', 2, 2, 'BIANCHI ANNA', 'C', 'N', 'S', 'DA FATTURARE')",
          "INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA,"
          " QUANTITA, PREZZOVENDITA, PREZZONETTO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
          " VALUES (2004, '2004-01-15', 2, 1, 2, 'MAGLIA LANA', 'M', 1, 60, 60, 60, 10, 6, 66)",
          "INSERT INTO VENDITE_MIS (ANNO, DATA, CODICE, TIPOPAGAMENTO, NOTEBREVI) VALUES (2004, '2004-03-02', 3,"
          " 'B', 'BANCO')",
          "INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA,"
          " QUANTITA, PREZZOVENDITA, PREZZONETTO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
          " VALUES (2004, '2004-03-02', 3, 1, 1, 'MAGLIA LANA', 'S', 2, 50, 50, 100, 20, 20, 120)",
          "UPDATE VENDITE_MIS SET FLAG_SOSPESO = 'S', NOTEBREVI = 'CLIENTE ABITUALE' WHERE CODICE = 1"})
        esegui(QString::fromLatin1(sql));
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_TRUE(f->Vendite->posiziona("CODICE", 1));
    f->parentWidget()->showMaximized();
    for (const char* codice : {"8001234567893", "8001234567909", "8000000000019"}) {
        ASSERT_NO_FATAL_FAILURE(nuovaRiga());
        scrivi(QString::fromLatin1(codice));
        tasto(Qt::Key_Return);
        scrivi("2");
        if (qstrcmp(codice, "8001234567909") == 0) {
            QTRY_COMPARE(riga("PREZZOVENDITA"), QStringLiteral("60,0000"));
            ASSERT_NO_FATAL_FAILURE(digita("SCONTO", "4,50"));
        }
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    }
    esegui("UPDATE VENDITE_MIS SET NUMERODOCUMENTO = 12, DATADOCUMENTO = '2004-02-29', TIPODOCUMENTO = 'F'"
           " WHERE CODICE = 1");
    rileggi();
    ASSERT_TRUE(f->Righe->posiziona("C_MISURA", 2));
    schermata(m, "vendite-dettagli.png");
    clicPagina(f->pagine(), f->paginaElenco());
    schermata(m, "vendite-elenco.png");
}

} // namespace
