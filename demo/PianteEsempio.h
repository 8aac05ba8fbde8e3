#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// The pictures of the example shops, drawn here (nothing is downloaded): the plans of the three warehouses, with
// their outline, aisles and racks, and one picture per category for the articles. A rack's rectangle is kept in
// percent of the plan, the unit of SCAFFALI, so a shelf is stored exactly where its rack is drawn.
namespace PianteEsempio {

struct Magazzino
{
    QString nome;
    QString note;
    QString file; // file name of the plan, inside the pictures' folder
    QStringList scaffali;
    QList<QRectF> rettangoli; // left, top, width, height in percent of the plan
};

QList<Magazzino> magazzini();
QImage pianta(const Magazzino& magazzino);
QImage fotoCategoria(const QString& categoria, int indice);

} // namespace PianteEsempio
