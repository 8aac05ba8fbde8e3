#include "TfrmAcquistiMis.h"

#include "AzioniDataset.h"
#include "BarraAggiornamento.h"
#include "BarraNavigazioneDati.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoScelta.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "FormatoValori.h"
#include "GrigliaDati.h"
#include "InserimentoRapidoRighe.h"
#include "Messaggi.h"
#include "ModuloCampi.h"
#include "Money.h"
#include "Sessione.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

const QStringList ColonneAcquisto = {"ANNO",          "DATA",          "CODICE",          "C_FORNITORE",
                                     "DES_FORNITORE", "TIPODOCUMENTO", "NUMERODOCUMENTO", "DATADOCUMENTO",
                                     "IMPONIBILE",    "SCONTO",        "SPESE",           "IMPOSTA",
                                     "TOTALE",        "NOTEBREVI",     "C_CAUSALE",       "C_MOV_MAG"};

const QStringList ColonneRiga = {"C_ARTICOLO",  "C_MISURA", "DES_ARTICOLO", "DES_MISURA",     "QUANTITA",  "PREZZO",
                                 "SCONTO1",     "SCONTO2",  "SCONTO3",      "SPESETRASPORTO", "TOTSCONTO", "IMPONIBILE",
                                 "ALIQUOTAIVA", "IMPOSTA",  "TOTALE",       "NOTERIGHE"};

const QStringList TotaliTestata = {"IMPONIBILE", "SCONTO", "SPESE", "IMPOSTA", "TOTALE"};

void etichette(Dataset* d, const QList<QPair<const char*, const char*>>& voci)
{
    for (const auto& [colonna, testo] : voci)
        d->impostaEtichetta(QString::fromLatin1(colonna), QString::fromUtf8(testo));
}

} // namespace

TfrmAcquistiMis::TfrmAcquistiMis(QWidget* parent)
    : FinestraElencoDettagli(QStringLiteral("Archivio Acquisti"), aiutoLungo(), parent)
{
    // Suppliers and sizes are big tables: read by key to show a value, searched as typed.
    // Declared before the purchases, so that they can read the values the first purchase shows.
    Fornitori = aggiungiDataset(new Dataset(this), false);
    Fornitori->impostaSql(QStringLiteral("SELECT * FROM FORNITORI"));
    Fornitori->impostaChiavi({"CODICE"});
    Fornitori->impostaMaiuscole({"RAGIONESOCIALE"});
    Fornitori->ordina("RAGIONESOCIALE");
    ArticoliMisure = aggiungiDataset(new Dataset(this), false);
    Acquisti = creaPrincipale(QStringLiteral("SELECT * FROM ACQUISTI_MIS FOR UPDATE"), {"ANNO", "DATA", "CODICE"});
    Acquisti->impostaGeneratore("CODICE", QStringLiteral("GEN_ACQUISTI_MIS"));
    if (Sessione* s = Sessione::corrente())
        Acquisti->legaMaster(&s->Anni(), {{"ANNO", "ANNO"}});
    Acquisti->impostaMaiuscole({"DES_FORNITORE", "NUMERODOCUMENTO", "NOTEBREVI"});
    Acquisti->impostaVuotoNullo({"NUMERODOCUMENTO", "NOTEBREVI", "TIPODOCUMENTO"});
    // The database keeps the totals from the lines and mirrors the purchase as a stock movement.
    Acquisti->impostaCalcolateDalDatabase(TotaliTestata + QStringList{"C_MOV_MAG"});
    for (const QString& c : TotaliTestata)
        Acquisti->impostaPredefinito(c, Money());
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

    Righe = new Dataset(this);
    Righe->impostaSql(QStringLiteral("SELECT * FROM ACQUISTI_MIS_DETT FOR UPDATE"));
    Righe->impostaChiavi({"ANNO", "DATA", "C_ACQUISTO", "CODICE"});
    Righe->impostaGeneratore("CODICE", QStringLiteral("GEN_ACQUISTI_MIS_DETT"));
    Righe->legaMaster(Acquisti, {{"ANNO", "ANNO"}, {"DATA", "DATA"}, {"C_ACQUISTO", "CODICE"}});
    Righe->impostaMaiuscole({"NOTERIGHE"});
    Righe->impostaVuotoNullo({"NOTERIGHE"});
    Righe->impostaCalcolateDalDatabase({"C_MOVMAG_DETT"});
    Righe->impostaPredefinito("QUANTITA", Money::fromInt(1));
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
    Righe->ordina("CODICE");

    creaElenco();
    creaDettagli();
    creaNumeroData();

    connect(Acquisti, &Dataset::nuovaRiga, this, &TfrmAcquistiMis::AcquistiNewRecord);
    connect(Righe, &Dataset::nuovaRiga, this, &TfrmAcquistiMis::RigheNewRecord);
    connect(Acquisti, &Dataset::dopoConferma, this, &TfrmAcquistiMis::dopoSalvataggio);
    connect(Righe, &Dataset::dopoConferma, this, &TfrmAcquistiMis::dopoSalvataggio);
    // Purchases have no printouts of their own.
    btnStampa()->hide();
    impostaInvioTraCampi(true);
}

