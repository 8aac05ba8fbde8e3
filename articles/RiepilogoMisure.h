#pragma once

#include "Dataset.h"

#include <QHash>
#include <QStringList>

namespace db {
class Transaction;
class Value;
} // namespace db

// The cross tables of the summary windows: one value of every size of the listed articles, by supplier and size
// name (last article in list order wins a cell) or by article and size name. Read in one statement: the articles'
// list (its criteria and ordering) joined to their sizes (the criteria typed on sizes kept).
class RiepilogoMisure
{
public:
    enum class Modo { FornitoriMisure = 0, ArticoliMisure = 1 };
    enum class Dato { PrezzoAcquistoNetto, Ricarico, PrezzoVendita, Quantita };

    struct Tabella
    {
        QStringList righe;   // suppliers (sorted) or articles (in list order)
        QStringList colonne; // size names, sorted
        QHash<qint64, QString> celle; // key riga * colonne.size() + colonna; absent: empty
        [[nodiscard]] QString cella(int riga, int colonna) const
        {
            return celle.value(qint64(riga) * colonne.size() + colonna);
        }
    };

    // The articles' statement as the summary reads it: in suppliers mode every article carries its supplier's name
    // as DES_FORNITORE.
    [[nodiscard]] static IstruzioneDati istruzioneArticoli(Modo modo, const IstruzioneDati& articoli);
    // The one statement: the articles LEFT JOIN their sizes, in the articles' order; the sizes' columns come as
    // RIEP_ARTICOLO, RIEP_MISURA, RIEP_PREZZOACQUISTONETTO, RIEP_RICARICO, RIEP_PREZZOPUBBLICO, RIEP_QUANTITA.
    [[nodiscard]] static IstruzioneDati istruzione(Modo modo, const IstruzioneDati& articoli,
                                                   const IstruzioneDati& misure);
    // Runs it and lays out the table of `dato`. Throws db::DbError.
    [[nodiscard]] static Tabella calcola(db::Transaction& transazione, Modo modo, const IstruzioneDati& articoli,
                                         const IstruzioneDati& misure, Dato dato);
    // How a size's value reads in a cell: amounts as the printouts write them, the markup with two decimals, the
    // quantity whole unless it has decimals.
    [[nodiscard]] static QString testo(Dato dato, const db::Value& valore);
};
