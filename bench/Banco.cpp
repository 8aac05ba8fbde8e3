/*
 * Times pairs of runs for a benchmark: corri times one side once and counts the database reads
 * before and after it; misura repeats both sides of an operation, drops the warm-ups and keeps
 * medians; tabella lays the collected results out in fixed-width columns. Results build up in
 * m_risultati over calls to misura and aggiungi, and senzaErrori checks every one for an error.
 */
#include "Banco.h"

#include "DbError.h"
#include "LettureTabelle.h"

#include <QElapsedTimer>
#include <algorithm>
#include <exception>

namespace {

// Reads summed over all tables: sequential plus indexed, and sequential alone.
struct Letture
{
    qint64 totali = 0;
    qint64 sequenziali = 0;
};

Letture letture(db::Connection* connessione)
{
    Letture l;
    // A missing or closed connection counts as zero reads, so a side whose connection opens during
    // the run is counted from zero.
    if (!connessione || !connessione->isOpen())
        return l;
    for (const auto& [tabella, t] : lettureFinora(*connessione)) {
        l.totali += t.sequenziali + t.indicizzate;
        l.sequenziali += t.sequenziali;
    }
    return l;
}

// Takes the values by copy, so sorting leaves the caller's vector alone. Example: {3,1,2} gives 2;
// {4,1,3,2} gives (2+3)/2, that is 2 for integers and 2.5 for doubles; an empty vector gives zero.
template <typename T> T mediana(std::vector<T> valori)
{
    if (valori.empty())
        return T{};
    std::sort(valori.begin(), valori.end());
    const size_t n = valori.size();
    return n % 2 ? valori[n / 2] : (valori[n / 2 - 1] + valori[n / 2]) / 2;
}

QString millisecondi(double ms)
{
    // Fewer decimals as the value grows: 123.4 gives "123", 45.67 gives "45.7", 3.141 gives
    // "3.14".
    return ms >= 100 ? QString::number(ms, 'f', 0) : ms >= 10 ? QString::number(ms, 'f', 1) : QString::number(ms, 'f', 2);
}

// Example: 120 read, 100 sequential, 5 fetched gives "120 (100 seq) f5"; zero parts are left out.
QString righe(qint64 lette, qint64 sequenziali, qint64 prese)
{
    QString s = QString::number(lette);
    if (sequenziali > 0)
        s += QStringLiteral(" (%1 seq)").arg(sequenziali);
    if (prese > 0)
        s += QStringLiteral(" f%1").arg(prese);
    return s;
}

} // namespace

// Repetitions below 1 become 1, so when no error occurs the medians have at least one value.
Banco::Banco(int riscaldamento, int ripetizioni)
    : m_riscaldamento(riscaldamento), m_ripetizioni(std::max(1, ripetizioni))
{
}

Banco::Corsa Banco::corri(const Lato& lato)
{
    if (lato.prepara)
        lato.prepara();
    // Asked for again after the run because a side may open its own connection during esegui.
    const auto connessione = [&] { return lato.connessione ? lato.connessione() : m_connessione; };
    // Read before the timer starts so the reads query itself is not timed.
    const Letture prima = letture(connessione());
    QElapsedTimer t;
    t.start();
    const qint64 prese = lato.esegui();
    Corsa c;
    // Nanoseconds to milliseconds: 2500000 ns gives 2.5 ms.
    c.ms = double(t.nsecsElapsed()) / 1e6;
    // Read after the timer stops and before dopo, which may close the connection.
    const Letture dopo = letture(connessione());
    c.lette = dopo.totali - prima.totali;
    c.sequenziali = dopo.sequenziali - prima.sequenziali;
    c.prese = prese;
    if (lato.dopo)
        lato.dopo();
    return c;
}

