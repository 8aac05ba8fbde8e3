/*
 * Routes every open and save request through one function-local registry: when recording is on,
 * each request is logged and answered from a queue of file names, otherwise the program's
 * pipe-separated filter is converted and a Qt file dialog is shown. registra clears both the queue
 * and the log, so names must be queued after it.
 */
#include "DialoghiFile.h"

#include <QFileDialog>

namespace {

struct Registro
{
    bool attivo = false;
    QList<QString> file;
    QList<DialoghiFile::Richiesta> richieste;
};

Registro& registro()
{
    static Registro r;
    return r;
}

// "Stampe (*.QRP)|*.QRP" becomes "Stampe (*.QRP)"; several pairs become several filters.
QString filtroQt(const QString& filtro)
{
    if (!filtro.contains(u'|'))
        return filtro;
    const QStringList parti = filtro.split(u'|');
    QStringList filtri;
    // Items are read two at a time, so a trailing description with no pattern is dropped:
    // "A|*.a|B" yields only "A (*.a)".
    for (int i = 0; i + 1 < parti.size(); i += 2) {
        QString descrizione = parti[i];
        if (!descrizione.contains(u'('))
            descrizione += QStringLiteral(" (%1)").arg(QString(parti[i + 1]).replace(u';', u' '));
        filtri << descrizione;
    }
    return filtri.join(QStringLiteral(";;"));
}

} // namespace

QString DialoghiFile::chiedi(QWidget* parent, const Richiesta& richiesta)
{
    Registro& r = registro();
    if (r.attivo) {
        r.richieste.append(richiesta);
        // An exhausted queue answers the same as a cancelled dialog.
        return r.file.isEmpty() ? QString() : r.file.takeFirst();
    }
    const QString filtro = filtroQt(richiesta.filtro);
    if (richiesta.salvataggio)
        return QFileDialog::getSaveFileName(parent, richiesta.titolo, richiesta.cartella, filtro);
    return QFileDialog::getOpenFileName(parent, richiesta.titolo, richiesta.cartella, filtro);
}

QString DialoghiFile::apri(QWidget* parent, const QString& titolo, const QString& cartella, const QString& filtro)
{
    return chiedi(parent, {false, titolo, cartella, filtro});
}

QString DialoghiFile::salva(QWidget* parent, const QString& titolo, const QString& cartella, const QString& filtro)
{
    return chiedi(parent, {true, titolo, cartella, filtro});
}

void DialoghiFile::registra(bool attiva)
{
    registro().attivo = attiva;
    registro().file.clear();
    registro().richieste.clear();
}

void DialoghiFile::accodaFile(const QString& percorso)
{
    registro().file.append(percorso);
}

const QList<DialoghiFile::Richiesta>& DialoghiFile::richieste()
{
    return registro().richieste;
}
