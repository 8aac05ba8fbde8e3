/*
 * Describes the three warehouses of the example shop and paints their plans and the category
 * pictures as images. magazzini() builds each warehouse's racks through fila(), which appends a
 * name and a rectangle in the same step, so scaffali and rettangoli stay paired by index. pianta()
 * reads those rectangles back, scales them from percent to pixels through pixel(), and paints
 * floor bands, walls, racks and title in that order, so each layer covers the one before.
 * fotoCategoria() takes nothing from the warehouses: its colour depends only on the index it is
 * given.
 */
#include "PianteEsempio.h"

#include <QFont>
#include <QPainter>

namespace PianteEsempio {

namespace {

// The plan's size in pixels. Percent rectangles are scaled against it, so 1% is 10 pixels across
// and 7 pixels down.
constexpr int Larghezza = 1000;
constexpr int Altezza = 700;

// Scales x and width by Larghezza/100, and y and height by Altezza/100. For example, (10, 7, 20,
// 8) becomes (100, 49, 200, 56).
QRectF pixel(const QRectF& percento)
{
    return {percento.x() * Larghezza / 100, percento.y() * Altezza / 100, percento.width() * Larghezza / 100,
            percento.height() * Altezza / 100};
}

// Adds one row of racks with the same top and height, one per entry in xs, each w wide. Names run
// lettera plus 1, 2, 3…, so "B" with three xs gives B1, B2, B3.
void fila(Magazzino& m, const QString& lettera, double y, double h, const QList<double>& xs, double w)
{
    for (int i = 0; i < xs.size(); ++i) {
        m.scaffali << lettera + QString::number(i + 1);
        m.rettangoli << QRectF(xs.at(i), y, w, h);
    }
}

} // namespace

QList<Magazzino> magazzini()
{
    Magazzino negozio{"NEGOZIO", "Sala vendita al piano terra", "pianta-negozio.png", {}, {}};
    fila(negozio, "A", 7, 8, {10, 35, 60}, 20);
    fila(negozio, "B", 30, 10, {15, 40, 65}, 20);
    fila(negozio, "C", 52, 10, {15, 40, 65}, 20);
    // Row D holds one rack at the left, from 7% to 27% across. This leaves clear the counter that
    // pianta draws at 70–88% across and 78–87% down.
    fila(negozio, "D", 76, 12, {7}, 20);
    Magazzino retro{"MAGAZZINO RETRO", "Retrobottega, scaffalature metalliche", "pianta-magazzino.png", {}, {}};
    // Five tall racks, 6% wide and 62% high, set 16% apart: the last one spans 74% to 80%. Because
    // they are taller than wide, pianta draws their shelves as horizontal lines.
    for (int i = 0; i < 5; ++i) {
        retro.scaffali << QStringLiteral("R%1").arg(i + 1);
        retro.rettangoli << QRectF(10 + i * 16, 12, 6, 62);
    }
    Magazzino deposito{"DEPOSITO", "Deposito esterno, scaffali portapallet", "pianta-deposito.png", {}, {}};
    fila(deposito, "P", 14, 16, {8, 31, 54, 77}, 17);
    fila(deposito, "Q", 52, 16, {8, 31, 54, 77}, 17);
    return {negozio, retro, deposito};
}

QImage pianta(const Magazzino& m)
{
    QImage immagine(Larghezza, Altezza, QImage::Format_RGB32);
    immagine.fill(QColor(0xf4, 0xf1, 0xea));
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);

    // Aisles first, under the racks: a lighter floor band around every rack.
    p.setPen(Qt::NoPen);
    // Each band reaches 18 pixels past its rack on every side.
    p.setBrush(QColor(0xe2, 0xdd, 0xd0));
    for (const QRectF& r : m.rettangoli)
        p.drawRect(pixel(r).adjusted(-18, -18, 18, 18));

