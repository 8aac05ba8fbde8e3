/*
 * Maps each editing state of a dataset to its background colour; any other state gets an invalid
 * colour.
 */
#include "ColoriStato.h"

QColor ColoriStato::perStato(Dataset::Stato stato)
{
    switch (stato) {
    case Dataset::Stato::Modifica:
        return QColor(255, 255, 0); // yellow
    case Dataset::Stato::Inserimento:
        return QColor(0, 255, 0); // lime
    case Dataset::Stato::Cancellazione:
        return QColor(255, 0, 0); // red
    case Dataset::Stato::Ricerca:
        return QColor(0, 255, 255); // aqua
    default:
        return {};
    }
}
