#include "Dataset.h"

#include "ConflittoRiga.h"
#include "CriterioRicerca.h"
#include "DbError.h"
#include "FormatoValori.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <limits>

namespace {

const int Blocco = 200; // rows fetched at a time as a list scrolls
// Rows read when a list opens: a tall screenful. The rest comes in blocks as the list scrolls.
const int PrimaLettura = 100;
// Rows read forwards when a list is placed on a row (half as many backwards): a screenful around it. Each key typed
// into an incremental search places the list again, so a whole block there read six times what shows.
const int Intorno = 50;
// Rows a list holds at most, whatever the size of the list: those far from where the user is are dropped.
const int FinestraMassima = 1000;

QString nomeParametroMaster(const QString& colonna, int indice)
{
    return QStringLiteral("MLNK_%1_%2").arg(colonna).arg(indice);
}

// Prepares and runs a statement the dataset built, binding the parameters it names: links and fixed parameters
// are offered to every statement, and not each one uses them all.
std::unique_ptr<db::Statement> eseguiIstruzione(db::Transaction& transazione, const QString& sql,
                                                const db::Params& parametri)
{
    auto st = std::make_unique<db::Statement>(transazione, sql);
    for (const auto& [nome, valore] : parametri)
        if (st->hasParameter(nome))
            st->bind(nome, valore);
    st->execute();
    return st;
}

} // namespace

Dataset::Dataset(QObject* parent) : QObject(parent), m_primaLettura(PrimaLettura) {}

Dataset::~Dataset() = default;

QStringList Dataset::maiuscole(const QStringList& l)
{
    QStringList out;
    for (const QString& s : l)
        out << s.toUpper();
    return out;
}

void Dataset::impostaMaiuscole(const QStringList& colonne)
{
    const QStringList l = maiuscole(colonne);
    m_maiuscole = QSet<QString>(l.begin(), l.end());
}

void Dataset::impostaVuotoNullo(const QStringList& colonne)
{
    const QStringList l = maiuscole(colonne);
    m_vuotoNullo = QSet<QString>(l.begin(), l.end());
}

void Dataset::impostaCalcolateDalDatabase(const QStringList& colonne)
{
    const QStringList l = maiuscole(colonne);
    m_calcolateDalDatabase = QSet<QString>(l.begin(), l.end());
}

void Dataset::impostaSql(const QString& sql)
{
    m_istruzione = IstruzioneSelect(sql.trimmed());
    // "FOR UPDATE" declares the dataset editable; it is not sent to the server.
    m_modificabile = m_istruzione.perAggiornamento();
}

void Dataset::impostaTransazioni(db::Transaction* scrittura, db::Transaction* lettura)
{
    m_scrittura = scrittura;
    m_lettura = lettura;
}

void Dataset::impostaGeneratore(const QString& colonna, const QString& generatore)
{
    m_colonnaGeneratore = colonna.toUpper();
    m_generatore = generatore;
}

void Dataset::legaMaster(Dataset* master, const QList<QPair<QString, QString>>& colonne)
{
    m_master = master;
    m_legamiMaster.clear();
    for (const auto& [mia, sua] : colonne) {
        m_legamiMaster.append({mia.toUpper(), sua.toUpper()});
        master->m_colonneLegate.insert(sua.toUpper());
    }
    connect(master, &Dataset::rigaCambiata, this, [this, master] { seguiMaster(master, false); });
    connect(master, &Dataset::righeAzzerate, this, [this, master] { seguiMaster(master); });
    connect(master, &Dataset::rigaRiletta, this, &Dataset::seguiSeLegato);
}

void Dataset::legaParametro(const QString& nome, Dataset* sorgente, const QString& colonna)
{
    m_legamiParametro.append({nome.toUpper().remove(u':'), sorgente, colonna.toUpper()});
    sorgente->m_colonneLegate.insert(colonna.toUpper());
    connect(sorgente, &Dataset::rigaCambiata, this, [this, sorgente] { seguiMaster(sorgente, false); });
    connect(sorgente, &Dataset::righeAzzerate, this, [this, sorgente] { seguiMaster(sorgente); });
    connect(sorgente, &Dataset::rigaRiletta, this, &Dataset::seguiSeLegato);
}

void Dataset::impostaParametro(const QString& nome, const db::Value& valore)
{
    m_parametri.insert(nome.toUpper().remove(u':'), valore);
}

void Dataset::impostaPredefinito(const QString& colonna, const db::Value& valore)
{
    m_predefiniti.insert(colonna.toUpper(), valore);
}

bool Dataset::ricercabile(const QString& colonna) const
{
    return m_ricercabili.isEmpty() || m_ricercabili.contains(colonna.toUpper());
}

QString Dataset::etichetta(const QString& colonna) const
{
    return m_etichette.value(colonna.toUpper(), colonna.toUpper());
}

db::Transaction& Dataset::lettura()
{
    if (!m_lettura)
        throw db::DbError(QStringLiteral("Dataset senza transazione di lettura"));
    return *m_lettura;
}

void Dataset::impostaStato(Stato s)
{
    if (m_stato == s)
        return;
    m_stato = s;
    m_illeggibili.clear();
    emit statoCambiato(s);
}

// --- building the statement ---

QString Dataset::relazione(const QString& colonna) const
{
    const int i = indiceColonna(colonna);
    return i >= 0 ? m_colonne[size_t(i)].relation : QString();
}

QString Dataset::condizioniRicerca(const QHash<QString, QString>& criteri, bool qualificate, int& contatore,
                                   db::Params& parametri) const
{
    QStringList condizioni;
    QStringList colonneOrdinate = criteri.keys();
    colonneOrdinate.sort();
    for (const QString& colonna : colonneOrdinate) {
        const int i = indiceColonna(colonna);
        if (i < 0)
            continue;
        // A derived column is searched through its expression: WHERE cannot name a select-list alias.
        const QString espressione = qualificate ? m_istruzione.espressioneQualificata(colonna, relazione(colonna))
                                                : m_istruzione.espressione(colonna, relazione(colonna));
        const QString c =
            CriterioRicerca::condizione(espressione, m_colonne[size_t(i)], criteri.value(colonna), maiuscola(colonna),
                                        QStringLiteral("CRIT_"), contatore, parametri);
        if (!c.isEmpty())
            condizioni << c;
    }
    return condizioni.join(QStringLiteral(" AND "));
}

