/*
 * Builds the sales archive on the shared stock-document base: customers as counterparties, sale
 * headers whose totals the database keeps, and lines whose amounts the window works out. The
 * constructor sets up the datasets, builds the list, the details and the number and date, then
 * connects bloccaSospeso to every change of the header, so the "Sospeso?" box locks once an
 * invoice number is present. ricalcola works out a line's net price, taxable amount, tax and
 * total. It starts from the price and a discount taken as either a percentage or an amount, as
 * m_modoImporto decides, then uses the quantity and the VAT rate. It stops at the first unreadable
 * box and returns that box's caption. Any state change of the lines puts m_modoImporto back to the
 * percentage.
 */
#include "TfrmVenditeMis.h"

#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoSN.h"
#include "CampoScelta.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "FormatoValori.h"
#include "GrigliaDati.h"
#include "ModuloCampi.h"
#include "Money.h"
#include "Sessione.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The sale columns offered for ordering; searching also covers NOTE.
const QStringList ColonneVendita = {"ANNO",         "DATA",          "CODICE",          "C_CLIENTE",
                                    "DES_CLIENTE",  "TIPOPAGAMENTO", "FLAG_PAGATO",     "FLAG_SOSPESO",
                                    "NUMERODOCUMENTO", "DATADOCUMENTO", "IMPONIBILE",   "SCONTO",
                                    "IMPOSTA",      "TOTALE",        "NOTEBREVI",       "C_CAUSALE",
                                    "C_MOV_MAG"};

// The line columns offered for searching; ordering uses only four of them.
const QStringList ColonneRiga = {"C_ARTICOLO",  "C_MISURA",    "DES_ARTICOLO", "DES_MISURA", "QUANTITA",
                                 "PREZZOVENDITA", "PERC_SCONTO", "SCONTO",     "PREZZONETTO", "IMPONIBILE",
                                 "ALIQUOTAIVA", "IMPOSTA",     "TOTALE",       "NOTERIGHE"};

// The header's amounts, all kept by the database from the lines.
const QStringList TotaliVendita = {"IMPONIBILE", "SCONTO", "SPESE", "IMPOSTA", "TOTALE"};
// The totals shown on the page leave out SPESE, which stays among the totals the database keeps.
const QStringList TotaliMostrati = {"IMPONIBILE", "SCONTO", "IMPOSTA", "TOTALE"};

} // namespace

