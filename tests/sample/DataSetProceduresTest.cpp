/*
 * Compares the trial-balance procedures with per-account, per-period sums the test takes from the
 * SIWAKE journal by plain queries. Query texts carry a {TAX} placeholder, which WithTax fills with
 * 0 or 1 for the tax presentation. Procedure rows are read through DataSetTestDatabase::Trial,
 * keyed by account code, and journal sums through PeriodSums. Take removes each sum it matches, so
 * anything left over is a booking the procedure did not return. Further tests cover the
 * tax-excluded and tax-included presentations, the facility comparison of data set 0002 and the
 * late entry of data set 0003.
 */
#include "DataSetTestDatabase.h"

#include <gtest/gtest.h>

namespace zr::sample::test {
namespace {

// Whole-year trial balance with the tax mode as first argument; the second argument stays 1 in
// every query of these tests.
const char* const kKessan = "SELECT * FROM SP_SISANHYO_KESSAN({TAX}, 1)";
// Facility comparison with empty facility and group filters and a zero fourth argument, which the
// facility test shows to cover the whole corporation; the tax mode is third.
const char* const kHikaku = "SELECT * FROM SP_SISETUHIKAKU_SISANHYO('', '', {TAX}, 0, 0)";

// Replaces only the first "{TAX}"; 5 is the placeholder's length. A text without it makes find
// return npos, and replace then throws std::out_of_range.
std::string WithTax(std::string sql, int tax) {
    return sql.replace(sql.find("{TAX}"), 5, std::to_string(tax));
}

// The journal summed by a plain query, independent of the procedures' own path.
const char* const kDebits = "SELECT KARI_KCODE, PERIODNO, SUM(KINGAKU) FROM SIWAKE "
                            "GROUP BY KARI_KCODE, PERIODNO";
const char* const kCredits = "SELECT KASI_KCODE, PERIODNO, SUM(KINGAKU) FROM SIWAKE "
                             "GROUP BY KASI_KCODE, PERIODNO";

struct ProcedureCase {
    const char* code;
    const char* procedure; // whole data set, "{TAX}" for the tax mode
};

class TrialBalanceTest : public ::testing::TestWithParam<ProcedureCase> {};

// Each data set with the procedure its statements use.
INSTANTIATE_TEST_SUITE_P(DataSets, TrialBalanceTest,
                         ::testing::Values(ProcedureCase{"0001", kKessan},
                                           ProcedureCase{"0002", kHikaku},
                                           ProcedureCase{"0003", kKessan},
                                           ProcedureCase{"0004", kKessan},
                                           ProcedureCase{"0005", kKessan}),
                         [](const auto& info) { return std::string("D") + info.param.code; });

// Tax included, each account has the journal's figures; books kept tax-excluded have what they
// post on the two tax accounts (their settlement) on 租税公課 instead.
TEST_P(TrialBalanceTest, PeriodTotalsEqualTheJournalOfEachAccount) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, GetParam().code);
    // Only mode 0, the included presentation, is compared with the raw journal here.
    const auto rows = db.Trial(WithTax(GetParam().procedure, 0));
    auto debits = db.PeriodSums(kDebits);
    auto credits = db.PeriodSums(kCredits);
    ASSERT_FALSE(debits.empty());
    // For books kept tax-excluded, each tax account's debits minus credits per period are taken
    // out of both maps and added to the debit of 租税公課; operator[] creates that entry at zero when
    // absent. Example: 300 debited and 1000 credited on the tax accounts in one period adds -700
    // to that period's debit on 租税公課.
    if (ProfileByCode(GetParam().code).taxExcluded != 0) {
        const std::string sozei = db.Single("SELECT KCODE FROM KAMOKUMST WHERE KNAME='租税公課'");
        for (const char* name : {"仮払消費税", "仮受消費税"}) {
            const std::string kcode =
                db.Single(std::string("SELECT KCODE FROM ACCDEF2 WHERE KNAME='") + name + "'");
            for (int p = 1; p <= 16; ++p) {
                debits[{sozei, p}] += Take(debits, kcode, p) - Take(credits, kcode, p);
            }
        }
        // The netting can leave entries at exactly zero where the procedure returns nothing; Take
        // would read them as 0 anyway, but the final emptiness check would still see them, so they
        // are dropped.
        std::erase_if(debits, [](const auto& entry) { return entry.second == Amount(); });
    }