bool Dataset::scrivibile(const QString& colonna) const
{
    if (m_istruzione.derivata(colonna) || m_calcolateDalDatabase.contains(colonna))
        return false;
    // The database reports a column of another table of a join, or of a sub-select, with that table.
    QString nomeTabella = m_istruzione.tabella();
    if (nomeTabella.startsWith(u'"'))
        nomeTabella = nomeTabella.mid(1, nomeTabella.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    const QString rel = relazione(colonna);
    return rel.isEmpty() || rel == nomeTabella;
}

IstruzioneSelect Dataset::istruzioneBase(db::Params& parametri) const
{
    for (auto it = m_parametri.begin(); it != m_parametri.end(); ++it)
        parametri.push_back({it.key(), it.value()});
    for (const LegameParametro& l : m_legamiParametro) {
        db::Value v;
        if (l.sorgente && l.sorgente->aperto() && !l.sorgente->vuoto())
            v = l.sorgente->valore(l.colonna);
        parametri.push_back({l.nome, v});
    }
    return m_istruzione;
}

IstruzioneSelect Dataset::costruisciIstruzione(db::Params& parametri, bool conMaster) const
{
    IstruzioneSelect istruzione = istruzioneBase(parametri);
    for (int i = 0; conMaster && i < m_legamiMaster.size(); ++i) {
        const auto& [mia, sua] = m_legamiMaster[i];
        const QString nome = nomeParametroMaster(mia, i);
        istruzione.aggiungiCondizione(
            QStringLiteral("%1 = :%2").arg(istruzione.espressione(mia, relazione(mia)), nome));
        db::Value v;
        if (m_master && m_master->aperto() && !m_master->vuoto() && m_master->stato() != Stato::Inserimento)
            v = m_master->valore(sua);
        parametri.push_back({nome, v});
    }
    int contatore = 0;
    istruzione.aggiungiCondizione(condizioniRicerca(m_criteri, false, contatore, parametri));
    // Criteria on a detail keep the rows that have a matching detail. The detail's own statement finds the keys of
    // those rows first, through the detail's indexes, and the rows are joined to them: a correlated EXISTS (or an
    // IN, which Firebird turns into one) would be tried for every row of this list, in its order.
    int n = 0;
    for (const QPointer<Dataset>& d : m_dettagliRicerca) {
        if (!d || d->m_criteri.isEmpty() || d->m_legamiMaster.isEmpty())
            continue;
        const QString sub = d->condizioniRicerca(d->m_criteri, true, contatore, parametri);
        if (sub.isEmpty())
            continue;
        IstruzioneSelect chiavi = d->istruzioneBase(parametri);
        const QString alias = QStringLiteral("DRIC_%1").arg(n++);
        QStringList colonne;
        QStringList uguaglianze;
        for (int k = 0; k < d->m_legamiMaster.size(); ++k) {
            const auto& [colDettaglio, colMaster] = d->m_legamiMaster[k];
            const QString nome = QStringLiteral("%1_K%2").arg(alias).arg(k);
            colonne << QStringLiteral("%1 AS %2")
                           .arg(chiavi.espressioneQualificata(colDettaglio, d->relazione(colDettaglio)), nome);
            uguaglianze << QStringLiteral("%1.%2 = %3")
                               .arg(alias, nome, istruzione.espressioneQualificata(colMaster, relazione(colMaster)));
        }
        chiavi.sostituisciColonne((chiavi.distinta() ? QString() : QStringLiteral("DISTINCT ")) +
                                  colonne.join(QStringLiteral(", ")));
        chiavi.impostaOrdine({});
        chiavi.aggiungiCondizione(sub);
        istruzione.aggiungiJoin(
            QStringLiteral("JOIN (%1) %2 ON %3").arg(chiavi.testo(), alias, uguaglianze.join(QStringLiteral(" AND "))));
    }
    return istruzione;
}

QString Dataset::costruisciSql(db::Params& parametri, bool conOrdine, bool conMaster) const
{
    IstruzioneSelect istruzione = costruisciIstruzione(parametri, conMaster);
    if (!m_ordine.isEmpty()) {
        // One column only, so the database can walk the column's index instead of sorting the whole table.
        if (conOrdine)
            istruzione.ordina(m_ordine, m_discendente, relazione(m_ordine));
        else
            istruzione.impostaOrdine({});
    }
    return istruzione.testo();
}

IstruzioneDati Dataset::istruzione() const
{
    IstruzioneDati out;
    out.sql = costruisciSql(out.parametri, false);
    out.colonnaOrdine = m_ordine;
    out.discendente = m_discendente;
    return out;
}

IstruzioneDati Dataset::istruzioneSenzaMaster() const
{
    IstruzioneDati out;
    out.sql = costruisciSql(out.parametri, false, false);
    out.colonnaOrdine = m_ordine;
    out.discendente = m_discendente;
    return out;
}

// --- opening ---

void Dataset::apri()
{
    esegui(nullptr);
}

void Dataset::riapri()
{
    if (!aperto()) {
        apri();
        return;
    }
    const db::Row chiave = chiaveCorrente();
    esegui(chiave.isEmpty() ? nullptr : &chiave);
}

void Dataset::esegui(const db::Row* chiaveDaRitrovare)
{
    m_avanti = Lettura{};
    m_valoriLetti.reset();
    db::Params parametri;
    const QString sql = costruisciSql(parametri, true);
    auto st = eseguiIstruzione(lettura(), sql, parametri);
    m_valoriLetti = valoriLegati();
    m_colonne = st->columns();
    auto nomi = std::make_shared<QStringList>();
    for (const auto& c : m_colonne)
        *nomi << c.name.toUpper();
    m_nomi = nomi;
    m_righe.clear();
    m_avanti.cursore = std::move(st);
    m_avanti.aperto = Tratto{{}, {}, m_discendente};
    m_avanti.perChiave = finestraMobile();
    m_inizioLista = true;
    m_corrente = -1;
    const Stato precedente = m_stato;
    m_stato = Stato::Consultazione;
    // Back to a row by its key, without reading the list from its first row.
    bool ritrovata = false;
    if (chiaveDaRitrovare && finestraMobile())
        if (const auto riga = rileggiRiga(*chiaveDaRitrovare))
            ritrovata = apriFinestra(*riga, false);
    if (!ritrovata) {
        leggiBlocco(m_primaLettura);
        if (!m_righe.empty())
            m_corrente = 0;
    }
    emit righeAzzerate();
    if (chiaveDaRitrovare && !ritrovata && !finestraMobile())
        posizionaChiave(*chiaveDaRitrovare);
    if (precedente != m_stato)
        emit statoCambiato(m_stato);
    emit rigaCambiata();
}

void Dataset::chiudi()
{
    m_avanti = Lettura{};
    m_valoriLetti.reset();
    m_righe.clear();
    m_inizioLista = true;
    m_corrente = -1;
    m_buffer = db::Row();
    impostaStato(Stato::Inattivo);
    emit righeAzzerate();
    emit rigaCambiata();
}

// --- the window of rows ---

bool Dataset::finestraMobile() const
{
    return !m_ordine.isEmpty() && !m_chiavi.isEmpty() && m_nomi && m_nomi->contains(m_ordine) &&
           m_istruzione.riconosciuta() && !m_istruzione.composta();
}

std::vector<Dataset::Tratto> Dataset::trattiDopoValore(const db::Value& valore, bool discendente, bool conNulli)
{
    // NULLs are a list's first rows ascending, its last descending.
    if (!discendente)
        return {valore.isNull() ? Tratto{QStringLiteral("IS NOT NULL"), {}, false}
                                : Tratto{QStringLiteral(">"), valore, false}};
    if (valore.isNull())
        return {};
    std::vector<Tratto> tratti{Tratto{QStringLiteral("<"), valore, true}};
    if (conNulli)
        tratti.push_back(trattoGruppo(db::Value(), true));
    return tratti;
}

std::vector<Dataset::Tratto> Dataset::trattiDa(const db::Row& riga, bool inclusa, bool discendente) const
{
    const db::Value valore = valoreOrdine(riga);
    std::vector<db::Value> chiave;
    for (const QString& k : m_chiavi)
        chiave.push_back(riga.value(k));
    std::vector<Tratto> tratti{trattoGruppo(valore, discendente)};
    tratti.front().chiave = db::Row(std::make_shared<QStringList>(m_chiavi), std::move(chiave));
    tratti.front().inclusa = inclusa;
    for (Tratto& t : trattiDopoValore(valore, discendente, true))
        tratti.push_back(std::move(t));
    return tratti;
}

QString Dataset::sqlTratto(const Tratto& tratto, int prime, db::Params& parametri) const
{
    IstruzioneSelect istruzione = costruisciIstruzione(parametri);
    const QString rel = relazione(m_ordine);
    const QString espressione = istruzione.espressione(m_ordine, rel);
    if (tratto.operatore.startsWith(QLatin1String("IS")))
        istruzione.aggiungiCondizione(QStringLiteral("%1 %2").arg(espressione, tratto.operatore));
    else if (!tratto.operatore.isEmpty()) {
        // Firebird walks an index from a bound inclusive and reads every row equal to it before a strict
        // comparison drops them: past a value shared by many rows, the next value is asked for where there is one.
        QString operatore = tratto.operatore;
        db::Value valore = tratto.valore;
        if (operatore == QLatin1String(">") || operatore == QLatin1String("<")) {
            const int passo = operatore == QLatin1String(">") ? 1 : -1;
            std::optional<db::Value> vicino;
            switch (valore.type()) {
            case db::Value::Type::Integer: {
                // Within the column's own range (2, 4 or 8 bytes).
                const int byte = std::clamp(infoColonna(m_ordine).length, 2, 8);
                const qint64 limite = byte >= 8 ? std::numeric_limits<qint64>::max() : (qint64(1) << (byte * 8 - 1)) - 1;
                const qint64 v = valore.toLongLong();
                if (passo > 0 ? v < limite : v > -limite)
                    vicino = db::Value(v + passo);
                break;
            }
            case db::Value::Type::Decimal: {
                const db::Decimal d = valore.toDecimal();
                vicino = db::Value(db::Decimal{d.value + passo, d.scale});
                break;
            }
            case db::Value::Type::Date:
                vicino = db::Value(valore.toDate().addDays(passo));
                break;
            default:
                break;
            }
            if (vicino) {
                operatore += QLatin1Char('=');
                valore = *vicino;
            }
        }
        istruzione.aggiungiCondizione(QStringLiteral("%1 %2 :ORDINE_VALORE").arg(espressione, operatore));
        parametri.push_back({QStringLiteral("ORDINE_VALORE"), valore});
    }
    if (!tratto.gruppo) {
        istruzione.ordina(m_ordine, tratto.discendente, rel);
    } else if (!tratto.perChiave) {
        istruzione.impostaOrdine({});
    } else {
        // Rows of one value by key; after a row, the keys that follow it: (k1, k2) > (a, b) written so that the
        // first column's index can bound it (k1 >= a AND (k1 > a OR k2 > b)).
        const QString verso = tratto.discendente ? QStringLiteral("<") : QStringLiteral(">");
        QStringList ordine;
        QStringList alternative;
        QStringList uguali;
        for (int i = 0; i < m_chiavi.size(); ++i) {
            const QString& k = m_chiavi.at(i);
            const QString e = istruzione.espressione(k, relazione(k));
            ordine << istruzione.espressioneOrdine(k, relazione(k)) +
                          (tratto.discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
            if (!tratto.chiave)
                continue;
            const QString nome = QStringLiteral("CHIAVE_%1").arg(i + 1);
            parametri.push_back({nome, tratto.chiave->value(k)});
            const bool ultima = i == m_chiavi.size() - 1;
            const QString op = verso + (ultima && tratto.inclusa ? QStringLiteral("=") : QString());
            alternative << (uguali + QStringList{QStringLiteral("%1 %2 :%3").arg(e, op, nome)})
                               .join(QStringLiteral(" AND "));
            uguali << QStringLiteral("%1 = :%2").arg(e, nome);
            if (i == 0 && m_chiavi.size() > 1)
                istruzione.aggiungiCondizione(QStringLiteral("%1 %2= :%3").arg(e, verso, nome));
        }
        if (!alternative.isEmpty())
            istruzione.aggiungiCondizione(alternative.size() == 1
                                              ? alternative.front()
                                              : QStringLiteral("(%1)").arg(alternative.join(QStringLiteral(" OR "))));
        istruzione.impostaOrdine(ordine.join(QStringLiteral(", ")));
    }
    if (prime > 0)
        istruzione.limitaPrime(prime);
    return istruzione.testo();
}

std::unique_ptr<db::Statement> Dataset::apriTratto(const Tratto& tratto, int prime)
{
    db::Params parametri;
    auto st = eseguiIstruzione(lettura(), sqlTratto(tratto, prime, parametri), parametri);
    return st;
}

QString Dataset::sqlPrima(db::Params* parametri) const
{
    if (m_inizioLista || m_righe.empty() || !finestraMobile())
        return {};
    for (const Tratto& t : trattiIndietro(m_righe.front()))
        if (!t.gruppo) {
            db::Params propri;
            return sqlTratto(t, Blocco, parametri ? *parametri : propri);
        }
    return {};
}

namespace {

// Keys in the database's order: numbers by value, texts by their characters, dates and times in time.
int confronta(const db::Value& a, const db::Value& b)
{
    using T = db::Value::Type;
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const auto numero = [](T t) { return t == T::Integer || t == T::Decimal || t == T::Double; };
    if (a.type() == T::Integer && b.type() == T::Integer) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (numero(a.type()) && numero(b.type())) {
        const long double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.type() == T::Date && b.type() == T::Date) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((a.type() == T::Timestamp || a.type() == T::Date) && (b.type() == T::Timestamp || b.type() == T::Date)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseSensitive);
}

} // namespace

bool Dataset::primaPerChiave(const db::Row& a, const db::Row& b) const
{
    for (const QString& k : m_chiavi)
        if (const int c = confronta(a.value(k), b.value(k)); c != 0)
            return c < 0;
    return false;
}

void Dataset::chiudiGruppo(Lettura& l) const
{
    const bool d = l.aperto.discendente;
    std::stable_sort(l.gruppo.begin(), l.gruppo.end(),
                     [&](const db::Row& a, const db::Row& b) { return d ? primaPerChiave(b, a) : primaPerChiave(a, b); });
    // A group read whole keeps only the rows from its stretch's key on.
    const std::optional<db::Row>& da = l.aperto.gruppo ? l.aperto.chiave : std::nullopt;
    for (db::Row& r : l.gruppo) {
        if (da) {
            const bool prima = d ? primaPerChiave(*da, r) : primaPerChiave(r, *da);
            if (prima || (!l.aperto.inclusa && stessaChiave(r, *da)))
                continue;
        }
        l.pronte.push_back(std::move(r));
    }
    l.gruppo.clear();
}

Dataset::Tratto Dataset::trattoGruppo(const db::Value& valore, bool discendente)
{
    return Tratto{valore.isNull() ? QStringLiteral("IS NULL") : QStringLiteral("="), valore, discendente, true};
}

bool Dataset::leggiAvanti(Lettura& l, db::Row& riga)
{
    for (;;) {
        if (!l.pronte.empty()) {
            riga = std::move(l.pronte.front());
            l.pronte.pop_front();
            return true;
        }
        if (!l.cursore) {
            if (!l.gruppo.empty()) {
                chiudiGruppo(l);
                continue;
            }
            if (l.tratti.empty())
                return false;
            l.aperto = l.tratti.front();
            l.tratti.erase(l.tratti.begin());
            l.cursore = apriTratto(l.aperto, 0);
        }
        if (!l.cursore->next()) {
            l.cursore.reset();
            continue;
        }
        ++m_righeLette;
        db::Row r(m_nomi, l.cursore->row().values());
        if (!l.perChiave || (l.aperto.gruppo && l.aperto.perChiave)) {
            l.pronte.push_back(std::move(r));
            continue;
        }
        if (l.aperto.gruppo) {
            l.gruppo.push_back(std::move(r));
            if (int(l.gruppo.size()) > Blocco) {
                // Too many to hold: the group again, in key order from its key on.
                l.grandi.push_back(l.aperto.valore);
                l.gruppo.clear();
                l.cursore.reset();
                Tratto t = l.aperto;
                t.perChiave = true;
                l.tratti.insert(l.tratti.begin(), std::move(t));
            }
            continue;
        }
        // A stretch over values gives the rows of one value in no order one can rely on: they wait until the
        // next value comes, and are put in key order.
        if (!l.gruppo.empty() && valoreOrdine(r) != valoreOrdine(l.gruppo.front()))
            chiudiGruppo(l);
        l.gruppo.push_back(std::move(r));
        if (int(l.gruppo.size()) > Blocco) {
            // More than a block share the value: read them again as a group, by key and in blocks, then go on
            // with the values after it.
            const db::Value valore = valoreOrdine(l.gruppo.front());
            l.grandi.push_back(valore);
            l.gruppo.clear();
            l.cursore.reset();
            std::vector<Tratto> seguito{trattoGruppo(valore, l.aperto.discendente)};
            seguito.front().perChiave = true;
            for (Tratto& t : trattiDopoValore(valore, l.aperto.discendente, l.aperto.operatore.isEmpty()))
                seguito.push_back(std::move(t));
            l.tratti.insert(l.tratti.begin(), std::make_move_iterator(seguito.begin()),
                            std::make_move_iterator(seguito.end()));
        }
    }
}

std::vector<db::Row> Dataset::leggiIndietro(std::vector<Tratto> tratti, int quante, bool& fine)
{
    Lettura l;
    l.tratti = std::move(tratti);
    std::vector<db::Row> righe;
    db::Row r;
    while (int(righe.size()) < quante && leggiAvanti(l, r))
        righe.push_back(std::move(r));
    // Whether the list goes on, so that a list's first row is known as such when it arrives: one row more of the
    // open cursor, or the first row of each stretch still to open (the reading ends here: its order is no matter).
    fine = int(righe.size()) < quante;
    if (!fine && l.pronte.empty() && l.gruppo.empty()) {
        fine = !(l.cursore && l.cursore->next());
        for (size_t i = 0; fine && i < l.tratti.size(); ++i)
            fine = !apriTratto(l.tratti[i], 1)->next();
        ++m_righeLette;
    }
    return righe;
}

int Dataset::leggiBlocco(int quante)
{
    const int prima = int(m_righe.size());
    try {
        db::Row r;
        while (quante-- > 0 && leggiAvanti(m_avanti, r))
            m_righe.push_back(std::move(r));
    } catch (const db::DbError&) {
        m_avanti = Lettura{};
        throw;
    }
    const int dopo = int(m_righe.size());
    if (dopo > prima && m_corrente >= 0)
        emit righeAggiunte(prima, dopo - 1);
    return dopo - prima;
}

int Dataset::caricaAltre(int quante)
{
    return leggiBlocco(quante);
}

int Dataset::scorriAvanti(int quante)
{
    const int arrivate = leggiBlocco(quante);
    togliSopra();
    return arrivate;
}

int Dataset::caricaPrima(int quante)
{
    if (m_inizioLista || m_righe.empty() || !finestraMobile() || inAttesa() || m_stato == Stato::Ricerca)
        return 0;
    bool fine = false;
    std::vector<db::Row> righe = leggiIndietro(trattiIndietro(m_righe.front()), quante, fine);
    m_inizioLista = fine;
    if (righe.empty())
        return 0;
    const int n = int(righe.size());
    m_righe.insert(m_righe.begin(), std::make_move_iterator(righe.rbegin()), std::make_move_iterator(righe.rend()));
    m_corrente += n;
    emit righeAnteposte(n);
    togliSotto();
    return n;
}

void Dataset::togliSopra()
{
    if (!finestraMobile() || inAttesa() || int(m_righe.size()) <= FinestraMassima)
        return;
    // The rows before the window are read again by the reverse ordering from its first row.
    const size_t via = m_righe.size() - size_t(FinestraMassima);
    emit righeDaTogliere(0, int(via) - 1);
    m_righe.erase(m_righe.begin(), m_righe.begin() + std::ptrdiff_t(via));
    m_inizioLista = false;
    const bool corrente = m_corrente < int(via);
    m_corrente = std::max(m_corrente - int(via), 0);
    emit righeTolte(0, int(via) - 1);
    if (corrente) {
        m_spostataDalTaglio = true;
        emit rigaCambiata();
        m_spostataDalTaglio = false;
    }
}

void Dataset::togliSotto()
{
    if (!finestraMobile() || inAttesa() || int(m_righe.size()) <= FinestraMassima)
        return;
    const size_t resta = size_t(FinestraMassima);
    const int tolte = int(m_righe.size() - resta);
    emit righeDaTogliere(int(resta), int(resta) + tolte - 1);
    m_righe.erase(m_righe.begin() + std::ptrdiff_t(resta), m_righe.end());
    m_avanti = Lettura{};
    m_avanti.tratti = trattiAvanti(m_righe.back(), false);
    const bool corrente = m_corrente >= int(resta);
    m_corrente = std::min(m_corrente, int(resta) - 1);
    emit righeTolte(int(resta), int(resta) + tolte - 1);
    if (corrente) {
        m_spostataDalTaglio = true;
        emit rigaCambiata();
        m_spostataDalTaglio = false;
    }
}

int Dataset::caricaTutte()
{
    if (!m_inizioLista && aperto() && !inAttesa() && m_stato != Stato::Ricerca)
        esegui(nullptr);
    while (altreRighe())
        leggiBlocco(Blocco * 10);
    return int(m_righe.size());
}

void Dataset::vaiA(int riga)
{
    if (inAttesa() || m_stato == Stato::Ricerca)
        return;
    bool lette = false;
    while (riga >= int(m_righe.size()) && altreRighe())
        lette = leggiBlocco(Blocco) > 0 || lette;
    if (riga < 0 && !m_righe.empty())
        riga += caricaPrima(Blocco);
    riga = std::clamp(riga, 0, int(m_righe.size()) - 1);
    if (m_righe.empty() || riga == m_corrente)
        return;
    m_corrente = riga;
    // Moving on row by row past the rows held is scrolling too: the window stays bounded. Rows already held are
    // never dropped here, so code walking them by index finds them where they were.
    if (lette)
        togliSopra();
    emit rigaCambiata();
}

void Dataset::primo()
{
    if (!m_inizioLista && aperto() && !inAttesa() && m_stato != Stato::Ricerca)
        esegui(nullptr);
    else
        vaiA(0);
}

void Dataset::successivo()
{
    vaiA(m_corrente + 1);
}

void Dataset::ultimo()
{
    if (inAttesa() || m_stato == Stato::Ricerca)
        return;
    if (!finestraMobile() || !altreRighe()) {
        while (altreRighe())
            leggiBlocco(Blocco * 10);
        vaiA(int(m_righe.size()) - 1);
        return;
    }
    // The list read backwards from its end, by the reverse ordering.
    bool fine = false;
    std::vector<db::Row> righe = leggiIndietro({Tratto{{}, {}, !m_discendente}}, Blocco, fine);
    m_avanti = Lettura{};
    m_righe.assign(std::make_move_iterator(righe.rbegin()), std::make_move_iterator(righe.rend()));
    m_inizioLista = fine;
    m_corrente = int(m_righe.size()) - 1;
    emit righeAzzerate();
    emit rigaCambiata();
}

bool Dataset::stessaChiave(const db::Row& a, const db::Row& b) const
{
    for (const QString& k : m_chiavi)
        if (a.value(k) != b.value(k))
            return false;
    return true;
}

int Dataset::indiceChiave(const db::Row& chiave, int da) const
{
    for (size_t i = size_t(std::max(da, 0)); i < m_righe.size(); ++i) {
        bool uguale = true;
        for (int k = 0; k < chiave.size() && uguale; ++k)
            uguale = m_righe[i].value(chiave.names().at(k)) == chiave.value(k);
        if (uguale)
            return int(i);
    }
    return -1;
}

bool Dataset::apriFinestra(const db::Row& riga, bool avvisa)
{
    // Forwards from the row itself (its value's rows by key from its key on, then the values after it), and
    // backwards from it: no reading starts before the row, however many rows share its value.
    return apriFinestra(trattiAvanti(riga, true), trattiIndietro(riga),
                        [&](const db::Row& r) { return stessaChiave(r, riga); }, avvisa);
}

bool Dataset::apriFinestra(std::vector<Tratto> avanti, std::vector<Tratto> indietro,
                           const std::function<bool(const db::Row&)>& giusta, bool avvisa)
{
    Lettura l;
    l.tratti = std::move(avanti);
    db::Row r;
    if (!leggiAvanti(l, r) || !giusta(r))
        return false; // the list (its links, its criteria) has no such row
    std::vector<db::Row> dopo;
    dopo.push_back(std::move(r));
    while (int(dopo.size()) <= Intorno && leggiAvanti(l, r))
        dopo.push_back(std::move(r));
    // A group found too big to hold forwards is read backwards by key at once.
    for (Tratto& t : indietro)
        if (t.gruppo && std::find(l.grandi.begin(), l.grandi.end(), t.valore) != l.grandi.end())
            t.perChiave = true;
    bool fine = false;
    std::vector<db::Row> prima = leggiIndietro(std::move(indietro), Intorno / 2, fine);
    m_avanti = std::move(l);
    m_righe.assign(std::make_move_iterator(prima.rbegin()), std::make_move_iterator(prima.rend()));
    m_inizioLista = fine;
    m_corrente = int(m_righe.size());
    m_righe.insert(m_righe.end(), std::make_move_iterator(dopo.begin()), std::make_move_iterator(dopo.end()));
    if (avvisa) {
        emit righeAzzerate();
        emit rigaCambiata();
    }
    return true;
}

bool Dataset::posiziona(const QString& colonna, const db::Value& valore)
{
    const int c = indiceColonna(colonna);
    if (c < 0)
        return false;
    auto vai = [this](int i) {
        if (i != m_corrente) {
            m_corrente = i;
            emit rigaCambiata();
        }
        return true;
    };
    if (!finestraMobile()) {
        for (size_t i = 0;; ++i) {
            if (i >= m_righe.size() && (!altreRighe() || leggiBlocco(Blocco) == 0))
                return false;
            if (m_righe[i].value(c) == valore)
                return vai(int(i));
        }
    }
    // Held from the list's first row, the first match held is the list's first.
    if (m_inizioLista)
        for (size_t i = 0; i < m_righe.size(); ++i)
            if (m_righe[i].value(c) == valore)
                return vai(int(i));
    if (m_inizioLista && !altreRighe())
        return false;
    const QString nome = colonna.toUpper();
    if (m_chiavi == QStringList{nome})
        return posizionaChiave(db::Row(std::make_shared<QStringList>(m_chiavi), {valore}));
    if (nome == m_ordine.toUpper()) {
        // The value's first row by key, and the values before it backwards: through the column's index.
        if (inAttesa() || m_stato == Stato::Ricerca)
            return false;
        std::vector<Tratto> avanti{trattoGruppo(valore, m_discendente)};
        for (Tratto& t : trattiDopoValore(valore, m_discendente, true))
            avanti.push_back(std::move(t));
        return apriFinestra(std::move(avanti), trattiDopoValore(valore, !m_discendente, true),
                            [&](const db::Row& r) { return valoreOrdine(r) == valore; }, true);
    }
    db::Params parametri;
    QString sql;
    {
        db::Params propri;
        const IstruzioneSelect istruzione = costruisciIstruzione(propri);
        const QString espressione = istruzione.espressione(nome, relazione(nome));
        sql = sqlPrimaChiave(parametri, valore.isNull() ? QStringLiteral("%1 IS NULL").arg(espressione)
                                                        : QStringLiteral("%1 = :POSIZIONA_VALORE").arg(espressione));
        parametri.push_back({QStringLiteral("POSIZIONA_VALORE"), valore});
    }
    const auto chiave = primaChiave(sql, parametri);
    return chiave && posizionaChiave(*chiave);
}

bool Dataset::posizionaChiave(const db::Row& chiave)
{
    const int i = indiceChiave(chiave);
    if (i >= 0) {
        if (i != m_corrente) {
            m_corrente = i;
            emit rigaCambiata();
        }
        return true;
    }
    if (!finestraMobile()) {
        while (altreRighe()) {
            const int prima = int(m_righe.size());
            if (leggiBlocco(Blocco) == 0)
                break;
            if (indiceChiave(chiave, prima) >= 0)
                return posizionaChiave(chiave);
        }
        return false;
    }
    if (inAttesa() || m_stato == Stato::Ricerca)
        return false;
    // The row's ordering value, read by its key through the primary index.
    const auto riga = rileggiRiga(chiave);
    if (!riga)
        return false;
    return apriFinestra(*riga);
}

QString Dataset::sqlElenco(db::Params* parametri) const
{
    db::Params propri;
    return costruisciSql(parametri ? *parametri : propri, true);
}

QString Dataset::sqlPrimaChiave(db::Params& parametri, const QString& condizione, bool soloValore) const
{
    IstruzioneSelect istruzione = costruisciIstruzione(parametri);
    const QString espressione = istruzione.espressione(m_ordine, relazione(m_ordine));
    istruzione.aggiungiCondizione(condizione);
    // The ordering by the column's expression (a derived column's name leaves the select list with the key), then
    // by key as the list has it; `soloValore`: the first row's ordering value, by the index on the column.
    const QString verso = m_discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList ordine{espressione + verso};
    QStringList chiavi;
    for (const QString& k : m_chiavi) {
        chiavi << istruzione.espressione(k, relazione(k));
        ordine << istruzione.espressioneOrdine(k, relazione(k)) + verso;
    }
    if (soloValore) {
        ordine = QStringList{ordine.front()};
        chiavi = QStringList{espressione};
    }
    istruzione.impostaOrdine(ordine.join(QStringLiteral(", ")));
    // A DISTINCT keeps its list, after the key, so that its rows and their ordering stay the same.
    if (istruzione.distinta())
        chiavi << istruzione.colonne();
    istruzione.sostituisciColonne(chiavi.join(QStringLiteral(", ")));
    istruzione.limitaPrime(1);
    return istruzione.testo();
}

QString Dataset::sqlPrefisso(db::Params* parametri, const QString& testo) const
{
    db::Params propri;
    db::Params& p = parametri ? *parametri : propri;
    db::Params base;
    const QString espressione = costruisciIstruzione(base).espressione(m_ordine, relazione(m_ordine));
    const QString campo = maiuscola(m_ordine) ? espressione : QStringLiteral("UPPER(%1)").arg(espressione);
    const QString sql = sqlPrimaChiave(p, QStringLiteral("%1 STARTING WITH :PREFISSO").arg(campo), true);
    p.push_back({QStringLiteral("PREFISSO"), testo.toUpper()});
    return sql;
}

std::optional<db::Row> Dataset::primaChiave(const QString& sql, const db::Params& parametri)
{
    const auto st = eseguiIstruzione(lettura(), sql, parametri);
    if (!st->next())
        return std::nullopt;
    ++m_righeLette;
    std::vector<db::Value> valori;
    for (int i = 0; i < m_chiavi.size(); ++i)
        valori.push_back(st->value(i));
    return db::Row(std::make_shared<QStringList>(m_chiavi), std::move(valori));
}

bool Dataset::posizionaPrefisso(const QString& testo)
{
    if (m_ordine.isEmpty() || m_chiavi.isEmpty() || m_stato != Stato::Consultazione)
        return false;
    if (testo.isEmpty()) {
        primo();
        return true;
    }
    // The first value with the prefix, by the index on the column; then that value's first row.
    db::Params parametri;
    const auto st = eseguiIstruzione(lettura(), sqlPrefisso(&parametri, testo), parametri);
    if (!st->next())
        return false;
    ++m_righeLette;
    return posiziona(m_ordine, st->value(0));
}

bool Dataset::posizionaCorrispondenza(const QList<QPair<QString, QString>>& valori)
{
    if (m_chiavi.isEmpty() || m_stato != Stato::Consultazione || valori.isEmpty() || !m_nomi)
        return false;
    db::Params parametri;
    db::Params perBase;
    const IstruzioneSelect base = costruisciIstruzione(perBase);
    QStringList condizioni;
    int n = 0;
    for (const auto& [colonna, testo] : valori) {
        const QString nome = colonna.trimmed().toUpper();
        if (!m_nomi->contains(nome))
            return false;
        const db::ColumnInfo info = infoColonna(nome);
        const QString espressione = base.espressione(nome, relazione(nome));
        const QString parametro = QStringLiteral("CORR_%1").arg(n++);
        if (info.type == db::Value::Type::Text) {
            const QString campo = maiuscola(nome) ? espressione : QStringLiteral("UPPER(%1)").arg(espressione);
            condizioni << QStringLiteral("%1 STARTING WITH :%2").arg(campo, parametro);
            parametri.push_back({parametro, testo.toUpper()});
            continue;
        }
        db::Value valore;
        if (info.type == db::Value::Type::Integer) {
            bool letto = false;
            const qint64 intero = testo.trimmed().toLongLong(&letto);
            if (!letto)
                return false;
            valore = intero;
        } else if (!FormatoValori::leggi(testo, info, valore) || valore.isNull()) {
            return false;
        }
        condizioni << QStringLiteral("%1 = :%2").arg(espressione, parametro);
        parametri.push_back({parametro, valore});
    }
    const std::optional<db::Row> chiave =
        primaChiave(sqlPrimaChiave(parametri, condizioni.join(QStringLiteral(" AND ")), false), parametri);
    return chiave && posizionaChiave(*chiave);
}

qint64 Dataset::conteggio()
{
    db::Params parametri;
    const auto st = eseguiIstruzione(lettura(), costruisciIstruzione(parametri).testoConteggio(), parametri);
    return st->next() ? st->value(0).toLongLong() : 0;
}

// --- values ---

QStringList Dataset::colonne() const
{
    return m_nomi ? *m_nomi : QStringList();
}

int Dataset::indiceColonna(const QString& colonna) const
{
    return m_nomi ? int(m_nomi->indexOf(colonna.toUpper())) : -1;
}

db::ColumnInfo Dataset::infoColonna(const QString& colonna) const
{
    const int i = indiceColonna(colonna);
    return i >= 0 ? m_colonne[size_t(i)] : db::ColumnInfo();
}

const db::Row* Dataset::riga(int indice) const
{
    return indice >= 0 && indice < int(m_righe.size()) ? &m_righe[size_t(indice)] : nullptr;
}

db::Value Dataset::valore(const QString& colonna) const
{
    if (m_stato == Stato::Modifica || m_stato == Stato::Inserimento)
        return m_buffer.value(colonna);
    return valoreRiga(m_corrente, colonna);
}

db::Value Dataset::valoreRiga(int indice, const QString& colonna) const
{
    const db::Row* r = riga(indice);
    return r ? r->value(colonna) : db::Value();
}

void Dataset::impostaValore(const QString& colonna, const db::Value& valore)
{
    if (m_stato != Stato::Modifica && m_stato != Stato::Inserimento)
        return;
    const QString nome = colonna.toUpper();
    const int i = indiceColonna(nome);
    if (i < 0)
        return;
    db::Value v = valore;
    if (v.type() == db::Value::Type::Text) {
        if (m_maiuscole.contains(nome))
            v = v.toString().toUpper();
        if (m_vuotoNullo.contains(nome) && v.toString().trimmed().isEmpty())
            v = db::Value();
    }
    if (m_buffer.value(i) == v && m_assegnate.contains(nome))
        return;
    m_buffer.setValue(i, v);
    m_assegnate.insert(nome);
    if (m_stato == Stato::Inserimento)
        m_righe[size_t(m_corrente)].setValue(i, v);
    emit valoreCambiato(nome);
}

bool Dataset::modificato(const QString& colonna) const
{
    return m_assegnate.contains(colonna.toUpper());
}

void Dataset::segnaIlleggibile(const QString& colonna, const QString& didascalia, bool illeggibile)
{
    const QString nome = colonna.toUpper();
    m_illeggibili.removeIf([&nome](const QPair<QString, QString>& c) { return c.first == nome; });
    if (illeggibile && (m_stato == Stato::Modifica || m_stato == Stato::Inserimento))
        m_illeggibili.append({nome, didascalia});
}

QStringList Dataset::campiIlleggibili() const
{
    QStringList out;
    for (const auto& [colonna, didascalia] : m_illeggibili)
        out << didascalia;
    return out;
}

db::Row Dataset::chiaveCorrente() const
{
    const db::Row* r = riga(m_corrente);
    if (!r || m_chiavi.isEmpty())
        return {};
    std::vector<db::Value> valori;
    for (const QString& k : m_chiavi)
        valori.push_back(r->value(k));
    return db::Row(std::make_shared<QStringList>(m_chiavi), std::move(valori));
}

// --- editing ---

bool Dataset::puoModificare() const
{
    return m_modificabile && m_stato == Stato::Consultazione && !m_righe.empty();
}

bool Dataset::puoInserire() const
{
    if (!m_modificabile || m_stato != Stato::Consultazione)
        return false;
    // A detail row needs a master row to belong to.
    if (m_master && (m_master->vuoto() || m_master->stato() != Stato::Consultazione))
        return false;
    return true;
}

bool Dataset::modifica()
{
    if (!puoModificare())
        return false;
    m_buffer = m_righe[size_t(m_corrente)];
    m_assegnate.clear();
    m_illeggibili.clear();
    impostaStato(Stato::Modifica);
    return true;
}

bool Dataset::inserisci()
{
    if (!puoInserire())
        return false;
    std::vector<db::Value> valori(size_t(m_nomi ? m_nomi->size() : 0));
    m_buffer = db::Row(m_nomi, valori);
    m_assegnate.clear();
    m_illeggibili.clear();
    const int posizione = m_righe.empty() ? 0 : std::max(m_corrente, 0);
    m_righe.insert(m_righe.begin() + posizione, m_buffer);
    m_corrente = posizione;
    emit rigaInserita(posizione);
    m_stato = Stato::Inserimento;
    auto assegna = [this](const QString& colonna, const db::Value& v) {
        const int i = indiceColonna(colonna);
        if (i < 0)
            return;
        m_buffer.setValue(i, v);
        m_righe[size_t(m_corrente)].setValue(i, v);
        m_assegnate.insert(colonna);
    };
    try {
        // The key is taken when the row starts, not when it is saved.
        if (!m_generatore.isEmpty()) {
            m_scrittura->ensureStarted();
            assegna(m_colonnaGeneratore, m_scrittura->nextValue(m_generatore));
        }
    } catch (const db::DbError&) {
        m_righe.erase(m_righe.begin() + posizione);
        m_corrente = m_righe.empty() ? -1 : std::min(posizione, int(m_righe.size()) - 1);
        m_stato = Stato::Consultazione;
        emit rigaRimossa(posizione);
        throw;
    }
    for (auto it = m_predefiniti.begin(); it != m_predefiniti.end(); ++it)
        assegna(it.key(), it.value());
    if (m_master)
        for (const auto& [mia, sua] : m_legamiMaster)
            assegna(mia, m_master->valore(sua));
    emit statoCambiato(m_stato);
    emit nuovaRiga();
    emit rigaCambiata();
    return true;
}

bool Dataset::segnaCancellazione()
{
    if (!puoCancellare())
        return false;
    impostaStato(Stato::Cancellazione);
    return true;
}

QString Dataset::condizioneChiave(const db::Row& chiave, db::Params& parametri,
                                  const IstruzioneSelect* istruzione) const
{
    QStringList condizioni;
    for (int k = 0; k < chiave.size(); ++k) {
        const QString& nome = chiave.names().at(k);
        condizioni << QStringLiteral("%1 = :K_%2")
                          .arg(istruzione ? istruzione->espressione(nome, relazione(nome)) : nome)
                          .arg(k);
        parametri.push_back({QStringLiteral("K_%1").arg(k), chiave.value(k)});
    }
    return condizioni.join(QStringLiteral(" AND "));
}

std::optional<db::Row> Dataset::rileggiRiga(const db::Row& chiave)
{
    // Through the list's own statement, so that the columns it computes or joins come back too; without the
    // links and criteria, which decide what the list shows, not what the row is.
    db::Params parametri;
    IstruzioneSelect istruzione = istruzioneBase(parametri);
    QString sql;
    if (istruzione.riconosciuta() && !istruzione.composta()) {
        istruzione.aggiungiCondizione(condizioneChiave(chiave, parametri, &istruzione));
        sql = istruzione.testo();
    } else {
        sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabella(), condizioneChiave(chiave, parametri));
    }
    const auto st = eseguiIstruzione(lettura(), sql, parametri);
    if (!st->next())
        return std::nullopt;
    const std::optional<db::Row> r = st->row();
    // Same columns, same order as the list's own rows.
    std::vector<db::Value> valori;
    for (const QString& nome : *m_nomi)
        valori.push_back(r->value(nome));
    return db::Row(m_nomi, std::move(valori));
}

quint64 Dataset::scriviRiga(const QString& sql, const db::Params& parametri, const db::Row& chiave)
{
    db::Statement st(*m_scrittura, sql);
    for (const auto& [nome, v] : parametri)
        st.bind(nome, v);
    for (bool ritentato = false;; ritentato = true) {
        try {
            st.execute();
            return st.affectedRows();
        } catch (const db::DbError& e) {
            if (!e.isLockConflict()) {
                // Removed by another transaction while this one waited for it ("cannot update erased record").
                if (rigaSparita(chiave))
                    return 0;
                throw;
            }
            // Firebird 3 ends the wait alike whether the other transaction still holds the row or has just
            // committed it. A look that does not wait tells the two apart; a row set free is written once more,
            // its conditions checked against what the other transaction committed.
            if (ritentato || rigaBloccata(chiave))
                throw ConflittoRiga(ConflittoRiga::Tipo::Bloccata, e.codes());
        }
    }
}

bool Dataset::rigaBloccata(const db::Row& chiave)
{
    // A transaction of its own that does not wait, rolled back when it ends: the lock it takes goes with it.
    db::Transaction prova(m_scrittura->connection(), db::TransactionOptions{.lockTimeoutSeconds = 0});
    db::Params parametri;
    const QString sql =
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 WITH LOCK").arg(tabella(), condizioneChiave(chiave, parametri));
    try {
        (void)prova.selectOne(sql, parametri);
        return false;
    } catch (const db::DbError& e) {
        if (e.isLockConflict())
            return true;
        throw;
    }
}

bool Dataset::rigaSparita(const db::Row& chiave)
{
    try {
        return !rileggiRiga(chiave);
    } catch (const db::DbError&) {
        return false; // the error at hand says more than this one
    }
}

void Dataset::rileggiDopoConflitto(const db::Row& chiave)
{
    const int riga = m_corrente;
    const std::optional<db::Row> riletta = rileggiRiga(chiave);
    // What was typed is dropped: kept, a second F5 would write it over values the user has not yet seen.
    m_buffer = db::Row();
    m_assegnate.clear();
    m_stato = Stato::Consultazione;
    if (!riletta) {
        m_righe.erase(m_righe.begin() + riga);
        m_corrente = m_righe.empty() ? -1 : std::min(riga, int(m_righe.size()) - 1);
        emit rigaRimossa(riga);
        emit statoCambiato(m_stato);
        emit rigaCambiata();
        throw ConflittoRiga(ConflittoRiga::Tipo::Cancellata);
    }
    m_righe[size_t(riga)] = *riletta;
    emit rigaAggiornata(riga);
    emit statoCambiato(m_stato);
    emit rigaCambiata();
    throw ConflittoRiga(ConflittoRiga::Tipo::Modificata);
}

bool Dataset::rileggiCorrente()
{
    if (m_stato != Stato::Consultazione || !riga(m_corrente))
        return false;
    const auto riletta = rileggiRiga(chiaveCorrente());
    if (!riletta)
        return false;
    const db::Row prima = m_righe[size_t(m_corrente)];
    m_righe[size_t(m_corrente)] = *riletta;
    emit rigaAggiornata(m_corrente);
    // Only the fields whose value changed show it again; the datasets linked to this row read again only when a
    // value they are linked by changed.
    QSet<QString> cambiate;
    for (const QString& colonna : *m_nomi)
        if (prima.value(colonna) != riletta->value(colonna)) {
            cambiate.insert(colonna);
            emit valoreCambiato(colonna);
        }
    if (cambiate.intersects(m_colonneLegate))
        emit rigaRiletta(cambiate);
    return true;
}

quint64 Dataset::scriviModifiche(Stato operazione, const db::Row& chiaveOriginale)
{
    quint64 cambiate = 1;
    if (operazione == Stato::Modifica) {
        const db::Row& letta = m_righe[size_t(m_corrente)];
        QStringList assegnazioni;
        QStringList condizioni;
        db::Params parametri;
        int n = 0;
        for (const QString& colonna : *m_nomi) {
            if (!m_assegnate.contains(colonna) || !scrivibile(colonna))
                continue;
            // Only the columns written must still hold what was read: what the database keeps in the row
            // (stock, totals) and what others changed in its other columns are no conflict. Firebird compares
            // text blobs by content, so memo columns take the same condition.
            assegnazioni << QStringLiteral("%1 = :V_%2").arg(colonna).arg(n);
            condizioni << QStringLiteral("%1 IS NOT DISTINCT FROM :L_%2").arg(colonna).arg(n);
            parametri.push_back({QStringLiteral("V_%1").arg(n), m_buffer.value(colonna)});
            parametri.push_back({QStringLiteral("L_%1").arg(n++), letta.value(colonna)});
        }
        if (assegnazioni.isEmpty()) {
            // Nothing to write; still, a row that is gone must not pass for saved.
            cambiate = rigaSparita(chiaveOriginale) ? 0 : 1;
        } else {
            condizioni.prepend(condizioneChiave(chiaveOriginale, parametri));
            cambiate = scriviRiga(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                      .arg(tabella(), assegnazioni.join(QStringLiteral(", ")),
                                           condizioni.join(QStringLiteral(" AND "))),
                                  parametri, chiaveOriginale);
        }
    } else if (operazione == Stato::Inserimento) {
        QStringList colonne;
        QStringList segnaposto;
        db::Params parametri;
        int n = 0;
        for (const QString& colonna : *m_nomi) {
            if (!m_assegnate.contains(colonna) || !scrivibile(colonna))
                continue;
            colonne << colonna;
            segnaposto << QStringLiteral(":V_%1").arg(n);
            parametri.push_back({QStringLiteral("V_%1").arg(n++), m_buffer.value(colonna)});
        }
        db::Statement st(*m_scrittura, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(tabella(), colonne.join(QStringLiteral(", ")),
                                                segnaposto.join(QStringLiteral(", "))));
        for (const auto& [nome, v] : parametri)
            st.bind(nome, v);
        st.execute();
    } else {
        // A deletion concerns the row itself, whatever its values have become meanwhile.
        db::Params parametri;
        const QString condizione = condizioneChiave(chiaveOriginale, parametri);
        cambiate = scriviRiga(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabella(), condizione), parametri,
                              chiaveOriginale);
    }
    return cambiate;
}

