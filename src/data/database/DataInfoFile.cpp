/*
 * Moves a data set's information file, an INI file with a DATASTS status section and a DATAINFO
 * section, to and from TDataInfomationRec. ReadDataInfoFile fills every field, with defaults for
 * missing keys, and splits VERSION1 into numbers. WriteDataInfoFile checks the names for line
 * breaks before rewriting whole sections. WriteDataStatus and WriteShareStatus change only one
 * status and its operator keys, then flush and pause so readers elsewhere see the change.
 */
#include "data/database/DataInfoFile.h"

#include "platform/IniFile.h"
#include "platform/Translation.h"

#include <charconv>
#include <chrono>
#include <thread>

namespace zr {
namespace {

constexpr const char* kStatusSection = "DATASTS";
constexpr const char* kInfoSection = "DATAINFO";
// Readers on other machines poll the share's file; a pause after each write lets them see it.
constexpr auto kWritePause = std::chrono::milliseconds(10);

// The 64-bit counts are parsed from the key's text. Missing or partly numeric text gives 0, so
// "12a" reads as 0, not 12.
std::int64_t ReadInt64(const IniFile& ini, const char* key) {
    const std::string text = ini.ReadString(kInfoSection, key);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Takes up to three dot-separated pieces. "3.1" sets VerMajor 3 and VerMinor1 1 and leaves
// VerMinor2 as it was. A piece that is not a number also leaves its field unchanged, and pieces
// after the third are ignored.
void SplitVersion(TDataInfomationRec& record) {
    std::int32_t* parts[] = {&record.VerMajor, &record.VerMinor1, &record.VerMinor2};
    std::string_view rest = record.VERSION1;
    for (std::int32_t* part : parts) {
        const std::size_t dot = rest.find('.');
        const std::string_view piece = rest.substr(0, dot);
        std::from_chars(piece.data(), piece.data() + piece.size(), *part);
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
}

void WriteStatus(IniFile& ini, const TDataInfomationRec& r) {
    // Erasing first drops keys from an earlier state, such as an OPCODE left from an open state
    // when the status is now closed.
    ini.EraseSection(kStatusSection);
    ini.WriteInteger(kStatusSection, "STATUS", r.STATUS);
    // The operator keys are written only for a status other than closed, so reading a closed file
    // gives their defaults of 0 and empty.
    if (r.STATUS != kDataStatusClosed) {
        ini.WriteInteger(kStatusSection, "OPCODE", r.OPCODE);
        ini.WriteString(kStatusSection, "OPERATOR", r.OPERATOR);
    }
    ini.WriteInteger(kStatusSection, "SHARE_STATUS", r.SHARE_STATUS);
    if (r.SHARE_STATUS != kShareStatusNotTaken) {
        ini.WriteInteger(kStatusSection, "SHARE_OPCODE", r.SHARE_OPCODE);
        ini.WriteString(kStatusSection, "SHARE_OPERATOR", r.SHARE_OPERATOR);
    }
    ini.WriteInteger(kStatusSection, "UPDATE_LOCK", r.UPDATE_LOCK);
}

void WriteInfo(IniFile& ini, const TDataInfomationRec& r) {
    ini.EraseSection(kInfoSection);
    ini.WriteString(kInfoSection, "DATALISTNAME", r.DATALISTNAME);
    ini.WriteString(kInfoSection, "CODE", r.CODE);
    ini.WriteInteger(kInfoSection, "DATAKBN", r.DATAKBN);
    ini.WriteInteger(kInfoSection, "CODEKBN", r.CODEKBN);
    ini.WriteString(kInfoSection, "SHOUGOU", r.SHOUGOU);
    ini.WriteString(kInfoSection, "KANA", r.KANA);
    ini.WriteInteger(kInfoSection, "NENDO", r.NENDO);
    ini.WriteString(kInfoSection, "KISHU", r.KISHU.IsNull() ? "" : r.KISHU.FormatSlashed());
    ini.WriteString(kInfoSection, "KIMATU", r.KIMATU.IsNull() ? "" : r.KIMATU.FormatSlashed());
    ini.WriteInteger(kInfoSection, "TANTO", r.TANTO);
    ini.WriteInteger(kInfoSection, "SITEN", r.SITEN);
    ini.WriteInteger(kInfoSection, "SITENCNT", r.SITENCNT);
    ini.WriteInteger(kInfoSection, "BUMON", r.BUMON);
    ini.WriteInteger(kInfoSection, "BUMONCNT", r.BUMONCNT);
    // Both counts go out as decimal text, the form that ReadInt64 parses back.
    ini.WriteString(kInfoSection, "SIWAKE", std::to_string(r.SIWAKE));
    ini.WriteString(kInfoSection, "TOTALSIWAKE", std::to_string(r.TOTALSIWAKE));
    ini.WriteString(kInfoSection, "VERSION1", r.VERSION1);
    ini.WriteString(kInfoSection, "VERSION2", r.VERSION2);
    ini.WriteInteger(kInfoSection, "GASSANKBN", r.GASSANKBN);
    ini.WriteInteger(kInfoSection, "USEMYNUMBER", r.USEMYNUMBER);
}

void WriteOperatorStatus(const std::filesystem::path& file, const char* statusKey,
                         const char* opCodeKey, const char* opNameKey, std::uint8_t status,
                         std::uint8_t idle, std::int32_t opCode, const std::string& opName) {
    // Unlike WriteDataInfoFile, nothing is erased here, so every other key in the file is kept.
    IniFile ini(file);
    ini.WriteInteger(kStatusSection, statusKey, status);
    // The idle status, closed or not taken, drops the operator keys, and readers then get 0 and
    // empty for them.
    if (status == idle) {
        ini.DeleteKey(kStatusSection, opCodeKey);
        ini.DeleteKey(kStatusSection, opNameKey);
    } else {
        ini.WriteInteger(kStatusSection, opCodeKey, opCode);
        ini.WriteString(kStatusSection, opNameKey, opName);
    }
    ini.UpdateFile();
    // The pause comes after the flush, so the change is already written while the caller waits.
    std::this_thread::sleep_for(kWritePause);
}

} // namespace

std::filesystem::path DataInfoFilePath(const std::filesystem::path& folder,
                                       const std::string& dataFileName) {
    // Only the extension changes: "DATA.FDB" in folder F gives F/DATA.ini, and a name without an
    // extension gets ".ini" added.
    return folder / std::filesystem::path(dataFileName).replace_extension(".ini");
}

TDataInfomationRec ReadDataInfoFile(const std::filesystem::path& file) {
    const IniFile ini(file);
    TDataInfomationRec r;
    // Missing STATUS and SHARE_STATUS read as 1, which is closed and not taken.
    r.STATUS = static_cast<std::uint8_t>(ini.ReadInteger(kStatusSection, "STATUS", 1));
    r.OPCODE = ini.ReadInteger(kStatusSection, "OPCODE", 0);
    r.OPERATOR = ini.ReadString(kStatusSection, "OPERATOR");
    r.SHARE_STATUS = static_cast<std::uint8_t>(ini.ReadInteger(kStatusSection, "SHARE_STATUS", 1));
    r.SHARE_OPCODE = ini.ReadInteger(kStatusSection, "SHARE_OPCODE", 0);
    r.SHARE_OPERATOR = ini.ReadString(kStatusSection, "SHARE_OPERATOR");
    r.UPDATE_LOCK = ini.ReadInteger(kStatusSection, "UPDATE_LOCK", 0);

    r.SHOUGOU = ini.ReadString(kInfoSection, "SHOUGOU");
    r.DATALISTNAME = ini.ReadString(kInfoSection, "DATALISTNAME");
    // An empty list name falls back to SHOUGOU, read just above.
    if (r.DATALISTNAME.empty()) {
        r.DATALISTNAME = r.SHOUGOU;
    }
    r.CODE = ini.ReadString(kInfoSection, "CODE");
    r.DATAKBN = ini.ReadInteger(kInfoSection, "DATAKBN", 0);
    r.CODEKBN = ini.ReadInteger(kInfoSection, "CODEKBN", 0);
    r.KANA = ini.ReadString(kInfoSection, "KANA");
    r.NENDO = ini.ReadInteger(kInfoSection, "NENDO", 0);
    // A date that does not parse becomes Date().
    r.KISHU = Date::ParseSlashed(ini.ReadString(kInfoSection, "KISHU")).value_or(Date());
    r.KIMATU = Date::ParseSlashed(ini.ReadString(kInfoSection, "KIMATU")).value_or(Date());
    r.TANTO = ini.ReadInteger(kInfoSection, "TANTO", 0);
    r.SITEN = ini.ReadInteger(kInfoSection, "SITEN", 0);
    r.SITENCNT = ini.ReadInteger(kInfoSection, "SITENCNT", 0);
    r.BUMON = ini.ReadInteger(kInfoSection, "BUMON", 0);
    r.BUMONCNT = ini.ReadInteger(kInfoSection, "BUMONCNT", 0);
    r.SIWAKE = ReadInt64(ini, "SIWAKE");
    r.TOTALSIWAKE = ReadInt64(ini, "TOTALSIWAKE");
    r.VERSION1 = ini.ReadString(kInfoSection, "VERSION1");
    r.VERSION2 = ini.ReadString(kInfoSection, "VERSION2");
    r.GASSANKBN = ini.ReadInteger(kInfoSection, "GASSANKBN", 0);
    r.USEMYNUMBER = ini.ReadInteger(kInfoSection, "USEMYNUMBER", 0);
    SplitVersion(r);
    return r;
}

void WriteDataInfoFile(const std::filesystem::path& file, const TDataInfomationRec& record,
                       DataInfoSections sections) {
    // The file's lines cannot hold a line break, and the program that reads it knows no escape.
    const std::pair<const char*, const std::string*> names[] = {
        {N_("data name"), &record.DATALISTNAME},       {N_("company name"), &record.SHOUGOU},
        {N_("company name in kana"), &record.KANA},    {N_("operator name"), &record.OPERATOR},
        {N_("operator name"), &record.SHARE_OPERATOR},
    };
    // All five names are checked before the file is opened, so a refused name leaves the file
    // untouched. The operator names are checked even when only the info section is written.
    for (const auto& [what, name] : names) {
        if (name->find_first_of("\r\n") != std::string::npos) {
            throw EDataInfoNameRefused(
                Tr("The {1} of the data set in {2} holds a line break, which its information file "
                   "{3} cannot hold: take the line break out of the {1} in the accounting "
                   "application.",
                   {Tr(what), file.parent_path().string(), file.string()}));
        }
    }
    IniFile ini(file);
    // Both writes the two sections, while Status and Info each skip the other one.
    if (sections != DataInfoSections::Info) {
        WriteStatus(ini, record);
    }
    if (sections != DataInfoSections::Status) {
        WriteInfo(ini, record);
    }
    ini.UpdateFile();
}

void WriteDataStatus(const std::filesystem::path& file, std::uint8_t status, std::int32_t opCode,
                     const std::string& opName) {
    WriteOperatorStatus(file, "STATUS", "OPCODE", "OPERATOR", status, kDataStatusClosed, opCode,
                        opName);
}

void WriteShareStatus(const std::filesystem::path& file, std::uint8_t status, std::int32_t opCode,
                      const std::string& opName) {
    WriteOperatorStatus(file, "SHARE_STATUS", "SHARE_OPCODE", "SHARE_OPERATOR", status,
                        kShareStatusNotTaken, opCode, opName);
}

} // namespace zr
