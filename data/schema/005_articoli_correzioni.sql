/*
  Bar codes of articles, corrected.

  - GENERA_CB_ARTICOLI tells a prefix that is not made of digits from one too
    long to leave digits for the numbering, each in its own Italian words.
  - AGGIORNA_CB_ARTICOLI acts on one article only, the one whose size got a
    new code, and only gives a code to an article that has none: a code an
    article already carries (typed by hand or generated, perhaps printed on
    its labels) is never replaced.
*/

CREATE OR ALTER EXCEPTION E_CODICIBARRE_PREFISSO
    'Il prefisso dei codici a barre articoli deve essere fatto solo di cifre';

SET TERM ^ ;

CREATE OR ALTER PROCEDURE GENERA_CB_ARTICOLI
RETURNS (CODICEBARRE VARCHAR(12))
AS
    DECLARE PREFISSO VARCHAR(12);
    DECLARE CIFRE INTEGER;
    DECLARE NUMERO BIGINT;
    DECLARE CORPO VARCHAR(12);
BEGIN
    PREFISSO = COALESCE(TRIM((SELECT V.PREFISSOCODBARREART FROM VALORIDEFAULT V WHERE V.CODICE = 1)), '');
    IF (PREFISSO = '') THEN
        PREFISSO = '200';
    IF (PREFISSO NOT SIMILAR TO '[0-9]+') THEN
        EXCEPTION E_CODICIBARRE_PREFISSO;
    IF (CHAR_LENGTH(PREFISSO) > 11) THEN
        EXCEPTION E_CODICIBARRE_PREFISSO
            'Il prefisso dei codici a barre articoli è troppo lungo: con più di 11 cifre non resta posto per la numerazione';
    CIFRE = 12 - CHAR_LENGTH(PREFISSO);
    WHILE (1 = 1) DO
    BEGIN
        NUMERO = NEXT VALUE FOR GEN_CODICIBARRE_ARTICOLI;
        IF (CHAR_LENGTH(NUMERO) > CIFRE) THEN
            EXCEPTION E_CODICIBARRE_ESAURITI;
        CORPO = PREFISSO || LPAD(NUMERO, CIFRE, '0');
        IF (NOT EXISTS (SELECT 1 FROM ARTICOLI A WHERE A.CODICEBARRE STARTING WITH :CORPO)
            AND NOT EXISTS (SELECT 1 FROM ARTICOLI_DETT D WHERE D.CODICEBARRE STARTING WITH :CORPO)) THEN
            LEAVE;
    END
    CODICEBARRE = CORPO;
    SUSPEND;
END^

/*
  AGGIORNA_CB_ARTICOLI (FORZA, ARTDETT, C_ARTICOLO, CODICEBARRE_MISURA): with
  ARTDETT = 'S', the article C_ARTICOLO, when it has no code of its own, takes
  CODICEBARRE_MISURA (the code just given to one of its sizes, perhaps not yet
  posted) or, when that is empty, the code of its first size that has one
  (lowest CODICE). An article that has a code keeps it, whatever FORZA says:
  FORZA stays in the signature the windows call, but replacing codes is no
  longer offered. Without an article nothing changes: no other article is ever
  read or written.
*/
CREATE OR ALTER PROCEDURE AGGIORNA_CB_ARTICOLI (
    FORZA CHAR(1),
    ARTDETT CHAR(1),
    C_ARTICOLO INTEGER = NULL,
    CODICEBARRE_MISURA VARCHAR(20) = NULL)
AS
    DECLARE NUOVO VARCHAR(20);
BEGIN
    IF (ARTDETT IS DISTINCT FROM 'S' OR C_ARTICOLO IS NULL) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM ARTICOLI A WHERE A.CODICE = :C_ARTICOLO AND A.CODICEBARRE <> '')) THEN
        EXIT;
    NUOVO = NULLIF(TRIM(CODICEBARRE_MISURA), '');
    IF (NUOVO IS NULL) THEN
        SELECT FIRST 1 D.CODICEBARRE FROM ARTICOLI_DETT D
        WHERE D.C_ARTICOLO = :C_ARTICOLO AND D.CODICEBARRE <> ''
        ORDER BY D.CODICE
        INTO :NUOVO;
    IF (NUOVO IS NOT NULL) THEN
        UPDATE ARTICOLI A SET A.CODICEBARRE = :NUOVO
        WHERE A.CODICE = :C_ARTICOLO AND (A.CODICEBARRE IS NULL OR A.CODICEBARRE = '');
END^

SET TERM ; ^