void Dataset::conferma()
{
    if (!inAttesa())
        return;
    if (!m_scrittura)
        throw db::DbError(QStringLiteral("Dataset senza transazione di scrittura"));
    const Stato operazione = m_stato;
    db::Row chiaveOriginale = chiaveCorrente();
    quint64 cambiate = 1;
    // Triggers write rows other windows share (a size's stock, its article, a customer's balance): a save that
    // met one of them changed by a transaction that has just committed is tried again from the start, a few
    // times. The row of the window itself keeps its own check (a held row, a column changed meanwhile).
    for (int tentativo = 1;; ++tentativo) {
        QElapsedTimer durata;
        durata.start();
        try {
            m_scrittura->ensureStarted();
            cambiate = scriviModifiche(operazione, chiaveOriginale);
            if (cambiate == 1)
                m_scrittura->commit();
            else
                m_scrittura->rollback();
            break;
        } catch (const db::DbError& e) {
            m_scrittura->rollback();
            const auto* conflitto = dynamic_cast<const ConflittoRiga*>(&e);
            const bool bloccata = e.isLockConflict() && !e.hasCode(db::codes::UniqueKey) &&
                                  !e.hasCode(db::codes::DuplicateValue) &&
                                  (!conflitto || conflitto->tipo() == ConflittoRiga::Tipo::Bloccata);
            if (!bloccata)
                throw;
            // Firebird 3 ends a wait alike when the other transaction commits and when the wait runs out: a save
            // that waited its whole lock timeout met a row still held, and trying again would only wait again.
            // Without a wait the other save is given a moment to end.
            const int attesa = m_scrittura->options().lockTimeoutSeconds;
            const bool ancoraTenuta =
                e.hasCode(db::codes::LockTimeout) || (attesa > 0 && durata.elapsed() >= attesa * 1000 - 100);
            if (tentativo < TentativiSalvataggio && !ancoraTenuta &&
                (operazione == Stato::Inserimento || !rigaBloccata(chiaveOriginale))) {
                if (attesa == 0)
                    QThread::msleep(50 * tentativo);
                continue;
            }
            if (conflitto)
                throw;
            throw ConflittoRiga(ConflittoRiga::Tipo::Bloccata, e.codes());
        }
    }
    if (cambiate == 0)
        rileggiDopoConflitto(chiaveOriginale);
    if (cambiate > 1)
        throw db::DbError(
            QStringLiteral("La chiave della tabella %1 non individua una sola registrazione: nulla è stato salvato")
                .arg(tabella()));

    if (operazione == Stato::Cancellazione) {
        const int tolta = m_corrente;
        m_righe.erase(m_righe.begin() + tolta);
        m_corrente = m_righe.empty() ? -1 : std::min(tolta, int(m_righe.size()) - 1);
        m_stato = Stato::Consultazione;
        emit rigaRimossa(tolta);
        emit statoCambiato(m_stato);
        emit rigaCambiata();
        emit dopoConferma(Operazione::Cancellazione);
        return;
    }
    // The row as the database keeps it now (triggers, upper case, computed columns).
    std::vector<db::Value> chiaveNuova;
    for (const QString& k : m_chiavi)
        chiaveNuova.push_back(m_buffer.value(k));
    const db::Row chiave(std::make_shared<QStringList>(m_chiavi), std::move(chiaveNuova));
    if (auto riletta = rileggiRiga(chiave))
        m_righe[size_t(m_corrente)] = *riletta;
    else
        m_righe[size_t(m_corrente)] = m_buffer;
    m_buffer = db::Row();
    m_assegnate.clear();
    m_stato = Stato::Consultazione;
    emit rigaAggiornata(m_corrente);
    emit statoCambiato(m_stato);
    emit rigaCambiata();
    emit dopoConferma(operazione == Stato::Inserimento ? Operazione::Inserimento : Operazione::Modifica);
}

