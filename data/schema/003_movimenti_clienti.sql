/*
  Stock movements of one customer, as the customers window lists them.

  VIS_MOVIMENTI_CLIENTE_ART (ANNO, C_CLIENTE, DAL, AL) returns one row per
  movement line of the customer's movements of that year dated from DAL to AL
  (both included): a movement moves its articles line by line, so each line
  names its article and size, and a movement without lines has nothing to show.

  - CODICE_OUT, RIGA_OUT: the movement number and the line number; together they
    identify the row.
  - OPERAZIONE_OUT: 'C' (carico) when the line loads stock, 'S' (scarico) when it
    unloads it. The direction is the reason's: the flags copied on the line, or
    on the movement when the line has none, or those of the reason itself.
    A reason that neither loads nor unloads gives NULL.
  - SIGLA_OUT: the size's short code, or the article's when the size has none.
  - ARTICOLO_OUT: the article's description followed by the size's name, as the
    archive holds them now; a line whose article is gone keeps the descriptions
    it was written with.
  - CATEGORIA_OUT: the description of the article's category.
  - QUANTITA_OUT, TOTALE_OUT: the line's quantity and total.
  - NOTEBREVI_OUT: the line's short notes, or the movement's when the line has
    none.

  The customer's movements are found through the index of the foreign key on
  MOVIMENTI_MAG.C_CLIENTE, their lines through the key of the lines.
*/

SET TERM ^ ;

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
    DECLARE VARIABLE CARICO CHAR(1);
    DECLARE VARIABLE SCARICO CHAR(1);
    DECLARE VARIABLE DESCRIZIONE VARCHAR(100);
    DECLARE VARIABLE MISURA VARCHAR(50);
BEGIN
    FOR SELECT M.CODICE,
               D.CODICE,
               M.DATA,
               COALESCE(D.FLAG_CARICO, M.FLAG_CARICO, CM.FLAG_CARICO),
               COALESCE(D.FLAG_SCARICO, M.FLAG_SCARICO, CM.FLAG_SCARICO),
               COALESCE(AD.SIGLA, A.SIGLA),
               COALESCE(A.DESCRIZIONE, D.DES_ARTICOLO),
               COALESCE(AD.MISURA, D.DES_MISURA),
               C.DESCRIZIONE,
               D.QUANTITA,
               D.TOTALE,
               COALESCE(D.NOTEBREVI, M.NOTEBREVI)
        FROM MOVIMENTI_MAG M
        JOIN MOVIMENTI_MAG_DETTAGLI D
            ON D.ANNO = M.ANNO AND D.DATA = M.DATA AND D.C_MOVIMENTO = M.CODICE
        LEFT JOIN CAUSALI_MAGAZZINO CM ON CM.CODICE = COALESCE(D.C_CAUSALE, M.C_CAUSALE)
        LEFT JOIN ARTICOLI A ON A.CODICE = D.C_ARTICOLO
        LEFT JOIN ARTICOLI_DETT AD ON AD.C_ARTICOLO = D.C_ARTICOLO AND AD.CODICE = D.C_MISURA
        LEFT JOIN CATEGORIE C ON C.CODICE = A.C_CATEGORIA
        WHERE M.C_CLIENTE = :C_CLIENTE
          AND M.ANNO = :ANNO
          AND M.DATA BETWEEN :DAL AND :AL
        ORDER BY M.CODICE, D.CODICE
        INTO :CODICE_OUT, :RIGA_OUT, :DATA_OUT, :CARICO, :SCARICO, :SIGLA_OUT, :DESCRIZIONE, :MISURA,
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
