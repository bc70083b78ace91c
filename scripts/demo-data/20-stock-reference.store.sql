-- What the store held before: an older price, an old department list, a pack size and a
-- variant promotion that head office has since changed, and a 12-pack it deletes.
INSERT INTO STKPrice ([CO],[Branch],[StockCode],[LinkCode],[PriceCode],[Description],[FromDate],[Excl],[Incl],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','TEA-100','','01','Retail','@YESTERDAY@',36.52,42,'@YESTERDAY@','08:00:00','HOADMIN') ;
INSERT INTO STKDept ([CO],[DeptCode],[Description],[Defgp],[DTODate],[DTOUser]) VALUES ('01','BEV','Drinks',20,'@YESTERDAY@','HOADMIN') ;
INSERT INTO STKDept ([CO],[DeptCode],[Description],[Defgp],[DTODate],[DTOUser]) VALUES ('01','OLD','Discontinued',0,'@YESTERDAY@','HOADMIN') ;
INSERT INTO STKPack ([CO],[PackSize],[Description],[Units],[DTODate],[DTOUser]) VALUES ('01','6PK','Pack of 6',6,'@YESTERDAY@','HOADMIN') ;
INSERT INTO STKPack ([CO],[PackSize],[Description],[Units],[DTODate],[DTOUser]) VALUES ('01','12PK','Twelve pack',12,'@YESTERDAY@','HOADMIN') ;
INSERT INTO STKVarPromHdr ([CO],[Branch],[VarPromNo],[Description],[FromDate],[ToDate]) VALUES ('01','001',12,'Mug colours (draft)','@YESTERDAY@','@TODAY@') ;
INSERT INTO STKVarPromDet ([CO],[Branch],[Varpromno],[VariantCode],[FromQty],[ToQty],[PriceCode],[Excl],[Incl]) VALUES ('01','001',12,'WHT',1,3,'01',13.91,16) ;
