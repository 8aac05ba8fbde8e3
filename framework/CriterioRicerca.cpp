/*
 * Turns typed search text into a parameterised SQL condition for one column. Quotes are stripped
 * first. Text columns get prefix, wildcard or word searches. Numbers and dates get comparisons,
 * ranges and BETWEEN, with each value read by its column type. Parameter names come from a counter
 * shared across calls, so conditions joined into one statement never reuse a name.
 */
#include "CriterioRicerca.h"

#include <QRegularExpression>

namespace {

// Strips one pair of matching outer quotes and the spaces inside them: ' "ROSSI" ' gives ROSSI.
// Unmatched quotes stay.
QString togliVirgolette(QString s)
{
    s = s.trimmed();
    if (s.size() >= 2 && ((s.startsWith(u'"') && s.endsWith(u'"')) || (s.startsWith(u'\'') && s.endsWith(u'\''))))
        s = s.mid(1, s.size() - 2);
    return s.trimmed();
}

QString nomeParametro(const QString& prefisso, int& contatore)
{
    // Post-increments, so prefix CRIT_ with contatore 3 gives CRIT_3 and leaves contatore at 4.
    return prefisso + QString::number(contatore++);
}

} // namespace

QDate CriterioRicerca::leggiData(const QString& testo)
{
    const QString t = togliVirgolette(testo);
    // Formats are tried in order and the first that parses wins, e.g. "05032004" falls through to
    // ddMMyyyy.
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "d/M/yy", "dd-MM-yyyy", "d-M-yyyy",
                                "dd.MM.yyyy", "yyyy-MM-dd", "ddMMyyyy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid()) {
            // Qt reads two-digit years as 19xx; years before 1950 move up a century: "05/03/04"
            // becomes 2004, "05/03/60" stays 1960.
            if (QString::fromLatin1(formato).count(u'y') == 2 && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

db::Value CriterioRicerca::leggiValore(const db::ColumnInfo& colonna, const QString& testo)
{
    const QString t = togliVirgolette(testo);
    // The message quotes the text as typed, trimmed, not the unquoted form.
    const auto errore = [&] {
        return Errore(QStringLiteral("Valore non valido per la ricerca: %1").arg(testo.trimmed()));
    };
    switch (colonna.type) {
    case db::Value::Type::Integer: {
        bool ok = false;
        // Only whole numbers pass: "12,5" throws for an integer column.
        const qint64 n = t.toLongLong(&ok);
        if (!ok)
            throw errore();
        return n;
    }
    case db::Value::Type::Decimal: {
        const auto m = Money::parse(t);
        if (!m)
            throw errore();
        return *m;
    }
    case db::Value::Type::Double: {
        bool ok = false;
        // A decimal comma is accepted: "12,5" reads as 12.5.
        const double d = QString(t).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            throw errore();
        return d;
    }
    case db::Value::Type::Date:
    case db::Value::Type::Timestamp: {
        const QDate d = leggiData(t);
        if (!d.isValid())
            throw errore();
        // Timestamps are read as a bare date too; condizione widens it to the whole day.
        return d;
    }
    default:
        return t;
    }
}

QString CriterioRicerca::condizione(const QString& espressione, const db::ColumnInfo& colonna, const QString& criterio,
                                    bool maiuscolo, const QString& prefisso, int& contatore, db::Params& parametri)
{
    const QString testo = criterio.trimmed();
    if (testo.isEmpty())
        return {};

    const bool numerica = colonna.type == db::Value::Type::Integer || colonna.type == db::Value::Type::Decimal ||
                          colonna.type == db::Value::Type::Double || colonna.type == db::Value::Type::Date ||
                          colonna.type == db::Value::Type::Timestamp;
    if (!numerica) {
        if (colonna.type == db::Value::Type::Text && colonna.length == 0) {
            // A long text (memo): the words anywhere.
            const QString p = nomeParametro(prefisso, contatore);
            parametri.push_back({p, togliVirgolette(testo).remove(u'*')});
            return QStringLiteral("%1 CONTAINING :%2").arg(espressione, p);
        }
        const QString valore = togliVirgolette(testo).toUpper();
        const QString p = nomeParametro(prefisso, contatore);
        // Unless the column is stored upper case, it is wrapped in UPPER() to match the
        // upper-cased value.
        const QString campo = maiuscolo ? espressione : QStringLiteral("UPPER(%1)").arg(espressione);
        if (valore.contains(u'*')) {
            QString modello;
            for (QChar c : valore) {
                if (c == u'*')
                    modello += u'%';
                else if (c == u'%' || c == u'_' || c == u'\\')
                    modello += u'\\' + QString(c);
                else
                    modello += c;
            }
            if (!modello.endsWith(u'%'))
                modello += u'%';
            parametri.push_back({p, modello});
            return QStringLiteral("%1 LIKE :%2 ESCAPE '\\'").arg(campo, p);
        }
        parametri.push_back({p, valore});
        return QStringLiteral("%1 STARTING WITH :%2").arg(campo, p);
    }

    // A date compared with a timestamp column covers the whole day.
    const bool giorni = colonna.type == db::Value::Type::Timestamp;
    const auto confronto = [&](const QString& operatore, const QString& valoreTesto) {
        // An unreadable value throws Errore out of condizione.
        db::Value v = leggiValore(colonna, valoreTesto);
        if (giorni) {
            const QDate d = v.toDate();
            const QString p1 = nomeParametro(prefisso, contatore);
            // Equality becomes a half-open day: "=05/03/2004" gives col >= 05/03/2004 00:00 AND
            // col < 06/03/2004 00:00; "<>" negates it.
            if (operatore == u"=" || operatore == u"<>") {
                const QString p2 = nomeParametro(prefisso, contatore);
                parametri.push_back({p1, QDateTime(d, QTime(0, 0))});
                parametri.push_back({p2, QDateTime(d.addDays(1), QTime(0, 0))});
                const QString dentro = QStringLiteral("(%1 >= :%2 AND %1 < :%3)").arg(espressione, p1, p2);
                return operatore == u"=" ? dentro : QStringLiteral("NOT ") + dentro;
            }
            // "<= d" includes the whole day d; "> d" starts the day after.
            const bool finoAlGiorno = operatore == u"<=" || operatore == u">";
            parametri.push_back({p1, QDateTime(finoAlGiorno ? d.addDays(1) : d, QTime(0, 0))});
            // "<=" is written as "<" and ">" as ">=" against the next midnight; "<" and ">=" keep
            // d's own midnight.
            const QString op = operatore == u"<=" ? QStringLiteral("<") : (operatore == u">" ? QStringLiteral(">=")
                                                                                             : operatore);
            return QStringLiteral("%1 %2 :%3").arg(espressione, op, p1);
        }
        const QString p = nomeParametro(prefisso, contatore);
        parametri.push_back({p, v});
        return QStringLiteral("%1 %2 :%3").arg(espressione, operatore, p);
    };

    // The lazy first capture splits at the first AND: "BETWEEN 1 AND 5" gives >= 1 and <= 5.
    static const QRegularExpression between(QStringLiteral("^BETWEEN\\s+(.+?)\\s+AND\\s+(.+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const auto m = between.match(testo); m.hasMatch())
        return QStringLiteral("(%1 AND %2)").arg(confronto(QStringLiteral(">="), m.captured(1)),
                                                 confronto(QStringLiteral("<="), m.captured(2)));
    // Requiring at > 0 means a leading ".." is not a range; "10..20" gives >= 10 and <= 20.
    if (const int at = testo.indexOf(QStringLiteral("..")); at > 0)
        return QStringLiteral("(%1 AND %2)").arg(confronto(QStringLiteral(">="), testo.left(at)),
                                                 confronto(QStringLiteral("<="), testo.mid(at + 2)));
    // Two-character operators come first so that "<=12" is not read as "<" followed by "=12".
    for (const char* op : {"<=", ">=", "<>", "<", ">", "="}) {
        const QString operatore = QString::fromLatin1(op);
        if (testo.startsWith(operatore))
            return confronto(operatore, testo.mid(operatore.size()));
    }
    // With no operator the text is an equality: "12" gives col = :CRIT_n.
    return confronto(QStringLiteral("="), testo);
}
