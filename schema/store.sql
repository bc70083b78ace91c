-- A company database: the store database, and at head office the same tables with
-- those of headoffice.sql beside them.
-- Every text column is declared COLLATE QVNTEXT: compared without regard to case
-- and trailing blanks, as the suite's servers compare them.

CREATE TABLE SysAudit (
  [RecID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [CO] TEXT COLLATE QVNTEXT DEFAULT '',
  [Branch] TEXT COLLATE QVNTEXT DEFAULT '',
  [ModCode] TEXT COLLATE QVNTEXT DEFAULT '',
  [FormCode] TEXT COLLATE QVNTEXT DEFAULT '',
  [Account] TEXT COLLATE QVNTEXT DEFAULT '',
  [StockCode] TEXT COLLATE QVNTEXT DEFAULT '',
  [LinkCode] TEXT COLLATE QVNTEXT DEFAULT '',
  [Description1] TEXT COLLATE QVNTEXT DEFAULT '',
  [FieldName] TEXT COLLATE QVNTEXT DEFAULT '',
  [FieldDesc] TEXT COLLATE QVNTEXT DEFAULT '',
  [OldText] TEXT COLLATE QVNTEXT DEFAULT '',
  [NewText] TEXT COLLATE QVNTEXT DEFAULT '',
  [OldValue] REAL DEFAULT 0,
  [NewValue] REAL DEFAULT 0,
  [DTODate] TEXT COLLATE QVNTEXT DEFAULT '',
  [DTOTime] TEXT COLLATE QVNTEXT DEFAULT '',
  [DTOUser] TEXT COLLATE QVNTEXT DEFAULT '',
  [DTOMacID] TEXT COLLATE QVNTEXT DEFAULT ''
);
