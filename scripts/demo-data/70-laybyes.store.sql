-- A laybye customer changed at the branch, and a new laybye of another customer
-- (customer, header, two lines, deposit), both waiting in the store's queue.
INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name],[Address1],[Address2],[CellPhone],[IDNo],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','LBC0007','Thandi Mokoena','12 Jacaranda St','Pretoria','0825550107','8501150123081','@TODAY@','08:15:20','CASHIER1','TILL01') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','POSLBC','LBC0007','@TODAY@','08:15:21','CASHIER1') ;
INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name],[Address1],[CellPhone],[IDNo],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','LBC0012','Pieter van Wyk','4 Marula Ave','0835550412','7903035082087','@TODAY@','10:02:44','CASHIER1','TILL01') ;
INSERT INTO POSLBHead ([CO],[Branch],[LBCustNo],[LBNo],[LBDate],[LBExpDate],[OpenBalance],[Paid],[Balance],[Status],
  [TotalVAT],[TillNo],[DocNo],[AP],[Deposit],[DetailLines],[DateOrdered],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','LBC0012','LB000031','@TODAY@','@TOMORROW@',1450,250,1200,'O',189.13,'T01','LB000031',@PERIOD@,250,2,'@TODAY@',
  '@TODAY@','10:03:10','CASHIER1','TILL01') ;
INSERT INTO POSLBDetail ([CO],[Branch],[TxTp],[TillNo],[DocNo],[Account],[TranDate],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[AP])
VALUES ('01','001','POSLBS','T01','LB000031','LBC0012','@TODAY@',1,'KETTLE-2L','Stainless Kettle 2L',1,650,@PERIOD@) ;
INSERT INTO POSLBDetail ([CO],[Branch],[TxTp],[TillNo],[DocNo],[Account],[TranDate],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal],[AP])
VALUES ('01','001','POSLBS','T01','LB000031','LBC0012','@TODAY@',2,'TOASTER-4','Toaster 4 Slice',1,800,@PERIOD@) ;
INSERT INTO POSLBTxan ([CO],[Branch],[LBCustNo],[LBNo],[TxTp],[TxanDate],[Details],[Reference],[Amount],[DrCr],[AP],[DTODate],[DTOTime],[DTOUser],[DTOMacID])
VALUES ('01','001','LBC0012','LB000031','POSLBS','@TODAY@','Deposit','T01',250,'C',@PERIOD@,'@TODAY@','10:03:10','CASHIER1','TILL01') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','POSLBS','LBC0012','LB000031','@TODAY@','10:03:11','CASHIER1') ;
