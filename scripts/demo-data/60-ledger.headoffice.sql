-- What head office holds already of the branch's debtors, vouchers, cheques, deals and
-- contacts (no journals): rows that the uploads change, mark or remove.
INSERT INTO DEBMaster ([CO],[Branch],[Account],[DebtorType],[Name],[Status],[CreditLimit],[Balance],[DTODate],[DTOUser])
VALUES ('01','001','D200','R','Harbour Cafe','A',2000,310.75,'@YESTERDAY@','HOADMIN') ;
INSERT INTO DEBMaster ([CO],[Branch],[Account],[DebtorType],[Name],[Status],[Balance],[DTODate],[DTOUser])
VALUES ('01','001','D300','R','Closed Account Ltd','A',0,'@YESTERDAY@','HOADMIN') ;
INSERT INTO POSVouchers ([CO],[VoucherBranch],[Voucherno],[VoucherType],[Amount],[Status],[Name])
VALUES ('01','001','V1002','GIFT',50,'A','Issued yesterday') ;
INSERT INTO POSVouchers ([CO],[VoucherBranch],[Voucherno],[VoucherType],[Amount],[Status],[Name])
VALUES ('01','001','V0999','GIFT',20,'C','Cancelled at the till') ;
INSERT INTO POSCHEQMST ([CO],[Branch],[TranDate],[Account],[Name],[Cheqno],[Amount],[Status])
VALUES ('01','001','@YESTERDAY@','D200','Harbour Cafe','000112',99.5,'R') ;
INSERT INTO POSCHEQMST ([CO],[Branch],[TranDate],[Account],[Name],[Cheqno],[Amount],[Status])
VALUES ('01','001','@YESTERDAY@','D100','Cancelled cheque','000450',10,'R') ;
INSERT INTO DEBDEALS ([CO],[Branch],[Dealno],[Account],[StockCode],[LinkCode],[PriceIncl])
VALUES ('01','001',2,'D200','MUG-01','',39) ;
INSERT INTO DEBDEALS ([CO],[Branch],[Dealno],[Account],[StockCode],[LinkCode],[PriceIncl])
VALUES ('01','001',3,'D200','HONEY-500','',55) ;
INSERT INTO DEBContacts ([CO],[Branch],[Account],[Name],[SurName],[CellPhone]) VALUES ('01','001','D200','Ayanda','Mokoena','082 555 0001') ;
INSERT INTO DEBContacts ([CO],[Branch],[Account],[Name],[SurName],[CellPhone]) VALUES ('01','001','D200','Former','Manager','082 555 0099') ;
INSERT INTO DEBContacts ([CO],[Branch],[Account],[Name],[SurName],[CellPhone]) VALUES ('01','001','D200','Old','Bookkeeper','082 555 0098') ;
INSERT INTO STKBalance ([CO],[Branch],[StockCode],[LinkCode],[AP],[Wh],[OnHand],[SalesOrder],[Lastsupplier])
VALUES ('01','001','RICE-5KG','',@PERIOD@,'001',30,6,'HOSUPPLIER') ;
