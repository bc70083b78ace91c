-- A debtor payment with its allocation line and cash tender, a second payment recorded
-- under the other payment code (its header counts two lines, its allocation one: these
-- documents have no line count check), a quotation and a sales order of the same
-- debtor, all waiting in the store's queue.
INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[TillNo],[TranDate],[Name],
  [TotalIncl],[DetailLines],[AP],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','001','DEBPMT','PMT000415','D1001','T01','@TODAY@','Kruger Construction',
  2500,1,@PERIOD@,'@TODAY@','11:20:05','CASHIER1','TILL01') ;
INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[TranDate])
VALUES ('01','001','DEBPMT','PMT000415','D1001',1,'INV000097','Payment on account',1,2500,'@TODAY@') ;
INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[TillNo],[DocNo],[PayCode],[LineNo],[Amount],[TranDate],[Account])
VALUES ('01','001','DEBPMT','T01','PMT000415','CASH',1,2500,'@TODAY@','D1001') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','DEBPMT','D1001','PMT000415','@TODAY@','11:20:06','CASHIER1') ;

INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[TillNo],[TranDate],[Name],
  [TotalIncl],[DetailLines],[AP],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','001','DEBPMX','PMX000416','D1001','T01','@TODAY@','Kruger Construction',
  750,2,@PERIOD@,'@TODAY@','11:31:40','CASHIER1','TILL01') ;
INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[TranDate])
VALUES ('01','001','DEBPMX','PMX000416','D1001',1,'INV000098','Payment on account',1,750,'@TODAY@') ;
INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[TillNo],[DocNo],[PayCode],[LineNo],[Amount],[TranDate],[Account])
VALUES ('01','001','DEBPMX','T01','PMX000416','CARD',1,750,'@TODAY@','D1001') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','DEBPMX','D1001','PMX000416','@TODAY@','11:31:41','CASHIER1') ;

INSERT INTO ORDHeader ([CO],[Branch],[TxTp],[DocNo],[Account],[TranDate],[Name],[TotalExcl],[TotalVAT],[TotalIncl],
  [DetailLines],[AP],[Status],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','DEBQOT','QT000052','D1001','@TODAY@','Kruger Construction',1739.13,260.87,2000,2,@PERIOD@,'O',
  '@TODAY@','11:45:30','SALES2','PC07') ;
INSERT INTO ORDDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[TranDate])
VALUES ('01','001','DEBQOT','QT000052','D1001',1,'CEMENT-50','Cement 50kg',20,1500,'@TODAY@') ;
INSERT INTO ORDDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[TranDate])
VALUES ('01','001','DEBQOT','QT000052','D1001',2,'SAND-M3','Building Sand per m3',1,500,'@TODAY@') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','DEBQOT','D1001','QT000052','@TODAY@','11:45:31','SALES2') ;

INSERT INTO ORDHeader ([CO],[Branch],[TxTp],[DocNo],[Account],[TranDate],[Name],[TotalExcl],[TotalVAT],[TotalIncl],
  [DetailLines],[AP],[Status],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','DEBSOR','SO000018','D1001','@TODAY@','Kruger Construction',869.57,130.43,1000,1,@PERIOD@,'O',
  '@TODAY@','12:02:11','SALES2','PC07') ;
INSERT INTO ORDDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[TranDate])
VALUES ('01','001','DEBSOR','SO000018','D1001',1,'BRICK-500','Clay Bricks (500)',1,1000,'@TODAY@') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','DEBSOR','D1001','SO000018','@TODAY@','12:02:12','SALES2') ;
