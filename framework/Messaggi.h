#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every message box of the program goes through here. Tests switch on recording: nothing modal is shown,
// each question takes the next queued answer (or its default), and what would have been shown is kept.
class Messaggi
{
public:
    enum class Tipo { Informazione, Avviso, Errore, Conferma, Domanda };
    enum class Risposta { Ok, Annulla, Si, No };

    struct Mostrato
    {
        Tipo tipo;
        QString testo;
    };

    static void informazione(QWidget* parent, const QString& testo);
    // Warning box with the OK button.
    static void avviso(QWidget* parent, const QString& testo);
    // Error box with the OK button.
    static void errore(QWidget* parent, const QString& testo);
    // Warning box with OK and Annulla (OK the default): true for OK.
    static bool conferma(QWidget* parent, const QString& testo);
    // Confirmation with Sì and No: true for Sì.
    static bool domanda(QWidget* parent, const QString& testo);

    // While the program ends on a termination signal nothing is shown: questions take their cautious answer.
    static void impostaTerminazione(bool terminazione);

    // Test hooks.
    static void registra(bool attiva);
    [[nodiscard]] static bool registrazioneAttiva();
    static void accodaRisposta(Risposta risposta);
    [[nodiscard]] static const QList<Mostrato>& mostrati();
    [[nodiscard]] static QStringList testiMostrati();
    static void azzera();

private:
    static Risposta mostra(QWidget* parent, Tipo tipo, const QString& testo);
};
