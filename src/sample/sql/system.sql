/* The system database of the installation: operators and their logon registrations, per-operator
   settings, the data list, the era table, and the procedures the programs call on it. */

CREATE TABLE OPERATOR (
  GROUPID      INTEGER NOT NULL,
  OPCODE       INTEGER NOT NULL,
  OPNAME       VARCHAR(40) DEFAULT '' NOT NULL,
  JOBLEVEL     INTEGER DEFAULT 1 NOT NULL,
  JIMUSHO      SMALLINT DEFAULT 0 NOT NULL,
  OKINIIRI     VARCHAR(1024) DEFAULT '' NOT NULL,
  MYNUMBER_ADM SMALLINT DEFAULT 0 NOT NULL,
  /* Salted, stretched SHA-256 of the password (OPERATOR_PASSWORD_HASH); never the password. */
  PW_SALT      CHAR(32) CHARACTER SET ASCII DEFAULT '' NOT NULL,
  PW_HASH      CHAR(64) CHARACTER SET ASCII DEFAULT '' NOT NULL,
  CONSTRAINT PK_OPERATOR PRIMARY KEY (GROUPID, OPCODE)
);

/* One row per operator logged on; OPCODE is GROUPID * 10000 + the operator's code, as the
   programs hold it after the logon. */
CREATE TABLE LOGONUSERLIST (
  OPCODE     INTEGER NOT NULL,
  GROUPID    INTEGER NOT NULL,
  LOGINCODE  INTEGER NOT NULL,
  PCNAME     VARCHAR(64) DEFAULT '' NOT NULL,
  APPVERSION INTEGER DEFAULT 0 NOT NULL,
  LOGONTIME  TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT PK_LOGONUSERLIST PRIMARY KEY (OPCODE)
);

CREATE TABLE SYSDEF (
  OPCODE              INTEGER NOT NULL,
  DATADIR             VARCHAR(255) DEFAULT '' NOT NULL,
  PRINTERNAME         VARCHAR(255) DEFAULT '' NOT NULL,
  MFLEFT              INTEGER DEFAULT 0 NOT NULL,
  MFTOP               INTEGER DEFAULT 0 NOT NULL,
  MFWIDTH             INTEGER DEFAULT 1024 NOT NULL,
  MFHEIGHT            INTEGER DEFAULT 738 NOT NULL,
  LASTMENU            INTEGER DEFAULT 0 NOT NULL,
  FONTNAME            VARCHAR(64) DEFAULT '' NOT NULL,
  FONTSIZE            INTEGER DEFAULT 9 NOT NULL,
  FONTSTYLE           INTEGER DEFAULT 0 NOT NULL,
  FONTCHARSET         INTEGER DEFAULT 128 NOT NULL,
  FONTHEIGHT          INTEGER DEFAULT -12 NOT NULL,
  GRIDRESIZE          INTEGER DEFAULT 0 NOT NULL,
  SHOWHINT            INTEGER DEFAULT 1 NOT NULL,
  GRIDMAXROW          INTEGER DEFAULT 0 NOT NULL,
  GRIDRSIZ            INTEGER DEFAULT 0 NOT NULL,
  COLHEADERCOLOR      INTEGER DEFAULT 0 NOT NULL,
  COLHEADERGRADCOLOR1 INTEGER DEFAULT 0 NOT NULL,
  COLHEADERGRADCOLOR2 INTEGER DEFAULT 0 NOT NULL,
  CLIENTCOLOR         INTEGER DEFAULT 0 NOT NULL,
  CLIENTCOLOR1        INTEGER DEFAULT 0 NOT NULL,
  CLIENTCOLOR2        INTEGER DEFAULT 0 NOT NULL,
  TOTALCOLOR          INTEGER DEFAULT 0 NOT NULL,
  ACTIVECOLOR         INTEGER DEFAULT 0 NOT NULL,
  NETCOLOR1           INTEGER DEFAULT 0 NOT NULL,
  NETCOLOR2           INTEGER DEFAULT 0 NOT NULL,
  PLINECOLOR1         INTEGER DEFAULT 0 NOT NULL,
  PLINECOLOR2         INTEGER DEFAULT 0 NOT NULL,
  PREVIEWZOOM         INTEGER DEFAULT 100 NOT NULL,
  PANELCOLOR          INTEGER DEFAULT 0 NOT NULL,
  PANELBACKCOLOR      INTEGER DEFAULT 0 NOT NULL,
  MENUPRINTSW         INTEGER DEFAULT 0 NOT NULL,
  HOJWAIT             INTEGER DEFAULT 0 NOT NULL,
  DICSWITCH           INTEGER DEFAULT 0 NOT NULL,
  DICTEKAUTO          INTEGER DEFAULT 1 NOT NULL,
  DICTORAUTO          INTEGER DEFAULT 1 NOT NULL,
  SHOWDATASENTAKU     INTEGER DEFAULT 1 NOT NULL,
  ZENKAIDRIVE         VARCHAR(255) DEFAULT '' NOT NULL,
  USERPRINT           INTEGER DEFAULT 0 NOT NULL,
  SWKTOTAL            INTEGER DEFAULT 0 NOT NULL,
  SWKLINE             INTEGER DEFAULT 0 NOT NULL,
  KINGAKUPLUS         INTEGER DEFAULT 0 NOT NULL,
  ZEROPRINT           INTEGER DEFAULT 0 NOT NULL,
  SANKAKUPLUS         INTEGER DEFAULT 1 NOT NULL,
  TEK_AUTOUP          INTEGER DEFAULT 0 NOT NULL,
  TOR_AUTOUP          INTEGER DEFAULT 0 NOT NULL,
  RESERVE1            INTEGER DEFAULT 0 NOT NULL,
  RESERVE2            INTEGER DEFAULT 0 NOT NULL,
  RESERVE3            INTEGER DEFAULT 0 NOT NULL,
  RESERVE4            INTEGER DEFAULT 0 NOT NULL,
  RESERVE5            INTEGER DEFAULT 0 NOT NULL,
  SSTR                VARCHAR(4000) DEFAULT '' NOT NULL,
  CONSTRAINT PK_SYSDEF PRIMARY KEY (OPCODE)
);

CREATE TABLE SYSREG (
  OPCODE INTEGER NOT NULL,
  SCODE  VARCHAR(100) NOT NULL,
  STYPE  VARCHAR(10) DEFAULT '' NOT NULL,
  STEXT  VARCHAR(4000) DEFAULT '' NOT NULL,
  CONSTRAINT PK_SYSREG PRIMARY KEY (OPCODE, SCODE)
);

