/*
 * Writes an appropriation statement as XML. Under the statement's block come its title and the
 * approval date, then the unappropriated amount with one matching item. After that come the
 * deficit, reversal and appropriation groups, each written only when its Has flag is set. Last
 * come the notes with the directors' and the auditors' reports.
 */
#include "corptax/Appropriation.h"
#include "data/text/WideText.h"

#include <span>

namespace zr {
namespace {

constexpr const char* kLabel = "Label";
constexpr const char* kAmount = "Amount";
constexpr const char* kItem = "Item";
constexpr const char* kUnappropriatedCaption = "当期未処分利益";

// A name made only of spaces counts as no name.
bool HasName(const std::string& name) {
    return !RemoveSpaces(name).empty();
}

// A group captioned and totalled by entry 0, with an item for each other entry that has an
// amount.
void WriteEntries(TXmlSaveDoc& doc, XmlNode parent, const char* element,
                  std::span<const TRiekiSyobunItemValue> entries) {
    // Entry 0 supplies the group's Label and Amount attributes, which are the caption and total
    // that FillEntries put there.
    const XmlNode group =
        doc.AddNode(parent, element, {{kLabel, entries[0].Name}, {kAmount, entries[0].Amount}});
    for (const TRiekiSyobunItemValue& entry : entries.subspan(1)) {
        // An amount formats as empty when it is zero, so lines without an amount are left out,
        // even when they have a name.
        if (!entry.Amount.empty()) {
            doc.AddTextNode(group, kItem, entry.Amount, kLabel, entry.Name);
        }
    }
}

} // namespace

void WriteAppropriation(TXmlSaveDoc& doc, XmlNode dataNode, const TRiekiSyobun& appropriation) {
    const XmlNode block = doc.AddNode(dataNode, "StatementAppropriationRetainedEarnings");
    doc.AddTextNode(block, "StatementTitle", appropriation.StatementTitle);
    doc.AddTextNode(block, "StatementAppropriationRetainedEarningsAGMApprovalDate",
                    appropriation.ApprovalDate);

    const XmlNode amounts =
        doc.AddNode(block, "AppropriationUnappropriatedRetainedEarningsEndYearAbstract");
    const XmlNode unappropriated =
        doc.AddNode(amounts, "UnappropriatedRetainedEarningsEndYear",
                    {{kLabel, kUnappropriatedCaption}, {kAmount, appropriation.Unappropriated}});
    // The unappropriated amount appears twice: as the group's Amount attribute and as its only
    // Item.
    doc.AddTextNode(unappropriated, kItem, appropriation.Unappropriated, kLabel,
                    kUnappropriatedCaption);
    if (appropriation.HasDeficit) {
        WriteEntries(doc, amounts, "DispositionDeficit", appropriation.DispositionDeficit);
    }
    if (appropriation.HasReversal) {
        WriteEntries(doc, amounts, "ReversalVoluntaryReserve", appropriation.ReversalReserve);
    }
    if (appropriation.HasAppropriations) {
        WriteEntries(doc, amounts, "Appropriations", appropriation.Appropriations);
    }

    const XmlNode notes = doc.AddNode(block, "StatementAppropriationRetainedEarningsNotesAbstract");
    const XmlNode directors = doc.AddNode(notes, "DirectorsReportAbstract");
    doc.AddTextNode(directors, "DirectorsReportingDate", appropriation.DirectorsDate);
    for (const TYakuinItemValue& director : appropriation.Directors) {
        // A director without a name gets no Directors node at all.
        if (HasName(director.Name)) {
            const XmlNode node = doc.AddNode(directors, "Directors");
            doc.AddTextNode(node, "DirectorTitle", director.Title);
            doc.AddTextNode(node, "DirectorName", director.Name);
        }
    }
    const XmlNode auditors = doc.AddNode(notes, "AuditorsReportAbstract");
    doc.AddTextNode(auditors, "AuditorsReportingDate", appropriation.AuditorsDate);
    for (const TYakuinItemValue& auditor : appropriation.Auditors) {
        // Each of the two auditor slots gets an Auditors node; the title and name inside it are
        // written only when the name is not blank.
        const XmlNode node = doc.AddNode(auditors, "Auditors");
        if (HasName(auditor.Name)) {
            doc.AddTextNode(node, "AuditorTitle", auditor.Title);
            doc.AddTextNode(node, "AuditorName", auditor.Name);
        }
    }
}

} // namespace zr
