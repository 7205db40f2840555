#pragma once

#include "sample/DataSetJournal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zr::sample {

// The books a simulated business keeps: books journal lines, knows every account's balance as
// the data set presents it (tax-excluded data sets move the tax of a taxed side to the tax
// accounts, as the trial-balance procedures do), and finds the money for a payment the way the
// business does before a bank account would go negative. Lines are handed on month by month in
// date order.
class Ledger {
public:
    Ledger(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
           const std::function<void(const JournalLine&)>& sink);

    bool Has(const char* name) const { return FindAccountOrNull(chart_, name) != nullptr; }
    const ChartAccount& Account(const char* name) const { return FindAccount(chart_, name); }

    // A fiscal-year opening balance in the account's own direction, of one facility when
    // facility is given.
    void Open(const char* name, std::int64_t yen, const char* facility = "");
    // Opens name (credit-natured) with what closes the opening balance sheet (of the facility).
    void OpenBalancing(const char* name, const char* facility = "");
    // The openings given so far by account code, and by facility and account code.
    const std::map<std::string, std::int64_t>& Openings() const { return openings_; }
    const std::map<std::string, std::map<std::string, std::int64_t>>& FacilityOpenings() const {
        return facilityOpenings_;
    }

    // Books one line dated day of month (0..11) in that month's period; nothing when either
    // account is missing from the chart or the amount is not positive.
    void Book(int month, int day, const char* kari, const char* kasi, std::int64_t yen,
              const std::string& tekiyou, const char* facility = "");
    // Books a closing line of quarter (0..3) in its adjustment period, on the quarter's last day.
    void Close(int quarter, const char* kari, const char* kasi, std::int64_t yen,
               const std::string& tekiyou, const char* facility = "");
    // Books a payment out of a bank or cash account, first finding the money (see Fund).
    void Pay(int month, int day, const char* kari, const char* bank, std::int64_t yen,
             const std::string& tekiyou, const char* facility = "");
    // Makes sure account holds at least yen: cash is drawn from the ordinary deposit, a deposit
    // is topped up from the other deposit when that has room, else from the lender.
    void Fund(int month, int day, const char* account, std::int64_t yen, const char* facility = "");
    // Where missing money comes from: a borrowing (or the owner's money), in whole units.
    void SetLender(const char* account, std::int64_t unit, const char* tekiyou) {
        lender_ = account;
        lendingUnit_ = unit;
        lendingText_ = tekiyou;
    }

    // Hands on the lines booked since the last flush, in period and date order.
    void Flush();

    // The balance in the account's own direction; 0 for an account the chart lacks.
    std::int64_t Balance(const char* name) const;
    // Income before income taxes so far, as the data set presents it.
    std::int64_t PreTaxIncome() const;
    // Consumption tax on the sales side and on the purchase side booked so far.
    std::int64_t SalesTax() const { return salesTax_; }
    std::int64_t PurchaseTax() const { return purchaseTax_; }

    int Count() const { return count_; }

private:
    void Post(const JournalLine& line);
    std::size_t Index(const ChartAccount& account) const {
        return static_cast<std::size_t>(&account - chart_.data());
    }

    const DataSetProfile& profile_;
    const std::vector<ChartAccount>& chart_;
    const std::function<void(const JournalLine&)>& sink_;
    Date start_;
    const ChartAccount* salesTaxAccount_;
    const ChartAccount* purchaseTaxAccount_;
    std::vector<std::int64_t> debitMinusCredit_;
    std::map<std::string, std::int64_t> openings_;
    std::map<std::string, std::map<std::string, std::int64_t>> facilityOpenings_;
    std::vector<JournalLine> pending_;
    std::int64_t salesTax_ = 0;
    std::int64_t purchaseTax_ = 0;
    const char* lender_ = "短期借入金";
    std::int64_t lendingUnit_ = 10000000;
    const char* lendingText_ = "短期借入";
    int count_ = 0;
};

// A journal line as the data set presents it. Books kept tax-excluded move the tax of the taxed
// side to its tax account (仮受消費税 for sales codes, 仮払消費税 for purchase codes), as the
// trial-balance procedures do; the others keep it in the line.
struct PresentedLine {
    std::int64_t kari = 0; // what reaches the debit account
    std::int64_t kasi = 0; // what reaches the credit account
    std::int64_t tax = 0;  // the line's tax as debit minus credit, 0 when it carries none
    bool salesTax = false; // the tax is on a sales code
    bool taxMoved = false; // the tax reaches its tax account instead of the line's account
};
PresentedLine Present(const JournalLine& line, bool taxExcluded);

// Splits total into pieces parts of unit yen that vary around their mean and add up exactly.
std::vector<std::int64_t> Split(std::int64_t total, int pieces, DataSetRandom& random,
                                std::int64_t unit = 10);

// yen rounded to a whole number of units.
inline std::int64_t RoundTo(std::int64_t yen, std::int64_t unit) {
    return (yen + unit / 2) / unit * unit;
}

// yen scaled by a percentage given in hundredths (1234 = 12.34 %).
inline std::int64_t Percent(std::int64_t yen, std::int64_t hundredths) {
    return yen * hundredths / 10000;
}

} // namespace zr::sample