CREATE TABLE SYSTEMINI (
  REC      INTEGER NOT NULL,
  RESERVE1 INTEGER DEFAULT 0 NOT NULL,
  RESERVE2 INTEGER DEFAULT 0 NOT NULL,
  RESERVE3 INTEGER DEFAULT 0 NOT NULL,
  RESERVE4 INTEGER DEFAULT 0 NOT NULL,
  RESERVE5 INTEGER DEFAULT 0 NOT NULL,
  SSTR     VARCHAR(4000) DEFAULT '' NOT NULL,
  CONSTRAINT PK_SYSTEMINI PRIMARY KEY (REC)
);

/* YEAROFFSET is the Gregorian year in which the era starts. */
CREATE TABLE GENGO (
  GNAME      VARCHAR(10) NOT NULL,
  GSIGN      VARCHAR(2) NOT NULL,
  STARTDATE  DATE NOT NULL,
  YEAROFFSET INTEGER NOT NULL,
  CONSTRAINT PK_GENGO PRIMARY KEY (STARTDATE)
);
/* The data list: one row per data set (GASSAN 0, or 1 and 2 for merged parents) and one row per
   child of a merged data set in CHILD_DATALIST. */
CREATE TABLE DATALIST (
  REC         INTEGER NOT NULL,
  GROUPID     INTEGER NOT NULL,
  ENTTEXT     VARCHAR(60) DEFAULT '' NOT NULL,
  SHOUGOU     VARCHAR(60) DEFAULT '' NOT NULL,
  PASNAME     VARCHAR(255) DEFAULT '' NOT NULL,
  NETDRIVE    SMALLINT DEFAULT 0 NOT NULL,
  DATATYPE    INTEGER DEFAULT 0 NOT NULL,
  CODETYPE    INTEGER DEFAULT 0 NOT NULL,
  NENDO       INTEGER DEFAULT 0 NOT NULL,
  KISHU       DATE,
  KIMATU      DATE,
  DATALOCK    INTEGER DEFAULT 0 NOT NULL,
  KYOYULOCK   SMALLINT DEFAULT 0 NOT NULL,
  TANTOU      INTEGER DEFAULT 0 NOT NULL,
  VER_MAJOR   INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR1  INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR2  INTEGER DEFAULT 0 NOT NULL,
  VER_TEXT    VARCHAR(20) DEFAULT '' NOT NULL,
  UPDATE_LOCK INTEGER DEFAULT 0 NOT NULL,
  GASSAN      SMALLINT DEFAULT 0 NOT NULL,
  DATACODE    VARCHAR(20) DEFAULT '' NOT NULL,
  DATA_STATUS SMALLINT DEFAULT 0 NOT NULL,
  YOBI1       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI2       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI3       VARCHAR(255) DEFAULT '' NOT NULL,
  CONSTRAINT PK_DATALIST PRIMARY KEY (REC, GROUPID)
);

CREATE TABLE CHILD_DATALIST (
  REC         INTEGER NOT NULL,
  ROWNO       INTEGER NOT NULL,
  GROUPID     INTEGER NOT NULL,
  ENTTEXT     VARCHAR(60) DEFAULT '' NOT NULL,
  SHOUGOU     VARCHAR(60) DEFAULT '' NOT NULL,
  PASNAME     VARCHAR(255) DEFAULT '' NOT NULL,
  NETDRIVE    SMALLINT DEFAULT 0 NOT NULL,
  DATATYPE    INTEGER DEFAULT 0 NOT NULL,
  CODETYPE    INTEGER DEFAULT 0 NOT NULL,
  NENDO       INTEGER DEFAULT 0 NOT NULL,
  KISHU       DATE,
  KIMATU      DATE,
  DATALOCK    INTEGER DEFAULT 0 NOT NULL,
  KYOYULOCK   SMALLINT DEFAULT 0 NOT NULL,
  TANTOU      INTEGER DEFAULT 0 NOT NULL,
  VER_MAJOR   INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR1  INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR2  INTEGER DEFAULT 0 NOT NULL,
  VER_TEXT    VARCHAR(20) DEFAULT '' NOT NULL,
  UPDATE_LOCK INTEGER DEFAULT 0 NOT NULL,
  GASSAN      SMALLINT DEFAULT 0 NOT NULL,
  DATACODE    VARCHAR(20) DEFAULT '' NOT NULL,
  DATA_STATUS SMALLINT DEFAULT 0 NOT NULL,
  YOBI1       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI2       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI3       VARCHAR(255) DEFAULT '' NOT NULL,
  CONSTRAINT PK_CHILD_DATALIST PRIMARY KEY (REC, ROWNO, GROUPID)
);

/* The data list of the server data places (DATAPLACEREC above 0) in client/server work. */
CREATE TABLE DATALIST_EX (
  REC         INTEGER NOT NULL,
  GROUPID     INTEGER NOT NULL,
  ENTTEXT     VARCHAR(60) DEFAULT '' NOT NULL,
  SHOUGOU     VARCHAR(60) DEFAULT '' NOT NULL,
  PASNAME     VARCHAR(255) DEFAULT '' NOT NULL,
  NETDRIVE    SMALLINT DEFAULT 0 NOT NULL,
  DATATYPE    INTEGER DEFAULT 0 NOT NULL,
  CODETYPE    INTEGER DEFAULT 0 NOT NULL,
  NENDO       INTEGER DEFAULT 0 NOT NULL,
  KISHU       DATE,
  KIMATU      DATE,
  DATALOCK    INTEGER DEFAULT 0 NOT NULL,
  KYOYULOCK   SMALLINT DEFAULT 0 NOT NULL,
  TANTOU      INTEGER DEFAULT 0 NOT NULL,
  VER_MAJOR   INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR1  INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR2  INTEGER DEFAULT 0 NOT NULL,
  VER_TEXT    VARCHAR(20) DEFAULT '' NOT NULL,
  UPDATE_LOCK INTEGER DEFAULT 0 NOT NULL,
  GASSAN      SMALLINT DEFAULT 0 NOT NULL,
  DATACODE    VARCHAR(20) DEFAULT '' NOT NULL,
  DATA_STATUS SMALLINT DEFAULT 0 NOT NULL,
  YOBI1       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI2       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI3       VARCHAR(255) DEFAULT '' NOT NULL,
  DATAPLACEREC INTEGER DEFAULT 0 NOT NULL,
  CONSTRAINT PK_DATALIST_EX PRIMARY KEY (REC, GROUPID, DATAPLACEREC)
);

