-- Head office changed a selling price, the departments, a sub-department, a pack size,
-- the five category levels, the properties, the variants and a variant promotion, and
-- deleted the store's 12-pack (a deletion goes through while head office still holds
-- the row); each change has its trigger row.
INSERT INTO STKPrice ([CO],[Branch],[StockCode],[LinkCode],[PriceCode],[Description],[FromDate],[Excl],[Incl],[Mup],[Gp],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','TEA-100','','01','Retail','@TODAY@',39.13,45,30,23.08,'@TODAY@','07:40:00','HOADMIN') ;
INSERT INTO STKDept ([CO],[DeptCode],[Description],[Defgp],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','BEV','Beverages',25,'@TODAY@','07:41:00','HOADMIN') ;
INSERT INTO STKDept ([CO],[DeptCode],[Description],[Defgp],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','HOME','Home & Kitchen',35,'@TODAY@','07:41:00','HOADMIN') ;
INSERT INTO STKSubDept ([CO],[DeptCode],[Subdept],[Description],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','BEV','TEA','Tea & Infusions','@TODAY@','07:41:00','HOADMIN') ;
INSERT INTO STKSubDept ([CO],[DeptCode],[Subdept],[Description],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','HOME','MUGS','Mugs & Cups','@TODAY@','07:42:00','HOADMIN') ;
INSERT INTO STKPack ([CO],[PackSize],[Description],[Units],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','6PK','Six pack',6,'@TODAY@','07:43:00','HOADMIN') ;
INSERT INTO STKPack ([CO],[PackSize],[Description],[Units],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','12PK','Twelve pack',12,'@YESTERDAY@','09:00:00','HOADMIN') ;
INSERT INTO STKCategory0 ([CO],[Category0],[Description],[DTODate],[DTOUser]) VALUES ('01','GRO','Grocery','@TODAY@','HOADMIN') ;
INSERT INTO STKCategory1 ([CO],[Category1],[Description],[FoodLink],[DeptCode],[DTODate],[DTOUser]) VALUES ('01','HOT','Hot drinks','Y','BEV','@TODAY@','HOADMIN') ;
INSERT INTO STKCategory2 ([CO],[Category2],[Description],[Category1],[DTODate],[DTOUser]) VALUES ('01','HERB','Herbal teas','HOT','@TODAY@','HOADMIN') ;
INSERT INTO STKCategory3 ([CO],[Category3],[Description],[Category2],[DTODate],[DTOUser]) VALUES ('01','ROOI','Rooibos','HERB','@TODAY@','HOADMIN') ;
INSERT INTO STKCategory4 ([CO],[Category4],[Description],[Category3],[DTODate],[DTOUser]) VALUES ('01','BAGS','Tea bags','ROOI','@TODAY@','HOADMIN') ;
INSERT INTO STKProperty ([CO],[PropNo],[PropCode],[PropDescription]) VALUES ('01',1,'COL','Colour') ;
INSERT INTO STKProperty ([CO],[PropNo],[PropCode],[PropDescription]) VALUES ('01',2,'SIZ','Size') ;
INSERT INTO STKVariant ([CO],[VariantCode],[Description],[DTODate],[DTOUser]) VALUES ('01','WHT','White','@TODAY@','HOADMIN') ;
INSERT INTO STKVariant ([CO],[VariantCode],[Description],[DTODate],[DTOUser]) VALUES ('01','BLU','Blue','@TODAY@','HOADMIN') ;
INSERT INTO STKVarPromHdr ([CO],[Branch],[VarPromNo],[Description],[FromDate],[ToDate],[DTODate],[DTOUser])
VALUES ('01','001',12,'Mug colours week','@TODAY@','@TOMORROW@','@TODAY@','HOADMIN') ;
INSERT INTO STKVarPromDet ([CO],[Branch],[Varpromno],[VariantCode],[FromQty],[ToQty],[PriceCode],[Excl],[Incl])
VALUES ('01','001',12,'WHT',1,5,'01',13.04,15) ;
INSERT INTO STKVarPromDet ([CO],[Branch],[Varpromno],[VariantCode],[FromQty],[ToQty],[PriceCode],[Excl],[Incl])
VALUES ('01','001',12,'BLU',1,5,'01',12.17,14) ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKSPU','TEA-100','','01','','@TODAY@','07:40:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKDEP','','','','','@TODAY@','07:41:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKSDU','HOME','MUGS','','','@TODAY@','07:42:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKPSU','6PK','','','','@TODAY@','07:43:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKPSD','12PK','','','','@TODAY@','07:43:30','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKC0U','GRO','','','','@TODAY@','07:44:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKC1U','HOT','','','','@TODAY@','07:44:02','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKC2U','HERB','','','','@TODAY@','07:44:03','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKC3U','ROOI','','','','@TODAY@','07:44:04','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKC4U','BAGS','','','','@TODAY@','07:44:05','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKPRU','','','','','@TODAY@','07:45:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKVRU','','','','','@TODAY@','07:45:02','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[PriceCode],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','STKVXU','','','','12','@TODAY@','07:46:01','HOADMIN') ;
