/*
 * Splits a field description on '|' into caption, value, alignment, width and the remaining
 * options, throwing ReportError when the text is too short or the width is not a number.
 */
#include "DescrizioneCampo.h"

#include "ReportError.h"

DescrizioneCampo DescrizioneCampo::leggi(const QString& descrizione, int partiMinime)
{
    const QStringList parti = descrizione.split(u'|');
    // At least four parts are needed whatever the caller asks: "Qty|QTY|R" throws even with
    // partiMinime 2.
    if (parti.size() < std::max(partiMinime, 4))
        throw ReportError(QStringLiteral("Incomplete description: %1").arg(descrizione));
    DescrizioneCampo campo;
    campo.didascalia = parti[0];
    campo.valore = parti[1].trimmed();
    // Any alignment other than R or C, including an empty one, keeps the default left alignment.
    const QString allineamento = parti[2].trimmed().toUpper();
    if (allineamento == QStringLiteral("R"))
        campo.allineamento = Qt::AlignRight;
    else if (allineamento == QStringLiteral("C"))
        campo.allineamento = Qt::AlignHCenter;
    bool ok = false;
    campo.larghezza = parti[3].trimmed().toInt(&ok);
    if (!ok)
        throw ReportError(QStringLiteral("Width is not a number: %1").arg(descrizione));
    for (int i = 4; i < parti.size(); ++i)
        campo.opzioni << parti[i].trimmed().toUpper();
    return campo;
}
