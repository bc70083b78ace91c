-- Stock items the store already holds.
INSERT INTO STKMaster ([CO],[Branch],[StockCode],[Description1],[BarCode],[BuyCostIncl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','TEA-100','Rooibos Tea 100s','6001234000017',32.5,'@YESTERDAY@','08:00:00','HOADMIN') ;
INSERT INTO STKMaster ([CO],[Branch],[StockCode],[Description1],[BarCode],[BuyCostIncl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','MUG-01','Enamel Mug White','6001234000024',18,'@YESTERDAY@','08:00:00','HOADMIN') ;