void TfrmAcquistiMis::creaElenco()
{
    GrigliaDati* elenco = creaGriglia({{"CODICE", QStringLiteral("N°"), 64},
                                       {"DES_FORNITORE", QStringLiteral("Fornitore"), 0},
                                       {"DATADOCUMENTO", QStringLiteral("Data Doc."), 79},
                                       {"NUMERODOCUMENTO", QStringLiteral("N° Doc."), 63},
                                       {"TOTALE", QStringLiteral("Totale"), 65},
                                       {"NOTEBREVI", QStringLiteral("Note"), 85}});
    elenco->impostaColonnaElastica("DES_FORNITORE");
    aggiungiGrigliaSalvata(elenco, QStringLiteral("AcquistiMis.grd"));
}

void TfrmAcquistiMis::creaNumeroData()
{
    for (const auto& [colonna, testo, larghezza] : {std::tuple{"CODICE", "N°", 70}, std::tuple{"DATA", "Data", 90}})
        campoInBarra(QString::fromUtf8(testo), Acquisti, QString::fromLatin1(colonna), larghezza)
            ->setFocusPolicy(Qt::NoFocus);
}

void TfrmAcquistiMis::creaDettagli()
{
    QWidget* pagina = paginaDettagli();
    auto* corpo = new QVBoxLayout(pagina);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->setSpacing(6);

    auto* testata = new QWidget(pagina);
    testata->setObjectName(QStringLiteral("pnlTestata"));
    ModuloCampi t(testata, Acquisti, 0);
    CampoTesto* numero = t.testo(0, 0, "NUMERODOCUMENTO", 120);
    t.testo(0, 1, "DATADOCUMENTO", 110);
    t.scelta(0, 2, "TIPODOCUMENTO",
             {{QStringLiteral("Fattura"), db::Value("F")},
              {QStringLiteral("Scontrino"), db::Value("S")},
              {QStringLiteral("DDT"), db::Value("TP")}});
    m_fornitore =
        t.lookup(1, 0, Fornitori, {{"C_FORNITORE", "CODICE"}}, "RAGIONESOCIALE",
                 {{"SIGLA", QStringLiteral("Sigla"), 100}, {"RAGIONESOCIALE", QStringLiteral("Ragione Sociale"), 0}}, 3,
                 QStringLiteral("Fornitore"));
    m_fornitore->impostaGrande(true);
    m_fornitore->impostaRilettura(CampoLookup::Rilettura::SeSegnalato, [] {
        Sessione* s = Sessione::corrente();
        if (!s || !s->FornitoriModificati)
            return false;
        s->FornitoriModificati = false;
        return true;
    });
    // The supplier is chosen when the purchase is made; afterwards it stays (its lines and movement carry it).
    const auto fornitoreModificabile = [this](Dataset::Stato s) {
        m_fornitore->impostaSolaLettura(s != Dataset::Stato::Inserimento && s != Dataset::Stato::Ricerca);
    };
    fornitoreModificabile(Dataset::Stato::Inattivo);
    connect(Acquisti, &Dataset::statoCambiato, this, fornitoreModificabile);
    connect(m_fornitore, &CampoLookup::rigaScelta, this, [this] {
        const auto& r = m_fornitore->rigaMostrata();
        Acquisti->impostaValore("DES_FORNITORE", r ? r->value("RAGIONESOCIALE") : db::Value());
    });
    QList<CampoTesto*> totali;
    int riga = 0;
    for (const QString& c : TotaliTestata)
        totali << t.testo(riga++, 3, c, 130);
    soloInRicerca(Acquisti, totali);
    QFont grande = totali.last()->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    totali.last()->setFont(grande);
    totali.last()->setMinimumHeight(totali.last()->sizeHint().height());
    t.testo(2, 0, "NOTEBREVI", 0, 3);
    CampoMemo* noteEstese = t.memo(3, 0, "NOTE", 3, QStringLiteral("Note estese"));
    noteEstese->setMaximumHeight(70);
    salvaAllUscita(noteEstese);
    t.allunga(0, 1);
    t.allunga(1, 1);
    t.allunga(2, 1);
    corpo->addWidget(testata);
    impostaCampoInserimento(numero);
    connect(azioni(), &AzioniDataset::ricercaIniziata, numero, [numero] { numero->setFocus(); });

    creaRighe(pagina);
    corpo->addWidget(m_gruppoRighe, 1);
}