void Dataset::annulla()
{
    switch (m_stato) {
    case Stato::Modifica:
        m_buffer = db::Row();
        m_assegnate.clear();
        impostaStato(Stato::Consultazione);
        emit rigaAggiornata(m_corrente);
        emit rigaCambiata();
        break;
    case Stato::Inserimento: {
        const int tolta = m_corrente;
        m_righe.erase(m_righe.begin() + tolta);
        m_corrente = m_righe.empty() ? -1 : std::min(tolta, int(m_righe.size()) - 1);
        m_buffer = db::Row();
        m_assegnate.clear();
        m_stato = Stato::Consultazione;
        emit rigaRimossa(tolta);
        emit statoCambiato(m_stato);
        emit rigaCambiata();
        break;
    }
    case Stato::Cancellazione:
        impostaStato(Stato::Consultazione);
        break;
    case Stato::Ricerca:
        m_criteriInCorso = m_criteri;
        for (const QPointer<Dataset>& d : m_dettagliRicerca)
            if (d && d->m_stato == Stato::Ricerca) {
                d->m_criteriInCorso = d->m_criteri;
                d->impostaStato(d->m_statoPrimaRicerca);
            }
        impostaStato(m_statoPrimaRicerca);
        emit rigaCambiata();
        break;
    default:
        break;
    }
}

