/*
 * Builds sample accounting databases from profiles: it creates the database file, runs the schema,
 * procedure and totals scripts, then fills everything else in one transaction and commits it. The
 * generated journal reaches the database through a callback. Lines dated before the profile's
 * entry start are folded into period sums, and all other lines are written as SIWAKE rows. Those
 * folded sums, together with the fiscal-year openings, give each account's starting balance and,
 * for a late entry start, the KAISI_ZANDAKA rows. The previous year is generated as separate books
 * from a different random sequence, and only its sums and derived openings are stored. If anything
 * fails, the half-built file is removed.
 */
#include "sample/DataSetGenerator.h"

#include "data/install/DbCredentials.h"
#include "fb/Connection.h"
#include "fb/Query.h"
#include "fb/Script.h"
#include "fb/Transaction.h"
#include "sample/DataSetChart.h"
#include "sample/DataSetJournal.h"
#include "sample/DataSetPreviousYear.h"
#include "sample/DataSetSettings.h"
#include "sample/SqlScripts.h"

#include <map>
#include <stdexcept>
#include <system_error>

namespace zr::sample {
namespace {

namespace fs = std::filesystem;

// Signs the amount by each side's nature: the debit side grows a debit-natured account and the
// credit side grows a credit-natured one. For example, 1,000 yen debiting cash and crediting sales
// adds +1,000 to both, while debiting a credit-natured account would add -1,000 to it.
void AddLine(PeriodSums& sums, const ChartAccount& kari, const ChartAccount& kasi, int period,
             std::int64_t yen) {
    sums[kari.kcode][period] += kari.DebitNature() ? yen : -yen;
    sums[kasi.kcode][period] += kasi.DebitNature() ? -yen : yen;
}

// Adds every period's amount; an empty map gives 0.
std::int64_t Sum(const std::map<int, std::int64_t>& periods) {
    std::int64_t total = 0;
    for (const auto& [period, yen] : periods) {
        total += yen;
    }
    return total;
}

// An account that never appears in the sums counts as 0 rather than being inserted into the map.
std::int64_t SumOf(const PeriodSums& sums, const ChartAccount& account) {
    const auto periods = sums.find(account.kcode);
    return periods == sums.end() ? 0 : Sum(periods->second);
}

// Only dataType 2 and 3 get their own script; every other value, including any unset default,
// falls through to the corporation totals.
const char* TotalsScript(const DataSetProfile& profile) {
    switch (profile.dataType) {
    case 2:
        return "dataset_totals_individual.sql";
    case 3:
        return "dataset_totals_medical.sql";
    default:
        return "dataset_totals_corporation.sql";
    }
}

// Writes the single REC=1 definition row, with every date derived from the fiscal start. If
// FiscalStart gives 2018-04-01, ZZKISHU is 2016-04-01, ZKISHU is 2017-04-01 and KIMATU is
// 2019-03-31, and kaisiNo 7 makes KAISI 2018-10-01. Medical data sets switch the officer titles
// and set SITEN and BUMON to 1.
void InsertAccDef(fb::Transaction& transaction, const DataSetProfile& profile) {
    const Date kishu = FiscalStart(profile);
    const bool medical = profile.dataType == 3;
    fb::Query insert(transaction);
    insert.Prepare(
        "INSERT INTO ACCDEF1(REC,ENTTEXT,DATATYPE,CODETYPE,SCODE1,SHOUGOU,ZZKISHU,ZKISHU,NENDO,"
        "KISHU,KIMATU,KAISI,SIME,KAISINO,YAKUMEI1,YAKUMEI2,YAKUMEI3,OLD_TAX_RATE1,NEW_TAX_RATE1,"
        "CHG_DAYS1,TAXDEFUH,TAXJIGYOU,SITEN,BUMON,GENKA_USE,GENKA_HWORD1,GENKA_HWORD2,"
        "GENKA_HWORD3,GENKA_HWORD4,GENKA_HWORD5,GENKA_HWORD6)"
        " VALUES(1,:ENTTEXT,:DATATYPE,:CODETYPE,:SCODE1,:SHOUGOU,:ZZKISHU,:ZKISHU,:NENDO,"
        ":KISHU,:KIMATU,:KAISI,:SIME,:KAISINO,:YAKUMEI1,:YAKUMEI2,:YAKUMEI3,5,8,"
        ":CHG_DAYS1,:TAXDEFUH,1,:SITEN,:BUMON,:GENKA_USE,:HWORD1,:HWORD2,:HWORD3,:HWORD4,"
        ":HWORD5,:HWORD6)");
    insert.SetString("ENTTEXT", profile.entryName);
    insert.SetInt("DATATYPE", profile.dataType);
    insert.SetInt("CODETYPE", profile.codeType);
    insert.SetString("SCODE1", profile.code);
    insert.SetString("SHOUGOU", profile.companyName);
    insert.SetDate("ZZKISHU", kishu.AddMonths(-24));
    insert.SetDate("ZKISHU", kishu.AddMonths(-12));
    insert.SetInt("NENDO", profile.nendo);
    insert.SetDate("KISHU", kishu);
    insert.SetDate("KIMATU", kishu.AddMonths(12).AddDays(-1));
    insert.SetDate("KAISI", kishu.AddMonths(profile.kaisiNo - 1));
    insert.SetInt("SIME", profile.closingDay);
    insert.SetInt("KAISINO", profile.kaisiNo);
    insert.SetString("YAKUMEI1", medical ? "理事長" : "代表取締役");
    insert.SetString("YAKUMEI2", medical ? "理事" : "取締役");
    insert.SetString("YAKUMEI3", medical ? "監事" : "監査役");
    insert.SetDate("CHG_DAYS1", Date::FromYmd(2014, 4, 1));
    insert.SetInt("TAXDEFUH", profile.taxExcluded);
    insert.SetInt("SITEN", medical ? 1 : 0);
    insert.SetInt("BUMON", medical ? 1 : 0);
    insert.SetInt("GENKA_USE", profile.manufacturing ? 1 : 0);
    insert.SetString("HWORD1", profile.manufacturing ? "製造原価報告書" : "");
    insert.SetString("HWORD2", profile.manufacturing ? "当期製品製造原価" : "");
    insert.SetString("HWORD3", profile.manufacturing ? "材料費" : "");
    insert.SetString("HWORD4", profile.manufacturing ? "労務費" : "");
    insert.SetString("HWORD5", profile.manufacturing ? "製造経費" : "");
    insert.SetString("HWORD6", profile.manufacturing ? "外注費" : "");
    insert.Execute();

    // The version row is also REC 1, so a database holds one version triple.
    fb::Query version(transaction);
    version.Prepare("INSERT INTO ACCVERSION(REC,MAJOR,MINOR1,MINOR2) VALUES(1,:A,:B,:C)");
    version.SetInt("A", profile.accVersionMajor);
    version.SetInt("B", profile.accVersionMinor1);
    version.SetInt("C", profile.accVersionMinor2);
    version.Execute();
}

// Numbers the rows from 1 in the order FixedAccountNames returns them, taking each KCODE from the
// chart entry with that exact name.
void InsertFixedAccounts(fb::Transaction& transaction, const DataSetProfile& profile,
                         const std::vector<ChartAccount>& chart) {
    fb::Query insert(transaction);
    insert.Prepare("INSERT INTO ACCDEF2(REC,KNAME,KCODE) VALUES(:REC,:KNAME,:KCODE)");
    int rec = 0;
    for (const std::string& name : FixedAccountNames(profile)) {
        insert.SetInt("REC", ++rec);
        insert.SetString("KNAME", name);
        insert.SetString("KCODE", FindAccount(chart, name).kcode);
        insert.Execute();
    }
}

// Writes one KAMOKUMST row per chart account, plus one row in each of the three short-name tables.
// All of them share a running number, which is both EXT1_* in the master and REC in the short-name
// tables. GROUPM1 is reused for GROUPM3 and GROUPR1, and GROUPM2 for GROUPR2.
void InsertAccounts(fb::Transaction& transaction, const std::vector<ChartAccount>& chart,
                    const std::map<std::string, std::int64_t>& startBalances) {
    fb::Query account(transaction);
    account.Prepare(
        "INSERT INTO KAMOKUMST(KCODE,USERCODE,KNAME,TAISHAKU,BSPL,USE,GROUPM1,GROUPM2,GROUPM3,"
        "GROUPR1,GROUPR2,MSTREC,SUBREC,EXT1_KS,EXT1_A4,EXT1_A3,TAXCODE,KAISIZAN)"
        " VALUES(:KCODE,:USERCODE,:KNAME,:TAISHAKU,:BSPL,1,:GROUPM1,:GROUPM2,:GROUPM1,"
        ":GROUPM1,:GROUPM2,:MSTREC,:SUBREC,:EXT,:EXT,:EXT,:TAXCODE,:KAISIZAN)");
    // The three short-name inserts are prepared once, before the loop, and re-executed for every
    // account.
    std::vector<std::unique_ptr<fb::Query>> shortNames;
    for (const char* table : {"EXTERKS", "EXTERA4", "EXTERA3"}) {
        shortNames.push_back(std::make_unique<fb::Query>(transaction));
        shortNames.back()->Prepare(
            std::string("INSERT INTO ") + table +
            "(REC,KGROUP,SUBREC,KNAME1) VALUES(:REC,:KGROUP,:SUBREC,:KNAME1)");
    }
    // Incremented before use, so numbering starts at 1 and follows chart order.
    int ext = 0;
    for (const ChartAccount& a : chart) {
        ++ext;
        auto balance = startBalances.find(a.kcode);
        account.SetString("KCODE", a.kcode);
        account.SetString("USERCODE", a.userCode);
        account.SetString("KNAME", a.name);
        account.SetInt("TAISHAKU", a.taishaku);
        account.SetString("BSPL", a.bspl);
        account.SetString("GROUPM1", a.groupM1);
        account.SetString("GROUPM2", a.groupM2);
        account.SetInt("MSTREC", a.mstRec);
        account.SetInt("SUBREC", a.subRec);
        account.SetInt("EXT", ext);
        account.SetInt("TAXCODE", a.taxCode);
        // An account with no start balance opens at 0.
        account.SetAmount("KAISIZAN",
                          Amount::FromYen(balance == startBalances.end() ? 0 : balance->second));
        account.Execute();
        for (auto& shortName : shortNames) {
            shortName->SetInt("REC", ext);
            shortName->SetString("KGROUP", a.groupM1);
            shortName->SetInt("SUBREC", a.subRec);
            shortName->SetString("KNAME1", a.name);
            shortName->Execute();
        }
    }
}

// Writes one row for each account and period present in the sums, ordered by kcode and then
// period; combinations absent from the map produce no row.
void InsertPeriodTable(fb::Transaction& transaction, const char* table, const PeriodSums& sums) {
    fb::Query insert(transaction);
    insert.Prepare(std::string("INSERT INTO ") + table +
                   "(KCODE,PERIODNO,ZOUGEN) VALUES(:KCODE,:PERIODNO,:ZOUGEN)");
    for (const auto& [kcode, periods] : sums) {
        for (const auto& [period, yen] : periods) {
            insert.SetString("KCODE", kcode);
            insert.SetInt("PERIODNO", period);
            insert.SetAmount("ZOUGEN", Amount::FromYen(yen));
            insert.Execute();
        }
    }
}

// The previous year: its opening (period 0) and its movements in the tax-included (ZOUGEN) and
// the tax-excluded presentation (ZOUGEN_ZEINUKI).
void InsertPreviousYear(fb::Transaction& transaction,
                        const std::map<std::string, std::int64_t>& openings,
                        const PreviousYearSums& previous) {
    // Holds, per account and period, the tax-included amount as first and the tax-excluded amount
    // as second. Period 0 is seeded with the opening in both. A period found in only one
    // presentation leaves the other member value-initialised to 0.
    std::map<std::string, std::map<int, std::pair<std::int64_t, std::int64_t>>> rows;
    for (const auto& [kcode, yen] : openings) {
        rows[kcode][0] = {yen, yen};
    }
    for (const auto& [kcode, periods] : previous.Included()) {
        for (const auto& [period, yen] : periods) {
            rows[kcode][period].first = yen;
        }
    }
    for (const auto& [kcode, periods] : previous.Excluded()) {
        for (const auto& [period, yen] : periods) {
            rows[kcode][period].second = yen;
        }
    }
    // Each account and period in the merged map becomes one row carrying both presentations.
    fb::Query insert(transaction);
    insert.Prepare("INSERT INTO ZENKI_ZANDAKA(KCODE,PERIODNO,ZOUGEN,ZOUGEN_ZEINUKI)"
                   " VALUES(:KCODE,:PERIODNO,:ZOUGEN,:ZEINUKI)");
    for (const auto& [kcode, periods] : rows) {
        for (const auto& [period, yen] : periods) {
            insert.SetString("KCODE", kcode);
            insert.SetInt("PERIODNO", period);
            insert.SetAmount("ZOUGEN", Amount::FromYen(yen.first));
            insert.SetAmount("ZEINUKI", Amount::FromYen(yen.second));
            insert.Execute();
        }
    }
}

// The opening balances each facility of a medical corporation holds.
void InsertFacilityOpenings(
    fb::Transaction& transaction,
    const std::map<std::string, std::map<std::string, std::int64_t>>& facilityOpenings) {
    // Rows are ordered by facility code and then kcode.
    fb::Query insert(transaction);
    insert.Prepare("INSERT INTO SISETU_KAISIZAN(SCODE,KCODE,KAISIZAN) VALUES(:SCODE,:KCODE,:Z)");
    for (const auto& [facility, openings] : facilityOpenings) {
        for (const auto& [kcode, yen] : openings) {
            insert.SetString("SCODE", facility);
            insert.SetString("KCODE", kcode);
            insert.SetAmount("Z", Amount::FromYen(yen));
            insert.Execute();
        }
    }
}

// Each data set draws from its own sequence, so adding one leaves the others unchanged; its
// previous year from another one, so that the two years differ as a business's years do.
DataSetRandom RandomOf(const DataSetProfile& profile, std::uint32_t seed) {
    // The XOR with this constant only moves the previous year onto a different sequence than the
    // same profile's current year.
    constexpr std::uint64_t kPreviousYearSequence = 0x5A454E4B49000000ULL;
    // The seed is shifted 16 bits and XORed with the code read as a number, so profile codes must
    // be numeric strings, since std::stoul throws otherwise. For example, seed 1 and code "0071"
    // give 65536 ^ 71 = 65607, and code "0073" gives 65609, which keeps the two merged members
    // apart.
    return DataSetRandom(((static_cast<std::uint64_t>(seed) << 16) ^ std::stoul(profile.code)) ^
                         (profile.previousYear ? kPreviousYearSequence : 0));
}

// The profile of the year before: a year earlier, its members' years likewise, cut into a small
// journal (the figures do not depend on the journal's length, and only their sums are kept).
DataSetProfile PreviousYearOf(const DataSetProfile& profile) {
    // Works on a copy, so the caller's profile is unchanged.
    DataSetProfile previous = profile;
    previous.previousYear = true;
    previous.fiscalStartYear -= 1;
    previous.nendo -= 1;
    previous.mainJournal = false;
    for (DataSetProfile& member : previous.members) {
        // Recurses so that every member is also marked as a previous year, shifted back a year and
        // cut to the small journal.
        member = PreviousYearOf(member);
    }
    return previous;
}

// The books of the profile, or of a merged parent the books of its members added up: their
// journals one after the other, their openings, changes and notes summed.
SampleBooks KeepBooksOf(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
                        std::uint32_t seed, int journalLines,
                        const std::function<void(const JournalLine&)>& keep) {
    // Only a profile flagged mainJournal gets the requested length; every other profile gets
    // kSmallJournalLines.
    const auto own = [&](const DataSetProfile& books) {
        return GenerateBooks(books, chart, RandomOf(books, seed),
                             books.mainJournal ? journalLines : kSmallJournalLines, keep);
    };
    // A profile without members is generated directly, with its own facility openings and notes.
    if (profile.members.empty()) {
        return own(profile);
    }
    // Members are generated in order through the same callback, so their journal lines reach the
    // caller one after another. In FillDataSet this means REC numbering continues across members.
    SampleBooks sum;
    for (const DataSetProfile& member : profile.members) {
        const SampleBooks books = own(member);
        // Openings are added per kcode, so an account missing in one member simply takes the other
        // member's value.
        for (const auto& [kcode, yen] : books.openings) {
            sum.openings[kcode] += yen;
        }
        sum.changes.insert(sum.changes.end(), books.changes.begin(), books.changes.end());
        NoteFigures& notes = sum.notes;
        notes.discountedBills += books.notes.discountedBills;
        notes.endorsedBills += books.notes.endorsedBills;
        notes.accumulatedDepreciation += books.notes.accumulatedDepreciation;
        notes.sharesIssued += books.notes.sharesIssued;
        notes.treasurySharesOpening += books.notes.treasurySharesOpening;
        notes.treasurySharesBought += books.notes.treasurySharesBought;
        notes.dividend += books.notes.dividend;
        // Per-share dividend, meeting date and paid flag are not summed: each member overwrites
        // them, and the last member's values remain.
        notes.dividendPerShare = books.notes.dividendPerShare;
        notes.meetingDate = books.notes.meetingDate;
        notes.dividendPaid = books.notes.dividendPaid;
    }
    return sum;
}

// The previous year's opening balances: it ends where this year opens (openings), so each is
// this year's opening less what the previous year moved (either tax presentation: they differ in
// the income statement's lines, not in its result nor in the balance sheet at the year end).
std::map<std::string, std::int64_t>
PreviousYearOpenings(const DataSetProfile& profile, const std::vector<ChartAccount>& chart,
                     const std::map<std::string, std::int64_t>& openings,
                     const PeriodSums& previousYear) {
    // What the previous year closed into retained earnings (a sole proprietor's capital) at its
    // end: its result, and a sole proprietor's drawings and contributions, whose accounts open
    // every year empty.
    const auto ownersAccount = [&](const ChartAccount& account) {
        // Only a sole proprietor (dataType 2) has drawings and contributions accounts, and these
        // are matched by exact name.
        return profile.dataType == 2 && (account.name == "事業主貸" || account.name == "事業主借");
    };
    // Converts each movement to credit terms, with income positive and expenses negative. For
    // example, sales moving +5,000,000 and expenses moving +3,000,000 close 2,000,000 into
    // retained earnings.
    std::int64_t closedIntoRetained = 0;
    for (const ChartAccount& account : chart) {
        if (account.bspl == "P" || ownersAccount(account)) {
            const std::int64_t movement = SumOf(previousYear, account);
            closedIntoRetained += account.DebitNature() ? -movement : movement;
        }
    }
    // Looks up the equity account that receives the result, chosen by data type.
    const ChartAccount& retained = FindAccount(chart, profile.dataType == 2   ? "元入金"
                                                      : profile.dataType == 3 ? "前期繰越利益"
                                                                              : "繰越利益剰余金");
    std::map<std::string, std::int64_t> previousOpenings;
    // Gives every chart account an entry, including zero ones. Income-statement accounts and
    // owners' accounts open the previous year at 0.
    for (const ChartAccount& account : chart) {
        std::int64_t opening = 0;
        if (account.bspl == "B" && !ownersAccount(account)) {
            auto it = openings.find(account.kcode);
            // For example, cash opening this year at 1,200,000 after a previous-year movement of
            // +200,000 opened the previous year at 1,000,000.
            opening = (it == openings.end() ? 0 : it->second) - SumOf(previousYear, account);
        }
        // Compares addresses, so this only matches when FindAccount returns a reference into this
        // same chart vector. For example, retained earnings opening at 10,000,000 with no journal
        // movement and a previous-year result of 2,000,000 opens the previous year at 8,000,000.
        if (&account == &retained) {
            opening -= closedIntoRetained;
        }
        previousOpenings[account.kcode] = opening;
    }
    return previousOpenings;
}

// The scripts run outside the transaction, and the schema must exist before any insert. The
// journal-count script runs only after the commit, so it sees every journal row.
void FillDataSet(fb::Connection& connection, const DataSetProfile& profile, std::uint32_t seed,
                 int journalLines) {
    fb::ExecuteScript(connection, SqlScript("dataset_schema.sql"));
    fb::ExecuteScript(connection, SqlScript("dataset_procedures.sql"));
    fb::ExecuteScript(connection, SqlScript(TotalsScript(profile)));

    const std::vector<ChartAccount> chart = MakeChart(profile);

    fb::Transaction transaction(connection, fb::TransactionKind::Consistency);
    transaction.Start();
    InsertAccDef(transaction, profile);
    InsertFixedAccounts(transaction, profile, chart);

    fb::Query journal(transaction);
    journal.Prepare("INSERT INTO SIWAKE(REC,DENDATE,PERIODNO,KARI_KCODE,KASI_KCODE,KINGAKU,"
                    "ZEIGAKU,KARI_TAXCODE,KASI_TAXCODE,SCODE,TEKIYOU) VALUES(:REC,:DENDATE,"
                    ":PERIODNO,:KARI,:KASI,:KINGAKU,:ZEIGAKU,:KARITAX,:KASITAX,:SCODE,:TEKIYOU)");
    // The journal statement must be prepared before the books are generated, because the callback
    // executes it for every line.
    const int entryStart = PeriodOfMonthOffset(profile.kaisiNo - 1);
    PeriodSums beforeEntry;
    int rec = 0;
    const std::function<void(const JournalLine&)> keep = [&](const JournalLine& line) {
        // Lines before the entry start never become SIWAKE rows; only their per-period effect on
        // balances is kept.
        if (line.period < entryStart) {
            AddLine(beforeEntry, *line.kari, *line.kasi, line.period, line.amount);
            return;
        }
        // REC numbers only the written lines, starting at 1.
        journal.SetInt("REC", ++rec);
        journal.SetDate("DENDATE", line.date);
        journal.SetInt("PERIODNO", line.period);
        journal.SetString("KARI", line.kari->kcode);
        journal.SetString("KASI", line.kasi->kcode);
        journal.SetAmount("KINGAKU", Amount::FromYen(line.amount));
        journal.SetAmount("ZEIGAKU", Amount::FromYen(line.tax));
        journal.SetInt("KARITAX", line.kariTaxCode);
        journal.SetInt("KASITAX", line.kasiTaxCode);
        journal.SetString("SCODE", line.facility);
        journal.SetString("TEKIYOU", line.tekiyou);
        journal.Execute();
    };
    // Generation drives the callback, which keeps capturing journal, rec and beforeEntry by
    // reference until this call returns.
    const SampleBooks books = KeepBooksOf(profile, chart, seed, journalLines, keep);
    const std::map<std::string, std::int64_t>& openings = books.openings;

    // KAISIZAN is the balance where entry starts: the fiscal-year opening plus what happened
    // before, which the data set keeps only as period totals.
    std::map<std::string, std::int64_t> startBalances = openings;
    for (const auto& [kcode, periods] : beforeEntry) {
        startBalances[kcode] += Sum(periods);
    }
    InsertAccounts(transaction, chart, startBalances);
    // With entry starting in the first month nothing is folded, so no KAISI_ZANDAKA rows are
    // written.
    if (profile.kaisiNo > 1) {
        PeriodSums kaisi = beforeEntry;
        for (const ChartAccount& account : chart) {
            auto opening = openings.find(account.kcode);
            // Period 0 carries the fiscal-year opening for every chart account, next to the folded
            // period totals, and an account with no opening gets 0.
            kaisi[account.kcode][0] = opening == openings.end() ? 0 : opening->second;
        }
        InsertPeriodTable(transaction, "KAISI_ZANDAKA", kaisi);
    }

    // The previous year, kept as its own books.
    PreviousYearSums previous(chart, profile.taxExcluded != 0);
    const std::function<void(const JournalLine&)> keepPrevious = [&](const JournalLine& line) {
        previous.Add(line);
    };
    // The returned books are discarded, because the previous year is kept only through the
    // callback's sums. Finish runs once all lines are added and before the sums are read.
    KeepBooksOf(PreviousYearOf(profile), chart, seed, kSmallJournalLines, keepPrevious);
    previous.Finish();
    // The openings passed here are the fiscal-year openings, not the start balances that include
    // the before-entry lines.
    InsertPreviousYear(
        transaction, PreviousYearOpenings(profile, chart, openings, previous.Included()), previous);

    // Only medical data sets (dataType 3) store per-facility openings.
    if (profile.dataType == 3) {
        InsertFacilityOpenings(transaction, books.facilityOpenings);
    }
    // Settings are written inside the same transaction, so a failure before the commit leaves
    // nothing half-written.
    WriteDataSetSettings(transaction, profile, chart, books);
    transaction.Commit();
    fb::ExecuteScript(connection, SqlScript("dataset_journal_count.sql"));
}

} // namespace

// Fields left unset keep DataSetProfile's defaults. The codes are numeric strings because RandomOf
// parses them. The late-entry profile (kaisiNo 7) exercises the before-entry folding and
// KAISI_ZANDAKA, and the individual uses a calendar fiscal year with the calendar year as its
// nendo.
std::vector<DataSetProfile> SampleDataSets() {
    DataSetProfile manufacturer;
    manufacturer.code = "0001";
    manufacturer.companyName = "株式会社ゼノム製作所";
    manufacturer.entryName = "ゼノム製作所（製造業）";
    manufacturer.nendo = 25;
    manufacturer.fiscalStartYear = 2018;
    manufacturer.manufacturing = true;
    manufacturer.mainJournal = true;
    manufacturer.clerkRights = true;

    DataSetProfile medical;
    medical.code = "0002";
    medical.dataType = 3;
    medical.companyName = "医療法人社団ゼノム会";
    medical.entryName = "ゼノム会（医療法人）";
    medical.nendo = 12;
    medical.fiscalStartYear = 2018;
    medical.taxExcluded = 0;

    DataSetProfile lateEntry;
    lateEntry.code = "0003";
    lateEntry.companyName = "ゼノム商事株式会社";
    lateEntry.entryName = "ゼノム商事（期中開始）";
    lateEntry.nendo = 8;
    lateEntry.fiscalStartYear = 2018;
    lateEntry.kaisiNo = 7;
    lateEntry.taxExcluded = 0;
    lateEntry.linesFromOne = true;

    DataSetProfile individual;
    individual.code = "0004";
    individual.dataType = 2;
    individual.companyName = "善野　太郎";
    individual.entryName = "善野太郎（個人）";
    individual.nendo = 2018;
    individual.fiscalStartYear = 2018;
    individual.fiscalStartMonth = 1;
    individual.taxExcluded = 0;

    DataSetProfile oldVersion;
    oldVersion.code = "0005";
    oldVersion.companyName = "株式会社ゼノム旧版";
    oldVersion.entryName = "ゼノム旧版（データ版8.5.0）";
    oldVersion.nendo = 30;
    oldVersion.fiscalStartYear = 2018;
    oldVersion.accVersionMajor = 8;
    oldVersion.accVersionMinor1 = 5;
    oldVersion.accVersionMinor2 = 0;

    return {manufacturer, medical, lateEntry, individual, oldVersion};
}

SharedProfiles SharedSampleDataSets() {
    // Small trading companies, kept tax-excluded, each with the figures of its own seed.
    const auto trader = [](const char* code, const char* companyName, const char* entryName) {
        // Sets only the identity, nendo and start year, so everything else comes from the profile
        // defaults.
        DataSetProfile profile;
        profile.code = code;
        profile.companyName = companyName;
        profile.entryName = entryName;
        profile.nendo = 18;
        profile.fiscalStartYear = 2018;
        return profile;
    };
    SharedProfiles profiles;
    profiles.shared = trader("0006", "株式会社ゼノム共有", "ゼノム共有（共有サーバー）");
    // The merged parent's own code seeds nothing while it has members, because KeepBooksOf
    // generates only the members.
    profiles.merged = trader("0007", "ゼノムグループ", "ゼノムグループ（合算）");
    // The members' codes only draw their sequences; their folders name them 1 and 3.
    profiles.merged.members = {trader("0071", "ゼノムグループ本店", "ゼノムグループ本店"),
                               trader("0073", "ゼノムグループ支店", "ゼノムグループ支店")};
    return profiles;
}

// Refuses an existing file, so an existing database is never overwritten or appended to.
void CreateDataSetDatabase(const fs::path& fdbFile, const DataSetProfile& profile,
                           std::uint32_t seed, int journalLines) {
    if (fs::exists(fdbFile)) {
        throw std::runtime_error("データセットのデータベースが既に存在します: " + fdbFile.string());
    }
    fb::Connection connection;
    try {
        // Owned by the installation's database user, who then may read, write and validate it.
        // A demo database can be made again: without forced writes the many DDL commits of
        // the scripts and the journal skip their synchronous flushes.
        fb::Connection::CreateOptions options;
        options.forcedWrites = false;
        connection.Create(fdbFile.string(), kDefaultDbUser, "", options);
        FillDataSet(connection, profile, seed, journalLines);
        connection.Detach();
    } catch (...) {
        connection.Detach();
        std::error_code ignored;
        fs::remove(fdbFile, ignored);
        throw;
    }
}

} // namespace zr::sample
