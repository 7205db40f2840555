/*
 * Reads one program setting from SISETREG inside the data transaction, inserting it with its
 * default when no row matches, and converts the stored text by type. The select is closed before
 * the insert runs on the same transaction, and both are committed together through the scope.
 */
#include "export/ReadSisetReg.h"

#include "data/database/TDM.h"

namespace zr {
namespace {

constexpr const char* kSelectSisetReg = "SELECT RTEXT FROM SISETREG\n"
                                        "WHERE SCODE=:SCODE AND RGROUP=:RGROUP AND RCODE=:RCODE";
constexpr const char* kInsertSisetReg = "INSERT INTO SISETREG(SCODE,RGROUP,RCODE,RTYPE,RTEXT)\n"
                                        "VALUES(:SCODE,:RGROUP,:RCODE,:RTYPE,:RTEXT)";

} // namespace

SettingValue ReadSisetReg(TDM& dm, const std::string& settingCode, const std::string& group,
                          const std::string& key, const std::string& type,
                          const std::string& defaultText) {
    fb::TransactionScope scope(dm.IBTransactionDAT);
    fb::Query select(dm.IBTransactionDAT);
    select.Prepare(kSelectSisetReg);
    select.SetString("SCODE", settingCode);
    select.SetString("RGROUP", group);
    select.SetString("RCODE", key);
    select.Open();
    std::string text = defaultText;
    // Only the first matching row is read; when none matches, text keeps defaultText, which is
    // also the value stored.
    if (select.Next()) {
        text = select.FieldByName("RTEXT").AsString();
        select.Close();
    } else {
        select.Close();
        fb::Query insert(dm.IBTransactionDAT);
        insert.Prepare(kInsertSisetReg);
        insert.SetString("SCODE", settingCode);
        insert.SetString("RGROUP", group);
        insert.SetString("RCODE", key);
        insert.SetString("RTYPE", type);
        insert.SetString("RTEXT", defaultText);
        insert.Execute();
    }
    scope.Commit();
    // Program settings know no floating-point type, unlike the data set's own settings.
    if (type == kSettingReal) {
        return std::string(kSettingTypeError);
    }
    return SettingFromText(type, text);
}

} // namespace zr
