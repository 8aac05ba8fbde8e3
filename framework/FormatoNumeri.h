#pragma once

#include <QChar>

// The program-wide decimal separator, the one numbers are read and written with. The program sets ',' at start;
// routines that must read a text written with another separator change it for a moment and put it back.
[[nodiscard]] QChar separatoreDecimale();
void impostaSeparatoreDecimale(QChar separatore);
