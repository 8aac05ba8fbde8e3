#pragma once

#include "ConnectionProfile.h"
#include "PrintQuery.h"

#include <QStringList>
#include <functional>

class QWidget;
class Report;

// Customer cards and address labels: each row of a query as one label, several labels across an A4 page.
//
// One object lives for the whole run. Each call opens its own connection from the profile the session gives
// (ReportDatabase), runs the statement in a read-only transaction of its own while the preview fills with the
// pages, and closes both before the user reads them. A printout that cannot be made (no connection, a statement
// the database refuses, a column the statement does not return, a field that cannot be read) ends silently: no
// preview and no message.
//
// Field descriptions: "caption|COLUMN|alignment|width", optionally followed by "|M" (an amount with two decimals)
// or "|B" (the value four points bigger); alignment L, R or C, width in report pixels, columns matched ignoring
// case. Each label is one page column wide (239 pixels for three across a portrait page) and framed. Fields go
// left to right from x = 5 and start a new line, 20 pixels lower, when they would pass the label's right edge; the
// caption comes first, then the value in bold 10 pixels after it, cut short rather than run into the next label.
// A label is as high as its lines.
class TQREtichetteAnagrafica
{
public:
    using ProfiloConnessione = std::function<db::ConnectionProfile()>;

    // Report pixels of the rule the fields follow.
    static constexpr double MargineSinistro = 5;
    static constexpr double AltezzaRiga = 20;
    static constexpr double DistanzaValore = 10;
    static constexpr double DistanzaCampi = 20;

    // `finestraPrincipale` is the parent of the preview.
    explicit TQREtichetteAnagrafica(ProfiloConnessione profilo, QWidget* finestraPrincipale = nullptr);
    TQREtichetteAnagrafica(const TQREtichetteAnagrafica&) = delete;
    TQREtichetteAnagrafica& operator=(const TQREtichetteAnagrafica&) = delete;

    // Prints `query` as labels, `colonne` across the page, and shows the preview; returns when the preview is
    // closed (see TCustPreview::mostra). False when the printout failed.
    bool StampaEtichette(const PrintQuery& query, bool orizzontale, int dimensioneCarattere, int colonne,
                         const QStringList& campi);

private:
    struct Campo;
    static Campo leggiCampo(const QString& descrizione);
    static void disegnaEtichetta(Report& report, int dimensioneCarattere, const QStringList& campi);

    ProfiloConnessione m_profilo;
    QWidget* m_finestraPrincipale;
};
