/*
 * A top-level help window that deletes itself on close. It shows a local HTML page in a text
 * browser whose external links open outside the program.
 */
#include "TfrmAiuto.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TfrmAiuto::TfrmAiuto(const QString& percorsoPagina, QWidget* parent)
    : QWidget(parent, Qt::Window), m_pagina(new QTextBrowser(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Guida - Velmora - Gestione Magazzino"));
    resize(760, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pagina);
    m_pagina->setOpenExternalLinks(true);
    // A missing file gives an inline message naming the path, HTML-escaped so that it shows
    // literally.
    if (QFileInfo::exists(percorsoPagina))
        m_pagina->setSource(QUrl::fromLocalFile(percorsoPagina));
    else
        m_pagina->setHtml(QStringLiteral("<p>La guida del programma (%1) non è stata trovata.</p>")
                              .arg(percorsoPagina.toHtmlEscaped()));
}