// --- ordering ---

void Dataset::ordina(const QString& colonna, bool discendente)
{
    m_ordine = colonna.toUpper();
    m_discendente = discendente;
    if (aperto() && !inAttesa() && m_stato != Stato::Ricerca)
        riapri();
}

// --- search ---

void Dataset::entraRicerca()
{
    if (m_stato != Stato::Consultazione)
        return;
    m_statoPrimaRicerca = m_stato;
    m_criteriInCorso = m_criteri;
    impostaStato(Stato::Ricerca);
    for (const QPointer<Dataset>& d : m_dettagliRicerca)
        if (d && d->m_stato == Stato::Consultazione) {
            d->m_statoPrimaRicerca = d->m_stato;
            d->m_criteriInCorso = d->m_criteri;
            d->impostaStato(Stato::Ricerca);
        }
    emit rigaCambiata();
}

void Dataset::impostaCriterio(const QString& colonna, const QString& testo)
{
    const QString nome = colonna.toUpper();
    if (testo.trimmed().isEmpty())
        m_criteriInCorso.remove(nome);
    else
        m_criteriInCorso.insert(nome, testo);
    if (m_stato == Stato::Ricerca)
        emit valoreCambiato(nome);
}

void Dataset::applicaRicerca()
{
    // Every criterion is read first: one that cannot be read leaves everything as it was.
    {
        db::Params prova;
        int contatore = 0;
        condizioniRicerca(m_criteriInCorso, false, contatore, prova);
        for (const QPointer<Dataset>& d : m_dettagliRicerca)
            if (d)
                d->condizioniRicerca(d->m_criteriInCorso, true, contatore, prova);
    }
    const bool eraFiltrato = filtrato();
    // The criteria in force before, put back when the database refuses the new ones.
    const QHash<QString, QString> precedenti = m_criteri;
    QList<QHash<QString, QString>> precedentiDettagli;
    for (const QPointer<Dataset>& d : m_dettagliRicerca)
        precedentiDettagli << (d ? d->m_criteri : QHash<QString, QString>());
    m_criteri = m_criteriInCorso;
    for (const QPointer<Dataset>& d : m_dettagliRicerca)
        if (d) {
            // A detail's criteria restrict this dataset, not the detail's own list.
            d->m_criteri = d->m_criteriInCorso;
            if (d->m_stato == Stato::Ricerca)
                d->m_stato = d->m_statoPrimaRicerca;
        }
    // Still in search mode here: reopening announces the return to browsing.
    try {
        esegui(nullptr);
    } catch (const db::DbError&) {
        m_criteri = precedenti;
        m_criteriInCorso = precedenti;
        for (int i = 0; i < m_dettagliRicerca.size(); ++i)
            if (Dataset* d = m_dettagliRicerca[i]) {
                d->m_criteri = precedentiDettagli[i];
                d->m_criteriInCorso = precedentiDettagli[i];
                emit d->statoCambiato(d->m_stato);
            }
        esegui(nullptr);
        emit filtroCambiato(filtrato());
        throw;
    }
    for (const QPointer<Dataset>& d : m_dettagliRicerca)
        if (d) {
            emit d->statoCambiato(d->m_stato);
            emit d->filtroCambiato(d->filtrato());
        }
    const bool ora = filtrato();
    if (ora != eraFiltrato || ora)
        emit filtroCambiato(ora);
}