void TfrmAcquistiMis::creaRighe(QWidget* pagina)
{
    m_gruppoRighe = new QGroupBox(QStringLiteral(" Articoli acquistati "), pagina);
    m_gruppoRighe->setObjectName(QStringLiteral("grpRighe"));
    auto* corpo = new QVBoxLayout(m_gruppoRighe);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->setSpacing(4);

    m_azioniRighe = impostaInferiore(Righe, m_gruppoRighe);
    auto* barre = new QHBoxLayout;
    auto* navigazione = new BarraNavigazioneDati(m_gruppoRighe);
    navigazione->setObjectName(QStringLiteral("barraNavigazioneRighe"));
    navigazione->collega(Righe);
    auto* aggiornamento = new BarraAggiornamento(m_gruppoRighe);
    aggiornamento->setObjectName(QStringLiteral("barraRighe"));
    aggiornamento->collega(m_azioniRighe);
    aggiornamento->addAction(m_azioniRighe->rileggi());
    barre->addWidget(navigazione);
    barre->addWidget(aggiornamento);
    barre->addStretch();
    corpo->addLayout(barre);

    auto* area = new QHBoxLayout;
    m_grigliaRighe = new GrigliaDati(Righe,
                                     {{"DES_ARTICOLO", QStringLiteral("Articolo"), 0},
                                      {"DES_MISURA", QStringLiteral("Misura"), 60},
                                      {"QUANTITA", QStringLiteral("Qtà"), 40}},
                                     m_gruppoRighe);
    m_grigliaRighe->setObjectName(QStringLiteral("grigliaRighe"));
    m_grigliaRighe->impostaColonnaElastica("DES_ARTICOLO");
    area->addWidget(m_grigliaRighe, 2);

    auto* editor = new QWidget(m_gruppoRighe);
    editor->setObjectName(QStringLiteral("pnlRiga"));
    auto* colonna = new QVBoxLayout(editor);
    colonna->setContentsMargins(0, 0, 0, 0);
    auto* valori = new QWidget(editor);
    ModuloCampi v(valori, Righe, 0);
    CampoTesto* quantita = v.testo(0, 0, "QUANTITA", 100);
    CampoTesto* prezzo = v.testo(0, 1, "PREZZO", 120);
    CampoTesto* sconto1 = v.testo(1, 0, "SCONTO1", 60);
    auto* altriSconti = new QWidget(valori);
    auto* righeSconti = new QHBoxLayout(altriSconti);
    righeSconti->setContentsMargins(0, 0, 0, 0);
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
    soloInRicerca(Righe, {imponibile, imposta, totale});
    for (CampoTesto* c : {imponibile, imposta, totale})
        c->setFocusPolicy(Qt::NoFocus);
    v.allunga(0, 1);
    v.allunga(1, 1);

    InserimentoRapidoRighe::Dichiarazione d;
    d.righe = Righe;
    d.azioni = m_azioniRighe;
    d.copia = {{"C_ARTICOLO", "C_ARTICOLO"}, {"C_MISURA", "C_ARTICOLO_DETT"}, {"DES_ARTICOLO", "DESCRIZIONE"},
               {"DES_MISURA", "MISURA"},     {"PREZZO", "PREZZOACQUISTO"},    {"ALIQUOTAIVA", "PERC_IVA"}};
    d.ricalcola = [this] { ricalcolaRiga(); };
    d.campoDopoCodice = quantita;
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
    m_rapido = new InserimentoRapidoRighe(this, ArticoliMisure, d);
    colonna->addWidget(m_rapido->pannello());
    colonna->addWidget(valori);
    colonna->addStretch();
    area->addWidget(editor, 3);
    corpo->addLayout(area, 1);

    // Line entry order, as a scanner and a clerk go through it.
    QWidget* ordine[] = {m_rapido->eCodBarre,
                         m_rapido->LUArticoliMisure,
                         quantita,
                         prezzo,
                         sconto1,
                         sconto2,
                         sconto3,
                         trasporto,
                         iva,
                         note};
    for (size_t i = 0; i + 1 < std::size(ordine); ++i)
        QWidget::setTabOrder(ordine[i], ordine[i + 1]);

    const QList<QPair<QString, CampoTesto*>> importi = {{"QUANTITA", quantita}, {"PREZZO", prezzo},
                                                        {"SCONTO1", sconto1},   {"SCONTO2", sconto2},
                                                        {"SCONTO3", sconto3},   {"SPESETRASPORTO", trasporto},
                                                        {"ALIQUOTAIVA", iva}};
    for (const auto& [c, campo] : importi) {
        m_importi.insert(c, campo);
        connect(campo, &CampoTesto::tastoRilasciato, this, [this] { ricalcolaRiga(); });
    }
    salvaAllUscita(note);

    m_azioniRighe->impostaControlloPrimaDiConfermare([this] { return controllaRiga(); });
    // The list of lines is used only while they browse.
    const auto grigliaAttiva = [this](Dataset::Stato s) {
        m_grigliaRighe->setEnabled(s == Dataset::Stato::Consultazione);
    };
    grigliaAttiva(Dataset::Stato::Inattivo);
    connect(Righe, &Dataset::statoCambiato, this, grigliaAttiva);
    // A scanner's Enter after its code leaves the focus where the code put it.
    for (const int k : {int(Qt::Key_Return), int(Qt::Key_Enter)})
        dichiaraTasto(
            QKeySequence(k), [this] { return m_rapido->invioDaAssorbire(); }, [this] { m_rapido->assorbiInvio(); });
}

