#pragma once

#include "TestDatabase.h"

#include <QTemporaryDir>
#include <memory>

class TfrmMaster;

// A program folder for window tests: Archivio.GDB made from the schema (with the given years, or the current one
// the database adds itself), an optional Opzioni.INI, and the main window started on it.
class ProgrammaDiProva
{
public:
    explicit ProgrammaDiProva(const QList<int>& anni = {}, bool conArchivio = true);
    void scriviIni(const QString& testo);
    [[nodiscard]] QString percorso(const QString& nomeFile) const { return cartella.filePath(nomeFile); }
    std::unique_ptr<TfrmMaster> avvia();

    QTemporaryDir cartella;
};
