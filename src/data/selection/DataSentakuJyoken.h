#pragma once

#include "data/selection/DataSentakuRec.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zr {

// What the selection dialog is asked to offer (its start parameters' filter keys) and what its
// search narrows it to.
struct TDataSentakuJyoken {
    bool JyokenSet = false;   // without it only the search applies
    int DataType = 0;         // above 0: that DATATYPE; -13: corporations and medical corporations
    int CodeType = 0;         // with DataType above 0: that CODETYPE too
    std::string DataVerMajor; // VER_MAJOR as text; empty: any version
    // The search: name contained (compared in full width), person in charge (0: anyone),
    // leading part of the code ignoring case.
    std::string Name;
    int Tantou = 0;
    std::string CodePrefix;
};

// The start parameters of the selection dialog ("key=value" lines).
struct TDataSentakuParams {
    int SyoriType = 0; // processing type, 0 to 5
    int FormStyle = 0; // 0 child window, 1 frame, 2 normal window, other: stays on top
    TDataSentakuJyoken Jyoken;
};

// A processing type outside 0 to 5; the text is the dialog's message.
class ESyoriTypeRange : public std::out_of_range {
public:
    ESyoriTypeRange();
};

// Reads the start parameters; keys are compared without regard to case, a value that is not a
// number counts as 0. Throws ESyoriTypeRange.
TDataSentakuParams ParseDataSentakuParams(const std::vector<std::string>& lines);

// What the export asks the selection to offer: corporations and medical corporations of the
// major data version it needs (the "9" of requiredVersion "9.0.0"). The data page then refuses
// a data set below requiredVersion itself.
TDataSentakuJyoken ExportSelectionJyoken(const std::string& requiredVersion);

// Whether the dialog lists the entry.
bool MatchesJyoken(const TDataSentakuRec& entry, const TDataSentakuJyoken& jyoken);

// ASCII letters, digits, signs and blanks, and half-width katakana (with their voicing marks) in
// their full-width forms; everything else unchanged.
std::string ToFullWidth(const std::string& text);

} // namespace zr
