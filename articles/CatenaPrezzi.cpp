/*
 * Recomputes an article's price chain after the user changes one of its fields. testoModificato
 * chooses, by the changed column, one of four starting points in Calcolo: purchase, wholesale,
 * discounted or public price. Each step reads its inputs either from edit text, through the
 * TestoCampo callback, or from the row, and writes its results into the row. When that step
 * completes, valori recomputes the purchase, sale and stock values. A missing or unreadable input
 * makes a step return false and stop, leaving any earlier writes in place.
 */
#include "CatenaPrezzi.h"

#include "Dataset.h"
#include "FormatoValori.h"
#include "Money.h"

#include <optional>

namespace {

// Reads inputs and writes results of one computation; every read that fails is a silent stop.
class Calcolo
{
public:
    // Keeps a reference to the callback, so a Calcolo must not outlive the CatenaPrezzi that owns
    // it; testoModificato creates it only as a local.
    Calcolo(Dataset* riga, const CatenaPrezzi::TestoCampo& testo) : m_riga(riga), m_testo(testo) {}

    // What the edit of `colonna` shows.
    std::optional<db::Value> campo(const QString& colonna) const
    {
        db::Value v;
        // Text that does not parse for the column's type, or parses to null (for example empty
        // text), gives nullopt.
        if (!FormatoValori::leggi(m_testo(colonna), m_riga->infoColonna(colonna), v) || v.isNull())
            return std::nullopt;
        return v;
    }
    std::optional<Money> importoCampo(const QString& colonna) const
    {
        const auto v = campo(colonna);
        return v ? std::optional<Money>(v->toMoney()) : std::nullopt;
    }
    std::optional<double> percentualeCampo(const QString& colonna) const
    {
        const auto v = campo(colonna);
        return v ? std::optional<double>(v->toDouble()) : std::nullopt;
    }
    // What the row holds.
    std::optional<Money> importo(const QString& colonna) const
    {
        const db::Value v = m_riga->valore(colonna);
        return v.isNull() ? std::nullopt : std::optional<Money>(v.toMoney());
    }
    std::optional<double> percentuale(const QString& colonna) const
    {
        const db::Value v = m_riga->valore(colonna);
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }
    void scrivi(const QString& colonna, Money m) { m_riga->impostaValore(colonna, db::Value(m)); }
    void scrivi(const QString& colonna, double d) { m_riga->impostaValore(colonna, db::Value(d)); }

    // A: from the purchase price down to the catalogue price.
    bool daAcquisto()
    {
        auto n = importoCampo("PREZZOACQUISTO");
        if (!n)
            return false;
        // The discounts compound on the running net. For example, 100 with 10, 5 and 0 gives 90,
        // then 85.5, then 85.5.
        for (const char* sconto : {"SCONTO1", "SCONTO2", "SCONTO3"}) {
            const auto s = percentualeCampo(QString::fromLatin1(sconto));
            if (!s)
                return false;
            *n = *n - n->percent(*s);
        }
        const auto trasporto = importoCampo("SPESETRASPORTO");
        if (!trasporto)
            return false;
        *n += *trasporto;
        scrivi("PREZZOACQUISTONETTO", *n);
        const auto ricarico = percentualeCampo("RICARICO");
        if (!ricarico)
            return false;
        // The markup is applied as a percentage over 100 after being rounded as an amount: a net
        // of 85.5 with RICARICO 20 gives percent(120) = 102.6.
        const Money ingrosso = n->percent(100.0 + Money::fromDouble(*ricarico).toDouble());
        scrivi("PREZZOVENDITA", ingrosso);
        // Here the sale discount comes from the row, not from its edit's text.
        const auto scontoVendita = percentuale("SCONTOVENDITA");
        if (!scontoVendita)
            return false;
        // For example, 102.6 with a 10 discount gives percent(90) = 92.34.
        const Money scontato = ingrosso.percent(100.0 - *scontoVendita);
        scrivi("PREZZOSCONTATO", scontato);
        return daScontato(scontato, percentuale("PERC_IVA"));
    }

    // B: from the wholesale price.
    bool daIngrosso(bool ingrossoDigitato)
    {
        const auto ingrosso = importoCampo("PREZZOVENDITA");
        if (!ingrosso)
            return false;
        // The markup is derived back only when the wholesale price itself was typed: wholesale 120
        // over net 100 gives RICARICO 20. A zero net leaves RICARICO unchanged.
        if (ingrossoDigitato) {
            const auto netto = importo("PREZZOACQUISTONETTO");
            if (!netto)
                return false;
            if (!netto->isZero())
                scrivi("RICARICO", ingrosso->toDouble() * 100.0 / netto->toDouble() - 100.0);
        }
        const auto scontoVendita = percentualeCampo("SCONTOVENDITA");
        if (!scontoVendita)
            return false;
        const Money scontato = ingrosso->percent(100.0 - *scontoVendita);
        scrivi("PREZZOSCONTATO", scontato);
        return daScontato(scontato, percentuale("PERC_IVA"));
    }

