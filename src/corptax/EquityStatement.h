#pragma once

#include "acclib/Balance.h"
#include "export/XmlSaveDoc.h"
#include "platform/Amount.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zr {

class TDM;
class StatementLayout;

// One change reason's total on an equity item.
struct THojinZeiHendouJiyuuItemValue {
    std::string SourceName; // the data set's reason text
    std::string ReasonName; // the target reason
    zr::Amount Amount;
};

// One equity item of the statement.
struct THojinZeiKabunusiSisanItemValue {
    bool HasData = false;   // one of the three balances is not zero when written
    std::string KamokuName; // the last account mapped here
    std::string ItemName;   // the equity item
    Amount BalanceEndPreviousPeriod;
    Amount TotalChanges;
    std::vector<THojinZeiHendouJiyuuItemValue> Changes;
    Amount BalanceEndCurrentPeriod;
};

struct TEquityStatement {
    // The creation flag read from the work copy: the builder's equity flag afterwards.
    int SakuseiKubun = 1;
    std::vector<THojinZeiKabunusiSisanItemValue> Items;
};

// Status of MakeEquityStatement.
inline constexpr int kEquityBuilt = 1;       // built and checked, or not wanted
inline constexpr int kEquityLoadFailed = 5;  // its accounts or reasons could not be read; shown
inline constexpr int kEquityCheckFailed = 9; // a pair the filing application refuses; shown

// Computes the statement from the computed statement lines (visited in order) and the change
// records of the open data set, with the assignments of the work copy, then checks every
// item/reason pair. The warning of a failed check is shown through Ui(). Accounts or reasons
// that cannot be read (the error shown) give kEquityLoadFailed; database errors while
// collecting changes pass on. lines, order and layout are those of the computation, computed
// for the periods firstPeriod to lastPeriod (1 to 16).
// The change records hold the year's totals: an account's records are taken when its postings
// all lie in the computed periods and left out when none do. An account with records whose
// postings lie both inside and outside the periods stops the export with EDataExportError
// (code 6, information), since its column could not reconcile.
int MakeEquityStatement(TDM& dm, const std::filesystem::path& workCopy,
                        const StatementLayout& layout, const std::vector<TBALANCE>& lines,
                        const std::vector<TQSORT>& order, int firstPeriod, int lastPeriod,
                        TEquityStatement& statement);

// Writes StatementChangesNetAssets under dataNode.
void WriteEquityStatement(TXmlSaveDoc& doc, XmlNode dataNode, const TEquityStatement& statement);

} // namespace zr
