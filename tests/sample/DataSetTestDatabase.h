#pragma once

#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "sample/DataSetGenerator.h"
#include "support/TestFolder.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zr::sample::test {

inline DataSetProfile ProfileByCode(const std::string& code) {
    for (const DataSetProfile& profile : SampleDataSets()) {
        if (profile.code == code) {
            return profile;
        }
    }
    throw std::out_of_range(code);
}

using PeriodMap = std::map<std::pair<std::string, int>, Amount>;

// The sum of an account and period, removed from the map (0 when there is none), so that what
// is left at the end was never asked for.
inline Amount Take(PeriodMap& sums, const std::string& kcode, int period) {
    auto it = sums.find({kcode, period});
    if (it == sums.end()) {
        return Amount();
    }
    const Amount value = it->second;
    sums.erase(it);
    return value;
}

// One row of a trial-balance procedure, indexed like the procedure's columns.
struct TrialRow {
    std::string kcode;
    std::string kname;
    std::string bspl;
    int taishaku = 0;
    Amount kaisizan;
    Amount kishu0;
    Amount kishu1;
    std::array<Amount, 17> kar{}; // 1..16
    std::array<Amount, 17> kas{};
    std::array<Amount, 16> zanm{}; // 0..15
    std::array<Amount, 15> zanp{}; // 1..14

    bool DebitNature() const { return taishaku == 1 || taishaku == 4; }
    Amount Signed(Amount own) const { return DebitNature() ? own : -own; }
};

// A freshly generated data set of the demo installation in the test's own folder, attached in
// embedded mode with a snapshot transaction as the statement loader uses.
class DataSetTestDatabase {
public:
    DataSetTestDatabase(const zr::test::TestFolder& folder, const std::string& code,
                        std::uint32_t seed = 7, int journalLines = 300,
                        const std::string& fileName = "")
        : DataSetTestDatabase(folder, ProfileByCode(code), seed, journalLines, fileName) {}

    // Any profile: the shared ones, the office's clients.
    DataSetTestDatabase(const zr::test::TestFolder& folder, const DataSetProfile& profile,
                        std::uint32_t seed = 7, int journalLines = 300,
                        const std::string& fileName = "")
        : file_(folder.Path() / (fileName.empty() ? profile.code + ".fdb" : fileName)) {
        CreateDataSetDatabase(file_, profile, seed, journalLines);
        connection_.Attach(file_.string(), "SYSDBA", "");
        transaction_.Start();
    }

    fb::Transaction& Transaction() { return transaction_; }

    std::string Single(const std::string& sql) {
        fb::Query query(transaction_);
        query.Prepare(sql);
        query.Open();
        return query.Next() ? query.Fields(0).AsString() : std::string();
    }

    // Every row of the query, its columns joined with "|".
    std::vector<std::string> Rows(const std::string& sql) {
        fb::Query query(transaction_);
        query.Prepare(sql);
        query.Open();
        std::vector<std::string> rows;
        while (query.Next()) {
            std::string row;
            for (unsigned i = 0; i < query.FieldCount(); ++i) {
                row += query.Fields(i).AsString() + "|";
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::map<std::string, TrialRow> Trial(const std::string& sql) {
        fb::Query query(transaction_);
        query.Prepare(sql);
        query.Open();
        std::map<std::string, TrialRow> rows;
        while (query.Next()) {
            TrialRow row;
            row.kcode = query.FieldByName("KCODE").AsString();
            row.kname = query.FieldByName("KNAME").AsString();
            row.bspl = query.FieldByName("BSPL").AsString();
            row.taishaku = query.FieldByName("TAISHAKU").AsInt();
            row.kaisizan = query.FieldByName("KAISIZAN").AsAmount();
            row.kishu0 = query.FieldByName("KISHU0").AsAmount();
            row.kishu1 = query.FieldByName("KISHU1").AsAmount();
            for (int p = 1; p <= 16; ++p) {
                row.kar[p] = query.FieldByName(Column("KAR", p)).AsAmount();
                row.kas[p] = query.FieldByName(Column("KAS", p)).AsAmount();
            }
            for (int k = 0; k <= 15; ++k) {
                row.zanm[k] = query.FieldByName(Column("ZANM", k)).AsAmount();
            }
            for (int k = 1; k <= 14; ++k) {
                row.zanp[k] = query.FieldByName(Column("ZANP", k)).AsAmount();
            }
            rows[row.kcode] = row;
        }
        return rows;
    }

    // Sums of a plain aggregate "SELECT key, PERIODNO, SUM(...) ... GROUP BY key, PERIODNO".
    PeriodMap PeriodSums(const std::string& sql) {
        fb::Query query(transaction_);
        query.Prepare(sql);
        query.Open();
        PeriodMap sums;
        while (query.Next()) {
            sums[{query.Fields(0).AsString(), query.Fields(1).AsInt()}] =
                query.Fields(2).AsAmount();
        }
        return sums;
    }

    static std::string Column(const char* prefix, int n) {
        return prefix + std::string(n < 10 ? "0" : "") + std::to_string(n);
    }

private:
    std::filesystem::path file_;
    fb::Connection connection_;
    fb::Transaction transaction_{connection_, fb::TransactionKind::Concurrency};
};

} // namespace zr::sample::test
