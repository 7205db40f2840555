#pragma once

#include "acclib/StatementContext.h"
#include "corptax/HojinZeiKabunusiSihonHendouKeisansyo.h"
#include "export/ComDataExport.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace zr {

class TDM;

// The export to the corporate-tax filing application: writes DATA from the open data set.
class THojinZeiDataExport : public TComDataExport {
public:
    using TComDataExport::TComDataExport;
    ~THojinZeiDataExport() override;

    // The equity statement's settings, made once after construction and freed on closing.
    void CreateKeisansyo();
    void FreeKeisansyo();

    // The open data set the next SetDataNode reads: its database module, the context of its
    // statement lines and the work copy of the wizard settings (the equity assignments). All
    // stay alive and unchanged until ClearDataSet or the next SetDataSet.
    void SetDataSet(TDM& dm, const StatementContext& statements, std::filesystem::path workCopy);
    void ClearDataSet() noexcept;

    // Computes and writes DATA. Throws EDataExportError: code 1 when the statements cannot be
    // loaded or computed, code 2 for a statement line without a print name, code 6 when the
    // equity statement does not pass its check (nothing written). Other errors of the
    // settings reads pass on. Without a data set: std::logic_error.
    void SetDataNode(TXmlSaveDoc& doc) override;

    // Made by CreateKeisansyo; its creation flag decides whether the equity statement is made.
    std::unique_ptr<THojinZeiKabunusiSihonHendouKeisansyo> Keisansyo;

private:
    TDM* dm_ = nullptr;
    std::optional<StatementContext> statements_;
    std::filesystem::path workCopy_;
};

// Turns a status of THojinZeiDataMake::Build into the EDataExportError the user is shown: 5
// and 6 as errors (codes 1 and 2), 9 as the information that the equity statement needs
// another look (code 6). Any other status is a success and returns.
void RaiseOnBuildStatus(int status);

} // namespace zr
