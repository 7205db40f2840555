/*
 * Reads a written intermediate file with libxml2 and condenses its statements into an
 * ExportSummary. ReadExportSummary parses the file and takes the root's last element as the
 * statement part. For each block below it, the summary records the block's name and the count of
 * every element nested beneath it. The first two blocks also give their top groups' totals,
 * through TopGroups and GroupTotal. The parsed document is owned by a unique_ptr with DocFree, so
 * it is freed on the normal return and on every throw.
 */
#include "corptax/ExportSummary.h"

#include "export/Cp932XmlEncoding.h"

#include <cstdint>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zr {
namespace {

constexpr const char* kLabelAttr = "Label";
constexpr const char* kAmountAttr = "Amount";
constexpr const char* kItemElement = "Item";

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// libxml2 gives null for a missing name or value; that becomes an empty string.
std::string Text(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

std::string Attribute(xmlNode* node, const char* name) {
    // xmlGetProp returns a copy the caller owns, so the text is copied into a std::string before
    // xmlFree releases it.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = Text(value);
    xmlFree(value);
    return text;
}

int CountElements(xmlNode* node) {
    int count = 0;
    for (xmlNode* child = xmlFirstElementChild(node); child != nullptr;
         child = xmlNextElementSibling(child)) {
        // Counts all descendants, not just children: a block of 2 groups holding 3 items each
        // gives 2 + 6 = 8.
        count += 1 + CountElements(child);
    }
    return count;
}

// A top group of the balance sheet is written without its amount; when it holds only groups,
// their amounts add up to it.
std::optional<std::int64_t> GroupTotal(xmlNode* group) {
    // A written amount wins; std::stoll throws on text that is not a number, and that passes to
    // the caller.
    const std::string written = Attribute(group, kAmountAttr);
    if (!written.empty()) {
        return std::stoll(written);
    }
    std::int64_t sum = 0;
    bool any = false;
    for (xmlNode* child = xmlFirstElementChild(group); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (Text(child->name) == kItemElement) {
            // An Item child means the group lists items and their subtotals, so no total can be
            // formed.
            return std::nullopt;
        }
        const std::string amount = Attribute(child, kAmountAttr);
        sum += amount.empty() ? 0 : std::stoll(amount);
        any = true;
    }
    // Child groups of 100 and 250 plus one without an amount give 350; a group with no amount and
    // no children gives 0.
    return any ? std::optional<std::int64_t>(sum) : std::optional<std::int64_t>(0);
}

std::vector<ExportSummary::Total> TopGroups(xmlNode* block) {
    std::vector<ExportSummary::Total> totals;
    for (xmlNode* child = xmlFirstElementChild(block); child != nullptr;
         child = xmlNextElementSibling(child)) {
        totals.push_back({Attribute(child, kLabelAttr), GroupTotal(child)});
    }
    return totals;
}

} // namespace

ExportSummary ReadExportSummary(const std::filesystem::path& file) {
    // Registered before parsing, so a file declaring that encoding can be read.
    RegisterCp932XmlEncoding();
    const std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR));
    xmlNode* root = doc != nullptr ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr) {
        throw std::runtime_error("not a readable intermediate file: " + file.string());
    }
    // The statements are the last part of the file.
    xmlNode* data = xmlLastElementChild(root);
    ExportSummary summary;
    int position = 0;
    // Without a last element the loop does not run, and an empty summary is returned.
    for (xmlNode* block = data != nullptr ? xmlFirstElementChild(data) : nullptr; block != nullptr;
         block = xmlNextElementSibling(block), ++position) {
        summary.Blocks.push_back({Text(block->name), CountElements(block)});
        // position counts blocks from 0: block 0 is the balance sheet, block 1 the income
        // statement, and later blocks are only counted.
        if (position == 0) {
            summary.BalanceSheetTotals = TopGroups(block);
        } else if (position == 1) {
            summary.IncomeStatementTotals = TopGroups(block);
        }
    }
    return summary;
}

} // namespace zr
