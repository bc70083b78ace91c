-- What both company databases hold: the company, its branches and today's accounting period.
INSERT INTO SysCompany ([CO],[COName]) VALUES ('01','Quorvan Demo Stores') ;
INSERT INTO SysBranch ([CO],[Branch],[BRName],[ShortName],[TradingBranch]) VALUES ('01','001','Harbour Road Store','Harbour Road','Y') ;
INSERT INTO SysBranch ([CO],[Branch],[BRName],[ShortName],[TradingBranch]) VALUES ('01','HO','Head Office','Head Office','N') ;
INSERT INTO SysAP ([CO],[AP],[FromDate],[ToDate],[APActive],[APOpen]) VALUES ('01',@PERIOD@,'@MONTH_FIRST@','@MONTH_LAST@','Y','Y') ;
