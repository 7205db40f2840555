/*
 * Writes the equity statement under the data node as one XML block. Each item with data gets one
 * element, holding its previous balance, its changes during the period and its current balance, in
 * that order.
 */
#include "corptax/EquityStatement.h"

namespace zr {
namespace {

// Element names of the block.
constexpr const char* kBlockElement = "StatementChangesNetAssets";
constexpr const char* kSelectElement = "Select";
constexpr const char* kItemElement = "ChangesNetAssetsItem";
constexpr const char* kAccountListElement = "AccountList";
constexpr const char* kPreviousElement = "BalanceEndPreviousPeriod";
constexpr const char* kDuringElement = "ChangesItemsDuringPeriod";
constexpr const char* kTotalChangesElement = "TotalChangesItemsDuringPeriod";
constexpr const char* kChangesItemElement = "ChangesItem";
constexpr const char* kReasonElement = "Reason";
constexpr const char* kAmountElement = "Amount";
constexpr const char* kCurrentElement = "BalanceEndCurrentPeriod";

} // namespace

void WriteEquityStatement(TXmlSaveDoc& doc, XmlNode dataNode, const TEquityStatement& statement) {
    XmlNode block = doc.AddNode(dataNode, kBlockElement);
    // Select is always written as 1, so even a statement with no items still produces the block.
    doc.AddTextNode(block, kSelectElement, "1");
    for (const THojinZeiKabunusiSisanItemValue& item : statement.Items) {
        // Items without data are left out entirely, together with their changes.
        if (!item.HasData) {
            continue;
        }
        XmlNode itemNode = doc.AddNode(block, kItemElement);
        doc.AddTextNode(itemNode, kAccountListElement, item.ItemName);
        doc.AddTextNode(itemNode, kPreviousElement, item.BalanceEndPreviousPeriod.FormatHash());
        XmlNode during = doc.AddNode(itemNode, kDuringElement);
        // The total comes before the changes for each reason, which follow the order of the item's
        // Changes vector.
        doc.AddTextNode(during, kTotalChangesElement, item.TotalChanges.FormatHash());
        for (const THojinZeiHendouJiyuuItemValue& change : item.Changes) {
            XmlNode changeNode = doc.AddNode(during, kChangesItemElement);
            doc.AddTextNode(changeNode, kReasonElement, change.ReasonName);
            doc.AddTextNode(changeNode, kAmountElement, change.Amount.FormatHash());
        }
        doc.AddTextNode(itemNode, kCurrentElement, item.BalanceEndCurrentPeriod.FormatHash());
    }
}

} // namespace zr
