/*
  The stock ledger: the database keeps the stock, the movements that mirror
  purchases and sales, and the totals, whoever writes.

  Stock
  - Only movement lines move stock. Each insert, change and delete of a line
    applies its own delta to its size (C_ARTICOLO, C_MISURA): QUANTITA loads
    minus unloads, QUANTITAACQ loads, QUANTITAVEN unloads. The direction is the
    line's own FLAG_CARICO / FLAG_SCARICO ('+'): both flags count on both sides,
    neither on none. A NULL quantity counts as 0, a negative one with its sign;
    a line without a size moves nothing. Nothing is ever recounted from sums:
    stock typed on a size (or corrected by hand) stays, and movements add to it.
  - The values of a size follow from its quantities and prices at every change,
    whatever the writer sent: VALOREACQ = QUANTITAACQ x PREZZOACQUISTONETTO,
    VALOREVEN = QUANTITAVEN x PREZZOSCONTATO, VALOREMAGAZZINO = QUANTITA x
    PREZZOACQUISTONETTO, rounded half to even to four decimals like Money (a
    NUMERIC assignment would round half away from zero). A blank price counts
    as 0. The article's automatic price update flag does not matter here: it
    governs the price chain, not the values.
  - Sizes are the truth. An article with sizes holds in its six stock columns
    the sum of its sizes, kept by the delta of every change of a size (movement,
    hand correction, size added or deleted); the first size of an article takes
    over the article's own stock instead of adding to it, so the stock
    CREA_PRIMA_MISURA copies is not counted twice. An article without sizes
    keeps the stock typed on it, with its values computed the same way.
  - Writes to an article's stock columns: in sizes mode they are ignored (the
    stock is the sum of the sizes). In plain mode an article has one size: a
    correction of the article's quantities reaches that size once, by its
    delta, and the article then shows the size again. A plain-mode article
    with several sizes (left by a shop that changed mode) cannot be corrected
    on the article: E_GIACENZA_ARTICOLO_MISURE says so.
  - DATAULTIMOACQUISTO / DATAULTIMAVENDITA: the date of the article's latest
    loading / unloading movement line, whatever its quantity. Kept at every
    insert, change and delete of a line; a line that may have been the latest
    is replaced by the latest one left, found through a descending index.

  Direction
  - A new movement without flags takes its reason's, and its description when
    it has none. A new line without reason takes its movement's; a line
    without flags takes those of its reason when it names one, else its
    movement's. A line moved to another reason takes that reason's flags.
    From then on only the line's own flags count (stock and the lists alike).

  Mirrors of purchases and sales
  - A purchase (sale) gets, when it is inserted, its stock movement
    (C_MOV_MAG): year, date, reason and flags, party, document and notes follow
    its later changes. Each line gets one movement line (C_MOVMAG_DETT) that
    follows its size, quantity, price, amounts and reason; C_MOVMAG is the
    document's movement. Deleting a line or a document removes its mirror.
  - The reason of a line is its own, else its document's, else the one tagged
    ACQUISTO (VENDITA); a document without one takes the tagged one. Reasons
    are always found by SIGLA. Were no reason to be had, a purchase still
    loads and a sale still unloads.
  - "Abilita movimenti magazzino" (VALORIDEFAULT.MOVIMENTI_MAGAZZINO) is read
    when a header is inserted: 'N' gives it no movement.
  - One rule: a document without a movement (the option was off, or its
    movement was erased, as the quantity reset does) never gets one, so its
    later line changes move no stock; a line whose mirror was erased never gets
    one back. The links are kept by the database: what a window sends for them
    is ignored, except the NULL left by the erasing of the movement.
  - Mirrors are written only by the document triggers and by the procedures
    that own movements (quick movements, invoices, the quantity reset), each
    through the one pass below. Any other write to a mirror or to its lines is
    refused with E_MOVIMENTO_DI_DOCUMENTO naming the owning document: a mirror
    edited or deleted from the load/unload window would leave its document
    disagreeing with the stock, and deleting the document afterwards would
    reverse the stock twice.
  - The pass is the context variable ORIGINE_MOVIMENTI of the transaction
    (namespace USER_TRANSACTION). A writer sets it to its origin code around
    its writes and puts back the value it found; the code is what FLAG_CHI of
    the movements and lines it inserts records. While it is empty FLAG_CHI is
    'MAN'. Codes: 'ACQ' purchases, 'VEN' sales, 'RAP' quick movements, 'FAT'
    invoices. Movements marked 'ACQ', 'VEN' or 'FAT' belong to a document and
    are the mirrors guarded here. FLAG_CHI is written by the database only.
    The pass guards the ledger against the program's own mistakes; it is not
    a permission (any attachment may set a context variable).

  Totals
  - Headers of purchases, sales and movements hold IMPONIBILE, IMPOSTA and
    TOTALE = the sums of their lines (NULL as 0), kept by the delta of every
    line change; a line's taxable amount is already net of its discount (and,
    on a purchase, includes its transport), so the total is taxable + VAT.
    SCONTO (purchases: the lines' TOTSCONTO; sales: each line's SCONTO x
    QUANTITA) and SPESE (the lines' SPESETRASPORTO) are shown for information
    and are not subtracted or added again. What a window sends for them is
    ignored.
  - SALDOARTICOLI of a customer (supplier) is the total of its sales'
    (purchases') lines, kept by the delta of every change of a header total or
    party.

  Internal context variables (USER_TRANSACTION), set and put back by these
  triggers only: REGISTRO_INTERNO ('S' while they write the sums, dates and
  totals they derive) and ARTICOLO_DAL_CHIAMANTE ('S' while a size is changed
  by a writer that brings its article up to date itself: a movement line,
  which changes stock and latest dates of the article in one write, and a
  plain-mode correction of an article written into its size).

  Cost: a line save reads and writes a bounded number of rows by key (its
  document and movement, its size and article, the party), never sums the
  ledger; the few alignments of existing data below run once.
*/

CREATE OR ALTER EXCEPTION E_MOVIMENTO_DI_DOCUMENTO
    'Movimento creato da un documento: modificarlo o cancellarlo dal documento';
CREATE OR ALTER EXCEPTION E_GIACENZA_ARTICOLO_MISURE
    'L''articolo ha più misure: la sua giacenza è la somma delle misure e si corregge misura per misura';

SET TERM ^ ;

-- a x b rounded half to even to four decimals, computed on the integer parts
-- and ten-thousandths of both, so that no intermediate overflows before the
-- result itself would.
CREATE OR ALTER FUNCTION PRODOTTO_IMPORTI (A NUMERIC(18, 4), B NUMERIC(18, 4))
RETURNS NUMERIC(18, 4)
AS
    DECLARE SEGNO INTEGER;
    DECLARE A1 BIGINT;
    DECLARE A0 BIGINT;
    DECLARE B1 BIGINT;
    DECLARE B0 BIGINT;
    DECLARE P BIGINT;
    DECLARE T BIGINT;
    DECLARE RESTO BIGINT;
BEGIN
    IF (A IS NULL OR B IS NULL) THEN
        RETURN NULL;
    SEGNO = SIGN(A) * SIGN(B);
    IF (SEGNO = 0) THEN
        RETURN 0;
    A = ABS(A);
    B = ABS(B);
    A1 = TRUNC(A);
    A0 = (A - A1) * 10000;
    B1 = TRUNC(B);
    B0 = (B - B1) * 10000;
    P = A0 * B0;
    T = A1 * B1 * 10000 + A1 * B0 + A0 * B1 + P / 10000;
    RESTO = MOD(P, 10000);
    IF (RESTO > 5000 OR (RESTO = 5000 AND MOD(T, 2) = 1)) THEN
        T = T + 1;
    RETURN (SEGNO * T) * 0.0001;
END^

-- The reason C_CAUSALE, else the one tagged SIGLA; with no reason at all, the
-- given direction.
CREATE OR ALTER PROCEDURE CAUSALE_DOCUMENTO (
    C_CAUSALE INTEGER,
    SIGLA VARCHAR(20),
    CARICO CHAR(1),
    SCARICO CHAR(1))
RETURNS (
    CODICE INTEGER,
    DESCRIZIONE VARCHAR(100),
    FLAG_CARICO CHAR(1),
    FLAG_SCARICO CHAR(1))
AS
BEGIN
    CODICE = NULL;
    IF (C_CAUSALE IS NOT NULL) THEN
        SELECT C.CODICE, C.DESCRIZIONE, C.FLAG_CARICO, C.FLAG_SCARICO FROM CAUSALI_MAGAZZINO C
        WHERE C.CODICE = :C_CAUSALE
        INTO :CODICE, :DESCRIZIONE, :FLAG_CARICO, :FLAG_SCARICO;
    IF (CODICE IS NULL) THEN
        SELECT C.CODICE, C.DESCRIZIONE, C.FLAG_CARICO, C.FLAG_SCARICO FROM CAUSALI_MAGAZZINO C
        WHERE C.SIGLA = :SIGLA
        INTO :CODICE, :DESCRIZIONE, :FLAG_CARICO, :FLAG_SCARICO;
    IF (CODICE IS NULL) THEN
    BEGIN
        FLAG_CARICO = CARICO;
        FLAG_SCARICO = SCARICO;
    END
END^

-- Refuses a write to the movement MOVIMENTO, which belongs to a document.
CREATE OR ALTER PROCEDURE RIFIUTA_MOVIMENTO_DI_DOCUMENTO (MOVIMENTO INTEGER)
AS
    DECLARE CHI VARCHAR(5);
    DECLARE NUMERO INTEGER;
BEGIN
    SELECT M.FLAG_CHI, M.NUMERO_FATTURA FROM MOVIMENTI_MAG M WHERE M.CODICE = :MOVIMENTO INTO :CHI, :NUMERO;
    IF (CHI = 'ACQ') THEN
    BEGIN
        SELECT A.CODICE FROM ACQUISTI_MIS A WHERE A.C_MOV_MAG = :MOVIMENTO INTO :NUMERO;
        EXCEPTION E_MOVIMENTO_DI_DOCUMENTO 'Movimento creato dall''acquisto N° ' || COALESCE(CAST(NUMERO AS VARCHAR(12)), '?')
            || ': modificarlo o cancellarlo dagli Acquisti';
    END
    IF (CHI = 'VEN') THEN
    BEGIN
        SELECT V.CODICE FROM VENDITE_MIS V WHERE V.C_MOV_MAG = :MOVIMENTO INTO :NUMERO;
        EXCEPTION E_MOVIMENTO_DI_DOCUMENTO 'Movimento creato dalla vendita N° ' || COALESCE(CAST(NUMERO AS VARCHAR(12)), '?')
            || ': modificarlo o cancellarlo dalle Vendite';
    END
    IF (CHI = 'FAT') THEN
        EXCEPTION E_MOVIMENTO_DI_DOCUMENTO 'Movimento creato dalla fattura N° ' || COALESCE(CAST(NUMERO AS VARCHAR(12)), '?')
            || ': modificarlo o cancellarlo dalle Fatture';
    EXCEPTION E_MOVIMENTO_DI_DOCUMENTO;
