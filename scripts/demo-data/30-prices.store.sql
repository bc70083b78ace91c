-- The store's coffee in two pack sizes, an old contract C090 that head office deleted,
-- and a debtor deal that the price change removes.
INSERT INTO STKMaster ([CO],[Branch],[StockCode],[LinkCode],[Description1],[Units],[Purchaseitem],[BuyCostExcl],[BuyCostIncl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','COF-250','','Filter Coffee 250g',1,'Y',40,46,'@YESTERDAY@','08:00:00','HOADMIN') ;
INSERT INTO STKMaster ([CO],[Branch],[StockCode],[LinkCode],[Description1],[Units],[Purchaseitem],[BuyCostExcl],[BuyCostIncl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','COF-250','BOX6','Filter Coffee 250g x6',6,'Y',240,276,'@YESTERDAY@','08:00:00','HOADMIN') ;
INSERT INTO STKCprHdr ([CO],[Branch],[Cprno],[Description],[FromDate],[ToDate],[CprType]) VALUES ('01','001','C090','Old contract','2025/01/01','2025/12/31','Q') ;
INSERT INTO STKCprDet ([CO],[Branch],[Cprno],[StockCode],[PriceExcl]) VALUES ('01','001','C090','COF-250',50) ;
INSERT INTO DEBDeals ([CO],[Branch],[Dealno],[Account],[Name],[StockCode],[LinkCode],[PriceExcl],[FromDate],[ToDate])
VALUES ('01','001',7,'D1001','Bean There Cafe','COF-250','BOX6',280,'2025/01/01','2099/12/31') ;
