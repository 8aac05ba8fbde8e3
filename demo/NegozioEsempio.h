#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Transaction;
}

// What to create: the demo shop, a small believable shop with a year of work, or the shop at scale, a big one to
// measure the program against, each count multiplied by `fattore`.
struct ParametriNegozio
{
    enum class Tipo
    {
        Dimostrativo,
        Scala
    };
    Tipo tipo = Tipo::Dimostrativo;
    QString cartella;
    double fattore = 1.0;
    quint64 seme = 1;
    // The day of creation: nothing is dated after it. Today when not valid.
    QDate data;
    // Lines of documents and movements committed together; 0 for the default.
    int lotto = 0;
    // One line of progress at a time, in Italian.
    std::function<void(const QString&)> avanzamento;
};

// A creation that did not go through, and why, in Italian.
class ErroreNegozio
{
public:
    explicit ErroreNegozio(QString messaggio) : m_messaggio(std::move(messaggio)) {}
    [[nodiscard]] const QString& messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};

// Creates Archivio.GDB filled with an example shop, the way the program itself would have filled it: the schema and
// the initialisation through the runner and procedure the program runs at connect, then registries, articles with
// sizes, bar codes and prices from the articles' own services and price chain, and documents and movements inserted
// as their windows insert them, so that the database's triggers mirror them, move the stock and keep the totals
// (no stock or total column is ever written here).
//
// An existing archive is never touched. The file is built under another name in the same folder and renamed at
// the end: a creation that fails leaves nothing behind. The same parameters give the same rows, dates and times
// included.
//
// Dates: the demo's work covers the twelve months up to the day of creation, each document in the fiscal year of
// its date; when that day falls in the first quarter, the working year the program opens on is set to the year
// before, the one that holds most of the work (only in a folder without Opzioni.INI, whose settings are never
// changed). The shop at scale covers the two years before the day of creation and its own year up to that day.
class NegozioEsempio
{
public:
    explicit NegozioEsempio(ParametriNegozio parametri);
    ~NegozioEsempio();

    // Creates the archive and returns its path. Throws ErroreNegozio.
    QString crea();

    // What does not add up in an archive, one line each; nothing when everything does. A size's stock is its loads
    // minus its unloads in the movement lines (sizes start from nothing), and its values follow from quantities and
    // prices; an article holds the sums of its sizes; each line of a purchase or sale has exactly one movement line
    // that mirrors it, in the document's own movement, and each mirror line belongs to one document line; headers
    // of purchases, sales and movements hold the sums of their lines.
    [[nodiscard]] static QStringList incoerenze(db::Transaction& tx);
    // How many rows the main tables hold, by table (pending sales counted apart).
    [[nodiscard]] static QList<QPair<QString, qint64>> conteggi(db::Transaction& tx);
    // The path of the archive in a folder.
    [[nodiscard]] static QString percorsoArchivio(const QString& cartella);

private:
    struct Stato;
    std::unique_ptr<Stato> m;
};
