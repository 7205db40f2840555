#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zr::review {

// Amounts of the intermediate file are whole yen.
using Yen = std::int64_t;

// The file is not an intermediate file: not a regular file, larger than any intermediate file,
// not XML, a document type declaration, another document, cut off, or an amount that is not a
// number or beyond what a balance sheet can hold. The text says which.
class EIntermediateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line of the balance sheet, the income statement, the cost of manufacturing or the
// appropriation: a group with its lines below it, or an item.
struct StatementLine {
    std::string Element; // the group's element name; "Item" for an item
    std::string Label;   // caption as the user wrote it (the writer's own escaping undone)
    // A group's Amount attribute (none when the file writes none, which reads as zero); an
    // item's text.
    std::optional<Yen> Amount;
    std::vector<StatementLine> Lines;

    bool IsItem() const { return Element == "Item"; }
    Yen Value() const { return Amount.value_or(0); }
    // The group directly below this one with that element name, nullptr when there is none.
    const StatementLine* Group(std::string_view element) const;
};

// A block of statement lines (BalanceSheet, IncomeStatement, ScheduleCostGoodsManufactured).
struct Statement {
    std::vector<StatementLine> Lines;

    // The group with that element name at any depth, nullptr when there is none.
    const StatementLine* Find(std::string_view element) const;
    bool Empty() const { return Lines.empty(); }
};

// One column of the statement of changes in net assets.
struct EquityColumn {
    struct Change {
        std::string Reason;
        Yen Amount = 0;
    };
    std::string Item; // AccountList: the equity item
    Yen Opening = 0;
    std::optional<Yen> TotalChanges; // none when the element is empty
    std::vector<Change> Changes;
    Yen Closing = 0;
};

// One element of the notes, in document order; Depth 0 lies directly under the block.
struct NoteEntry {
    std::string Element;
    int Depth = 0;
    std::vector<std::string> Lines; // the Line texts, their trailing line breaks removed
};

// The statement of appropriation of retained earnings of a medical corporation with the
// officers who sign it.
struct Appropriation {
    struct Officer {
        std::string Title;
        std::string Name;
    };
    std::string Title;                  // StatementTitle: 利益 or 損失
    std::string ApprovalDate;           // empty as the export writes it
    std::vector<StatementLine> Amounts; // the groups of the unappropriated earnings and their use
    std::string DirectorsDate;
    std::vector<Officer> Directors;
    std::string AuditorsDate;
    std::vector<Officer> Auditors;
};

// The largest file read: the statements of the largest layout with every note filled take a
// few hundred kilobytes. A bigger one is refused before it is parsed.
inline constexpr std::size_t kMaxIntermediateFileBytes = 8 * 1024 * 1024;
// The most elements a file may hold; the parse stops at the next one.
inline constexpr std::size_t kMaxIntermediateFileElements = 100000;
// The largest amount the accounting data can hold: its currency is a 64-bit count of
// ten-thousandths of a yen.
inline constexpr Yen kMaxAmount = 922337203685477;

// What an intermediate file says, read back as the filing application reads it.
struct IntermediateFile {
    // The XML declaration as written: version and encoding, empty when missing.
    std::string XmlVersion;
    std::string XmlEncoding;
    // The blocks below DATA in document order, each with the number of elements below it.
    struct Block {
        std::string Name;
        int Elements = 0;
    };
    // Element names below REPORT, in document order.
    std::vector<std::string> Sections;
    std::vector<Block> Blocks;
    // The SYSTEM and BASIC texts in document order (element name, text); BASIC's PATTERN is
    // named with an empty text.
    std::vector<std::pair<std::string, std::string>> SystemFields;
    std::vector<std::pair<std::string, std::string>> BasicFields;
    std::string Company;  // KOMONSAKINAME
    std::string YearFrom; // JIGYOUNENDOFROM, yyyymmdd
    std::string YearTo;   // JIGYOUNENDOTO

    Statement BalanceSheet;
    Statement IncomeStatement;
    Statement Manufacturing;
    std::optional<std::vector<EquityColumn>> Equity;
    std::optional<std::vector<NoteEntry>> Notes;
    std::optional<::zr::review::Appropriation> Appropriation;

    // The medical layout: its file carries the appropriation and no income-taxes group.
    bool Medical() const { return Appropriation.has_value(); }
};

// Reads an intermediate file (CP932, declared Shift_JIS) with libxml2; texts in UTF-8.
// Throws EIntermediateFileError when the file is not one, std::filesystem::filesystem_error
// when it cannot be read.
IntermediateFile ReadIntermediateFile(const std::filesystem::path& file);

// The same from the file's bytes.
IntermediateFile ParseIntermediateFile(std::string_view bytes);

} // namespace zr::review
