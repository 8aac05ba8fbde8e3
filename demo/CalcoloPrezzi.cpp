#include "CalcoloPrezzi.h"

#include "CatenaPrezzi.h"
#include "Dataset.h"
#include "FormatoValori.h"

#include <cmath>

namespace {

QString testoImporto(Money m)
{
    return m.toString(4, false);
}

QString testoPercentuale(double p)
{
    return Money::fromDouble(p).toString(4, false);
}

} // namespace

QStringList PrezziMisura::colonne()
{
    return {
        "PREZZOACQUISTO", "SCONTO1",       "SCONTO2",       "SCONTO3",        "SPESETRASPORTO", "PREZZOACQUISTONETTO",
        "RICARICO",       "PREZZOVENDITA", "SCONTOVENDITA", "PREZZOSCONTATO", "PERC_IVA",       "PREZZOPUBBLICO",
        "PREZZOCATALOGO"};
}

db::Params PrezziMisura::valori() const
{
    const QList<db::Value> v = {acquisto, sconto1,       sconto2,  sconto3, trasporto, netto,   ricarico,
                                vendita,  scontoVendita, scontato, iva,     pubblico,  catalogo};
    db::Params p;
    const QStringList c = colonne();
    for (int i = 0; i < c.size(); ++i)
        p.emplace_back(c.at(i), v.at(i));
    return p;
}

PrezziMisura PrezziMisura::daRiga(const db::Row& riga)
{
    return leggi([&riga](const QString& colonna) { return riga.value(colonna); });
}

PrezziMisura PrezziMisura::leggi(const std::function<db::Value(const QString&)>& r)
{
    PrezziMisura p;
    p.acquisto = r(QStringLiteral("PREZZOACQUISTO")).toMoney();
    p.sconto1 = r(QStringLiteral("SCONTO1")).toDouble();
    p.sconto2 = r(QStringLiteral("SCONTO2")).toDouble();
    p.sconto3 = r(QStringLiteral("SCONTO3")).toDouble();
    p.trasporto = r(QStringLiteral("SPESETRASPORTO")).toMoney();
    p.netto = r(QStringLiteral("PREZZOACQUISTONETTO")).toMoney();
    p.ricarico = r(QStringLiteral("RICARICO")).toDouble();
    p.vendita = r(QStringLiteral("PREZZOVENDITA")).toMoney();
    p.scontoVendita = r(QStringLiteral("SCONTOVENDITA")).toDouble();
    p.scontato = r(QStringLiteral("PREZZOSCONTATO")).toMoney();
    p.iva = r(QStringLiteral("PERC_IVA")).toDouble();
    p.pubblico = r(QStringLiteral("PREZZOPUBBLICO")).toMoney();
    p.catalogo = r(QStringLiteral("PREZZOCATALOGO")).toMoney();
    return p;
}

CalcoloPrezzi::CalcoloPrezzi(db::Transaction& scrittura, db::Transaction& lettura) : m_riga(std::make_unique<Dataset>())
{
    // A row of sizes as the articles window edits it; none is read, none is saved.
    m_riga->impostaSql(QStringLiteral("SELECT * FROM ARTICOLI_DETT WHERE C_ARTICOLO IS NULL FOR UPDATE"));
    m_riga->impostaChiavi({"C_ARTICOLO", "CODICE"});
    m_riga->impostaTransazioni(&scrittura, &lettura);
    m_riga->apri();
    m_catena = std::make_unique<CatenaPrezzi>(
        m_riga.get(), [this](const QString& colonna) { return m_testi.value(colonna.toUpper()); });
}

CalcoloPrezzi::~CalcoloPrezzi() = default;

