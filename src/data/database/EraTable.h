#pragma once

#include "platform/Date.h"

#include <string>
#include <vector>

namespace zr {

// One Japanese era: name (平成), sign (H), first day, and the Gregorian year it starts in.
struct TGengoRec {
    std::string Name;
    std::string Sign;
    Date Start;
    int FirstYear = 0;
};

// A date in era form. Era empty (and Year the Gregorian year) for a date before every era.
struct TEraDate {
    std::string Era;
    std::string Sign;
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// The eras, newest first.
class TEraTable {
public:
    // The eras known without the system database, newest first, 令和 included.
    static std::vector<TGengoRec> BuiltIn();

    void Assign(std::vector<TGengoRec> eras) { eras_ = std::move(eras); }
    const std::vector<TGengoRec>& Eras() const { return eras_; }
    bool Empty() const { return eras_.empty(); }

    TEraDate Convert(const Date& date) const;
    // "%s %.2d/%.2d/%.2d": era name, era year, month, day.
    std::string Format(const Date& date) const;

private:
    std::vector<TGengoRec> eras_;
};

// How a date is written for a person: "yyyy年m月d日", "yyyy年m月", "yy年m月".
enum class DatePattern { YearMonthDay, YearMonth, ShortYearMonth };

// The date in the pattern, by the Western calendar, or by the eras when eras is given: then
// both month patterns give the era name with its year and the month. A date no era covers is
// written "yyyy年mm月dd日".
std::string FormatJapaneseDate(const Date& date, DatePattern pattern, const TEraTable* eras);

} // namespace zr
