#pragma once

#include "PreparedReport.h"

#include <QDialog>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QPrinter;
class QScrollArea;
class ReportPageView;

// "Anteprima di stampa": the preview of every printout of the program. It shows the prepared pages one at a
// time, zooms, moves among the pages, prints, saves them to a ".QRP" file and loads such a file back.
//
// mostra() shows it modally, centred on the screen, and returns when the user closes it; the window frees
// itself when closed. With message recording on (Messaggi::registra(true), as in the tests) nothing may block:
// mostra() then shows the window without a modal loop and returns at once, and a test finds the open preview
// among the top-level widgets, drives its tool bar and closes it.
class TCustPreview : public QDialog
{
    Q_OBJECT

public:
    explicit TCustPreview(PreparedReport documento, QWidget* parent = nullptr);
    ~TCustPreview() override;

    static void mostra(PreparedReport documento, QWidget* parent = nullptr);

    [[nodiscard]] const PreparedReport& documento() const { return m_documento; }
    // From 1; 0 when there are no pages.
    [[nodiscard]] int paginaCorrente() const { return m_pagina + 1; }
    [[nodiscard]] int numeroPagine() const { return m_documento.pageCount(); }
    // The printer "Stampa documento" prints on; "Proprietà stampante" sets it up.
    [[nodiscard]] QPrinter& stampante() { return *m_stampante; }
    [[nodiscard]] ReportPageView* vista() const { return m_vista; }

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
    void vaiAPagina(int indice);
    void impostaZoom(Zoom zoom);
    void applicaZoom();
    void aggiornaStato();
    void proprietaStampante();
    void stampaDocumento();
    void salvaDocumento();
    void caricaDocumento();

    PreparedReport m_documento;
    int m_pagina = 0;
    Zoom m_zoom = Zoom::PaginaIntera;
    std::unique_ptr<QPrinter> m_stampante;
    QScrollArea* m_area = nullptr;
    ReportPageView* m_vista = nullptr;
    QLabel* m_pannelloTitolo = nullptr;
    QLabel* m_pannelloPagina = nullptr;
    QAction* m_prima = nullptr;
    QAction* m_precedente = nullptr;
    QAction* m_successiva = nullptr;
    QAction* m_ultima = nullptr;
};
