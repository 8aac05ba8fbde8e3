/*
 * Serialises a PreparedReport to the saved-printout layout and reads it back. toBytes writes the
 * pages through a versioned QDataStream, compresses the result and puts the signature, version and
 * a SHA-256 of the compressed bytes in front. fromBytes checks those header fields in that order
 * before decoding, then rejects out-of-range counts, non-positive sizes, unknown kinds and
 * trailing bytes. save and load wrap these calls with file handling and turn failures into a
 * sentence for the user.
 */
#include "QrpFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray Signature("VLMQRP\x1a\n", 8);
constexpr int HashSize = 32;
// The signature, two version bytes and the hash give 8 + 2 + 32 = 42, the offset where the payload
// starts.
constexpr int HeaderSize = 8 + 2 + HashSize;
// Pinning the stream version keeps the encoding of strings, colours, images and doubles fixed
// whichever Qt the program is built with.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;
// Limits that no real printout reaches: a damaged count must not make the reader allocate without end.
constexpr quint32 MaxPages = 100000;
constexpr quint32 MaxItemsPerPage = 1000000;

// Font styles are packed into one byte; bold plus underline gives 1 | 4 = 5.
enum StyleBits : quint8
{
    Bold = 1,
    Italic = 2,
    Underline = 4
};

void writeItem(QDataStream& out, const PageItem& item)
{
    out << quint8(item.kind) << item.rect;
    switch (item.kind) {
    case PageItem::Kind::Text: {
        const quint8 style =
            (item.font.bold ? Bold : 0) | (item.font.italic ? Italic : 0) | (item.font.underline ? Underline : 0);
        out << item.text << item.font.family << item.font.pointSize << style << qint32(item.flags) << item.color;
        break;
    }
    case PageItem::Kind::Line:
        out << item.color << item.penWidth;
        break;
    case PageItem::Kind::Rect:
        out << item.color << item.penWidth << item.fill;
        break;
    case PageItem::Kind::Image:
        out << item.image;
        break;
    }
}

bool readItem(QDataStream& in, PageItem& item)
{
    quint8 kind = 0;
    in >> kind >> item.rect;
    // An unknown kind byte fails the whole file, because the size of its fields cannot be known.
    // The kind is stored in the item only after its fields are read.
    switch (PageItem::Kind(kind)) {
    case PageItem::Kind::Text: {
        quint8 style = 0;
        qint32 flags = 0;
        in >> item.text >> item.font.family >> item.font.pointSize >> style >> flags >> item.color;
        item.font.bold = style & Bold;
        item.font.italic = style & Italic;
        item.font.underline = style & Underline;
        item.flags = flags;
        break;
    }
    case PageItem::Kind::Line:
        in >> item.color >> item.penWidth;
        break;
    case PageItem::Kind::Rect:
        in >> item.color >> item.penWidth >> item.fill;
        break;
    case PageItem::Kind::Image:
        in >> item.image;
        break;
    default:
        return false;
    }
    item.kind = PageItem::Kind(kind);
    // A short or malformed read sets the stream's status, which ends loading.
    return in.status() == QDataStream::Ok;
}

QString damaged(const QString& fileName)
{
    return QStringLiteral("Il file \"%1\" è danneggiato e non può essere caricato.").arg(fileName);
}

} // namespace

QByteArray QrpFile::toBytes(const PreparedReport& report)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << report.title << quint32(report.pages.size());
        for (const ReportPage& page : report.pages) {
            out << page.size.width() << page.size.height() << quint32(page.items.size());
            for (const PageItem& item : page.items)
                writeItem(out, item);
        }
    }
    payload = qCompress(payload);

    QByteArray data = Signature;
    data.append(char(Version >> 8)).append(char(Version & 0xff));
    data += QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    data += payload;
    return data;
}

std::optional<PreparedReport> QrpFile::fromBytes(const QByteArray& data, const QString& fileName, QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<PreparedReport> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // The signature is tested before the length, so short data without it is reported as a foreign
    // file rather than as damage.
    if (!data.startsWith(Signature))
        return fail(QStringLiteral("Il file \"%1\" non è una stampa salvata da questo programma.").arg(fileName));
    if (data.size() < HeaderSize)
        return fail(damaged(fileName));
    const quint16 version = quint16((quint8(data[8]) << 8) | quint8(data[9]));
    // Files of this version or an older one are accepted; only newer ones are refused.
    if (version > Version)
        return fail(
            QStringLiteral("Il file \"%1\" è stato salvato da una versione più recente del programma.").arg(fileName));
    const QByteArray payload = data.mid(HeaderSize);
    // The hash covers the compressed bytes exactly as stored, so it is checked before
    // decompressing them.
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != data.mid(10, HashSize))
        return fail(damaged(fileName));
    const QByteArray raw = qUncompress(payload);
    // qUncompress returns an empty array for corrupt input. A valid payload always holds at least
    // a title and a count, so it is never empty.
    if (raw.isEmpty())
        return fail(damaged(fileName));

    QDataStream in(raw);
    in.setVersion(StreamVersion);
    PreparedReport report;
    quint32 pageCount = 0;
    in >> report.title >> pageCount;
    if (in.status() != QDataStream::Ok || pageCount > MaxPages)
        return fail(damaged(fileName));
    // pageCount is already bounded by MaxPages, so reserve cannot be asked for an unbounded
    // amount.
    report.pages.reserve(pageCount);
    for (quint32 p = 0; p < pageCount; ++p) {
        ReportPage page;
        double width = 0;
        double height = 0;
        quint32 itemCount = 0;
        in >> width >> height >> itemCount;
        // The negated comparisons also reject NaN sizes, because NaN fails every comparison.
        if (in.status() != QDataStream::Ok || itemCount > MaxItemsPerPage || !(width > 0) || !(height > 0))
            return fail(damaged(fileName));
        page.size = QSizeF(width, height);
        page.items.resize(itemCount);
        for (PageItem& item : page.items)
            if (!readItem(in, item))
                return fail(damaged(fileName));
        report.pages.push_back(std::move(page));
    }
    // Bytes left after the last page mean the counts do not match the content.
    if (!in.atEnd())
        return fail(damaged(fileName));
    return report;
}

bool QrpFile::save(const PreparedReport& report, const QString& path, QString* error)
{
    QSaveFile file(path);
    // If any step fails the file is never committed; the message shows the path with native
    // separators.
    if (file.open(QIODevice::WriteOnly) && file.write(toBytes(report)) >= 0 && file.commit())
        return true;
    if (error)
        *error =
            QStringLiteral("Impossibile salvare il documento nel file \"%1\".").arg(QDir::toNativeSeparators(path));
    return false;
}

std::optional<PreparedReport> QrpFile::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Impossibile aprire il file \"%1\".").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    // The path with native separators becomes the name fromBytes puts in its messages.
    return fromBytes(file.readAll(), QDir::toNativeSeparators(path), error);
}
