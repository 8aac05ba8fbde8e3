/*
  A sale's pending flag is frozen once the sale has been invoiced.

  A pending sale (FLAG_SOSPESO = 'S') waits to be billed with the other pending
  sales of a period; the invoice writes its number and date into the sale
  (NUMERODOCUMENTO, DATADOCUMENTO). From then on the flag says how the goods were
  billed and may no longer change: a change of FLAG_SOSPESO on a sale whose
  stored NUMERODOCUMENTO is not 0 (NULL counts as 0) is refused with
  E_VENDITA_FATTURATA, whoever writes it (another workstation, or a window that
  read the sale before it was invoiced). Writing the invoice's number and date,
  and every other column, stays allowed.
*/

CREATE OR ALTER EXCEPTION E_VENDITA_FATTURATA
    'Vendita già fatturata: il flag Sospeso non si può modificare';

SET TERM ^ ;

CREATE OR ALTER TRIGGER VENDITE_MIS_BU_SOSPESO FOR VENDITE_MIS
ACTIVE BEFORE UPDATE POSITION 5
AS
BEGIN
    IF (COALESCE(OLD.NUMERODOCUMENTO, 0) <> 0
        AND NEW.FLAG_SOSPESO IS DISTINCT FROM OLD.FLAG_SOSPESO) THEN
        EXCEPTION E_VENDITA_FATTURATA;
END^

SET TERM ; ^
