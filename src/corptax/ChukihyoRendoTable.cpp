/*
 * Builds the fixed table of note items that Load matches stored keys against and WriteNotes uses
 * to nest elements, and finds items in it by identifier. MakeTable turns each row of kRows into a
 * record, keeping the row order. It derives the parent identifier and level from the identifier
 * string, and copies depth, value type, key and caption as given. ChukihyoRendoTable builds the
 * table once and hands out the same list on every call. FindChukihyoRendoRec returns pointers into
 * that list, which stay valid because the list is never changed after it is built.
 */
#include "corptax/ChukihyoRendoIO.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace zr {
namespace {

// One literal row of kRows. Its strings point at literals that live for the whole program, and
// MakeTable copies them into the record's std::string fields.
struct TableRow {
    // The dotted-path identifier from which MakeTable derives ParentId and Level;
    // FindChukihyoRendoRec matches on it exactly.
    const char* id;
    // Nesting depth as given, not derived from the identifier, and not always one more than the
    // parent's. For example, "ID-0-5-3-1-2" and its child "ID-0-5-3-1-2-1" are both depth 2. Load
    // climbs parents only while depth is above 1, and WriteNotes nests an entry under its nearest
    // written ancestor of depth one less, so this value decides the XML shape. Only the root row
    // has depth 0, and Load skips it because WriteNotes writes the root itself as the block.
    int depth;
    // Compared by FormatValue against the kNote constants. A type it does not list, such as the
    // "－" group rows, formats to an empty string. Only kNoteText rows are rewritten by
    // StateTaxMethod and split into several Line elements by WriteNotes.
    const char* valueType;
    // Load matches the stored FXBRL_KEY column against this key, lists each key at most once, and
    // WriteNotes uses it as the element name.
    const char* xbrlKey;
    const char* caption; // as the filing application's notes screen names the item
};

// The note items of the filing application. The level and the parent follow from the
// identifier: "ID-0" is the root, a child appends "-" and its number to its parent's identifier.
constexpr TableRow kRows[] = {
    {"ID-0", 0, "－", "ListNotesNonConsolidated", "個別注記表"},
    {"ID-0-1", 1, "文字", "NotesGoingConcernAssumption", "継続企業の前提に関する注記"},
    {"ID-0-2", 1, "文字", "NotesSignificantAccountingPolicy", "重要な会計方針に係る事項に関する注記"},
    {"ID-0-2-1", 1, "文字", "ValuationBasisValuationMethodAssets", "資産の評価基準及び評価方法"},
    {"ID-0-2-1-1", 1, "文字", "ValuationBasisValuationMethodMarketableSecurities", "有価証券の評価基準及び評価方法"},
    {"ID-0-2-1-2", 1, "文字", "ValuationBasisValuationMethodInventories", "棚卸資産の評価基準及び評価方法"},
    {"ID-0-2-2", 1, "文字", "DepreciationMethodFixedAssets", "固定資産の減価償却の方法"},
    {"ID-0-2-3", 1, "文字", "RecordingBasisReserves", "引当金の計上基準"},
    {"ID-0-2-4", 1, "文字", "RecordingBasisRevenueExpense", "収益及び費用の計上基準"},
    {"ID-0-2-5", 1, "文字", "OtherSignificantMattersFundamentalsPreparingFinancialStatements", "その他計算書類の作成のための基本となる重要な事項"},
    {"ID-0-2-5-1", 1, "文字", "InclusionInterestExpenseAcquisitionCost", "支払利息の取得原価への算入"},
    {"ID-0-2-5-2", 1, "－", "SignificantAccountingPoliciesOther", "その他の重要な会計方針"},
    {"ID-0-2-5-2-1", 2, "文字", "SignificantAccountingPoliciesItemName", "項目名"},
    {"ID-0-2-5-2-2", 2, "文字", "SignificantAccountingPoliciesDescription", "内容"},
    {"ID-0-2-6", 1, "文字", "ChangesAccountingPrincipleProcedure", "会計方針の変更"},
    {"ID-0-2-7", 1, "文字", "ChangesPresentation", "表示方法の変更"},
    {"ID-0-3", 1, "文字", "NoteBalanceSheet", "貸借対照表に関する注記"},
    {"ID-0-3-1", 1, "文字", "PledgedAssets", "担保に供している資産"},
    {"ID-0-3-2", 1, "文字", "AllowanceDoubtfulAccountsDeductedDirectlyAssets", "資産から直接控除した貸倒引当金"},
    {"ID-0-3-2-1", 1, "金額", "AllowanceDoubtfulAccountsDeductedDirectlyCurrentAssets", "流動資産から直接控除した貸倒引当金"},
    {"ID-0-3-2-2", 1, "金額", "AllowanceDoubtfulAccountsDeductedDirectlyLongTermInvestments", "投資その他の資産から直接控除した貸倒引当金"},
    {"ID-0-3-3", 1, "金額", "DepreciationTangibleAssets", "有形固定資産の減価償却累計額"},
    {"ID-0-3-4", 1, "金額", "AmountGuaranties", "保証債務の額"},
    {"ID-0-3-5", 1, "金額", "AmountNotesReceivableDiscounted", "受取手形割引高"},
    {"ID-0-3-6", 1, "金額", "AmountNotesReceivableEndorsed", "受取手形裏書譲渡高"},
    {"ID-0-3-7", 1, "文字", "MaterialCompensationObligationDamageLitigation", "重要な係争事件に係る損害賠償義務"},
    {"ID-0-3-8", 1, "文字", "CircumstanceDoubtfulLoan", "貸倒懸念債権等の状況"},
    {"ID-0-3-9", 1, "金額", "DishonoredNotesNotesPayable", "不渡手形・支払手形"},
    {"ID-0-3-10", 1, "文字", "MonetaryReceivablesPayablesAffiliates", "関係会社に対する金銭債権・金銭債務"},
    {"ID-0-3-10-1", 1, "－", "MonetaryReceivablesPayablesAffiliatesDetails", "関係会社に対する金銭債権・金銭債務の内訳"},
    {"ID-0-3-10-1-1", 2, "文字", "MonetaryReceivablesPayablesAffiliatesAccountName", "科目名"},
    {"ID-0-3-10-1-2", 2, "金額", "MonetaryReceivablesPayablesAffiliatesAmount", "金額"},
    {"ID-0-3-11", 1, "文字", "MonetaryReceivablesPayablesDirectors", "取締役等に対する金銭債権・金銭債務"},
    {"ID-0-3-11-1", 1, "金額", "MonetaryReceivablesDirectors", "取締役等に対する金銭債権"},
    {"ID-0-3-11-2", 1, "金額", "MonetaryPayablesDirectors", "取締役等に対する金銭債務"},
    {"ID-0-3-12", 1, "金額", "ParentCompanySecuritiesMarketableSecurities", "親会社株式"},
    {"ID-0-3-13", 1, "文字", "RecoverableInventoriesEtc", "棚卸資産の収益性の低下"},
    {"ID-0-3-14", 1, "文字", "SignificantOwnershipReservedAssets", "所有権が留保された資産"},
    {"ID-0-3-15", 1, "文字", "RevaluationLandBusiness", "事業用土地の再評価"},
    {"ID-0-3-16", 1, "文字", "RevenueReserveSpecialLaw", "特別法上の準備金"},
    {"ID-0-3-17", 1, "文字", "AdvancedDepreciation", "圧縮記帳"},
    {"ID-0-3-18", 1, "文字", "NotesReceivablesNotesPayablesMaturedAtClosingDate", "期末日満期手形"},
    {"ID-0-3-18-1", 1, "文字", "AccountingMethodNotesReceivablesNotesPayablesMaturedClosingDate", "期末日満期手形の会計処理"},
    {"ID-0-3-18-2", 1, "金額", "NotesReceivablesNotesPayablesMaturedAtClosingDateNotesReceivables", "期末日満期手形（受取手形）"},
    {"ID-0-3-18-3", 1, "金額", "NotesReceivablesNotesPayablesMaturedAtClosingDateNotesPayables", "期末日満期手形（支払手形）"},
    {"ID-0-3-19", 1, "文字", "AccountingMethodConsumptionTaxes", "消費税等の会計処理"},
    {"ID-0-3-20", 1, "－", "OthersNotesBalanceSheet", "その他の貸借対照表に関する注記"},
    {"ID-0-3-20-1", 2, "文字", "OthersNotesBalanceSheetItemName", "項目名"},
    {"ID-0-3-20-2", 2, "文字", "OthersNotesBalanceSheetDescription", "内容"},
    {"ID-0-4", 1, "文字", "NoteIncomeStatement", "損益計算書に関する注記"},
    {"ID-0-4-1", 1, "文字", "TransactionsAffiliates", "関係会社との取引高"},
    {"ID-0-4-1-1", 1, "金額", "SalesAffiliates", "関係会社への売上高"},
    {"ID-0-4-1-2", 1, "金額", "PurchaseAffiliates", "関係会社からの仕入高"},
    {"ID-0-4-1-3", 1, "金額", "OtherOperatingTransactionsAffiliates", "関係会社とのその他の営業取引高"},
    {"ID-0-4-1-4", 1, "金額", "NonoperatingTransactionsAffiliates", "関係会社との営業取引以外の取引高"},
    {"ID-0-4-2", 1, "文字", "ValuationLossDeductedClosingInventories", "期末棚卸高から控除した評価損"},
    {"ID-0-4-2-1", 1, "－", "ValuationLossDeductedClosingInventoriesDetails", "期末棚卸高から控除した評価損の内訳"},
    {"ID-0-4-2-1-1", 2, "文字", "ValuationLossDeductedClosingInventoriesItemName", "項目名"},
    {"ID-0-4-2-1-2", 2, "金額", "ValuationLossDeductedClosingInventoriesAmount", "金額"},
    {"ID-0-4-3", 1, "文字", "IncomeTaxesPastYear", "過年度法人税等"},
    {"ID-0-4-4", 1, "－", "OtherNotesIncomeStatement", "その他の損益計算書に関する注記"},
    {"ID-0-4-4-1", 2, "文字", "OtherNotesIncomeStatementItemName", "項目名"},
    {"ID-0-4-4-2", 2, "文字", "OtherNotesIncomeStatementDescription", "内容"},
    {"ID-0-5", 1, "文字", "NotesStatementChangesNetAssets", "株主資本等変動計算書に関する注記"},
    {"ID-0-5-1", 1, "文字", "MattersTypesTotalNumberSharesIssued", "発行済株式の種類及び総数に関する事項"},
    {"ID-0-5-1-1", 1, "文字", "SharesIssued", "発行済株式"},
    {"ID-0-5-1-1-1", 1, "文字", "IssuanceNewOrdinaryShares", "普通株式"},
    {"ID-0-5-1-1-1-1", 1, "株", "NumberSharesIssuanceNewOrdinaryShares-P", "普通株式（前期末株式数）"},
    {"ID-0-5-1-1-1-2", 1, "株", "NumberSharesIncreasedDuringPeriodIssuanceNewOrdinaryShares", "普通株式（当期増加株式数）"},
    {"ID-0-5-1-1-1-3", 1, "株", "NumberSharesDecreasedDuringPeriodIssuanceNewOrdinaryShares", "普通株式（当期減少株式数）"},
    {"ID-0-5-1-1-1-4", 1, "株", "NumberSharesIssuanceNewOrdinaryShares", "普通株式（当期末株式数）"},
    {"ID-0-5-1-1-1-5", 1, "文字", "RemarksIssuanceNewOrdinaryShares", "普通株式（摘要）"},
    {"ID-0-5-1-1-2", 1, "文字", "IssuanceNewPreferenceShares", "優先株式"},
    {"ID-0-5-1-1-2-1", 1, "株", "NumberSharesEndPreviousPeriodIssuanceNewPreferenceShares-P", "優先株式（前期末株式数）"},
    {"ID-0-5-1-1-2-2", 1, "株", "NumberSharesIncreasedDuringPeriodIssuanceNewPreferenceShares", "優先株式（当期増加株式数）"},
    {"ID-0-5-1-1-2-3", 1, "株", "NumberSharesDecreasedDuringPeriodIssuanceNewPreferenceShares", "優先株式（当期減少株式数）"},
    {"ID-0-5-1-1-2-4", 1, "株", "NumberSharesEndPreviousPeriodIssuanceNewPreferenceShares", "優先株式（当期末株式数）"},
    {"ID-0-5-1-1-2-5", 1, "文字", "RemarksIssuanceNewPreferenceShares", "優先株式（摘要）"},
    {"ID-0-5-1-1-3", 1, "文字", "TotalSharesIssued", "発行済株式合計"},
    {"ID-0-5-1-1-3-1", 1, "株", "NumberSharesEndPreviousPeriodTotalSharesIssued-P", "合計（前期末株式数）"},
    {"ID-0-5-1-1-3-2", 1, "株", "NumberSharesIncreasedDuringPeriodTotalSharesIssued", "合計（当期増加株式数）"},
    {"ID-0-5-1-1-3-3", 1, "株", "NumberSharesDecreasedDuringPeriodTotalSharesIssued", "合計（当期減少株式数）"},
    {"ID-0-5-1-1-3-4", 1, "株", "NumberSharesEndPreviousPeriodTotalSharesIssued", "合計（当期末株式数）"},
    {"ID-0-5-1-1-3-5", 1, "文字", "RemarksTotalSharesIssued", "合計（摘要）"},
    {"ID-0-5-2", 1, "文字", "MattersTypesTotalNumberTreasuryStock", "自己株式の種類及び株式数に関する事項"},
    {"ID-0-5-2-1", 1, "文字", "TreasuryStockTypesTotalNumber", "自己株式の種類及び総数"},
    {"ID-0-5-2-1-1", 1, "文字", "TreasuryOrdinaryShares", "自己株式（普通株式）"},
    {"ID-0-5-2-1-1-1", 1, "株", "NumberSharesTreasuryOrdinaryShares-P", "自己株式・普通株式（前期末株式数）"},
    {"ID-0-5-2-1-1-2", 1, "株", "NumberSharesIncreasedDuringPeriodTreasuryOrdinaryShares", "自己株式・普通株式（当期増加株式数）"},
    {"ID-0-5-2-1-1-3", 1, "株", "NumberSharesDecreasedDuringPeriodTreasuryOrdinaryShares", "自己株式・普通株式（当期減少株式数）"},
    {"ID-0-5-2-1-1-4", 1, "株", "NumberSharesTreasuryOrdinaryShares", "自己株式・普通株式（当期末株式数）"},
    {"ID-0-5-2-1-1-5", 1, "文字", "RemarksTreasuryOrdinaryShares", "自己株式・普通株式（摘要）"},
    {"ID-0-5-2-1-2", 1, "文字", "TotalTreasuryOrdinaryShares", "自己株式合計"},
    {"ID-0-5-2-1-2-1", 1, "株", "NumberSharesTotalTreasuryOrdinaryShares-P", "自己株式合計（前期末株式数）"},
    {"ID-0-5-2-1-2-2", 1, "株", "NumberSharesIncreasedDuringPeriodTotalTreasuryOrdinaryShares", "自己株式合計（当期増加株式数）"},
    {"ID-0-5-2-1-2-3", 1, "株", "NumberSharesDecreasedDuringPeriodTotalTreasuryOrdinaryShares", "自己株式合計（当期減少株式数）"},
    {"ID-0-5-2-1-2-4", 1, "株", "NumberSharesTotalTreasuryOrdinaryShares", "自己株式合計（当期末株式数）"},
    {"ID-0-5-2-1-2-5", 1, "文字", "RemarksTotalTreasuryOrdinaryShares", "自己株式合計（摘要）"},
    {"ID-0-5-3", 1, "文字", "MattersSubscriptionRightsSharesTreasurySubscriptionRightsShares", "新株予約権及び自己新株予約権に関する事項"},
    {"ID-0-5-3-1", 1, "－", "BreakdownSubscriptionRightsShares", "新株予約権の内訳"},
    {"ID-0-5-3-1-1", 2, "文字", "TypeStocksPurposeSubscriptionRightsShares", "新株予約権の目的となる株式の種類"},
    {"ID-0-5-3-1-2", 2, "文字", "NumberSharesPurposeSubscriptionRightsShares", "新株予約権の目的となる株式の数"},
    {"ID-0-5-3-1-2-1", 2, "株", "NumberSharesEndPreviousPeriodSubscriptionRightsShares-P", "新株予約権（前期末株式数）"},
    {"ID-0-5-3-1-2-2", 2, "株", "NumberSharesIncreasedDuringPeriodSubscriptionRightsShares", "新株予約権（当期増加株式数）"},
    {"ID-0-5-3-1-2-3", 2, "株", "NumberSharesDecreasedDuringPeriodSubscriptionRightsShares", "新株予約権（当期減少株式数）"},
    {"ID-0-5-3-1-2-4", 2, "株", "NumberSharesEndPreviousPeriodSubscriptionRightsShares", "新株予約権（当期末株式数）"},
    {"ID-0-5-3-1-3", 2, "金額", "SubscriptionRightsSharesBalanceEndCurrentPeriod", "新株予約権の当期末残高"},
    {"ID-0-5-3-1-4", 2, "文字", "RemarksSubscriptionRightsShares", "新株予約権（摘要）"},
    {"ID-0-5-3-2", 1, "文字", "MattersTreasurySubscriptionRightsShares", "自己新株予約権に関する事項"},
    {"ID-0-5-3-2-1", 1, "文字", "TypeStocksPurposeTreasurySubscriptionRightsShares", "自己新株予約権の目的となる株式の種類"},
    {"ID-0-5-3-2-2", 1, "株", "NumberSharesPurposeTreasurySubscriptionRightsShares", "自己新株予約権の目的となる株式の数"},
    {"ID-0-5-3-2-3", 1, "金額", "TreasurySubscriptionRightsSharesBalanceEndCurrentPeriod", "自己新株予約権の当期末残高"},
    {"ID-0-5-4", 1, "文字", "MattersDividends", "配当に関する事項"},
    {"ID-0-5-4-1", 1, "文字", "InCaseCashDividend", "金銭による配当"},
    {"ID-0-5-4-1-1", 1, "－", "ItemsCashDividendTypeStocks", "金銭配当の株式の種類ごとの事項"},
    {"ID-0-5-4-1-1-1", 1, "文字", "TypeStocksCashDividend", "株式の種類"},
    {"ID-0-5-4-1-1-2", 1, "文字", "ResolutionCashDividend", "決議"},
    {"ID-0-5-4-1-1-3", 1, "金額", "TotalDividendCashDividend", "配当金の総額"},
    {"ID-0-5-4-1-1-4", 1, "金額", "DividendsPerShareCashDividend", "１株当たり配当額"},
    {"ID-0-5-4-1-1-5", 1, "日付", "RecordDateCashDividend", "基準日"},
    {"ID-0-5-4-1-1-6", 1, "日付", "EffectiveDateCashDividend", "効力発生日"},
    {"ID-0-5-4-2", 1, "文字", "InCasePropertyDividend", "金銭以外による配当"},
    {"ID-0-5-4-2-1", 1, "－", "ItemsPropertyDividendTypeStocks", "現物配当の株式の種類ごとの事項"},
    {"ID-0-5-4-2-1-1", 1, "文字", "TypeStocksPropertyDividend", "株式の種類"},
    {"ID-0-5-4-2-1-2", 1, "文字", "ResolutionPropertyDividend", "決議"},
    {"ID-0-5-4-2-1-3", 1, "文字", "TypeDividendProperty", "配当財産の種類"},
    {"ID-0-5-4-2-1-4", 1, "金額", "BookValueDividendProperty", "配当財産の帳簿価額"},
    {"ID-0-5-4-2-1-5", 1, "金額", "DividendsPerSharePropertyDividend", "１株当たり配当額"},
    {"ID-0-5-4-2-1-6", 1, "日付", "RecordDatePropertyDividend", "基準日"},
    {"ID-0-5-4-2-1-7", 1, "日付", "EffectiveDatePropertyDividend", "効力発生日"},
    {"ID-0-5-4-3", 1, "文字",
     "DividendsWhichEffectiveDatesAreAfterPeriodDividendsWhichRecordDatesArePeriod",
     "基準日が当期に属する配当のうち効力発生日が翌期となるもの"},
    {"ID-0-5-4-3-2", 1, "文字", "FundsDividendAfterPeriod", "配当の原資"},
    {"ID-0-5-4-3-3", 1, "文字", "InCaseCashDividendAfterPeriod", "金銭による配当（翌期）"},
    {"ID-0-5-4-3-3-1", 1, "－", "ItemsCashDividendAfterPeriodTypeStocks", "金銭配当（翌期）の株式の種類ごとの事項"},
    {"ID-0-5-4-3-3-1-1", 1, "文字", "TypeStocksCashDividendAfterPeriod", "株式の種類"},
    {"ID-0-5-4-3-3-1-2", 1, "文字", "ResolutionCashDividendAfterPeriod", "決議"},
    {"ID-0-5-4-3-3-1-3", 1, "金額", "TotalDividendCashDividendAfterPeriod", "配当金の総額"},
    {"ID-0-5-4-3-3-1-4", 1, "金額", "DividendsPerShareCashDividendAfterPeriod", "１株当たり配当額"},
    {"ID-0-5-4-3-3-1-5", 1, "日付", "RecordDateCashDividendAfterPeriod", "基準日"},
    {"ID-0-5-4-3-3-1-6", 1, "日付", "EffectiveDateCashDividendAfterPeriod", "効力発生日"},
    {"ID-0-5-4-3-4", 1, "文字", "InCasePropertyDividendAfterPeriod", "金銭以外による配当（翌期）"},
    {"ID-0-5-4-3-4-1", 1, "－", "ItemsPropertyDividendAfterPeriodTypeStocks", "現物配当（翌期）の株式の種類ごとの事項"},
    {"ID-0-5-4-3-4-1-1", 1, "文字", "TypeStocksPropertyDividendAfterPeriod", "株式の種類"},
    {"ID-0-5-4-3-4-1-2", 1, "文字", "ResolutionPropertyDividendAfterPeriod", "決議"},
    {"ID-0-5-4-3-4-1-3", 1, "文字", "TypeDividendPropertyAfterPeriod", "配当財産の種類"},
    {"ID-0-5-4-3-4-1-4", 1, "金額", "BookValueDividendPropertyAfterPeriod", "配当財産の帳簿価額"},
    {"ID-0-5-4-3-4-1-5", 1, "金額", "DividendsPerSharePropertyDividendAfterPeriod", "１株当たり配当額"},
    {"ID-0-5-4-3-4-1-6", 1, "日付", "RecordDatePropertyDividendAfterPeriod", "基準日"},
    {"ID-0-5-4-3-4-1-7", 1, "日付", "EffectiveDatePropertyDividendAfterPeriod", "効力発生日"},
    {"ID-0-6", 1, "文字", "NotesTaxEffectAccounting", "税効果会計に関する注記"},
    {"ID-0-6-1", 1, "文字", "MajorCauseDeferredTaxAssets", "繰延税金資産の発生の主な原因"},
    {"ID-0-6-2", 1, "文字", "MajorCauseDeferredTaxLiabilities", "繰延税金負債の発生の主な原因"},
    {"ID-0-7", 1, "文字", "NotesFixedAssetsUsingFinanceLease", "リースにより使用する固定資産に関する注記"},
    {"ID-0-7-1", 1, "文字", "EquivalentValueAcquisitionValueEndPeriod", "期末取得価額相当額"},
    {"ID-0-7-2", 1, "文字", "EquivalentValueAccumulatedDepreciationEndPeriod", "期末減価償却累計額相当額"},
    {"ID-0-7-3", 1, "文字", "EquivalentValueUnexpiredLeasePaymentEndPeriod", "期末未経過リース料相当額"},
    {"ID-0-7-4", 1, "文字", "OtherSignificantMattersLeasedAssets", "リース資産に関するその他の重要な事項"},
    {"ID-0-8", 1, "文字", "NotesRelatedPartyTransactions", "関連当事者との取引に関する注記"},
    {"ID-0-8-1", 1, "－", "BreakdownRelatedPartyTransactions", "関連当事者との取引の内訳"},
    {"ID-0-8-1-1", 2, "文字", "NameRelatedParty", "関連当事者の名称"},
    {"ID-0-8-1-2", 2, "割合",
     "RatioVotingRightsOwnedCompanyTotalVotingRightsOwnedAllShareholdersRelatedParty",
     "議決権等の所有（被所有）割合（所有）"},
    {"ID-0-8-1-3", 2, "割合",
     "RatioVotingRightsOwnedRelatedPartyTotalVotingRightsOwnedAllShareholdersCompany",
     "議決権等の所有（被所有）割合（被所有）"},
    {"ID-0-8-1-4", 2, "文字", "RelationshipCompanyRelatedParty", "当社との関係"},
    {"ID-0-8-1-5", 2, "文字", "DetailsTransactions", "取引の内容"},
    {"ID-0-8-1-6", 2, "文字", "TransactionAmountTransactionType", "取引の種類別の取引金額"},
    {"ID-0-8-1-6-1", 2, "－", "ItemsTransactions", "取引の項目"},
    {"ID-0-8-1-6-1-1", 3, "文字", "TransactionType", "取引の種類"},
    {"ID-0-8-1-6-1-2", 3, "金額", "TransactionAmount", "取引金額"},
    {"ID-0-8-1-7", 2, "文字", "TransactionTermsDecisionPolicyTransactionTerms", "取引条件及び取引条件の決定方針"},
    {"ID-0-8-1-8", 2, "文字", "EndingBalancesMajorItemsReceivablesPayablesTransactions", "取引により発生した債権債務に係る主な項目別の期末残高"},
    {"ID-0-8-1-9", 2, "文字", "ChangesTransactionTerms", "取引条件の変更"},
    {"ID-0-9", 1, "文字", "NotesPerShareInformation", "１株当たり情報に関する注記"},
    {"ID-0-9-1", 1, "金額", "NetAssetsPerShare", "１株当たり純資産額"},
    {"ID-0-9-2", 1, "金額", "NetIncomeNetLossPerShare", "１株当たり当期純利益又は当期純損失"},
    {"ID-0-10", 1, "文字", "NotesMaterialSubsequentEvents", "重要な後発事象に関する注記"},
    {"ID-0-11", 1, "文字", "NotesConsolidatedDividendRestrictionsAppliedCompany", "連結配当規制適用会社に関する注記"},
    {"ID-0-12", 1, "－", "ItemsOtherNotes", "その他の注記"},
    {"ID-0-12-1", 2, "文字", "ItemNameOtherNotes", "項目名"},
    {"ID-0-12-2", 2, "文字", "ItemDescriptionOtherNotes", "内容"},
};

// Keeps the kRows order, so the root "ID-0" row comes first; WriteNotes relies on table.front()
// being the block element.
TChukihyoRendoList MakeTable() {
    TChukihyoRendoList table;
    // The row count is known up front, so the list grows without reallocating while records are
    // appended.
    table.reserve(std::size(kRows));
    for (const TableRow& row : kRows) {
        // KindFilter stays 0 on every record, so Load's template filter accepts each row whatever
        // template id it is given. Value also stays empty here and is filled only in the copies
        // that Load places in its own list.
        TChukihyoRendoRec rec;
        // One-based position in table order, taken from the count so far: the first row gets 1,
        // the second 2.
        rec.Seq = static_cast<int>(table.size()) + 1;
        rec.Id = row.id;
        const std::string_view id(rec.Id);
        // Position of the last hyphen, which separates an identifier from its own number within
        // the parent.
        const std::size_t lastHyphen = id.rfind('-');
        // The parent is everything before the last hyphen. For example, "ID-0-3-10-1-2" gives
        // "ID-0-3-10-1", and "ID-0-1" gives "ID-0". The root is special-cased to an empty parent,
        // since the same cut would give "ID", which is not a row. The empty parent makes
        // FindChukihyoRendoRec return nullptr, which ends the parent walks in Load and WriteNotes.
        rec.ParentId = rec.Id == "ID-0" ? std::string() : std::string(id.substr(0, lastHyphen));
        // Level is the hyphen count less one, so the root "ID-0" has level 0 and "ID-0-3-10-1-2",
        // with five hyphens, has level 4. It counts path steps only and can differ from Depth:
        // "ID-0-2-1-1" has level 3 but depth 1.
        rec.Level = static_cast<int>(std::count(id.begin(), id.end(), '-')) - 1;
        // Copied unchanged; nothing here checks it against the parent's depth.
        rec.Depth = row.depth;
        rec.XbrlKey = row.xbrlKey;
        rec.Caption = row.caption;
        rec.ValueType = row.valueType;
        table.push_back(std::move(rec));
    }
    return table;
}

} // namespace

// Each caller gets a reference to the same list. Load iterates it for every stored row, and
// WriteNotes takes its first record as the block element.
const TChukihyoRendoList& ChukihyoRendoTable() {
    // A function-local static is built on the first call only, and the language makes that first
    // initialisation happen once even with concurrent callers. Later calls return the finished
    // list without rebuilding it.
    static const TChukihyoRendoList table = MakeTable();
    return table;
}

// A linear scan in table order that returns the first record whose identifier equals id exactly.
// An empty or unknown id returns nullptr, which is how the root's empty ParentId stops the parent
// walks in Load and WriteNotes.
const TChukihyoRendoRec* FindChukihyoRendoRec(std::string_view id) {
    const TChukihyoRendoList& table = ChukihyoRendoTable();
    auto found = std::find_if(table.begin(), table.end(),
                              [&](const TChukihyoRendoRec& rec) { return rec.Id == id; });
    // The pointer refers into the static table, not to a copy, so it stays valid for the rest of
    // the program.
    return found == table.end() ? nullptr : &*found;
}

} // namespace zr
