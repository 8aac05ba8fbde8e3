/*
 * Exercises QrpFile saving and loading of a prepared report. A sample report holds a text, an
 * empty text, a line, a filled rectangle and a half-transparent image. It must come back equal
 * through a file. fromBytes must refuse foreign, damaged or newer input with a fixed message
 * naming the file. withPayload builds a file by hand: an 8-byte signature, a big-endian 16-bit
 * version, the SHA-256 of the payload and the payload. This lets cases reach the checks that lie
 * past the signature and the hash.
 */
#include "QrpFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

PreparedReport sample()
{
    PreparedReport report;
    report.title = "Stampa Quintaro";
    ReportPage first;
    first.size = QSizeF(210, 297);
    first.items.push_back(PageItem::makeText(QRectF(10, 10, 60.5, 4.2), "Quantità: 1234,50 €",
                                             ReportFont::courier(12, true), Qt::AlignRight | Qt::TextDontClip));
    // Italic and underline are set by hand so that both flags must survive the round trip.
    ReportFont italic = ReportFont::arial(7.5);
    italic.italic = true;
    italic.underline = true;
    // An empty text checks that an item with no characters is still stored.
    first.items.push_back(PageItem::makeText(QRectF(10, 20, 30, 4), "", italic, Qt::AlignHCenter));
    first.items.push_back(PageItem::makeLine(QPointF(10, 30), QPointF(200, 30), 0.25, Qt::darkGray));
    first.items.push_back(PageItem::makeRect(QRectF(10, 40, 50, 20), 0.3, Qt::blue, QColor(255, 255, 200)));
    QImage logo(4, 3, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    logo.setPixel(1, 1, qRgba(0, 0, 255, 128));
    first.items.push_back(PageItem::makeImage(QRectF(150, 10, 40, 30), logo));
    ReportPage second;
    // The second page has no items and is sized landscape, so an empty item list and a second
    // paper size are both covered.
    second.size = QSizeF(297, 210);
    report.pages = {first, second};
    return report;
}

QByteArray withPayload(const QByteArray& payload, quint16 version = QrpFile::Version)
{
    // The length is given explicitly, so exactly these eight bytes make the signature.
    QByteArray data("VLMQRP\x1a\n", 8);
    // The high byte goes first: version 0x0102 would be written as 0x01 then 0x02.
    data.append(char(version >> 8)).append(char(version & 0xff));
    // The hash is 32 bytes, so the header is 8 + 2 + 32 = 42 bytes; this is why good.mid(42) is
    // the payload of a good file.
    data += QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    return data + payload;
}

TEST(QrpFile, KeepsEveryKindOfItemThroughAFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("stampa.QRP");
    const PreparedReport original = sample();
    ASSERT_TRUE(QrpFile::save(original, path));
    QString error;
    const auto loaded = QrpFile::load(path, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ(*loaded, original);
    EXPECT_EQ(loaded->pages[0].items[4].image.pixel(1, 1), qRgba(0, 0, 255, 128));
}

TEST(QrpFile, RefusesForeignDamagedAndNewerFilesWithAMessage)
{
    const QByteArray good = QrpFile::toBytes(sample());
    QByteArray flipped = good;
    // XOR with 0x20 flips one bit of a byte in the middle of the file, which must then be reported
    // as damaged.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);

    // A payload made of a title followed by a page count of 0xffffffff, with no pages after it.
    QByteArray hugeCount;
    {
        QDataStream out(&hugeCount, QIODevice::WriteOnly);
        // The stream version is pinned so the serialised form of the QString does not depend on
        // the Qt in use.
        out.setVersion(QDataStream::Qt_6_4);
        out << QString("x") << quint32(0xffffffff);
    }
    QByteArray trailing;
    {
        QDataStream out(&trailing, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // This payload holds zero pages and then a stray quint32, which must count as damage.
        out << QString("x") << quint32(0) << quint32(7);
    }

    const QString foreign = "Il file \"prova.QRP\" non è una stampa salvata da questo programma.";
    const QString damaged = "Il file \"prova.QRP\" è danneggiato e non può essere caricato.";
    const QString newer = "Il file \"prova.QRP\" è stato salvato da una versione più recente del programma.";
    // A file that starts with the signature but is too short, altered, uncompressed or malformed
    // is damaged, while one without the signature is foreign. "header only" keeps 20 of the 42
    // header bytes.
    const struct
    {
        const char* what;
        QByteArray data;
        QString message;
    } cases[] = {
        {"empty", QByteArray(), foreign},
        {"a PDF", QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj"), foreign},
        {"header only", good.left(20), damaged},
        {"truncated", good.left(good.size() - 5), damaged},
        {"one byte changed", flipped, damaged},
        {"payload not compressed", withPayload("xyz"), damaged},
        {"absurd page count", withPayload(qCompress(hugeCount)), damaged},
        {"bytes after the last page", withPayload(qCompress(trailing)), damaged},
        {"newer version", withPayload(good.mid(42), QrpFile::Version + 1), newer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        // The file name is used only to build the message.
        EXPECT_FALSE(QrpFile::fromBytes(c.data, "prova.QRP", &error));
        EXPECT_EQ(error, c.message);
    }
    // The error pointer is optional: the good bytes load without one.
    EXPECT_TRUE(QrpFile::fromBytes(good, "prova.QRP"));
}

TEST(QrpFile, ReportsAFileItCannotOpenOrWrite)
{
    QTemporaryDir folder;
    QString error;
    EXPECT_FALSE(QrpFile::load(folder.filePath("manca.QRP"), &error));
    EXPECT_EQ(error, QString("Impossibile aprire il file \"%1\".").arg(folder.filePath("manca.QRP")));
    // The parent folder "manca" does not exist, so the file cannot be created.
    EXPECT_FALSE(QrpFile::save(sample(), folder.filePath("manca/stampa.QRP"), &error));
    EXPECT_EQ(error,
              QString("Impossibile salvare il documento nel file \"%1\".").arg(folder.filePath("manca/stampa.QRP")));
}

} // namespace
