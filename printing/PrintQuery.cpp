#include "PrintQuery.h"

#include <QRegularExpression>

QString PrintQuery::statement() const
{
    QString text = withoutForUpdate(sql);
    if (!orderBy.isEmpty())
        text +=
            QStringLiteral(" ORDER BY ") + orderBy + (descending ? QStringLiteral(" DESC ") : QStringLiteral(" ASC "));
    return text;
}

QString PrintQuery::withoutForUpdate(const QString& sql)
{
    static const QRegularExpression forUpdate(QStringLiteral(R"(\s*\bFOR\s+UPDATE\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString text = sql;
    text.remove(forUpdate);
    return text;
}
