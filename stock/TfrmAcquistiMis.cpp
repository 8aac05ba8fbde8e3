/*
 * The purchases window: suppliers as parties, ACQUISTI_MIS documents with five totals the database
 * keeps, and ACQUISTI_MIS_DETT lines priced from the chosen size. The constructor keeps the base
 * class's order (parties, headers, lines, then list and details), and the line editor registers
 * the boxes that feed ricalcola. ricalcola derives a line's total discount, taxable amount, tax
 * and total from quantity, price, three chained discounts, transport and the VAT rate, stopping at
 * the first box it cannot read.
 */
#include "TfrmAcquistiMis.h"

#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoScelta.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "ModuloCampi.h"
#include "Money.h"
#include "Sessione.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The header columns that can be sorted and searched; searching also accepts NOTE.
const QStringList ColonneAcquisto = {"ANNO",          "DATA",          "CODICE",          "C_FORNITORE",
                                     "DES_FORNITORE", "TIPODOCUMENTO", "NUMERODOCUMENTO", "DATADOCUMENTO",
                                     "IMPONIBILE",    "SCONTO",        "SPESE",           "IMPOSTA",
                                     "TOTALE",        "NOTEBREVI",     "C_CAUSALE",       "C_MOV_MAG"};

// The line columns that searching accepts.
const QStringList ColonneRiga = {"C_ARTICOLO",  "C_MISURA", "DES_ARTICOLO", "DES_MISURA",     "QUANTITA",  "PREZZO",
                                 "SCONTO1",     "SCONTO2",  "SCONTO3",      "SPESETRASPORTO", "TOTSCONTO", "IMPONIBILE",
                                 "ALIQUOTAIVA", "IMPOSTA",  "TOTALE",       "NOTERIGHE"};

// Database-kept header totals, shown down column 3 of the details and given default values in new
// headers.
const QStringList TotaliTestata = {"IMPONIBILE", "SCONTO", "SPESE", "IMPOSTA", "TOTALE"};

} // namespace

TfrmAcquistiMis::TfrmAcquistiMis(QWidget* parent)
    : FinestraDocumentoMagazzino(QStringLiteral("Archivio Acquisti"), parent)
{
    // Parties before headers, and headers before lines, because each step reads what the previous
    // one set up.
    Fornitori = creaControparti(QStringLiteral("FORNITORI"), QStringLiteral("RAGIONESOCIALE"));
    Acquisti = creaTestate(QStringLiteral("ACQUISTI_MIS"), QStringLiteral("GEN_ACQUISTI_MIS"),
                           QStringLiteral("C_FORNITORE"), QStringLiteral("C_CAUSALE_ACQUISTO"), TotaliTestata);
    Acquisti->impostaMaiuscole({"DES_FORNITORE", "NUMERODOCUMENTO", "NOTEBREVI"});
    Acquisti->impostaVuotoNullo({"NUMERODOCUMENTO", "NOTEBREVI", "TIPODOCUMENTO"});
    Acquisti->impostaOrdinabili(ColonneAcquisto);
    Acquisti->impostaRicercabili(ColonneAcquisto + QStringList{"NOTE"});
    etichette(Acquisti, {{"CODICE", "N°"},
                         {"DATA", "Data"},
                         {"NUMERODOCUMENTO", "N° Doc."},
                         {"DATADOCUMENTO", "Data"},
                         {"DES_FORNITORE", "Fornitore"},
                         {"TIPODOCUMENTO", "Tipo Doc."},
                         {"IMPONIBILE", "Imponibile"},
                         {"SCONTO", "Sconto"},
                         {"SPESE", "Spese"},
                         {"IMPOSTA", "Imposta"},
                         {"TOTALE", "Totale"},
                         {"NOTEBREVI", "Note brevi"},
                         {"NOTE", "Note estese"}});
    Acquisti->ordina("DATA");
    // The supplier's document is dated as the purchase, unless typed.
    connect(Acquisti, &Dataset::nuovaRiga, this,
            [this] { Acquisti->impostaValore("DATADOCUMENTO", Acquisti->valore("DATA")); });

    creaRighe(QStringLiteral("ACQUISTI_MIS_DETT"), QStringLiteral("C_ACQUISTO"), QStringLiteral("GEN_ACQUISTI_MIS_DETT"));
    // Money columns start from a default Money(), percentages from 0.0.
    for (const char* c : {"PREZZO", "SPESETRASPORTO", "TOTSCONTO", "IMPONIBILE", "IMPOSTA", "TOTALE"})
        Righe->impostaPredefinito(QString::fromLatin1(c), Money());
    for (const char* c : {"SCONTO1", "SCONTO2", "SCONTO3", "ALIQUOTAIVA"})
        Righe->impostaPredefinito(QString::fromLatin1(c), 0.0);
    Righe->impostaOrdinabili({"CODICE", "DES_ARTICOLO", "DES_MISURA", "QUANTITA"});
    Righe->impostaRicercabili(ColonneRiga);
    etichette(Righe, {{"DES_ARTICOLO", "Articolo"},
                      {"DES_MISURA", "Misura"},
                      {"QUANTITA", "Quantità"},
                      {"PREZZO", "Prezzo"},
                      {"SCONTO1", "Sconti (%)"},
                      {"SCONTO2", "Sconto 2 (%)"},
                      {"SCONTO3", "Sconto 3 (%)"},
                      {"SPESETRASPORTO", "Sp.Trasp."},
                      {"IMPONIBILE", "Imponibile"},
                      {"ALIQUOTAIVA", "% IVA"},
                      {"IMPOSTA", "Imposta"},
                      {"TOTALE", "Totale"},
                      {"NOTERIGHE", "Note"}});

    // The list and details need the datasets made above.
    creaElenco();
    creaDettagli();
    creaNumeroData();
}

