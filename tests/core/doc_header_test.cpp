/*
 * Tests how TDocHeader builds its INSERT statement. GenerateSQL returns "0" on success or a
 * numbered message, and ReturnSQL gives the built statement. The tests cover the order of the key
 * checks, the values after Prepare, the table picked by DocTable, length cuts, quoting and number
 * text, and the duplicate check with its read error. Access to columns by name is tested last. The
 * ServiceTest fixture supplies the store(), common() and headOffice() connections.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/doc_header.h"
#include "tests/core/insert_parse.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

// The columns of a header statement, in the order the suite's readers expect.
const char* const kHeaderColumns =
    "CO, Branch, TxTp, TillNo, DocNo, Account, TranDate, TranTime, Name, Address1, Address2, "
    "Address3, Address4, Contact, Telephone, Fax, VATNumber, SalesRep, Reference, BaseType, "
    "BaseRef, VATIndicator, DocDiscount, TotalVAT, TotalExcl, TotalIncl, TotalTaxable, "
    "TotalExempt, TotalCostExcl, TotalCostIncl, Profit, AP, WH, PaymentDate, Details, Notes, "
    "DeliveryMethod, DeliveryDate, Dispatch, Cash, Cheques, CreditCards, Vouchers, "
    "Transfers, TenderAmount1, TenderAmount2, TenderAmount3, TenderAmount4, Tendered, "
    "TenderChange, RoundingDown, RoundingUp, DTODate, DTOTime, DTOUser, DTOMacID, "
    "CashUpnumber, CashUpdate, CashUptime, UField1, UField2, UField3, UField4, UnAllocated, "
    "ReturnInvoice, Deposit, Paid, Balance, RefInv, OrderBy, PurchaseOrder, TermDays, "
    "Status, PrintCount, SBO_TimeStamp, DeliveryAddress1, DeliveryAddress2, "
    "DeliveryAddress3, DeliveryAddress4, EODDate, Supervisor, SAPDocNo, ServerStatus, "
    "ServerDate, ServerTime, DCurr, D030, D060, D090, D120, D150, D180, DOver, "
    "TotalLineDisc, TotalRebAmnt, Weight, Cases, Pallets, Dimensions, DrCr, DetailLines, "
    "TotalDiscount, FinalTotal, ManProfit, ManDiscount, ManVAT, ManTotal, Version, ScanUser, "
    "ScanDate, ScanTime, SourceBranch, InUse, CellPhone, DocDiscVAT, DropSafe, "
    "DispatchBranch, OnlineAccount, Wallets, LoyaltyPnts, LicenseNo, LicenseExpDate, "
    "CashierID, CCYSale, ExportDoc, Transport, RegNo, SallyDiscExcl, SallyDiscIncl, "
    "SallyDiscVAT, InUsePick, DocOrigin, DocOriginRef, EMail";

// fillKeys calls Prepare before setting the keys, so each case starts from reset values rather
// than leftovers.
class DocHeaderTest : public test::ServiceTest {
 protected:
  // A header with its keys set, as the callers fill it.
  void fillKeys(TDocHeader& h) {
    h.Prepare();
    h.CO = "01";
    h.Branch = "001";
    h.TxTp = "POSCSH";
    h.DocNo = "INV0001";
    h.Account = "CASH";
  }
};

TEST_F(DocHeaderTest, KeyChecksReportTheFirstFailure) {
  struct Case {
    const char* co;
    const char* branch;
    const char* table;
    const char* expected;
  };
  // The checks run in order: company, then branch, then table. Empty text or spaces only count as
  // blank, while " DOC" with a leading space and the lowercase "doc" both count as invalid.
  const Case cases[] = {
      {"   ", "001", "DOC", "1 - Company Code is Blank"},
      {"", "", "", "1 - Company Code is Blank"},
      {"01", " ", "DOC", "2 - Branch Code is Blank"},
      {"01", "001", "  ", "3 - Document Table Code is Blank"},
      {"01", "001", "doc", "4 - Document Table Code is Invalid"},
      {"01", "001", " DOC", "4 - Document Table Code is Invalid"},
      {"01", "001", "XYZ", "4 - Document Table Code is Invalid"},
  };
  for (const auto& c : cases) {
    TDocHeader h(store());
    fillKeys(h);
    h.CO = c.co;
    h.Branch = c.branch;
    h.DocTable = c.table;
    EXPECT_EQ(h.GenerateSQL(), c.expected) << c.co << "/" << c.branch << "/" << c.table;
    // Each case uses a fresh header, so a failure leaves no statement at all.
    EXPECT_EQ(h.ReturnSQL(), "");
  }
}

TEST_F(DocHeaderTest, ResetValuesReachTheStatement) {
  TDocHeader h(store());
  fillKeys(h);
  ASSERT_EQ(h.GenerateSQL(), "0");
  const auto p = test::parseInsert(h.ReturnSQL());
  EXPECT_EQ(p.table, "DOCHeader");
  EXPECT_EQ(p.columns, test::splitNames(kHeaderColumns));
  ASSERT_EQ(p.values.size(), 134u);
  EXPECT_EQ(p.value("CO"), "01");
  EXPECT_EQ(p.value("DocNo"), "INV0001");
  EXPECT_EQ(p.value("Version"), "0.0.0.0");
  EXPECT_EQ(p.value("ExportDoc"), "N");
  EXPECT_EQ(p.value("CCYSale"), "");
  EXPECT_EQ(p.value("Name"), "");
  for (const char* numeric : {"DocDiscount", "SallyDiscVAT", "AP", "LoyaltyPnts", "DCurr"})
    EXPECT_EQ(p.value(numeric), "0") << numeric;
  // The statement's shape: bracketed names separated by ", ", values by "," alone.
  EXPECT_NE(h.ReturnSQL().find("INSERT INTO DOCHeader ( [CO], [Branch], [TxTp], "), std::string::npos);
  // TillNo, the fourth column, is '' after reset, and the values are joined by a comma with no
  // space.
  EXPECT_NE(h.ReturnSQL().find("[EMail] ) VALUES ( '01','001','POSCSH','',"), std::string::npos);
  EXPECT_EQ(h.ReturnSQL().back(), ')');

  // The statement runs as built.
  test::execSql(headOffice(), h.ReturnSQL());
  // Running the statement on the head office shows that the engine accepts it as built.
  EXPECT_EQ(test::selectValue(headOffice(), "SELECT Version FROM DOCHeader"), "0.0.0.0");
}

TEST_F(DocHeaderTest, TablesCutsQuotingAndNumbers) {
  TDocHeader h(store());
  fillKeys(h);
  h.DocTable = "PRK";
  h.Name = std::string(60, 'n');
  h.Address1 = "O'Brien";
  // 39 letters and then a two-byte character: the 40th character stays whole.
  h.Telephone = std::string(39, 't') + "\xC3\xA9" + "xyz";
  h.Details = std::string(300, 'd');
  h.TranDate = std::string(30, '1');  // carried whole, never converted
  h.TotalIncl = 12.50;
  h.DocDiscount = -0.125;
  h.Cash = 1234567.891;
  h.AP = -3;
  h.DetailLines = 7;
  ASSERT_EQ(h.GenerateSQL(), "0");
  const auto p = test::parseInsert(h.ReturnSQL());
  // DocTable "PRK" selects POSParkHeader.
  EXPECT_EQ(p.table, "POSParkHeader");
  // Name is cut to 50 characters and Details to 250.
  EXPECT_EQ(p.value("Name"), std::string(50, 'n'));
  EXPECT_EQ(p.value("Address1"), "O'Brien");
  // The quote is doubled in the SQL text, and the parser gives back the original O'Brien.
  EXPECT_NE(h.ReturnSQL().find("'O''Brien'"), std::string::npos);
  EXPECT_EQ(p.value("Telephone"), std::string(39, 't') + "\xC3\xA9");
  EXPECT_EQ(p.value("Details"), std::string(250, 'd'));
  EXPECT_EQ(p.value("TranDate"), std::string(30, '1'));
  // Doubles are written without trailing zeros, so 12.50 becomes "12.5", while -0.125 and
  // 1234567.891 keep all their digits.
  EXPECT_EQ(p.value("TotalIncl"), "12.5");
  EXPECT_EQ(p.value("DocDiscount"), "-0.125");
  EXPECT_EQ(p.value("Cash"), "1234567.891");
  EXPECT_EQ(p.value("AP"), "-3");
  EXPECT_EQ(p.value("DetailLines"), "7");

  for (const auto& [code, table] : {std::pair{"ORD", "ORDHeader"}, std::pair{"TMP", "TempHeader"}}) {
    h.DocTable = code;
    ASSERT_EQ(h.GenerateSQL(), "0");
    EXPECT_EQ(test::parseInsert(h.ReturnSQL()).table, table);
  }
}

TEST_F(DocHeaderTest, DuplicateCheckReadsOnlyWhenAskedAndOnlyForSalesDocuments) {
  // This row matches the keys that fillKeys sets, so the default check finds it.
  test::execSql(store(),
          "INSERT INTO DOCHeader ([CO],[Branch],[TxTp],[DocNo]) VALUES ('01','001','POSCSH','INV0001')");
  TDocHeader h(store());
  fillKeys(h);
  // The message gives the document number, two spaces, then the type in brackets.
  EXPECT_EQ(h.GenerateSQL(), "98 - Duplicate Document Found. Doc.No : INV0001  [POSCSH]");
  EXPECT_EQ(h.ReturnSQL(), "");

  // Another type or number is no duplicate.
  h.TxTp = "POSCSR";
  EXPECT_EQ(h.GenerateSQL(), "0");
  h.TxTp = "POSCSH";

  // Only "Y" turns the check on: with "y", "N" or "" no read happens and the existing row goes
  // unnoticed.
  for (const char* flag : {"y", "N", ""}) {
    h.CheckDuplicate = flag;
    EXPECT_EQ(h.GenerateSQL(), "0") << flag;
  }
}

TEST_F(DocHeaderTest, ReadErrorOfTheDuplicateCheckIsReported) {
  // The common database has no DOCHeader table.
  TDocHeader h(common());
  fillKeys(h);
  const std::string result = h.GenerateSQL();
  // rfind with position 0 tests for the prefix, and the size check shows that the database's own
  // message follows it.
  EXPECT_EQ(result.rfind("99 - SQL Error Reading DOCHEADER. - ", 0), 0u) << result;
  EXPECT_GT(result.size(), std::string("99 - SQL Error Reading DOCHEADER. - ").size());

  // Other tables are never read, so the same connection builds them.
  h.DocTable = "ORD";
  // Only DOC headers are read for the check, so ORD builds even on a connection without DOCHeader.
  EXPECT_EQ(h.GenerateSQL(), "0");
  // A later failure leaves the earlier statement in place.
  h.CO = "";
  EXPECT_EQ(h.GenerateSQL(), "1 - Company Code is Blank");
  // Unlike a fresh header, a failing call here leaves the ORDHeader statement from the earlier
  // success.
  EXPECT_EQ(test::parseInsert(h.ReturnSQL()).table, "ORDHeader");
  // Prepare empties it.
  h.Prepare();
  EXPECT_EQ(h.ReturnSQL(), "");
  EXPECT_EQ(h.DocTable, "DOC");
  EXPECT_EQ(h.CheckDuplicate, "Y");
}

TEST_F(DocHeaderTest, ColumnsReadAndWrittenByName) {
  TDocHeader h(store());
  h.Prepare();
  // Names match case-insensitively, and text such as "12.50" is converted to the column's number
  // type.
  EXPECT_TRUE(h.setColumn("totalincl", db::Value("12.50")));
  EXPECT_TRUE(h.setColumn("NAME", db::Value("Shop")));
  EXPECT_TRUE(h.setColumn("ap", db::Value(std::int64_t{4})));
  // Null is accepted for a numeric column.
  EXPECT_TRUE(h.setColumn("Cash", db::Value::null()));
  // An unknown name gives false here, while column() throws std::out_of_range.
  EXPECT_FALSE(h.setColumn("NoSuchColumn", db::Value("x")));
  EXPECT_DOUBLE_EQ(h.TotalIncl, 12.5);
  EXPECT_EQ(h.Name, "Shop");
  EXPECT_EQ(h.AP, 4);
  EXPECT_EQ(h.column("Name").asString(), "Shop");
  EXPECT_EQ(h.column("TOTALINCL").asString(), "12.5");
  EXPECT_THROW(h.column("NoSuchColumn"), std::out_of_range);
  // Text that is not a number throws ConversionError rather than returning false.
  EXPECT_THROW(h.setColumn("TotalVAT", db::Value("abc")), db::ConversionError);
}

}  // namespace
}  // namespace qvn