/* The catalogue of the data sets kept on the shared server. */
CREATE TABLE SERVERDATALIST (
  GROUPID     INTEGER NOT NULL,
  DRIVELETTER VARCHAR(2) NOT NULL,
  REC         INTEGER NOT NULL,
  ENTTEXT     VARCHAR(60) DEFAULT '' NOT NULL,
  SHOUGOU     VARCHAR(60) DEFAULT '' NOT NULL,
  PASNAME     VARCHAR(255) DEFAULT '' NOT NULL,
  DATATYPE    INTEGER DEFAULT 0 NOT NULL,
  CODETYPE    INTEGER DEFAULT 0 NOT NULL,
  NENDO       INTEGER DEFAULT 0 NOT NULL,
  KISHU       DATE,
  KIMATU      DATE,
  DATALOCK    INTEGER DEFAULT 0 NOT NULL,
  TANTOU      INTEGER DEFAULT 0 NOT NULL,
  VER_MAJOR   INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR1  INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR2  INTEGER DEFAULT 0 NOT NULL,
  VER_TEXT    VARCHAR(20) DEFAULT '' NOT NULL,
  UPDATE_LOCK INTEGER DEFAULT 0 NOT NULL,
  GASSAN      SMALLINT DEFAULT 0 NOT NULL,
  DATACODE    VARCHAR(20) DEFAULT '' NOT NULL,
  DATA_STATUS SMALLINT DEFAULT 0 NOT NULL,
  YOBI1       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI2       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI3       VARCHAR(255) DEFAULT '' NOT NULL,
  CONSTRAINT PK_SERVERDATALIST PRIMARY KEY (GROUPID, DRIVELETTER, REC)
);

CREATE TABLE CHILD_SERVERDATALIST (
  GROUPID     INTEGER NOT NULL,
  DRIVELETTER VARCHAR(2) NOT NULL,
  REC         INTEGER NOT NULL,
  ENTTEXT     VARCHAR(60) DEFAULT '' NOT NULL,
  SHOUGOU     VARCHAR(60) DEFAULT '' NOT NULL,
  PASNAME     VARCHAR(255) DEFAULT '' NOT NULL,
  DATATYPE    INTEGER DEFAULT 0 NOT NULL,
  CODETYPE    INTEGER DEFAULT 0 NOT NULL,
  NENDO       INTEGER DEFAULT 0 NOT NULL,
  KISHU       DATE,
  KIMATU      DATE,
  DATALOCK    INTEGER DEFAULT 0 NOT NULL,
  TANTOU      INTEGER DEFAULT 0 NOT NULL,
  VER_MAJOR   INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR1  INTEGER DEFAULT 0 NOT NULL,
  VER_MINOR2  INTEGER DEFAULT 0 NOT NULL,
  VER_TEXT    VARCHAR(20) DEFAULT '' NOT NULL,
  UPDATE_LOCK INTEGER DEFAULT 0 NOT NULL,
  GASSAN      SMALLINT DEFAULT 0 NOT NULL,
  DATACODE    VARCHAR(20) DEFAULT '' NOT NULL,
  DATA_STATUS SMALLINT DEFAULT 0 NOT NULL,
  YOBI1       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI2       VARCHAR(255) DEFAULT '' NOT NULL,
  YOBI3       VARCHAR(255) DEFAULT '' NOT NULL,
  CONSTRAINT PK_CHILD_SERVERDATALIST PRIMARY KEY (GROUPID, DRIVELETTER, PASNAME)
);

/* What SP_SETEVENT records: the programs' notable steps per operator. */
CREATE TABLE EVENTLOG (
  ID        BIGINT GENERATED BY DEFAULT AS IDENTITY,
  EVENTNO   INTEGER NOT NULL,
  OPCODE    INTEGER NOT NULL,
  TXT       VARCHAR(1000) DEFAULT '' NOT NULL,
  EVENTTIME TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT PK_EVENTLOG PRIMARY KEY (ID)
);

CREATE EXCEPTION E_SERVER_FILE_OPERATION
  'This file operation is not available on this database server.';

SET TERM ^;
/* SHA-256 of a byte string, as 64 lower-case hex digits. Firebird 3 offers no cryptographic hash
   of its own (CRYPT_HASH came with 4.0), and passwords are checked inside the database, so the
   digest is computed here on BIGINTs kept within 32 bits. Every logon hashes 100 times, and the
   interpreter's cost is in its statements, calls and operators, not in the arithmetic: each
   rotation is written out as its two shifts, XORed with the others at once (the two halves of a
   rotation share no bit), and the 64 rounds run as four passes of 16 written-out rounds in which
   the eight working variables change roles (round t + 1 takes a..h from h, a, b, ..., g of round
   t) instead of being shifted along, and each schedule word takes the place of the one 16 rounds
   before it. */
CREATE FUNCTION SHA256_HEX(MSG VARCHAR(1024) CHARACTER SET OCTETS) RETURNS VARCHAR(64) CHARACTER SET ASCII
AS
  DECLARE M32 BIGINT = 4294967295;
  DECLARE K VARCHAR(640) CHARACTER SET ASCII;
  DECLARE H0 BIGINT = 1779033703; DECLARE H1 BIGINT = 3144134277;
  DECLARE H2 BIGINT = 1013904242; DECLARE H3 BIGINT = 2773480762;
  DECLARE H4 BIGINT = 1359893119; DECLARE H5 BIGINT = 2600822924;
  DECLARE H6 BIGINT = 528734635;  DECLARE H7 BIGINT = 1541459225;
  DECLARE A BIGINT; DECLARE B BIGINT; DECLARE C BIGINT; DECLARE D BIGINT;
  DECLARE E BIGINT; DECLARE F BIGINT; DECLARE G BIGINT; DECLARE H BIGINT;
  DECLARE W0 BIGINT; DECLARE W1 BIGINT; DECLARE W2 BIGINT; DECLARE W3 BIGINT;
  DECLARE W4 BIGINT; DECLARE W5 BIGINT; DECLARE W6 BIGINT; DECLARE W7 BIGINT;
  DECLARE W8 BIGINT; DECLARE W9 BIGINT; DECLARE W10 BIGINT; DECLARE W11 BIGINT;
  DECLARE W12 BIGINT; DECLARE W13 BIGINT; DECLARE W14 BIGINT; DECLARE W15 BIGINT;
  DECLARE T1 BIGINT;
  DECLARE LEN INTEGER; DECLARE BITS BIGINT; DECLARE BLK INTEGER; DECLARE T INTEGER;
  DECLARE PADDED VARCHAR(1088) CHARACTER SET OCTETS;
  DECLARE HEXBYTES VARCHAR(512) CHARACTER SET ASCII;
