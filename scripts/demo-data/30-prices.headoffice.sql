-- Head office's contract price C100 for the store (header, two lines, one debtor) and a
-- price change P100 whose costs and prices are due today, each with its trigger rows.
INSERT INTO STKCprHdr ([CO],[Branch],[Cprno],[Description],[FromDate],[ToDate],[CprType],[Scale],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','C100','Coffee club contract','@TODAY@','@MONTH_LAST@','Q','N','@TODAY@','07:40:00','HOADMIN','HOPC') ;
INSERT INTO STKCprDet ([CO],[Branch],[Cprno],[StockCode],[LinkCode],[Description1],[FromQty],[ToQty],[PrCode],[PriceExcl],[PriceIncl],[Units],[VATCode],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','C100','COF-250','','Filter Coffee 250g',1,999,'1',52.17,60,1,'1','@TODAY@','07:40:00','HOADMIN') ;
INSERT INTO STKCprDet ([CO],[Branch],[Cprno],[StockCode],[LinkCode],[Description1],[FromQty],[ToQty],[PrCode],[PriceExcl],[PriceIncl],[Units],[VATCode],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','C100','COF-250','BOX6','Filter Coffee 250g x6',1,999,'1',295.65,340,6,'1','@TODAY@','07:40:00','HOADMIN') ;
INSERT INTO STKCprDeb ([CO],[Branch],[Cprno],[Account],[Name],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','C100','D1001','Bean There Cafe','@TODAY@','07:40:00','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKXAD','C090','@TODAY@','07:39:00','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKXAA','C100','@TODAY@','07:40:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKXAB','C100','@TODAY@','07:40:02','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[StockCode],[LinkCode],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKXA1','C100','COF-250','BOX6','@TODAY@','07:40:03','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[Account],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKXA4','C100','D1001','@TODAY@','07:40:04','HOADMIN') ;

INSERT INTO STKPrChgHdr ([CO],[Branch],[PrChgNo],[Description],[Account],[Name],[DateCostUpd],[DateSellUpd],[CostStatus],[SellStatus],[DTODate],[DTOTime],[DTOUser],[DTOMacID],[DEBCompany],[DEBBranch])
VALUES ('01','001','P100','Coffee supplier increase','SUP07','Highveld Roasters','@TODAY@','@TODAY@','O','O','@YESTERDAY@','16:00:00','HOBUYER','HOPC','01','001') ;
INSERT INTO STKPrChgDet ([CO],[Branch],[PRChgNo],[Account],[StockCode],[LinkCode],[Description1],[Units],[Purchaseitem],[VATCode],[VATRate],
  [OldCostExcl],[NewCostExcl],[OldCostIncl],[NewCostIncl],[PRCode],[OldSellExcl],[NewSellExcl],[OldsellIncl],[NewsellIncl],
  [DealprCode],[OlddealExcl],[NewdealExcl],[OlddealIncl],[NewdealIncl],[ExpprCode],[OldexpExcl],[NewexpExcl],[OldexpIncl],[NewexpIncl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','P100','SUP07','COF-250','BOX6','Filter Coffee 250g x6',6,'Y','1',15,
  240,264,276,303.6,'1',300,330,345,379.5,'2',290,316.8,333.5,364.32,'3',310,343.2,356.5,394.68,'@YESTERDAY@','16:00:00','HOBUYER') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKXCA','P100','@TODAY@','07:45:00','HOBUYER') ;