void CalcoloPrezzi::inizia(const PrezziMisura& p)
{
    if (m_riga->stato() != Dataset::Stato::Consultazione)
        m_riga->annulla();
    m_riga->inserisci();
    m_riga->impostaValore("AGGIORNAMENTOPREZZI", QStringLiteral("S"));
    const db::Params valori = p.valori();
    for (const auto& [colonna, valore] : valori)
        m_riga->impostaValore(colonna, valore);
    // What the accounting panel's edits show: the row's values, as typed.
    m_testi.clear();
    for (const auto& [colonna, valore] : valori)
        m_testi.insert(colonna, valore.type() == db::Value::Type::Double ? testoPercentuale(valore.toDouble())
                                                                         : testoImporto(valore.toMoney()));
}

void CalcoloPrezzi::digita(const QString& colonna, const QString& testo)
{
    // As an edit of the window: the text typed, its value in the row, then the chain.
    m_testi.insert(colonna, testo);
    db::Value valore;
    if (FormatoValori::leggi(testo, m_riga->infoColonna(colonna), valore))
        m_riga->impostaValore(colonna, valore);
    m_catena->testoModificato(colonna);
}

PrezziMisura CalcoloPrezzi::risultato() const
{
    return PrezziMisura::leggi([this](const QString& colonna) { return m_riga->valore(colonna); });
}

PrezziMisura CalcoloPrezzi::calcola(Money acquisto, double sconto1, double sconto2, double ricarico, double iva)
{
    PrezziMisura p;
    p.acquisto = acquisto;
    p.sconto1 = sconto1;
    p.sconto2 = sconto2;
    p.ricarico = ricarico;
    p.iva = iva;
    inizia(p);
    // The purchase price typed: the chain down to the public price.
    digita("PREZZOACQUISTO", testoImporto(acquisto));
    const Money tondo = prezzoTondo(risultato().pubblico);
    // The wholesale price that gives that public price, tried a ten-thousandth either way when VAT rounds it off.
    const Money ingrosso = tondo.multipliedBy(Money::fromInt(100)).dividedBy(Money::fromDouble(100.0 + iva));
    bool fatto = false;
    for (const int passo : {0, 1, -1, 2, -2}) {
        digita("PREZZOVENDITA", testoImporto(ingrosso + Money::fromUnits(passo)));
        if ((fatto = risultato().pubblico == tondo))
            break;
    }
    // No wholesale price to the ten-thousandth gives it (VAT steps over it): the wholesale price goes up to the next
    // cent and the public price itself is typed; the chain works back the discounted price and the small sale
    // discount between the two.
    if (!fatto) {
        digita("PREZZOVENDITA", testoImporto(Money::fromUnits((ingrosso.units() / 100 + 1) * 100)));
        digita("PREZZOPUBBLICO", testoImporto(tondo));
    }
    PrezziMisura prezzi = risultato();
    m_riga->annulla();
    return prezzi;
}

QString CalcoloPrezzi::passoDeiPrezzi(const PrezziMisura& prezzi)
{
    return prezzi.scontoVendita == 0 ? QStringLiteral("PREZZOVENDITA") : QStringLiteral("PREZZOPUBBLICO");
}

PrezziMisura CalcoloPrezzi::ricalcola(const PrezziMisura& prezzi)
{
    inizia(prezzi);
    const QString colonna = passoDeiPrezzi(prezzi);
    digita(colonna, m_testi.value(colonna));
    PrezziMisura fatto = risultato();
    m_riga->annulla();
    return fatto;
}
Money CalcoloPrezzi::prezzoTondo(Money pubblico)
{
    const qint64 centesimi = (pubblico.units() + 99) / 100;
    qint64 tondo;
    if (centesimi < 500)
        tondo = (centesimi + 10) / 10 * 10 - 1; // 2,37 -> 2,39; 2,30 -> 2,39
    else if (centesimi < 5000)
        tondo = (centesimi - 90 + 99) / 100 * 100 + 90; // 13,47 -> 13,90
    else
        tondo = (centesimi - 990 + 999) / 1000 * 1000 + 990; // 57,30 -> 59,90
    return Money::fromUnits(tondo * 100);
}