BEGIN
  /* Round constants, ten decimal digits each. */
  K =
    '11163524081899447441304932347139210095730961987163150897099324536357482870763221' ||
    '36243810800310598401060722527814268819871925078388216207820626148881033248222580' ||
    '38353904014022224774026434707806048076280770255983124915012215550816921996064986' ||
    '25542208822821834349295299680832103136713336571891358452871101139269930338241895' ||
    '06663072050773529912129475737213961822911695183700198666105121770263502456956037' ||
    '27304859212820302411325973080033457647713516065817360035280440945719090275423344' ||
    '04302277340506948616065906055608839978770958139571132282221815370020631747873779' ||
    '19555622222024104815222773045223618524242428436474275673418732040314793329325298';
  /* The message padded to whole blocks: a 1 bit, zeros, and its length in bits in the last 8
     bytes. */
  LEN = OCTET_LENGTH(COALESCE(MSG, ''));
  BITS = CAST(LEN AS BIGINT) * 8;
  PADDED = COALESCE(MSG, '') || ASCII_CHAR(128)
           || LPAD('', MOD(119 - MOD(LEN, 64), 64), ASCII_CHAR(0))
           || ASCII_CHAR(BIN_SHR(BITS, 56))
           || ASCII_CHAR(BIN_AND(BIN_SHR(BITS, 48), 255))
           || ASCII_CHAR(BIN_AND(BIN_SHR(BITS, 40), 255))
           || ASCII_CHAR(BIN_AND(BIN_SHR(BITS, 32), 255))
           || ASCII_CHAR(BIN_AND(BIN_SHR(BITS, 24), 255))
           || ASCII_CHAR(BIN_AND(BIN_SHR(BITS, 16), 255))
           || ASCII_CHAR(BIN_AND(BIN_SHR(BITS, 8), 255))
           || ASCII_CHAR(BIN_AND(BITS, 255));
  BLK = 0;
  WHILE (BLK < OCTET_LENGTH(PADDED)) DO
  BEGIN
    W0 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 1 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 2 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 3 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 4 FOR 1));
    W1 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 5 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 6 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 7 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 8 FOR 1));
    W2 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 9 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 10 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 11 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 12 FOR 1));
    W3 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 13 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 14 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 15 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 16 FOR 1));
    W4 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 17 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 18 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 19 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 20 FOR 1));
    W5 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 21 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 22 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 23 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 24 FOR 1));
    W6 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 25 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 26 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 27 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 28 FOR 1));
    W7 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 29 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 30 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 31 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 32 FOR 1));
    W8 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 33 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 34 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 35 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 36 FOR 1));
    W9 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 37 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 38 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 39 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 40 FOR 1));
    W10 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 41 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 42 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 43 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 44 FOR 1));
    W11 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 45 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 46 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 47 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 48 FOR 1));
    W12 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 49 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 50 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 51 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 52 FOR 1));
    W13 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 53 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 54 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 55 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 56 FOR 1));
    W14 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 57 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 58 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 59 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 60 FOR 1));
    W15 = ASCII_VAL(SUBSTRING(PADDED FROM BLK + 61 FOR 1)) * 16777216
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 62 FOR 1)) * 65536
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 63 FOR 1)) * 256
         + ASCII_VAL(SUBSTRING(PADDED FROM BLK + 64 FOR 1));

    A = H0; B = H1; C = H2; D = H3; E = H4; F = H5; G = H6; H = H7;
    T = 0;
    WHILE (T < 64) DO
    BEGIN
      /* Round T + 0: a..h are A, B, C, D, E, F, G, H. */
      T1 = H + BIN_AND(BIN_XOR(BIN_SHR(E, 6), BIN_SHL(E, 26),
                               BIN_SHR(E, 11), BIN_SHL(E, 21),
                               BIN_SHR(E, 25), BIN_SHL(E, 7)), M32)
           + BIN_XOR(G, BIN_AND(E, BIN_XOR(F, G)))
           + CAST(SUBSTRING(K FROM (T + 0) * 10 + 1 FOR 10) AS BIGINT) + W0;
      D = BIN_AND(D + T1, M32);
      H = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(A, 2), BIN_SHL(A, 30),
                                       BIN_SHR(A, 13), BIN_SHL(A, 19),
                                       BIN_SHR(A, 22), BIN_SHL(A, 10)), M32)
                  + BIN_XOR(BIN_AND(A, B), BIN_AND(A, C), BIN_AND(B, C)), M32);
      /* Round T + 1: a..h are H, A, B, C, D, E, F, G. */
      T1 = G + BIN_AND(BIN_XOR(BIN_SHR(D, 6), BIN_SHL(D, 26),
                               BIN_SHR(D, 11), BIN_SHL(D, 21),
                               BIN_SHR(D, 25), BIN_SHL(D, 7)), M32)
           + BIN_XOR(F, BIN_AND(D, BIN_XOR(E, F)))
           + CAST(SUBSTRING(K FROM (T + 1) * 10 + 1 FOR 10) AS BIGINT) + W1;
      C = BIN_AND(C + T1, M32);
      G = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(H, 2), BIN_SHL(H, 30),
                                       BIN_SHR(H, 13), BIN_SHL(H, 19),
                                       BIN_SHR(H, 22), BIN_SHL(H, 10)), M32)
                  + BIN_XOR(BIN_AND(H, A), BIN_AND(H, B), BIN_AND(A, B)), M32);
      /* Round T + 2: a..h are G, H, A, B, C, D, E, F. */
      T1 = F + BIN_AND(BIN_XOR(BIN_SHR(C, 6), BIN_SHL(C, 26),
                               BIN_SHR(C, 11), BIN_SHL(C, 21),
                               BIN_SHR(C, 25), BIN_SHL(C, 7)), M32)
           + BIN_XOR(E, BIN_AND(C, BIN_XOR(D, E)))
           + CAST(SUBSTRING(K FROM (T + 2) * 10 + 1 FOR 10) AS BIGINT) + W2;
      B = BIN_AND(B + T1, M32);
      F = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(G, 2), BIN_SHL(G, 30),
                                       BIN_SHR(G, 13), BIN_SHL(G, 19),
                                       BIN_SHR(G, 22), BIN_SHL(G, 10)), M32)
                  + BIN_XOR(BIN_AND(G, H), BIN_AND(G, A), BIN_AND(H, A)), M32);
      /* Round T + 3: a..h are F, G, H, A, B, C, D, E. */
      T1 = E + BIN_AND(BIN_XOR(BIN_SHR(B, 6), BIN_SHL(B, 26),
                               BIN_SHR(B, 11), BIN_SHL(B, 21),
                               BIN_SHR(B, 25), BIN_SHL(B, 7)), M32)
           + BIN_XOR(D, BIN_AND(B, BIN_XOR(C, D)))
           + CAST(SUBSTRING(K FROM (T + 3) * 10 + 1 FOR 10) AS BIGINT) + W3;
      A = BIN_AND(A + T1, M32);
      E = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(F, 2), BIN_SHL(F, 30),
                                       BIN_SHR(F, 13), BIN_SHL(F, 19),
                                       BIN_SHR(F, 22), BIN_SHL(F, 10)), M32)
                  + BIN_XOR(BIN_AND(F, G), BIN_AND(F, H), BIN_AND(G, H)), M32);
      /* Round T + 4: a..h are E, F, G, H, A, B, C, D. */
      T1 = D + BIN_AND(BIN_XOR(BIN_SHR(A, 6), BIN_SHL(A, 26),
                               BIN_SHR(A, 11), BIN_SHL(A, 21),
                               BIN_SHR(A, 25), BIN_SHL(A, 7)), M32)
           + BIN_XOR(C, BIN_AND(A, BIN_XOR(B, C)))
           + CAST(SUBSTRING(K FROM (T + 4) * 10 + 1 FOR 10) AS BIGINT) + W4;
      H = BIN_AND(H + T1, M32);
      D = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(E, 2), BIN_SHL(E, 30),
                                       BIN_SHR(E, 13), BIN_SHL(E, 19),
                                       BIN_SHR(E, 22), BIN_SHL(E, 10)), M32)
                  + BIN_XOR(BIN_AND(E, F), BIN_AND(E, G), BIN_AND(F, G)), M32);
      /* Round T + 5: a..h are D, E, F, G, H, A, B, C. */
      T1 = C + BIN_AND(BIN_XOR(BIN_SHR(H, 6), BIN_SHL(H, 26),
                               BIN_SHR(H, 11), BIN_SHL(H, 21),
                               BIN_SHR(H, 25), BIN_SHL(H, 7)), M32)
           + BIN_XOR(B, BIN_AND(H, BIN_XOR(A, B)))
           + CAST(SUBSTRING(K FROM (T + 5) * 10 + 1 FOR 10) AS BIGINT) + W5;
      G = BIN_AND(G + T1, M32);
      C = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(D, 2), BIN_SHL(D, 30),
                                       BIN_SHR(D, 13), BIN_SHL(D, 19),
                                       BIN_SHR(D, 22), BIN_SHL(D, 10)), M32)
                  + BIN_XOR(BIN_AND(D, E), BIN_AND(D, F), BIN_AND(E, F)), M32);
      /* Round T + 6: a..h are C, D, E, F, G, H, A, B. */
      T1 = B + BIN_AND(BIN_XOR(BIN_SHR(G, 6), BIN_SHL(G, 26),
                               BIN_SHR(G, 11), BIN_SHL(G, 21),
                               BIN_SHR(G, 25), BIN_SHL(G, 7)), M32)
           + BIN_XOR(A, BIN_AND(G, BIN_XOR(H, A)))
           + CAST(SUBSTRING(K FROM (T + 6) * 10 + 1 FOR 10) AS BIGINT) + W6;
      F = BIN_AND(F + T1, M32);
      B = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(C, 2), BIN_SHL(C, 30),
                                       BIN_SHR(C, 13), BIN_SHL(C, 19),
                                       BIN_SHR(C, 22), BIN_SHL(C, 10)), M32)
                  + BIN_XOR(BIN_AND(C, D), BIN_AND(C, E), BIN_AND(D, E)), M32);
      /* Round T + 7: a..h are B, C, D, E, F, G, H, A. */
      T1 = A + BIN_AND(BIN_XOR(BIN_SHR(F, 6), BIN_SHL(F, 26),
                               BIN_SHR(F, 11), BIN_SHL(F, 21),
                               BIN_SHR(F, 25), BIN_SHL(F, 7)), M32)
           + BIN_XOR(H, BIN_AND(F, BIN_XOR(G, H)))
           + CAST(SUBSTRING(K FROM (T + 7) * 10 + 1 FOR 10) AS BIGINT) + W7;
      E = BIN_AND(E + T1, M32);
      A = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(B, 2), BIN_SHL(B, 30),
                                       BIN_SHR(B, 13), BIN_SHL(B, 19),
                                       BIN_SHR(B, 22), BIN_SHL(B, 10)), M32)
                  + BIN_XOR(BIN_AND(B, C), BIN_AND(B, D), BIN_AND(C, D)), M32);
      /* Round T + 8: a..h are A, B, C, D, E, F, G, H. */
      T1 = H + BIN_AND(BIN_XOR(BIN_SHR(E, 6), BIN_SHL(E, 26),
                               BIN_SHR(E, 11), BIN_SHL(E, 21),
                               BIN_SHR(E, 25), BIN_SHL(E, 7)), M32)
           + BIN_XOR(G, BIN_AND(E, BIN_XOR(F, G)))
           + CAST(SUBSTRING(K FROM (T + 8) * 10 + 1 FOR 10) AS BIGINT) + W8;
      D = BIN_AND(D + T1, M32);
      H = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(A, 2), BIN_SHL(A, 30),
                                       BIN_SHR(A, 13), BIN_SHL(A, 19),
                                       BIN_SHR(A, 22), BIN_SHL(A, 10)), M32)
                  + BIN_XOR(BIN_AND(A, B), BIN_AND(A, C), BIN_AND(B, C)), M32);
      /* Round T + 9: a..h are H, A, B, C, D, E, F, G. */
      T1 = G + BIN_AND(BIN_XOR(BIN_SHR(D, 6), BIN_SHL(D, 26),
                               BIN_SHR(D, 11), BIN_SHL(D, 21),
                               BIN_SHR(D, 25), BIN_SHL(D, 7)), M32)
           + BIN_XOR(F, BIN_AND(D, BIN_XOR(E, F)))
           + CAST(SUBSTRING(K FROM (T + 9) * 10 + 1 FOR 10) AS BIGINT) + W9;
      C = BIN_AND(C + T1, M32);
      G = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(H, 2), BIN_SHL(H, 30),
                                       BIN_SHR(H, 13), BIN_SHL(H, 19),
                                       BIN_SHR(H, 22), BIN_SHL(H, 10)), M32)
                  + BIN_XOR(BIN_AND(H, A), BIN_AND(H, B), BIN_AND(A, B)), M32);
      /* Round T + 10: a..h are G, H, A, B, C, D, E, F. */
      T1 = F + BIN_AND(BIN_XOR(BIN_SHR(C, 6), BIN_SHL(C, 26),
                               BIN_SHR(C, 11), BIN_SHL(C, 21),
                               BIN_SHR(C, 25), BIN_SHL(C, 7)), M32)
           + BIN_XOR(E, BIN_AND(C, BIN_XOR(D, E)))
           + CAST(SUBSTRING(K FROM (T + 10) * 10 + 1 FOR 10) AS BIGINT) + W10;
      B = BIN_AND(B + T1, M32);
      F = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(G, 2), BIN_SHL(G, 30),
                                       BIN_SHR(G, 13), BIN_SHL(G, 19),
                                       BIN_SHR(G, 22), BIN_SHL(G, 10)), M32)
                  + BIN_XOR(BIN_AND(G, H), BIN_AND(G, A), BIN_AND(H, A)), M32);
      /* Round T + 11: a..h are F, G, H, A, B, C, D, E. */
      T1 = E + BIN_AND(BIN_XOR(BIN_SHR(B, 6), BIN_SHL(B, 26),
                               BIN_SHR(B, 11), BIN_SHL(B, 21),
                               BIN_SHR(B, 25), BIN_SHL(B, 7)), M32)
           + BIN_XOR(D, BIN_AND(B, BIN_XOR(C, D)))
           + CAST(SUBSTRING(K FROM (T + 11) * 10 + 1 FOR 10) AS BIGINT) + W11;
      A = BIN_AND(A + T1, M32);
      E = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(F, 2), BIN_SHL(F, 30),
                                       BIN_SHR(F, 13), BIN_SHL(F, 19),
                                       BIN_SHR(F, 22), BIN_SHL(F, 10)), M32)
                  + BIN_XOR(BIN_AND(F, G), BIN_AND(F, H), BIN_AND(G, H)), M32);
      /* Round T + 12: a..h are E, F, G, H, A, B, C, D. */
      T1 = D + BIN_AND(BIN_XOR(BIN_SHR(A, 6), BIN_SHL(A, 26),
                               BIN_SHR(A, 11), BIN_SHL(A, 21),
                               BIN_SHR(A, 25), BIN_SHL(A, 7)), M32)
           + BIN_XOR(C, BIN_AND(A, BIN_XOR(B, C)))
           + CAST(SUBSTRING(K FROM (T + 12) * 10 + 1 FOR 10) AS BIGINT) + W12;
      H = BIN_AND(H + T1, M32);
      D = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(E, 2), BIN_SHL(E, 30),
                                       BIN_SHR(E, 13), BIN_SHL(E, 19),
                                       BIN_SHR(E, 22), BIN_SHL(E, 10)), M32)
                  + BIN_XOR(BIN_AND(E, F), BIN_AND(E, G), BIN_AND(F, G)), M32);
      /* Round T + 13: a..h are D, E, F, G, H, A, B, C. */
      T1 = C + BIN_AND(BIN_XOR(BIN_SHR(H, 6), BIN_SHL(H, 26),
                               BIN_SHR(H, 11), BIN_SHL(H, 21),
                               BIN_SHR(H, 25), BIN_SHL(H, 7)), M32)
           + BIN_XOR(B, BIN_AND(H, BIN_XOR(A, B)))
           + CAST(SUBSTRING(K FROM (T + 13) * 10 + 1 FOR 10) AS BIGINT) + W13;
      G = BIN_AND(G + T1, M32);
      C = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(D, 2), BIN_SHL(D, 30),
                                       BIN_SHR(D, 13), BIN_SHL(D, 19),
                                       BIN_SHR(D, 22), BIN_SHL(D, 10)), M32)
                  + BIN_XOR(BIN_AND(D, E), BIN_AND(D, F), BIN_AND(E, F)), M32);
      /* Round T + 14: a..h are C, D, E, F, G, H, A, B. */
      T1 = B + BIN_AND(BIN_XOR(BIN_SHR(G, 6), BIN_SHL(G, 26),
                               BIN_SHR(G, 11), BIN_SHL(G, 21),
                               BIN_SHR(G, 25), BIN_SHL(G, 7)), M32)
           + BIN_XOR(A, BIN_AND(G, BIN_XOR(H, A)))
           + CAST(SUBSTRING(K FROM (T + 14) * 10 + 1 FOR 10) AS BIGINT) + W14;
      F = BIN_AND(F + T1, M32);
      B = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(C, 2), BIN_SHL(C, 30),
                                       BIN_SHR(C, 13), BIN_SHL(C, 19),
                                       BIN_SHR(C, 22), BIN_SHL(C, 10)), M32)
                  + BIN_XOR(BIN_AND(C, D), BIN_AND(C, E), BIN_AND(D, E)), M32);
      /* Round T + 15: a..h are B, C, D, E, F, G, H, A. */
      T1 = A + BIN_AND(BIN_XOR(BIN_SHR(F, 6), BIN_SHL(F, 26),
                               BIN_SHR(F, 11), BIN_SHL(F, 21),
                               BIN_SHR(F, 25), BIN_SHL(F, 7)), M32)
           + BIN_XOR(H, BIN_AND(F, BIN_XOR(G, H)))
           + CAST(SUBSTRING(K FROM (T + 15) * 10 + 1 FOR 10) AS BIGINT) + W15;
      E = BIN_AND(E + T1, M32);
      A = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(B, 2), BIN_SHL(B, 30),
                                       BIN_SHR(B, 13), BIN_SHL(B, 19),
                                       BIN_SHR(B, 22), BIN_SHL(B, 10)), M32)
                  + BIN_XOR(BIN_AND(B, C), BIN_AND(B, D), BIN_AND(C, D)), M32);
      IF (T < 48) THEN
      BEGIN
        /* The schedule words of the next 16 rounds, each in the place of the word 16 rounds
           before it. */
        W0 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W14, 17), BIN_SHL(W14, 15),
                                     BIN_SHR(W14, 19), BIN_SHL(W14, 13),
                                     BIN_SHR(W14, 10)), M32)
                   + W9
                   + BIN_AND(BIN_XOR(BIN_SHR(W1, 7), BIN_SHL(W1, 25),
                                     BIN_SHR(W1, 18), BIN_SHL(W1, 14),
                                     BIN_SHR(W1, 3)), M32)
                   + W0, M32);
        W1 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W15, 17), BIN_SHL(W15, 15),
                                     BIN_SHR(W15, 19), BIN_SHL(W15, 13),
                                     BIN_SHR(W15, 10)), M32)
                   + W10
                   + BIN_AND(BIN_XOR(BIN_SHR(W2, 7), BIN_SHL(W2, 25),
                                     BIN_SHR(W2, 18), BIN_SHL(W2, 14),
                                     BIN_SHR(W2, 3)), M32)
                   + W1, M32);
        W2 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W0, 17), BIN_SHL(W0, 15),
                                     BIN_SHR(W0, 19), BIN_SHL(W0, 13),
                                     BIN_SHR(W0, 10)), M32)
                   + W11
                   + BIN_AND(BIN_XOR(BIN_SHR(W3, 7), BIN_SHL(W3, 25),
                                     BIN_SHR(W3, 18), BIN_SHL(W3, 14),
                                     BIN_SHR(W3, 3)), M32)
                   + W2, M32);
        W3 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W1, 17), BIN_SHL(W1, 15),
                                     BIN_SHR(W1, 19), BIN_SHL(W1, 13),
                                     BIN_SHR(W1, 10)), M32)
                   + W12
                   + BIN_AND(BIN_XOR(BIN_SHR(W4, 7), BIN_SHL(W4, 25),
                                     BIN_SHR(W4, 18), BIN_SHL(W4, 14),
                                     BIN_SHR(W4, 3)), M32)
                   + W3, M32);
        W4 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W2, 17), BIN_SHL(W2, 15),
                                     BIN_SHR(W2, 19), BIN_SHL(W2, 13),
                                     BIN_SHR(W2, 10)), M32)
                   + W13
                   + BIN_AND(BIN_XOR(BIN_SHR(W5, 7), BIN_SHL(W5, 25),
                                     BIN_SHR(W5, 18), BIN_SHL(W5, 14),
                                     BIN_SHR(W5, 3)), M32)
                   + W4, M32);
        W5 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W3, 17), BIN_SHL(W3, 15),
                                     BIN_SHR(W3, 19), BIN_SHL(W3, 13),
                                     BIN_SHR(W3, 10)), M32)
                   + W14
                   + BIN_AND(BIN_XOR(BIN_SHR(W6, 7), BIN_SHL(W6, 25),
                                     BIN_SHR(W6, 18), BIN_SHL(W6, 14),
                                     BIN_SHR(W6, 3)), M32)
                   + W5, M32);
        W6 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W4, 17), BIN_SHL(W4, 15),
                                     BIN_SHR(W4, 19), BIN_SHL(W4, 13),
                                     BIN_SHR(W4, 10)), M32)
                   + W15
                   + BIN_AND(BIN_XOR(BIN_SHR(W7, 7), BIN_SHL(W7, 25),
                                     BIN_SHR(W7, 18), BIN_SHL(W7, 14),
                                     BIN_SHR(W7, 3)), M32)
                   + W6, M32);
        W7 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W5, 17), BIN_SHL(W5, 15),
                                     BIN_SHR(W5, 19), BIN_SHL(W5, 13),
                                     BIN_SHR(W5, 10)), M32)
                   + W0
                   + BIN_AND(BIN_XOR(BIN_SHR(W8, 7), BIN_SHL(W8, 25),
                                     BIN_SHR(W8, 18), BIN_SHL(W8, 14),
                                     BIN_SHR(W8, 3)), M32)
                   + W7, M32);
        W8 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W6, 17), BIN_SHL(W6, 15),
                                     BIN_SHR(W6, 19), BIN_SHL(W6, 13),
                                     BIN_SHR(W6, 10)), M32)
                   + W1
                   + BIN_AND(BIN_XOR(BIN_SHR(W9, 7), BIN_SHL(W9, 25),
                                     BIN_SHR(W9, 18), BIN_SHL(W9, 14),
                                     BIN_SHR(W9, 3)), M32)
                   + W8, M32);
        W9 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W7, 17), BIN_SHL(W7, 15),
                                     BIN_SHR(W7, 19), BIN_SHL(W7, 13),
                                     BIN_SHR(W7, 10)), M32)
                   + W2
                   + BIN_AND(BIN_XOR(BIN_SHR(W10, 7), BIN_SHL(W10, 25),
                                     BIN_SHR(W10, 18), BIN_SHL(W10, 14),
                                     BIN_SHR(W10, 3)), M32)
                   + W9, M32);
        W10 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W8, 17), BIN_SHL(W8, 15),
                                      BIN_SHR(W8, 19), BIN_SHL(W8, 13),
                                      BIN_SHR(W8, 10)), M32)
                    + W3
                    + BIN_AND(BIN_XOR(BIN_SHR(W11, 7), BIN_SHL(W11, 25),
                                      BIN_SHR(W11, 18), BIN_SHL(W11, 14),
                                      BIN_SHR(W11, 3)), M32)
                    + W10, M32);
        W11 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W9, 17), BIN_SHL(W9, 15),
                                      BIN_SHR(W9, 19), BIN_SHL(W9, 13),
                                      BIN_SHR(W9, 10)), M32)
                    + W4
                    + BIN_AND(BIN_XOR(BIN_SHR(W12, 7), BIN_SHL(W12, 25),
                                      BIN_SHR(W12, 18), BIN_SHL(W12, 14),
                                      BIN_SHR(W12, 3)), M32)
                    + W11, M32);
        W12 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W10, 17), BIN_SHL(W10, 15),
                                      BIN_SHR(W10, 19), BIN_SHL(W10, 13),
                                      BIN_SHR(W10, 10)), M32)
                    + W5
                    + BIN_AND(BIN_XOR(BIN_SHR(W13, 7), BIN_SHL(W13, 25),
                                      BIN_SHR(W13, 18), BIN_SHL(W13, 14),
                                      BIN_SHR(W13, 3)), M32)
                    + W12, M32);
        W13 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W11, 17), BIN_SHL(W11, 15),
                                      BIN_SHR(W11, 19), BIN_SHL(W11, 13),
                                      BIN_SHR(W11, 10)), M32)
                    + W6
                    + BIN_AND(BIN_XOR(BIN_SHR(W14, 7), BIN_SHL(W14, 25),
                                      BIN_SHR(W14, 18), BIN_SHL(W14, 14),
                                      BIN_SHR(W14, 3)), M32)
                    + W13, M32);
        W14 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W12, 17), BIN_SHL(W12, 15),
                                      BIN_SHR(W12, 19), BIN_SHL(W12, 13),
                                      BIN_SHR(W12, 10)), M32)
                    + W7
                    + BIN_AND(BIN_XOR(BIN_SHR(W15, 7), BIN_SHL(W15, 25),
                                      BIN_SHR(W15, 18), BIN_SHL(W15, 14),
                                      BIN_SHR(W15, 3)), M32)
                    + W14, M32);
        W15 = BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W13, 17), BIN_SHL(W13, 15),
                                      BIN_SHR(W13, 19), BIN_SHL(W13, 13),
                                      BIN_SHR(W13, 10)), M32)
                    + W8
                    + BIN_AND(BIN_XOR(BIN_SHR(W0, 7), BIN_SHL(W0, 25),
                                      BIN_SHR(W0, 18), BIN_SHL(W0, 14),
                                      BIN_SHR(W0, 3)), M32)
                    + W15, M32);
      END
      T = T + 16;
    END
    H0 = BIN_AND(H0 + A, M32); H1 = BIN_AND(H1 + B, M32); H2 = BIN_AND(H2 + C, M32);
    H3 = BIN_AND(H3 + D, M32); H4 = BIN_AND(H4 + E, M32); H5 = BIN_AND(H5 + F, M32);
    H6 = BIN_AND(H6 + G, M32); H7 = BIN_AND(H7 + H, M32);
    BLK = BLK + 64;
  END

  /* Two hex digits per byte: byte n at 2n + 1. */
  HEXBYTES =
    '000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f' ||
    '202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f' ||
    '404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f' ||
    '606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f' ||
    '808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f' ||
    'a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf' ||
    'c0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedf' ||
    'e0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff';
  RETURN SUBSTRING(HEXBYTES FROM BIN_SHR(H0, 24) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H0, 16), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H0, 8), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(H0, 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_SHR(H1, 24) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H1, 16), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H1, 8), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(H1, 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_SHR(H2, 24) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H2, 16), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H2, 8), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(H2, 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_SHR(H3, 24) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H3, 16), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H3, 8), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(H3, 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_SHR(H4, 24) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H4, 16), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H4, 8), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(H4, 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_SHR(H5, 24) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H5, 16), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H5, 8), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(H5, 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_SHR(H6, 24) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H6, 16), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H6, 8), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(H6, 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_SHR(H7, 24) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H7, 16), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(BIN_SHR(H7, 8), 255) * 2 + 1 FOR 2)
         || SUBSTRING(HEXBYTES FROM BIN_AND(H7, 255) * 2 + 1 FOR 2);
