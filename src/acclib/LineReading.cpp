/*
 * Fills TBALANCE lines from trial-balance rows for both loaders. LineForSlot grows the line and
 * Order vectors on demand. FillPeriodFigures and FillPreviousYear turn a row's movements into
 * running balances. RowReader adds one row of look-ahead, which ReadSubAccounts uses to stop at
 * the first row of another account.
 */
#include "acclib/LineReading.h"

#include <cstdio>

namespace zr {

TBALANCE& LineForSlot(std::vector<TBALANCE>& lines, std::vector<TQSORT>& order, int slot) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= lines.size()) {
        lines.resize(index + 1);
    }
    // New Order entries get the hidden key and their own index as slot; existing entries are kept
    // as they are.
    while (order.size() <= index) {
        order.push_back(TQSORT{kHiddenKey, static_cast<std::int32_t>(order.size())});
    }
    return lines[index];
}

void FillPeriodFigures(PeriodFigures& figures, std::int32_t taishaku, const TrialBalanceRow& row) {
    figures.KAISIZAN = row.KAISIZAN;
    figures.KAISIZAN2 = row.KAISIZAN;
    figures.ZOUGEN[0] = row.KAISIZAN;
    figures.RUIKEI[0] = row.KAISIZAN;
    for (int k = 1; k <= 16; ++k) {
        figures.KARI[k] = row.KAR[static_cast<std::size_t>(k - 1)];
        figures.KASI[k] = row.KAS[static_cast<std::size_t>(k - 1)];
        figures.ZOUGEN[k] = NetMovement(taishaku, figures.KARI[k], figures.KASI[k]);
        // Running balance: an opening of 100 with net movements 30 and -20 gives 130, then 110.
        figures.RUIKEI[k] = figures.RUIKEI[k - 1] + figures.ZOUGEN[k];
    }
}

void FillPreviousYear(TBALANCE& line, const TrialBalanceRow& row) {
    // Counts down so that RUIKEI[-k-1] is already set when index -k needs it; index -15 starts
    // from KISHU1.
    for (int k = 15; k >= 0; --k) {
        const Amount movement = row.ZANM[static_cast<std::size_t>(k)];
        line.ZOUGEN[-k] = movement;
        line.RUIKEI[-k] = k == 15 ? movement + row.KISHU1 : line.RUIKEI[-k - 1] + movement;
    }
}

std::string SubrecKey(const std::string& code, std::int32_t subrec) {
    char number[16];
    // Subrec 5 gives "05", so code "3110" yields "311005".
    std::snprintf(number, sizeof number, "%2.2d", subrec);
    return code + number;
}

bool RowReader::Next(TrialBalanceRow& row) {
    if (hasPending_) {
        row = std::move(pending_);
        hasPending_ = false;
        return true;
    }
    return cursor_.Next(row);
}

const TrialBalanceRow* RowReader::Peek() {
    if (!hasPending_) {
        // The returned pointer is the reader's own buffer, and the next call to Next moves its row
        // out.
        pending_ = TrialBalanceRow{};
        hasPending_ = cursor_.Next(pending_);
    }
    return hasPending_ ? &pending_ : nullptr;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

SqlCall Bind(std::string sql, const std::vector<SqlCall::Param>& values) {
    SqlCall call{std::move(sql), {}};
    for (const SqlCall::Param& value : values) {
        if (call.Sql.find(":" + value.Name) != std::string::npos) {
            call.Params.push_back(value);
        }
    }
    return call;
}

void ReadSubAccounts(RowReader& reader, TBALANCE& line) {
    const TrialBalanceRow* next = reader.Peek();
    // HOJCNT 3 with a blank-HCODE first row allows four entries. The first row of another account
    // ends the loop and stays pending for the caller.
    const bool ownPostings = next != nullptr && next->KCODE == line.KCODE && IsBlank(next->HCODE);
    const std::size_t capacity = static_cast<std::size_t>(line.HOJCNT) + (ownPostings ? 1 : 0);
    TrialBalanceRow row;
    while (line.SubAccounts.size() < capacity && (next = reader.Peek()) != nullptr &&
           next->KCODE == line.KCODE) {
        reader.Next(row);
        THOJOUTIWAKE& entry = line.SubAccounts.emplace_back();
        entry.HCODE = row.HCODE;
        entry.HNAME = row.HNAME;
        FillPeriodFigures(entry, line.TAISHAKU, row);
    }
}

} // namespace zr
