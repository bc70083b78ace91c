-- A creditor claim, a PurComp document with its ComNo's master and price rows, a
-- goods-received voucher and a returns voucher, and a stock document of each kind,
-- each waiting in the store's queue.
INSERT INTO CRDCLAIMHDR ([CO],[Branch],[Account],[SourceBranch],[ClaimNo],[ClaimDate],[Name],[Reference],[GRVNo],
  [ClaimType],[TotalExcl],[VATAmount],[TotalIncl],[Status],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','SUP001','001',5001,'@TODAY@','Cape Tea Traders','Damaged on delivery',3001,
  'D',40,6,46,'O','@TODAY@','10:02:11','BUYER1','OFFICE01') ;
INSERT INTO CRDCLAIMDETL ([CO],[Branch],[Account],[SourceBranch],[ClaimNo],[StockCode],[Description1],[Quantity],
  [Price],[TotalExcl],[VATAmount],[TotalIncl],[VATCode],[VATRate],[Remarks],[Units])
VALUES ('01','001','SUP001','001',5001,'TEA-100','Rooibos Tea 100s',2,20,40,6,46,'1',15,'Crushed boxes',1) ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','CRDCLM','SUP001','5001','@TODAY@','10:02:12','BUYER1') ;

INSERT INTO PURCOMPHDR ([CO],[ComNo],[PmCode],[Description],[FromDate],[ToDate],[DTODate],[DTOUser])
VALUES ('01','C100','PM1','Summer promotion','@MONTH_FIRST@','@MONTH_LAST@','@TODAY@','BUYER1') ;
INSERT INTO PURCOMPDET ([CO],[ComNo],[PmCode],[StockCode],[Description1],[SellExcl],[SellIncl],[BuyCostExcl],[Units])
VALUES ('01','C100','PM1','TEA-100','Rooibos Tea 100s',27.83,32,18,1) ;
INSERT INTO PURCOMPDET ([CO],[ComNo],[PmCode],[StockCode],[Description1],[SellExcl],[SellIncl],[BuyCostExcl],[Units])
VALUES ('01','C100','PM1','MUG-01','Enamel Mug White',31.30,36,21,1) ;
INSERT INTO PURCOMMST ([CO],[ComNo],[Name],[Address1],[Email],[DTODate],[DTOUser])
VALUES ('01','C100','Coastal Buying Group','1 Quay Street','orders@coastal.example','@TODAY@','BUYER1') ;
INSERT INTO PURCOMSTPR ([CO],[Comno],[StockCode],[LinkCode],[Description1],[SellExcl],[SellIncl],[PriceDate])
VALUES ('01','C100','TEA-100','','Rooibos Tea 100s',27.83,32,'@MONTH_FIRST@') ;
INSERT INTO PURCOMSTPR ([CO],[Comno],[StockCode],[LinkCode],[Description1],[SellExcl],[SellIncl],[PriceDate])
VALUES ('01','C100','MUG-01','','Enamel Mug White',31.30,36,'@MONTH_FIRST@') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[Text1],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','PURCMP','C100','PM1','@TODAY@','10:05:40','BUYER1') ;

INSERT INTO STKGRVHEAD ([CO],[Branch],[Account],[TxTp],[GRVNo],[GrvDate],[DocNo],[DocDate],[DocType],
  [DocTotalExcl],[DocTax],[DocTotalIncl],[GrvTotalExcl],[GrvTax],[GrvTotalIncl],[Rate],[Wh],[AP],[Detaillines],
  [CreateDate],[CreateTime],[CreateUser],[CreateMacID])
VALUES ('01','001','SUP001','STKGRV',3001,'@TODAY@','INV-7731','@TODAY@','I',
  400,60,460,400,60,460,1,'001',@PERIOD@,2,'@TODAY@','08:30:00','RECEIVER','STORE02') ;
INSERT INTO STKGRVDETL ([CO],[Branch],[Account],[TxTp],[GRVNo],[LineNo],[StockCode],[Description1],[Wh],
  [RecvQty],[RecvPrice],[RecvTotal],[RecvTax],[TaxRate],[Units],[GrvDate],[AP])
VALUES ('01','001','SUP001','STKGRV',3001,1,'TEA-100','Rooibos Tea 100s','001',10,18,180,27,15,1,'@TODAY@',@PERIOD@) ;
INSERT INTO STKGRVDETL ([CO],[Branch],[Account],[TxTp],[GRVNo],[LineNo],[StockCode],[Description1],[Wh],
  [RecvQty],[RecvPrice],[RecvTotal],[RecvTax],[TaxRate],[Units],[GrvDate],[AP])
