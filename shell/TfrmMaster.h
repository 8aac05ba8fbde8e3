#pragma once

#include "Comando.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <list>

class AreaFinestre;
class QFrame;
class QMenu;
class QMdiSubWindow;
class BarraNavigazione;
class Sessione;
class TestoScorrevole;
class TfrmSelezioneAnno;
class TfrmAiuto;

// The main window: menu bar, navigator, information and key-help panels, status bar and the child-window area.
// Every menu command and navigator item goes through one guarded dispatcher (mnuComuniClick).
class TfrmMaster : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMaster(const QString& cartellaProgramma, QWidget* parent = nullptr);
    ~TfrmMaster() override;

    static QString titoloApplicazione() { return QStringLiteral("Velmora - Gestione Magazzino"); }
    static QString versione() { return QStringLiteral(" v1,15"); }

    Sessione& sessione() { return *m_sessione; }

    // Gives a menu entry its window or procedure; the entry becomes enabled.
    void registraComando(Comando comando);
    [[nodiscard]] Comando* comando(const QString& menu, const QString& voce);
    [[nodiscard]] QAction* azione(const QString& menu, const QString& voce);

    // The dispatcher of every menu command.
    void mnuComuniClick(QAction* azione);
    // The navigator: runs the menu command of the same caption under the menu named as the group.
    void OutlookItemClick(const QString& gruppo, const QString& voce);
    // Double click on the key-help panel or on the status bar.
    void pnlHelpDblClick();
    // Options read and connection opened; runs when the window is first shown.
    void FormShow();
    // The end on a termination signal: pending rows dropped, windows closed (their transactions rolled back),
    // the working year written, the archive detached; nothing is asked.
    void terminaSenzaDomande();

    bool MenuOccupato = false;
    bool CopiaInCorso = false;

    AreaFinestre* areaFinestre() const { return m_area; }
    QFrame* pnlAbout() const { return m_pnlAbout; }
    QLabel* didascaliaAbout() const { return m_didascaliaAbout; }
    TestoScorrevole* ScrTxt() const { return m_scrTxt; }
    QLabel* pnlHelp() const { return m_pnlHelp; }
    QLabel* statoEsercizio() const { return m_statoEsercizio; }
    BarraNavigazione* Outlook() const { return m_outlook; }
    TfrmSelezioneAnno* frmSelezioneAnno() const { return m_frmSelezioneAnno; }
    QMenu* menuFinestre() const { return m_menuFinestre; }
    [[nodiscard]] QList<QWidget*> finestreFiglie() const;

signals:
    // The window accepted to close: the program's run ends.
    void chiusa();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaPannelli();
    void creaMenu();
    void creaNavigatore();
    void registraComandiPropri();
    void eseguiComando(Comando& comando);
    void mostraFiglia(Comando& comando);
    void aggiornaStatoEsercizio();
    void aggiornaElencoFinestre();
    void chiudiTutte();
    void minimizzaTutte();
    void apriAiuto();
    void pnlAboutResize();
    // Closes the child windows, last opened first; false when one refuses.
    bool chiudiFiglie();
    void tieniNellArea(QMdiSubWindow* sub);
    // A child window opened by another window, not by a command: centred, active, freed when it closes.
    void apriFigliaAggiunta(QWidget* finestra);
    void aggiornaNavigatore();

    Sessione* m_sessione;
    AreaFinestre* m_area = nullptr;
    QFrame* m_pnlAbout = nullptr;
    QLabel* m_didascaliaAbout = nullptr;
    TestoScorrevole* m_scrTxt = nullptr;
    QLabel* m_pnlHelp = nullptr;
    QLabel* m_statoEsercizio = nullptr;
    BarraNavigazione* m_outlook = nullptr;
    QMenu* m_menuFinestre = nullptr;
    QAction* m_separatoreFinestre = nullptr;
    TfrmSelezioneAnno* m_frmSelezioneAnno = nullptr;
    QPointer<TfrmAiuto> m_aiuto;
    std::list<Comando> m_comandi;
    bool m_mostrata = false;
    bool m_terminata = false;
};
