#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

class QPainter;

// A shelf as the plan draws it: its warehouse and code, its name, and its edges in percent of the plan's width
// (left, right) and height (top, bottom). Edges are not range-checked: a shelf dragged past the border keeps them.
struct ScaffalePianta
{
    int magazzino = 0;
    int codice = 0;
    QString descrizione;
    double sinistra = 0;
    double alto = 0;
    double destra = 0;
    double basso = 0;
};

// A warehouse's plan: its picture stretched over the area it is painted on, and the shelves drawn over it. The one
// place for the geometry between percentages and pixels, with no widget of its own: the warehouses window, the map
// and the map's printout paint through it, so the printout is what the screen shows.
class PiantaMagazzino
{
public:
    // Percent to pixel: the warehouses window drops fractions, the map rounds halves to even.
    enum class Pixel { Troncati, Arrotondati };

    // The plan's picture; a missing or unreadable file leaves the plan empty (false), without a message.
    bool caricaImmagine(const QString& percorso);
    void togliImmagine() { m_immagine = QImage(); }
    [[nodiscard]] bool haImmagine() const { return !m_immagine.isNull(); }

    void impostaScaffali(const QList<ScaffalePianta>& scaffali) { m_scaffali = scaffali; }
    [[nodiscard]] const QList<ScaffalePianta>& scaffali() const { return m_scaffali; }

    // Where a shelf stands on an area of size `area`: from its left and top edges to its right and bottom ones.
    [[nodiscard]] static QRect rettangolo(const ScaffalePianta& scaffale, QSize area, Pixel pixel);
    // A shelf is shown only when its left edge comes before its right one and its top before its bottom.
    [[nodiscard]] static bool visibile(const QRect& rettangolo);
    // The edges of a rectangle drawn on the area, in whole percent rounded halves to even: left, top, right,
    // bottom. Nothing when the area has no size.
    [[nodiscard]] static std::optional<std::array<int, 4>> percentuali(const QRect& rettangolo, QSize area);
    // The shelf under a point (of those shown, the one painted last, on top); -1 when none.
    [[nodiscard]] int scaffaleIn(QPoint punto, QSize area, Pixel pixel) const;

    // The picture stretched over the area, then, with `conScaffali`, the shelves shown, each a rectangle of the
    // map's colour with its name.
    void disegna(QPainter& pittore, QSize area, Pixel pixel, bool conScaffali) const;
    // The plan as painted on an area of that size, in a 24-bit picture.
    [[nodiscard]] QImage immagine(QSize area, Pixel pixel, bool conScaffali) const;

    static QColor coloreScaffali();

private:
    QImage m_immagine;
    QList<ScaffalePianta> m_scaffali;
};
