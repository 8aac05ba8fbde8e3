/*
 * Sends every message box through mostra(), which works on one shared state kept in a
 * function-local static: a termination flag, a recording flag, a queue of answers and the list of
 * messages shown. Termination is checked first and recording second; only then is a real
 * QMessageBox built and run modally. The public helpers choose the box type and turn its answer
 * into a bool, and the test hooks set and read the shared state.
 */
#include "Messaggi.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

// It lives for the whole program; registra() and azzera() both empty its two lists.
struct Registro
{
    bool attivo = false;
    bool terminazione = false;
    QList<Messaggi::Risposta> risposte;
    QList<Messaggi::Mostrato> mostrati;
};

Registro& registro()
{
    static Registro r;
    return r;
}

// The window title: Avviso and Conferma share the same warning title.
QString titolo(Messaggi::Tipo tipo)
{
    switch (tipo) {
    case Messaggi::Tipo::Informazione:
        return QStringLiteral("Informazione");
    case Messaggi::Tipo::Avviso:
    case Messaggi::Tipo::Conferma:
        return QStringLiteral("Attenzione");
    case Messaggi::Tipo::Errore:
        return QStringLiteral("Errore");
    case Messaggi::Tipo::Domanda:
        return QStringLiteral("Conferma");
    }
    return {};
}

} // namespace

Messaggi::Risposta Messaggi::mostra(QWidget* parent, Tipo tipo, const QString& testo)
{
    Registro& r = registro();
    const bool domanda = tipo == Tipo::Conferma || tipo == Tipo::Domanda;
    // During termination nothing is shown or recorded. Questions take the answer of a box closed
    // with Escape: Annulla for Conferma, No for Domanda.
    if (r.terminazione)
        return domanda ? (tipo == Tipo::Conferma ? Risposta::Annulla : Risposta::No) : Risposta::Ok;
    if (r.attivo) {
        // Messages are recorded in the order they appear. Informative boxes are recorded but never
        // use up a queued answer, so queued answers go to questions only.
        r.mostrati.append({tipo, testo});
        if (!domanda)
            return Risposta::Ok;
        if (!r.risposte.isEmpty())
            return r.risposte.takeFirst();
        // With the queue empty, a question gets its default button's answer (Ok or Si), which is
        // the opposite of the cautious answer used at termination.
        return tipo == Tipo::Conferma ? Risposta::Ok : Risposta::Si;
    }
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(titolo(tipo));
    box.setText(testo);
    switch (tipo) {
    case Tipo::Informazione:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Tipo::Avviso:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Tipo::Errore:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Tipo::Conferma:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case Tipo::Domanda:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // The focus comes back where it was, so the window's keys go on working after the box.
    // (Right after another box the window may not have it back yet: its own focus field counts.)
    QPointer<QWidget> fuoco = QApplication::focusWidget();
    if (!fuoco && parent)
        fuoco = parent->window()->focusWidget();
    const int risposta = box.exec();
    // Focus goes back only to a widget that is still visible and enabled and does not already have
    // it.
    if (fuoco && fuoco->isVisible() && fuoco->isEnabled() && QApplication::focusWidget() != fuoco) {
        // Without a window manager nobody gives the window back its activation.
        if (QApplication::activeWindow() != fuoco->window())
            fuoco->window()->activateWindow();
        fuoco->setFocus(Qt::OtherFocusReason);
    }
    // exec() answers with the standard button pressed; a box closed otherwise (Escape, close button) answers
    // with its escape button, which is the cautious one.
    switch (risposta) {
    case QMessageBox::Ok:
        return Risposta::Ok;
    case QMessageBox::Yes:
        return Risposta::Si;
    case QMessageBox::No:
        return Risposta::No;
    case QMessageBox::Cancel:
        return Risposta::Annulla;
    default:
        return domanda ? (tipo == Tipo::Conferma ? Risposta::Annulla : Risposta::No) : Risposta::Ok;
    }
}

void Messaggi::informazione(QWidget* parent, const QString& testo)
{
    mostra(parent, Tipo::Informazione, testo);
}

void Messaggi::avviso(QWidget* parent, const QString& testo)
{
    mostra(parent, Tipo::Avviso, testo);
}

void Messaggi::errore(QWidget* parent, const QString& testo)
{
    mostra(parent, Tipo::Errore, testo);
}

bool Messaggi::conferma(QWidget* parent, const QString& testo)
{
    return mostra(parent, Tipo::Conferma, testo) == Risposta::Ok;
}

bool Messaggi::domanda(QWidget* parent, const QString& testo)
{
    return mostra(parent, Tipo::Domanda, testo) == Risposta::Si;
}

void Messaggi::impostaTerminazione(bool terminazione)
{
    registro().terminazione = terminazione;
}

// Switching recording on or off also drops the queued answers and the recorded messages, so each
// test starts empty.
void Messaggi::registra(bool attiva)
{
    registro().attivo = attiva;
    azzera();
}

bool Messaggi::registrazioneAttiva()
{
    return registro().attivo;
}

void Messaggi::accodaRisposta(Risposta risposta)
{
    registro().risposte.append(risposta);
}

// The reference points into the shared list, so a later registra() or azzera() also empties what
// it shows.
const QList<Messaggi::Mostrato>& Messaggi::mostrati()
{
    return registro().mostrati;
}

QStringList Messaggi::testiMostrati()
{
    QStringList out;
    for (const Mostrato& m : registro().mostrati)
        out << m.testo;
    return out;
}

void Messaggi::azzera()
{
    registro().risposte.clear();
    registro().mostrati.clear();
}