END^

SET TERM ; ^

/*
  Existing data, aligned once before the triggers below take over.
  - Movements: every movement of an existing archive was written by hand
    ('MAN'); flags and description from the reason where missing.
  - Lines: the direction each had in the lists until now (the line's flags,
    else the movement's, else its reason's) becomes its own.
  - Headers' totals are the sums of their lines.
  - Sizes get their values; an article with sizes gets the sums of its sizes
    in sizes mode; in plain mode its one size takes the article's stock.
    The ledger is not recounted: the quantities stay as the archive holds them.
  - The dates of the latest load and unload come from the ledger.
*/

UPDATE MOVIMENTI_MAG_DETTAGLI D SET
    D.FLAG_CHI = 'MAN',
    D.FLAG_CARICO = COALESCE(D.FLAG_CARICO,
        (SELECT M.FLAG_CARICO FROM MOVIMENTI_MAG M WHERE M.ANNO = D.ANNO AND M.DATA = D.DATA AND M.CODICE = D.C_MOVIMENTO),
        (SELECT C.FLAG_CARICO FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = COALESCE(D.C_CAUSALE,
            (SELECT M.C_CAUSALE FROM MOVIMENTI_MAG M WHERE M.ANNO = D.ANNO AND M.DATA = D.DATA AND M.CODICE = D.C_MOVIMENTO))),
        '-'),
    D.FLAG_SCARICO = COALESCE(D.FLAG_SCARICO,
        (SELECT M.FLAG_SCARICO FROM MOVIMENTI_MAG M WHERE M.ANNO = D.ANNO AND M.DATA = D.DATA AND M.CODICE = D.C_MOVIMENTO),
        (SELECT C.FLAG_SCARICO FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = COALESCE(D.C_CAUSALE,
            (SELECT M.C_CAUSALE FROM MOVIMENTI_MAG M WHERE M.ANNO = D.ANNO AND M.DATA = D.DATA AND M.CODICE = D.C_MOVIMENTO))),
        '-'),
    D.C_CAUSALE = COALESCE(D.C_CAUSALE,
        (SELECT M.C_CAUSALE FROM MOVIMENTI_MAG M WHERE M.ANNO = D.ANNO AND M.DATA = D.DATA AND M.CODICE = D.C_MOVIMENTO));

UPDATE MOVIMENTI_MAG M SET
    M.FLAG_CHI = 'MAN',
    M.FLAG_CARICO = COALESCE(M.FLAG_CARICO,
        IIF(M.FLAG_SCARICO IS NULL, (SELECT C.FLAG_CARICO FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = M.C_CAUSALE), '-')),
    M.FLAG_SCARICO = COALESCE(M.FLAG_SCARICO,
        IIF(M.FLAG_CARICO IS NULL, (SELECT C.FLAG_SCARICO FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = M.C_CAUSALE), '-')),
    M.DES_CAUSALE = COALESCE(M.DES_CAUSALE, (SELECT C.DESCRIZIONE FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = M.C_CAUSALE));

UPDATE MOVIMENTI_MAG M SET
    M.IMPONIBILE = COALESCE((SELECT SUM(COALESCE(D.IMPONIBILE, 0)) FROM MOVIMENTI_MAG_DETTAGLI D
                             WHERE D.ANNO = M.ANNO AND D.DATA = M.DATA AND D.C_MOVIMENTO = M.CODICE), 0),
    M.IMPOSTA = COALESCE((SELECT SUM(COALESCE(D.IMPOSTA, 0)) FROM MOVIMENTI_MAG_DETTAGLI D
                          WHERE D.ANNO = M.ANNO AND D.DATA = M.DATA AND D.C_MOVIMENTO = M.CODICE), 0),
    M.TOTALE = COALESCE((SELECT SUM(COALESCE(D.TOTALE, 0)) FROM MOVIMENTI_MAG_DETTAGLI D
                         WHERE D.ANNO = M.ANNO AND D.DATA = M.DATA AND D.C_MOVIMENTO = M.CODICE), 0);

-- Articles without sizes value their own stock.
UPDATE ARTICOLI A SET
    A.VALOREACQ = PRODOTTO_IMPORTI(A.QUANTITAACQ, COALESCE(A.PREZZOACQUISTONETTO, 0)),
    A.VALOREVEN = PRODOTTO_IMPORTI(A.QUANTITAVEN, COALESCE(A.PREZZOSCONTATO, 0)),
    A.VALOREMAGAZZINO = PRODOTTO_IMPORTI(A.QUANTITA, COALESCE(A.PREZZOACQUISTONETTO, 0))
WHERE NOT EXISTS (SELECT 1 FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE);

-- Plain mode: the one size of an article takes the article's stock.
UPDATE ARTICOLI_DETT D SET
    D.QUANTITA = (SELECT A.QUANTITA FROM ARTICOLI A WHERE A.CODICE = D.C_ARTICOLO),
    D.QUANTITAACQ = (SELECT A.QUANTITAACQ FROM ARTICOLI A WHERE A.CODICE = D.C_ARTICOLO),
    D.QUANTITAVEN = (SELECT A.QUANTITAVEN FROM ARTICOLI A WHERE A.CODICE = D.C_ARTICOLO)
WHERE COALESCE((SELECT V.ARTICOLI_MISURE FROM VALORIDEFAULT V WHERE V.CODICE = 1), 'S') = 'N'
  AND NOT EXISTS (SELECT 1 FROM ARTICOLI_DETT O WHERE O.C_ARTICOLO = D.C_ARTICOLO AND O.CODICE <> D.CODICE);

UPDATE ARTICOLI_DETT D SET
    D.VALOREACQ = PRODOTTO_IMPORTI(D.QUANTITAACQ, COALESCE(D.PREZZOACQUISTONETTO, 0)),
    D.VALOREVEN = PRODOTTO_IMPORTI(D.QUANTITAVEN, COALESCE(D.PREZZOSCONTATO, 0)),
    D.VALOREMAGAZZINO = PRODOTTO_IMPORTI(D.QUANTITA, COALESCE(D.PREZZOACQUISTONETTO, 0));

-- Every article with sizes holds their sums.
UPDATE ARTICOLI A SET
    A.QUANTITA = (SELECT SUM(D.QUANTITA) FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE),
    A.QUANTITAACQ = (SELECT SUM(D.QUANTITAACQ) FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE),
    A.QUANTITAVEN = (SELECT SUM(D.QUANTITAVEN) FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE),
    A.VALOREACQ = (SELECT SUM(D.VALOREACQ) FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE),
    A.VALOREVEN = (SELECT SUM(D.VALOREVEN) FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE),
    A.VALOREMAGAZZINO = (SELECT SUM(D.VALOREMAGAZZINO) FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE)
WHERE EXISTS (SELECT 1 FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = A.CODICE);

UPDATE ARTICOLI A SET
    A.DATAULTIMOACQUISTO = COALESCE((SELECT MAX(R.DATA) FROM MOVIMENTI_MAG_DETTAGLI R
                                     WHERE R.C_ARTICOLO = A.CODICE AND R.FLAG_CARICO = '+'), A.DATAULTIMOACQUISTO),
    A.DATAULTIMAVENDITA = COALESCE((SELECT MAX(R.DATA) FROM MOVIMENTI_MAG_DETTAGLI R
                                    WHERE R.C_ARTICOLO = A.CODICE AND R.FLAG_SCARICO = '+'), A.DATAULTIMAVENDITA)
WHERE EXISTS (SELECT 1 FROM MOVIMENTI_MAG_DETTAGLI R WHERE R.C_ARTICOLO = A.CODICE);

-- The latest loading and unloading line of an article, read from the top.
CREATE DESCENDING INDEX IX_MOVMAG_DETT_ULTIMO_CARICO ON MOVIMENTI_MAG_DETTAGLI (C_ARTICOLO, FLAG_CARICO, DATA);
CREATE DESCENDING INDEX IX_MOVMAG_DETT_ULTIMO_SCARICO ON MOVIMENTI_MAG_DETTAGLI (C_ARTICOLO, FLAG_SCARICO, DATA);

SET TERM ^ ;

-- ---------------------------------------------------------------------------
-- Sizes and articles

CREATE OR ALTER TRIGGER ARTICOLI_DETT_BIU_VALORI FOR ARTICOLI_DETT
ACTIVE BEFORE INSERT OR UPDATE POSITION 20
AS
BEGIN
    NEW.VALOREACQ = PRODOTTO_IMPORTI(NEW.QUANTITAACQ, COALESCE(NEW.PREZZOACQUISTONETTO, 0));
    NEW.VALOREVEN = PRODOTTO_IMPORTI(NEW.QUANTITAVEN, COALESCE(NEW.PREZZOSCONTATO, 0));
    NEW.VALOREMAGAZZINO = PRODOTTO_IMPORTI(NEW.QUANTITA, COALESCE(NEW.PREZZOACQUISTONETTO, 0));
END^

-- The article follows each change of one of its sizes by its delta; its first
-- size takes over the article's own stock.
CREATE OR ALTER TRIGGER ARTICOLI_DETT_AIUD_ARTICOLO FOR ARTICOLI_DETT
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20
AS
    DECLARE PRIMA VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE') = 'S') THEN
        EXIT;
    IF (UPDATING) THEN
        IF (NEW.C_ARTICOLO = OLD.C_ARTICOLO
            AND NEW.QUANTITA = OLD.QUANTITA AND NEW.QUANTITAACQ = OLD.QUANTITAACQ
            AND NEW.QUANTITAVEN = OLD.QUANTITAVEN AND NEW.VALOREACQ = OLD.VALOREACQ
            AND NEW.VALOREVEN = OLD.VALOREVEN AND NEW.VALOREMAGAZZINO = OLD.VALOREMAGAZZINO) THEN
            EXIT;
    PRIMA = RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO');
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', 'S');
    IF (UPDATING AND NEW.C_ARTICOLO = OLD.C_ARTICOLO) THEN
        UPDATE ARTICOLI A SET
            A.QUANTITA = A.QUANTITA + (NEW.QUANTITA - OLD.QUANTITA),
            A.QUANTITAACQ = A.QUANTITAACQ + (NEW.QUANTITAACQ - OLD.QUANTITAACQ),
            A.QUANTITAVEN = A.QUANTITAVEN + (NEW.QUANTITAVEN - OLD.QUANTITAVEN),
            A.VALOREACQ = A.VALOREACQ + (NEW.VALOREACQ - OLD.VALOREACQ),
            A.VALOREVEN = A.VALOREVEN + (NEW.VALOREVEN - OLD.VALOREVEN),
            A.VALOREMAGAZZINO = A.VALOREMAGAZZINO + (NEW.VALOREMAGAZZINO - OLD.VALOREMAGAZZINO)
        WHERE A.CODICE = NEW.C_ARTICOLO;
    ELSE
    BEGIN
        IF (NOT INSERTING) THEN
            UPDATE ARTICOLI A SET
                A.QUANTITA = A.QUANTITA - OLD.QUANTITA,
                A.QUANTITAACQ = A.QUANTITAACQ - OLD.QUANTITAACQ,
                A.QUANTITAVEN = A.QUANTITAVEN - OLD.QUANTITAVEN,
                A.VALOREACQ = A.VALOREACQ - OLD.VALOREACQ,
                A.VALOREVEN = A.VALOREVEN - OLD.VALOREVEN,
                A.VALOREMAGAZZINO = A.VALOREMAGAZZINO - OLD.VALOREMAGAZZINO
            WHERE A.CODICE = OLD.C_ARTICOLO;
        IF (INSERTING AND NOT EXISTS (SELECT 1 FROM ARTICOLI_DETT D
                                      WHERE D.C_ARTICOLO = NEW.C_ARTICOLO AND D.CODICE <> NEW.CODICE)) THEN
            UPDATE ARTICOLI A SET
                A.QUANTITA = NEW.QUANTITA,
                A.QUANTITAACQ = NEW.QUANTITAACQ,
                A.QUANTITAVEN = NEW.QUANTITAVEN,
                A.VALOREACQ = NEW.VALOREACQ,
                A.VALOREVEN = NEW.VALOREVEN,
                A.VALOREMAGAZZINO = NEW.VALOREMAGAZZINO
            WHERE A.CODICE = NEW.C_ARTICOLO;
        ELSE IF (NOT DELETING) THEN
            UPDATE ARTICOLI A SET
                A.QUANTITA = A.QUANTITA + NEW.QUANTITA,
                A.QUANTITAACQ = A.QUANTITAACQ + NEW.QUANTITAACQ,
                A.QUANTITAVEN = A.QUANTITAVEN + NEW.QUANTITAVEN,
                A.VALOREACQ = A.VALOREACQ + NEW.VALOREACQ,
                A.VALOREVEN = A.VALOREVEN + NEW.VALOREVEN,
                A.VALOREMAGAZZINO = A.VALOREMAGAZZINO + NEW.VALOREMAGAZZINO
            WHERE A.CODICE = NEW.C_ARTICOLO;
    END
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA);
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA);
        EXCEPTION;
    END