    for (const auto& [kcode, row] : rows) {
        for (int p = 1; p <= 16; ++p) {
            // Take removes each matched sum, and a missing key reads as zero, so periods the
            // journal never touched must also be zero in the procedure.
            EXPECT_EQ(row.kar[p], Take(debits, kcode, p)) << row.kname << " period " << p;
            EXPECT_EQ(row.kas[p], Take(credits, kcode, p)) << row.kname << " period " << p;
        }
    }
    // Nothing booked on an account the procedure does not return.
    EXPECT_TRUE(debits.empty());
    EXPECT_TRUE(credits.empty());
}

TEST_P(TrialBalanceTest, BalancesPerPeriodAndAtEveryOpening) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, GetParam().code);
    // Both tax modes run on one database and must each balance on their own.
    for (int tax : {0, 1}) {
        const auto rows = db.Trial(WithTax(GetParam().procedure, tax));
        ASSERT_FALSE(rows.empty());
        Amount opening, fiscalOpening, previousOpening;
        // Seventeen slots let periods 1 to 16 index directly; slot 0 stays unused and zero.
        std::array<Amount, 17> net{};
        std::array<Amount, 16> previousNet{};
        for (const auto& [kcode, row] : rows) {
            // Openings are summed with Signed, so debit-nature balances count positive and the
            // others negative; a balanced opening nets to zero. Period movements below need no
            // sign, being plain debit minus credit.
            opening += row.Signed(row.kaisizan);
            fiscalOpening += row.Signed(row.kishu0);
            previousOpening += row.Signed(row.kishu1);
            for (int p = 1; p <= 16; ++p) {
                net[p] += row.kar[p] - row.kas[p];
            }
            for (int k = 0; k <= 15; ++k) {
                previousNet[k] += row.Signed(row.zanm[k]);
            }
        }
        EXPECT_EQ(opening, Amount());
        EXPECT_EQ(fiscalOpening, Amount());
        EXPECT_EQ(previousOpening, Amount());
        for (int p = 1; p <= 16; ++p) {
            EXPECT_EQ(net[p], Amount()) << "period " << p;
        }
        for (int k = 0; k <= 15; ++k) {
            EXPECT_EQ(previousNet[k], Amount()) << "ZANM" << k;
        }
    }
}

