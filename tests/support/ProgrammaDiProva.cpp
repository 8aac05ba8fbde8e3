/*
 * Builds a program folder inside a temporary directory. The constructor writes Archivio.GDB from a
 * test database with the given years inserted, scriviIni writes Opzioni.INI, and avvia opens the
 * main window on that folder.
 */
#include "ProgrammaDiProva.h"

#include "TfrmMaster.h"
#include "Transaction.h"

#include <QFile>

ProgrammaDiProva::ProgrammaDiProva(const QList<int>& anni, bool conArchivio)
{
    // Without an archive the folder stays empty.
    if (!conArchivio)
        return;
    TestDatabase db;
    if (!anni.isEmpty()) {
        db::Transaction tx(db.connection());
        for (int a : anni)
            tx.execute(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (:A)"), {{"A", a}});
        tx.commit();
    }
    // The connection is closed before the copy, so the file is no longer held open while it is
    // copied.
    db.connection().close();
    QFile::copy(db.filePath(), cartella.filePath(QStringLiteral("Archivio.GDB")));
}

void ProgrammaDiProva::scriviIni(const QString& testo)
{
    QFile f(cartella.filePath(QStringLiteral("Opzioni.INI")));
    if (f.open(QIODevice::WriteOnly))
        f.write(testo.toUtf8());
}

std::unique_ptr<TfrmMaster> ProgrammaDiProva::avvia()
{
    auto m = std::make_unique<TfrmMaster>(cartella.path());
    m->show();
    return m;
}
