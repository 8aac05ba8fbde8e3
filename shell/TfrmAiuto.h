#pragma once

#include <QWidget>

class QTextBrowser;

// The program's guide: the Italian help page kept beside the program (Aiuto.html), opened at its start.
class TfrmAiuto : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAiuto(const QString& percorsoPagina, QWidget* parent = nullptr);
    [[nodiscard]] QTextBrowser* pagina() const { return m_pagina; }

private:
    QTextBrowser* m_pagina;
};
