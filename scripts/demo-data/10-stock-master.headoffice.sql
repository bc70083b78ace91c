-- Head office changed two items and added one; each change has its trigger row.
INSERT INTO STKMaster ([CO],[Branch],[StockCode],[Description1],[BarCode],[BuyCostIncl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','TEA-100','Rooibos Tea 100s (new pack)','6001234000017',34.9,'@TODAY@','07:30:00','HOADMIN') ;
INSERT INTO STKMaster ([CO],[Branch],[StockCode],[Description1],[BarCode],[BuyCostIncl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','MUG-01','Enamel Mug White','6001234000024',16.5,'@TODAY@','07:31:00','HOADMIN') ;
INSERT INTO STKMaster ([CO],[Branch],[StockCode],[Description1],[BarCode],[BuyCostIncl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','HONEY-500','Fynbos Honey 500g','6001234000031',54,'@TODAY@','07:32:00','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKMS','TEA-100','@TODAY@','07:30:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKMS','MUG-01','@TODAY@','07:31:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKMS','HONEY-500','@TODAY@','07:32:01','HOADMIN') ;
