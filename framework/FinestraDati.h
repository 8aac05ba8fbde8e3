#pragma once

#include "ControlloChiusura.h"
#include "Transaction.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QPair>
#include <QWidget>
#include <functional>
#include <memory>

class AzioniDataset;
class CampoDati;
class CampoTesto;
class QKeyEvent;
class Dataset;
class GrigliaDati;

// What every data window does: its own read-write transaction (and a read-only one for its lists) on the
// program's connection; on creation it connects if needed and opens its datasets; while active it shows its
// caption and key help in the main window; it refuses to close while a row is pending; it keeps its list layouts.
class FinestraDati : public QWidget, public ControlloChiusura
{
    Q_OBJECT

public:
    static QString aiutoBreve();
    static QString aiutoLungo();

    FinestraDati(const QString& titolo, const QString& aiuto, QWidget* parent = nullptr);
    ~FinestraDati() override;

    // Connects when needed, opens the datasets in the order they were added, reads the list layouts. On failure
    // the message has been shown and the window must not be shown.
    bool FormCreate();
    void FormActivate();
    bool FormCloseQuery() override;
    void abbandonaOperazioni() override;
    void FormClose();

    // The field of the window bound to `colonna` (of `dataset`, when two datasets have the column), or null.
    [[nodiscard]] CampoDati* campoDati(const QString& colonna, const Dataset* dataset = nullptr) const;
    template <typename T> [[nodiscard]] T* campo(const QString& colonna, const Dataset* dataset = nullptr) const
    {
        return dynamic_cast<T*>(campoDati(colonna, dataset));
    }

    db::Transaction& transazione() { return *m_tran; }
    db::Transaction& transazioneLista() { return *m_tranLista; }
    [[nodiscard]] const QString& testoAiuto() const { return m_aiuto; }

    // A window created by the dispatcher: constructed, then FormCreate; null when it could not open.
    template <typename Finestra, typename... Argomenti>
    static Finestra* crea(Argomenti&&... argomenti)
    {
        auto* f = new Finestra(std::forward<Argomenti>(argomenti)...);
        if (!f->FormCreate()) {
            delete f;
            return nullptr;
        }
        return f;
    }

protected:
    // A dataset of the window; `modificabile` ones are checked, in this order, before closing.
    Dataset* aggiungiDataset(Dataset* dataset, bool apriAllaCreazione = true);
    // A new dataset of the window on `sql`, with its key and the generator feeding the key's first column.
    Dataset* creaDataset(const QString& sql, const QStringList& chiavi, const QString& generatore = {});
    // A list whose layout is kept in a ".grd" file of the program's folder.
    void aggiungiGrigliaSalvata(GrigliaDati* griglia, const QString& nomeFile);
    // Enter moves to the next field and Shift+Enter to the previous one.
    void impostaInvioTraCampi(bool attivo) { m_invioTraCampi = attivo; }
    // Runs after the datasets opened.
    virtual void dopoApertura() {}
    // The window's keys act only while the focus is inside it: when the focus was lost (its widget hidden with a
    // page, a message box closed), it goes to the first field of `zona` that can take it, or to the window.
    void assicuraFuoco(QWidget* zona);
    // Fields that take criteria in search mode and are read-only otherwise (amounts the database or a
    // recomputation writes).
    void soloInRicerca(Dataset* dataset, const QList<CampoTesto*>& campi);
    // Fields that take criteria in search mode and are typed only while a new row is made (what is part of the
    // row's key or fixed once the row exists).
    void soloInInserimento(Dataset* dataset, const QList<CampoDati*>& campi);
    // Where the focus goes when the window opens (its main list).
    void impostaFuocoIniziale(QWidget* campo) { m_fuocoIniziale = campo; }
    // A key of the window wherever the focus is inside it: `azione` runs while `attivo` says so; otherwise the key
    // goes where it would have gone. It comes before the field's own use of it (Ctrl+C in a box) and before
    // shortcuts of the same key.
    void dichiaraTasto(const QKeySequence& tasto, std::function<bool()> attivo, std::function<void()> azione);

public:
    // The declared key matching `event` that is active now, run or only looked for.
    bool tastoDichiarato(const QKeyEvent* event, bool esegui);

protected:

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_aiuto;
    std::unique_ptr<db::Transaction> m_tran;
    std::unique_ptr<db::Transaction> m_tranLista;
    QList<QPair<Dataset*, bool>> m_datasets;
    QList<QPair<GrigliaDati*, QString>> m_griglie;
    QPointer<QWidget> m_fuocoIniziale;
    QPointer<QWidget> m_ultimoFuoco;
    bool m_invioTraCampi = false;
    struct Tasto
    {
        QKeySequence sequenza;
        std::function<bool()> attivo;
        std::function<void()> azione;
    };
    QList<Tasto> m_tasti;
    bool m_figlia = false;
    bool m_primaAttivazioneFatta = false;
};