END^

/* The stored form of a password: SHA-256 over salt and password, repeated so that trying
   passwords against a copied database costs more than one hash each. */
CREATE PROCEDURE OPERATOR_PASSWORD_HASH(SALT CHAR(32) CHARACTER SET ASCII, PASWORD VARCHAR(16))
RETURNS (PW_HASH CHAR(64) CHARACTER SET ASCII)
AS
  DECLARE ROUND INTEGER = 1;
BEGIN
  PW_HASH = SHA256_HEX(CAST(SALT || PASWORD AS VARCHAR(1024) CHARACTER SET OCTETS));
  WHILE (ROUND < 100) DO
  BEGIN
    PW_HASH = SHA256_HEX(CAST(SALT || PW_HASH AS VARCHAR(1024) CHARACTER SET OCTETS));
    ROUND = ROUND + 1;
  END
END^

/* Gives an operator a new password with a fresh salt. */
CREATE PROCEDURE OPERATOR_SET_PASSWORD(GROUPID INTEGER, OPCODE INTEGER, PASWORD VARCHAR(16))
AS
  DECLARE SALT CHAR(32) CHARACTER SET ASCII;
  DECLARE HASHED CHAR(64) CHARACTER SET ASCII;
BEGIN
  SALT = REPLACE(LOWER(UUID_TO_CHAR(GEN_UUID())), '-', '');
  EXECUTE PROCEDURE OPERATOR_PASSWORD_HASH(:SALT, :PASWORD) RETURNING_VALUES :HASHED;
  UPDATE OPERATOR SET PW_SALT = :SALT, PW_HASH = :HASHED
    WHERE GROUPID = :GROUPID AND OPCODE = :OPCODE;
