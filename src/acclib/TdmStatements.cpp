/*
 * Copies what the statement loaders need from the open data set's descriptor and the operator's
 * settings into DataSetFacts. Open refreshes the layout and those facts together from the database
 * module's context, so both always describe the same data set.
 */
#include "acclib/TdmStatements.h"

#include "data/database/TDM.h"

namespace zr {

DataSetFacts MakeDataSetFacts(const TACCINF& info, const TSystemDef& operatorSettings) {
    DataSetFacts facts;
    facts.DATATYPE = info.DATATYPE;
    facts.CODETYPE = info.CODETYPE;
    facts.KAISINO = info.KAISINO;
    facts.KimatuMonths = info.KimatuMonths;
    facts.GENKA_USE = info.GENKA_USE;
    // GENKA_HWORD is zero-based, so elements 2 to 5 become words 3 to 6.
    facts.GENKA_HWORD3 = info.GENKA_HWORD[2];
    facts.GENKA_HWORD4 = info.GENKA_HWORD[3];
    facts.GENKA_HWORD5 = info.GENKA_HWORD[4];
    facts.GENKA_HWORD6 = info.GENKA_HWORD[5];
    // The total-name entries are stored in the order 5880, 5580, 5680, 5780, 5688, as taken from
    // the descriptor.
    facts.TotalNames = {info.TotalNames.G5880, info.TotalNames.G5580, info.TotalNames.G5680,
                        info.TotalNames.G5780, info.TotalNames.G5688};
    const TSystemAccounts& accounts = info.SystemAccounts;
    facts.BillsReceivableCode = accounts.UketoriTegata.KCODE;
    facts.DiscountedBillsCode = accounts.WaribikiTegata.KCODE;
    facts.EndorsedBillsCode = accounts.UragakiTegata.KCODE;
    facts.RetainedEarningsCode = accounts.KurikosiRieki.KCODE;
    facts.KessanTegataSousai = operatorSettings.KessanTegataSousai;
    facts.KingakuPlus = operatorSettings.KingakuPlus;
    return facts;
}

void TdmStatements::Open() {
    const AppContext& context = dm_.Context();
    // The layout is set from the descriptor's medical-general value before the facts are rebuilt,
    // and both replace what the previous Open left.
    layout_.SetLayout(context.AccInf.MedicalGeneral);
    facts_ = MakeDataSetFacts(context.AccInf, context.SystemDef);
}

} // namespace zr
