#pragma once

#include "platform/Amount.h"
#include "platform/Date.h"

#include <string>
#include <utility>
#include <vector>

namespace zr {

// What a tax code of a journal side stands for. Labels are 24 CP932 bytes, filled with blanks.
struct TaxClass {
    std::string ClassWord;
    std::string Label;
    int Side = 0;          // 3 credit side, 1 debit side, 0 none
    int TaxKind = 0;       // 1 tax on sales, 2 tax on purchases, 0 none
    int BusinessClass = 0; // 1 general, 2 a simplified-taxation class, 9 unknown code
    bool Known = false;
};

TaxClass GetTaxClass(int code);

// Codes of the reverse-charge purchases (551-553 and 581-583).
bool IsReverseChargeCode(int code);

// One rate of the rate tables, newest first.
struct TZeiRituRec {
    std::string Label;
    Amount Rate;
    int RateKind = 0;
    int Order = 0;
    std::string StartDate; // "yyyy/mm/dd"
    int MAJOR = 0;
    int MINOR1 = 0;
};

struct AccVersionNumber {
    int MAJOR = 0;
    int MINOR1 = 0;
    int MINOR2 = 0;
};

// The data set's consumption-tax settings and the accounts the checks look at.
struct TaxSettings {
    int TAXU_HASUU = 0; // rounding of tax on sales
    int TAXH_HASUU = 0; // rounding of tax on purchases
    int TAXKANNI = 0;   // 0 general taxation, 1 simplified
    int TAXJIGYOU = 0;  // business class of the simplified taxation, 1-6
    AccVersionNumber AccVersion;
    std::string KaribaraiAccount; // KCODE of "仮払消費税"
    std::string KariukeAccount;   // KCODE of "仮受消費税"
    std::string ShokuchiAccount;  // KCODE of "諸口"
};

// The outcome of a check: a message to show (empty when there is nothing to say) and whether
// the code is accepted.
struct TaxCheck {
    std::string Message;
    bool Accepted = true;
};

struct TaxSide {
    std::string AccountCode;
    int TaxCode = 0;
    int TaxKind = 0; // filled from the code's class
    int Side = 0;    // filled from the code's class
    Amount Net;
    Amount Tax;
    Amount Rate;
};

// A journal line as the tax computation sees it.
struct JournalTaxLine {
    Date TransactionDate;
    Amount EnteredAmount;
    Amount Tax;           // entered tax; the line's computed tax afterwards
    bool AutoTax = false; // compute from the rate instead of taking the entered tax
    int EntryMode = 0;    // 0 amount includes the tax, 1 excludes it, 2 no tax
    int RateKind = 0;
    TaxSide Debit;
    TaxSide Credit;
};

class ConsumptionTax {
public:
    explicit ConsumptionTax(TaxSettings settings) : settings_(std::move(settings)) {}

    // The rate table of the data set's version: with the 8 % rate from version 6.1 on.
    const std::vector<TZeiRituRec>& RateTable() const;

    // Adjusts a code to the data set's taxation method.
    void NormalizeTaxCode(int& code) const;

    TaxCheck CheckTaxCode(const std::string& accountCode, int taxCode) const;
    // On a tax account the counter code must be 810 or 910; anything else becomes 810.
    TaxCheck CheckCounterTaxCode(const std::string& accountCode, int& counterTaxCode) const;
    // On the sundry account the code must be 810 or 910; anything else becomes 810.
    TaxCheck CheckSundryTaxCode(const std::string& accountCode, int& taxCode) const;
    TaxCheck CheckReverseCharge(int code, int rateKind, Date date) const;

    Amount DefaultTaxRate(int rateKind, Date date) const;
    int ValidRateKind(int rateKind, Date date) const;

    // Fills both sides' net, tax and rate and the line's tax. On failure shows the error
    // message and returns false; the sides keep what was filled.
    bool ComputeLineTax(JournalTaxLine& line) const;

private:
    bool KnowsEightPercent() const;
    void ComputeSide(const JournalTaxLine& line, TaxSide& side) const;

    TaxSettings settings_;
};

} // namespace zr