// Books kept tax-excluded: the included presentation differs from their own only by the tax of
// each taxed side, which the excluded one has on 仮受消費税 (sales codes) or 仮払消費税 (purchase
// codes), and by the year's settlement, which the included one has on 租税公課.
TEST(TaxPresentationTest, ExcludedMovesExactlyTheTaxToTheTaxAccounts) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, "0001");
    const auto included = db.Trial(WithTax(kKessan, 0));
    const auto excluded = db.Trial(WithTax(kKessan, 1));
    const std::string karibarai = db.Single("SELECT KCODE FROM ACCDEF2 WHERE KNAME='仮払消費税'");
    const std::string kariuke = db.Single("SELECT KCODE FROM ACCDEF2 WHERE KNAME='仮受消費税'");
    const std::string sozei = db.Single("SELECT KCODE FROM KAMOKUMST WHERE KNAME='租税公課'");
    // The taxed tax codes. condition replaces each %s with a column name, and moved below counts
    // codes of 500 and above as purchase codes and lower ones as sales codes.
    const char* const taxed = "(%s BETWEEN 110 AND 116 OR %s = 210 OR %s BETWEEN 310 AND 316 OR "
                              "%s = 410 OR %s BETWEEN 511 AND 583)";
    auto condition = [&](const char* column) {
        std::string text = taxed;
        // Searches from the start after each replacement. Column names contain no "%s", so the
        // loop ends after the five placeholders.
        for (std::size_t at; (at = text.find("%s")) != std::string::npos;) {
            text.replace(at, 2, column);
        }
        return text;
    };
    // Tax on the taxed debit and credit sides per account and period, which must be the exact
    // difference between the two presentations on that account.
    auto debitTax = db.PeriodSums("SELECT KARI_KCODE, PERIODNO, SUM(ZEIGAKU) FROM SIWAKE WHERE " +
                                  condition("KARI_TAXCODE") + " GROUP BY 1, 2");
    auto creditTax = db.PeriodSums("SELECT KASI_KCODE, PERIODNO, SUM(ZEIGAKU) FROM SIWAKE WHERE " +
                                   condition("KASI_TAXCODE") + " GROUP BY 1, 2");
    // Total tax on one side's taxed codes, restricted to purchase codes (500 and above) or sales
    // codes (below 500).
    auto moved = [&](const char* column, bool purchaseCode) {
        return Amount::ParseOrZero(db.Single("SELECT COALESCE(SUM(ZEIGAKU), 0) FROM SIWAKE WHERE " +
                                             condition(column) + " AND " + column +
                                             (purchaseCode ? " >= 500" : " < 500")));
    };
    // What the books post on an account themselves, debit minus credit.
    auto posted = [&](const std::string& kcode) {
        return Amount::ParseOrZero(
                   db.Single("SELECT COALESCE(SUM(KINGAKU), 0) FROM SIWAKE WHERE KARI_KCODE='" +
                             kcode + "'")) -
               Amount::ParseOrZero(
                   db.Single("SELECT COALESCE(SUM(KINGAKU), 0) FROM SIWAKE WHERE KASI_KCODE='" +
                             kcode + "'"));
    };

    // Tax account -> (debit difference, credit difference) summed over the periods.
    std::map<std::string, std::pair<Amount, Amount>> taxAccounts{{karibarai, {}}, {kariuke, {}}};
    Amount settlement;
    // The loop looks each included account up with at(), which throws if the excluded presentation
    // lacks it.
    ASSERT_EQ(included.size(), excluded.size());
    for (const auto& [kcode, in] : included) {
        const TrialRow& ex = excluded.at(kcode);
        EXPECT_EQ(in.kaisizan, ex.kaisizan);
        for (int p = 1; p <= 16; ++p) {
            // The tax accounts must be empty in the included presentation. Their excluded figures
            // are summed over the year rather than compared per period.
            if (auto tax = taxAccounts.find(kcode); tax != taxAccounts.end()) {
                EXPECT_EQ(in.kar[p], Amount()) << in.kname << " " << p;
                EXPECT_EQ(in.kas[p], Amount()) << in.kname << " " << p;
                tax->second.first += ex.kar[p];
                tax->second.second += ex.kas[p];
                continue;
            }
            Amount debit = in.kar[p] - ex.kar[p];
            // On 租税公課 the difference is the settlement, not tax on a taxed side, so it is
            // accumulated and zeroed before the comparison with journal tax.
            if (kcode == sozei) {
                settlement += debit;
                debit = Amount();
            }
            EXPECT_EQ(debit, Take(debitTax, kcode, p)) << in.kname << " " << p;
            EXPECT_EQ(in.kas[p] - ex.kas[p], Take(creditTax, kcode, p)) << in.kname << " " << p;
        }
    }
    // The books' own net debit on both tax accounts is the settlement. It must be positive and
    // equal what the included presentation adds to 租税公課.
    const Amount settled = posted(karibarai) + posted(kariuke);
    EXPECT_GT(settled, Amount());
    EXPECT_EQ(settlement, settled);
    // The excluded net on 仮払消費税 is purchase-code tax debited minus credited, plus the books' own
    // postings; 仮受消費税 is likewise with sales codes.
    EXPECT_EQ(taxAccounts[karibarai].first - taxAccounts[karibarai].second,
              moved("KARI_TAXCODE", true) - moved("KASI_TAXCODE", true) + posted(karibarai));
    EXPECT_EQ(taxAccounts[kariuke].first - taxAccounts[kariuke].second,
              moved("KARI_TAXCODE", false) - moved("KASI_TAXCODE", false) + posted(kariuke));
    // The settlement clears both tax accounts.
    EXPECT_EQ(taxAccounts[karibarai].first - taxAccounts[karibarai].second +
                  taxAccounts[kariuke].first - taxAccounts[kariuke].second,
              Amount());
}