TfrmVenditeMis::TfrmVenditeMis(QWidget* parent) : FinestraDocumentoMagazzino(QStringLiteral("Archivio Vendite"), parent)
{
    // Customers are the counterparties, described by NOMINATIVO.
    Clienti = creaControparti(QStringLiteral("CLIENTI"), QStringLiteral("NOMINATIVO"));
    Vendite = creaTestate(QStringLiteral("VENDITE_MIS"), QStringLiteral("GEN_VENDITE_MIS"), QStringLiteral("C_CLIENTE"),
                          QStringLiteral("C_CAUSALE_VENDITA"), TotaliVendita,
                          // The invoice that billed the sale writes its number, date and kind; the window never does.
                          {"NUMERODOCUMENTO", "DATADOCUMENTO", "TIPODOCUMENTO"});
    Vendite->impostaMaiuscole({"DES_CLIENTE", "NOTEBREVI"});
    // Empty short notes and an empty payment type are stored as NULL.
    Vendite->impostaVuotoNullo({"NOTEBREVI", "TIPOPAGAMENTO"});
    // A new sale starts as paid and not suspended.
    Vendite->impostaPredefinito("FLAG_PAGATO", QStringLiteral("S"));
    Vendite->impostaPredefinito("FLAG_SOSPESO", QStringLiteral("N"));
    Vendite->impostaOrdinabili(ColonneVendita);
    Vendite->impostaRicercabili(ColonneVendita + QStringList{"NOTE"});
    etichette(Vendite, {{"CODICE", "N°"},
                        {"DATA", "Data"},
                        {"DES_CLIENTE", "Cliente"},
                        {"TIPOPAGAMENTO", "Tipo Pag."},
                        {"FLAG_PAGATO", "Pagato?"},
                        {"FLAG_SOSPESO", "Sospeso?"},
                        {"NUMERODOCUMENTO", "N° Doc."},
                        {"DATADOCUMENTO", "Data"},
                        {"IMPONIBILE", "Imponibile"},
                        {"SCONTO", "Sconto"},
                        {"IMPOSTA", "Imposta"},
                        {"TOTALE", "Totale"},
                        {"NOTEBREVI", "Note brevi"},
                        {"NOTE", "Note estese"}});
    Vendite->ordina("DATA");

    // Lines come from VENDITE_MIS_DETT and are linked to their sale through C_VENDITA.
    creaRighe(QStringLiteral("VENDITE_MIS_DETT"), QStringLiteral("C_VENDITA"), QStringLiteral("GEN_VENDITE_MIS_DETT"));
    // Every line amount starts as a zero Money, and the discount percentage starts at 0.0.
    for (const char* c : {"PREZZOVENDITA", "SCONTO", "PREZZONETTO", "IMPONIBILE", "IMPOSTA", "TOTALE"})
        Righe->impostaPredefinito(QString::fromLatin1(c), Money());
    Righe->impostaPredefinito("PERC_SCONTO", 0.0);
    // Until a size brings its own rate.
    Righe->impostaPredefinito("ALIQUOTAIVA", 20.0);
    Righe->impostaOrdinabili({"CODICE", "DES_ARTICOLO", "DES_MISURA", "QUANTITA"});
    Righe->impostaRicercabili(ColonneRiga);
    etichette(Righe, {{"DES_ARTICOLO", "Articolo"},
                      {"DES_MISURA", "Misura"},
                      {"QUANTITA", "Quantità"},
                      {"PREZZOVENDITA", "Prezzo"},
                      {"PERC_SCONTO", "Sconto (%)"},
                      {"SCONTO", "Sconto"},
                      {"PREZZONETTO", "Prezzo Netto"},
                      {"IMPONIBILE", "Imponibile"},
                      {"ALIQUOTAIVA", "% IVA"},
                      {"IMPOSTA", "Imposta"},
                      {"TOTALE", "Totale"},
                      {"NOTERIGHE", "Note"}});

    creaElenco();
    creaDettagli();
    creaNumeroData();

    // The lock is worked out again on moving, clearing, state change, value change and rereading,
    // that is, whenever the sale's invoice number or mode may be different.
    for (auto segnale : {&Dataset::rigaCambiata, &Dataset::righeAzzerate})
        connect(Vendite, segnale, this, &TfrmVenditeMis::bloccaSospeso);
    connect(Vendite, &Dataset::statoCambiato, this, &TfrmVenditeMis::bloccaSospeso);
    connect(Vendite, &Dataset::valoreCambiato, this, &TfrmVenditeMis::bloccaSospeso);
    connect(Vendite, &Dataset::rigaRiletta, this, &TfrmVenditeMis::bloccaSospeso);
    // Called once so the box starts in the right state before any signal.
    bloccaSospeso();
    // A new, opened or closed line goes back to percentage mode, so the next recalculation starts
    // from PERC_SCONTO.
    connect(Righe, &Dataset::statoCambiato, this, [this] { m_modoImporto = false; });
}

void TfrmVenditeMis::creaElenco()
{
    GrigliaDati* elenco = creaGriglia({{"DATA", QStringLiteral("Data"), 79},
                                       {"CODICE", QStringLiteral("N°"), 64},
                                       {"DES_CLIENTE", QStringLiteral("Cliente"), 0},
                                       {"TOTALE", QStringLiteral("Totale"), 65},
                                       {"NOTEBREVI", QStringLiteral("Note"), 122},
                                       {"FLAG_PAGATO", QStringLiteral("Pag?"), 40},
                                       {"FLAG_SOSPESO", QStringLiteral("Sosp?"), 40}});
    elenco->impostaColonnaElastica("DES_CLIENTE");
    aggiungiGrigliaSalvata(elenco, QStringLiteral("VenditeMis.grd"));
}

