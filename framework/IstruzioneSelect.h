#pragma once

#include <QString>
#include <vector>

// A SELECT split at its top-level clauses, so that links, criteria, prefix searches and ordering land where they
// belong whatever the statement holds: sub-selects in the select list, table aliases, joins, derived columns,
// sub-queries in WHERE, views and selectable procedures with parameters. Conditions join the statement's own
// WHERE: wrapped in a derived table instead, the statement would make Firebird sort the whole table rather than
// walk the ordering index, and a long list would lose its lazy opening.
// "FOR UPDATE" declares the statement editable; it never reaches the server.
// Editing a statement that could not be split (or adding a condition to a UNION) throws db::DbError.
class IstruzioneSelect
{
public:
    IstruzioneSelect() = default;
    explicit IstruzioneSelect(const QString& sql);

    // The text is a SELECT and its clauses were found.
    [[nodiscard]] bool riconosciuta() const { return m_riconosciuta; }
    [[nodiscard]] bool perAggiornamento() const { return m_perAggiornamento; }
    [[nodiscard]] bool composta() const { return !m_unione.isEmpty(); }
    [[nodiscard]] bool distinta() const { return m_quantificatore == QLatin1String("DISTINCT"); }
    // The first table (view, procedure) of the top-level FROM, as SQL names it: the table saves write. Empty when
    // the statement starts from a derived table.
    [[nodiscard]] const QString& tabella() const { return m_tabella; }
    [[nodiscard]] const QString& alias() const { return m_alias; }
    // What qualifies the first table's columns: its alias, else its name.
    [[nodiscard]] QString qualificatore() const { return m_alias.isEmpty() ? m_tabella : m_alias; }
    // The select list as written.
    [[nodiscard]] const QString& colonne() const { return m_colonne; }

    // How a condition names a result column: a derived column by its expression, a column of a table qualified by
    // its table's alias (or by the table's name when FROM joins several). `relazione`, the table the column comes
    // from as the database reports it, picks the table when a plain "*" spans a join.
    [[nodiscard]] QString espressione(const QString& colonna, const QString& relazione = {}) const;
    // The same, with the table's name or alias before a table's column even where the text alone needs none: for
    // sub-queries that refer to the statement's rows.
    [[nodiscard]] QString espressioneQualificata(const QString& colonna, const QString& relazione = {}) const;
    // How ORDER BY names it: like espressione(), but a derived column by its name.
    [[nodiscard]] QString espressioneOrdine(const QString& colonna, const QString& relazione = {}) const;
    // The select list computes the column (a sub-select, an expression) rather than reading it from a table.
    [[nodiscard]] bool derivata(const QString& colonna) const;

    // The condition joins the top-level WHERE with AND (either side in parentheses when it holds an OR); an empty
    // one changes nothing.
    void aggiungiCondizione(const QString& condizione);
    // Replaces the ORDER BY (the statement's own too); empty removes it.
    void impostaOrdine(const QString& ordine);
    void ordina(const QString& colonna, bool discendente, const QString& relazione = {});
    void sostituisciColonne(const QString& colonne);
    // Appends to the select list; a plain "*" becomes "qualifier.*", which Firebird needs beside other items.
    void aggiungiColonne(const QString& colonne);
    // Joins another source to the top-level FROM ("JOIN (SELECT ...) K ON ..."); a plain "*" becomes
    // "qualifier.*", so the rows keep their own columns only.
    void aggiungiJoin(const QString& join);
    // "SELECT FIRST n", in place of any FIRST or SKIP the statement had.
    void limitaPrime(int righe);

    [[nodiscard]] QString testo() const;
    // How many rows the statement gives, counted by the database: its own FROM and WHERE under COUNT(*), or, when
    // its rows are not the table's rows one by one (DISTINCT, GROUP BY, UNION, FIRST...), the count of its rows.
    [[nodiscard]] QString testoConteggio() const;
    // Any statement without its top-level "FOR UPDATE" clauses.
    [[nodiscard]] static QString senzaForUpdate(const QString& sql);

private:
    struct Voce
    {
        QString espressione;   // without its alias
        QString nome;          // the result column's name, upper case unless quoted; empty when unknown
        QString nomeSql;       // the name as SQL writes it
        QString qualificatore; // for "Q.*"
        bool stella = false;
        bool colonna = false; // a column of a table, not an expression
    };
    struct Fonte
    {
        QString nome;         // as SQL names it; empty for a derived table
        QString nomeSemplice; // as the database reports it
        QString alias;
    };

    static QString togliForUpdate(const QString& sql, bool* trovato);
    void analizza();
    void analizzaColonne();
    void analizzaFrom();
    void verificaModificabile(bool condizione) const;
    void qualificaStella();
    [[nodiscard]] QString qualifica(const QString& qualificatore, const QString& colonna, bool sempre) const;
    [[nodiscard]] QString risolvi(const QString& colonna, const QString& relazione, bool sempre) const;
    [[nodiscard]] const Voce* voce(const QString& colonna) const;

    QString m_testo; // the whole text, "FOR UPDATE" taken out
    bool m_riconosciuta = false;
    bool m_perAggiornamento = false;
    QString m_prefisso;       // WITH ... before the SELECT, and leading comments
    QString m_limiti;         // FIRST / SKIP
    QString m_quantificatore; // DISTINCT / ALL
    QString m_colonne;
    QString m_from;
    QString m_where;
    QString m_gruppo;
    QString m_having;
    QString m_plan;
    QString m_unione; // from the first top-level UNION to the ordering of the whole
    QString m_ordine;
    QString m_coda; // ROWS, OFFSET / FETCH, WITH LOCK
    QString m_tabella;
    QString m_alias;
    std::vector<Voce> m_voci;
    std::vector<Fonte> m_fonti;
};
