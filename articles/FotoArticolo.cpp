/*
 * Clears the label, then shows the image when Sessione::percorsoFile turns the path into an
 * existing file that decodes.
 */
#include "FotoArticolo.h"

#include "Sessione.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

void mostraFotoArticolo(QLabel* foto, const QString& percorso)
{
    foto->clear();
    const QString file = Sessione::percorsoFile(percorso);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    QImageReader lettore(file);
    const QImage immagine = lettore.read();
    if (!immagine.isNull())
        foto->setPixmap(QPixmap::fromImage(immagine));
}
