-- Head office knows the first laybye customer under an older address.
INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name],[Address1],[CellPhone],[DTODate],[DTOUser])
VALUES ('01','001','LBC0007','Thandi Mokoena','3 Old Rd','0825550107','@YESTERDAY@','CASHIER2') ;
