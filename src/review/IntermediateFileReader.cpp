#include "export/Cp932XmlEncoding.h"
#include "export/TextHelpers.h"
#include "review/IntermediateFile.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <memory>

namespace zr::review {
namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string_view Name(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

std::string RawText(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// The writer escapes every text once before the serializer escapes it again, so "&amp;" in the
// parsed text is the user's "&".
std::string Text(xmlNode* node) {
    return UnescapeXmlText(RawText(node));
}

std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return UnescapeXmlText(text);
}

bool HasAttribute(xmlNode* node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

template <typename Visit> void ForEachChild(xmlNode* node, Visit visit) {
    for (xmlNode* child = xmlFirstElementChild(node); child != nullptr;
         child = xmlNextElementSibling(child)) {
        visit(child);
    }
}

xmlNode* Child(xmlNode* node, std::string_view name) {
    for (xmlNode* child = xmlFirstElementChild(node); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (Name(child) == name) {
            return child;
        }
    }
    return nullptr;
}

std::string ChildText(xmlNode* node, std::string_view name) {
    xmlNode* child = Child(node, name);
    return child != nullptr ? Text(child) : std::string();
}

// An amount as the file writes it: a whole number, or nothing for zero.
std::optional<Yen> ParseAmount(const std::string& text, std::string_view where) {
    if (text.empty()) {
        return std::nullopt;
    }
    Yen value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        throw EIntermediateFileError("the amount of " + std::string(where) +
                                     " is not a whole number: \"" + text + "\"");
    }
    return value;
}

Yen AmountOf(xmlNode* node, std::string_view name) {
    xmlNode* child = Child(node, name);
    if (child == nullptr) {
        return 0;
    }
    return ParseAmount(RawText(child), name).value_or(0);
}

StatementLine ReadLine(xmlNode* node) {
    StatementLine line;
    line.Element = Name(node);
    line.Label = Attribute(node, "Label");
    const std::string where = line.Element + " \"" + line.Label + "\"";
    if (line.IsItem()) {
        line.Amount = ParseAmount(RawText(node), where);
        return line;
    }
    if (HasAttribute(node, "Amount")) {
        line.Amount = ParseAmount(Attribute(node, "Amount"), where);
    }
    ForEachChild(node, [&](xmlNode* child) { line.Lines.push_back(ReadLine(child)); });
    return line;
}

Statement ReadStatement(xmlNode* block) {
    Statement statement;
    if (block != nullptr) {
        ForEachChild(block, [&](xmlNode* child) { statement.Lines.push_back(ReadLine(child)); });
    }
    return statement;
}

std::vector<EquityColumn> ReadEquity(xmlNode* block) {
    std::vector<EquityColumn> columns;
    ForEachChild(block, [&](xmlNode* node) {
        if (Name(node) != "ChangesNetAssetsItem") {
            return;
        }
        EquityColumn column;
        column.Item = ChildText(node, "AccountList");
        column.Opening = AmountOf(node, "BalanceEndPreviousPeriod");
        column.Closing = AmountOf(node, "BalanceEndCurrentPeriod");
        if (xmlNode* changes = Child(node, "ChangesItemsDuringPeriod")) {
            if (xmlNode* total = Child(changes, "TotalChangesItemsDuringPeriod")) {
                column.TotalChanges = ParseAmount(RawText(total), "TotalChangesItemsDuringPeriod");
            }
            ForEachChild(changes, [&](xmlNode* change) {
                if (Name(change) == "ChangesItem") {
                    column.Changes.push_back(
                        {ChildText(change, "Reason"), AmountOf(change, "Amount")});
                }
            });
        }
        columns.push_back(std::move(column));
    });
    return columns;
}

void ReadNotes(xmlNode* node, int depth, std::vector<NoteEntry>& notes) {
    ForEachChild(node, [&](xmlNode* child) {
        if (Name(child) == "Line") {
            return;
        }
        NoteEntry entry{std::string(Name(child)), depth, {}};
        ForEachChild(child, [&](xmlNode* line) {
            if (Name(line) == "Line") {
                std::string text = Text(line);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                    text.pop_back();
                }
                entry.Lines.push_back(std::move(text));
            }
        });
        notes.push_back(std::move(entry));
        ReadNotes(child, depth + 1, notes);
    });
}

std::vector<Appropriation::Officer> ReadOfficers(xmlNode* report, std::string_view element,
                                                 std::string_view title, std::string_view name) {
    std::vector<Appropriation::Officer> officers;
    ForEachChild(report, [&](xmlNode* officer) {
        if (Name(officer) == element) {
            officers.push_back({ChildText(officer, title), ChildText(officer, name)});
        }
    });
    return officers;
}

Appropriation ReadAppropriation(xmlNode* block) {
    Appropriation appropriation;
    appropriation.Title = ChildText(block, "StatementTitle");
    appropriation.ApprovalDate =
        ChildText(block, "StatementAppropriationRetainedEarningsAGMApprovalDate");
    if (xmlNode* amounts =
            Child(block, "AppropriationUnappropriatedRetainedEarningsEndYearAbstract")) {
        ForEachChild(amounts,
                     [&](xmlNode* group) { appropriation.Amounts.push_back(ReadLine(group)); });
    }
    if (xmlNode* notes = Child(block, "StatementAppropriationRetainedEarningsNotesAbstract")) {
        if (xmlNode* directors = Child(notes, "DirectorsReportAbstract")) {
            appropriation.DirectorsDate = ChildText(directors, "DirectorsReportingDate");
            appropriation.Directors =
                ReadOfficers(directors, "Directors", "DirectorTitle", "DirectorName");
        }
        if (xmlNode* auditors = Child(notes, "AuditorsReportAbstract")) {
            appropriation.AuditorsDate = ChildText(auditors, "AuditorsReportingDate");
            appropriation.Auditors =
                ReadOfficers(auditors, "Auditors", "AuditorTitle", "AuditorName");
        }
    }
    return appropriation;
}

void ReadTexts(xmlNode* section, IntermediateFile& file) {
    if (section == nullptr) {
        return;
    }
    ForEachChild(section, [&](xmlNode* node) {
        if (xmlFirstElementChild(node) == nullptr) {
            file.System.emplace_back(std::string(Name(node)), Text(node));
        }
    });
}

std::string ParseErrorText() {
    const xmlError* error = xmlGetLastError();
    if (error == nullptr || error->message == nullptr) {
        return "not XML";
    }
    std::string message = error->message;
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    return "not well-formed XML (line " + std::to_string(error->line) + ": " + message + ")";
}

} // namespace

