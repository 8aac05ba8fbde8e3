/*
 * A frameless, always-on-top tool window showing the program name, a subtitle and four area icons
 * on a pale yellow card with scalloped edges. The static frmAbout points at the live instance so
 * callers can avoid opening a second one. The constructor sets it, and the destructor clears it
 * only if it still points there. A single-shot timer closes the window after three seconds, and
 * WA_DeleteOnClose turns that close into deletion.
 */
#include "TfrmAbout.h"

#include "Icone.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

QPointer<TfrmAbout> TfrmAbout::frmAbout;

QRegion TfrmAbout::regione(int larghezza, int altezza)
{
    // Circles are centred on the edges, so only their inner halves are cut away. For 400 x 266 the
    // top and bottom get 21 circles each (x = 0 to 400) and the sides 13 each (y = 20 to 260). The
    // corners are cut by the first loop.
    QRegion r(0, 0, larghezza, altezza);
    auto cerchio = [](int cx, int cy) { return QRegion(cx - 10, cy - 10, 20, 20, QRegion::Ellipse); };
    for (int x = 0; x <= larghezza; x += 20) {
        r -= cerchio(x, 0);
        r -= cerchio(x, altezza);
    }
    for (int y = 20; y <= altezza; y += 20) {
        r -= cerchio(0, y);
        r -= cerchio(larghezza, y);
    }
    return r;
}

TfrmAbout::TfrmAbout(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 266);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 185));
    setPalette(pal);
    // The mask is computed for the same 400 x 266 fixed just above, so both numbers must change
    // together.
    setMask(regione(400, 266));
    setWindowTitle(QStringLiteral("Velmora - Gestione Magazzino"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 40, 30, 40);
    layout->addStretch();
    auto* nome = new QLabel(QStringLiteral("Velmora"), this);
    QFont f1(QStringLiteral("Arial"));
    f1.setBold(true);
    f1.setPixelSize(27);
    nome->setFont(f1);
    nome->setAlignment(Qt::AlignCenter);
    layout->addWidget(nome);
    auto* sottotitolo = new QLabel(QStringLiteral("Gestione Magazzino"), this);
    QFont f2(QStringLiteral("Arial"));
    f2.setBold(true);
    f2.setPixelSize(21);
    sottotitolo->setFont(f2);
    sottotitolo->setStyleSheet(QStringLiteral("color: #800000;"));
    sottotitolo->setAlignment(Qt::AlignCenter);
    layout->addWidget(sottotitolo);
    layout->addSpacing(24);
    auto* icone = new QHBoxLayout;
    icone->addStretch();
    const std::pair<Icone::Area, QString> quattro[] = {{Icone::Area::Archivi, QStringLiteral("Cl")},
                                                        {Icone::Area::Magazzino, QStringLiteral("Ar")},
                                                        {Icone::Area::Fatturazione, QStringLiteral("F")},
                                                        {Icone::Area::Strumenti, QStringLiteral("Op")}};
    for (const auto& [area, sigla] : quattro) {
        auto* img = new QLabel(this);
        img->setPixmap(Icone::immagine(area, sigla, 24));
        icone->addWidget(img);
        icone->addSpacing(8);
    }
    icone->addStretch();
    layout->addLayout(icone);
    layout->addStretch();

    // Centres the card on the primary screen. With no screen it stays wherever the window system
    // places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    m_timer.setSingleShot(true);
    m_timer.setInterval(3000);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
    m_timer.start();
    frmAbout = this;
}

TfrmAbout::~TfrmAbout()
{
    // Another instance may have replaced the reference meanwhile, so only a reference to this
    // window is cleared.
    if (frmAbout == this)
        frmAbout = nullptr;
}

void TfrmAbout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 170, 60), 2));
    p.setBrush(Qt::NoBrush);
    // The border sits 14 pixels inside each edge, clear of the scallops, which reach 10 pixels in.
    // At 400 x 266 it measures 372 x 238.
    p.drawRoundedRect(QRectF(14, 14, width() - 28, height() - 28), 6, 6);
}
