#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Dataset;
class QWidget;

namespace db {
class Transaction;
}

// How the other windows reach an article: the selection window, the quick insertion window and the information
// window. This header is all a caller includes.
//
// The selection answers a list of requests "target=source" (source a column of the articles or of the sizes,
// "ARTICOLI.COLUMN" always from the article) with "target=value" lines, changed in place. Values are written as
// the program's edit boxes write them: decimal comma without thousands points, dates dd/mm/yyyy; an empty value
// is the one character of code 0 (the null marker). Callers never read those texts themselves: coppie() and
// scrivi() below turn them into values.
namespace SelezioneArticoli {

// The null marker of an answer.
inline const QString MarcatoreNullo = QString(QChar(0));

// Shows the selection window modally over `proprietario`. `posizione`: "column=value" lines naming the article the
// list opens on. True when an article was chosen: `richieste` then holds the answer; otherwise it is emptied.
bool seleziona(QWidget* proprietario, QStringList& richieste, const QStringList& posizione = {});

// An answer as (target, value) pairs, in its order: a null QString for the null marker.
[[nodiscard]] QList<QPair<QString, QString>> coppie(const QStringList& risposta);
// Writes an answer into the current row of `dataset` (being edited or inserted), each value read as the column's
// edit box reads it; targets the dataset does not have are left out. False when a value cannot be read for its
// column (the values before it are written).
bool scrivi(Dataset* dataset, const QStringList& risposta);

// The codes of an article just created, with its one size.
struct NuovoArticolo
{
    int articolo = 0;
    int misura = 0;
};
// The quick insertion window over `proprietario`, working through `transazione`, the caller's read-write
// transaction: nothing must be pending in it (the new article is committed there at once, so that the caller's
// lists, read through another transaction, see it). Nothing when the user cancelled.
std::optional<NuovoArticolo> inserisci(QWidget* proprietario, db::Transaction& transazione);

// The information window: one at a time, on top of the others; brought forward when open.
void mostraInformazioni();

// For the tests of the callers: the selection answered by `sostituto` instead of the window (its result and the
// answer in `richieste` as the window would give them); an empty function brings the window back.
using Sostituto = std::function<bool(QStringList& richieste, const QStringList& posizione)>;
void impostaSostituto(Sostituto sostituto);

} // namespace SelezioneArticoli
