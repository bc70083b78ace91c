-- Debtor ledger, vouchers, cheques and stock balances that the branch sends up; one
-- store queue row per transaction type.
INSERT INTO DEBMaster ([CO],[Branch],[Account],[DebtorType],[Name],[TelePhone],[Email],[Status],[CreditLimit],[Balance],[TermCode],[Monthend],[CreateDate],[CreateUser],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','D100','R','O''Connor Builders','021 555 0100','accounts@oconnor.example','A',5000,120.5,'30',25,'@TODAY@','CLERK1','@TODAY@','09:10:00','CLERK1','TILL01') ;
INSERT INTO DEBMaster ([CO],[Branch],[Account],[DebtorType],[Name],[TelePhone],[Status],[CreditLimit],[Balance],[TermCode],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','D200','R','Harbour Cafe (new address)','021 555 0200','A',2500,80,'30','@TODAY@','09:12:00','CLERK1','TILL01') ;
INSERT INTO POSVouchers ([CO],[VoucherBranch],[Voucherno],[VoucherType],[Datecreated],[VoucherexpDate],[Amount],[VAT],[Status],[DocTxTp],[DocNo],[Tillno],[Name],[Cashupno],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','V1001','GIFT','@TODAY@','@TOMORROW@',150,19.57,'A','POSCSH','INV000124','T01','Gift for M. Dlamini',3,'@TODAY@','09:20:00','CASHIER1') ;
INSERT INTO POSVouchers ([CO],[VoucherBranch],[Voucherno],[VoucherType],[Datecreated],[Amount],[Status],[PaidDate],[Paidtillno],[Name],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','V1002','GIFT','@YESTERDAY@',50,'P','@TODAY@','T01','Paid today','@TODAY@','09:21:00','CASHIER1') ;
INSERT INTO POSCHEQMST ([CO],[Branch],[TranDate],[Account],[Name],[CheqDate],[Cheqno],[Cheqbank],[Amount],[DocTxTp],[DocNo],[Tillno],[Status],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','@TODAY@','D100','O''Connor Builders','@TODAY@','000451','First Coastal',250,'POSCSH','INV000125','T01','R','@TODAY@','09:30:00','CASHIER1') ;
INSERT INTO POSCHEQMST ([CO],[Branch],[TranDate],[Account],[Name],[Cheqno],[Amount],[Status],[DepositDate],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','@YESTERDAY@','D200','Harbour Cafe','000112',99.5,'D','@TODAY@','@TODAY@','09:31:00','CASHIER1') ;
INSERT INTO DEBDEALS ([CO],[Branch],[Dealno],[DebtorType],[Account],[Name],[StockCode],[LinkCode],[Description1],[PriceExcl],[PriceIncl],[FromDate],[ToDate],[DTODate],[DTOUser])
VALUES ('01','001',1,'R','D100','O''Connor Builders','TEA-100','','Rooibos Tea 100s',26.09,30,'@TODAY@','@TOMORROW@','@TODAY@','CLERK1') ;
INSERT INTO DEBDEALS ([CO],[Branch],[Dealno],[DebtorType],[Account],[Name],[StockCode],[LinkCode],[Description1],[PriceExcl],[PriceIncl],[FromDate],[ToDate],[DTODate],[DTOUser])
VALUES ('01','001',2,'R','D200','Harbour Cafe','MUG-01','','Enamel Mug White',30.43,35,'@TODAY@','@TOMORROW@','@TODAY@','CLERK1') ;
INSERT INTO DEBTxan ([CO],[Branch],[DebtorType],[Account],[TxNo],[TranDate],[AP],[DocType],[DocNo],[Reference],[TxTp],[Details],[Amount],[DrCr],[DTODate],[DTOUser])
VALUES ('01','001','R','D100',1,'@TODAY@',@PERIOD@,'JNL','J0001','Interest','DEBJDR','Interest on overdue balance',12.5,'D','@TODAY@','CLERK1') ;
INSERT INTO DEBTxan ([CO],[Branch],[DebtorType],[Account],[TxNo],[TranDate],[AP],[DocType],[DocNo],[Reference],[TxTp],[Details],[Amount],[DrCr],[DTODate],[DTOUser])
VALUES ('01','001','R','D200',2,'@TODAY@',@PERIOD@,'JNL','J0002','Discount','DEBJCR','Settlement discount',4,'C','@TODAY@','CLERK1') ;
INSERT INTO DEBContacts ([CO],[Branch],[DebtorType],[Account],[Title],[Name],[SurName],[CellPhone],[Email],[Designation],[DTODate],[DTOUser])
VALUES ('01','001','R','D200','Ms','Ayanda','Mokoena','082 555 0001','ayanda@harbourcafe.example','Owner','@TODAY@','CLERK1') ;
INSERT INTO DEBContacts ([CO],[Branch],[DebtorType],[Account],[Title],[Name],[SurName],[CellPhone],[Email],[Designation],[DTODate],[DTOUser])
VALUES ('01','001','R','D200','Mr','Pieter','van Wyk','082 555 0002','pieter@harbourcafe.example','Buyer','@TODAY@','CLERK1') ;
INSERT INTO STKBalance ([CO],[Branch],[StockCode],[LinkCode],[AP],[Wh],[OnHand],[SalesOrder],[Laybye],[Dispatch],[Intransit],[Lastsupplier],[DTODate],[DTOUser])
VALUES ('01','001','RICE-5KG','',@PERIOD@,'001',42,0,2,0,5,'GRAINCO','@TODAY@','CLERK1') ;
INSERT INTO STKBalance ([CO],[Branch],[StockCode],[LinkCode],[AP],[Wh],[OnHand],[SalesOrder],[Laybye],[Dispatch],[Intransit],[Lastsupplier],[DTODate],[DTOUser])
VALUES ('01','001','RICE-5KG','',@PERIOD@,'002',8,0,0,1,0,'GRAINCO','@TODAY@','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[StockCode],[LinkCode],[Text1],[Text2],[CreateDate],[CreateTime],[CreateUser]) VALUES
('0','01','001','DEBMSA','D100','','','','','','@TODAY@','09:10:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','DEBMSU','D200','@TODAY@','09:12:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','DEBMSD','D300','@TODAY@','09:13:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','POSVCA','V1001','@TODAY@','09:20:01','CASHIER1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','POSVCU','V1002','@TODAY@','09:21:01','CASHIER1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','POSVCD','V0999','@TODAY@','09:22:01','CASHIER1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[Text1],[Text2],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','POSCQA','INV000125','250','@TODAY@','@TODAY@','09:30:01','CASHIER1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[Text1],[Text2],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','POSCQU','','99.5','@YESTERDAY@','@TODAY@','09:31:01','CASHIER1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo],[Text1],[Text2],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','POSCQD','','10','@YESTERDAY@','@TODAY@','09:32:01','CASHIER1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[StockCode],[LinkCode],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','DEBDLA','D100','TEA-100','','@TODAY@','09:40:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[StockCode],[LinkCode],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','DEBDLU','D200','MUG-01','','@TODAY@','09:41:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[StockCode],[LinkCode],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','DEBDLD','D200','HONEY-500','','@TODAY@','09:42:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','DEBJDR','D100','J0001','@TODAY@','09:50:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','DEBJCR','D200','J0002','@TODAY@','09:51:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','DEBACT','D200','@TODAY@','09:52:01','CLERK1') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[CreateDate],[CreateTime],[CreateUser]) VALUES ('0','01','001','STKBAL','*ALL*','@TODAY@','09:55:01','CLERK1') ;
