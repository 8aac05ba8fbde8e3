/*
 * Turns database values into the text shown in lists and edit boxes, and reads typed text back
 * into a value for a column's type. testo and testoModifica share numero, which formats integers,
 * fixed decimals and doubles with the Italian comma, with or without thousands points. leggi
 * parses by the column's declared type and leaves the output value untouched whenever it returns
 * false.
 */
#include "FormatoValori.h"

#include "CriterioRicerca.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

QString numero(const db::Value& v, const db::ColumnInfo& c, bool raggruppa)
{
    switch (v.type()) {
    case db::Value::Type::Integer:
        return QString::number(v.toLongLong());
    case db::Value::Type::Decimal: {
        // Scale 4 or more shows two decimals, smaller scales show their own count, and a negative
        // scale shows none. For scale 4, 12.5000 rounds to itself at 2 and shows "12,50", while
        // 12.3456 does not and shows all four.
        const int decimali = c.scale >= 4 ? 2 : std::max(c.scale, 0);
        const Money m = v.toMoney();
        // Four-decimal amounts show two decimals unless the value has more.
        const int mostrati = m.rounded(decimali) == m ? decimali : 4;
        return m.toString(mostrati, raggruppa);
    }
    case db::Value::Type::Double: {
        // Four fixed decimals, then trailing zeros and a bare comma are cut: 12.5 gives "12,5000"
        // then "12,5", and 3.0 gives "3," then "3".
        QString t = QLocale(QLocale::Italian).toString(v.toDouble(), 'f', 4);
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u','))
            t.chop(1);
        // Italian grouping uses points, so dropping them leaves "1234,5" for 1234.5.
        if (!raggruppa)
            t.remove(u'.');
        return t;
    }
    default:
        return v.toString();
    }
}

} // namespace

QString FormatoValori::testo(const db::Value& v, const db::ColumnInfo& c)
{
    switch (v.type()) {
    case db::Value::Type::Null:
        return {};
    case db::Value::Type::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case db::Value::Type::Timestamp:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case db::Value::Type::Time:
        return v.toTime().toString(QStringLiteral("HH:mm"));
    case db::Value::Type::Integer:
    case db::Value::Type::Decimal:
    case db::Value::Type::Double:
        return numero(v, c, true);
    default:
        return v.toString();
    }
}

QString FormatoValori::testoModifica(const db::Value& v, const db::ColumnInfo& c)
{
    if (v.type() == db::Value::Type::Decimal || v.type() == db::Value::Type::Double)
        return numero(v, c, false);
    return testo(v, c);
}

bool FormatoValori::leggi(const QString& testo, const db::ColumnInfo& c, db::Value& valore)
{
    // Blank input is accepted as null for every column type.
    const QString t = testo.trimmed();
    if (t.isEmpty()) {
        valore = db::Value();
        return true;
    }
    switch (c.type) {
    case db::Value::Type::Integer: {
        // Digits only: "1e5" or "12a" are not numbers, and a number the column cannot hold is refused here.
        static const QRegularExpression intero(QStringLiteral("^[+-]?[0-9]+$"));
        if (!intero.match(t).hasMatch())
            return false;
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        // toLongLong fails past the qint64 range, so a twenty-digit number is refused.
        if (!ok)
            return false;
        // A column of length 2 takes only the 16-bit range and one of length 4 only the 32-bit
        // range; other lengths get only the qint64 check above.
        if (c.length == 2 && (n < -32768 || n > 32767))
            return false;
        if (c.length == 4 && (n < -2147483648LL || n > 2147483647LL))
            return false;
        valore = n;
        return true;
    }
    case db::Value::Type::Decimal: {
        const auto m = Money::parse(t);
        if (m)
            valore = *m;
        return m.has_value();
    }
    case db::Value::Type::Double: {
        // Percentages and rates: read as an amount is ("12,5", "12.5", "1.234,5"), never with an exponent, never
        // "nan" or "inf".
        const auto m = Money::parse(t);
        if (!m)
            return false;
        valore = m->toDouble();
        return true;
    }
    case db::Value::Type::Date: {
        const QDate d = CriterioRicerca::leggiData(t);
        if (d.isValid())
            valore = d;
        return d.isValid();
    }
    case db::Value::Type::Timestamp: {
        // A full date and time is tried first; a date alone becomes that day at midnight.
        QDateTime dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm"));
        if (!dt.isValid()) {
            const QDate d = CriterioRicerca::leggiData(t);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        if (dt.isValid())
            valore = dt;
        return dt.isValid();
    }
    case db::Value::Type::Time: {
        const QTime tm = QTime::fromString(t, QStringLiteral("H:mm"));
        if (tm.isValid())
            valore = tm;
        return tm.isValid();
    }
    default:
        valore = t;
        return true;
    }
}
