#pragma once

#include "platform/Amount.h"
#include "platform/Date.h"

#include <array>
#include <cstdint>
#include <string>

namespace zr {

// An account that plays a fixed part (現金, 仮払消費税 ...): its code and its user code, both
// empty when the data set names none.
struct TSystemAccount {
    std::string KCODE;
    std::string USERCODE;
};

// The fixed accounts of a data set by name.
struct TSystemAccounts {
    TSystemAccount Genkin;       // 現金
    TSystemAccount KaribaraiTax; // 仮払消費税
    TSystemAccount KariukeTax;   // 仮受消費税
    TSystemAccount KurikosiRieki; // 繰越利益剰余金, or 前期繰越利益 of a medical corporation
    TSystemAccount Shokuchi;           // 諸口
    TSystemAccount UketoriTegata;      // 受取手形 (corporation)
    TSystemAccount WaribikiTegata;     // 割引手形 (corporation)
    TSystemAccount UragakiTegata;      // 裏書手形 (corporation)
    TSystemAccount JigyounusiKasi;     // 事業主貸 (individual)
    TSystemAccount JigyounusiKari;     // 事業主借 (individual)
    TSystemAccount Motoirekin;         // 元入金 (individual)
    TSystemAccount Kyuryou;            // 給料 (medical corporation)
    TSystemAccount Shouyo;             // 賞与 (medical corporation)
    TSystemAccount ShouyoHikiate;      // 賞与引当金繰入額 (medical corporation)
    TSystemAccount TaisyokuKyuhuHiyou; // 退職給付費用 (medical corporation)
    std::string FumeiUserCode;         // user code of FUMEI_KCODE
};

// PLUSNAME of the total groups "5880", "5580", "5680", "5780" and "5688".
struct TTotalNames {
    std::string G5880, G5580, G5680, G5780, G5688;
};

// The highest row of ACCVERSION (0.0.0 when the table is empty).
struct TAccVersion {
    std::int32_t MAJOR = 0, MINOR1 = 0, MINOR2 = 0;
};

// Values of the data set's settings store read when it is opened.
struct TAccRegValues {
    std::int32_t KakoMeisai = 0;      // 過去明細取り込み
    std::int32_t MergeKind = 0;       // 合算データ区分 (0 also when unreadable)
    std::int32_t MergeCount = 0;      // 合算データ数
    std::int32_t IkkatuZeinuki = 0;   // 一括税抜処理
    std::int32_t KamokuCodeKeta = 0;  // 科目コード桁数
    std::int32_t HojoCodeKeta = 0;    // 補助コード桁数
    std::int32_t BumonCodeKeta = 0;   // 部門コード桁数
    std::int32_t PrintKikanUse = 0;   // 印刷用期間使用区分
    Date PrintKikanStart;             // 印刷用期間（期首）
    Date PrintKikanEnd;               // 印刷用期間（期末）
    std::int32_t KobetuGenkaUse = 0;  // 個別原価使用区分
    std::string KobetuGenkaName;      // 個別原価別名
    std::int32_t KobetuGenkaKeta = 0; // 個別原価コード桁数
    std::int32_t Teiritu250 = 0;      // 250%定率法で償却する経過措置
    std::int32_t Teiritu200 = 0;      // 200%定率法で償却する経過措置
    std::int32_t CloudKubun = 0;      // クラウド区分
};

// The accounting information of the open data set: its ACCDEF1 row and what is derived from it.
// Valid between a successful fnGetAccInfo and the next close or choice.
struct TACCINF {
    std::int32_t GROUPID = 0;
    std::string ENTTEXT;
    std::int32_t TANTOU = 0;
    std::int32_t GYOUSHU = 0;
    std::int32_t DATATYPE = 0; // 1 corporation, 2 individual, 3 medical corporation
    std::string DataTypeName;
    std::int32_t CODETYPE = 0;
    std::string CodeTypeName; // empty for corporations
    std::int32_t BumonCount = 0;
    std::string SCODE1, SCODE2, SKANA, SHOUGOU, POST, ADD1, ADD2, TEL;
    std::string AO_ADD1, AO_ADD2, AO_KANA, AO_SIMEI, AO_GYOUSHU, AO_YAGO, AO_KANYU, AO_TEL;
    std::string AO_SHOKUGYO1, AO_SHOKUGYO2, MAIL;
    Date zzKISHU, zKISHU; // as stored (null when unknown)
    std::int32_t NENDO = 0;
    Date KISHU, KIMATU, KAISI;
    std::int32_t SIME = 0; // closing day; 99 month end
    std::int32_t KAISINO = 0;
    std::int32_t StartPeriodNo = 0, EndPeriodNo = 0, KaisiMonths = 0, KimatuMonths = 0;
    std::int32_t GENGOU_FLG = 0, GENGOU_HOSEI = 0;
    std::string GENGOU_NAME;
    std::string YAKUMEI1, YAKUMEI2, YAKUMEI3;
    std::array<Amount, 5> OLD_TAX_RATE{}, NEW_TAX_RATE{};
    std::array<Date, 5> CHG_DAYS{};
    Date KANSA_FIXDATE, KANSA_DATE;
    std::int32_t CALCU = 0, TAXU_HASUU = 0, TAXH_HASUU = 0, TAXDEFUH = 0, TAXKANNI = 0;
    std::int32_t TAXJIGYOU = 0, GENKAPRINT = 0, KANSA_LOCK = 0, TEGATADICSW = 0;
    std::int32_t KESSAN_KIKAN = 0, CASHFLOW_KIKAN1 = 0, CASHFLOW_KIKAN2 = 0, CASHFLOWSW = 0;
    std::int32_t SDAI_HASUU1 = 0, SDAI_HASUU2 = 0, SDAI_HASUU3 = 0;
    std::int32_t CONVERT = 0, SHOUHYOU = 0, SITEN = 0, BUMON = 0, DATALOCK = 0;
    std::string FUMEI_KCODE;
    std::int32_t GENKA_USE = 0;
    std::array<std::string, 6> GENKA_HWORD; // GENKA_HWORD1 ... GENKA_HWORD6
    std::string PASWORD, WEB_HOLDER;
    std::int32_t KURIKOSI1 = 0, KURIKOSI2 = 0;

    // Start of the previous year and of the year before it, and the day before each.
    Date PrevKISHU, PrevKIMATU, PrevPrevKISHU, PrevPrevKIMATU;

    TTotalNames TotalNames;
    TSystemAccounts SystemAccounts;
    bool MedicalGeneral = false; // DATATYPE 3 with CODETYPE 1
    TAccRegValues AccReg;
    TAccVersion AccVersion;
};

} // namespace zr
