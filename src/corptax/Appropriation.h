#pragma once

#include "export/XmlSaveDoc.h"

#include <array>
#include <string>

namespace zr {

// One line of the appropriation: a name and its formatted amount ("" for zero).
struct TRiekiSyobunItemValue {
    std::string Name;
    std::string Amount;
};

// An officer who signs the statement.
struct TYakuinItemValue {
    std::string Title;
    std::string Name;
};

// The statement of appropriation of retained earnings of a medical corporation with the
// officers who sign it. Entry 0 of each list holds its caption and total.
struct TRiekiSyobun {
    std::string StatementTitle; // "利益" or "損失"
    std::string ApprovalDate;   // always empty
    std::string Unappropriated;
    std::array<TRiekiSyobunItemValue, 8> DispositionDeficit;
    bool HasDeficit = false;
    std::array<TRiekiSyobunItemValue, 4> ReversalReserve;
    bool HasReversal = false;
    std::array<TRiekiSyobunItemValue, 8> Appropriations;
    bool HasAppropriations = false;
    std::string DirectorsDate; // "yyyy-mm-dd" or empty
    std::array<TYakuinItemValue, 7> Directors;
    std::string AuditorsDate;
    std::array<TYakuinItemValue, 2> Auditors;
};

// Writes StatementAppropriationRetainedEarnings under dataNode.
void WriteAppropriation(TXmlSaveDoc& doc, XmlNode dataNode, const TRiekiSyobun& appropriation);

// A meeting date kept as three numbers of the Heisei era ("21", "6", "28"): "yyyy-mm-dd", or
// empty when the parts make no date; a part that is not a number counts as 0.
std::string HeiseiMeetingDate(const std::string& year, const std::string& month,
                              const std::string& day);

} // namespace zr
