#pragma once

#include <QList>
#include <cstdint>

// The generator of the example shops' choices: one seed gives the same sequence on every machine and compiler
// (the standard library's distributions are not portable, so the draws are made here).
class Casuale
{
public:
    explicit Casuale(std::uint64_t seme);

    [[nodiscard]] std::uint64_t prossimo();
    // A whole number from `minimo` to `massimo`, both included.
    [[nodiscard]] int intero(int minimo, int massimo);
    // A number in [0, 1).
    [[nodiscard]] double reale();
    // True with probability `p`.
    [[nodiscard]] bool evento(double p) { return reale() < p; }
    // An index from 0 to `quanti` - 1, the first ones far more often than the last: the popular few and the slow
    // many of a shop's articles.
    [[nodiscard]] int popolare(int quanti);
    template <typename T> const T& scegli(const QList<T>& elenco)
    {
        return elenco.at(intero(0, int(elenco.size()) - 1));
    }

private:
    std::uint64_t m_stato[4];
};