END^

-- What a writer sends for an article's stock (see the head of this script).
-- After ARTICOLI_BIU (position 0), which puts back the defaults.
CREATE OR ALTER TRIGGER ARTICOLI_BIU_GIACENZA FOR ARTICOLI
ACTIVE BEFORE INSERT OR UPDATE POSITION 30
AS
    DECLARE MISURE INTEGER = 0;
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO') = 'S') THEN
        EXIT;
    IF (UPDATING) THEN
        SELECT COUNT(*) FROM (SELECT FIRST 2 D.CODICE FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = NEW.CODICE) S
        INTO :MISURE;
    IF (MISURE = 0) THEN
    BEGIN
        NEW.VALOREACQ = PRODOTTO_IMPORTI(NEW.QUANTITAACQ, COALESCE(NEW.PREZZOACQUISTONETTO, 0));
        NEW.VALOREVEN = PRODOTTO_IMPORTI(NEW.QUANTITAVEN, COALESCE(NEW.PREZZOSCONTATO, 0));
        NEW.VALOREMAGAZZINO = PRODOTTO_IMPORTI(NEW.QUANTITA, COALESCE(NEW.PREZZOACQUISTONETTO, 0));
        EXIT;
    END
    NEW.VALOREACQ = OLD.VALOREACQ;
    NEW.VALOREVEN = OLD.VALOREVEN;
    NEW.VALOREMAGAZZINO = OLD.VALOREMAGAZZINO;
    IF (NEW.QUANTITA <> OLD.QUANTITA OR NEW.QUANTITAACQ <> OLD.QUANTITAACQ
        OR NEW.QUANTITAVEN <> OLD.QUANTITAVEN) THEN
    BEGIN
        IF (COALESCE((SELECT V.ARTICOLI_MISURE FROM VALORIDEFAULT V WHERE V.CODICE = 1), 'S') <> 'N') THEN
        BEGIN
            NEW.QUANTITA = OLD.QUANTITA;
            NEW.QUANTITAACQ = OLD.QUANTITAACQ;
            NEW.QUANTITAVEN = OLD.QUANTITAVEN;
        END
        ELSE IF (MISURE > 1) THEN
            EXCEPTION E_GIACENZA_ARTICOLO_MISURE;
    END
END^

-- Plain mode: a correction of the article's quantities reaches its one size,
-- by its delta; then the article shows its size again (values included).
-- After ARTICOLI_AIU_MISURAUNICA (position 20), which copies the prices.
CREATE OR ALTER TRIGGER ARTICOLI_AU_GIACENZA FOR ARTICOLI
ACTIVE AFTER UPDATE POSITION 30
AS
    DECLARE MISURE INTEGER;
    DECLARE MISURA INTEGER;
    DECLARE Q NUMERIC(18, 4);
    DECLARE QA NUMERIC(18, 4);
    DECLARE QV NUMERIC(18, 4);
    DECLARE VA NUMERIC(18, 4);
    DECLARE VV NUMERIC(18, 4);
    DECLARE VM NUMERIC(18, 4);
    DECLARE PRIMA_CORREZIONE VARCHAR(255);
    DECLARE PRIMA_REGISTRO VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO') = 'S') THEN
        EXIT;
    IF (NEW.QUANTITA = OLD.QUANTITA AND NEW.QUANTITAACQ = OLD.QUANTITAACQ
        AND NEW.QUANTITAVEN = OLD.QUANTITAVEN) THEN
        EXIT;
    SELECT COUNT(*), MIN(S.CODICE)
    FROM (SELECT FIRST 2 D.CODICE FROM ARTICOLI_DETT D WHERE D.C_ARTICOLO = NEW.CODICE) S
    INTO :MISURE, :MISURA;
    IF (MISURE <> 1) THEN
        EXIT;
    PRIMA_CORREZIONE = RDB$GET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE');
    PRIMA_REGISTRO = RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO');
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE', 'S');
    UPDATE ARTICOLI_DETT D SET
        D.QUANTITA = D.QUANTITA + (NEW.QUANTITA - OLD.QUANTITA),
        D.QUANTITAACQ = D.QUANTITAACQ + (NEW.QUANTITAACQ - OLD.QUANTITAACQ),
        D.QUANTITAVEN = D.QUANTITAVEN + (NEW.QUANTITAVEN - OLD.QUANTITAVEN)
    WHERE D.C_ARTICOLO = NEW.CODICE AND D.CODICE = :MISURA
    RETURNING D.QUANTITA, D.QUANTITAACQ, D.QUANTITAVEN, D.VALOREACQ, D.VALOREVEN, D.VALOREMAGAZZINO
    INTO :Q, :QA, :QV, :VA, :VV, :VM;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE', PRIMA_CORREZIONE);
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', 'S');
    UPDATE ARTICOLI A SET
        A.QUANTITA = :Q, A.QUANTITAACQ = :QA, A.QUANTITAVEN = :QV,
        A.VALOREACQ = :VA, A.VALOREVEN = :VV, A.VALOREMAGAZZINO = :VM
    WHERE A.CODICE = NEW.CODICE;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA_REGISTRO);
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE', PRIMA_CORREZIONE);
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA_REGISTRO);
        EXCEPTION;
    END
END^

-- ---------------------------------------------------------------------------
-- Movements