Banco::Risultato Banco::misura(const Operazione& operazione)
{
    Risultato r;
    r.nome = operazione.nome;
    r.obiettivo = operazione.obiettivo;
    r.rapportoMassimo = operazione.rapportoMassimo;
    std::vector<double> nostri, nudi;
    std::vector<qint64> letteNostre, seqNostre, preseNostre, letteNude, seqNude, preseNude;
    try {
        for (int i = 0; i < m_riscaldamento + m_ripetizioni; ++i) {
            // Alternate which side goes first.
            Corsa nostra, nuda;
            // Even runs start with ours and odd runs with bare, so each side goes first in half of
            // the runs.
            if (i % 2 == 0) {
                nostra = corri(operazione.nostro);
                nuda = corri(operazione.nudo);
            } else {
                nuda = corri(operazione.nudo);
                nostra = corri(operazione.nostro);
            }
            // Warm-ups run both sides but record nothing.
            if (i < m_riscaldamento)
                continue;
            nostri.push_back(nostra.ms);
            nudi.push_back(nuda.ms);
            letteNostre.push_back(nostra.lette);
            seqNostre.push_back(nostra.sequenziali);
            preseNostre.push_back(nostra.prese);
            letteNude.push_back(nuda.lette);
            seqNude.push_back(nuda.sequenziali);
            preseNude.push_back(nuda.prese);
        }
    } catch (const db::DbError& e) {
        r.errore = true;
        r.nota = e.text();
    } catch (const std::exception& e) {
        r.errore = true;
        r.nota = QString::fromUtf8(e.what());
    }
    r.nostroMs = mediana(nostri);
    r.nudoMs = mediana(nudi);
    r.letteNostre = mediana(letteNostre);
    r.sequenzialiNostre = mediana(seqNostre);
    r.preseNostre = mediana(preseNostre);
    r.letteNude = mediana(letteNude);
    r.sequenzialiNude = mediana(seqNude);
    r.preseNude = mediana(preseNude);
    // Example: with rapportoMassimo 1.5 and bare at 10 ms, ours meets the target up to 15 ms; 0 or
    // less accepts any time; an error never meets it.
    r.rispettato = !r.errore && (r.rapportoMassimo <= 0 || r.nostroMs <= r.rapportoMassimo * r.nudoMs);
    // Stored even after an error, so the table shows it.
    m_risultati << r;
    return r;
}

QString Banco::tabella() const
{
    const QStringList titoli = {QStringLiteral("operation"), QStringLiteral("ours ms"), QStringLiteral("bare ms"),
                                QStringLiteral("ratio"), QStringLiteral("rows read ours / bare"),
                                QStringLiteral("target"), QStringLiteral("met")};
    QList<QStringList> righeTabella;
    for (const Risultato& r : m_risultati) {
        QStringList c;
        c << r.nome;
        // A standalone figure goes in the ours column, and the bare, ratio and rows columns stay
        // blank.
        if (!r.valore.isEmpty()) {
            c << r.valore << QString() << QString() << QString();
        } else {
            // The ratio shows "-" when bare took no measurable time, which avoids dividing by
            // zero.
            c << millisecondi(r.nostroMs) << millisecondi(r.nudoMs)
              << (r.nudoMs > 0 ? QString::number(r.nostroMs / r.nudoMs, 'f', 2) : QStringLiteral("-"))
              << righe(r.letteNostre, r.sequenzialiNostre, r.preseNostre) + QStringLiteral(" / ") +
                     righe(r.letteNude, r.sequenzialiNude, r.preseNude);
        }
        // ERROR comes before every other verdict; an operation with no target leaves the column
        // blank.
        c << r.obiettivo
          << (r.errore                 ? QStringLiteral("ERROR")
              : r.obiettivo.isEmpty() ? QString()
              : r.rispettato          ? QStringLiteral("yes")
                                      : QStringLiteral("NO"));
        righeTabella << c;
    }
    QList<int> larghezze;
    // Widths start from the titles and grow to the widest cell in each column.
    for (const QString& t : titoli)
        larghezze << int(t.size());
    for (const QStringList& c : righeTabella)
        for (int i = 0; i < c.size(); ++i)
            larghezze[i] = std::max(larghezze[i], int(c[i].size()));
    const auto riga = [&](const QStringList& c) {
        QStringList celle;
        for (int i = 0; i < c.size(); ++i)
            celle << (i >= 1 && i <= 3 ? c[i].rightJustified(larghezze[i]) : c[i].leftJustified(larghezze[i]));
        return QStringLiteral("| ") + celle.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    };
    QString out = riga(titoli);
    QStringList trattini;
    for (int l : larghezze)
        trattini << QString(l, u'-');
    out += QStringLiteral("|-") + trattini.join(QStringLiteral("-|-")) + QStringLiteral("-|\n");
    for (const QStringList& c : righeTabella)
        out += riga(c);
    // Notes follow the table, each prefixed by the operation's name; a note with several lines
    // keeps its line breaks.
    for (const Risultato& r : m_risultati)
        if (!r.nota.isEmpty())
            out += QStringLiteral("%1: %2\n").arg(r.nome, r.nota);
    return out;
}

bool Banco::senzaErrori() const
{
    // Also true when nothing has been measured.
    return std::none_of(m_risultati.begin(), m_risultati.end(), [](const Risultato& r) { return r.errore; });
}
