-- Head office: a laybye customer of this branch, the laybyes of branch 002 to take over,
-- a dispatch invoice for this branch, a new branch, the users and groups (the service
-- user SYSTEM among them, so that it still logs in once the store's users are replaced),
-- a change to one user (CASH1's new menu right), sales representatives, assemblers and
-- messages; one trigger row for each.
INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name],[Address1],[CellPhone],[IDNo],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','001','LB-C1','Naledi O''Connor','12 Harbour Road','0825550101','8001015009087','@TODAY@','08:00:00','HOADMIN') ;
INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name],[Address1],[CellPhone],[IDNo],[DTODate],[DTOTime],[DTOUser])
VALUES ('01','002','LB-C7','Pieter Botha','3 Mall Lane','0825550177','7502025009081','@YESTERDAY@','16:00:00','MALL') ;
INSERT INTO POSLBHead ([CO],[Branch],[LBCustNo],[LBNo],[LBDate],[OpenBalance],[Balance],[Status])
VALUES ('01','002','LB-C7','LB7001','@YESTERDAY@',250,150,'O') ;
INSERT INTO POSLBDetail ([CO],[Branch],[TxTp],[DocNo],[Account],[TranDate],[LineNo],[StockCode],[Description1],[Quantity],[PriceIncl],[LineTotalIncl],[SourceBranch])
VALUES ('01','002','PLB','LB7001','LB-C7','@YESTERDAY@',1,'MUG-01','Enamel Mug White',4,25,100,'002') ;
INSERT INTO POSLBDetail ([CO],[Branch],[TxTp],[DocNo],[Account],[TranDate],[LineNo],[StockCode],[Description1],[Quantity],[PriceIncl],[LineTotalIncl],[SourceBranch])
VALUES ('01','002','PLB','LB7001','LB-C7','@YESTERDAY@',2,'TEA-100','Rooibos Tea 100s',3,50,150,'002') ;
INSERT INTO POSLBTxan ([CO],[Branch],[LBCustNo],[LBNo],[TxTp],[TxanDate],[Details],[Reference],[Amount],[DrCr],[AP],[DTODate],[DTOUser])
VALUES ('01','002','LB-C7','LB7001','DEP','@YESTERDAY@','Deposit','R100',100,'C',@PERIOD@,'@YESTERDAY@','MALL') ;
INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[Name],[TranDate],[AP],[TotalExcl],[TotalVAT],[TotalIncl],[DetailLines],[DTODate],[DTOUser])
VALUES ('01','001','HO','INV','DSP1001','CASH01','Harbour Road Store','@TODAY@',@PERIOD@,200,30,230,2,'@TODAY@','HOADMIN') ;
INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[TranDate],[LineNo],[StockCode],[Description1],[Quantity],[PriceExcl],[LineTotalExcl],[SourceBranch])
VALUES ('01','001','INV','DSP1001','CASH01','@TODAY@',1,'HONEY-500','Fynbos Honey 500g',2,50,100,'HO') ;
INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[TranDate],[LineNo],[StockCode],[Description1],[Quantity],[PriceExcl],[LineTotalExcl],[SourceBranch])
VALUES ('01','001','INV','DSP1001','CASH01','@TODAY@',2,'TEA-100','Rooibos Tea 100s',2,50,100,'HO') ;
INSERT INTO SysBranch ([CO],[Branch],[BRName],[ShortName],[TradingBranch],[BRTel]) VALUES ('01','002','Mall Store','Mall','Y','0215550002') ;
INSERT INTO SysUserGroup ([CO],[UserGroup],[GroupDesc]) VALUES ('01','SERVICE','Branch services') ;
INSERT INTO SysUserGroup ([CO],[UserGroup],[GroupDesc],[AllowCash],[LimitCash]) VALUES ('01','CASHIER','Cashiers','Y',5000) ;
INSERT INTO SysGrpAccess ([CO],[UserGroup],[ModCode],[AccessNo],[Options]) VALUES ('01','CASHIER','POS',1,'Y') ;
INSERT INTO SysUser ([UserCode],[UserName],[UserPswd],[UserGroup],[Status],[DefCO],[DefBranch])
VALUES ('SYSTEM','Branch Service','@PASSWORD@','SERVICE','A','01','001') ;
INSERT INTO SysUser ([UserCode],[UserName],[UserPswd],[UserGroup],[Status],[DefCO],[DefBranch],[LimitCash])
VALUES ('CASH1','Ayesha van Wyk','cash1-pin','CASHIER','A','01','001',5000) ;
INSERT INTO SysUserComp ([UserCode],[CO],[Branch]) VALUES ('SYSTEM','01','001') ;
INSERT INTO SysUserComp ([UserCode],[CO],[Branch],[ModCode]) VALUES ('CASH1','01','001','POS') ;
INSERT INTO SysUserAccess ([CO],[Branch],[UserCode],[ModCode],[Accessno],[Options]) VALUES ('01','001','CASH1','POS',2,'Y') ;
INSERT INTO SysUserMenu ([CO],[Branch],[UserCode],[ModCode],[Menukey],[Options]) VALUES ('01','001','CASH1','POS','REFUND','Y') ;
INSERT INTO SysSalesreps ([CO],[Branch],[RepCode],[RepName],[SaprepCode],[Earncomm]) VALUES ('01','001','R01','Sipho Dlamini',101,'Y') ;
INSERT INTO SysSalesreps ([CO],[Branch],[RepCode],[RepName],[SaprepCode],[Earncomm]) VALUES ('01','002','R02','Karen O''Neill',102,'N') ;
INSERT INTO SysAssemblers ([CO],[Branch],[AssmCode],[AssmName],[CrdAccount]) VALUES ('01','001','AS1','Harbour Assembly Team','CR-AS1') ;
INSERT INTO SysMessage ([CO],[Branch],[ModCode],[MsgCode],[MsgName],[Msgtext]) VALUES ('01','HO','POS','SLIP1','Slip footer','Thank you for shopping with us!') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','POSLBC','LB-C1','@TODAY@','08:00:01','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[Account],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','POSLBX','002','','@TODAY@','08:01:00','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[Account],[DocNo],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','DSPINV','INV','HO','CASH01','DSP1001','@TODAY@','08:02:00','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','SYSBRU','@TODAY@','08:03:00','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','SYSUSG','','@TODAY@','08:04:00','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','SYSUSU','CASH1','@TODAY@','08:04:30','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','SYSREP','@TODAY@','08:05:00','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','SYSASM','@TODAY@','08:05:30','HOADMIN') ;
INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[CreateDate],[CreateTime],[CreateUser])
VALUES ('0','01','001','SYSMSG','POS','@TODAY@','08:06:00','HOADMIN') ;
