#pragma once

#include "acclib/StatementLayout.h"
#include "corptax/HojinZeiDataMake.h"
#include "platform/Cp932.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace zr::test {

// What a saved document holds inside DATA, decoded to UTF-8.
inline std::string SavedData(const TXmlSaveDoc& doc) {
    static int saved = 0;
    const std::filesystem::path file = TestTmp() / ("corptax-data." + std::to_string(::getpid()) +
                                                    "." + std::to_string(++saved) + ".xml");
    doc.SaveToFile(file);
    const std::string text = Cp932ToUtf8(ReadBytes(file));
    std::filesystem::remove(file);
    const auto begin = text.find("<DATA>");
    const auto end = text.find("</DATA>");
    return begin == std::string::npos || end == std::string::npos
               ? text
               : text.substr(begin + 6, end - begin - 6);
}

// One block written from a line list, as the file holds it.
inline std::string BlockXml(const THojinZeiItemValues& lines) {
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    doc.CreateRootNode("REPORT");
    WriteItemBlock(doc, doc.AddNode(nullptr, "DATA"), "Block", lines);
    return SavedData(doc);
}

// Computed statement lines laid out by hand: every line added is shown in the order of the
// calls, total lines (without account code) at their slots of the ordinary layout, accounts after
// them.
class StatementLinesTest : public ::testing::Test {
protected:
    explicit StatementLinesTest(int dataKind = 1) : make(layout) {
        make.DataKind = dataKind;
        make.Lines.assign(500, TBALANCE{});
    }

    TBALANCE& Account(const std::string& code, int lineNo, const std::string& name, int taishaku,
                      std::int64_t yen) {
        TBALANCE& line = Put(nextAccount_, code, lineNo, name, taishaku, yen);
        line.KCODE = std::to_string(nextAccount_++);
        return line;
    }
    TBALANCE& Total(TotalGroup group, const std::string& code, const std::string& name,
                    std::int64_t yen) {
        return Put(layout.Slot(group), code, 0, name, 3, yen);
    }

    StatementLayout layout;
    THojinZeiDataMake make;

private:
    TBALANCE& Put(int slot, const std::string& code, int lineNo, const std::string& name,
                  int taishaku, std::int64_t yen) {
        TBALANCE& line = make.Lines.at(static_cast<std::size_t>(slot));
        line.GROUPM1 = line.GROUPM2 = code;
        line.MSTREC = lineNo;
        line.KNAME = name;
        line.TAISHAKU = taishaku;
        line.ZANDAKA = Amount::FromYen(yen);
        make.Order.push_back({code, slot});
        return line;
    }

    int nextAccount_ = StatementLayout::kOrdinaryFirstLine;
};

} // namespace zr::test