    // C: from the discounted price or the VAT rate.
    bool daScontatoDigitato(bool scontatoDigitato)
    {
        const auto scontato = importoCampo("PREZZOSCONTATO");
        if (!scontato)
            return false;
        if (scontatoDigitato) {
            const auto ingrosso = importo("PREZZOVENDITA");
            if (!ingrosso)
                return false;
            // For example, wholesale 100 and discounted 90 give SCONTOVENDITA 10; a zero wholesale
            // leaves the discount unchanged.
            if (!ingrosso->isZero())
                scrivi("SCONTOVENDITA", 100.0 - scontato->toDouble() * 100.0 / ingrosso->toDouble());
        }
        // Here the VAT rate is read from its edit's text, since PERC_IVA may be the field being
        // typed.
        return daScontato(*scontato, percentualeCampo("PERC_IVA"));
    }

    // D: from the public price, back to the discounted price.
    bool daPubblico()
    {
        const auto pubblico = importoCampo("PREZZOPUBBLICO");
        if (!pubblico)
            return false;
        const auto iva = percentualeCampo("PERC_IVA");
        if (!iva)
            return false;
        // Removes VAT: a public price of 122 with 22 gives 122 × 100 / 122 = 100.
        const Money scontato = pubblico->multipliedBy(Money::fromInt(100)).dividedBy(Money::fromDouble(100.0 + *iva));
        scrivi("PREZZOSCONTATO", scontato);
        const auto ingrosso = importo("PREZZOVENDITA");
        if (!ingrosso)
            return false;
        if (!ingrosso->isZero())
            scrivi("SCONTOVENDITA", 100.0 - scontato.toDouble() * 100.0 / ingrosso->toDouble());
        // The catalogue price is twice the public price, as in daScontato.
        scrivi("PREZZOCATALOGO", *pubblico * 2);
        return true;
    }

    // E: the purchase, sale and stock values.
    bool valori()
    {
        // Each value is a quantity times a price: the net purchase price for purchases and stock,
        // the discounted price for sales. The step stops at the first missing input, keeping the
        // values already written.
        const auto netto = importo("PREZZOACQUISTONETTO");
        const auto acquistati = importo("QUANTITAACQ");
        if (!netto || !acquistati)
            return false;
        scrivi("VALOREACQ", acquistati->multipliedBy(*netto));
        const auto scontato = importo("PREZZOSCONTATO");
        const auto venduti = importo("QUANTITAVEN");
        if (!scontato || !venduti)
            return false;
        scrivi("VALOREVEN", venduti->multipliedBy(*scontato));
        const auto giacenza = importo("QUANTITA");
        if (!giacenza)
            return false;
        scrivi("VALOREMAGAZZINO", giacenza->multipliedBy(*netto));
        return true;
    }

private:
    // Steps A4 and A5 (and C2): public and catalogue prices from the discounted price.
    bool daScontato(Money scontato, std::optional<double> iva)
    {
        if (!iva)
            return false;
        const Money pubblico = scontato.percent(100.0 + *iva);
        scrivi("PREZZOPUBBLICO", pubblico);
        scrivi("PREZZOCATALOGO", pubblico * 2);
        return true;
    }

    Dataset* m_riga;
    const CatenaPrezzi::TestoCampo& m_testo;
};

} // namespace

CatenaPrezzi::CatenaPrezzi(Dataset* riga, TestoCampo testo) : m_riga(riga), m_testo(std::move(testo)) {}

void CatenaPrezzi::testoModificato(const QString& colonna)
{
    // Without a row, or outside edit and insert states, edits never recompute anything.
    if (!m_riga || (m_riga->stato() != Dataset::Stato::Modifica && m_riga->stato() != Dataset::Stato::Inserimento))
        return;
    if (m_riga->valore("AGGIORNAMENTOPREZZI").toString() != QStringLiteral("S"))
        return;
    Calcolo c(m_riga, m_testo);
    const QString col = colonna.toUpper();
    bool avanti = true;
    if (col == "PREZZOACQUISTO" || col == "SCONTO1" || col == "SCONTO2" || col == "SCONTO3" ||
        col == "SPESETRASPORTO" || col == "RICARICO")
        avanti = c.daAcquisto();
    else if (col == "PREZZOVENDITA" || col == "SCONTOVENDITA")
        avanti = c.daIngrosso(col == "PREZZOVENDITA");
    else if (col == "PREZZOSCONTATO" || col == "PERC_IVA")
        avanti = c.daScontatoDigitato(col == "PREZZOSCONTATO");
    else if (col == "PREZZOPUBBLICO")
        avanti = c.daPubblico();
    else if (col != "PREZZOCATALOGO")
        return;
    if (avanti)
        c.valori();
}