-- After MOVIMENTI_MAG_BIU (position 0), which numbers the row.
CREATE OR ALTER TRIGGER MOVIMENTI_MAG_BIU_REGISTRO FOR MOVIMENTI_MAG
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
    DECLARE ORIGINE VARCHAR(255);
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
BEGIN
    ORIGINE = NULLIF(RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI'), '');
    IF (INSERTING) THEN
    BEGIN
        NEW.FLAG_CHI = LEFT(COALESCE(ORIGINE, 'MAN'), 5);
        NEW.IMPONIBILE = 0;
        NEW.IMPOSTA = 0;
        NEW.TOTALE = 0;
    END
    ELSE
    BEGIN
        IF (ORIGINE IS NULL AND OLD.FLAG_CHI IN ('ACQ', 'VEN', 'FAT')) THEN
            EXECUTE PROCEDURE RIFIUTA_MOVIMENTO_DI_DOCUMENTO(OLD.CODICE);
        NEW.FLAG_CHI = OLD.FLAG_CHI;
        IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO') IS DISTINCT FROM 'S') THEN
        BEGIN
            NEW.IMPONIBILE = OLD.IMPONIBILE;
            NEW.IMPOSTA = OLD.IMPOSTA;
            NEW.TOTALE = OLD.TOTALE;
        END
    END
    IF (NEW.C_CAUSALE IS NOT NULL
        AND ((NEW.FLAG_CARICO IS NULL AND NEW.FLAG_SCARICO IS NULL) OR NEW.DES_CAUSALE IS NULL)) THEN
    BEGIN
        SELECT C.DESCRIZIONE, C.FLAG_CARICO, C.FLAG_SCARICO FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = NEW.C_CAUSALE
        INTO :DESCRIZIONE, :CARICO, :SCARICO;
        IF (NEW.FLAG_CARICO IS NULL AND NEW.FLAG_SCARICO IS NULL) THEN
        BEGIN
            NEW.FLAG_CARICO = CARICO;
            NEW.FLAG_SCARICO = SCARICO;
        END
        NEW.DES_CAUSALE = COALESCE(NEW.DES_CAUSALE, DESCRIZIONE);
    END
END^

CREATE OR ALTER TRIGGER MOVIMENTI_MAG_BD_REGISTRO FOR MOVIMENTI_MAG
ACTIVE BEFORE DELETE POSITION 10
AS
BEGIN
    IF (NULLIF(RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI'), '') IS NULL
        AND OLD.FLAG_CHI IN ('ACQ', 'VEN', 'FAT')) THEN
        EXECUTE PROCEDURE RIFIUTA_MOVIMENTO_DI_DOCUMENTO(OLD.CODICE);
END^

-- Direction and origin of a line. After MOVIMENTI_MAG_DETTAGLI_BI (position 0).
CREATE OR ALTER TRIGGER MOVIMENTI_MAG_DETTAGLI_BIU_REG FOR MOVIMENTI_MAG_DETTAGLI
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
    DECLARE ORIGINE VARCHAR(255);
    DECLARE CHI VARCHAR(5);
    DECLARE CAUSALE INTEGER;
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
BEGIN
    ORIGINE = NULLIF(RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI'), '');
    IF (UPDATING) THEN
        IF (ORIGINE IS NULL AND OLD.FLAG_CHI IN ('ACQ', 'VEN', 'FAT')) THEN
            EXECUTE PROCEDURE RIFIUTA_MOVIMENTO_DI_DOCUMENTO(OLD.C_MOVIMENTO);
    IF (INSERTING OR NEW.C_MOVIMENTO IS DISTINCT FROM OLD.C_MOVIMENTO) THEN
    BEGIN
        SELECT M.FLAG_CHI, M.C_CAUSALE, M.FLAG_CARICO, M.FLAG_SCARICO FROM MOVIMENTI_MAG M
        WHERE M.CODICE = NEW.C_MOVIMENTO
        INTO :CHI, :CAUSALE, :CARICO, :SCARICO;
        IF (ORIGINE IS NULL AND CHI IN ('ACQ', 'VEN', 'FAT')) THEN
            EXECUTE PROCEDURE RIFIUTA_MOVIMENTO_DI_DOCUMENTO(NEW.C_MOVIMENTO);
    END
    IF (INSERTING) THEN
    BEGIN
        NEW.FLAG_CHI = LEFT(COALESCE(ORIGINE, 'MAN'), 5);
        IF (NEW.FLAG_CARICO IS NULL AND NEW.FLAG_SCARICO IS NULL) THEN
        BEGIN
            IF (NEW.C_CAUSALE IS NOT NULL) THEN
                SELECT C.FLAG_CARICO, C.FLAG_SCARICO FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = NEW.C_CAUSALE
                INTO :CARICO, :SCARICO;
            NEW.FLAG_CARICO = CARICO;
            NEW.FLAG_SCARICO = SCARICO;
        END
        NEW.C_CAUSALE = COALESCE(NEW.C_CAUSALE, CAUSALE);
    END
    ELSE
    BEGIN
        NEW.FLAG_CHI = OLD.FLAG_CHI;
        IF (NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE AND NEW.C_CAUSALE IS NOT NULL) THEN
        BEGIN
            SELECT C.FLAG_CARICO, C.FLAG_SCARICO FROM CAUSALI_MAGAZZINO C WHERE C.CODICE = NEW.C_CAUSALE
            INTO :CARICO, :SCARICO;
            NEW.FLAG_CARICO = CARICO;
            NEW.FLAG_SCARICO = SCARICO;
        END
    END
    NEW.FLAG_CARICO = COALESCE(NEW.FLAG_CARICO, '-');
    NEW.FLAG_SCARICO = COALESCE(NEW.FLAG_SCARICO, '-');
END^

CREATE OR ALTER TRIGGER MOVIMENTI_MAG_DETTAGLI_BD_REG FOR MOVIMENTI_MAG_DETTAGLI
ACTIVE BEFORE DELETE POSITION 10
AS
BEGIN
    IF (NULLIF(RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI'), '') IS NULL
        AND OLD.FLAG_CHI IN ('ACQ', 'VEN', 'FAT')) THEN
        EXECUTE PROCEDURE RIFIUTA_MOVIMENTO_DI_DOCUMENTO(OLD.C_MOVIMENTO);
END^

-- Stock of the size and of its article, totals of the movement, latest dates of
-- the article: each by the delta of this line. The article is written once,
-- with its stock and dates together.
CREATE OR ALTER TRIGGER MOVIMENTI_MAG_DETTAGLI_AIUD_REG FOR MOVIMENTI_MAG_DETTAGLI
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
    DECLARE OM INTEGER;
    DECLARE NM INTEGER;
    DECLARE OQ NUMERIC(18, 4) = 0;
    DECLARE OQA NUMERIC(18, 4) = 0;
    DECLARE OQV NUMERIC(18, 4) = 0;
    DECLARE NQ NUMERIC(18, 4) = 0;
    DECLARE NQA NUMERIC(18, 4) = 0;
    DECLARE NQV NUMERIC(18, 4) = 0;
    DECLARE Q NUMERIC(18, 4);
    -- What the article of the old line (A) and of the new line (B) gain.
    DECLARE AQ NUMERIC(18, 4) = 0;
    DECLARE AQA NUMERIC(18, 4) = 0;
    DECLARE AQV NUMERIC(18, 4) = 0;
    DECLARE AVA NUMERIC(18, 4) = 0;
    DECLARE AVV NUMERIC(18, 4) = 0;
    DECLARE AVM NUMERIC(18, 4) = 0;
    DECLARE BQ NUMERIC(18, 4) = 0;
    DECLARE BQA NUMERIC(18, 4) = 0;
    DECLARE BQV NUMERIC(18, 4) = 0;
    DECLARE BVA NUMERIC(18, 4) = 0;
    DECLARE BVV NUMERIC(18, 4) = 0;
    DECLARE BVM NUMERIC(18, 4) = 0;
    DECLARE VA0 NUMERIC(18, 4);
    DECLARE VA1 NUMERIC(18, 4);
    DECLARE VV0 NUMERIC(18, 4);
    DECLARE VV1 NUMERIC(18, 4);
    DECLARE VM0 NUMERIC(18, 4);
    DECLARE VM1 NUMERIC(18, 4);
    DECLARE OI NUMERIC(18, 4) = 0;
    DECLARE OV NUMERIC(18, 4) = 0;
    DECLARE OT NUMERIC(18, 4) = 0;
    DECLARE NI NUMERIC(18, 4) = 0;
    DECLARE NV NUMERIC(18, 4) = 0;
    DECLARE NT NUMERIC(18, 4) = 0;
    DECLARE XO INTEGER;
    DECLARE XN INTEGER;
    DECLARE D DATE;
    DECLARE CARICA BOOLEAN = FALSE;
    DECLARE SCARICA BOOLEAN = FALSE;
    DECLARE ULTIMA DATE;
    DECLARE PRIMA_REGISTRO VARCHAR(255);
    DECLARE PRIMA_CHIAMANTE VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    IF (NOT INSERTING) THEN
    BEGIN
        XO = OLD.C_ARTICOLO;
        IF (XO IS NOT NULL) THEN
            OM = OLD.C_MISURA;
        Q = COALESCE(OLD.QUANTITA, 0);
        IF (OLD.FLAG_CARICO = '+') THEN
        BEGIN
            OQ = OQ + Q;
            OQA = Q;
        END
        IF (OLD.FLAG_SCARICO = '+') THEN
        BEGIN
            OQ = OQ - Q;
            OQV = Q;
        END
        OI = COALESCE(OLD.IMPONIBILE, 0);
        OV = COALESCE(OLD.IMPOSTA, 0);
        OT = COALESCE(OLD.TOTALE, 0);
    END
    IF (NOT DELETING) THEN
    BEGIN
        XN = NEW.C_ARTICOLO;
        IF (XN IS NOT NULL) THEN
            NM = NEW.C_MISURA;
        Q = COALESCE(NEW.QUANTITA, 0);
        IF (NEW.FLAG_CARICO = '+') THEN
        BEGIN
            NQ = NQ + Q;
            NQA = Q;
        END
        IF (NEW.FLAG_SCARICO = '+') THEN
        BEGIN
            NQ = NQ - Q;
            NQV = Q;
        END
        NI = COALESCE(NEW.IMPONIBILE, 0);
        NV = COALESCE(NEW.IMPOSTA, 0);
        NT = COALESCE(NEW.TOTALE, 0);
        D = NEW.DATA;
        CARICA = (NEW.FLAG_CARICO = '+');
        SCARICA = (NEW.FLAG_SCARICO = '+');
    END

    PRIMA_REGISTRO = RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO');
    PRIMA_CHIAMANTE = RDB$GET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE');

    -- The sizes; their values come back for the article.
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE', 'S');
    IF (XO IS NOT DISTINCT FROM XN AND OM IS NOT DISTINCT FROM NM) THEN
    BEGIN
        IF (NM IS NOT NULL AND (NQ <> OQ OR NQA <> OQA OR NQV <> OQV)) THEN
        BEGIN
            UPDATE ARTICOLI_DETT S SET
                S.QUANTITA = S.QUANTITA + (:NQ - :OQ),
                S.QUANTITAACQ = S.QUANTITAACQ + (:NQA - :OQA),
                S.QUANTITAVEN = S.QUANTITAVEN + (:NQV - :OQV)
            WHERE S.C_ARTICOLO = :XN AND S.CODICE = :NM
            RETURNING OLD.VALOREACQ, NEW.VALOREACQ, OLD.VALOREVEN, NEW.VALOREVEN,
                      OLD.VALOREMAGAZZINO, NEW.VALOREMAGAZZINO
            INTO :VA0, :VA1, :VV0, :VV1, :VM0, :VM1;
            IF (ROW_COUNT > 0) THEN
            BEGIN
                BQ = NQ - OQ;
                BQA = NQA - OQA;
                BQV = NQV - OQV;
                BVA = VA1 - VA0;
                BVV = VV1 - VV0;
                BVM = VM1 - VM0;
            END
        END
    END
    ELSE
    BEGIN
        IF (OM IS NOT NULL AND (OQ <> 0 OR OQA <> 0 OR OQV <> 0)) THEN
        BEGIN
            UPDATE ARTICOLI_DETT S SET
                S.QUANTITA = S.QUANTITA - :OQ,
                S.QUANTITAACQ = S.QUANTITAACQ - :OQA,
                S.QUANTITAVEN = S.QUANTITAVEN - :OQV
            WHERE S.C_ARTICOLO = :XO AND S.CODICE = :OM
            RETURNING OLD.VALOREACQ, NEW.VALOREACQ, OLD.VALOREVEN, NEW.VALOREVEN,
                      OLD.VALOREMAGAZZINO, NEW.VALOREMAGAZZINO
            INTO :VA0, :VA1, :VV0, :VV1, :VM0, :VM1;
            IF (ROW_COUNT > 0) THEN
            BEGIN
                AQ = -OQ;
                AQA = -OQA;
                AQV = -OQV;
                AVA = VA1 - VA0;
                AVV = VV1 - VV0;
                AVM = VM1 - VM0;
            END
        END
        IF (NM IS NOT NULL AND (NQ <> 0 OR NQA <> 0 OR NQV <> 0)) THEN
        BEGIN
            UPDATE ARTICOLI_DETT S SET
                S.QUANTITA = S.QUANTITA + :NQ,
                S.QUANTITAACQ = S.QUANTITAACQ + :NQA,
                S.QUANTITAVEN = S.QUANTITAVEN + :NQV
            WHERE S.C_ARTICOLO = :XN AND S.CODICE = :NM
            RETURNING OLD.VALOREACQ, NEW.VALOREACQ, OLD.VALOREVEN, NEW.VALOREVEN,
                      OLD.VALOREMAGAZZINO, NEW.VALOREMAGAZZINO
            INTO :VA0, :VA1, :VV0, :VV1, :VM0, :VM1;
            IF (ROW_COUNT > 0) THEN
            BEGIN
                BQ = NQ;
                BQA = NQA;
                BQV = NQV;
                BVA = VA1 - VA0;
                BVV = VV1 - VV0;
                BVM = VM1 - VM0;
            END
        END
    END
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE', PRIMA_CHIAMANTE);

    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', 'S');

    -- The articles: the new line's gains its stock and, when this line is a later
    -- load or unload than it had, its latest date; the old line's loses its stock.
    IF (XO IS NOT DISTINCT FROM XN) THEN
    BEGIN
        BQ = BQ + AQ;
        BQA = BQA + AQA;
        BQV = BQV + AQV;
        BVA = BVA + AVA;
        BVV = BVV + AVV;
        BVM = BVM + AVM;
    END
    ELSE IF (XO IS NOT NULL AND (AQ <> 0 OR AQA <> 0 OR AQV <> 0 OR AVA <> 0 OR AVV <> 0 OR AVM <> 0)) THEN
        UPDATE ARTICOLI A SET
            A.QUANTITA = A.QUANTITA + :AQ, A.QUANTITAACQ = A.QUANTITAACQ + :AQA,
            A.QUANTITAVEN = A.QUANTITAVEN + :AQV, A.VALOREACQ = A.VALOREACQ + :AVA,
            A.VALOREVEN = A.VALOREVEN + :AVV, A.VALOREMAGAZZINO = A.VALOREMAGAZZINO + :AVM
        WHERE A.CODICE = :XO;
    IF (XN IS NOT NULL) THEN
        UPDATE ARTICOLI A SET
            A.QUANTITA = A.QUANTITA + :BQ, A.QUANTITAACQ = A.QUANTITAACQ + :BQA,
            A.QUANTITAVEN = A.QUANTITAVEN + :BQV, A.VALOREACQ = A.VALOREACQ + :BVA,
            A.VALOREVEN = A.VALOREVEN + :BVV, A.VALOREMAGAZZINO = A.VALOREMAGAZZINO + :BVM,
            A.DATAULTIMOACQUISTO = IIF(:CARICA AND (A.DATAULTIMOACQUISTO IS NULL OR A.DATAULTIMOACQUISTO < :D),
                                       :D, A.DATAULTIMOACQUISTO),
            A.DATAULTIMAVENDITA = IIF(:SCARICA AND (A.DATAULTIMAVENDITA IS NULL OR A.DATAULTIMAVENDITA < :D),
                                      :D, A.DATAULTIMAVENDITA)
        WHERE A.CODICE = :XN
          AND (:BQ <> 0 OR :BQA <> 0 OR :BQV <> 0 OR :BVA <> 0 OR :BVV <> 0 OR :BVM <> 0
               OR (:CARICA AND (A.DATAULTIMOACQUISTO IS NULL OR A.DATAULTIMOACQUISTO < :D))
               OR (:SCARICA AND (A.DATAULTIMAVENDITA IS NULL OR A.DATAULTIMAVENDITA < :D)));

    -- An old load or unload that may have been the latest and is no longer
    -- there, or no longer at that date, gives way to the latest one left.
    IF (XO IS NOT NULL AND OLD.FLAG_CARICO = '+'
        AND (DELETING OR XN IS DISTINCT FROM XO OR NEW.FLAG_CARICO <> '+' OR NEW.DATA < OLD.DATA)
        AND EXISTS (SELECT 1 FROM ARTICOLI A WHERE A.CODICE = :XO
                    AND (A.DATAULTIMOACQUISTO IS NULL OR A.DATAULTIMOACQUISTO <= OLD.DATA))) THEN
    BEGIN
        ULTIMA = NULL;
        SELECT FIRST 1 L.DATA FROM MOVIMENTI_MAG_DETTAGLI L
        WHERE L.C_ARTICOLO = :XO AND L.FLAG_CARICO = '+'
        ORDER BY L.C_ARTICOLO DESC, L.FLAG_CARICO DESC, L.DATA DESC
        INTO :ULTIMA;
        UPDATE ARTICOLI A SET A.DATAULTIMOACQUISTO = :ULTIMA
        WHERE A.CODICE = :XO AND A.DATAULTIMOACQUISTO IS DISTINCT FROM :ULTIMA;
    END
    IF (XO IS NOT NULL AND OLD.FLAG_SCARICO = '+'
        AND (DELETING OR XN IS DISTINCT FROM XO OR NEW.FLAG_SCARICO <> '+' OR NEW.DATA < OLD.DATA)
        AND EXISTS (SELECT 1 FROM ARTICOLI A WHERE A.CODICE = :XO
                    AND (A.DATAULTIMAVENDITA IS NULL OR A.DATAULTIMAVENDITA <= OLD.DATA))) THEN
    BEGIN
        ULTIMA = NULL;
        SELECT FIRST 1 L.DATA FROM MOVIMENTI_MAG_DETTAGLI L
        WHERE L.C_ARTICOLO = :XO AND L.FLAG_SCARICO = '+'
        ORDER BY L.C_ARTICOLO DESC, L.FLAG_SCARICO DESC, L.DATA DESC
        INTO :ULTIMA;
        UPDATE ARTICOLI A SET A.DATAULTIMAVENDITA = :ULTIMA
        WHERE A.CODICE = :XO AND A.DATAULTIMAVENDITA IS DISTINCT FROM :ULTIMA;
    END

    -- The totals of the movement, found by its number (its date may be changing).
    IF (UPDATING AND NEW.C_MOVIMENTO = OLD.C_MOVIMENTO) THEN
    BEGIN
        IF (NI <> OI OR NV <> OV OR NT <> OT) THEN
            UPDATE MOVIMENTI_MAG M SET
                M.IMPONIBILE = M.IMPONIBILE + (:NI - :OI),
                M.IMPOSTA = M.IMPOSTA + (:NV - :OV),
                M.TOTALE = M.TOTALE + (:NT - :OT)
            WHERE M.CODICE = NEW.C_MOVIMENTO;
    END
    ELSE
    BEGIN
        IF (NOT INSERTING AND (OI <> 0 OR OV <> 0 OR OT <> 0)) THEN
            UPDATE MOVIMENTI_MAG M SET
                M.IMPONIBILE = M.IMPONIBILE - :OI,
                M.IMPOSTA = M.IMPOSTA - :OV,
                M.TOTALE = M.TOTALE - :OT
            WHERE M.CODICE = OLD.C_MOVIMENTO;
        IF (NOT DELETING AND (NI <> 0 OR NV <> 0 OR NT <> 0)) THEN
            UPDATE MOVIMENTI_MAG M SET
                M.IMPONIBILE = M.IMPONIBILE + :NI,
                M.IMPOSTA = M.IMPOSTA + :NV,
                M.TOTALE = M.TOTALE + :NT
            WHERE M.CODICE = NEW.C_MOVIMENTO;
    END

    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA_REGISTRO);
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ARTICOLO_DAL_CHIAMANTE', PRIMA_CHIAMANTE);
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA_REGISTRO);
        EXCEPTION;
    END
END^

-- ---------------------------------------------------------------------------
-- Purchases

CREATE OR ALTER TRIGGER ACQUISTI_MIS_BIU_MOV FOR ACQUISTI_MIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
    DECLARE CAUSALE INTEGER;
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
    DECLARE MOVIMENTO INTEGER;
    DECLARE PRIMA VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    PRIMA = RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI');
    IF (NEW.C_CAUSALE IS NULL) THEN
        NEW.C_CAUSALE = (SELECT C.CODICE FROM CAUSALI_MAGAZZINO C WHERE C.SIGLA = 'ACQUISTO');
    IF (UPDATING) THEN
    BEGIN
        IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO') IS DISTINCT FROM 'S') THEN
        BEGIN
            NEW.IMPONIBILE = OLD.IMPONIBILE;
            NEW.SCONTO = OLD.SCONTO;
            NEW.SPESE = OLD.SPESE;
            NEW.IMPOSTA = OLD.IMPOSTA;
            NEW.TOTALE = OLD.TOTALE;
        END
        IF (NEW.C_MOV_MAG IS DISTINCT FROM OLD.C_MOV_MAG
            AND NOT (NEW.C_MOV_MAG IS NULL
                     AND NOT EXISTS (SELECT 1 FROM MOVIMENTI_MAG M WHERE M.CODICE = OLD.C_MOV_MAG))) THEN
            NEW.C_MOV_MAG = OLD.C_MOV_MAG;
        EXIT;
    END
    NEW.IMPONIBILE = 0;
    NEW.SCONTO = 0;
    NEW.SPESE = 0;
    NEW.IMPOSTA = 0;
    NEW.TOTALE = 0;
    NEW.C_MOV_MAG = NULL;
    IF (COALESCE((SELECT V.MOVIMENTI_MAGAZZINO FROM VALORIDEFAULT V WHERE V.CODICE = 1), 'S') = 'N') THEN
        EXIT;
    EXECUTE PROCEDURE CAUSALE_DOCUMENTO(NEW.C_CAUSALE, 'ACQUISTO', '+', '-')
        RETURNING_VALUES :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', 'ACQ');
    INSERT INTO MOVIMENTI_MAG (ANNO, DATA, C_CAUSALE, DES_CAUSALE, FLAG_CARICO, FLAG_SCARICO, TIPODOCUMENTO,
                               NUMERODOCUMENTO, DATADOCUMENTO, C_FORNITORE, DES_FORNITORE, NOTEBREVI, NOTE)
    VALUES (NEW.ANNO, NEW.DATA, :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO, NEW.TIPODOCUMENTO,
            NEW.NUMERODOCUMENTO, NEW.DATADOCUMENTO, NEW.C_FORNITORE, NEW.DES_FORNITORE, NEW.NOTEBREVI, NEW.NOTE)
    RETURNING CODICE INTO :MOVIMENTO;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
    NEW.C_MOV_MAG = MOVIMENTO;
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
        EXCEPTION;
    END
END^

CREATE OR ALTER TRIGGER ACQUISTI_MIS_AUD_MOV FOR ACQUISTI_MIS
ACTIVE AFTER UPDATE OR DELETE POSITION 10
AS
    DECLARE CAUSALE INTEGER;
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
    DECLARE PRIMA VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    PRIMA = RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI');
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', 'ACQ');
    IF (DELETING) THEN
    BEGIN
        IF (OLD.C_MOV_MAG IS NOT NULL) THEN
            DELETE FROM MOVIMENTI_MAG M WHERE M.CODICE = OLD.C_MOV_MAG;
    END
    ELSE IF (NEW.C_MOV_MAG IS NOT NULL AND (
                NEW.ANNO <> OLD.ANNO OR NEW.DATA <> OLD.DATA
             OR NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE
             OR NEW.TIPODOCUMENTO IS DISTINCT FROM OLD.TIPODOCUMENTO
             OR NEW.NUMERODOCUMENTO IS DISTINCT FROM OLD.NUMERODOCUMENTO
             OR NEW.DATADOCUMENTO IS DISTINCT FROM OLD.DATADOCUMENTO
             OR NEW.C_FORNITORE IS DISTINCT FROM OLD.C_FORNITORE
             OR NEW.DES_FORNITORE IS DISTINCT FROM OLD.DES_FORNITORE
             OR NEW.NOTEBREVI IS DISTINCT FROM OLD.NOTEBREVI
             OR NEW.NOTE IS DISTINCT FROM OLD.NOTE)) THEN
    BEGIN
        IF (NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE) THEN
        BEGIN
            EXECUTE PROCEDURE CAUSALE_DOCUMENTO(NEW.C_CAUSALE, 'ACQUISTO', '+', '-')
                RETURNING_VALUES :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO;
            UPDATE MOVIMENTI_MAG M SET
                M.C_CAUSALE = :CAUSALE, M.DES_CAUSALE = :DESCRIZIONE,
                M.FLAG_CARICO = :CARICO, M.FLAG_SCARICO = :SCARICO
            WHERE M.CODICE = NEW.C_MOV_MAG;
        END
        UPDATE MOVIMENTI_MAG M SET
            M.ANNO = NEW.ANNO, M.DATA = NEW.DATA, M.TIPODOCUMENTO = NEW.TIPODOCUMENTO,
            M.NUMERODOCUMENTO = NEW.NUMERODOCUMENTO, M.DATADOCUMENTO = NEW.DATADOCUMENTO,
            M.C_FORNITORE = NEW.C_FORNITORE, M.DES_FORNITORE = NEW.DES_FORNITORE,
            M.NOTEBREVI = NEW.NOTEBREVI, M.NOTE = NEW.NOTE
        WHERE M.CODICE = NEW.C_MOV_MAG;
    END
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);

    -- The supplier's balance of goods.
    IF (DELETING) THEN
        UPDATE FORNITORI F SET F.SALDOARTICOLI = F.SALDOARTICOLI - OLD.TOTALE
        WHERE F.CODICE = OLD.C_FORNITORE AND OLD.TOTALE <> 0;
    ELSE IF (NEW.C_FORNITORE IS DISTINCT FROM OLD.C_FORNITORE) THEN
    BEGIN
        UPDATE FORNITORI F SET F.SALDOARTICOLI = F.SALDOARTICOLI - OLD.TOTALE
        WHERE F.CODICE = OLD.C_FORNITORE AND OLD.TOTALE <> 0;
        UPDATE FORNITORI F SET F.SALDOARTICOLI = F.SALDOARTICOLI + NEW.TOTALE
        WHERE F.CODICE = NEW.C_FORNITORE AND NEW.TOTALE <> 0;
    END
    ELSE IF (NEW.TOTALE <> OLD.TOTALE) THEN
        UPDATE FORNITORI F SET F.SALDOARTICOLI = F.SALDOARTICOLI + (NEW.TOTALE - OLD.TOTALE)
        WHERE F.CODICE = NEW.C_FORNITORE;
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
        EXCEPTION;
    END
END^

CREATE OR ALTER TRIGGER ACQUISTI_MIS_DETT_BIU_MOV FOR ACQUISTI_MIS_DETT
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
    DECLARE MOVIMENTO INTEGER;
    DECLARE CAUSALE_TESTATA INTEGER;
    DECLARE FORNITORE INTEGER;
    DECLARE ANNO INTEGER;
    DECLARE DATA DATE;
    DECLARE CAUSALE INTEGER;
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
    DECLARE RIGA INTEGER;
    DECLARE PRIMA VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    PRIMA = RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI');
    IF (NEW.C_CAUSALE IS NULL OR INSERTING) THEN
        SELECT H.C_MOV_MAG, H.C_CAUSALE, H.C_FORNITORE FROM ACQUISTI_MIS H WHERE H.CODICE = NEW.C_ACQUISTO
        INTO :MOVIMENTO, :CAUSALE_TESTATA, :FORNITORE;
    IF (NEW.C_CAUSALE IS NULL) THEN
        NEW.C_CAUSALE = COALESCE(CAUSALE_TESTATA,
                                 (SELECT C.CODICE FROM CAUSALI_MAGAZZINO C WHERE C.SIGLA = 'ACQUISTO'));
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.C_MOVMAG IS DISTINCT FROM OLD.C_MOVMAG
            AND NOT (NEW.C_MOVMAG IS NULL
                     AND NOT EXISTS (SELECT 1 FROM MOVIMENTI_MAG M WHERE M.CODICE = OLD.C_MOVMAG))) THEN
            NEW.C_MOVMAG = OLD.C_MOVMAG;
        IF (NEW.C_MOVMAG_DETT IS DISTINCT FROM OLD.C_MOVMAG_DETT
            AND NOT (NEW.C_MOVMAG_DETT IS NULL
                     AND NOT EXISTS (SELECT 1 FROM MOVIMENTI_MAG_DETTAGLI D WHERE D.CODICE = OLD.C_MOVMAG_DETT))) THEN
            NEW.C_MOVMAG_DETT = OLD.C_MOVMAG_DETT;
        EXIT;
    END
    NEW.C_FORNITORE = COALESCE(NEW.C_FORNITORE, FORNITORE);
    NEW.C_MOVMAG = MOVIMENTO;
    NEW.C_MOVMAG_DETT = NULL;
    IF (MOVIMENTO IS NULL) THEN
        EXIT;
    SELECT M.ANNO, M.DATA FROM MOVIMENTI_MAG M WHERE M.CODICE = :MOVIMENTO INTO :ANNO, :DATA;
    EXECUTE PROCEDURE CAUSALE_DOCUMENTO(NEW.C_CAUSALE, 'ACQUISTO', '+', '-')
        RETURNING_VALUES :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', 'ACQ');
    INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, C_ARTICOLO,
                                        C_MISURA, DES_ARTICOLO, DES_MISURA, C_FORNITORE, QUANTITA, PREZZO,
                                        IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE, NOTEBREVI)
    VALUES (:ANNO, :DATA, :MOVIMENTO, :CAUSALE, :CARICO, :SCARICO, NEW.C_ARTICOLO,
            NEW.C_MISURA, NEW.DES_ARTICOLO, NEW.DES_MISURA, NEW.C_FORNITORE, NEW.QUANTITA, NEW.PREZZO,
            NEW.IMPONIBILE, NEW.ALIQUOTAIVA, NEW.IMPOSTA, NEW.TOTALE, NEW.NOTERIGHE)
    RETURNING CODICE INTO :RIGA;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
    NEW.C_MOVMAG_DETT = RIGA;
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
        EXCEPTION;
    END
