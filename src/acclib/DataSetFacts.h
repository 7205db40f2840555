#pragma once

#include <string>

namespace zr {

// What the statement loaders and calculators need to know of the open data set and of the
// operator. The database module fills it when a data set is opened.
struct DataSetFacts {
    int DATATYPE = 1; // a zr::DataKind
    int CODETYPE = 1;
    int KAISINO = 1;       // month (1-12 of the fiscal year) at which entry starts
    int KimatuMonths = 11; // months from the first to the last day of the fiscal year
    int GENKA_USE = 0;
    std::string GENKA_HWORD3;
    std::string GENKA_HWORD4;
    std::string GENKA_HWORD5;
    std::string GENKA_HWORD6;

    // PLUSNAME of the total groups 5880, 5580, 5680, 5780 and 5688.
    struct {
        std::string G5880, G5580, G5680, G5780, G5688;
    } TotalNames;

    // KCODE of the fixed accounts the statements treat specially (empty when the data set has
    // none): bills receivable, discounted and endorsed bills, and the retained-earnings account
    // (for medical corporations the one that takes its place).
    std::string BillsReceivableCode;
    std::string DiscountedBillsCode;
    std::string EndorsedBillsCode;
    std::string RetainedEarningsCode;

    // Operator settings.
    int KessanTegataSousai = 0; // 1: discounted and endorsed bills offset in the statements
    int KingakuPlus = 0;        // 1: signed total names end in "金額"
};

} // namespace zr
