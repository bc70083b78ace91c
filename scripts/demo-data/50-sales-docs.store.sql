-- A cash sale with two lines and one payment, waiting in the store's queue.
INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[TillNo],[TranDate],[Name],
  [TotalExcl],[TotalVAT],[TotalIncl],[DetailLines],[AP],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','001','POSCSH','INV000123','CASH','T01','@TODAY@','Cash Sale',
  86.96,13.04,100,2,@PERIOD@,'@TODAY@','09:41:07','CASHIER1','TILL01') ;
INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[TranDate])
VALUES ('01','001','POSCSH','INV000123','CASH',1,'TEA-100','Rooibos Tea 100s',2,64,'@TODAY@') ;
INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[TranDate])
VALUES ('01','001','POSCSH','INV000123','CASH',2,'MUG-01','Enamel Mug White',1,36,'@TODAY@') ;
INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[TillNo],[DocNo],[PayCode],[LineNo],[Amount],[TranDate],[Account])
VALUES ('01','001','POSCSH','T01','INV000123','CASH',1,100,'@TODAY@','CASH') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','POSCSH','CASH','INV000123','@TODAY@','09:41:08','CASHIER1') ;
