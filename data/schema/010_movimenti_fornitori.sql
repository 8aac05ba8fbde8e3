/*
  Stock movements of one supplier's articles, as the suppliers window lists them.

  VIS_MOVIMENTI_FORNITORI_ART (ANNO, C_FORNITORE, DAL, AL) returns one row per
  movement line of that year dated from DAL to AL (both included) whose article
  names the supplier in ARTICOLI.C_FORNITORE: loads and sales alike. The line's
  and the movement's own C_FORNITORE say where the goods came from, not whose
  articles they are, so they are not read here.

  - CODICE_OUT, RIGA_OUT: the movement number and the line number; together they
    identify the row.
  - OPERAZIONE_OUT: 'C' (carico) when the line loads stock, 'S' (scarico) when it
    unloads it, from the line's own FLAG_CARICO / FLAG_SCARICO (the only source
    of a line's direction); NULL when it does neither.
  - SIGLA_OUT: the size's short code, or the article's when the size has none.
  - ARTICOLO_OUT: the article's description followed by the size's name (the
    name the line was written with when the size is gone).
  - CATEGORIA_OUT: the description of the article's category.
  - TOTALE_OUT: the line's total.
  - NOTEBREVI_OUT: the line's short notes, or the movement's when the line has
    none.
  - ATTIVO_OUT: the article's in-use flag.

  The supplier's articles are found through the index of the foreign key on
  ARTICOLI.C_FORNITORE, each article's lines of the year through
  IX_MOVMAG_DETT_ARTICOLO_DATA, their movements and sizes by key.
*/

SET TERM ^ ;

CREATE OR ALTER PROCEDURE VIS_MOVIMENTI_FORNITORI_ART (
    ANNO         INTEGER,
    C_FORNITORE  INTEGER,
    DAL          DATE,
    AL           DATE)
RETURNS (
    CODICE_OUT      INTEGER,
    RIGA_OUT        INTEGER,
    DATA_OUT        DATE,
    OPERAZIONE_OUT  CHAR(1),
    SIGLA_OUT       VARCHAR(20),
    ARTICOLO_OUT    VARCHAR(160),
    CATEGORIA_OUT   VARCHAR(100),
    TOTALE_OUT      NUMERIC(18, 4),
    NOTEBREVI_OUT   VARCHAR(200),
    ATTIVO_OUT      CHAR(1))
AS
    DECLARE VARIABLE C_ARTICOLO INTEGER;
    DECLARE VARIABLE SIGLA_ARTICOLO VARCHAR(20);
    DECLARE VARIABLE DESCRIZIONE VARCHAR(100);
    DECLARE VARIABLE CATEGORIA VARCHAR(100);
    DECLARE VARIABLE ATTIVO CHAR(1);
    DECLARE VARIABLE CARICO CHAR(1);
    DECLARE VARIABLE SCARICO CHAR(1);
    DECLARE VARIABLE MISURA VARCHAR(50);
BEGIN
    FOR SELECT A.CODICE, A.SIGLA, A.DESCRIZIONE, C.DESCRIZIONE, A.ATTIVO
        FROM ARTICOLI A
        LEFT JOIN CATEGORIE C ON C.CODICE = A.C_CATEGORIA
        WHERE A.C_FORNITORE = :C_FORNITORE
        INTO :C_ARTICOLO, :SIGLA_ARTICOLO, :DESCRIZIONE, :CATEGORIA, :ATTIVO
    DO
        FOR SELECT D.C_MOVIMENTO,
                   D.CODICE,
                   D.DATA,
                   D.FLAG_CARICO,
                   D.FLAG_SCARICO,
                   COALESCE(AD.SIGLA, :SIGLA_ARTICOLO),
                   COALESCE(AD.MISURA, D.DES_MISURA),
                   D.TOTALE,
                   COALESCE(D.NOTEBREVI, M.NOTEBREVI)
            FROM MOVIMENTI_MAG_DETTAGLI D
            LEFT JOIN MOVIMENTI_MAG M ON M.ANNO = D.ANNO AND M.DATA = D.DATA AND M.CODICE = D.C_MOVIMENTO
            LEFT JOIN ARTICOLI_DETT AD ON AD.C_ARTICOLO = D.C_ARTICOLO AND AD.CODICE = D.C_MISURA
            WHERE D.C_ARTICOLO = :C_ARTICOLO
              AND D.ANNO = :ANNO
              AND D.DATA BETWEEN :DAL AND :AL
            INTO :CODICE_OUT, :RIGA_OUT, :DATA_OUT, :CARICO, :SCARICO, :SIGLA_OUT, :MISURA,
                 :TOTALE_OUT, :NOTEBREVI_OUT
        DO
        BEGIN
            OPERAZIONE_OUT = CASE
                                 WHEN CARICO = '+' THEN 'C'
                                 WHEN SCARICO = '+' THEN 'S'
                             END;
            ARTICOLO_OUT = TRIM(COALESCE(DESCRIZIONE, '') || COALESCE(' ' || NULLIF(TRIM(MISURA), ''), ''));
            IF (ARTICOLO_OUT = '') THEN
                ARTICOLO_OUT = NULL;
            CATEGORIA_OUT = CATEGORIA;
            ATTIVO_OUT = ATTIVO;
            SUSPEND;
        END
END^

SET TERM ; ^