VALUES ('01','001','SUP001','STKGRV',3001,2,'MUG-01','Enamel Mug White','001',10,22,220,33,15,1,'@TODAY@',@PERIOD@) ;
INSERT INTO STKGRVHCHG ([CO],[Branch],[Account],[TxTp],[GRVNo],[Chgdesc],[ChgType],[ChgValue],[ChgTotal])
VALUES ('01','001','SUP001','STKGRV',3001,'Freight','V',25,25) ;
INSERT INTO STKGRVHSUPP ([CO],[Branch],[Account],[TxTp],[GRVNo],[Supplier],[Name],[DocNo],[DocTotalIncl])
VALUES ('01','001','SUP001','STKGRV',3001,'SUP001','Cape Tea Traders','INV-7731',460) ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKGRV','SUP001','3001','@TODAY@','08:30:01','RECEIVER') ;

-- The returns voucher has a number of its own: the voucher is found without its TxTp.
INSERT INTO STKGRVHEAD ([CO],[Branch],[Account],[TxTp],[GRVNo],[GrvDate],[DocType],[GrvTotalExcl],[GrvTax],
  [GrvTotalIncl],[Wh],[AP],[Detaillines],[CreateDate],[CreateTime],[CreateUser],[CreateMacID])
VALUES ('01','001','SUP001','STKRTD',3002,'@TODAY@','R',-36,-5.4,-41.4,'001',@PERIOD@,1,
  '@TODAY@','11:12:00','RECEIVER','STORE02') ;
INSERT INTO STKGRVDETL ([CO],[Branch],[Account],[TxTp],[GRVNo],[LineNo],[StockCode],[Description1],[Wh],
  [RecvQty],[RecvPrice],[RecvTotal],[RecvTax],[TaxRate],[Units],[Returnline],[GrvDate],[AP])
VALUES ('01','001','SUP001','STKRTD',3002,1,'TEA-100','Rooibos Tea 100s','001',-2,18,-36,-5.4,15,1,'Y','@TODAY@',@PERIOD@) ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKRTD','SUP001','3002','@TODAY@','11:12:01','RECEIVER') ;

-- Two stock documents with one number: a write-off and an adjustment.
INSERT INTO STKDocHdr ([CO],[Branch],[TxTp],[DocNo],[TranDate],[Reference],[Details],[TotalExcl],[TotalIncl],
  [Fromwh],[Status],[CreateUser],[CreateDate],[CreateTime],[CreateMacID],[AP],[Detaillines],[AdjReason])
VALUES ('01','001','STKWHT',4001,'@TODAY@','WO-12','Written off: breakage',18,20.7,'001','A',
  'MANAGER','@TODAY@','12:00:00','OFFICE01',@PERIOD@,1,'BRK') ;
INSERT INTO STKDocDet ([CO],[Branch],[TxTp],[DocNo],[LineNo],[StockCode],[Description1],[Quantity],[Price],
  [TotalExcl],[TotalIncl],[VATCode],[VATRate],[TranDate],[AP],[Units])
VALUES ('01','001','STKWHT',4001,1,'MUG-01','Enamel Mug White',-1,18,-18,-20.7,'1',15,'@TODAY@',@PERIOD@,1) ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKWHT','4001','@TODAY@','12:00:01','MANAGER') ;
INSERT INTO STKDocHdr ([CO],[Branch],[TxTp],[DocNo],[TranDate],[Reference],[Details],[TotalExcl],[TotalIncl],
  [Fromwh],[Status],[CreateUser],[CreateDate],[CreateTime],[CreateMacID],[AP],[Detaillines],[AdjReason])
VALUES ('01','001','STKADJ',4001,'@TODAY@','CNT-3','Count correction',36,41.4,'001','A',
  'MANAGER','@TODAY@','12:10:00','OFFICE01',@PERIOD@,2,'CNT') ;
INSERT INTO STKDocDet ([CO],[Branch],[TxTp],[DocNo],[LineNo],[StockCode],[Description1],[Quantity],[Price],
  [TotalExcl],[TotalIncl],[VATCode],[VATRate],[AdjustType],[TranDate],[AP],[Units])
VALUES ('01','001','STKADJ',4001,1,'TEA-100','Rooibos Tea 100s',3,18,54,62.1,'1',15,'+','@TODAY@',@PERIOD@,1) ;
INSERT INTO STKDocDet ([CO],[Branch],[TxTp],[DocNo],[LineNo],[StockCode],[Description1],[Quantity],[Price],
  [TotalExcl],[TotalIncl],[VATCode],[VATRate],[AdjustType],[TranDate],[AP],[Units])
VALUES ('01','001','STKADJ',4001,2,'MUG-01','Enamel Mug White',-1,18,-18,-20.7,'1',15,'-','@TODAY@',@PERIOD@,1) ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKADJ','4001','@TODAY@','12:10:01','MANAGER') ;
