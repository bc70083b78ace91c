/*
 * Tests the PURCMP upload, which replaces one store document (a PURCOMPHDR header with its
 * PURCOMPDET lines) at head office and updates or inserts the ComNo's PURCOMMST master row and its
 * PURCOMSTPR price rows. addStoreComNo seeds the store. addHeadOfficeRows puts an older PM1, a
 * second document PM2 and existing master and price rows at head office. Each test runs the
 * trigger through the driver or through sbr_PURCMP_Process. The checks cover head office after
 * success, the refused batch after a failed write, the messages for missing source rows and those
 * for read errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "tests/upload/document_upload_fixture.h"
#include "upload/pur_comp.h"

namespace qvn {
namespace {

// Fixture on DocumentUploadTest, which supplies queue, queueOutcomes, refusedBatch and
// onlyLogLine.
class PurCompTest : public test::DocumentUploadTest {
 protected:
  // The store's document PM1 of ComNo C100 with two lines, the ComNo's master row and
  // three price rows.
  void addStoreComNo() {
    // Two ITEM1 price rows differ only in LinkCode, so the tests can show that LinkCode belongs to
    // the price key.
    test::execSql(store(),
                  "INSERT INTO PURCOMPHDR ([CO],[ComNo],[PmCode],[Description],[FromDate],[ToDate],[DTOUser]) "
                  "VALUES ('01','C100','PM1','Summer''s promotion','2026/12/01','2026/12/31','BUYER') ;"
                  "INSERT INTO PURCOMPDET ([CO],[ComNo],[PmCode],[StockCode],[SellExcl],[SellIncl],[Units]) "
                  "VALUES ('01','C100','PM1','ITEM1',10,11.5,6) ;"
                  "INSERT INTO PURCOMPDET ([CO],[ComNo],[PmCode],[StockCode],[SellExcl],[SellIncl],[Units]) "
                  "VALUES ('01','C100','PM1','ITEM2',20,23,1) ;"
                  "INSERT INTO PURCOMMST ([CO],[ComNo],[Name],[Address1],[Email]) "
                  "VALUES ('01','C100','Coastal Buyers','1 Quay St','buy@coastal.example') ;"
                  "INSERT INTO PURCOMSTPR ([CO],[Comno],[StockCode],[LinkCode],[Description1],[SellExcl],[SellIncl],[PriceDate]) "
                  "VALUES ('01','C100','ITEM1','','Tea',10,11.5,'2026/12/01') ;"
                  "INSERT INTO PURCOMSTPR ([CO],[Comno],[StockCode],[LinkCode],[Description1],[SellExcl],[SellIncl],[PriceDate]) "
                  "VALUES ('01','C100','ITEM1','L2','Tea 6s',60,69,'2026/12/01') ;"
                  "INSERT INTO PURCOMSTPR ([CO],[Comno],[StockCode],[LinkCode],[Description1],[SellExcl],[SellIncl],[PriceDate]) "
                  "VALUES ('01','C100','ITEM2','','Mug',20,23,'2026/12/01') ;");
  }
  // Head office: the document PM1 from an earlier upload with three lines, the
  // ComNo's other document PM2, the master row and one of the price rows.
  void addHeadOfficeRows() {
    // PM1 has three old lines to be removed, PM2 and its KEEP line must survive, and the L2 price
    // row holds SellIncl 1 so an update in place shows as 69.
    test::execSql(headOffice(),
                  "INSERT INTO PURCOMPHDR ([CO],[ComNo],[PmCode],[Description]) VALUES ('01','C100','PM1','OLD') ;"
                  "INSERT INTO PURCOMPHDR ([CO],[ComNo],[PmCode],[Description]) VALUES ('01','C100','PM2','OTHER') ;"
                  "INSERT INTO PURCOMPDET ([CO],[ComNo],[PmCode],[StockCode]) VALUES ('01','C100','PM1','OLD1') ;"
                  "INSERT INTO PURCOMPDET ([CO],[ComNo],[PmCode],[StockCode]) VALUES ('01','C100','PM1','OLD2') ;"
                  "INSERT INTO PURCOMPDET ([CO],[ComNo],[PmCode],[StockCode]) VALUES ('01','C100','PM1','OLD3') ;"
                  "INSERT INTO PURCOMPDET ([CO],[ComNo],[PmCode],[StockCode]) VALUES ('01','C100','PM2','KEEP') ;"
                  "INSERT INTO PURCOMMST ([CO],[ComNo],[Name]) VALUES ('01','C100','Old Name') ;"
                  "INSERT INTO PURCOMSTPR ([CO],[Comno],[StockCode],[LinkCode],[SellIncl]) VALUES ('01','C100','ITEM1','L2',1) ;");
  }
  // Headers as PmCode:Description, then lines as PmCode:StockCode, joined by " / ".
  std::string headOfficeDocs() {
    return ho("SELECT PmCode || ':' || Description FROM PURCOMPHDR ORDER BY PmCode") + " / " +
           ho("SELECT PmCode || ':' || StockCode FROM PURCOMPDET ORDER BY PmCode, StockCode");
  }
};

TEST_F(PurCompTest, DocumentMasterAndPricesReachHeadOffice) {
  addStoreComNo();
  addHeadOfficeRows();
  queue("PURCMP", "", "C100", "PM1");

  sbr_ReadSvrTrig();

  // The one queued trigger finished with Status 9.
  EXPECT_EQ(queueOutcomes(), std::vector<std::string>{"9|Processed Successfully"});
  // PM1's header and lines are replaced whole, and PM2 is untouched.
  EXPECT_EQ(headOfficeDocs(), "PM1:Summer's promotion,PM2:OTHER / PM1:ITEM1,PM1:ITEM2,PM2:KEEP");
  EXPECT_EQ(ho("SELECT StockCode, SellExcl, SellIncl, Units FROM PURCOMPDET WHERE PmCode = 'PM1' ORDER BY RecID"),
            "ITEM1|10|11.5|6,ITEM2|20|23|1");
  // Master and price rows are updated in place or added, one per StockCode and LinkCode.
  EXPECT_EQ(ho("SELECT RecID, Name, Email FROM PURCOMMST"), "1|Coastal Buyers|buy@coastal.example");
  // The L2 row keeps RecID 1 and takes the store's values; ITEM1 with an empty LinkCode and ITEM2
  // are added as 2 and 3.
  EXPECT_EQ(ho("SELECT RecID, StockCode, LinkCode, Description1, SellIncl FROM PURCOMSTPR ORDER BY RecID"),
            "1|ITEM1|L2|Tea 6s|69,2|ITEM1||Tea|11.5,3|ITEM2||Mug|23");
  // This upload writes no head-office trigger row.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");

  using Lines = std::vector<std::string>;
  // The header read keys on ComNo and PmCode, while the price read keys on ComNo alone.
  EXPECT_EQ(gData->vQuery1.sqlLines(), (Lines{"SELECT * FROM PurCompHdr WITH (NOLOCK) ", " WHERE CO = '01'",
                                              " AND ComNo = 'C100'", " AND PmCode = 'PM1'"}));
  EXPECT_EQ(gData->vQuery4.sqlLines(),
            (Lines{"SELECT * FROM PURCOMSTPR WITH (NOLOCK) ", " WHERE CO = '01'", " AND ComNo = 'C100'"}));
  // The head-office check selects RECID by CO, ComNo and PmCode.
  EXPECT_EQ(gData->remLoadQuery1.sqlLines(), (Lines{"SELECT RECID FROM PURCOMPHDR WITH (NOLOCK) ", " WHERE CO = '01'",
                                                    " AND ComNo = 'C100'", " AND PmCode = 'PM1'"}));
}

TEST_F(PurCompTest, FailedBatchLeavesHeadOfficeAsItWas) {
  addStoreComNo();
  // Trims the store to one line and one price row, so the batch holds one statement of each kind.
  test::execSql(store(), "DELETE FROM PURCOMSTPR WHERE LinkCode <> '' OR StockCode = 'ITEM2' ; DELETE FROM PURCOMPDET WHERE StockCode = 'ITEM2'");
  addHeadOfficeRows();
  // Without PURCOMPDET at head office the batch fails at its line delete.
  test::execSql(headOffice(), "DROP TABLE PURCOMPDET");
  setTrigger("PURCMP", "", "C100", "PM1");

  EXPECT_FALSE(sbr_PURCMP_Process());

  EXPECT_EQ(BranchTrigger.ReturnMsg.rfind("SQL Error Writing PURCOMPHDR : ", 0), 0u) << BranchTrigger.ReturnMsg;
  // Rolled back: the old PM1 header, the master row and the single price row stay as they were.
  EXPECT_EQ(ho("SELECT PmCode || ':' || Description FROM PURCOMPHDR ORDER BY PmCode"), "PM1:OLD,PM2:OTHER");
  EXPECT_EQ(ho("SELECT Name FROM PURCOMMST"), "Old Name");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM PURCOMSTPR"), "1");

  const auto batch = refusedBatch();
  // Six statements in order: header delete, line delete, master upsert, one price upsert, header
  // insert and the single line insert.
  ASSERT_EQ(batch.size(), 6u);
  EXPECT_EQ(batch[0], "DELETE FROM PURCOMPHDR  WHERE CO = '01' AND ComNo = 'C100' AND PmCode = 'PM1' ;");
  EXPECT_EQ(batch[1], "DELETE FROM PURCOMPDET  WHERE CO = '01' AND ComNo = 'C100' AND PmCode = 'PM1' ;");
  EXPECT_EQ(batch[2],
            "IF EXISTS ( SELECT RECID FROM PURCOMMST WHERE CO = '01' AND ComNo = 'C100' ) UPDATE PURCOMMST SET "
            "[ComNo] = 'C100',[Name] = 'Coastal Buyers',[Address1] = '1 Quay St',[Address2] = '',[Address3] = '',"
            "[Address4] = '',[TelePhone] = '',[Fax] = '',[Email] = 'buy@coastal.example',[Contact] = '',"
            "[DTODate] = '',[DTOTime] = '',[DTOUser] = '',[DTOMacID] = '' WHERE CO = '01' AND ComNo = 'C100' "
            "ELSE INSERT INTO PURCOMMST ( [CO], [ComNo], [Name], [Address1], [Address2], [Address3], [Address4], "
            "[TelePhone], [Fax], [Email], [Contact], [DTODate], [DTOTime], [DTOUser], [DTOMacID] ) VALUES ( "
            "'01','C100','Coastal Buyers','1 Quay St','','','','','','buy@coastal.example','','','','','') ;");
  // The price upsert checks existence by CO, ComNo, StockCode and LinkCode and sends prices as
  // quoted text.
  EXPECT_EQ(batch[3],
            "IF EXISTS ( SELECT ComNo FROM PURCOMSTPR WHERE CO = '01' AND ComNo = 'C100' AND StockCode = 'ITEM1' "
            "AND LinkCode = '' ) UPDATE PURCOMSTPR SET [Comno] = 'C100',[StockCode] = 'ITEM1',[LinkCode] = '',"
            "[Description1] = 'Tea',[Description2] = '',[SellExcl] = '10',[SellIncl] = '11.5',"
            "[PriceDate] = '2026/12/01',[DTODate] = '',[DTOTime] = '',[DTOUser] = '',[DTOMacID] = '' "
            "WHERE CO = '01' AND ComNo = 'C100' AND StockCode = 'ITEM1' AND LinkCode = '' "
            "ELSE INSERT INTO PURCOMSTPR ( [CO], [Comno], [StockCode], [LinkCode], [Description1], [Description2], "
            "[SellExcl], [SellIncl], [PriceDate], [DTODate], [DTOTime], [DTOUser], [DTOMacID] ) VALUES ( "
            "'01','C100','ITEM1','','Tea','','10','11.5','2026/12/01','','','','') ;");
  EXPECT_EQ(batch[4],
            "INSERT INTO PURCOMPHDR ( [CO], [ComNo], [PmCode], [Description], [FromDate], [ToDate], [DTODate], "
            "[DTOTime], [DTOUser], [DTOMacID] ) VALUES ( '01','C100','PM1','Summer''s promotion','2026/12/01',"
            "'2026/12/31','','','BUYER','') ;");
  EXPECT_EQ(batch[5].rfind("INSERT INTO PURCOMPDET ( [CO], [ComNo], [PmCode], [StockCode], ", 0), 0u);
}

TEST_F(PurCompTest, MissingSourceRows) {
  struct Case {
    const char* table;
    const char* message;  // empty: the upload succeeds
  };
  // Without price rows the upload still succeeds with an empty message; each other missing table
  // stops it with its own message.
  const Case cases[] = {
      {"PURCOMSTPR", ""},
      {"PURCOMMST", "[sbr_PURCMP_ReadSourceDoc]: Source PURCOMMST Record NOT Found"},
      {"PURCOMPDET", "[SysPurComp - sbr_PURCMP_ReadSourceDoc]: Source PURCOMPDET Records NOT Found"},
      {"PURCOMPHDR", "[SysPurComp - sbr_PURCMP_ReadSourceDoc]: Source PurCompHdr Record NOT Found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // Both sides are cleared each round, so head-office counts reflect this round only.
    test::execSql(store(), "DELETE FROM PURCOMPHDR ; DELETE FROM PURCOMPDET ; DELETE FROM PURCOMMST ; DELETE FROM PURCOMSTPR ;");
    test::execSql(headOffice(), "DELETE FROM PURCOMPHDR ; DELETE FROM PURCOMPDET ; DELETE FROM PURCOMMST ; DELETE FROM PURCOMSTPR ;");
    addStoreComNo();
    test::execSql(store(), std::string("DELETE FROM ") + c.table);
    setTrigger("PURCMP", "", "C100", "PM1");

    const bool sent = sbr_PURCMP_Process();

    // An empty expected message means the upload succeeds.
    EXPECT_EQ(sent, std::string(c.message).empty());
    EXPECT_EQ(BranchTrigger.ReturnMsg, c.message);
    // On success the header arrives; the price count is 0 either way, because no prices were sent
    // or nothing was written.
    EXPECT_EQ(ho("SELECT COUNT(*) FROM PURCOMPHDR"), sent ? "1" : "0");
    EXPECT_EQ(ho("SELECT COUNT(*) FROM PURCOMSTPR"), "0");
  }
}

TEST_F(PurCompTest, ReadErrors) {
  struct Case {
    const char* table;
    bool atHeadOffice;
    const char* message;  // the reason follows directly
    const char* logLine;  // a carriage return and the reason follow
  };
  // Each case drops one more table, from the last read to the first.
  const Case cases[] = {
      {"PURCOMPHDR", true, "[sbr_PURCMP_Validation] Error Reading PURCOMPHDR",
       "[sbr_PURCMP_Validation] Error Reading PURCOMPHDR\r"},
      {"PURCOMSTPR", false, "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMSTPR",
       "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMSTPR\r"},
      {"PURCOMMST", false, "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMMST",
       "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMMST\r"},
      {"PURCOMPDET", false, "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMPDET",
       "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMPDET\r"},
      {"PURCOMPHDR", false, "[sbr_PURCMP_ReadSourceDoc]: SQL Error Reading PurCompHdr: ",
       "[sbr_PURCMP_ReadSourceDoc] Error Reading PurCompHdr\r"},
  };
  // Seeded once. Tables dropped in earlier rounds stay dropped, so each round fails at the next
  // earlier read; only the store header case uses the "SQL Error Reading PurCompHdr: " wording.
  addStoreComNo();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.atHeadOffice ? " at head office" : " at the store"));
    test::execSql(c.atHeadOffice ? headOffice() : store(), std::string("DROP TABLE ") + c.table);
    setTrigger("PURCMP", "", "C100", "PM1");
    // Cleared so the round's single log line can be checked.
    ui_->log.clear();

    EXPECT_FALSE(sbr_PURCMP_Process());

    const std::string& msg = BranchTrigger.ReturnMsg;
    EXPECT_EQ(msg.rfind(c.message, 0), 0u) << msg;
    // The database's reason must follow the fixed prefix; the search starts after the prefix.
    EXPECT_NE(msg.find("no such table", std::string(c.message).size()), std::string::npos) << msg;
    // The round's one log line names the routine and table and ends the fixed part with a carriage
    // return.
    EXPECT_EQ(onlyLogLine().rfind(c.logLine, 0), 0u) << onlyLogLine();
  }
}

}  // namespace
}  // namespace qvn