END^

CREATE OR ALTER TRIGGER ACQUISTI_MIS_DETT_AIUD_MOV FOR ACQUISTI_MIS_DETT
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
    DECLARE OI NUMERIC(18, 4) = 0;
    DECLARE OS NUMERIC(18, 4) = 0;
    DECLARE OP NUMERIC(18, 4) = 0;
    DECLARE OV NUMERIC(18, 4) = 0;
    DECLARE OT NUMERIC(18, 4) = 0;
    DECLARE NI NUMERIC(18, 4) = 0;
    DECLARE NS NUMERIC(18, 4) = 0;
    DECLARE NP NUMERIC(18, 4) = 0;
    DECLARE NV NUMERIC(18, 4) = 0;
    DECLARE NT NUMERIC(18, 4) = 0;
    DECLARE CAUSALE INTEGER;
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
    DECLARE PRIMA_ORIGINE VARCHAR(255);
    DECLARE PRIMA_REGISTRO VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    PRIMA_ORIGINE = RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI');
    PRIMA_REGISTRO = RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO');
    IF (NOT INSERTING) THEN
    BEGIN
        OI = COALESCE(OLD.IMPONIBILE, 0);
        OS = COALESCE(OLD.TOTSCONTO, 0);
        OP = COALESCE(OLD.SPESETRASPORTO, 0);
        OV = COALESCE(OLD.IMPOSTA, 0);
        OT = COALESCE(OLD.TOTALE, 0);
    END
    IF (NOT DELETING) THEN
    BEGIN
        NI = COALESCE(NEW.IMPONIBILE, 0);
        NS = COALESCE(NEW.TOTSCONTO, 0);
        NP = COALESCE(NEW.SPESETRASPORTO, 0);
        NV = COALESCE(NEW.IMPOSTA, 0);
        NT = COALESCE(NEW.TOTALE, 0);
    END

    -- The mirror line.
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', 'ACQ');
    IF (DELETING) THEN
    BEGIN
        IF (OLD.C_MOVMAG_DETT IS NOT NULL) THEN
            DELETE FROM MOVIMENTI_MAG_DETTAGLI D WHERE D.CODICE = OLD.C_MOVMAG_DETT;
    END
    ELSE IF (UPDATING AND NEW.C_MOVMAG_DETT IS NOT NULL AND (
                NEW.C_ARTICOLO <> OLD.C_ARTICOLO OR NEW.C_MISURA <> OLD.C_MISURA
             OR NEW.QUANTITA IS DISTINCT FROM OLD.QUANTITA
             OR NEW.PREZZO IS DISTINCT FROM OLD.PREZZO
             OR NEW.IMPONIBILE IS DISTINCT FROM OLD.IMPONIBILE
             OR NEW.ALIQUOTAIVA IS DISTINCT FROM OLD.ALIQUOTAIVA
             OR NEW.IMPOSTA IS DISTINCT FROM OLD.IMPOSTA
             OR NEW.TOTALE IS DISTINCT FROM OLD.TOTALE
             OR NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE
             OR NEW.C_FORNITORE IS DISTINCT FROM OLD.C_FORNITORE
             OR NEW.DES_ARTICOLO IS DISTINCT FROM OLD.DES_ARTICOLO
             OR NEW.DES_MISURA IS DISTINCT FROM OLD.DES_MISURA
             OR NEW.NOTERIGHE IS DISTINCT FROM OLD.NOTERIGHE)) THEN
    BEGIN
        IF (NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE) THEN
        BEGIN
            EXECUTE PROCEDURE CAUSALE_DOCUMENTO(NEW.C_CAUSALE, 'ACQUISTO', '+', '-')
                RETURNING_VALUES :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO;
            UPDATE MOVIMENTI_MAG_DETTAGLI D SET
                D.C_CAUSALE = :CAUSALE, D.FLAG_CARICO = :CARICO, D.FLAG_SCARICO = :SCARICO
            WHERE D.CODICE = NEW.C_MOVMAG_DETT;
        END
        UPDATE MOVIMENTI_MAG_DETTAGLI D SET
            D.C_ARTICOLO = NEW.C_ARTICOLO, D.C_MISURA = NEW.C_MISURA,
            D.DES_ARTICOLO = NEW.DES_ARTICOLO, D.DES_MISURA = NEW.DES_MISURA, D.C_FORNITORE = NEW.C_FORNITORE,
            D.QUANTITA = NEW.QUANTITA, D.PREZZO = NEW.PREZZO, D.IMPONIBILE = NEW.IMPONIBILE,
            D.ALIQUOTAIVA = NEW.ALIQUOTAIVA, D.IMPOSTA = NEW.IMPOSTA, D.TOTALE = NEW.TOTALE,
            D.NOTEBREVI = NEW.NOTERIGHE
        WHERE D.CODICE = NEW.C_MOVMAG_DETT;
    END
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA_ORIGINE);

    -- The totals of the purchase, found by its number (its date may be changing).
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', 'S');
    IF (UPDATING AND NEW.C_ACQUISTO = OLD.C_ACQUISTO) THEN
    BEGIN
        IF (NI <> OI OR NS <> OS OR NP <> OP OR NV <> OV OR NT <> OT) THEN
            UPDATE ACQUISTI_MIS H SET
                H.IMPONIBILE = H.IMPONIBILE + (:NI - :OI), H.SCONTO = H.SCONTO + (:NS - :OS),
                H.SPESE = H.SPESE + (:NP - :OP), H.IMPOSTA = H.IMPOSTA + (:NV - :OV),
                H.TOTALE = H.TOTALE + (:NT - :OT)
            WHERE H.CODICE = NEW.C_ACQUISTO;
    END
    ELSE
    BEGIN
        IF (NOT INSERTING AND (OI <> 0 OR OS <> 0 OR OP <> 0 OR OV <> 0 OR OT <> 0)) THEN
            UPDATE ACQUISTI_MIS H SET
                H.IMPONIBILE = H.IMPONIBILE - :OI, H.SCONTO = H.SCONTO - :OS, H.SPESE = H.SPESE - :OP,
                H.IMPOSTA = H.IMPOSTA - :OV, H.TOTALE = H.TOTALE - :OT
            WHERE H.CODICE = OLD.C_ACQUISTO;
        IF (NOT DELETING AND (NI <> 0 OR NS <> 0 OR NP <> 0 OR NV <> 0 OR NT <> 0)) THEN
            UPDATE ACQUISTI_MIS H SET
                H.IMPONIBILE = H.IMPONIBILE + :NI, H.SCONTO = H.SCONTO + :NS, H.SPESE = H.SPESE + :NP,
                H.IMPOSTA = H.IMPOSTA + :NV, H.TOTALE = H.TOTALE + :NT
            WHERE H.CODICE = NEW.C_ACQUISTO;
    END
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA_REGISTRO);
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA_ORIGINE);
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA_REGISTRO);
        EXCEPTION;
    END
