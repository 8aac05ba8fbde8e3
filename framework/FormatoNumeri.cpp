/*
 * Stores the decimal separator, ',' until changed, in an atomic so concurrent reads and writes
 * stay whole.
 */
#include "FormatoNumeri.h"

#include <atomic>

namespace {

std::atomic<char16_t> g_separatoreDecimale{u','};

} // namespace

QChar separatoreDecimale()
{
    return QChar(g_separatoreDecimale.load());
}

void impostaSeparatoreDecimale(QChar separatore)
{
    g_separatoreDecimale.store(separatore.unicode());
}
