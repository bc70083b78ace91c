-- The service row, the company database settings and the program's title.
INSERT INTO vcServices ([Suite],[SvrName],[DefCO],[DefBranch],
  [LocDBConnector],[LocDBHost],[LocDBDBase],[LocDBUser],[LocDBPswd],
  [RemDBConnector],[RemDBHost],[RemDBDBase],[RemDBUser],[RemDBPswd],
  [StartTime],[EndTime],[AutoStart],[RunInterval0])
VALUES ('QUORVAN','BRSERVER','01','001','','@HOST@','QVNSTORE','','','','@HOST@','QVNHO','','',
  '00:00:00','00:00:00','Y',3) ;
INSERT INTO vcSettings ([DisplayName],[DBConnector],[DBHost],[DBDBase],[DBUser],[DBPswd],[DBOnAzure],[DefCO],[DefBranch])
VALUES ('Demo Store','','@HOST@','QVNSTORE','','','N','01','001') ;
INSERT INTO vcMainMenu ([PgmName],[DisplayName]) VALUES ('qvnBRServer','QUORVAN : Branch Server') ;
