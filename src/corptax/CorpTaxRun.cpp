/*
 * Fills the export object from the chosen data set, loads the equity statement's assignments, and
 * runs the corporate-tax export. RunCorpTaxExport saves the equity settings into the work copy
 * before the run. It stores the work copy back into the data set after the run, on every path out
 * of it, and reports the first failure without rethrowing it.
 */
#include "corptax/CorpTaxRun.h"

#include "corptax/HojinZeiDataExport.h"
#include "corptax/PeriodRule.h"
#include "corptax/WorkCopy.h"
#include "data/install/DataKind.h"

namespace zr {

void CopyDataSetValues(const TACCINF& info, const std::string& dataPath,
                       TComDataExport& exportObject) {
    exportObject.DataSetPath = dataPath;
    exportObject.CompanyName = info.SHOUGOU;
    exportObject.FiscalTermNo = info.NENDO;
    exportObject.PeriodStart = info.KISHU;
    exportObject.PeriodEnd = info.KIMATU;
    exportObject.ClosingDay = info.SIME;
    exportObject.Conditions = DataSetConditions(info);
    exportObject.BooksTax = DefaultTaxPresentation(info);
    exportObject.SimplifiedTax = info.TAXKANNI;
    exportObject.TaxBusinessClass = info.TAXJIGYOU;
    exportObject.SalesTaxStacking = 0;
    exportObject.DataKind = info.DATATYPE;
    exportObject.BusinessKind = info.CODETYPE;
    exportObject.IncomeKind = 0;
    // Only a sole proprietor gets an income kind from CODETYPE: 2 gives 3, 4 gives 4, and any
    // other value gives 1. Every other data kind keeps 0.
    if (info.DATATYPE == kSoleProprietor) {
        exportObject.IncomeKind = info.CODETYPE == 2 ? 3 : info.CODETYPE == 4 ? 4 : 1;
    }
}

bool FilesEquityStatement(const TACCINF& info) {
    return info.DATATYPE != kMedicalCorporation;
}

bool LoadEquitySettings(ExportSession& session, THojinZeiDataExport& exportObject) {
    exportObject.CreateKeisansyo();
    THojinZeiKabunusiSihonHendouKeisansyo& keisansyo = *exportObject.Keisansyo;
    if (!FilesEquityStatement(session.AccInf())) {
        keisansyo.Kamoku.clear();
        keisansyo.Jiyuu.clear();
        keisansyo.SakuseiKubun = 0;
        return true;
    }
    TDM& dm = session.Dm();
    // If the accounts fail, the reasons are not read, and the work copy's assignments are never
    // applied to a half-loaded list.
    if (!keisansyo.LoadKamoku(dm) || !keisansyo.LoadJiyuu(dm)) {
        return false;
    }
    keisansyo.LoadSettings(WorkCopyPath(dm.SysDef()));
    keisansyo.AutoAssign();
    return true;
}

CorpTaxRunResult RunCorpTaxExport(ExportSession& session, THojinZeiDataExport& exportObject,
                                  UiPort& ui) {
    TDM& dm = session.Dm();
    const std::filesystem::path workCopy = WorkCopyPath(dm.SysDef());
    CorpTaxRunResult result;
    try {
        exportObject.CreateKeisansyo();
        exportObject.Keisansyo->SaveSettings(workCopy);
        // Its destructor clears the data set whenever the try block is left, by return or by
        // throw. So a SetDataSet or RunExport that fails part way still leaves no data set behind.
        struct ForgetDataSet {
            THojinZeiDataExport& exportObject;
            ~ForgetDataSet() { exportObject.ClearDataSet(); }
        } forget{exportObject};
        exportObject.SetDataSet(dm, session.Statements().Context(), workCopy);
        result.Outcome = RunExport(exportObject, ui);
    } catch (...) {
        // The failure is kept rather than rethrown, so the work copy is still stored below.
        result.Failure = std::current_exception();
    }
    try {
        StoreWorkCopy(dm, workCopy);
    } catch (...) {
        if (!result.Failure) {
            result.Failure = std::current_exception();
        }
    }
    return result;
}

} // namespace zr
