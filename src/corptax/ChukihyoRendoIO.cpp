#include "corptax/ChukihyoRendoIO.h"

#include "data/database/TDM.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Amount.h"
#include "platform/Date.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace zr {
namespace {

constexpr const char* kNotesSql = "SELECT FRENDO_ID,FXBRL_KEY,FROW_NO,FTYPE,FVALUE\n"
                                  "FROM KESSAN_CHUKIHYO_RENDO\n"
                                  "WHERE FRENDO_ID=:FRENDO_ID\n"
                                  "ORDER BY FROW_NO,FXBRL_KEY";

// The whole text as a number; 0 when it is not one.
double NumberOrZero(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (error == std::errc() && end == text.data() + text.size()) ? value : 0;
}

} // namespace

void TChukihyoRendoIO::Load(int templateId, int mode) {
    templateId_ = templateId;
    mode_ = mode;
    list_.clear();
    const TChukihyoRendoList& table = ChukihyoRendoTable();
    auto applies = [&](const TChukihyoRendoRec& rec) {
        return rec.KindFilter == 0 || rec.KindFilter == templateId_;
    };
    auto listed = [&](const std::string& key) {
        return std::any_of(list_.begin(), list_.end(),
                           [&](const TChukihyoRendoRec& rec) { return rec.XbrlKey == key; });
    };
    // An item inside a repeating group comes with its groups up to the one directly under the
    // block, so that it is never written without the element it belongs in.
    auto add = [&](const TChukihyoRendoRec& rec, const std::string& value) {
        std::vector<const TChukihyoRendoRec*> chain{&rec};
        while (chain.back()->Depth > 1) {
            const TChukihyoRendoRec* parent = FindChukihyoRendoRec(chain.back()->ParentId);
            if (parent == nullptr) {
                break;
            }
            chain.push_back(parent);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!listed((*it)->XbrlKey)) {
                list_.push_back(**it);
                list_.back().Value = (*it == &rec) ? value : std::string();
            }
        }
    };
    // A read that fails passes on: a notes block written from part of the notes would be
    // taken for the whole of them.
    fb::TransactionScope scope(dm_.IBTransactionDAT);
    fb::Query notes(dm_.IBTransactionDAT);
    notes.Prepare(kNotesSql);
    notes.SetInt("FRENDO_ID", templateId_);
    notes.Open();
    while (notes.Next()) {
        const std::string key = notes.FieldByName("FXBRL_KEY").AsString();
        const std::string value = notes.FieldByName("FVALUE").AsString();
        for (const TChukihyoRendoRec& rec : table) {
            // The root is the block element itself.
            if (rec.Depth > 0 && applies(rec) && rec.XbrlKey == key) {
                add(rec, value);
            }
        }
    }
    notes.Close();
    scope.Commit();
}

std::string TChukihyoRendoIO::FormatValue(const TChukihyoRendoRec& entry) {
    const std::string_view type = entry.ValueType;
    if (type == kNoteText) {
        return entry.Value;
    }
    if (type == kNoteAmount || type == kNoteShares) {
        return Amount::ParseOrZero(entry.Value).Format0();
    }
    if (type == kNoteDate) {
        const double serial = NumberOrZero(entry.Value);
        const bool inRange = std::abs(serial) < std::numeric_limits<int>::max();
        return Date::FromSerial(inRange ? static_cast<int>(serial) : 0).FormatDashed();
    }
    if (type == kNoteRatio) {
        char buffer[32];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, NumberOrZero(entry.Value));
        return std::string(buffer, result.ptr);
    }
    return {};
}

} // namespace zr
