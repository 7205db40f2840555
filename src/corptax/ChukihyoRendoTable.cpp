#include "corptax/ChukihyoRendoIO.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace zr {
namespace {

struct TableRow {
    const char* id;
    int depth;
    const char* valueType;
    const char* xbrlKey;
};

// The note items of the filing application. The level and the parent follow from the
// identifier: "ID-0" is the root, a child appends "-" and its number to its parent's identifier.
constexpr TableRow kRows[] = {
    {"ID-0", 0, "－", "ListNotesNonConsolidated"},
    {"ID-0-1", 1, "文字", "NotesGoingConcernAssumption"},
    {"ID-0-2", 1, "文字", "NotesSignificantAccountingPolicy"},
    {"ID-0-2-1", 1, "文字", "ValuationBasisValuationMethodAssets"},
    {"ID-0-2-1-1", 1, "文字", "ValuationBasisValuationMethodMarketableSecurities"},
    {"ID-0-2-1-2", 1, "文字", "ValuationBasisValuationMethodInventories"},
    {"ID-0-2-2", 1, "文字", "DepreciationMethodFixedAssets"},
    {"ID-0-2-3", 1, "文字", "RecordingBasisReserves"},
    {"ID-0-2-4", 1, "文字", "RecordingBasisRevenueExpense"},
    {"ID-0-2-5", 1, "文字", "OtherSignificantMattersFundamentalsPreparingFinancialStatements"},
    {"ID-0-2-5-1", 1, "文字", "InclusionInterestExpenseAcquisitionCost"},
    {"ID-0-2-5-2", 1, "－", "SignificantAccountingPoliciesOther"},
    {"ID-0-2-5-2-1", 2, "文字", "SignificantAccountingPoliciesItemName"},
    {"ID-0-2-5-2-2", 2, "文字", "SignificantAccountingPoliciesDescription"},
    {"ID-0-2-6", 1, "文字", "ChangesAccountingPrincipleProcedure"},
    {"ID-0-2-7", 1, "文字", "ChangesPresentation"},
    {"ID-0-3", 1, "文字", "NoteBalanceSheet"},
    {"ID-0-3-1", 1, "文字", "PledgedAssets"},
    {"ID-0-3-2", 1, "文字", "AllowanceDoubtfulAccountsDeductedDirectlyAssets"},
    {"ID-0-3-2-1", 1, "金額", "AllowanceDoubtfulAccountsDeductedDirectlyCurrentAssets"},
    {"ID-0-3-2-2", 1, "金額", "AllowanceDoubtfulAccountsDeductedDirectlyLongTermInvestments"},
    {"ID-0-3-3", 1, "金額", "DepreciationTangibleAssets"},
    {"ID-0-3-4", 1, "金額", "AmountGuaranties"},
    {"ID-0-3-5", 1, "金額", "AmountNotesReceivableDiscounted"},
    {"ID-0-3-6", 1, "金額", "AmountNotesReceivableEndorsed"},
    {"ID-0-3-7", 1, "文字", "MaterialCompensationObligationDamageLitigation"},
    {"ID-0-3-8", 1, "文字", "CircumstanceDoubtfulLoan"},
    {"ID-0-3-9", 1, "金額", "DishonoredNotesNotesPayable"},
    {"ID-0-3-10", 1, "文字", "MonetaryReceivablesPayablesAffiliates"},
    {"ID-0-3-10-1", 1, "－", "MonetaryReceivablesPayablesAffiliatesDetails"},
    {"ID-0-3-10-1-1", 2, "文字", "MonetaryReceivablesPayablesAffiliatesAccountName"},
    {"ID-0-3-10-1-2", 2, "金額", "MonetaryReceivablesPayablesAffiliatesAmount"},
    {"ID-0-3-11", 1, "文字", "MonetaryReceivablesPayablesDirectors"},
    {"ID-0-3-11-1", 1, "金額", "MonetaryReceivablesDirectors"},
    {"ID-0-3-11-2", 1, "金額", "MonetaryPayablesDirectors"},
    {"ID-0-3-12", 1, "金額", "ParentCompanySecuritiesMarketableSecurities"},
    {"ID-0-3-13", 1, "文字", "RecoverableInventoriesEtc"},
    {"ID-0-3-14", 1, "文字", "SignificantOwnershipReservedAssets"},
    {"ID-0-3-15", 1, "文字", "RevaluationLandBusiness"},
    {"ID-0-3-16", 1, "文字", "RevenueReserveSpecialLaw"},
    {"ID-0-3-17", 1, "文字", "AdvancedDepreciation"},
    {"ID-0-3-18", 1, "文字", "NotesReceivablesNotesPayablesMaturedAtClosingDate"},
    {"ID-0-3-18-1", 1, "文字", "AccountingMethodNotesReceivablesNotesPayablesMaturedClosingDate"},
    {"ID-0-3-18-2", 1, "金額", "NotesReceivablesNotesPayablesMaturedAtClosingDateNotesReceivables"},
    {"ID-0-3-18-3", 1, "金額", "NotesReceivablesNotesPayablesMaturedAtClosingDateNotesPayables"},
    {"ID-0-3-19", 1, "文字", "AccountingMethodConsumptionTaxes"},
    {"ID-0-3-20", 1, "－", "OthersNotesBalanceSheet"},
    {"ID-0-3-20-1", 2, "文字", "OthersNotesBalanceSheetItemName"},
    {"ID-0-3-20-2", 2, "文字", "OthersNotesBalanceSheetDescription"},
    {"ID-0-4", 1, "文字", "NoteIncomeStatement"},
    {"ID-0-4-1", 1, "文字", "TransactionsAffiliates"},
    {"ID-0-4-1-1", 1, "金額", "SalesAffiliates"},
    {"ID-0-4-1-2", 1, "金額", "PurchaseAffiliates"},
    {"ID-0-4-1-3", 1, "金額", "OtherOperatingTransactionsAffiliates"},
    {"ID-0-4-1-4", 1, "金額", "NonoperatingTransactionsAffiliates"},
    {"ID-0-4-2", 1, "文字", "ValuationLossDeductedClosingInventories"},
    {"ID-0-4-2-1", 1, "－", "ValuationLossDeductedClosingInventoriesDetails"},
    {"ID-0-4-2-1-1", 2, "文字", "ValuationLossDeductedClosingInventoriesItemName"},
    {"ID-0-4-2-1-2", 2, "金額", "ValuationLossDeductedClosingInventoriesAmount"},
    {"ID-0-4-3", 1, "文字", "IncomeTaxesPastYear"},
    {"ID-0-4-4", 1, "－", "OtherNotesIncomeStatement"},
    {"ID-0-4-4-1", 2, "文字", "OtherNotesIncomeStatementItemName"},
    {"ID-0-4-4-2", 2, "文字", "OtherNotesIncomeStatementDescription"},
    {"ID-0-5", 1, "文字", "NotesStatementChangesNetAssets"},
    {"ID-0-5-1", 1, "文字", "MattersTypesTotalNumberSharesIssued"},
    {"ID-0-5-1-1", 1, "文字", "SharesIssued"},
    {"ID-0-5-1-1-1", 1, "文字", "IssuanceNewOrdinaryShares"},
    {"ID-0-5-1-1-1-1", 1, "株", "NumberSharesIssuanceNewOrdinaryShares-P"},
    {"ID-0-5-1-1-1-2", 1, "株", "NumberSharesIncreasedDuringPeriodIssuanceNewOrdinaryShares"},
    {"ID-0-5-1-1-1-3", 1, "株", "NumberSharesDecreasedDuringPeriodIssuanceNewOrdinaryShares"},
    {"ID-0-5-1-1-1-4", 1, "株", "NumberSharesIssuanceNewOrdinaryShares"},
    {"ID-0-5-1-1-1-5", 1, "文字", "RemarksIssuanceNewOrdinaryShares"},
    {"ID-0-5-1-1-2", 1, "文字", "IssuanceNewPreferenceShares"},
    {"ID-0-5-1-1-2-1", 1, "株", "NumberSharesEndPreviousPeriodIssuanceNewPreferenceShares-P"},
    {"ID-0-5-1-1-2-2", 1, "株", "NumberSharesIncreasedDuringPeriodIssuanceNewPreferenceShares"},
    {"ID-0-5-1-1-2-3", 1, "株", "NumberSharesDecreasedDuringPeriodIssuanceNewPreferenceShares"},
    {"ID-0-5-1-1-2-4", 1, "株", "NumberSharesEndPreviousPeriodIssuanceNewPreferenceShares"},
    {"ID-0-5-1-1-2-5", 1, "文字", "RemarksIssuanceNewPreferenceShares"},
    {"ID-0-5-1-1-3", 1, "文字", "TotalSharesIssued"},
    {"ID-0-5-1-1-3-1", 1, "株", "NumberSharesEndPreviousPeriodTotalSharesIssued-P"},
    {"ID-0-5-1-1-3-2", 1, "株", "NumberSharesIncreasedDuringPeriodTotalSharesIssued"},
    {"ID-0-5-1-1-3-3", 1, "株", "NumberSharesDecreasedDuringPeriodTotalSharesIssued"},
    {"ID-0-5-1-1-3-4", 1, "株", "NumberSharesEndPreviousPeriodTotalSharesIssued"},
    {"ID-0-5-1-1-3-5", 1, "文字", "RemarksTotalSharesIssued"},
    {"ID-0-5-2", 1, "文字", "MattersTypesTotalNumberTreasuryStock"},
    {"ID-0-5-2-1", 1, "文字", "TreasuryStockTypesTotalNumber"},
    {"ID-0-5-2-1-1", 1, "文字", "TreasuryOrdinaryShares"},
    {"ID-0-5-2-1-1-1", 1, "株", "NumberSharesTreasuryOrdinaryShares-P"},
    {"ID-0-5-2-1-1-2", 1, "株", "NumberSharesIncreasedDuringPeriodTreasuryOrdinaryShares"},
    {"ID-0-5-2-1-1-3", 1, "株", "NumberSharesDecreasedDuringPeriodTreasuryOrdinaryShares"},
    {"ID-0-5-2-1-1-4", 1, "株", "NumberSharesTreasuryOrdinaryShares"},
    {"ID-0-5-2-1-1-5", 1, "文字", "RemarksTreasuryOrdinaryShares"},
    {"ID-0-5-2-1-2", 1, "文字", "TotalTreasuryOrdinaryShares"},
    {"ID-0-5-2-1-2-1", 1, "株", "NumberSharesTotalTreasuryOrdinaryShares-P"},
    {"ID-0-5-2-1-2-2", 1, "株", "NumberSharesIncreasedDuringPeriodTotalTreasuryOrdinaryShares"},
    {"ID-0-5-2-1-2-3", 1, "株", "NumberSharesDecreasedDuringPeriodTotalTreasuryOrdinaryShares"},
    {"ID-0-5-2-1-2-4", 1, "株", "NumberSharesTotalTreasuryOrdinaryShares"},
    {"ID-0-5-2-1-2-5", 1, "文字", "RemarksTotalTreasuryOrdinaryShares"},
    {"ID-0-5-3", 1, "文字", "MattersSubscriptionRightsSharesTreasurySubscriptionRightsShares"},
    {"ID-0-5-3-1", 1, "－", "BreakdownSubscriptionRightsShares"},
    {"ID-0-5-3-1-1", 2, "文字", "TypeStocksPurposeSubscriptionRightsShares"},
    {"ID-0-5-3-1-2", 2, "文字", "NumberSharesPurposeSubscriptionRightsShares"},
    {"ID-0-5-3-1-2-1", 2, "株", "NumberSharesEndPreviousPeriodSubscriptionRightsShares-P"},
    {"ID-0-5-3-1-2-2", 2, "株", "NumberSharesIncreasedDuringPeriodSubscriptionRightsShares"},
    {"ID-0-5-3-1-2-3", 2, "株", "NumberSharesDecreasedDuringPeriodSubscriptionRightsShares"},
    {"ID-0-5-3-1-2-4", 2, "株", "NumberSharesEndPreviousPeriodSubscriptionRightsShares"},
    {"ID-0-5-3-1-3", 2, "金額", "SubscriptionRightsSharesBalanceEndCurrentPeriod"},
    {"ID-0-5-3-1-4", 2, "文字", "RemarksSubscriptionRightsShares"},
    {"ID-0-5-3-2", 1, "文字", "MattersTreasurySubscriptionRightsShares"},
    {"ID-0-5-3-2-1", 1, "文字", "TypeStocksPurposeTreasurySubscriptionRightsShares"},
    {"ID-0-5-3-2-2", 1, "株", "NumberSharesPurposeTreasurySubscriptionRightsShares"},
    {"ID-0-5-3-2-3", 1, "金額", "TreasurySubscriptionRightsSharesBalanceEndCurrentPeriod"},
    {"ID-0-5-4", 1, "文字", "MattersDividends"},
    {"ID-0-5-4-1", 1, "文字", "InCaseCashDividend"},
    {"ID-0-5-4-1-1", 1, "－", "ItemsCashDividendTypeStocks"},
    {"ID-0-5-4-1-1-1", 1, "文字", "TypeStocksCashDividend"},
    {"ID-0-5-4-1-1-2", 1, "文字", "ResolutionCashDividend"},
    {"ID-0-5-4-1-1-3", 1, "金額", "TotalDividendCashDividend"},
    {"ID-0-5-4-1-1-4", 1, "金額", "DividendsPerShareCashDividend"},
    {"ID-0-5-4-1-1-5", 1, "日付", "RecordDateCashDividend"},
    {"ID-0-5-4-1-1-6", 1, "日付", "EffectiveDateCashDividend"},
    {"ID-0-5-4-2", 1, "文字", "InCasePropertyDividend"},
    {"ID-0-5-4-2-1", 1, "－", "ItemsPropertyDividendTypeStocks"},
    {"ID-0-5-4-2-1-1", 1, "文字", "TypeStocksPropertyDividend"},
    {"ID-0-5-4-2-1-2", 1, "文字", "ResolutionPropertyDividend"},
    {"ID-0-5-4-2-1-3", 1, "文字", "TypeDividendProperty"},
    {"ID-0-5-4-2-1-4", 1, "金額", "BookValueDividendProperty"},
    {"ID-0-5-4-2-1-5", 1, "金額", "DividendsPerSharePropertyDividend"},
    {"ID-0-5-4-2-1-6", 1, "日付", "RecordDatePropertyDividend"},
    {"ID-0-5-4-2-1-7", 1, "日付", "EffectiveDatePropertyDividend"},
    {"ID-0-5-4-3", 1, "文字",
     "DividendsWhichEffectiveDatesAreAfterPeriodDividendsWhichRecordDatesArePeriod"},
    {"ID-0-5-4-3-2", 1, "文字", "FundsDividendAfterPeriod"},
    {"ID-0-5-4-3-3", 1, "文字", "InCaseCashDividendAfterPeriod"},
    {"ID-0-5-4-3-3-1", 1, "－", "ItemsCashDividendAfterPeriodTypeStocks"},
    {"ID-0-5-4-3-3-1-1", 1, "文字", "TypeStocksCashDividendAfterPeriod"},
    {"ID-0-5-4-3-3-1-2", 1, "文字", "ResolutionCashDividendAfterPeriod"},
    {"ID-0-5-4-3-3-1-3", 1, "金額", "TotalDividendCashDividendAfterPeriod"},
    {"ID-0-5-4-3-3-1-4", 1, "金額", "DividendsPerShareCashDividendAfterPeriod"},
    {"ID-0-5-4-3-3-1-5", 1, "日付", "RecordDateCashDividendAfterPeriod"},
    {"ID-0-5-4-3-3-1-6", 1, "日付", "EffectiveDateCashDividendAfterPeriod"},
    {"ID-0-5-4-3-4", 1, "文字", "InCasePropertyDividendAfterPeriod"},
    {"ID-0-5-4-3-4-1", 1, "－", "ItemsPropertyDividendAfterPeriodTypeStocks"},
    {"ID-0-5-4-3-4-1-1", 1, "文字", "TypeStocksPropertyDividendAfterPeriod"},
    {"ID-0-5-4-3-4-1-2", 1, "文字", "ResolutionPropertyDividendAfterPeriod"},
    {"ID-0-5-4-3-4-1-3", 1, "文字", "TypeDividendPropertyAfterPeriod"},
    {"ID-0-5-4-3-4-1-4", 1, "金額", "BookValueDividendPropertyAfterPeriod"},
    {"ID-0-5-4-3-4-1-5", 1, "金額", "DividendsPerSharePropertyDividendAfterPeriod"},
    {"ID-0-5-4-3-4-1-6", 1, "日付", "RecordDatePropertyDividendAfterPeriod"},
    {"ID-0-5-4-3-4-1-7", 1, "日付", "EffectiveDatePropertyDividendAfterPeriod"},
    {"ID-0-6", 1, "文字", "NotesTaxEffectAccounting"},
    {"ID-0-6-1", 1, "文字", "MajorCauseDeferredTaxAssets"},
    {"ID-0-6-2", 1, "文字", "MajorCauseDeferredTaxLiabilities"},
    {"ID-0-7", 1, "文字", "NotesFixedAssetsUsingFinanceLease"},
    {"ID-0-7-1", 1, "文字", "EquivalentValueAcquisitionValueEndPeriod"},
    {"ID-0-7-2", 1, "文字", "EquivalentValueAccumulatedDepreciationEndPeriod"},
    {"ID-0-7-3", 1, "文字", "EquivalentValueUnexpiredLeasePaymentEndPeriod"},
    {"ID-0-7-4", 1, "文字", "OtherSignificantMattersLeasedAssets"},
    {"ID-0-8", 1, "文字", "NotesRelatedPartyTransactions"},
    {"ID-0-8-1", 1, "－", "BreakdownRelatedPartyTransactions"},
    {"ID-0-8-1-1", 2, "文字", "NameRelatedParty"},
    {"ID-0-8-1-2", 2, "割合",
     "RatioVotingRightsOwnedCompanyTotalVotingRightsOwnedAllShareholdersRelatedParty"},
    {"ID-0-8-1-3", 2, "割合",
     "RatioVotingRightsOwnedRelatedPartyTotalVotingRightsOwnedAllShareholdersCompany"},
    {"ID-0-8-1-4", 2, "文字", "RelationshipCompanyRelatedParty"},
    {"ID-0-8-1-5", 2, "文字", "DetailsTransactions"},
    {"ID-0-8-1-6", 2, "文字", "TransactionAmountTransactionType"},
    {"ID-0-8-1-6-1", 2, "－", "ItemsTransactions"},
    {"ID-0-8-1-6-1-1", 3, "文字", "TransactionType"},
    {"ID-0-8-1-6-1-2", 3, "金額", "TransactionAmount"},
    {"ID-0-8-1-7", 2, "文字", "TransactionTermsDecisionPolicyTransactionTerms"},
    {"ID-0-8-1-8", 2, "文字", "EndingBalancesMajorItemsReceivablesPayablesTransactions"},
    {"ID-0-8-1-9", 2, "文字", "ChangesTransactionTerms"},
    {"ID-0-9", 1, "文字", "NotesPerShareInformation"},
    {"ID-0-9-1", 1, "金額", "NetAssetsPerShare"},
    {"ID-0-9-2", 1, "金額", "NetIncomeNetLossPerShare"},
    {"ID-0-10", 1, "文字", "NotesMaterialSubsequentEvents"},
    {"ID-0-11", 1, "文字", "NotesConsolidatedDividendRestrictionsAppliedCompany"},
    {"ID-0-12", 1, "－", "ItemsOtherNotes"},
    {"ID-0-12-1", 2, "文字", "ItemNameOtherNotes"},
    {"ID-0-12-2", 2, "文字", "ItemDescriptionOtherNotes"},
};

TChukihyoRendoList MakeTable() {
    TChukihyoRendoList table;
    table.reserve(std::size(kRows));
    for (const TableRow& row : kRows) {
        TChukihyoRendoRec rec;
        rec.Seq = static_cast<int>(table.size()) + 1;
        rec.Id = row.id;
        const std::string_view id(rec.Id);
        const std::size_t lastHyphen = id.rfind('-');
        rec.ParentId = rec.Id == "ID-0" ? std::string() : std::string(id.substr(0, lastHyphen));
        rec.Level = static_cast<int>(std::count(id.begin(), id.end(), '-')) - 1;
        rec.Depth = row.depth;
        rec.XbrlKey = row.xbrlKey;
        rec.ValueType = row.valueType;
        table.push_back(std::move(rec));
    }
    return table;
}

} // namespace

const TChukihyoRendoList& ChukihyoRendoTable() {
    static const TChukihyoRendoList table = MakeTable();
    return table;
}

const TChukihyoRendoRec* FindChukihyoRendoRec(std::string_view id) {
    const TChukihyoRendoList& table = ChukihyoRendoTable();
    auto found = std::find_if(table.begin(), table.end(),
                              [&](const TChukihyoRendoRec& rec) { return rec.Id == id; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace zr
