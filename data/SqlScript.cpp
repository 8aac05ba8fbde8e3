/*
 * Splits an isql-style script into statements. A character scanner copies quoted strings and
 * comments whole, so a terminator inside them does not split, and it cuts at the current
 * terminator. finish drops comment-only pieces and strips leading comments. It acts on SET TERM by
 * changing the terminator, and it drops COMMIT lines, since the caller commits each statement
 * itself.
 */
#include "SqlScript.h"

#include <QRegularExpression>

namespace db {

namespace {

// Removes block comments, which may span lines, and line comments, then checks that only
// whitespace is left.
bool isOnlyComments(const QString& text)
{
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    t.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
    return t.trimmed().isEmpty();
}

} // namespace

QStringList SqlScript::statements(const QString& script)
{
    // The SET TERM line is itself ended by the old terminator: "SET TERM ^ ;" yields "SET TERM ^",
    // and "^" ends statements until "SET TERM ; ^".
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^\\s*COMMIT(\\s+WORK)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    QString terminator = QStringLiteral(";");
    QString current;
    const int n = int(script.size());
    int i = 0;
    auto finish = [&]() {
        QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty() || isOnlyComments(statement))
            return;
        // Comments before the statement do not belong to it.
        QString bare = statement;
        bare.remove(QRegularExpression(QStringLiteral("^(\\s*(--[^\\n]*\\n|/\\*.*?\\*/))*"),
                                       QRegularExpression::DotMatchesEverythingOption));
        const auto termMatch = setTerm.match(bare.trimmed());
        if (termMatch.hasMatch()) {
            terminator = termMatch.captured(1);
            return;
        }
        if (commit.match(bare.trimmed()).hasMatch())
            return;
        result.append(bare.trimmed());
    };
    while (i < n) {
        const QChar c = script[i];
        // A doubled quote stays inside the string ('it''s' is one string); an unclosed quote takes
        // the rest of the script.
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            int j = script.indexOf(u'\n', i);
            if (j < 0)
                j = n - 1;
            current += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            // j moves from the star of the closing pair to its slash, so the pair is copied too;
            // an unclosed comment takes the rest.
            int j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            current += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (script.mid(i, terminator.size()) == terminator) {
            finish();
            i += int(terminator.size());
        } else {
            current += c;
            ++i;
        }
    }
    // Text after the last terminator still counts as a statement.
    finish();
    return result;
}

} // namespace db
