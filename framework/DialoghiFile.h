#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every file dialog of the program goes through here. With recording on (tests), no dialog is shown: each call
// takes the next queued file name (an empty one means the user cancelled) and the request is kept.
class DialoghiFile
{
public:
    struct Richiesta
    {
        bool salvataggio = false;
        QString titolo;
        QString cartella;
        QString filtro;
    };

    // `filtro` in the program's form "Descrizione (*.EXT)|*.EXT" or Qt's "Descrizione (*.ext)".
    static QString apri(QWidget* parent, const QString& titolo, const QString& cartella, const QString& filtro);
    static QString salva(QWidget* parent, const QString& titolo, const QString& cartella, const QString& filtro);

    static void registra(bool attiva);
    static void accodaFile(const QString& percorso);
    [[nodiscard]] static const QList<Richiesta>& richieste();

private:
    static QString chiedi(QWidget* parent, const Richiesta& richiesta);
};
