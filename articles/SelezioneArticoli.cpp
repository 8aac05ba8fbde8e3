/*
 * Routes article selection to a test replacement, when one is set, or else to the modal zoom
 * window. It then turns the window's "target=value" answer lines into pairs, and from pairs into
 * column values of a dataset. A replacement set through impostaSostituto answers every later
 * seleziona call until an empty function is set.
 */
#include "SelezioneArticoli.h"

#include "Dataset.h"
#include "FormatoValori.h"
#include "TfrmInfoArticoli.h"
#include "TfrmWizardArticoli.h"
#include "TfrmZoomArticoli.h"

namespace SelezioneArticoli {

namespace {

// A function-local static is built on first use, so setting a replacement never depends on the
// order in which static objects are initialised.
Sostituto& sostituto()
{
    static Sostituto s;
    return s;
}

} // namespace

bool seleziona(QWidget* proprietario, QStringList& richieste, const QStringList& posizione)
{
    if (sostituto())
        return sostituto()(richieste, posizione);
    TfrmZoomArticoli finestra(proprietario);
    if (!finestra.FormCreate()) {
        richieste.clear();
        return false;
    }
    finestra.PosizionaArticolo(posizione);
    return finestra.SelezionaArticolo(richieste);
}

QList<QPair<QString, QString>> coppie(const QStringList& risposta)
{
    QList<QPair<QString, QString>> out;
    for (const QString& riga : risposta) {
        // A line without '=' is skipped. Only the first '=' splits the line, so "DESCR=A=B" gives
        // ("DESCR", "A=B").
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        if (uguale < 0)
            continue;
        const QString valore = riga.mid(uguale + 1);
        out.append({riga.left(uguale).trimmed(), valore == MarcatoreNullo ? QString() : valore});
    }
    return out;
}

bool scrivi(Dataset* dataset, const QStringList& risposta)
{
    const QStringList colonne = dataset->colonne();
    for (const auto& [destinazione, testo] : coppie(risposta)) {
        const QString colonna = destinazione.toUpper();
        if (!colonne.contains(colonna))
            continue;
        db::Value valore;
        // A null text (the null marker) skips parsing and writes a default db::Value.
        if (!testo.isNull() && !FormatoValori::leggi(testo, dataset->infoColonna(colonna), valore))
            return false;
        dataset->impostaValore(colonna, valore);
    }
    return true;
}

std::optional<NuovoArticolo> inserisci(QWidget* proprietario, db::Transaction& transazione)
{
    TfrmWizardArticoli finestra(proprietario);
    finestra.ImpostaTransazione(transazione);
    if (!finestra.mostra())
        return std::nullopt;
    return NuovoArticolo{finestra.NuovoArticolo, finestra.NuovaMisura};
}

void mostraInformazioni()
{
    TfrmInfoArticoli::mostra();
}

void impostaSostituto(Sostituto s)
{
    sostituto() = std::move(s);
}

} // namespace SelezioneArticoli