void TfrmAcquistiMis::AcquistiNewRecord()
{
    const QDate oggi = QDate::currentDate();
    Acquisti->impostaValore("DATA", oggi);
    Acquisti->impostaValore("DATADOCUMENTO", oggi);
    if (Sessione* s = Sessione::corrente())
        Acquisti->impostaValore("C_CAUSALE", s->opzione(QStringLiteral("C_CAUSALE_ACQUISTO")));
}

void TfrmAcquistiMis::RigheNewRecord()
{
    // The header as last read back: its movement and reason go with the line.
    if (!Acquisti->valore("C_FORNITORE").isNull())
        Righe->impostaValore("C_FORNITORE", Acquisti->valore("C_FORNITORE"));
    Righe->impostaValore("C_MOVMAG", Acquisti->valore("C_MOV_MAG"));
    Righe->impostaValore("C_CAUSALE", Acquisti->valore("C_CAUSALE"));
}

void TfrmAcquistiMis::dopoSalvataggio()
{
    // Totals and the movement are the database's: the same purchase read again by its key.
    if (Acquisti->stato() == Dataset::Stato::Consultazione)
        Acquisti->rileggiCorrente();
}

bool TfrmAcquistiMis::controllaRiga()
{
    // The size's copy still waiting runs first, then the pair is checked.
    if (!m_rapido->primaDiConfermare())
        return false;
    // A blank box would be stored empty beside totals of the value it held before: it is asked for instead.
    const QString vuoto = ricalcolaRiga();
    if (!vuoto.isEmpty()) {
        Messaggi::avviso(this, QStringLiteral("Indicare un valore nel campo \"%1\"").arg(vuoto));
        return false;
    }
    return true;
}

QString TfrmAcquistiMis::ricalcolaRiga()
{
    const Dataset::Stato s = Righe->stato();
    if (s != Dataset::Stato::Modifica && s != Dataset::Stato::Inserimento)
        return {};
    // What the box shows, read as its column reads it; nothing for a blank or unreadable text.
    const auto leggi = [this](const QString& colonna) -> std::optional<db::Value> {
        db::Value v;
        CampoTesto* campo = m_importi.value(colonna);
        if (!campo || !FormatoValori::leggi(campo->text(), Righe->infoColonna(colonna), v) || v.isNull())
            return std::nullopt;
        return v;
    };
    const auto ferma = [this](const QString& colonna) { return m_importi.value(colonna)->didascalia(); };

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
    Money netto = Money::fromUnits(Money::divideHalfEven(lordo, Money::Unit));
    for (const char* c : {"SCONTO1", "SCONTO2", "SCONTO3"}) {
        const QString colonna = QString::fromLatin1(c);
        const auto sconto = leggi(colonna);
        if (!sconto)
            return ferma(colonna);
        netto = netto.percent(100.0 - sconto->toDouble());
    }
    const Money totSconto =
        Money::fromUnits(Money::divideHalfEven(lordo - __int128(netto.units()) * Money::Unit, Money::Unit));
    Righe->impostaValore("TOTSCONTO", totSconto);
    const auto trasporto = leggi("SPESETRASPORTO");
    if (!trasporto)
        return ferma("SPESETRASPORTO");
    const Money imponibile = trasporto->toMoney() + netto;
    Righe->impostaValore("IMPONIBILE", imponibile);
    const auto iva = leggi("ALIQUOTAIVA");
    if (!iva)
        return ferma("ALIQUOTAIVA");
    const Money imposta = imponibile.percent(iva->toDouble());
    Righe->impostaValore("IMPOSTA", imposta);
    Righe->impostaValore("TOTALE", imponibile + imposta);
    return {};
}