void Dataset::togliRicerca()
{
    m_criteri.clear();
    m_criteriInCorso.clear();
    for (const QPointer<Dataset>& d : m_dettagliRicerca)
        if (d) {
            d->m_criteri.clear();
            d->m_criteriInCorso.clear();
        }
    if (aperto())
        riapri();
    emit filtroCambiato(false);
}

bool Dataset::filtrato() const
{
    return !m_criteri.isEmpty() || std::any_of(m_dettagliRicerca.begin(), m_dettagliRicerca.end(),
                                               [](const auto& d) { return d && !d->m_criteri.isEmpty(); });
}

void Dataset::aggiungiDettaglioRicerca(Dataset* dettaglio)
{
    m_dettagliRicerca.append(dettaglio);
}

std::optional<db::Row> Dataset::leggiRiga(const db::Row& valori)
{
    db::Params parametri;
    IstruzioneSelect istruzione = istruzioneBase(parametri);
    istruzione.aggiungiCondizione(condizioneChiave(valori, parametri, &istruzione));
    istruzione.impostaOrdine({});
    istruzione.limitaPrime(1);
    const auto st = eseguiIstruzione(lettura(), istruzione.testo(), parametri);
    if (!st->next())
        return std::nullopt;
    return st->row();
}

QString Dataset::criteriComeTesto() const
{
    QJsonObject o;
    for (auto it = m_criteri.begin(); it != m_criteri.end(); ++it)
        o.insert(it.key(), it.value());
    // A detail's criteria under "@" and its table's name.
    for (const QPointer<Dataset>& d : m_dettagliRicerca) {
        if (!d || d->m_criteri.isEmpty())
            continue;
        QJsonObject dettaglio;
        for (auto it = d->m_criteri.begin(); it != d->m_criteri.end(); ++it)
            dettaglio.insert(it.key(), it.value());
        o.insert(QLatin1Char('@') + d->tabella(), dettaglio);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void Dataset::ripristinaCriteri(const QString& testo)
{
    const QJsonObject o = QJsonDocument::fromJson(testo.toUtf8()).object();
    m_criteriInCorso.clear();
    for (const QPointer<Dataset>& d : m_dettagliRicerca)
        if (d)
            d->m_criteriInCorso.clear();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.key().startsWith(QLatin1Char('@'))) {
            m_criteriInCorso.insert(it.key().toUpper(), it.value().toString());
            continue;
        }
        const QString tabella = it.key().mid(1);
        const QJsonObject dettaglio = it.value().toObject();
        for (const QPointer<Dataset>& d : m_dettagliRicerca)
            if (d && d->tabella().compare(tabella, Qt::CaseInsensitive) == 0)
                for (auto c = dettaglio.begin(); c != dettaglio.end(); ++c)
                    d->m_criteriInCorso.insert(c.key().toUpper(), c.value().toString());
    }
    m_statoPrimaRicerca = Stato::Consultazione;
    m_stato = m_stato == Stato::Inattivo ? Stato::Inattivo : m_stato;
    applicaRicerca();
}

