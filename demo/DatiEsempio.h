#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The word lists the example shops are made of: real Italian towns, names and streets, and a shop's catalogue.
// Names of people and firms are combinations of common words and belong to no one.
namespace DatiEsempio {

struct Comune
{
    QString nome;
    QString provincia;
    QString cap;
    QString prefisso; // telephone area code
};

// What an article of a catalogue line is made of. The description is the noun, one of the variants, then (when
// there are colours) a colour; the sizes are drawn from the kind of sizes.
struct VoceCatalogo
{
    QString categoria;
    QString sottocategoria;
    QString articolo;
    QString unita;
    QString misure;   // the kind of sizes, see misure()
    double iva = 22;  // VAT rate, percent
    int prezzoMinimo; // purchase price range, cents
    int prezzoMassimo;
    QStringList varianti;
    bool colori = false;
};

struct Categoria
{
    QString nome;
    double ricarico; // the markup of its articles, percent
    QStringList sottocategorie;
};

QList<Comune> comuni();
QStringList cognomi();
QStringList nomiMaschili();
QStringList nomiFemminili();
QStringList vie();
QStringList colori();
// Words that tell one line of goods from another in a big catalogue ("CLASSIC", "SPORT", ...).
QStringList linee();
// Words of suppliers' names ("FORNITURE", "INGROSSO", ...) and their legal forms.
QStringList attivitaFornitori();
QStringList formeSocietarie();
QStringList famiglie();
QList<Categoria> categorie();
QList<VoceCatalogo> catalogo();
// The size names of a kind of sizes, smallest first; an empty list for an article of one unnamed size.
QStringList misure(const QString& tipo);
// Whether the sizes of that kind cost more as they grow (capacities, lengths), unlike garment or shoe sizes.
bool misureCrescenti(const QString& tipo);

} // namespace DatiEsempio
