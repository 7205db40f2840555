#pragma once

#include "export/XmlSaveDoc.h"

#include <string>
#include <string_view>
#include <vector>

namespace zr {

// One statement line to be written, in final order.
struct THojinZeiItemValue {
    std::string SortKey; // 7 characters for a group line, 8 for an item line
    int Level = 0;       // nesting depth; 0 for the top groups of a block
    bool IsItem = false; // a leaf line with an amount, else a group line
    std::string TagName; // element name of a group line; "Item" for item lines
    std::string Label;
    std::string Amount; // formatted, empty for zero
};

using THojinZeiItemValues = std::vector<THojinZeiItemValue>;

// Writes lines as the element blockName under dataNode and returns it. A line of level L goes
// under the group of level L-1 written last before it (the block element for level 0): items
// as <Item Label="..">amount</Item>, groups as <TagName Label=".." Amount=".."> with Amount
// only when not empty. Throws std::invalid_argument for a line that has no such group (its
// level skips one, follows a later line of a lower level, or lies beyond the eight levels).
XmlNode WriteItemBlock(TXmlSaveDoc& doc, XmlNode dataNode, std::string_view blockName,
                       const THojinZeiItemValues& lines);

} // namespace zr
