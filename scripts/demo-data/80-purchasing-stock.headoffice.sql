-- Head office already holds an earlier copy of the claim (replaced by the upload) and
-- the ComNo's master row under an older name (updated in place).
INSERT INTO CRDCLAIMHDR ([CO],[Branch],[Account],[SourceBranch],[ClaimNo],[Name],[TotalIncl])
VALUES ('01','001','SUP001','001',5001,'Cape Tea Traders (draft)',23) ;
INSERT INTO CRDCLAIMDETL ([CO],[Branch],[Account],[SourceBranch],[ClaimNo],[StockCode],[Quantity],[TotalIncl])
VALUES ('01','001','SUP001','001',5001,'TEA-100',1,23) ;
INSERT INTO PURCOMMST ([CO],[ComNo],[Name]) VALUES ('01','C100','Coastal Buyers') ;
