#include "corptax/WorkCopy.h"

#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"
#include "data/database/TDM.h"
#include "data/install/SystemDef.h"
#include "data/settings/AccReg.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Cp932.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zr {
namespace {

constexpr const char* kWorkCopyName = "ZnRendo.ini";
// Where the settings are kept in the data set's settings store.
constexpr const char* kStoreGroup = "ゼノム連動";
constexpr const char* kStoreKey = "設定情報";

constexpr const char* kLegacyReadSql = "SELECT XSTR7 FROM SISETUMST\n"
                                       "WHERE SCODE=' '";
constexpr const char* kLegacyClearSql = "UPDATE SISETUMST SET XSTR7=''\n"
                                        "WHERE SCODE=' '";

// The settings text still kept where older versions left it; "" when there is none or it
// cannot be read.
std::string ReadLegacySettings(TDM& dm) {
    std::string text;
    try {
        fb::TransactionScope scope(dm.IBTransactionDAT);
        fb::Query query(dm.IBTransactionDAT);
        query.Prepare(kLegacyReadSql);
        query.Open();
        while (query.Next()) {
            text = query.FieldByName("XSTR7").AsString();
        }
        query.Close();
        scope.Commit();
    } catch (const fb::Error&) {
        return {};
    }
    return text;
}

// A failed clear is rolled back; the text then moves again at the next preparation.
void ClearLegacySettings(TDM& dm) {
    try {
        fb::TransactionScope scope(dm.IBTransactionDAT);
        fb::Query query(dm.IBTransactionDAT);
        query.Prepare(kLegacyClearSql);
        query.Execute();
        scope.Commit();
    } catch (const fb::Error&) {
    }
}

} // namespace

std::filesystem::path WorkCopyPath(const TSystemDef& def) {
    return std::filesystem::path(def.WorkDir.empty() ? def.TempDir : def.WorkDir) / kWorkCopyName;
}

void PrepareWorkCopy(TDM& dm, const std::filesystem::path& workCopy) {
    const std::string legacy = ReadLegacySettings(dm);
    if (legacy.find(THojinZeiKabunusiSihonHendouKeisansyo::kSettingsSection) != std::string::npos) {
        PutAccRegBlob(dm.IBTransactionDAT, kStoreGroup, kStoreKey, kBlobMemo, legacy);
        ClearLegacySettings(dm);
    }
    std::string type = kBlobMemo;
    std::string text =
        GetAccRegBlob(dm.IBTransactionDAT, dm.SysDef().WorkDir, kStoreGroup, kStoreKey, type, "");
    if (type != kBlobMemo) {
        text.clear(); // a picture stored under the key is no settings text
    }
    std::ofstream out(workCopy, std::ios::binary | std::ios::trunc);
    out << Utf8ToCp932(text);
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + workCopy.string());
    }
}

void StoreWorkCopy(TDM& dm, const std::filesystem::path& workCopy) {
    std::ifstream in(workCopy, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + workCopy.string());
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PutAccRegBlob(dm.IBTransactionDAT, kStoreGroup, kStoreKey, kBlobMemo, Cp932ToUtf8(bytes));
}

} // namespace zr