void TfrmVenditeMis::creaDettagli()
{
    componiDettagli(
        [this](ModuloCampi& t) {
            m_numero = t.testo(0, 0, "CODICE", 90);
            // The sale number is never typed.
            m_numero->impostaSolaLettura(true);
            m_data = t.testo(0, 1, "DATA", 110);
            // The date is part of the sale's key and of its lines' link: typed only while the sale is made.
            soloInInserimento(Vendite, {m_data});
            // Each payment type is stored as its short code.
            t.scelta(0, 2, "TIPOPAGAMENTO",
                     {{QStringLiteral("Assegno"), db::Value("A")},
                      {QStringLiteral("Contante"), db::Value("C")},
                      {QStringLiteral("Bancomat"), db::Value("B")},
                      {QStringLiteral("Carta credito"), db::Value("CC")},
                      {QStringLiteral("Altro"), db::Value("AL")}});
            creaLookupControparte(t, 1, 0, QStringLiteral("DES_CLIENTE"),
                                  {{"SIGLA", QStringLiteral("Sigla"), 100},
                                   {"NOMINATIVO", QStringLiteral("Nominativo"), 0},
                                   {"TELEFONO1", QStringLiteral("Telefono"), 0}},
                                  3, QStringLiteral("Cliente"), &Sessione::ClientiModificati);
            m_pagato = t.sn(2, 0, "FLAG_PAGATO", QStringLiteral("Pagato?"));
            // Kept so bloccaSospeso can lock the box.
            m_sospeso = t.sn(2, 1, "FLAG_SOSPESO", QStringLiteral("Sospeso?"));
            CampoTesto* numeroFattura = t.testo(3, 0, "NUMERODOCUMENTO", 90);
            CampoTesto* dataFattura = t.testo(3, 1, "DATADOCUMENTO", 110);
            // The invoice number and date are offered only while searching.
            soloInRicerca(Vendite, {numeroFattura, dataFattura});
            creaTotali(t, 0, 3, TotaliMostrati);
            return m_numero;
        },
        4, QStringLiteral(" Articoli venduti "), [this](ModuloCampi& v) { return creaEditorRighe(v); });
}

FinestraDocumentoMagazzino::EditorRighe TfrmVenditeMis::creaEditorRighe(ModuloCampi& v)
{
    CampoTesto* quantita = v.testo(0, 0, "QUANTITA", 100);
    CampoTesto* prezzo = v.testo(0, 1, "PREZZOVENDITA", 120);
    CampoTesto* percentuale = v.testo(1, 0, "PERC_SCONTO", 100);
    CampoTesto* sconto = v.testo(1, 1, "SCONTO", 120);
    CampoTesto* netto = v.testo(2, 0, "PREZZONETTO", 100);
    CampoTesto* imponibile = v.testo(2, 1, "IMPONIBILE", 120);
    CampoTesto* iva = v.testo(3, 0, "ALIQUOTAIVA", 60);
    CampoTesto* imposta = v.testo(3, 1, "IMPOSTA", 120);
    CampoTesto* totale = v.testo(4, 1, "TOTALE", 120);
    CampoTesto* note = v.testo(5, 0, "NOTERIGHE", 0, 2);

    EditorRighe e;
    // The four boxes that ricalcola writes into rather than reads.
    e.calcolati = {netto, imponibile, imposta, totale};
    InserimentoRapidoRighe::Dichiarazione& d = e.dichiarazione;
    // Line column on the left, size column on the right. For example, PERC_SCONTO takes
    // SCONTOVENDITA and ALIQUOTAIVA takes PERC_IVA.
    d.copia = {{"C_ARTICOLO", "C_ARTICOLO"},       {"C_MISURA", "C_ARTICOLO_DETT"}, {"DES_ARTICOLO", "DESCRIZIONE"},
               {"DES_MISURA", "MISURA"},           {"PREZZOVENDITA", "PREZZOVENDITA"},
               {"PERC_SCONTO", "SCONTOVENDITA"},   {"ALIQUOTAIVA", "PERC_IVA"}};
    // The same copy written as line=source. Here C_MISURA comes from CODICE, not C_ARTICOLO_DETT,
    // and no VAT rate is listed.
    d.richieste = {"C_ARTICOLO=ARTICOLI.CODICE",         "C_MISURA=CODICE",  "DES_ARTICOLO=ARTICOLI.DESCRIZIONE",
                   "DES_MISURA=MISURA",                  "PREZZOVENDITA=PREZZOVENDITA",
                   "PERC_SCONTO=SCONTOVENDITA"};
    // The editable boxes in order: quantity, price, percentage, discount, rate and notes. None of
    // the four calculated boxes is included.
    e.ordine = {quantita, prezzo, percentuale, sconto, iva, note};
    // The boxes read by column through importo and named by didascaliaImporto.
    e.importi = {{"QUANTITA", quantita},
                 {"PREZZOVENDITA", prezzo},
                 {"PERC_SCONTO", percentuale},
                 {"SCONTO", sconto},
                 {"ALIQUOTAIVA", iva}};
    return e;
}

