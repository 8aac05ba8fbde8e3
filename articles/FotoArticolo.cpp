#include "FotoArticolo.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

void mostraFotoArticolo(QLabel* foto, const QString& percorso)
{
    foto->clear();
    if (percorso.isEmpty() || !QFileInfo(percorso).isFile())
        return;
    QImageReader lettore(percorso);
    const QImage immagine = lettore.read();
    if (!immagine.isNull())
        foto->setPixmap(QPixmap::fromImage(immagine));
}