END^

-- ---------------------------------------------------------------------------
-- Sales

CREATE OR ALTER TRIGGER VENDITE_MIS_BIU_MOV FOR VENDITE_MIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
    DECLARE CAUSALE INTEGER;
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
    DECLARE MOVIMENTO INTEGER;
    DECLARE PRIMA VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    PRIMA = RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI');
    IF (NEW.C_CAUSALE IS NULL) THEN
        NEW.C_CAUSALE = (SELECT C.CODICE FROM CAUSALI_MAGAZZINO C WHERE C.SIGLA = 'VENDITA');
    IF (UPDATING) THEN
    BEGIN
        IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO') IS DISTINCT FROM 'S') THEN
        BEGIN
            NEW.IMPONIBILE = OLD.IMPONIBILE;
            NEW.SCONTO = OLD.SCONTO;
            NEW.SPESE = OLD.SPESE;
            NEW.IMPOSTA = OLD.IMPOSTA;
            NEW.TOTALE = OLD.TOTALE;
        END
        IF (NEW.C_MOV_MAG IS DISTINCT FROM OLD.C_MOV_MAG
            AND NOT (NEW.C_MOV_MAG IS NULL
                     AND NOT EXISTS (SELECT 1 FROM MOVIMENTI_MAG M WHERE M.CODICE = OLD.C_MOV_MAG))) THEN
            NEW.C_MOV_MAG = OLD.C_MOV_MAG;
        EXIT;
    END
    NEW.IMPONIBILE = 0;
    NEW.SCONTO = 0;
    NEW.SPESE = 0;
    NEW.IMPOSTA = 0;
    NEW.TOTALE = 0;
    NEW.C_MOV_MAG = NULL;
    IF (COALESCE((SELECT V.MOVIMENTI_MAGAZZINO FROM VALORIDEFAULT V WHERE V.CODICE = 1), 'S') = 'N') THEN
        EXIT;
    EXECUTE PROCEDURE CAUSALE_DOCUMENTO(NEW.C_CAUSALE, 'VENDITA', '-', '+')
        RETURNING_VALUES :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', 'VEN');
    INSERT INTO MOVIMENTI_MAG (ANNO, DATA, C_CAUSALE, DES_CAUSALE, FLAG_CARICO, FLAG_SCARICO, TIPODOCUMENTO,
                               NUMERODOCUMENTO, DATADOCUMENTO, C_CLIENTE, DES_CLIENTE, NOTEBREVI, NOTE)
    VALUES (NEW.ANNO, NEW.DATA, :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO, NEW.TIPODOCUMENTO,
            NEW.NUMERODOCUMENTO, NEW.DATADOCUMENTO, NEW.C_CLIENTE, NEW.DES_CLIENTE, NEW.NOTEBREVI, NEW.NOTE)
    RETURNING CODICE INTO :MOVIMENTO;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
    NEW.C_MOV_MAG = MOVIMENTO;
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
        EXCEPTION;
    END
