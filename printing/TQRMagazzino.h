#pragma once

#include "Report.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class ReportImage;
class ReportText;
class QWidget;

// The printout of a warehouse's map: A4 landscape, one title band with "Stampa mappa magazzino", the time of
// printing, the warehouse's name in bold and the picture of the map as the screen showed it, fitted to the page's
// width with its proportions kept (a screen-wide picture at its own size would be cut at the page's edge).
class TQRMagazzino
{
public:
    explicit TQRMagazzino(QWidget* finestraPrincipale = nullptr);
    ~TQRMagazzino();
    TQRMagazzino(const TQRMagazzino&) = delete;
    TQRMagazzino& operator=(const TQRMagazzino&) = delete;

    // Shows the preview; returns when it is closed (see TCustPreview::mostra).
    void Stampa(const QString& magazzino, const QImage& mappa);
    void impostaOraStampa(const QDateTime& ora) { m_report.setPrintTime(ora); }

private:
    QWidget* m_finestraPrincipale;
    Report m_report;
    ReportText* m_magazzino = nullptr;
    ReportImage* m_mappa = nullptr;
};