void TfrmAcquistiMis::creaElenco()
{
    // The supplier column has width 0 and is the elastic one; the column layout is saved under
    // AcquistiMis.grd.
    GrigliaDati* elenco = creaGriglia({{"CODICE", QStringLiteral("N°"), 64},
                                       {"DES_FORNITORE", QStringLiteral("Fornitore"), 0},
                                       {"DATADOCUMENTO", QStringLiteral("Data Doc."), 79},
                                       {"NUMERODOCUMENTO", QStringLiteral("N° Doc."), 63},
                                       {"TOTALE", QStringLiteral("Totale"), 65},
                                       {"NOTEBREVI", QStringLiteral("Note"), 85}});
    elenco->impostaColonnaElastica("DES_FORNITORE");
    aggiungiGrigliaSalvata(elenco, QStringLiteral("AcquistiMis.grd"));
}

void TfrmAcquistiMis::creaDettagli()
{
    componiDettagli(
        [this](ModuloCampi& t) {
            // The supplier's document number is where a new purchase starts.
            CampoTesto* numero = t.testo(0, 0, "NUMERODOCUMENTO", 120);
            t.testo(0, 1, "DATADOCUMENTO", 110);
            // The stored codes are F, S and TP for invoice, receipt and delivery note.
            t.scelta(0, 2, "TIPODOCUMENTO",
                     {{QStringLiteral("Fattura"), db::Value("F")},
                      {QStringLiteral("Scontrino"), db::Value("S")},
                      {QStringLiteral("DDT"), db::Value("TP")}});
            // The supplier lookup fills row 1 across three pairs; its list is reread after the
            // suppliers' window raises FornitoriModificati.
            creaLookupControparte(
                t, 1, 0, QStringLiteral("DES_FORNITORE"),
                {{"SIGLA", QStringLiteral("Sigla"), 100}, {"RAGIONESOCIALE", QStringLiteral("Ragione Sociale"), 0}},
                3, QStringLiteral("Fornitore"), &Sessione::FornitoriModificati);
            // Totals run down column 3 from row 0, taking rows 0 to 4; the notes start at row 2 in
            // the first three pairs.
            creaTotali(t, 0, 3, TotaliTestata);
            return numero;
        },
        2, QStringLiteral(" Articoli acquistati "), [this](ModuloCampi& v) { return creaEditorRighe(v); });
}

