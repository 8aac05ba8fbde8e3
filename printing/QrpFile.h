#pragma once

#include "PreparedReport.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The program's saved-printout file (".QRP"): prepared pages, read back by this program only.
//
// Layout, all integers big-endian:
//   bytes 0-7    the signature "VLMQRP" 0x1A 0x0A
//   bytes 8-9    format version (quint16), 1
//   bytes 10-41  SHA-256 of the payload
//   bytes 42-    payload: qCompress() of a QDataStream (version Qt_6_4) holding
//                  QString title, quint32 page count, then per page:
//                  double width, double height (millimetres), quint32 item count, then per item:
//                  quint8 kind (PageItem::Kind), QRectF rect (millimetres), then by kind
//                    Text:  QString text, QString font family, double point size, quint8 style (bit 0 bold,
//                           bit 1 italic, bit 2 underline), qint32 flags, QColor colour
//                    Line:  QColor colour, double pen width
//                    Rect:  QColor colour, double pen width, QColor fill
//                    Image: QImage (PNG inside the stream)
// A newer program may add kinds of item only with a new version number; a file of a newer version is refused.
class QrpFile
{
public:
    static constexpr quint16 Version = 1;
    static QString extension() { return QStringLiteral("QRP"); }

    [[nodiscard]] static QByteArray toBytes(const PreparedReport& report);
    // Nothing when the data is not a saved printout of a version this program reads; `error` then says why,
    // in a sentence for the user naming `fileName`.
    [[nodiscard]] static std::optional<PreparedReport> fromBytes(const QByteArray& data, const QString& fileName,
                                                                 QString* error = nullptr);

    // Writes beside the target and swaps it in when complete. False with `error` set on failure.
    static bool save(const PreparedReport& report, const QString& path, QString* error = nullptr);
    [[nodiscard]] static std::optional<PreparedReport> load(const QString& path, QString* error = nullptr);
};
