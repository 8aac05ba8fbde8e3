#pragma once

#include "PreparedReport.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QPrinter;
class QScrollArea;
class Report;
class ReportDataSource;
class ReportPageView;

// "Anteprima di stampa": the preview of every printout of the program. It shows the prepared pages one at a
// time, zooms, moves among the pages, prints, saves them to a ".QRP" file and loads such a file back, and
// exports them to PDF (shops send their documents by e-mail).
//
// mostra() shows it modally, centred on the screen, and returns when the user closes it; the window frees
// itself when closed. prepara() opens it on a report still being laid out: the window shows as soon as the
// first page is ready and the other pages join it as they are made, the status bar counting them.
// With message recording on (Messaggi::registra(true), as in the tests) nothing may block: the window then
// shows without a modal loop and the calls return at once, and a test finds the open preview among the
// top-level widgets, drives its tool bar and closes it.
class TCustPreview : public QDialog
{
    Q_OBJECT

public:
    explicit TCustPreview(PreparedReport documento, QWidget* parent = nullptr);
    ~TCustPreview() override;

    static void mostra(PreparedReport documento, QWidget* parent = nullptr);
    // Lays `report` out from `data` into a preview opened with the first page. Returns the preview, open and
    // with every page, once the report is laid out (the caller may then close its data and call
    // attendiChiusura()); null when the user closed the preview meanwhile. An error while laying out closes the
    // preview, or never opens it, and is thrown on.
    [[nodiscard]] static QPointer<TCustPreview> prepara(Report& report, ReportDataSource* data,
                                                        QWidget* parent = nullptr);
    // Returns when the user closes the preview (at once under message recording).
    void attendiChiusura();

    [[nodiscard]] const PreparedReport& documento() const { return m_documento; }
    // From 1; 0 when there are no pages.
    [[nodiscard]] int paginaCorrente() const { return m_pagina + 1; }
    [[nodiscard]] int numeroPagine() const { return m_documento.pageCount(); }
    // The printer "Stampa documento" prints on; "Proprietà stampante" sets it up.
    [[nodiscard]] QPrinter& stampante() { return *m_stampante; }
    [[nodiscard]] ReportPageView* vista() const { return m_vista; }
    // Whether pages are still being added.
    [[nodiscard]] bool inPreparazione() const { return m_inPreparazione; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Zoom
    {
        Minimo,
        Normale,
        PaginaIntera
    };

    QAction* aggiungiAzione(const QString& suggerimento, const QIcon& icona);
    void aggiungiPagina(const ReportPage& pagina);
    void impostaPreparazione(bool inCorso);
    void vaiAPagina(int indice);
    void aggiornaPulsanti();
    void impostaZoom(Zoom zoom);
    void applicaZoom();
    void aggiornaStato();
    void proprietaStampante();
    void stampaDocumento();
    void salvaDocumento();
    void caricaDocumento();
    void esportaPdf();

    PreparedReport m_documento;
    int m_pagina = 0;
    Zoom m_zoom = Zoom::PaginaIntera;
    bool m_inPreparazione = false;
    std::unique_ptr<QPrinter> m_stampante;
    QScrollArea* m_area = nullptr;
    ReportPageView* m_vista = nullptr;
    QLabel* m_pannelloTitolo = nullptr;
    QLabel* m_pannelloPagina = nullptr;
    QAction* m_prima = nullptr;
    QAction* m_precedente = nullptr;
    QAction* m_successiva = nullptr;
    QAction* m_ultima = nullptr;
    QList<QAction*> m_azioniDocumento; // what works on the whole document: not while it is being prepared
};
