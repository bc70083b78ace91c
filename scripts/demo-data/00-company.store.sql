-- The store: the service user, VAT, warehouses.
INSERT INTO SysUser ([UserCode],[UserName],[UserPswd],[UserGroup],[Status],[DefCO],[DefBranch])
VALUES ('SYSTEM','Branch Service','@PASSWORD@','SERVICE','A','01','001') ;
INSERT INTO SysUserGroup ([CO],[UserGroup]) VALUES ('01','SERVICE') ;
INSERT INTO SysUserComp ([UserCode],[CO],[Branch]) VALUES ('SYSTEM','01','001') ;
INSERT INTO SysTax ([SeqNo],[TaxCode],[TaxDesc],[TaxRate],[FromDate],[ToDate]) VALUES (1,'1','Standard rate',15,'2018/04/01','2099/12/31') ;
INSERT INTO SysWH ([CO],[Branch],[WH]) VALUES ('01','001','001') ;
INSERT INTO SysWH ([CO],[Branch],[WH]) VALUES ('01','001','002') ;
