#pragma once

#include "Statement.h"

#include <QString>
#include <stdexcept>

// Turns what the user types into a search box into an SQL condition with bound parameters.
//   text columns:      "ROS" finds values beginning with ROS, ignoring case; "*" stands for any characters
//                      ("*ROSSI*" finds ROSSI anywhere)
//   numbers and dates: "12", "=12", "<12", ">12", "<=12", ">=12", "<>12", "10..20",
//                      BETWEEN "01/03/2004" AND "31/03/2004"; dates are written dd/mm/yyyy (or dd/mm/yy)
// The typed value never becomes SQL text: it always travels as a parameter.
class CriterioRicerca
{
public:
    class Errore : public std::runtime_error
    {
    public:
        explicit Errore(const QString& testo) : std::runtime_error(testo.toStdString()), m_testo(testo) {}
        [[nodiscard]] const QString& testo() const { return m_testo; }

    private:
        QString m_testo;
    };

    // `espressione`: the column as the SQL names it ("CLIENTI.NOMINATIVO" or "NOMINATIVO").
    // `maiuscolo`: the column is stored upper case, so a prefix search can use its index.
    // Parameter names are `prefisso` followed by a number, counted on from `contatore`.
    // Returns an empty text when the criterion is empty; throws Errore when it cannot be read.
    static QString condizione(const QString& espressione, const db::ColumnInfo& colonna, const QString& criterio,
                              bool maiuscolo, const QString& prefisso, int& contatore, db::Params& parametri);

    // Reads a value typed for a column of that kind; throws Errore.
    static db::Value leggiValore(const db::ColumnInfo& colonna, const QString& testo);
    static QDate leggiData(const QString& testo);
};