END^

CREATE OR ALTER TRIGGER VENDITE_MIS_AUD_MOV FOR VENDITE_MIS
ACTIVE AFTER UPDATE OR DELETE POSITION 10
AS
    DECLARE CAUSALE INTEGER;
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
    DECLARE PRIMA VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    PRIMA = RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI');
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', 'VEN');
    IF (DELETING) THEN
    BEGIN
        IF (OLD.C_MOV_MAG IS NOT NULL) THEN
            DELETE FROM MOVIMENTI_MAG M WHERE M.CODICE = OLD.C_MOV_MAG;
    END
    ELSE IF (NEW.C_MOV_MAG IS NOT NULL AND (
                NEW.ANNO <> OLD.ANNO OR NEW.DATA <> OLD.DATA
             OR NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE
             OR NEW.TIPODOCUMENTO IS DISTINCT FROM OLD.TIPODOCUMENTO
             OR NEW.NUMERODOCUMENTO IS DISTINCT FROM OLD.NUMERODOCUMENTO
             OR NEW.DATADOCUMENTO IS DISTINCT FROM OLD.DATADOCUMENTO
             OR NEW.C_CLIENTE IS DISTINCT FROM OLD.C_CLIENTE
             OR NEW.DES_CLIENTE IS DISTINCT FROM OLD.DES_CLIENTE
             OR NEW.NOTEBREVI IS DISTINCT FROM OLD.NOTEBREVI
             OR NEW.NOTE IS DISTINCT FROM OLD.NOTE)) THEN
    BEGIN
        IF (NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE) THEN
        BEGIN
            EXECUTE PROCEDURE CAUSALE_DOCUMENTO(NEW.C_CAUSALE, 'VENDITA', '-', '+')
                RETURNING_VALUES :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO;
            UPDATE MOVIMENTI_MAG M SET
                M.C_CAUSALE = :CAUSALE, M.DES_CAUSALE = :DESCRIZIONE,
                M.FLAG_CARICO = :CARICO, M.FLAG_SCARICO = :SCARICO
            WHERE M.CODICE = NEW.C_MOV_MAG;
        END
        UPDATE MOVIMENTI_MAG M SET
            M.ANNO = NEW.ANNO, M.DATA = NEW.DATA, M.TIPODOCUMENTO = NEW.TIPODOCUMENTO,
            M.NUMERODOCUMENTO = NEW.NUMERODOCUMENTO, M.DATADOCUMENTO = NEW.DATADOCUMENTO,
            M.C_CLIENTE = NEW.C_CLIENTE, M.DES_CLIENTE = NEW.DES_CLIENTE,
            M.NOTEBREVI = NEW.NOTEBREVI, M.NOTE = NEW.NOTE
        WHERE M.CODICE = NEW.C_MOV_MAG;
    END
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);

    -- The customer's balance of goods.
    IF (DELETING) THEN
        UPDATE CLIENTI C SET C.SALDOARTICOLI = C.SALDOARTICOLI - OLD.TOTALE
        WHERE C.CODICE = OLD.C_CLIENTE AND OLD.TOTALE <> 0;
    ELSE IF (NEW.C_CLIENTE IS DISTINCT FROM OLD.C_CLIENTE) THEN
    BEGIN
        UPDATE CLIENTI C SET C.SALDOARTICOLI = C.SALDOARTICOLI - OLD.TOTALE
        WHERE C.CODICE = OLD.C_CLIENTE AND OLD.TOTALE <> 0;
        UPDATE CLIENTI C SET C.SALDOARTICOLI = C.SALDOARTICOLI + NEW.TOTALE
        WHERE C.CODICE = NEW.C_CLIENTE AND NEW.TOTALE <> 0;
    END
    ELSE IF (NEW.TOTALE <> OLD.TOTALE) THEN
        UPDATE CLIENTI C SET C.SALDOARTICOLI = C.SALDOARTICOLI + (NEW.TOTALE - OLD.TOTALE)
        WHERE C.CODICE = NEW.C_CLIENTE;
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
        EXCEPTION;
    END
END^

CREATE OR ALTER TRIGGER VENDITE_MIS_DETT_BIU_MOV FOR VENDITE_MIS_DETT
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
    DECLARE MOVIMENTO INTEGER;
    DECLARE CAUSALE_TESTATA INTEGER;
    DECLARE CLIENTE INTEGER;
    DECLARE ANNO INTEGER;
    DECLARE DATA DATE;
    DECLARE CAUSALE INTEGER;
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
    DECLARE RIGA INTEGER;
    DECLARE PRIMA VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    PRIMA = RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI');
    IF (NEW.C_CAUSALE IS NULL OR INSERTING) THEN
        SELECT H.C_MOV_MAG, H.C_CAUSALE, H.C_CLIENTE FROM VENDITE_MIS H WHERE H.CODICE = NEW.C_VENDITA
        INTO :MOVIMENTO, :CAUSALE_TESTATA, :CLIENTE;
    IF (NEW.C_CAUSALE IS NULL) THEN
        NEW.C_CAUSALE = COALESCE(CAUSALE_TESTATA,
                                 (SELECT C.CODICE FROM CAUSALI_MAGAZZINO C WHERE C.SIGLA = 'VENDITA'));
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.C_MOVMAG IS DISTINCT FROM OLD.C_MOVMAG
            AND NOT (NEW.C_MOVMAG IS NULL
                     AND NOT EXISTS (SELECT 1 FROM MOVIMENTI_MAG M WHERE M.CODICE = OLD.C_MOVMAG))) THEN
            NEW.C_MOVMAG = OLD.C_MOVMAG;
        IF (NEW.C_MOVMAG_DETT IS DISTINCT FROM OLD.C_MOVMAG_DETT
            AND NOT (NEW.C_MOVMAG_DETT IS NULL
                     AND NOT EXISTS (SELECT 1 FROM MOVIMENTI_MAG_DETTAGLI D WHERE D.CODICE = OLD.C_MOVMAG_DETT))) THEN
            NEW.C_MOVMAG_DETT = OLD.C_MOVMAG_DETT;
        EXIT;
    END
    NEW.C_CLIENTE = COALESCE(NEW.C_CLIENTE, CLIENTE);
    NEW.C_MOVMAG = MOVIMENTO;
    NEW.C_MOVMAG_DETT = NULL;
    IF (MOVIMENTO IS NULL) THEN
        EXIT;
    SELECT M.ANNO, M.DATA FROM MOVIMENTI_MAG M WHERE M.CODICE = :MOVIMENTO INTO :ANNO, :DATA;
    EXECUTE PROCEDURE CAUSALE_DOCUMENTO(NEW.C_CAUSALE, 'VENDITA', '-', '+')
        RETURNING_VALUES :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', 'VEN');
    INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, C_ARTICOLO,
                                        C_MISURA, DES_ARTICOLO, DES_MISURA, QUANTITA, PREZZO,
                                        IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE, NOTEBREVI)
    VALUES (:ANNO, :DATA, :MOVIMENTO, :CAUSALE, :CARICO, :SCARICO, NEW.C_ARTICOLO,
            NEW.C_MISURA, NEW.DES_ARTICOLO, NEW.DES_MISURA, NEW.QUANTITA, NEW.PREZZONETTO,
            NEW.IMPONIBILE, NEW.ALIQUOTAIVA, NEW.IMPOSTA, NEW.TOTALE, NEW.NOTERIGHE)
    RETURNING CODICE INTO :RIGA;
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
    NEW.C_MOVMAG_DETT = RIGA;
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA);
        EXCEPTION;
    END
