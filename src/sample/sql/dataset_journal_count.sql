/* The journal's line count, kept by the database as lines come and go: the data information
   file records it at every closing, and reading one row costs nothing where counting the
   journal is a pass over all of it. Made once the generated journal stands, so that the
   bulk of its lines is counted once rather than row by row. */

CREATE TABLE SIWAKE_KENSU (
    REC INTEGER NOT NULL PRIMARY KEY,
    KENSU BIGINT NOT NULL
);
INSERT INTO SIWAKE_KENSU (REC, KENSU) SELECT 1, COUNT(*) FROM SIWAKE;
COMMIT;

SET TERM ^ ;

CREATE TRIGGER SIWAKE_KENSU_INSERT FOR SIWAKE AFTER INSERT
AS
BEGIN
    UPDATE SIWAKE_KENSU SET KENSU = KENSU + 1 WHERE REC = 1;
END^

CREATE TRIGGER SIWAKE_KENSU_DELETE FOR SIWAKE AFTER DELETE
AS
BEGIN
    UPDATE SIWAKE_KENSU SET KENSU = KENSU - 1 WHERE REC = 1;
END^

SET TERM ; ^
