#include "CampoTesto.h"

#include "FormatoValori.h"
#include "TestoMaiuscolo.h"

#include <QStyle>

CampoTesto::CampoTesto(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &CampoTesto::testoModificato);
}

CampoTesto::CampoTesto(Dataset* dataset, const QString& colonna, QWidget* parent) : CampoTesto(parent)
{
    collega(dataset, colonna);
}

void CampoTesto::mostraValore(const db::Value& valore)
{
    const db::ColumnInfo info = infoColonna();
    const bool numero = info.type == db::Value::Type::Integer || info.type == db::Value::Type::Decimal ||
                        info.type == db::Value::Type::Double;
    // Each of these repaints the box even when nothing changes (the length sets the text again): a move to a row
    // with the same value must leave the box as it is.
    const Qt::Alignment allineamento = numero ? Qt::AlignRight : Qt::AlignLeft;
    if (alignment() != allineamento)
        setAlignment(allineamento);
    if (info.type == db::Value::Type::Text && info.length > 0 && maxLength() != info.length)
        setMaxLength(info.length);
    // A date reads whole however narrow the page makes the field.
    if (info.type == db::Value::Type::Date || info.type == db::Value::Type::Timestamp) {
        const QString campione =
            info.type == db::Value::Type::Date ? QStringLiteral("00/00/0000") : QStringLiteral("00/00/0000 00:00");
        const int cornice = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        const int serve = fontMetrics().horizontalAdvance(campione) + 2 * cornice + 8;
        if (minimumWidth() < serve)
            setMinimumWidth(serve);
    }
    const QString t = inModifica() ? FormatoValori::testoModifica(valore, info) : FormatoValori::testo(valore, info);
    if (text() != t)
        setText(t);
}

void CampoTesto::mostraCriterio(const QString& criterio)
{
    if (maxLength() != 32767)
        setMaxLength(32767);
    if (text() != criterio)
        setText(criterio);
}

void CampoTesto::impostaModificabile(bool modificabile)
{
    setReadOnly(!modificabile);
}

void CampoTesto::testoModificato(const QString& testo)
{
    if (staAggiornando() || !dataset())
        return;
    const QString t = dataset()->maiuscola(colonna()) && rendiMaiuscolo(this, testo) ? text() : testo;
    if (inRicerca()) {
        scriviCriterio(t);
        return;
    }
    if (!inModifica())
        return;
    db::Value v;
    const bool valido = FormatoValori::leggi(t, infoColonna(), v);
    segnaIlleggibile(!valido);
    if (valido)
        scriviValore(v);
}

void CampoTesto::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the field shows the value as the dataset keeps it ("12,5" becomes "12,50"); text that cannot be read
    // stays as typed, so the user sees what to mend.
    if (inModifica() && !illeggibile())
        aggiorna();
}

void CampoTesto::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    emit tastoRilasciato(text());
}