END^

CREATE OR ALTER TRIGGER VENDITE_MIS_DETT_AIUD_MOV FOR VENDITE_MIS_DETT
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
    DECLARE OI NUMERIC(18, 4) = 0;
    DECLARE OS NUMERIC(18, 4) = 0;
    DECLARE OV NUMERIC(18, 4) = 0;
    DECLARE OT NUMERIC(18, 4) = 0;
    DECLARE NI NUMERIC(18, 4) = 0;
    DECLARE NS NUMERIC(18, 4) = 0;
    DECLARE NV NUMERIC(18, 4) = 0;
    DECLARE NT NUMERIC(18, 4) = 0;
    DECLARE CAUSALE INTEGER;
    DECLARE DESCRIZIONE VARCHAR(100);
    DECLARE CARICO CHAR(1);
    DECLARE SCARICO CHAR(1);
    DECLARE PRIMA_ORIGINE VARCHAR(255);
    DECLARE PRIMA_REGISTRO VARCHAR(255);
    DECLARE R INTEGER;
BEGIN
    PRIMA_ORIGINE = RDB$GET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI');
    PRIMA_REGISTRO = RDB$GET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO');
    IF (NOT INSERTING) THEN
    BEGIN
        OI = COALESCE(OLD.IMPONIBILE, 0);
        OS = COALESCE(PRODOTTO_IMPORTI(OLD.SCONTO, OLD.QUANTITA), 0);
        OV = COALESCE(OLD.IMPOSTA, 0);
        OT = COALESCE(OLD.TOTALE, 0);
    END
    IF (NOT DELETING) THEN
    BEGIN
        NI = COALESCE(NEW.IMPONIBILE, 0);
        NS = COALESCE(PRODOTTO_IMPORTI(NEW.SCONTO, NEW.QUANTITA), 0);
        NV = COALESCE(NEW.IMPOSTA, 0);
        NT = COALESCE(NEW.TOTALE, 0);
    END

    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', 'VEN');
    IF (DELETING) THEN
    BEGIN
        IF (OLD.C_MOVMAG_DETT IS NOT NULL) THEN
            DELETE FROM MOVIMENTI_MAG_DETTAGLI D WHERE D.CODICE = OLD.C_MOVMAG_DETT;
    END
    ELSE IF (UPDATING AND NEW.C_MOVMAG_DETT IS NOT NULL AND (
                NEW.C_ARTICOLO <> OLD.C_ARTICOLO OR NEW.C_MISURA <> OLD.C_MISURA
             OR NEW.QUANTITA IS DISTINCT FROM OLD.QUANTITA
             OR NEW.PREZZONETTO IS DISTINCT FROM OLD.PREZZONETTO
             OR NEW.IMPONIBILE IS DISTINCT FROM OLD.IMPONIBILE
             OR NEW.ALIQUOTAIVA IS DISTINCT FROM OLD.ALIQUOTAIVA
             OR NEW.IMPOSTA IS DISTINCT FROM OLD.IMPOSTA
             OR NEW.TOTALE IS DISTINCT FROM OLD.TOTALE
             OR NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE
             OR NEW.DES_ARTICOLO IS DISTINCT FROM OLD.DES_ARTICOLO
             OR NEW.DES_MISURA IS DISTINCT FROM OLD.DES_MISURA
             OR NEW.NOTERIGHE IS DISTINCT FROM OLD.NOTERIGHE)) THEN
    BEGIN
        IF (NEW.C_CAUSALE IS DISTINCT FROM OLD.C_CAUSALE) THEN
        BEGIN
            EXECUTE PROCEDURE CAUSALE_DOCUMENTO(NEW.C_CAUSALE, 'VENDITA', '-', '+')
                RETURNING_VALUES :CAUSALE, :DESCRIZIONE, :CARICO, :SCARICO;
            UPDATE MOVIMENTI_MAG_DETTAGLI D SET
                D.C_CAUSALE = :CAUSALE, D.FLAG_CARICO = :CARICO, D.FLAG_SCARICO = :SCARICO
            WHERE D.CODICE = NEW.C_MOVMAG_DETT;
        END
        UPDATE MOVIMENTI_MAG_DETTAGLI D SET
            D.C_ARTICOLO = NEW.C_ARTICOLO, D.C_MISURA = NEW.C_MISURA,
            D.DES_ARTICOLO = NEW.DES_ARTICOLO, D.DES_MISURA = NEW.DES_MISURA,
            D.QUANTITA = NEW.QUANTITA, D.PREZZO = NEW.PREZZONETTO, D.IMPONIBILE = NEW.IMPONIBILE,
            D.ALIQUOTAIVA = NEW.ALIQUOTAIVA, D.IMPOSTA = NEW.IMPOSTA, D.TOTALE = NEW.TOTALE,
            D.NOTEBREVI = NEW.NOTERIGHE
        WHERE D.CODICE = NEW.C_MOVMAG_DETT;
    END
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA_ORIGINE);

    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', 'S');
    IF (UPDATING AND NEW.C_VENDITA = OLD.C_VENDITA) THEN
    BEGIN
        IF (NI <> OI OR NS <> OS OR NV <> OV OR NT <> OT) THEN
            UPDATE VENDITE_MIS H SET
                H.IMPONIBILE = H.IMPONIBILE + (:NI - :OI), H.SCONTO = H.SCONTO + (:NS - :OS),
                H.IMPOSTA = H.IMPOSTA + (:NV - :OV), H.TOTALE = H.TOTALE + (:NT - :OT)
            WHERE H.CODICE = NEW.C_VENDITA;
    END
    ELSE
    BEGIN
        IF (NOT INSERTING AND (OI <> 0 OR OS <> 0 OR OV <> 0 OR OT <> 0)) THEN
            UPDATE VENDITE_MIS H SET
                H.IMPONIBILE = H.IMPONIBILE - :OI, H.SCONTO = H.SCONTO - :OS,
                H.IMPOSTA = H.IMPOSTA - :OV, H.TOTALE = H.TOTALE - :OT
            WHERE H.CODICE = OLD.C_VENDITA;
        IF (NOT DELETING AND (NI <> 0 OR NS <> 0 OR NV <> 0 OR NT <> 0)) THEN
            UPDATE VENDITE_MIS H SET
                H.IMPONIBILE = H.IMPONIBILE + :NI, H.SCONTO = H.SCONTO + :NS,
                H.IMPOSTA = H.IMPOSTA + :NV, H.TOTALE = H.TOTALE + :NT
            WHERE H.CODICE = NEW.C_VENDITA;
    END
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA_REGISTRO);
    WHEN ANY DO
    BEGIN
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI', PRIMA_ORIGINE);
        R = RDB$SET_CONTEXT('USER_TRANSACTION', 'REGISTRO_INTERNO', PRIMA_REGISTRO);
        EXCEPTION;
    END
END^

-- ---------------------------------------------------------------------------
-- The customer's movements read each line's own direction.

CREATE OR ALTER PROCEDURE VIS_MOVIMENTI_CLIENTE_ART (
    ANNO       INTEGER,
    C_CLIENTE  INTEGER,
    DAL        DATE,
    AL         DATE)
RETURNS (
    CODICE_OUT      INTEGER,
    RIGA_OUT        INTEGER,
    DATA_OUT        DATE,
    OPERAZIONE_OUT  CHAR(1),
    SIGLA_OUT       VARCHAR(20),
    ARTICOLO_OUT    VARCHAR(160),
    CATEGORIA_OUT   VARCHAR(100),
    QUANTITA_OUT    NUMERIC(18, 4),
    TOTALE_OUT      NUMERIC(18, 4),
    NOTEBREVI_OUT   VARCHAR(200))
AS
    DECLARE VARIABLE NOTEBREVI_MOVIMENTO VARCHAR(200);
    DECLARE VARIABLE CARICO CHAR(1);
    DECLARE VARIABLE SCARICO CHAR(1);
    DECLARE VARIABLE DESCRIZIONE VARCHAR(100);
    DECLARE VARIABLE MISURA VARCHAR(50);
BEGIN
    FOR SELECT M.CODICE, M.DATA, M.NOTEBREVI
        FROM MOVIMENTI_MAG M
        WHERE M.C_CLIENTE = :C_CLIENTE
          AND M.ANNO = :ANNO
          AND M.DATA BETWEEN :DAL AND :AL
        PLAN SORT (M INDEX (IX_MOVIMENTI_MAG_CLIENTE_ANNO))
        ORDER BY M.CODICE
        INTO :CODICE_OUT, :DATA_OUT, :NOTEBREVI_MOVIMENTO
    DO
        FOR SELECT D.CODICE,
                   D.FLAG_CARICO,
                   D.FLAG_SCARICO,
                   COALESCE(AD.SIGLA, A.SIGLA),
                   COALESCE(A.DESCRIZIONE, D.DES_ARTICOLO),
                   COALESCE(AD.MISURA, D.DES_MISURA),
                   C.DESCRIZIONE,
                   D.QUANTITA,
                   D.TOTALE,
                   COALESCE(D.NOTEBREVI, :NOTEBREVI_MOVIMENTO)
            FROM MOVIMENTI_MAG_DETTAGLI D
            LEFT JOIN ARTICOLI A ON A.CODICE = D.C_ARTICOLO
            LEFT JOIN ARTICOLI_DETT AD ON AD.C_ARTICOLO = D.C_ARTICOLO AND AD.CODICE = D.C_MISURA
            LEFT JOIN CATEGORIE C ON C.CODICE = A.C_CATEGORIA
            WHERE D.ANNO = :ANNO
              AND D.DATA = :DATA_OUT
              AND D.C_MOVIMENTO = :CODICE_OUT
            ORDER BY D.CODICE
            INTO :RIGA_OUT, :CARICO, :SCARICO, :SIGLA_OUT, :DESCRIZIONE, :MISURA,
                 :CATEGORIA_OUT, :QUANTITA_OUT, :TOTALE_OUT, :NOTEBREVI_OUT
        DO
        BEGIN
            OPERAZIONE_OUT = CASE
                                 WHEN CARICO = '+' THEN 'C'
                                 WHEN SCARICO = '+' THEN 'S'
                             END;
            ARTICOLO_OUT = TRIM(COALESCE(DESCRIZIONE, '') || COALESCE(' ' || NULLIF(TRIM(MISURA), ''), ''));
            IF (ARTICOLO_OUT = '') THEN
                ARTICOLO_OUT = NULL;
            SUSPEND;
        END
END^

SET TERM ; ^
