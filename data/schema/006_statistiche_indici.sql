/*
  Plans that hold as the shop grows.

  Firebird picks join orders and indexes from each index's selectivity
  (RDB$INDICES.RDB$STATISTICS), which it computes only when an index is built
  and when asked to. The tables of a new shop are empty when their indexes are
  built, so every selectivity stays 0 while the archive grows to millions of
  movement lines, and the optimiser guesses. The program now recomputes them
  (after an upgrade, a restore, a bulk import and when they are older than a
  week); the statements whose plan matters most are also written so that they
  start from the selective side whatever the statistics say.

  - MANUTENZIONE_ARCHIVIO: one row, the time the statistics of every index were
    last recomputed (NULL: never). The engine keeps no such time itself.
  - IX_MOVIMENTI_MAG_CLIENTE_ANNO: a customer's movements of a year, by date.
  - VIS_MOVIMENTI_CLIENTE_ART: reads the customer's movement headers first,
    through that index, and then the lines of each by the header's key; it
    returns the same rows in the same order as before. Starting from the lines
    of the whole year took seconds on an archive of two million lines.
*/

CREATE TABLE MANUTENZIONE_ARCHIVIO (
    CODICE              INTEGER DEFAULT 1 NOT NULL CHECK (CODICE = 1),
    STATISTICHE_INDICI  TIMESTAMP,
    CONSTRAINT PK_MANUTENZIONE_ARCHIVIO PRIMARY KEY (CODICE)
);

INSERT INTO MANUTENZIONE_ARCHIVIO (CODICE) VALUES (1);

CREATE INDEX IX_MOVIMENTI_MAG_CLIENTE_ANNO ON MOVIMENTI_MAG (C_CLIENTE, ANNO, DATA);

SET TERM ^ ;

/*
  The headers' plan is written out: left to itself the optimiser walks the
  index of every movement number to return them in order, and may add the
  year's range of the primary key to the customer's index. Sorting the few
  movements of one customer costs nothing. The lines lead their own joins (the
  outer joins keep that order) and are found by the key of their movement.
*/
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
    DECLARE VARIABLE CAUSALE_MOVIMENTO INTEGER;
    DECLARE VARIABLE CARICO_MOVIMENTO CHAR(1);
    DECLARE VARIABLE SCARICO_MOVIMENTO CHAR(1);
    DECLARE VARIABLE NOTEBREVI_MOVIMENTO VARCHAR(200);
    DECLARE VARIABLE CARICO CHAR(1);
    DECLARE VARIABLE SCARICO CHAR(1);
    DECLARE VARIABLE DESCRIZIONE VARCHAR(100);
    DECLARE VARIABLE MISURA VARCHAR(50);
BEGIN
    FOR SELECT M.CODICE, M.DATA, M.C_CAUSALE, M.FLAG_CARICO, M.FLAG_SCARICO, M.NOTEBREVI
        FROM MOVIMENTI_MAG M
        WHERE M.C_CLIENTE = :C_CLIENTE
          AND M.ANNO = :ANNO
          AND M.DATA BETWEEN :DAL AND :AL
        PLAN SORT (M INDEX (IX_MOVIMENTI_MAG_CLIENTE_ANNO))
        ORDER BY M.CODICE
        INTO :CODICE_OUT, :DATA_OUT, :CAUSALE_MOVIMENTO, :CARICO_MOVIMENTO, :SCARICO_MOVIMENTO,
             :NOTEBREVI_MOVIMENTO
    DO
        FOR SELECT D.CODICE,
                   COALESCE(D.FLAG_CARICO, :CARICO_MOVIMENTO, CM.FLAG_CARICO),
                   COALESCE(D.FLAG_SCARICO, :SCARICO_MOVIMENTO, CM.FLAG_SCARICO),
                   COALESCE(AD.SIGLA, A.SIGLA),
                   COALESCE(A.DESCRIZIONE, D.DES_ARTICOLO),
                   COALESCE(AD.MISURA, D.DES_MISURA),
                   C.DESCRIZIONE,
                   D.QUANTITA,
                   D.TOTALE,
                   COALESCE(D.NOTEBREVI, :NOTEBREVI_MOVIMENTO)
            FROM MOVIMENTI_MAG_DETTAGLI D
            LEFT JOIN CAUSALI_MAGAZZINO CM ON CM.CODICE = COALESCE(D.C_CAUSALE, :CAUSALE_MOVIMENTO)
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