// Books kept tax-included (with a late entry): the excluded presentation ends the year with both
// tax accounts cleared, the settlement off 租税公課, and the same year's result.
TEST(TaxPresentationTest, IncludedBooksShownExcludedKeepTheYearsResult) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, "0003");
    const std::string sozei = db.Single("SELECT KCODE FROM KAMOKUMST WHERE KNAME='租税公課'");
    // Year's profit: credits minus debits over periods 1 to 16 on every income-statement account,
    // less the signed ZANP movements, which here hold the months before the entry. Slot 0 of zanp
    // is never filled, so it adds nothing.
    const auto result = [](const std::map<std::string, TrialRow>& rows) {
        Amount profit;
        for (const auto& [kcode, row] : rows) {
            if (row.bspl == "P") {
                for (int p = 1; p <= 16; ++p) {
                    profit += row.kas[p] - row.kar[p];
                }
                for (const Amount& movement : row.zanp) {
                    profit -= row.Signed(movement);
                }
            }
        }
        return profit;
    };
    const auto included = db.Trial(WithTax(kKessan, 0));
    const auto excluded = db.Trial(WithTax(kKessan, 1));
    EXPECT_EQ(result(included), result(excluded));
    // After the late entry, each excluded tax account opens non-zero, and its movements must bring
    // it back to zero. Example: an opening of 120 on its own side needs periods netting -120.
    for (const char* name : {"仮払消費税", "仮受消費税"}) {
        const TrialRow& row = excluded.at(
            db.Single(std::string("SELECT KCODE FROM ACCDEF2 WHERE KNAME='") + name + "'"));
        Amount year = row.Signed(row.kaisizan);
        for (int p = 1; p <= 16; ++p) {
            year += row.kar[p] - row.kas[p];
        }
        EXPECT_NE(row.Signed(row.kaisizan), Amount()) << name << " before entry";
        EXPECT_EQ(year, Amount()) << name;
    }
    // The year's debit minus credit on 租税公課; it must be lower when excluded because the settlement
    // moves off that account.
    const auto yearOf = [&](const std::map<std::string, TrialRow>& rows) {
        const TrialRow& row = rows.at(sozei);
        Amount year;
        for (int p = 1; p <= 16; ++p) {
            year += row.kar[p] - row.kas[p];
        }
        return year;
    };
    EXPECT_LT(yearOf(excluded), yearOf(included));
}

// The facility comparison of the medical corporation: each facility's figures, and the two
// facilities together give the whole corporation; a division selects its facility.
TEST(FacilityComparisonTest, FacilitiesAddUpToTheWholeCorporation) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, "0002");
    const auto whole = db.Trial(WithTax(kHikaku, 0));
    // Filters by facility '01' and '02', by division 4 and by group 'G1'. The loop expects
    // division 4 to match facility '02', and group G1 to match the whole on credits.
    const auto hospital = db.Trial("SELECT * FROM SP_SISETUHIKAKU_SISANHYO('01', '', 0, 0, 0)");
    const auto care = db.Trial("SELECT * FROM SP_SISETUHIKAKU_SISANHYO('02', '', 0, 0, 0)");
    const auto careDivision = db.Trial("SELECT * FROM SP_SISETUHIKAKU_SISANHYO('', '', 0, 4, 0)");
    const auto group = db.Trial("SELECT * FROM SP_SISETUHIKAKU_SISANHYO('', 'G1', 0, 0, 0)");
    auto careDebits = db.PeriodSums("SELECT KARI_KCODE, PERIODNO, SUM(KINGAKU) FROM SIWAKE "
                                    "WHERE SCODE='02' GROUP BY 1, 2");

    Amount hospitalRevenue, careRevenue;
    for (const auto& [kcode, all] : whole) {
        // at() throws if a filtered result lacks an account of the whole, so every filtered call
        // must return every account.
        const TrialRow& h = hospital.at(kcode);
        const TrialRow& c = care.at(kcode);
        EXPECT_EQ(all.kaisizan, h.kaisizan + c.kaisizan) << all.kname;
        EXPECT_EQ(careDivision.at(kcode).kaisizan, c.kaisizan) << all.kname;
        for (int p = 1; p <= 16; ++p) {
            EXPECT_EQ(all.kar[p], h.kar[p] + c.kar[p]) << all.kname << " " << p;
            EXPECT_EQ(all.kas[p], h.kas[p] + c.kas[p]) << all.kname << " " << p;
            EXPECT_EQ(careDivision.at(kcode).kar[p], c.kar[p]) << all.kname << " " << p;
            EXPECT_EQ(group.at(kcode).kas[p], all.kas[p]) << all.kname << " " << p;
            EXPECT_EQ(c.kar[p], Take(careDebits, kcode, p)) << all.kname << " " << p;
            if (all.kname == "入院診療収益") {
                hospitalRevenue += h.kas[p];
                careRevenue += c.kas[p];
            }
        }
    }
    EXPECT_GT(hospitalRevenue, Amount());
    EXPECT_EQ(careRevenue, Amount()); // inpatient revenue belongs to the hospital only
}

