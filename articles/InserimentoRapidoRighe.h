#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class AzioniDataset;
class CampoLookup;
class Dataset;
class FinestraDati;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QToolButton;
class QWidget;

// The quick entry of a document's lines: the bar-code box, the size selector over ARTICOLI_MISURE, the button of the
// article selection window and the delayed copy of the chosen size into the line. A window declares its lines, its
// copy and recomputation, the field that takes the focus after a code is found, and its selection requests; the
// component builds the strip it lays out ("Ricerca rapida codice barre", then "Articolo" and "Misura" with the
// selector over them and the button) and the window adds its own fields after it.
//
// The selector shows the line's own pair (C_ARTICOLO, C_MISURA): choosing a size, a code found or a selection write
// the pair into the line at once, and 500 ms after the last change the size's other data are copied and the line
// recomputed. A save never loses that copy: every save of the line first stops a pending timer and copies (the
// window calls primaDiConfermare() from its check before saving), and every change of the line's state stops it,
// so a size still pending never lands in the next line.
class InserimentoRapidoRighe : public QObject
{
    Q_OBJECT

public:
    struct Dichiarazione
    {
        // The lines and their actions (Shift keys, bars).
        Dataset* righe = nullptr;
        AzioniDataset* azioni = nullptr;
        // The line's pair.
        QString colonnaArticolo = QStringLiteral("C_ARTICOLO");
        QString colonnaMisura = QStringLiteral("C_MISURA");
        // The read-only boxes the selector stands over while a line is open.
        QString colonnaDescrizione = QStringLiteral("DES_ARTICOLO");
        QString colonnaDesMisura = QStringLiteral("DES_MISURA");
        // Line column <- column of ARTICOLI_MISURE, in this order, then `ricalcola`.
        QList<QPair<QString, QString>> copia;
        std::function<void()> ricalcola;
        // The field taking the focus after a code was found.
        QWidget* campoDopoCodice = nullptr;
        // A code of 13 characters no size has; a beep when not given.
        std::function<void()> codiceSconosciuto;
        // The requests passed to the article selection window.
        QStringList richieste;
        // A selection positions the selector on the chosen pair with the delayed copy (purchases, sales), or
        // without it (invoices).
        bool selezioneConCopia = true;
    };

    // Builds the strip inside `finestra` (not laid out: see pannello()). `misure` is a dataset of the window, not
    // opened at creation; it is declared here over ARTICOLI_MISURE.
    InserimentoRapidoRighe(FinestraDati* finestra, Dataset* misure, Dichiarazione dichiarazione);

    // How long the selector waits before copying its size.
    static constexpr int AttesaCopia = 500;

    QLineEdit* eCodBarre = nullptr;
    CampoLookup* LUArticoliMisure = nullptr;
    QToolButton* btnZoomArticolo = nullptr;
    QTimer* TimerArticoliMisureTimer = nullptr;

    // The strip to place in the window's line editor.
    [[nodiscard]] QWidget* pannello() const { return m_pannello; }
    [[nodiscard]] Dataset* misure() const { return m_misure; }
    // The selector stands in front of the read-only boxes.
    [[nodiscard]] bool selettoreDavanti() const;

    // Before a line is saved (the window's check): a pending copy runs now, then the pair must be a size of
    // ARTICOLI_MISURE. False, with the message shown, keeps the line open.
    bool primaDiConfermare();
    // Runs the copy now if the timer is pending.
    void completaCopia();

    // Enter has just ended a scanner's code: the key must not move the focus (after a code not found, the box keeps
    // it; right after a code found, the field keeps it). The window declares Return and Enter with this.
    [[nodiscard]] bool invioDaAssorbire() const;
    void assorbiInvio();

    // Every beep of the component goes through here; tests count them.
    static void segnaleAcustico();
    [[nodiscard]] static int segnaliAcustici();

    // The selector's list as the component declares it: ARTICOLI_MISURE by DESCRIZIONE_MISURA.
    static void dichiaraMisure(Dataset* misure);
    // The statement that finds a size by its bar code (for checking its plan).
    [[nodiscard]] static QString sqlCodiceBarre();

private:
    void statoRighe();
    void codiceCambiato(const QString& testo);
    void misuraCambiata();
    void copia();
    void zoom();
    void mostraMisura();
    [[nodiscard]] bool lineaAperta() const;

    FinestraDati* m_finestra;
    Dataset* m_misure;
    Dichiarazione m_d;
    QWidget* m_pannello = nullptr;
    QStackedWidget* m_pila = nullptr;
    QElapsedTimer m_trovato;
    bool m_mancato = false;
};
