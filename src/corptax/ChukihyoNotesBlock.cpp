/*
 * Decides whether the notes block is wanted, adjusts the loaded notes and writes them as XML.
 * MakeNotes loads io only when the data set's notes template setting equals kLinkageTemplate.
 * StateTaxMethod can then rewrite the tax-method names in io's text notes. WriteNotes reads only
 * io's list, nesting each entry under its group, so without a Load it writes just the empty block.
 */
#include "corptax/ChukihyoRendoIO.h"
#include "data/database/TDM.h"
#include "data/settings/AccReg.h"
#include "data/settings/SettingValue.h"

#include <map>
#include <string>
#include <vector>

namespace zr {
namespace {

constexpr const char* kSettingGroup = "法人決算書";
constexpr const char* kSettingCode = "個別注記表テンプレート";
// The notes template meant for this linkage.
constexpr const char* kLinkageTemplate = "ゼノム連動";
constexpr int kTemplateId = 1;
constexpr int kLoadMode = 2;

constexpr const char* kLineElement = "Line";

// The names of the consumption-tax methods in the notes' texts.
constexpr std::string_view kTaxExcludedMethod = "税抜方式";
constexpr std::string_view kTaxIncludedMethod = "税込方式";

// Lines as a text list reads them: CR LF, CR or LF each end a line; a break at the very end
// opens no further line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += text[i];
        }
    }
    // An empty last line is dropped, so "a\n" and "a" both give one line, "a\n\n" gives "a" and an
    // empty line, and empty text gives none.
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

bool MakeNotes(TDM& dm, TChukihyoRendoIO& io) {
    const SettingValue setting =
        GetAccReg(dm.IBTransactionDAT, kSettingGroup, kSettingCode, kSettingText, "");
    // Any other value leaves io untouched; database errors from Load pass on to the caller.
    if (SettingString(setting) != kLinkageTemplate) {
        return false;
    }
    io.Load(kTemplateId, kLoadMode);
    return true;
}

void StateTaxMethod(TChukihyoRendoList& notes, TaxPresentation presented) {
    const bool excluded = presented == TaxPresentation::Excluded;
    const std::string_view other = excluded ? kTaxIncludedMethod : kTaxExcludedMethod;
    const std::string_view shown = excluded ? kTaxExcludedMethod : kTaxIncludedMethod;
    for (TChukihyoRendoRec& note : notes) {
        if (note.ValueType != kNoteText) {
            continue;
        }
        // The search resumes after the inserted name, so inserted text is not searched again. For
        // Excluded, every included-method name in a text note becomes the excluded one; notes of
        // other types stay as stored.
        for (std::size_t at = note.Value.find(other); at != std::string::npos;
             at = note.Value.find(other, at + shown.size())) {
            note.Value.replace(at, other.size(), shown);
        }
    }
}

void WriteNotes(TXmlSaveDoc& doc, XmlNode dataNode, const TChukihyoRendoIO& io) {
    const TChukihyoRendoList& table = ChukihyoRendoTable();
    XmlNode block = doc.AddNode(dataNode, table.front().XbrlKey);
    // Written elements by identifier: an item goes into the nearest written group one level
    // above it, or directly into the block.
    std::map<std::string, XmlNode> written;
    auto parentOf = [&](const TChukihyoRendoRec& entry) {
        if (entry.Depth <= 1) {
            return block;
        }
        // Climbs the table parents and takes the first one already written whose depth is exactly
        // one less. For example, "ID-0-5-3-1-2-1" (depth 2) passes its depth-2 parent and lands
        // under "ID-0-5-3-1". Load lists an item's groups before the item, so that parent is
        // written by then.
        for (const TChukihyoRendoRec* rec = FindChukihyoRendoRec(entry.ParentId); rec != nullptr;
             rec = FindChukihyoRendoRec(rec->ParentId)) {
            auto found = written.find(rec->Id);
            if (found != written.end() && rec->Depth == entry.Depth - 1) {
                return found->second;
            }
        }
        return block;
    };
    for (const TChukihyoRendoRec& entry : io.List()) {
        XmlNode node = doc.AddNode(parentOf(entry), entry.XbrlKey);
        written[entry.Id] = node;
        if (entry.Value.empty()) {
            continue;
        }
        const std::string text = TChukihyoRendoIO::FormatValue(entry);
        // A text note becomes one Line per line, with its breaks dropped; other types give one
        // Line ending in CR LF.
        if (entry.ValueType == kNoteText) {
            for (const std::string& line : SplitLines(text)) {
                doc.AddTextNode(node, kLineElement, line);
            }
        } else {
            doc.AddTextNode(node, kLineElement, text + "\r\n");
        }
    }
}

} // namespace zr
