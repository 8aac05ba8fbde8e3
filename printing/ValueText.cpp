#include "ValueText.h"

#include "FormatoNumeri.h"
#include "RoutineComuni.h"

namespace {

QString withProgramSeparator(QString text, QChar written)
{
    const QChar separator = separatoreDecimale();
    if (separator != written)
        text.replace(written, separator);
    return text;
}

} // namespace

QString ValueText::plain(const db::Value& value)
{
    switch (value.type()) {
    case db::Value::Type::Decimal:
    case db::Value::Type::Double:
        return withProgramSeparator(value.toString(), u'.');
    case db::Value::Type::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case db::Value::Type::Timestamp: {
        const QDateTime t = value.toDateTime();
        if (t.time() == QTime(0, 0))
            return t.date().toString(QStringLiteral("dd/MM/yyyy"));
        return t.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return value.toString();
    }
}

QString ValueText::amount(const db::Value& value)
{
    if (const auto n = number(value))
        return withProgramSeparator(n->toString(2, false), u',');
    return plain(value);
}

std::optional<Money> ValueText::number(const db::Value& value)
{
    switch (value.type()) {
    case db::Value::Type::Integer:
    case db::Value::Type::Decimal:
    case db::Value::Type::Double:
        return value.toMoney();
    case db::Value::Type::Text: {
        // StrToValuta falls back to its default for any text it cannot read: two different defaults tell
        // a text that reads as one of them from one that does not read at all.
        const QString text = value.toString();
        const Money a = StrToValuta(text, Money::fromInt(0));
        if (a == StrToValuta(text, Money::fromInt(1)))
            return a;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
