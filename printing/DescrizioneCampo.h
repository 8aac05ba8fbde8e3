#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

// One field of a printout as callers describe it: "caption|COLUMN|alignment|width" followed by optional parts
// ("M" an amount, "B" bigger, "E" an expression). The generic printout, grid printing and labels read them alike.
struct DescrizioneCampo
{
    QString didascalia;
    QString valore; // the column, or a total's text or expression
    Qt::Alignment allineamento = Qt::AlignLeft;
    int larghezza = 0;
    QStringList opzioni; // the parts after the width, trimmed and upper case

    // The part after the width at `indice` (0 = the fifth part) is `lettera`.
    [[nodiscard]] bool opzione(int indice, const QString& lettera) const
    {
        return indice < opzioni.size() && opzioni.at(indice) == lettera;
    }

    // Throws ReportError when the description has fewer than `partiMinime` parts or a width that is not a number.
    static DescrizioneCampo leggi(const QString& descrizione, int partiMinime = 4);
};
