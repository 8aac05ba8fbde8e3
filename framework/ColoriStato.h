#pragma once

#include "Dataset.h"

#include <QColor>

// The colours of the data states, the same on fields and lists.
namespace ColoriStato {
QColor perStato(Dataset::Stato stato); // invalid colour: the widget's normal colour
inline QColor sfondoNormale() { return QColor(Qt::white); }
inline QColor solaLettura() { return QColor(Qt::white); }
inline QColor selezione() { return QColor(0, 0, 255); }
inline QColor titoloOrdine() { return QColor(0, 255, 255); }
} // namespace ColoriStato
