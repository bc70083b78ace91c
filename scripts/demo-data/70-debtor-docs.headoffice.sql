-- Head office holds yesterday's version of the quotation, with a line since removed.
INSERT INTO ORDHeader ([CO],[Branch],[TxTp],[DocNo],[Account],[TranDate],[Name],[TotalIncl],[DetailLines])
VALUES ('01','001','DEBQOT','QT000052','D1001','@YESTERDAY@','Kruger Construction',2600,3) ;
INSERT INTO ORDDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],[Description1],[Quantity],[LineTotal])
VALUES ('01','001','DEBQOT','QT000052','D1001',3,'LINTEL-2M','Concrete Lintel 2m',2,600) ;