// --- master links ---

void Dataset::seguiSeLegato(const QSet<QString>& colonne)
{
    const auto* sorgente = qobject_cast<Dataset*>(sender());
    bool legato = false;
    for (const auto& [mia, sua] : m_legamiMaster)
        legato = legato || (sorgente == m_master && colonne.contains(sua));
    for (const LegameParametro& l : m_legamiParametro)
        legato = legato || (sorgente == l.sorgente && colonne.contains(l.colonna));
    if (legato)
        seguiMaster(sorgente);
}

void Dataset::seguiMaster(const Dataset* sorgente, bool sempre)
{
    if (m_stato == Stato::Inattivo || inAttesa() || m_stato == Stato::Ricerca)
        return;
    if (sorgente && (sorgente->inAttesa() || sorgente->stato() == Stato::Ricerca))
        return;
    if (!sempre && m_riletturaAlCambio && m_valoriLetti && *m_valoriLetti == valoriLegati())
        return;
    esegui(nullptr);
}

std::vector<db::Value> Dataset::valoriLegati() const
{
    std::vector<db::Value> valori;
    for (const LegameParametro& l : m_legamiParametro)
        valori.push_back(l.sorgente && l.sorgente->aperto() && !l.sorgente->vuoto() ? l.sorgente->valore(l.colonna)
                                                                                     : db::Value());
    for (const auto& [mia, sua] : m_legamiMaster)
        valori.push_back(m_master && m_master->aperto() && !m_master->vuoto() ? m_master->valore(sua) : db::Value());
    return valori;
}
