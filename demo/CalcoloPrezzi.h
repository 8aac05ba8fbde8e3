#pragma once

#include "Money.h"
#include "Row.h"
#include "Transaction.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class CatenaPrezzi;
class Dataset;

// The prices of a size, in the columns of the price chain.
struct PrezziMisura
{
    Money acquisto;
    double sconto1 = 0;
    double sconto2 = 0;
    double sconto3 = 0;
    Money trasporto;
    Money netto;
    double ricarico = 0;
    Money vendita;
    double scontoVendita = 0;
    Money scontato;
    double iva = 22;
    Money pubblico;
    Money catalogo;

    bool operator==(const PrezziMisura&) const = default;

    // The columns of ARTICOLI and ARTICOLI_DETT these prices go to, in the order of valori().
    static QStringList colonne();
    [[nodiscard]] db::Params valori() const;
    // The prices as a row holds them, read column by column.
    static PrezziMisura leggi(const std::function<db::Value(const QString&)>& valore);
    static PrezziMisura daRiga(const db::Row& riga);
};

// Prices made by the articles' own price chain (CatenaPrezzi), on a row of sizes that is never saved: the purchase
// price with its discounts and the category's markup give the chain's public price; the shop then types a wholesale
// price ("Prezzo Vendita") that makes the public price a round one, as shops price (9,90 rather than 9,37), and the
// chain works out markup, discounted, public and catalogue prices from it. When no wholesale price to the
// ten-thousandth lands on the round price (the VAT step is wider than a ten-thousandth), the round public price is
// typed instead, and the chain works back the discounted price and a small sale discount.
class CalcoloPrezzi
{
public:
    CalcoloPrezzi(db::Transaction& scrittura, db::Transaction& lettura);
    ~CalcoloPrezzi();

    [[nodiscard]] PrezziMisura calcola(Money acquisto, double sconto1, double sconto2, double ricarico, double iva);
    // The column whose typing priced `prezzi` last: the public price when it carries a sale discount, otherwise the
    // wholesale price.
    [[nodiscard]] static QString passoDeiPrezzi(const PrezziMisura& prezzi);
    // The chain run again from that step with the stored value, as when the user types it again in the articles.
    [[nodiscard]] PrezziMisura ricalcola(const PrezziMisura& prezzi);

    // The round public price a shop asks for a price worked out at `pubblico`: up to the next x,x9 below 5 euros,
    // to the next ,90 below 50, to the next 9,90 above.
    [[nodiscard]] static Money prezzoTondo(Money pubblico);

private:
    void inizia(const PrezziMisura& prezzi);
    void digita(const QString& colonna, const QString& testo);
    [[nodiscard]] PrezziMisura risultato() const;

    std::unique_ptr<Dataset> m_riga;
    std::unique_ptr<CatenaPrezzi> m_catena;
    QHash<QString, QString> m_testi;
};