const StatementLine* StatementLine::Group(std::string_view element) const {
    for (const StatementLine& line : Lines) {
        if (line.Element == element) {
            return &line;
        }
    }
    return nullptr;
}

namespace {
const StatementLine* FindIn(const std::vector<StatementLine>& lines, std::string_view element) {
    for (const StatementLine& line : lines) {
        if (line.Element == element) {
            return &line;
        }
        if (const StatementLine* found = FindIn(line.Lines, element)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

const StatementLine* Statement::Find(std::string_view element) const {
    return FindIn(Lines, element);
}

IntermediateFile ParseIntermediateFile(std::string_view bytes) {
    RegisterCp932XmlEncoding();
    xmlResetLastError();
    const std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (doc == nullptr) {
        throw EIntermediateFileError(ParseErrorText());
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || Name(root) != "REPORT") {
        throw EIntermediateFileError("the document is \"" +
                                     std::string(root != nullptr ? Name(root) : "") +
                                     "\", not the REPORT of an intermediate file");
    }
    xmlNode* data = Child(root, "DATA");
    if (data == nullptr) {
        throw EIntermediateFileError("the REPORT has no DATA element");
    }
    IntermediateFile file;
    ReadTexts(Child(root, "SYSTEM"), file);
    ReadTexts(Child(root, "BASIC"), file);
    for (const auto& [name, text] : file.System) {
        if (name == "KOMONSAKINAME") {
            file.Company = text;
        } else if (name == "JIGYOUNENDOFROM") {
            file.YearFrom = text;
        } else if (name == "JIGYOUNENDOTO") {
            file.YearTo = text;
        }
    }
    file.BalanceSheet = ReadStatement(Child(data, "BalanceSheet"));
    file.IncomeStatement = ReadStatement(Child(data, "IncomeStatement"));
    file.Manufacturing = ReadStatement(Child(data, "ScheduleCostGoodsManufactured"));
    if (xmlNode* equity = Child(data, "StatementChangesNetAssets")) {
        file.Equity = ReadEquity(equity);
    }
    if (xmlNode* notes = Child(data, "ListNotesNonConsolidated")) {
        file.Notes.emplace();
        ReadNotes(notes, 0, *file.Notes);
    }
    if (xmlNode* appropriation = Child(data, "StatementAppropriationRetainedEarnings")) {
        file.Appropriation = ReadAppropriation(appropriation);
    }
    return file;
}

IntermediateFile ReadIntermediateFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::filesystem::filesystem_error("cannot open the file", path,
                                                std::error_code(errno, std::generic_category()));
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseIntermediateFile(bytes);
}

} // namespace zr::review
