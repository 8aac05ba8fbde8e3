/*
 * Supplies fixed Italian sample data for building example shops. It covers towns with province,
 * postal code and area code, surnames and first names, streets, colours, product lines, supplier
 * trades, company forms and article families. It also holds categories with their subgroups, a
 * catalogue of article kinds, and the size labels for each size type. Every function returns a
 * list by value: comuni and catalogo build theirs once in a function-local static and return
 * copies, and the others build a new list on each call. A catalogue entry's first two fields name
 * a category and a subgroup from categorie; its fifth field is a size type looked up by misure and
 * misureCrescenti.
 */
#include "DatiEsempio.h"

namespace DatiEsempio {

// The static list is initialised once, on the first call, and the language makes that
// initialisation thread-safe. Postal and area codes are text so leading zeros survive, as in 00185
// and 06 for ROMA.
QList<Comune> comuni()
{
    // Name, province, postal code of the centre, area code.
    static const QList<Comune> elenco = {
        {"AOSTA", "AO", "11100", "0165"},
        {"TORINO", "TO", "10121", "011"},
        {"CUNEO", "CN", "12100", "0171"},
        {"NOVARA", "NO", "28100", "0321"},
        {"MILANO", "MI", "20121", "02"},
        {"MONZA", "MB", "20900", "039"},
        {"BERGAMO", "BG", "24121", "035"},
        {"BRESCIA", "BS", "25121", "030"},
        {"COMO", "CO", "22100", "031"},
        {"VARESE", "VA", "21100", "0332"},
        {"GENOVA", "GE", "16121", "010"},
        {"TRENTO", "TN", "38121", "0461"},
        {"BOLZANO", "BZ", "39100", "0471"},
        {"VERONA", "VR", "37121", "045"},
        {"VICENZA", "VI", "36100", "0444"},
        {"PADOVA", "PD", "35121", "049"},
        {"TREVISO", "TV", "31100", "0422"},
        {"VENEZIA", "VE", "30121", "041"},
        {"UDINE", "UD", "33100", "0432"},
        {"TRIESTE", "TS", "34121", "040"},
        {"PARMA", "PR", "43121", "0521"},
        {"MODENA", "MO", "41121", "059"},
        {"BOLOGNA", "BO", "40121", "051"},
        {"RAVENNA", "RA", "48121", "0544"},
        {"RIMINI", "RN", "47921", "0541"},
        {"FIRENZE", "FI", "50121", "055"},
        {"PISA", "PI", "56121", "050"},
        {"LIVORNO", "LI", "57121", "0586"},
        {"LUCCA", "LU", "55100", "0583"},
        {"SIENA", "SI", "53100", "0577"},
        {"AREZZO", "AR", "52100", "0575"},
        {"PERUGIA", "PG", "06121", "075"},
        {"ANCONA", "AN", "60121", "071"},
        {"ROMA", "RM", "00185", "06"},
        {"LATINA", "LT", "04100", "0773"},
        {"L'AQUILA", "AQ", "67100", "0862"},
        {"PESCARA", "PE", "65121", "085"},
        {"CAMPOBASSO", "CB", "86100", "0874"},
        {"NAPOLI", "NA", "80121", "081"},
        {"CASERTA", "CE", "81100", "0823"},
        {"SALERNO", "SA", "84121", "089"},
        {"BARI", "BA", "70121", "080"},
        {"TARANTO", "TA", "74121", "099"},
        {"LECCE", "LE", "73100", "0832"},
        {"POTENZA", "PZ", "85100", "0971"},
        {"COSENZA", "CS", "87100", "0984"},
        {"REGGIO CALABRIA", "RC", "89121", "0965"},
        {"PALERMO", "PA", "90121", "091"},
        {"MESSINA", "ME", "98121", "090"},
        {"CATANIA", "CT", "95121", "095"},
        {"CAGLIARI", "CA", "09121", "070"},
        {"SASSARI", "SS", "07100", "079"},
    };
    // Returns a QList copy that shares data with the static list until written to, so changing it
    // leaves later calls unaffected.
    return elenco;
}

// Surnames in upper case; some hold a space or an apostrophe (DE LUCA, D'ANGELO), so any SQL built
// from them should bind them as parameters rather than paste them into the text.
QStringList cognomi()
{
    // Built afresh on each call, so a caller that draws many names should keep one copy rather
    // than call this inside a loop.
    return {"ROSSI",      "RUSSO",     "FERRARI",    "ESPOSITO",   "BIANCHI",  "ROMANO",     "COLOMBO",   "RICCI",
            "MARINO",     "GRECO",     "BRUNO",      "GALLO",      "CONTI",    "DE LUCA",    "MANCINI",   "COSTA",
            "GIORDANO",   "RIZZO",     "LOMBARDI",   "MORETTI",    "BARBIERI", "FONTANA",    "SANTORO",   "MARIANI",
            "RINALDI",    "CARUSO",    "FERRARA",    "GALLI",      "MARTINI",  "LEONE",      "LONGO",     "GENTILE",
            "MARTINELLI", "VITALE",    "LOMBARDO",   "SERRA",      "COPPOLA",  "DE SANTIS",  "D'ANGELO",  "MARCHETTI",
            "PARISI",     "VILLA",     "CONTE",      "FERRO",      "FABBRI",   "BIANCO",     "MARINI",    "GRASSO",
            "VALENTINI",  "MESSINA",   "SALA",       "DE ANGELIS", "GATTI",    "PELLEGRINI", "PALUMBO",   "SANNA",
            "FARINA",     "RIVA",      "MONTI",      "CATTANEO",   "MORELLI",  "AMATO",      "SILVESTRI", "MAZZA",
            "TESTA",      "GRASSI",    "PELLEGRINO", "CARBONE",    "GIULIANI", "BENEDETTI",  "BARONE",    "ROSSETTI",
            "CAPUTO",     "MONTANARI", "GUERRA",     "PALMIERI",   "BERNARDI", "MARTINO",    "FIORE",     "DE ROSA",
            "FERRI",      "LUCCHESI",  "ORLANDO",    "BASSI",      "NERI",     "PAGANO",     "BONETTI",   "VITALI"};
}

// Male first names in upper case, kept apart from nomiFemminili so a caller can pick from one list
// or the other.
QStringList nomiMaschili()
{
    return {"MARCO",   "ALESSANDRO", "GIUSEPPE", "FRANCESCO", "LUCA",     "ANDREA",    "GIOVANNI", "ROBERTO",
            "STEFANO", "ANTONIO",    "PAOLO",    "MATTEO",    "DAVIDE",   "SIMONE",    "FEDERICO", "LORENZO",
            "MASSIMO", "FABIO",      "MAURO",    "GIORGIO",   "RICCARDO", "DANIELE",   "CLAUDIO",  "SERGIO",
            "NICOLA",  "ENRICO",     "PIETRO",   "TOMMASO",   "EMANUELE", "SALVATORE", "VINCENZO", "CARLO"};
}

// Female first names in upper case, built as a new list on each call, like the male ones.
QStringList nomiFemminili()
{
    return {"GIULIA",   "FRANCESCA", "CHIARA",     "SARA",     "MARTINA",  "ANNA",     "VALENTINA", "ELENA",
            "LAURA",    "SILVIA",    "ALESSANDRA", "FEDERICA", "PAOLA",    "ROBERTA",  "MARIA",     "ELISA",
            "CRISTINA", "MONICA",    "BARBARA",    "SIMONA",   "GIORGIA",  "ALICE",    "ILARIA",    "SERENA",
            "DANIELA",  "PATRIZIA",  "LUCIA",      "TERESA",   "BEATRICE", "CATERINA", "ROSSELLA",  "MARTA"};
}

// Street names carry their own prefix (VIA, VIALE, CORSO, PIAZZA), so none needs adding. VIALE
// DELLA LIBERTÀ holds a non-ASCII letter, which survives because Qt reads these literals as UTF-8.
QStringList vie()
{
    return {"VIA ROMA",
            "VIA GARIBALDI",
            "CORSO ITALIA",
            "VIA MAZZINI",
            "PIAZZA DEL DUOMO",
            "VIA VERDI",
            "VIA DANTE ALIGHIERI",
            "VIALE EUROPA",
            "VIA CAVOUR",
            "VIA XX SETTEMBRE",
            "VIA MARCONI",
            "VIA MATTEOTTI",
            "VIA GRAMSCI",
            "VIA MANZONI",
            "VIA SAN FRANCESCO",
            "VIA DELLA REPUBBLICA",
            "VIA LEOPARDI",
            "VIA CARDUCCI",
            "VIA PASCOLI",
            "CORSO VITTORIO EMANUELE",
            "VIA NAZIONALE",
            "VIA DEI MILLE",
            "VIA DELLE INDUSTRIE",
            "VIA DEL LAVORO",
            "VIALE DELLA LIBERTÀ",
            "VIA SAN MARTINO",
            "VIA PO",
            "VIA BELLINI",
            "VIA PUCCINI",
            "VIA DON MINZONI"};
}

// Colour words in upper case and without accents, built as a new list on each call.
QStringList colori()
{
    return {"BLU", "NERO", "BIANCO", "ROSSO", "GRIGIO", "VERDE", "BEIGE", "AZZURRO", "BORDEAUX", "MARRONE"};
}

// Product line words in upper case, built as a new list on each call.
QStringList linee()
{
    return {"CLASSIC", "SPORT",   "COMFORT",  "BASIC",  "PREMIUM", "CASUAL", "URBAN",   "NATURA",
            "EASY",    "PRATICO", "ELEGANCE", "JUNIOR", "PRO",     "ECO",    "VINTAGE", "TREND"};
}

// Trade words for suppliers; FORNITURE and FORNITURE GENERALI both appear, so two picks can differ
// only by a second word.
QStringList attivitaFornitori()
{
    return {"FORNITURE",  "INGROSSO",     "DISTRIBUZIONE", "TESSILE",       "CALZATURIFICIO", "COMMERCIALE",
            "FERRAMENTA", "CARTOTECNICA", "CASALINGHI",    "IMPORT EXPORT", "ALIMENTARI",     "FORNITURE GENERALI"};
}

// Company form suffixes. & C. S.N.C. starts with an ampersand, and S.R.L.S. contains S.R.L., so
// code that matches on these must compare whole entries rather than prefixes.
QStringList formeSocietarie()
{
    return {"S.R.L.", "S.N.C.", "S.P.A.", "S.A.S.", "& C. S.N.C.", "S.R.L.S."};
}

// Article family names; two contain a hyphen, and NOVITÀ holds a non-ASCII letter.
QStringList famiglie()
{
    return {"CONTINUATIVO", "PRIMAVERA-ESTATE", "AUTUNNO-INVERNO", "NOVITÀ", "PROMOZIONE", "FINE SERIE"};
}

// Each category carries its name, a number and its subgroups. Every subgroup named here is used by
// at least one catalogue entry, and every catalogue entry's category and subgroup appear here.
// CARTOLERIA has two subgroups and the others have three.
QList<Categoria> categorie()
{
    return {
        {"ABBIGLIAMENTO", 110, {"UOMO", "DONNA", "BAMBINO"}},
        {"CALZATURE", 95, {"UOMO", "DONNA", "SPORT"}},
        {"CASALINGHI", 75, {"CUCINA", "TAVOLA", "PULIZIA"}},
        {"FERRAMENTA", 65, {"UTENSILI", "MINUTERIA", "ELETTRICO"}},
        {"CARTOLERIA", 85, {"SCUOLA", "UFFICIO"}},
        {"DROGHERIA", 40, {"PASTA E RISO", "CONDIMENTI", "DOLCI"}},
    };
}

// Each entry gives category, subgroup, article name, a code among PZ, CONF and PAIA, a size type,
// three numbers, a list of descriptive words and a flag.
QList<VoceCatalogo> catalogo()
{
    // Entries follow the order of categorie and of each category's subgroups, so the entries of
    // one subgroup sit next to each other. In every entry the last of the three numbers is larger
    // than the middle one, an order to keep when adding entries. Several names hold non-ASCII
    // letters (PLISSÉ, DÉCOLLETÉ, CAPACITÀ).
    static const QList<VoceCatalogo> elenco = {
        {"ABBIGLIAMENTO",
         "UOMO",
         "MAGLIA",
         "PZ",
         "LETTERE",
         22,
         900,
         2400,
         {"COTONE", "LANA MERINO", "MISTO LINO"},
         true},
        {"ABBIGLIAMENTO", "UOMO", "CAMICIA", "PZ", "LETTERE", 22, 1200, 2800, {"OXFORD", "POPELINE", "LINO"}, true},
        {"ABBIGLIAMENTO", "UOMO", "PANTALONE", "PZ", "LETTERE", 22, 1400, 3200, {"CHINO", "VELLUTO", "CARGO"}, true},
        {"ABBIGLIAMENTO",
         "UOMO",
         "FELPA",
         "PZ",
         "LETTERE",
         22,
         1100,
         2600,
         {"CON CAPPUCCIO", "GIROCOLLO", "ZIP"},
         true},
        {"ABBIGLIAMENTO", "UOMO", "POLO", "PZ", "LETTERE", 22, 800, 1900, {"PIQUET", "JERSEY"}, true},
        {"ABBIGLIAMENTO",
         "UOMO",
         "GIACCA",
         "PZ",
         "LETTERE",
         22,
         3500,
         7500,
         {"IMBOTTITA", "IMPERMEABILE", "LANA"},
         true},
        {"ABBIGLIAMENTO", "DONNA", "T-SHIRT", "PZ", "LETTERE", 22, 500, 1300, {"COTONE", "SCOLLO V", "STAMPATA"}, true},
        {"ABBIGLIAMENTO", "DONNA", "GONNA", "PZ", "LETTERE", 22, 1200, 2900, {"PLISSÉ", "A TUBINO", "JEANS"}, true},
        {"ABBIGLIAMENTO",
         "DONNA",
         "MAGLIONE",
         "PZ",
         "LETTERE",
         22,
         1500,
         3600,
         {"CACHEMIRE", "TRECCE", "COLLO ALTO"},
         true},
        {"ABBIGLIAMENTO", "DONNA", "JEANS", "PZ", "LETTERE", 22, 1600, 3400, {"SKINNY", "VITA ALTA", "BOOTCUT"}, false},
        {"ABBIGLIAMENTO", "DONNA", "CAMICETTA", "PZ", "LETTERE", 22, 1100, 2500, {"SETA", "VISCOSA", "PIZZO"}, true},
        {"ABBIGLIAMENTO", "DONNA", "CARDIGAN", "PZ", "LETTERE", 22, 1400, 3000, {"LANA", "COTONE"}, true},
        {"ABBIGLIAMENTO", "BAMBINO", "TUTA", "PZ", "BAMBINO", 22, 900, 2000, {"FELPATA", "SPORTIVA"}, true},
        {"ABBIGLIAMENTO", "BAMBINO", "PIGIAMA", "PZ", "BAMBINO", 22, 700, 1600, {"COTONE", "FLANELLA"}, true},
        {"ABBIGLIAMENTO",
         "BAMBINO",
         "CALZE",
         "CONF",
         "BAMBINO",
         22,
         300,
         700,
         {"CONFEZIONE 3 PAIA", "ANTISCIVOLO"},
         false},
        {"CALZATURE", "UOMO", "MOCASSINO", "PAIA", "SCARPE UOMO", 22, 2500, 5500, {"PELLE", "CAMOSCIO"}, true},
        {"CALZATURE",
         "UOMO",
         "STRINGATA",
         "PAIA",
         "SCARPE UOMO",
         22,
         3000,
         6000,
         {"DERBY PELLE", "OXFORD PELLE"},
         true},
        {"CALZATURE", "UOMO", "STIVALETTO", "PAIA", "SCARPE UOMO", 22, 3500, 6500, {"CHELSEA", "ANFIBIO"}, true},
        {"CALZATURE",
         "DONNA",
         "DÉCOLLETÉ",
         "PAIA",
         "SCARPE DONNA",
         22,
         2800,
         5800,
         {"TACCO 8", "TACCO 5", "VERNICE"},
         true},
        {"CALZATURE", "DONNA", "BALLERINA", "PAIA", "SCARPE DONNA", 22, 1500, 3200, {"PELLE", "TESSUTO"}, true},
        {"CALZATURE",
         "DONNA",
         "SANDALO",
         "PAIA",
         "SCARPE DONNA",
         22,
         1600,
         3800,
         {"INFRADITO", "ZEPPA", "FASCETTA"},
         true},
        {"CALZATURE", "SPORT", "SNEAKER", "PAIA", "SCARPE UOMO", 22, 2200, 4800, {"RUNNING", "TELA", "BASSA"}, true},
        {"CALZATURE", "SPORT", "CIABATTA", "PAIA", "SCARPE DONNA", 22, 500, 1200, {"PISCINA", "MARE"}, true},
        {"CASALINGHI",
         "CUCINA",
         "PENTOLA",
         "PZ",
         "DIAMETRO",
         22,
         1200,
         3000,
         {"ACCIAIO INOX", "ALLUMINIO", "RAME"},
         false},
        {"CASALINGHI",
         "CUCINA",
         "PADELLA",
         "PZ",
         "DIAMETRO",
         22,
         900,
         2600,
         {"ANTIADERENTE", "PIETRA", "FERRO"},
         false},
        {"CASALINGHI", "CUCINA", "CASSERUOLA", "PZ", "DIAMETRO", 22, 1100, 2800, {"DUE MANICI", "GHISA"}, false},
        {"CASALINGHI", "CUCINA", "CARAFFA", "PZ", "CAPACITÀ", 22, 400, 1200, {"VETRO", "FILTRANTE"}, false},
        {"CASALINGHI", "CUCINA", "CONTENITORE", "PZ", "CAPACITÀ", 22, 250, 900, {"ERMETICO", "VETRO", "FRIGO"}, false},
        {"CASALINGHI", "TAVOLA", "PIATTO PIANO", "PZ", "UNICA", 22, 200, 650, {"PORCELLANA", "GRES"}, true},
        {"CASALINGHI", "TAVOLA", "BICCHIERI", "CONF", "UNICA", 22, 400, 1100, {"ACQUA 6 PZ", "VINO 6 PZ"}, false},
        {"CASALINGHI", "TAVOLA", "TOVAGLIA", "PZ", "TOVAGLIE", 22, 900, 2400, {"COTONE", "ANTIMACCHIA"}, true},
        {"CASALINGHI", "PULIZIA", "SECCHIO", "PZ", "CAPACITÀ", 22, 300, 900, {"CON STRIZZATORE", "PLASTICA"}, true},
        {"CASALINGHI", "PULIZIA", "SCOPA", "PZ", "UNICA", 22, 250, 800, {"SETOLE MORBIDE", "PER ESTERNI"}, false},
        {"FERRAMENTA", "UTENSILI", "MARTELLO", "PZ", "PESO ATTREZZI", 22, 600, 1800, {"CARPENTIERE", "GOMMA"}, false},
        {"FERRAMENTA", "UTENSILI", "CACCIAVITE", "PZ", "PUNTE", 22, 250, 900, {"TAGLIO", "CROCE", "TORX"}, false},
        {"FERRAMENTA",
         "UTENSILI",
         "PINZA",
         "PZ",
         "UNICA",
         22,
         500,
         1500,
         {"UNIVERSALE", "BECCHI LUNGHI", "SPELAFILI"},
         false},
        {"FERRAMENTA", "UTENSILI", "METRO", "PZ", "LUNGHEZZE", 22, 300, 1200, {"AVVOLGIBILE", "PIEGHEVOLE"}, false},
        {"FERRAMENTA", "MINUTERIA", "VITI", "CONF", "VITI", 22, 150, 600, {"LEGNO", "TRUCIOLARE", "METRICHE"}, false},
        {"FERRAMENTA", "MINUTERIA", "TASSELLI", "CONF", "TASSELLI", 22, 150, 500, {"NYLON", "MURO PIENO"}, false},
        {"FERRAMENTA", "MINUTERIA", "CHIODI", "CONF", "VITI", 22, 120, 400, {"ACCIAIO", "TESTA PIANA"}, false},
        {"FERRAMENTA", "ELETTRICO", "LAMPADINA LED", "PZ", "WATT", 22, 150, 700, {"E27", "E14", "GU10"}, false},
        {"FERRAMENTA", "ELETTRICO", "PROLUNGA", "PZ", "LUNGHEZZE", 22, 400, 1500, {"3 PRESE", "AVVOLGICAVO"}, false},
        {"FERRAMENTA", "ELETTRICO", "NASTRO ISOLANTE", "PZ", "UNICA", 22, 60, 200, {"PVC"}, true},
        {"CARTOLERIA",
         "SCUOLA",
         "QUADERNO",
         "PZ",
         "FORMATI",
         22,
         60,
         250,
         {"RIGHE", "QUADRETTI 5 MM", "QUADRETTI 1 CM"},
         false},
        {"CARTOLERIA", "SCUOLA", "PENNA A SFERA", "PZ", "UNICA", 22, 30, 150, {"SCATTO", "CANCELLABILE"}, true},
        {"CARTOLERIA",
         "SCUOLA",
         "MATITE COLORATE",
         "CONF",
         "CONFEZIONI",
         22,
         200,
         900,
         {"ACQUARELLABILI", "CLASSICHE"},
         false},
        {"CARTOLERIA", "SCUOLA", "ZAINO", "PZ", "UNICA", 22, 1500, 4000, {"SCUOLA ESTENSIBILE", "SPORT"}, true},
        {"CARTOLERIA", "UFFICIO", "RISMA CARTA", "CONF", "FORMATI", 22, 250, 700, {"80 G", "100 G"}, false},
        {"CARTOLERIA", "UFFICIO", "RACCOGLITORE", "PZ", "FORMATI", 22, 150, 500, {"AD ANELLI", "A LEVA"}, true},
        {"CARTOLERIA", "UFFICIO", "EVIDENZIATORE", "CONF", "CONFEZIONI", 22, 150, 600, {"FLUO", "PASTELLO"}, false},
        {"DROGHERIA",
         "PASTA E RISO",
         "SPAGHETTI",
         "CONF",
         "PESO",
         4,
         60,
         180,
         {"GRANO DURO", "TRAFILATI AL BRONZO"},
         false},
        {"DROGHERIA", "PASTA E RISO", "PENNE RIGATE", "CONF", "PESO", 4, 60, 180, {"GRANO DURO", "INTEGRALI"}, false},
        {"DROGHERIA", "PASTA E RISO", "RISO", "CONF", "PESO", 4, 120, 350, {"CARNAROLI", "ARBORIO", "BASMATI"}, false},
        {"DROGHERIA", "CONDIMENTI", "OLIO EXTRAVERGINE", "PZ", "LITRI", 4, 450, 1100, {"DI OLIVA", "DOP"}, false},
        {"DROGHERIA", "CONDIMENTI", "PASSATA DI POMODORO", "PZ", "PESO", 4, 70, 200, {"RUSTICA", "VELLUTATA"}, false},
        {"DROGHERIA", "CONDIMENTI", "ACETO BALSAMICO", "PZ", "LITRI", 22, 250, 900, {"DI MODENA IGP"}, false},
        {"DROGHERIA", "DOLCI", "BISCOTTI", "CONF", "PESO", 10, 150, 400, {"FROLLINI", "INTEGRALI", "AL CACAO"}, false},
        {"DROGHERIA", "DOLCI", "MIELE", "PZ", "PESO", 10, 300, 800, {"DI ACACIA", "MILLEFIORI", "DI CASTAGNO"}, false},
        {"DROGHERIA",
         "DOLCI",
         "CIOCCOLATO",
         "PZ",
         "PESO",
         10,
         120,
         400,
         {"FONDENTE 70%", "AL LATTE", "GIANDUIA"},
         false},
        {"DROGHERIA",
         "DOLCI",
         "CONFETTURA",
         "PZ",
         "PESO",
         10,
         180,
         450,
         {"DI ALBICOCCHE", "DI FRAGOLE", "EXTRA DI PESCHE"},
         false},
    };
    // Returns a copy of the static list, as comuni does.
    return elenco;
}

// Maps a size type to its labels by exact, case-sensitive comparison. A type with no branch, such
// as the UNICA used by several catalogue entries, gives an empty list. The labels are display text
// with decimal commas (0,5 L) and units attached, not numbers to parse.
QStringList misure(const QString& tipo)
{
    // Letter sizes run from XS to XXL, child sizes from 2 to 12 years.
    if (tipo == QLatin1String("LETTERE"))
        return {"XS", "S", "M", "L", "XL", "XXL"};
    if (tipo == QLatin1String("BAMBINO"))
        return {"2 ANNI", "4 ANNI", "6 ANNI", "8 ANNI", "10 ANNI", "12 ANNI"};
    // Men's and women's shoe sizes overlap from 39 to 41, so a label alone does not tell the two
    // lists apart.
    if (tipo == QLatin1String("SCARPE UOMO"))
        return {"39", "40", "41", "42", "43", "44", "45", "46"};
    if (tipo == QLatin1String("SCARPE DONNA"))
        return {"35", "36", "37", "38", "39", "40", "41"};
    if (tipo == QLatin1String("DIAMETRO"))
        return {"Ø 16 CM", "Ø 20 CM", "Ø 24 CM", "Ø 28 CM", "Ø 32 CM"};
    if (tipo == QLatin1String("CAPACITÀ"))
        return {"0,5 L", "1 L", "1,5 L", "2 L", "3 L", "5 L"};
    if (tipo == QLatin1String("TOVAGLIE"))
        return {"80X80 CM", "140X180 CM", "140X240 CM", "180X300 CM"};
    if (tipo == QLatin1String("PESO ATTREZZI"))
        return {"300 G", "500 G", "800 G", "1 KG"};
    if (tipo == QLatin1String("PUNTE"))
        return {"3 MM", "4 MM", "5,5 MM", "6,5 MM", "8 MM"};
    if (tipo == QLatin1String("LUNGHEZZE"))
        return {"3 M", "5 M", "10 M", "15 M"};
    if (tipo == QLatin1String("VITI"))
        return {"3X16 MM", "3,5X25 MM", "4X30 MM", "4X40 MM", "5X50 MM", "6X60 MM"};
    if (tipo == QLatin1String("TASSELLI"))
        return {"Ø 5 MM", "Ø 6 MM", "Ø 8 MM", "Ø 10 MM"};
    if (tipo == QLatin1String("WATT"))
        return {"5 W", "8 W", "10 W", "13 W", "18 W"};
    if (tipo == QLatin1String("FORMATI"))
        return {"A5", "A4", "A3"};
    if (tipo == QLatin1String("CONFEZIONI"))
        return {"4 PZ", "6 PZ", "12 PZ", "24 PZ"};
    // PESO and PESO ATTREZZI are distinct types with different labels; because each comparison is
    // exact, the order of the tests does not mix them up.
    if (tipo == QLatin1String("PESO"))
        return {"250 G", "500 G", "1 KG"};
    if (tipo == QLatin1String("LITRI"))
        return {"0,25 L", "0,5 L", "0,75 L", "1 L"};
    // Reached by any type not matched above.
    return {};
}

// Returns true for a type listed here, by exact, case-sensitive match. The letter, child and shoe
// size types, and UNICA, give false.
bool misureCrescenti(const QString& tipo)
{
    // Each name here also has a branch in misure; keep the two in step when adding a size type.
    static const QStringList crescenti = {"DIAMETRO",   "CAPACITÀ", "TOVAGLIE", "PESO ATTREZZI", "PUNTE",
                                          "LUNGHEZZE",  "VITI",     "TASSELLI", "WATT",          "FORMATI",
                                          "CONFEZIONI", "PESO",     "LITRI"};
    // An unknown type gives false rather than an error.
    return crescenti.contains(tipo);
}

} // namespace DatiEsempio
