#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Velmora - Gestione Magazzino"));
    label.show();
    return app.exec();
}
