-- The store before the downloads: an old representative and message, which head
-- office's rows replace.
INSERT INTO SysSalesreps ([CO],[Branch],[RepCode],[RepName]) VALUES ('01','001','R99','Former Rep') ;
INSERT INTO SysMessage ([CO],[Branch],[ModCode],[MsgCode],[MsgName],[Msgtext]) VALUES ('01','001','POS','OLD','Old footer','Closed on Sundays') ;
