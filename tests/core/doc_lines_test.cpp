/*
 * Tests how TDocDetails and TDocPayments turn a filled record into one INSERT statement for a
 * document line or a payment. GenerateSQL returns "0" on success or a numbered error text.
 * ReturnSQL then holds the statement, or "" after a refusal. Detail checks report the first
 * failing key, while payment checks report the last one. DocTable picks the target table. Each
 * statement is split with parseInsert so its table, column order, value count, defaults and cut
 * widths can be compared, and some statements are also run against the head office database.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/doc_details.h"
#include "core/doc_payments.h"
#include "tests/core/insert_parse.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

// Column names, in order, that every detail INSERT must carry whatever table it targets;
// splitNames turns them into the 135-name list compared with the parsed statement.
const char* const kDetailColumns =
    "CO, Branch, TxTp, TillNo, DocNo, Account, TranDate, LineNo, StockCode, LinkCode, "
    "Description1, Description2, Quantity, Price, PriceExcl, PriceIncl, DiscountType, "
    "DiscountValue, LineDiscount, LineVAT, LineTotal, LineTotalExcl, LineTotalIncl, LinkQty, "
    "VATCode, VATRate, VATIndicator, CostExcl, CostIncl, TotalCostExcl, TotalCostIncl, "
    "Profit, Wh, SalesRep, Dept, SubDept, Units, Weight, StockType, AP, Text1, Text2, "
    "PriceCode, Promotion, PromotionType, PromotionCode, AuthoriseCode, PackSize, "
    "SerialTrack, SerialCount, OldPrice, SqmBox, TileSize, TileGrade, NoOfBox, Cases, "
    "Palettes, DispatchQty, DispatchReturns, DispatchBalance, Status, BaseType, BaseRef, "
    "BaseLine, RebAmnt, FreeLineInd, CreditNoteReason, BarCode, EODDate, Supervisor, "
    "SapDocNo, QtyInvoice, QtyReturned, QtyBalance, BaseDocAmnt, BaseDocBal, BasePayamnt, "
    "BasePayDisc, Dimensions, DrCr, TotalDiscount, FinalTotal, ManProfit, ManDiscount, "
    "ManVAT, ManTotal, Onhand, AvgWeekSale, AvgCostExcl, AvgCostIncl, Supervisor2, "
    "RebAvgAmnt, Variant, SourceBranch, BasePrice, BasePriceCode, PriceChange, SaleGroup, "
    "ManQty, ManPrice, DispatchBranch, DispatchBox, SplitCode, SplitQty, SplitUnits, "
    "SplitPriceExcl, SplitPriceIncl, LoyaltyPnts, PickQty, PickBox, SizeItem, SizeCode, "
    "FabricItem, DelMthd, CCYCode, CCYRateDate, CCYRate, CCYPriceExcl, CCYPriceIncl, "
    "CCYTotalExcl, CCYTotalIncl, CCYTax, Text3, Text4, ImportTxTp, ImportDocNo, ImportRecID, "
    "DispatchID, SallyDiscExcl, SallyDiscIncl, LineNotes, DispatchItem, PORequest, POReqNo, "
    "POReqQty";

// Payment column names in statement order, 63 in all, compared against the parsed payment INSERT.
const char* const kPaymentColumns =
    "CO, Branch, TxTp, TillNo, DocNo, PayCode, LineNo, CheqNo, CheqDate, CheqAccNo, "
    "CheqName, CheqBank, CardNo, CardType, CardExpDate, CardCVC, CardName, CardBudget, "
    "Phone, IDNo, Amount, AuthCode, BatchNo, Supervisor, Status, VoucherType, VoucherNo, "
    "VoucherBranch, VoucherExpDate, VouchDate, VouchName, VouchAmount, CashUpNumber, "
    "CashUpDate, CashUpTime, TranDate, Account, SourceBranch, CCTerminalID, CCSessionID, "
    "CCAcceptorID, CCAuthID, CCRRN, CCTxanID, CCMerchantID, CCMerchantRef, CCUUID, "
    "CCPOSEntry, CCPinStatement, CCEMVAppLabel, CCEMVAID, CCEMVTVR, CCEMVTSI, CCEMVTC, "
    "ReconNo, CCYCode, CCYRate, CCYRateDate, CCYAmount, CCYChange, Signature, Response, "
    "BPNumber";

// Fixture on ServiceTest, which supplies headOffice() and the fixed run date used for blank
// payment dates.
class DocLinesTest : public test::ServiceTest {
 protected:
  // Prepare resets the record first, so each test starts from defaults, and then every key the
  // detail checks test is set; a case can then blank exactly one key and see only its error.
  static void fillKeys(TDocDetails& d) {
    d.Prepare();
    d.CO = "01";
    d.Branch = "001";
    d.TxTp = "POSCSH";
    d.DocNo = "INV0001";
    d.Account = "CASH";
  }
  // Payments also need TillNo, PayCode and a nonzero Amount, because the payment checks cover
  // them; Amount 10 keeps the zero-amount check from firing.
  static void fillKeys(TDocPayments& p) {
    p.Prepare();
    p.CO = "01";
    p.Branch = "001";
    p.TxTp = "POSCSH";
    p.TillNo = "T1";
    p.DocNo = "INV0001";
    p.PayCode = "CSH";
    p.Amount = 10;
  }
};

TEST_F(DocLinesTest, LineKeyChecksReportTheFirstFailure) {
  struct Case {
    const char* field;
    const char* expected;
  };
  // Expected text for each blanked key, numbered as the detail checks number them: the table-code
  // and TxTp errors both carry 3.
  const Case cases[] = {
      {"DocTable", "3 - [vtDocDetails]-Document Table Code is Blank"},
      {"CO", "1 - [vtDocDetails]-Company Code is Blank"},
      {"Branch", "2 - [vtDocDetails]-Branch Code is Blank"},
      {"TxTp", "3 - [vtDocDetails]-TxTp is Blank"},
      {"DocNo", "4 - [vtDocDetails]-Document Number is Blank"},
      {"Account", "5 - [vtDocDetails]-Account is Blank"},
  };
  for (const auto& c : cases) {
    TDocDetails d;
    fillKeys(d);
    // DocTable is assigned directly rather than through setColumn; the other keys go by column
    // name so the same loop covers them all.
    if (std::string(c.field) == "DocTable") {
      d.DocTable = "  ";
    } else {
      // Two spaces, not "", so the checks must treat whitespace-only text as blank.
      ASSERT_TRUE(d.setColumn(c.field, db::Value("  ")));
    }
    EXPECT_EQ(d.GenerateSQL(), c.expected) << c.field;
    // A refused line leaves no statement behind.
    EXPECT_EQ(d.ReturnSQL(), "");
  }
  // The table code is checked before the company.
  TDocDetails d;
  // With every key blank, the table-code error wins over the company error, which proves the order
  // of the checks.
  d.Prepare();
  d.DocTable = "";
  EXPECT_EQ(d.GenerateSQL(), "3 - [vtDocDetails]-Document Table Code is Blank");
  // A code that names no table is refused once the keys are there.
  fillKeys(d);
  // "XYZ" maps to no table, so the line is refused with error 6 even though all keys pass.
  d.DocTable = "XYZ";
  EXPECT_EQ(d.GenerateSQL(), "6 - [vtDocDetails]-Document Table Code is Invalid");
}

TEST_F(DocLinesTest, LineStatementAfterReset) {
  TDocDetails d;
  fillKeys(d);
  // Prepare's default DocTable targets DOCDetails.
  ASSERT_EQ(d.GenerateSQL(), "0");
  const auto p = test::parseInsert(d.ReturnSQL());
  EXPECT_EQ(p.table, "DOCDetails");
  EXPECT_EQ(p.columns, test::splitNames(kDetailColumns));
  ASSERT_EQ(p.values.size(), 135u);
  // Defaults after Prepare: DispatchItem is "N", text columns are empty and numeric columns print
  // as "0".
  EXPECT_EQ(p.value("DispatchItem"), "N");
  EXPECT_EQ(p.value("Description1"), "");
  for (const char* numeric : {"Quantity", "LineNo", "POReqQty", "POReqNo", "CCYTax", "Units"})
    EXPECT_EQ(p.value(numeric), "0") << numeric;
  // Running the statement proves the quoting and column list are accepted by the database, not
  // just by parseInsert.
  test::execSql(headOffice(), d.ReturnSQL());
  EXPECT_EQ(test::selectValue(headOffice(), "SELECT DispatchItem FROM DOCDetails"), "N");
}

TEST_F(DocLinesTest, LineTextsCutToWidthsAfterTheChecks) {
  TDocDetails d;
  fillKeys(d);
  // "PLB" targets POSLBDetail.
  d.DocTable = "PLB";
  // Cut widths: DocNo 18 to 15, Description1 70 to 50, Status 2 to 1, while LineNotes keeps all
  // 500. The 18-character DocNo still passes the blank check, because cutting happens only after
  // the checks.
  d.DocNo = std::string(18, '9');
  d.Description1 = std::string(70, 'x');
  d.Status = "AB";
  d.LineNotes = std::string(500, 'l');
  d.Quantity = 2.5;
  d.LineNo = 3;
  ASSERT_EQ(d.GenerateSQL(), "0");
  const auto p = test::parseInsert(d.ReturnSQL());
  EXPECT_EQ(p.table, "POSLBDetail");
  EXPECT_EQ(p.value("DocNo"), std::string(15, '9'));
  EXPECT_EQ(p.value("Description1"), std::string(50, 'x'));
  EXPECT_EQ(p.value("Status"), "A");
  EXPECT_EQ(p.value("LineNotes"), std::string(500, 'l'));
  // Doubles print without trailing zeros: 2.5 gives "2.5" and 3 gives "3".
  EXPECT_EQ(p.value("Quantity"), "2.5");
  EXPECT_EQ(p.value("LineNo"), "3");
  // One record is reused across codes, so GenerateSQL can be run again after DocTable changes.
  for (const auto& [code, table] : {std::pair{"ORD", "ORDDetails"}, std::pair{"TMP", "TempDetails"},
                                    std::pair{"PRK", "POSParkDetails"}}) {
    d.DocTable = code;
    ASSERT_EQ(d.GenerateSQL(), "0");
    EXPECT_EQ(test::parseInsert(d.ReturnSQL()).table, table);
  }
}

// Each case blanks at most one key with a single space and sets Amount. The amount check comes
// after the key checks, so a blank TillNo with amount 0 reports 7. Only an exact zero is refused:
// -25.5 and 0.001 both pass.
TEST_F(DocLinesTest, PaymentChecksReportTheLastFailure) {
  struct Case {
    const char* blank;  // a key left blank, or "" for none
    double amount;
    const char* expected;
  };
  const Case cases[] = {
      {"CO", 10, "1 - Company Code is Blank"},
      {"Branch", 10, "2 - Branch Code is Blank"},
      {"TxTp", 10, "3 - Transaction Type is Blank"},
      {"TillNo", 10, "4 - Till Number is Blank"},
      {"DocNo", 10, "5 - Document Number is Blank"},
      {"PayCode", 10, "6 - Payment Code is Blank"},
      {"", 0, "7 - The Transaction Amount is Zero"},
      {"TillNo", 0, "7 - The Transaction Amount is Zero"},
      {"", -25.5, "0"},
      {"", 0.001, "0"},
  };
  for (const auto& c : cases) {
    TDocPayments p;
    fillKeys(p);
    // An empty blank name means no key is cleared.
    if (*c.blank) {
      ASSERT_TRUE(p.setColumn(c.blank, db::Value(" ")));
    }
    p.Amount = c.amount;
    EXPECT_EQ(p.GenerateSQL(), c.expected) << c.blank << " " << c.amount;
  }
  // Company and branch both blank: the later check is the one reported.
  TDocPayments p;
  fillKeys(p);
  p.CO = "";
  p.Branch = "";
  // The later failure overwrites the earlier one, so 2 is reported instead of 1.
  EXPECT_EQ(p.GenerateSQL(), "2 - Branch Code is Blank");
  EXPECT_EQ(p.ReturnSQL(), "");
  fillKeys(p);
  // "DTL" is not a payment table code and gives error 8.
  p.DocTable = "DTL";
  EXPECT_EQ(p.GenerateSQL(), "8 - Document Table Code is Invalid");
}

TEST_F(DocLinesTest, PaymentStatementDateAndCardSecurityCode) {
  TDocPayments p;
  fillKeys(p);
  // The CVC is dropped from the statement: the column is written empty and "123" appears nowhere
  // in the text.
  p.CardCVC = "123";
  // CardName is not cut: all 300 characters are kept.
  p.CardName = std::string(300, 'c');
  // 99.90 prints as "99.9".
  p.Amount = 99.90;
  p.CardBudget = 12;
  ASSERT_EQ(p.GenerateSQL(), "0");
  auto parsed = test::parseInsert(p.ReturnSQL());
  EXPECT_EQ(parsed.table, "DOCPayments");
  EXPECT_EQ(parsed.columns, test::splitNames(kPaymentColumns));
  ASSERT_EQ(parsed.values.size(), 63u);
  EXPECT_EQ(parsed.value("CardCVC"), "");
  EXPECT_EQ(p.ReturnSQL().find("123"), std::string::npos);
  EXPECT_EQ(parsed.value("CardName"), std::string(300, 'c'));
  EXPECT_EQ(parsed.value("Amount"), "99.9");
  EXPECT_EQ(parsed.value("CardBudget"), "12");
  // A blank TranDate is filled with the run date from the test environment.
  EXPECT_EQ(parsed.value("TranDate"), "2026/12/14");
  for (const char* numeric : {"VouchAmount", "CCYRate", "CCYChange", "LineNo", "CCTxanID"})
    EXPECT_EQ(parsed.value(numeric), "0") << numeric;
  test::execSql(headOffice(), p.ReturnSQL());
  EXPECT_EQ(test::selectValue(headOffice(), "SELECT CardCVC FROM DOCPayments"), "");

  // A given date stays; blanks count as blank, also when the line is refused.
  fillKeys(p);
  p.TranDate = "2026/01/31";
  ASSERT_EQ(p.GenerateSQL(), "0");
  EXPECT_EQ(test::parseInsert(p.ReturnSQL()).value("TranDate"), "2026/01/31");
  fillKeys(p);
  // A whitespace-only date counts as blank and is replaced even though the amount check refuses
  // the line, so the fill happens regardless of the checks' outcome.
  p.TranDate = "   ";
  p.Amount = 0;
  EXPECT_EQ(p.GenerateSQL(), "7 - The Transaction Amount is Zero");
  EXPECT_EQ(p.TranDate, "2026/12/14");

  fillKeys(p);
  // "TMP" targets TempPayments for payments, just as it targets TempDetails for lines.
  p.DocTable = "TMP";
  ASSERT_EQ(p.GenerateSQL(), "0");
  EXPECT_EQ(test::parseInsert(p.ReturnSQL()).table, "TempPayments");
}

}  // namespace
}  // namespace qvn
