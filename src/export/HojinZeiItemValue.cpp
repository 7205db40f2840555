/*
 * Turns an ordered list of statement lines into nested elements under one block element. The slots
 * array keeps the last element opened at each depth. A line takes the slot just above its level as
 * its parent, then clears its own slot and every deeper one, and a group line fills its own slot.
 * So a later line can only attach to a group written before it at a lower level.
 */
#include "export/HojinZeiItemValue.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zr {
namespace {

constexpr const char* kItemTag = "Item";
constexpr const char* kLabelAttr = "Label";
constexpr const char* kAmountAttr = "Amount";

// Slot 0 holds DATA, slot 1 the block, slot 2+L the open group of level L.
constexpr int kSlotCount = 10;

} // namespace

XmlNode WriteItemBlock(TXmlSaveDoc& doc, XmlNode dataNode, std::string_view blockName,
                       const THojinZeiItemValues& lines) {
    std::array<XmlNode, kSlotCount> slots{};
    slots[0] = dataNode;
    slots[1] = doc.AddNode(dataNode, blockName);

    for (const auto& line : lines) {
        const int parentSlot = 1 + line.Level;
        const int ownSlot = parentSlot + 1;
        // An item needs only its parent slot, while a group also needs its own: items fit up to
        // level 8, groups up to level 7, and a negative level never fits.
        const bool fits = line.Level >= 0 && (line.IsItem ? parentSlot : ownSlot) < kSlotCount;
        if (!fits || slots[parentSlot] == nullptr) {
            throw std::invalid_argument("statement line " + line.SortKey + " of " +
                                        std::string(blockName) + " has level " +
                                        std::to_string(line.Level) + " but no open parent group");
        }
        // Whatever was open at this level or deeper is closed by this line.
        std::fill(slots.begin() + std::min(ownSlot, kSlotCount), slots.end(), nullptr);

        if (line.IsItem) {
            doc.AddTextNode(slots[parentSlot], kItemTag, line.Amount, kLabelAttr, line.Label);
            continue;
        }
        TXmlNodeAttrs attrs{{kLabelAttr, line.Label}};
        if (!line.Amount.empty()) {
            attrs.push_back({kAmountAttr, line.Amount});
        }
        slots[ownSlot] = doc.AddNode(slots[parentSlot], line.TagName, attrs);
    }
    return slots[1];
}

} // namespace zr