    // The outline, with the door in the lower wall.
    QPen muro(QColor(0x45, 0x45, 0x45), 10);
    muro.setCapStyle(Qt::SquareCap);
    p.setPen(muro);
    // The walls sit 25 pixels in from the edges. The lower wall breaks between 450 and 550 pixels,
    // which is 45% to 55% of the width, to leave the door.
    const int x0 = 25, y0 = 25, x1 = Larghezza - 25, y1 = Altezza - 25;
    p.drawLine(x0, y0, x1, y0);
    p.drawLine(x1, y0, x1, y1);
    p.drawLine(x0, y0, x0, y1);
    p.drawLine(x0, y1, Larghezza * 45 / 100, y1);
    p.drawLine(Larghezza * 55 / 100, y1, x1, y1);
    p.setPen(QPen(QColor(0x45, 0x45, 0x45), 2, Qt::DashLine));
    // The door's swing is drawn in a 200-pixel square centred on the right door post at 550. Qt
    // measures these angles in sixteenths of a degree, so the arc runs from 90° to 180°: from 100
    // pixels above that post down to the left post at 450.
    p.drawArc(QRectF(Larghezza * 45 / 100, y1 - Larghezza / 10, Larghezza / 5, Larghezza / 5), 90 * 16, 90 * 16);

    // Racks: a frame with its shelves as lines across it. Their names are the shelves', which the map draws over them.
    for (const QRectF& percento : m.rettangoli) {
        const QRectF r = pixel(percento);
        p.setPen(QPen(QColor(0x6b, 0x4a, 0x2b), 3));
        p.setBrush(QColor(0xc8, 0xa2, 0x78));
        p.drawRect(r);
        p.setPen(QPen(QColor(0x8a, 0x66, 0x42), 1));
        // Shelves cross the rack's long side. The four lines split a tall rack into five equal
        // parts from top to bottom, and a wide rack into five from left to right.
        const bool verticale = r.height() > r.width();
        for (int k = 1; k < 5; ++k) {
            if (verticale)
                p.drawLine(QPointF(r.left(), r.top() + r.height() * k / 5),
                           QPointF(r.right(), r.top() + r.height() * k / 5));
            else
                p.drawLine(QPointF(r.left() + r.width() * k / 5, r.top()),
                           QPointF(r.left() + r.width() * k / 5, r.bottom()));
        }
    }

    // The title, and the counter in the shop.
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(22);
    carattere.setBold(true);
    p.setFont(carattere);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(QRect(40, Altezza - 70, 400, 30), Qt::AlignLeft | Qt::AlignVCenter, m.nome);
    // The name must match exactly what magazzini() gives, so renaming the shop there drops the
    // counter.
    if (m.nome == QLatin1String("NEGOZIO")) {
        const QRectF cassa = pixel(QRectF(70, 78, 18, 9));
        p.setPen(QPen(QColor(0x2d, 0x4f, 0x6c), 3));
        p.setBrush(QColor(0x9f, 0xbf, 0xd8));
        p.drawRoundedRect(cassa, 8, 8);
        p.drawText(cassa, Qt::AlignCenter, QStringLiteral("CASSA"));
    }
    return immagine;
}

QImage fotoCategoria(const QString& categoria, int indice)
{
    static const QList<QColor> tinte = {QColor(0x4c, 0x72, 0xb0), QColor(0xdd, 0x84, 0x52), QColor(0x55, 0xa8, 0x68),
                                        QColor(0xc4, 0x4e, 0x52), QColor(0x81, 0x72, 0xb3), QColor(0x93, 0x78, 0x60)};
    // The index wraps around the six tints, so index 7 takes the second one.
    const QColor tinta = tinte.at(indice % tinte.size());
    QImage immagine(320, 240, QImage::Format_RGB32);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs top to bottom, from a paler version of the tint to one closer to it.
    QLinearGradient sfondo(0, 0, 0, 240);
    sfondo.setColorAt(0, tinta.lighter(160));
    sfondo.setColorAt(1, tinta.lighter(115));
    p.fillRect(immagine.rect(), sfondo);
    p.setPen(QPen(tinta.darker(140), 4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(110, 40, 100, 100), 18, 18);
    p.setBrush(tinta);
    p.drawEllipse(QPointF(160, 90), 28, 28);
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(26);
    carattere.setBold(true);
    p.setFont(carattere);
    p.setPen(tinta.darker(180));
    // The category name is centred in a band below the 100-pixel square, which ends at 140.
    p.drawText(QRect(0, 160, 320, 50), Qt::AlignCenter, categoria);
    return immagine;
}

} // namespace PianteEsempio
