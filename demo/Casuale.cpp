#include "Casuale.h"

#include <cmath>

namespace {

std::uint64_t splitmix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t ruota(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

Casuale::Casuale(std::uint64_t seme)
{
    for (auto& s : m_stato)
        s = splitmix(seme);
}

// xoshiro256**: small, fast, and the same on every platform.
std::uint64_t Casuale::prossimo()
{
    const std::uint64_t risultato = ruota(m_stato[1] * 5, 7) * 9;
    const std::uint64_t t = m_stato[1] << 17;
    m_stato[2] ^= m_stato[0];
    m_stato[3] ^= m_stato[1];
    m_stato[1] ^= m_stato[2];
    m_stato[0] ^= m_stato[3];
    m_stato[2] ^= t;
    m_stato[3] = ruota(m_stato[3], 45);
    return risultato;
}

int Casuale::intero(int minimo, int massimo)
{
    if (massimo <= minimo)
        return minimo;
    const std::uint64_t ampiezza = std::uint64_t(massimo - minimo) + 1;
    return minimo + int(prossimo() % ampiezza);
}

double Casuale::reale()
{
    return double(prossimo() >> 11) * 0x1.0p-53;
}

int Casuale::popolare(int quanti)
{
    if (quanti <= 1)
        return 0;
    // The cube of a uniform draw: a fifth of the articles takes well over half of the picks.
    const double u = reale();
    return std::min(quanti - 1, int(u * u * u * quanti));
}
