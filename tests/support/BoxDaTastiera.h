#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

// Answers the program's real message boxes with the keyboard, as a clerk would: while it lives, every modal
// message box that appears is recorded (icon, text, buttons, default button) and gets the next queued key,
// sent to the widget that has the focus inside the box. With no key queued a box gets Return.
// Use it with the message recorder switched off, so the boxes are really shown.
class BoxDaTastiera : public QObject
{
    Q_OBJECT

public:
    struct Visto
    {
        QMessageBox::Icon icona;
        QString testo;
        QMessageBox::StandardButtons pulsanti;
        QMessageBox::StandardButton predefinito;
        QString titolo;
    };

    BoxDaTastiera();
    ~BoxDaTastiera() override;

    // `ritardo`: milliseconds the box stays up before the key (timers of the program run meanwhile).
    void accoda(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier, int ritardo = 0);
    // The next box is also saved as a picture.
    void salvaImmagine(const QString& percorso) { m_immagine = percorso; }
    [[nodiscard]] const QList<Visto>& visti() const { return m_visti; }
    [[nodiscard]] QStringList testi() const;
    [[nodiscard]] int inAttesa() const { return int(m_tasti.size()); }

private:
    void controlla();

    struct Tasto
    {
        int tasto;
        Qt::KeyboardModifiers modificatori;
        int ritardo;
    };
    void premi(QMessageBox* box, const Tasto& t);
    QString m_immagine;
    QList<Tasto> m_tasti;
    QList<Visto> m_visti;
    QList<QPointer<QMessageBox>> m_gestiti;
    QTimer m_timer;
    bool m_precedente = false;
};