void TfrmVenditeMis::bloccaSospeso()
{
    // There is nothing to lock until the box exists.
    if (!m_sospeso)
        return;
    // NULL counts as 0: a sale not yet invoiced.
    const db::Value fattura = Vendite->vuoto() ? db::Value() : Vendite->valore("NUMERODOCUMENTO");
    // For example, NUMERODOCUMENTO 0 or NULL leaves the box editable, while any other number locks
    // it.
    const bool fatturata = !fattura.isNull() && fattura.toLongLong() != 0;
    // In search mode the box always stays open, so suspended sales can be searched for.
    m_sospeso->impostaSolaLettura(fatturata && Vendite->stato() != Dataset::Stato::Ricerca);
}

std::optional<double> TfrmVenditeMis::percentualeSconto() const
{
    // An unreadable box gives nullopt, and ricalcola then returns the box's caption.
    const auto letta = importo("PERC_SCONTO");
    if (!letta)
        return std::nullopt;
    // A percentage derived from an amount keeps all its digits in the line; its box shows four decimals.
    const db::Value tenuta = Righe->valore("PERC_SCONTO");
    if (!tenuta.isNull()) {
        const QString mostrato = campoImporto("PERC_SCONTO")->text().trimmed();
        const db::ColumnInfo info = Righe->infoColonna("PERC_SCONTO");
        // If the box still shows the stored value, in either its edit form or its display form,
        // the full stored value is used. For example, 5.00 off 15.00 is stored as 33.333… while
        // the box shows four decimals. Anything else counts as typed, and the typed value is used.
        if (mostrato == FormatoValori::testoModifica(tenuta, info) || mostrato == FormatoValori::testo(tenuta, info))
            return tenuta.toDouble();
    }
    return letta->toDouble();
}

QString TfrmVenditeMis::ricalcolaPrimaDiConfermare()
{
    // Confirming keeps the current mode: amount mode passes SCONTO, and any other mode passes an
    // empty column, which selects the percentage.
    return ricalcola(m_modoImporto ? QStringLiteral("SCONTO") : QString());
}

QString TfrmVenditeMis::ricalcola(const QString& daColonna)
{
    // With no open line there is nothing to write, and an empty string means no error.
    if (!rigaAperta())
        return {};
    // A key in a box sets the mode until the next one; a copy or a selection goes back to the percentage.
    m_modoImporto = daColonna == QLatin1String("SCONTO");

    const auto p = importo("PREZZOVENDITA");
    // A missing price returns its caption and writes nothing.
    if (!p)
        return didascaliaImporto("PREZZOVENDITA");
    const Money prezzo = p->toMoney();
    Money sconto;
    if (m_modoImporto) {
        const auto s = importo("SCONTO");
        if (!s)
            return didascaliaImporto("SCONTO");
        sconto = s->toMoney();
        // The percentage from the price the box shows; at price 0 it stays as it is.
        if (!prezzo.isZero())
            Righe->impostaValore("PERC_SCONTO", double(sconto.units()) * 100.0 / double(prezzo.units()));
    } else {
        const auto percentuale = percentualeSconto();
        if (!percentuale)
            return didascaliaImporto("PERC_SCONTO");
        // In percentage mode, for example, 20.00 at 25 gives a discount of 5.00, which is written
        // back to SCONTO.
        sconto = prezzo.percent(*percentuale);
        Righe->impostaValore("SCONTO", sconto);
    }
    // The discount is per unit: off the price before the quantity.
    const Money netto = prezzo - sconto;
    // The net price is written before the quantity is read, so an unreadable quantity still leaves
    // the net price current.
    Righe->impostaValore("PREZZONETTO", netto);
    const auto q = importo("QUANTITA");
    if (!q)
        return didascaliaImporto("QUANTITA");
    // For example, a net price of 15.00 times 3 gives 45.00.
    const Money imponibile = netto.multipliedBy(q->toMoney());
    Righe->impostaValore("IMPONIBILE", imponibile);
    const auto iva = importo("ALIQUOTAIVA");
    if (!iva)
        return didascaliaImporto("ALIQUOTAIVA");
    const Money imposta = imponibile.percent(iva->toDouble());
    Righe->impostaValore("IMPOSTA", imposta);
    // For example, 45.00 at 20 gives a tax of 9.00 and a total of 54.00.
    Righe->impostaValore("TOTALE", imponibile + imposta);
    // Every amount has been written.
    return {};
}