END^

/* Checks an operator's code and password and registers the logon.
   NUM: 1 logged on, -1 unknown operator or wrong password, -3 the operator is logged on already
   (the registration is removed when the program ends). */
CREATE PROCEDURE LOGONUSERTEST(PCNAME VARCHAR(64), GROUPID INTEGER, OPCODE INTEGER,
                               APPVERSION INTEGER, PASWORD VARCHAR(16))
RETURNS (NUM INTEGER, LOGINCODE INTEGER, JOBLEVEL INTEGER)
AS
  DECLARE SALT CHAR(32) CHARACTER SET ASCII;
  DECLARE STORED CHAR(64) CHARACTER SET ASCII;
  DECLARE GIVEN CHAR(64) CHARACTER SET ASCII;
  DECLARE LEVEL INTEGER;
BEGIN
  NUM = -1;
  LOGINCODE = 0;
  JOBLEVEL = 0;
  SELECT PW_SALT, PW_HASH, JOBLEVEL FROM OPERATOR
    WHERE GROUPID = :GROUPID AND OPCODE = :OPCODE
    INTO :SALT, :STORED, :LEVEL;
  IF (ROW_COUNT = 0 OR STORED = '') THEN
  BEGIN
    SUSPEND;
    EXIT;
  END
  EXECUTE PROCEDURE OPERATOR_PASSWORD_HASH(:SALT, COALESCE(:PASWORD, '')) RETURNING_VALUES :GIVEN;
  IF (GIVEN IS DISTINCT FROM STORED) THEN
  BEGIN
    SUSPEND;
    EXIT;
  END
  IF (EXISTS(SELECT 1 FROM LOGONUSERLIST WHERE OPCODE = :GROUPID * 10000 + :OPCODE)) THEN
    NUM = -3;
  ELSE
  BEGIN
    NUM = 1;
    BEGIN
      INSERT INTO LOGONUSERLIST(OPCODE, GROUPID, LOGINCODE, PCNAME, APPVERSION)
        VALUES (:GROUPID * 10000 + :OPCODE, :GROUPID, :OPCODE, COALESCE(:PCNAME, ''),
                COALESCE(:APPVERSION, 0));
      /* Another logon of the same operator got in between. */
      WHEN GDSCODE unique_key_violation DO NUM = -3;
    END
  END
  IF (NUM = 1) THEN
  BEGIN
    LOGINCODE = OPCODE;
    JOBLEVEL = LEVEL;
  END
  SUSPEND;