// Each facility keeps books of its own: it earns and spends, and its opening balance sheet
// balances.
TEST(FacilityBooksTest, EachFacilityEarnsSpendsAndOpensBalanced) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, "0002");
    // Journal amounts on one side are summed for accounts whose group code starts with the given
    // digit, restricted to the facility's SCODE. Going by the messages, '4' on the credit side is
    // revenue and '6' on the debit side is expenses.
    for (const std::string facility : {"01", "02"}) {
        const auto sum = [&](const char* side, const char* group) {
            return Amount::ParseOrZero(db.Single(
                std::string("SELECT COALESCE(SUM(S.KINGAKU), 0) FROM SIWAKE S JOIN KAMOKUMST K "
                            "ON K.KCODE=S.") +
                side + "_KCODE WHERE K.GROUPM1 STARTING WITH '" + group + "' AND S.SCODE='" +
                facility + "'"));
        };
        EXPECT_GT(sum("KASI", "4"), Amount()) << facility << " revenue";
        EXPECT_GT(sum("KARI", "6"), Amount()) << facility << " expenses";
        // The facility's openings are signed by TAISHAKU in SQL, as Signed does, and must net to
        // zero.
        EXPECT_EQ(Amount::ParseOrZero(db.Single(
                      "SELECT SUM(IIF(K.TAISHAKU IN (1, 4), Z.KAISIZAN, -Z.KAISIZAN)) FROM "
                      "SISETU_KAISIZAN Z JOIN KAMOKUMST K ON K.KCODE=Z.KCODE WHERE Z.SCODE='" +
                      facility + "'")),
                  Amount())
            << facility << " opening";
    }
}

// Entry from the seventh month: the journal starts at period 9, and the earlier months are
// kept as the fiscal-year opening plus period movements that lead to the entry balance.
TEST(LateEntryTest, OpeningAndEarlierMovementsLeadToTheEntryBalance) {
    zr::test::TestFolder folder;
    DataSetTestDatabase db(folder, "0003");
    // Single returns the MIN as text, hence "9".
    EXPECT_EQ(db.Single("SELECT MIN(PERIODNO) FROM SIWAKE"), "9");
    const auto rows = db.Trial(WithTax(kKessan, 0));
    Amount earlier;
    for (const auto& [kcode, row] : rows) {
        Amount reached = row.kishu0;
        // ZANP 1 to 8 must lead from the fiscal-year opening KISHU0 to KAISIZAN, the balance at
        // the entry. Each non-zero month adds one yen to earlier, which serves only as a counter.
        for (int k = 1; k <= 8; ++k) {
            reached += row.zanp[k];
            earlier += row.zanp[k].IsZero() ? Amount() : Amount::FromYen(1);
        }
        // ZANP 9 to 14 must stay empty once the journal starts at period 9.
        for (int k = 9; k <= 14; ++k) {
            EXPECT_TRUE(row.zanp[k].IsZero()) << row.kname << " ZANP" << k;
        }
        EXPECT_EQ(reached, row.kaisizan) << row.kname;
    }
    EXPECT_GT(earlier, Amount()); // the first half of the year did move accounts
}

} // namespace
} // namespace zr::sample::test
