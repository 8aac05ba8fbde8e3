// The benchmark program: the shop's archive in a folder, opened embedded, each operation measured through the
// program and as the bare database (see OperazioniBanco). Not part of the program's installation.
//
//     velmora-bench [--rapido] [--ripetizioni N] [--riscaldamento N] [--solo 1,3,10] CARTELLA
//
// --rapido runs each operation once after one warm-up, for the test command: the operations must still work on
// the archive given; times are not judged.

#include "Avvio.h"
#include "Connection.h"
#include "OperazioniBanco.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Avvio::preparaApplicazione(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Misura le operazioni del programma sull'archivio di un negozio"));
    parser.addHelpOption();
    const QCommandLineOption rapido(QStringLiteral("rapido"), QStringLiteral("Una sola misura per operazione."));
    const QCommandLineOption ripetizioni(QStringLiteral("ripetizioni"), QStringLiteral("Misure per operazione."),
                                         QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption riscaldamento(QStringLiteral("riscaldamento"),
                                           QStringLiteral("Misure scartate prima di quelle contate."),
                                           QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption solo(QStringLiteral("solo"), QStringLiteral("Solo le operazioni con questi numeri."),
                                  QStringLiteral("1,2,..."));
    parser.addOptions({rapido, ripetizioni, riscaldamento, solo});
    parser.addPositionalArgument(QStringLiteral("CARTELLA"), QStringLiteral("La cartella con Archivio.GDB."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    OperazioniBanco::Opzioni opzioni;
    opzioni.cartella = QDir(parser.positionalArguments().first()).absolutePath();
    if (!QFileInfo::exists(QDir(opzioni.cartella).filePath(QStringLiteral("Archivio.GDB")))) {
        std::fprintf(stderr, "Archivio.GDB non trovato in %s\n", qPrintable(opzioni.cartella));
        return 2;
    }
    opzioni.ripetizioni = parser.isSet(rapido) ? 1 : parser.value(ripetizioni).toInt();
    opzioni.riscaldamento = parser.isSet(rapido) ? 1 : parser.value(riscaldamento).toInt();
    for (const QString& n : parser.value(solo).split(u',', Qt::SkipEmptyParts))
        opzioni.solo << n.toInt();

    bool riuscito = false;
    {
        OperazioniBanco operazioni(opzioni);
        riuscito = operazioni.esegui();
    }
    db::Connection::shutdownClient();
    return riuscito ? 0 : 1;
}
