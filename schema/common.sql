-- The suite's common database.
-- Every text column is declared COLLATE QVNTEXT: compared without regard to case
-- and trailing blanks, as the suite's servers compare them.

CREATE TABLE vcErrorMessages (
  [RecID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [Suite] TEXT COLLATE QVNTEXT DEFAULT '',
  [ErrorNo] INTEGER DEFAULT 0,
  [Message] TEXT COLLATE QVNTEXT DEFAULT '',
  [Comment] TEXT COLLATE QVNTEXT DEFAULT ''
);