END^

/* File work on the database machine for client/server programs. PSQL cannot reach the file
   system, so only the test the data selection depends on is answered: whether a database file
   is there, found out by attaching to it (a file that is no database counts as none, since the
   error does not tell the two apart). Every other mode raises E_SERVER_FILE_OPERATION. */
CREATE PROCEDURE FILEOPERATION(MODE VARCHAR(10), FILEPATH1 VARCHAR(255), FILEPATH2 VARCHAR(255))
RETURNS (WBOOL SMALLINT)
AS
  DECLARE PROBE INTEGER;
BEGIN
  IF (UPPER(MODE) <> 'FEXIST') THEN
    EXCEPTION E_SERVER_FILE_OPERATION;
  WBOOL = 1;
  BEGIN
    EXECUTE STATEMENT 'SELECT 1 FROM RDB$DATABASE' ON EXTERNAL DATA SOURCE FILEPATH1 INTO :PROBE;
    WHEN ANY DO WBOOL = 0;
  END
  SUSPEND;
END^

CREATE PROCEDURE DIRECTORYTEST(MODE VARCHAR(10), FILEPATH1 VARCHAR(255))
RETURNS (WBOOL SMALLINT)
AS
BEGIN
  EXCEPTION E_SERVER_FILE_OPERATION;
  SUSPEND;
END^

/* This platform has no short file names: a long name is its own short name. */
CREATE PROCEDURE LONGTOSHORTFILENAME(LONGNAME VARCHAR(255))
RETURNS (SHORTNAME VARCHAR(255))
AS
BEGIN
  SHORTNAME = LONGNAME;
  SUSPEND;
END^

CREATE PROCEDURE SP_SETEVENT(EVENTNO INTEGER, OPCODE INTEGER, TXT VARCHAR(1000))
AS
BEGIN
  INSERT INTO EVENTLOG(EVENTNO, OPCODE, TXT) VALUES (:EVENTNO, :OPCODE, COALESCE(:TXT, ''));
END^

SET TERM ;^

INSERT INTO GENGO(GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('令和', 'R', '2019-05-01', 2019);
INSERT INTO GENGO(GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('平成', 'H', '1989-01-08', 1989);
INSERT INTO GENGO(GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('昭和', 'S', '1926-12-25', 1926);
INSERT INTO GENGO(GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('大正', 'T', '1912-07-30', 1912);
INSERT INTO GENGO(GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('明治', 'M', '1868-09-08', 1868);

COMMIT;
