#pragma once

#include <QIcon>
#include <QString>

// The program's own icons, drawn rather than loaded: a rounded tile in the colour of the command's area with
// a short white mark. Menus, the navigator and the splash use the same set.
class Icone
{
public:
    enum class Area { Archivi, Magazzino, Fatturazione, Strumenti, Finestre, Aiuto };

    // `sigla`: one to three characters drawn on the tile.
    static QIcon icona(Area area, const QString& sigla);
    static QPixmap immagine(Area area, const QString& sigla, int lato);
    static QColor colore(Area area);
};
