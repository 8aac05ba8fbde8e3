/*
 * Holds a warehouse plan's picture and shelves, turns shelf edges given in percent into pixel
 * rectangles on whatever area is painted, and turns rectangles back into percent. rettangolo,
 * visibile and scaffaleIn share one mapping, so hit-testing matches what disegna paints.
 */
#include "PiantaMagazzino.h"

#include "Sessione.h"

#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <cmath>

namespace {

// Halves to the even neighbour: the default rounding of the floating-point unit.
int pari(double x)
{
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(x));
}

int pixel(double percento, int lato, PiantaMagazzino::Pixel modo)
{
    // Example: 17.5% of a 20-pixel side is 3.5, which gives 3 when truncated and 4 when rounded.
    const double x = percento * lato / 100;
    return modo == PiantaMagazzino::Pixel::Troncati ? int(std::trunc(x)) : pari(x);
}

} // namespace

bool PiantaMagazzino::caricaImmagine(const QString& percorso)
{
    // Cleared first, so any failure leaves the plan with no picture.
    m_immagine = QImage();
    const QString file = Sessione::percorsoFile(percorso);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    QImageReader lettore(file);
    m_immagine = lettore.read();
    return !m_immagine.isNull();
}

QRect PiantaMagazzino::rettangolo(const ScaffalePianta& s, QSize area, Pixel modo)
{
    const int sinistra = pixel(s.sinistra, area.width(), modo);
    const int alto = pixel(s.alto, area.height(), modo);
    const int destra = pixel(s.destra, area.width(), modo);
    const int basso = pixel(s.basso, area.height(), modo);
    // Width and height come out zero or negative for a shelf whose edges cross; visibile screens
    // those out.
    return {QPoint(sinistra, alto), QSize(destra - sinistra, basso - alto)};
}

bool PiantaMagazzino::visibile(const QRect& r)
{
    return r.width() > 0 && r.height() > 0;
}

std::optional<std::array<int, 4>> PiantaMagazzino::percentuali(const QRect& r, QSize area)
{
    if (area.width() <= 0 || area.height() <= 0)
        return std::nullopt;
    const auto percento = [](double px, double lato) { return pari(px * 100 / lato); };
    // The far edges are left plus width and top plus height, not QRect's right() and bottom().
    // Example: left 50 and width 100 on a 400-pixel width give 12.5, which becomes 12, and 37.5,
    // which becomes 38.
    return std::array<int, 4>{percento(r.left(), area.width()), percento(r.top(), area.height()),
                              percento(r.left() + r.width(), area.width()), percento(r.top() + r.height(), area.height())};
}

int PiantaMagazzino::scaffaleIn(QPoint punto, QSize area, Pixel modo) const
{
    // Walks backwards because later shelves are painted over earlier ones.
    for (int i = int(m_scaffali.size()) - 1; i >= 0; --i) {
        const QRect r = rettangolo(m_scaffali[i], area, modo);
        if (visibile(r) && r.contains(punto))
            return i;
    }
    return -1;
}

QColor PiantaMagazzino::coloreScaffali()
{
    return {127, 0, 255};
}

void PiantaMagazzino::disegna(QPainter& pittore, QSize area, Pixel modo, bool conScaffali) const
{
    if (!m_immagine.isNull())
        pittore.drawImage(QRect(QPoint(0, 0), area), m_immagine);
    if (!conScaffali)
        return;
    pittore.save();
    pittore.setFont(QFont(QStringLiteral("Courier New"), 8));
    for (const ScaffalePianta& s : m_scaffali) {
        const QRect r = rettangolo(s, area, modo);
        if (!visibile(r))
            continue;
        pittore.fillRect(r, coloreScaffali());
        pittore.setPen(Qt::white);
        pittore.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, s.descrizione);
    }
    pittore.restore();
}

QImage PiantaMagazzino::immagine(QSize area, Pixel modo, bool conScaffali) const
{
    QImage out(area, QImage::Format_RGB888);
    // White shows wherever nothing is painted, which is the whole area when the plan has no
    // picture.
    out.fill(Qt::white);
    QPainter pittore(&out);
    disegna(pittore, area, modo, conScaffali);
    return out;
}
