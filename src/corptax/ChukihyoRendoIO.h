#pragma once

#include "export/RunConditions.h"
#include "export/XmlSaveDoc.h"

#include <string>
#include <string_view>
#include <vector>

namespace zr {

class TDM;

// Value types of the note items.
inline constexpr std::string_view kNoteText = "文字";
inline constexpr std::string_view kNoteAmount = "金額";
inline constexpr std::string_view kNoteShares = "株";
inline constexpr std::string_view kNoteDate = "日付";
inline constexpr std::string_view kNoteRatio = "割合";

// One item of the notes table.
struct TChukihyoRendoRec {
    int KindFilter = 0; // template the item applies to; 0 = all
    int Seq = 0;        // position in the table
    int Level = 0;      // number of parts after "ID-0"
    int Depth = 0;      // nesting depth in the file
    std::string ParentId;
    std::string Id;
    std::string Caption;
    std::string XbrlKey;   // element name and key of the stored values
    std::string ValueType; // "文字", "金額", "株", "日付", "割合", "－" (container)
    std::string Value;
};

using TChukihyoRendoList = std::vector<TChukihyoRendoRec>;

// The fixed table of the 179 note items, in table order.
const TChukihyoRendoList& ChukihyoRendoTable();
// The table item with that identifier, nullptr when there is none.
const TChukihyoRendoRec* FindChukihyoRendoRec(std::string_view id);

// Reads the stored notes of the open data set and arranges them by the fixed table.
class TChukihyoRendoIO {
public:
    explicit TChukihyoRendoIO(TDM& dm) : dm_(dm) {}

    // Fills the list with the stored items of the template and their groups, each key once.
    // Database errors pass on (the transaction it started rolled back).
    void Load(int templateId, int mode);
    int Count() const { return static_cast<int>(list_.size()); }
    TChukihyoRendoRec Get(int index) const { return list_.at(static_cast<std::size_t>(index)); }
    const TChukihyoRendoList& List() const { return list_; }
    TChukihyoRendoList& List() { return list_; }

    // The entry's value as written to the file.
    static std::string FormatValue(const TChukihyoRendoRec& entry);

private:
    TDM& dm_;
    int templateId_ = 1;
    int mode_ = 0;
    TChukihyoRendoList list_;
};

// Reads the data set's notes template setting; when it is the linkage template, loads the notes
// into io and returns true (the block is to be written).
bool MakeNotes(TDM& dm, TChukihyoRendoIO& io);

// The notes describe the file they are in: where the books' consumption-tax method (税抜方式,
// 税込方式) is named in a text note and the file presents the other one, the note names the
// presented one.
void StateTaxMethod(TChukihyoRendoList& notes, TaxPresentation presented);

// Writes ListNotesNonConsolidated under dataNode.
void WriteNotes(TXmlSaveDoc& doc, XmlNode dataNode, const TChukihyoRendoIO& io);

} // namespace zr
