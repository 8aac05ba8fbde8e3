#pragma once

class QLabel;
class QString;

// Shows an article's picture: cleared, then loaded from `percorso` when that names a file that can be read; a
// missing or unreadable file leaves it empty, without a message.
void mostraFotoArticolo(QLabel* foto, const QString& percorso);
