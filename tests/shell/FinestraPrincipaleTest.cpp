// The main window as a clerk meets it: what the navigator offers, where windows open, what closing says.
#include "AreaFinestre.h"
#include "BarraNavigazione.h"
#include "Dataset.h"
#include "FinestraElencoDettagli.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"

#include <QDir>
#include <QListWidget>
#include <QMdiSubWindow>

namespace {

class FinestraPrincipale : public ProvaFinestre
{
protected:
    QListWidgetItem* voceNavigatore(const QString& gruppo, const QString& voce)
    {
        BarraNavigazione* n = m->Outlook();
        for (int g = 0; g < n->numeroGruppi(); ++g)
            if (n->titoloGruppo(g) == gruppo)
                for (int i = 0; i < n->elementi(g)->count(); ++i)
                    if (n->elementi(g)->item(i)->text() == voce)
                        return n->elementi(g)->item(i);
        return nullptr;
    }
};

TEST_F(FinestraPrincipale, NavigatorItemsAreUsableExactlyWhenTheirMenuEntryIs)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    int disattivate = 0;
    BarraNavigazione* n = m->Outlook();
    for (int g = 0; g < n->numeroGruppi(); ++g) {
        for (int i = 0; i < n->elementi(g)->count(); ++i) {
            QListWidgetItem* item = n->elementi(g)->item(i);
            QAction* azione = m->azione(n->titoloGruppo(g), item->text());
            ASSERT_TRUE(azione) << item->text().toStdString();
            EXPECT_EQ(bool(item->flags() & Qt::ItemIsEnabled), azione->isEnabled()) << item->text().toStdString();
            disattivate += azione->isEnabled() ? 0 : 1;
        }
    }
    EXPECT_GT(disattivate, 0) << "some windows are not part of the program yet";
    ASSERT_TRUE(voceNavigatore("Archivi", "Clienti"));
    EXPECT_TRUE(voceNavigatore("Archivi", "Clienti")->flags() & Qt::ItemIsEnabled);
}

TEST_F(FinestraPrincipale, WindowsOpenInsideTheWindowArea)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    m->resize(900, 650);
    QApplication::processEvents();
    const QList<std::pair<const char*, const char*>> voci = {
        {"Archivi", "Comuni"},           {"Archivi", "Esercizi"},     {"Magazzino +", "Famiglie"},
        {"Magazzino +", "Unità misura"}, {"Fatturazione", "Causali"}, {"Fatturazione", "Porti"}};
    for (const auto& [menu, voce] : voci) {
        QAction* a = m->azione(QString::fromUtf8(menu), QString::fromUtf8(voce));
        ASSERT_TRUE(a && a->isEnabled()) << voce;
        a->trigger();
    }
    const QRect area = m->areaFinestre()->viewport()->rect();
    for (QMdiSubWindow* sub : m->areaFinestre()->subWindowList())
        EXPECT_TRUE(area.contains(sub->geometry()))
            << sub->windowTitle().toStdString() << " at " << sub->geometry().x() << "," << sub->geometry().y();
}

// As main() runs the program, closed by the clerk: the real message box.
TEST_F(FinestraPrincipale, ASettingsFileThatCannotBeWrittenIsSaidAtClose)
{
    // A folder where the settings file should be: no user, not even the administrator, can write it.
    prepara();
    ASSERT_TRUE(QDir(programma->cartella.path()).mkdir(QStringLiteral("Opzioni.INI")));
    const int uscita = comeMain([] {});
    EXPECT_EQ(uscita, 0) << "the program ends all the same";
    ASSERT_EQ(box().visti().size(), 1);
    EXPECT_EQ(box().visti().first().icona, QMessageBox::Critical);
    EXPECT_TRUE(box().visti().first().testo.contains(QStringLiteral("Opzioni.INI")))
        << box().visti().first().testo.toStdString();
    EXPECT_TRUE(box().visti().first().testo.contains(QStringLiteral("esercizio")));
}

// Clicking the navigator item of a window already open and active brings the keyboard back to the window: the
// next F3 inserts, as it does after the first click.
TEST_F(FinestraPrincipale, ANavigatorItemClickedAgainGivesTheKeysBackToItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    QListWidgetItem* voce = voceNavigatore("Archivi", "Clienti");
    ASSERT_TRUE(voce);
    QListWidget* elenco = voce->listWidget();
    const auto clicVoce = [&] {
        QTest::mouseClick(elenco->viewport(), Qt::LeftButton, Qt::NoModifier,
                          elenco->visualItemRect(voce).center());
        QApplication::processEvents();
    };
    clicVoce();
    QMdiSubWindow* sub = m->areaFinestre()->activeSubWindow();
    ASSERT_TRUE(sub);
    clicVoce();
    EXPECT_EQ(m->areaFinestre()->activeSubWindow(), sub);
    tasto(Qt::Key_F3);
    auto* clienti = qobject_cast<FinestraElencoDettagli*>(sub->widget());
    ASSERT_TRUE(clienti);
    EXPECT_EQ(clienti->principale()->stato(), Dataset::Stato::Inserimento);
    clienti->abbandonaOperazioni();
}

// A list-and-details window opens with the keyboard on its main list: the arrows move through it at once.
TEST_F(FinestraPrincipale, AWindowOpensWithTheKeyboardOnItsList)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    for (const auto& [menu, voce] : {std::pair{"Archivi", "Clienti"}, std::pair{"Magazzino +", "Articoli"}}) {
        SCOPED_TRACE(voce);
        auto* f = apri<FinestraElencoDettagli>(QString::fromUtf8(menu), QString::fromUtf8(voce));
        ASSERT_TRUE(f);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->griglia()));
    }
}

} // namespace