FinestraDocumentoMagazzino::EditorRighe TfrmAcquistiMis::creaEditorRighe(ModuloCampi& v)
{
    QWidget* valori = v.pagina();
    // Rows: quantity and price; discount 1 and a strip with discounts 2 and 3; transport and
    // taxable; VAT rate and tax; total; notes across two pairs.
    CampoTesto* quantita = v.testo(0, 0, "QUANTITA", 100);
    CampoTesto* prezzo = v.testo(0, 1, "PREZZO", 120);
    CampoTesto* sconto1 = v.testo(1, 0, "SCONTO1", 60);
    auto* altriSconti = new QWidget(valori);
    auto* righeSconti = new QHBoxLayout(altriSconti);
    righeSconti->setContentsMargins(0, 0, 0, 0);
    // Discounts 2 and 3 are built directly so both fit in the single cell of row 1, pair 1.
    auto* sconto2 = new CampoTesto(Righe, QStringLiteral("SCONTO2"), altriSconti);
    sconto2->setObjectName(QStringLiteral("SCONTO2"));
    auto* sconto3 = new CampoTesto(Righe, QStringLiteral("SCONTO3"), altriSconti);
    sconto3->setObjectName(QStringLiteral("SCONTO3"));
    for (CampoTesto* s : {sconto2, sconto3}) {
        s->setFixedWidth(60);
        righeSconti->addWidget(s);
    }
    righeSconti->addStretch();
    v.aggiungi(altriSconti, 1, 1);
    CampoTesto* trasporto = v.testo(2, 0, "SPESETRASPORTO", 100);
    CampoTesto* imponibile = v.testo(2, 1, "IMPONIBILE", 120);
    CampoTesto* iva = v.testo(3, 0, "ALIQUOTAIVA", 60);
    CampoTesto* imposta = v.testo(3, 1, "IMPOSTA", 120);
    CampoTesto* totale = v.testo(4, 1, "TOTALE", 120);
    CampoTesto* note = v.testo(5, 0, "NOTERIGHE", 0, 2);

    EditorRighe e;
    // Taxable, tax and total are written by ricalcola, never typed.
    e.calcolati = {imponibile, imposta, totale};
    InserimentoRapidoRighe::Dichiarazione& d = e.dichiarazione;
    // A copied size fills the line's columns from the size's: for example PREZZO takes
    // PREZZOACQUISTO and ALIQUOTAIVA takes PERC_IVA.
    d.copia = {{"C_ARTICOLO", "C_ARTICOLO"}, {"C_MISURA", "C_ARTICOLO_DETT"}, {"DES_ARTICOLO", "DESCRIZIONE"},
               {"DES_MISURA", "MISURA"},     {"PREZZO", "PREZZOACQUISTO"},    {"ALIQUOTAIVA", "PERC_IVA"}};
    // Unlike the copy, the selection also brings the three discounts and the transport cost.
    d.richieste = {"C_ARTICOLO=ARTICOLI.CODICE",
                   "C_MISURA=CODICE",
                   "DES_ARTICOLO=ARTICOLI.DESCRIZIONE",
                   "DES_MISURA=MISURA",
                   "PREZZO=PREZZOACQUISTO",
                   "SCONTO1=SCONTO1",
                   "SCONTO2=SCONTO2",
                   "SCONTO3=SCONTO3",
                   "SPESETRASPORTO=SPESETRASPORTO",
                   "ALIQUOTAIVA=PERC_IVA"};
    // Notes come last, so leaving them saves the line.
    e.ordine = {quantita, prezzo, sconto1, sconto2, sconto3, trasporto, iva, note};
    // Every typed input of the calculation is registered; the notes are not.
    e.importi = {{"QUANTITA", quantita}, {"PREZZO", prezzo},
                 {"SCONTO1", sconto1},   {"SCONTO2", sconto2},
                 {"SCONTO3", sconto3},   {"SPESETRASPORTO", trasporto},
                 {"ALIQUOTAIVA", iva}};
    return e;
}

// The box that started it is ignored: every pass recomputes the whole line.
QString TfrmAcquistiMis::ricalcola(const QString&)
{
    if (!rigaAperta())
        return {};
    const auto leggi = [this](const QString& colonna) { return importo(colonna); };
    const auto ferma = [this](const QString& colonna) { return didascaliaImporto(colonna); };

    // Reading order is quantity, price, discounts, transport, VAT. TOTSCONTO is written before
    // transport is read, so a stop at transport or VAT leaves a new TOTSCONTO beside the old
    // taxable, tax and total.
    const auto q = leggi("QUANTITA");
    if (!q)
        return ferma("QUANTITA");
    const auto p = leggi("PREZZO");
    if (!p)
        return ferma("PREZZO");
    const Money quantita = q->toMoney();
    const Money prezzo = p->toMoney();
    // The gross P x Q exactly, in units of ten-thousandths squared.
    const __int128 lordo = __int128(prezzo.units()) * quantita.units();
    // The 128-bit product cannot overflow; dividing once by Money::Unit brings it back to money
    // units, rounding half to even.
    Money netto = Money::fromUnits(Money::divideHalfEven(lordo, Money::Unit));
    for (const char* c : {"SCONTO1", "SCONTO2", "SCONTO3"}) {
        const QString colonna = QString::fromLatin1(c);
        const auto sconto = leggi(colonna);
        if (!sconto)
            return ferma(colonna);
        // Discounts compound on the running net: 100.00 with 10 and 5 gives 90.00, then 85.50, so
        // the total discount is 14.50 rather than 15.00.
        netto = netto.percent(100.0 - sconto->toDouble());
    }
    const Money totSconto =
        Money::fromUnits(Money::divideHalfEven(lordo - __int128(netto.units()) * Money::Unit, Money::Unit));
    Righe->impostaValore("TOTSCONTO", totSconto);
    const auto trasporto = leggi("SPESETRASPORTO");
    if (!trasporto)
        return ferma("SPESETRASPORTO");
    // Transport is added after the discounts, so it is never discounted: 85.50 plus 4.50 gives
    // 90.00.
    const Money imponibile = trasporto->toMoney() + netto;
    Righe->impostaValore("IMPONIBILE", imponibile);
    const auto iva = leggi("ALIQUOTAIVA");
    if (!iva)
        return ferma("ALIQUOTAIVA");
    // For example 90.00 at 22 gives a tax of 19.80 and a total of 109.80.
    const Money imposta = imponibile.percent(iva->toDouble());
    Righe->impostaValore("IMPOSTA", imposta);
    Righe->impostaValore("TOTALE", imponibile + imposta);
    // An empty caption tells controllaRiga that the pass ran through every box.
    return {};
}
