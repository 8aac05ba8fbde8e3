/*
 * Keeps a plain-text box and its column in step both ways: typing writes the text back as the
 * value, or as the criterion in search mode, and the mostra methods put a value or criterion into
 * the box.
 */
#include "CampoMemo.h"

CampoMemo::CampoMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (staAggiornando())
            return;
        if (inRicerca())
            scriviCriterio(toPlainText());
        else
            scriviValore(toPlainText().isEmpty() ? db::Value() : db::Value(toPlainText()));
    });
}

CampoMemo::CampoMemo(Dataset* dataset, const QString& colonna, QWidget* parent) : CampoMemo(parent)
{
    collega(dataset, colonna);
}

void CampoMemo::mostraValore(const db::Value& valore)
{
    const QString t = valore.toString();
    // Text is set only when it differs, so showing the same value again leaves the cursor and
    // scroll position alone.
    if (toPlainText() != t)
        setPlainText(t);
}

void CampoMemo::mostraCriterio(const QString& criterio)
{
    if (toPlainText() != criterio)
        setPlainText(criterio);
}

void CampoMemo::impostaModificabile(bool modificabile)
{
    setReadOnly(!modificabile);
}
