#pragma once

#include "platform/Date.h"
#include "platform/MessageCatalogue.h"

#include <filesystem>
#include <string>

namespace zr::review {

// Whose statements the file an export is about to replace holds, read from the file as the
// filing application reads it. A clerk working through one client after another keeps the last
// file's name on the file page: one company's statements must never replace another's, or
// another year's, without being asked.
struct TargetOwner {
    enum class Kind {
        NoFile,     // nothing there to replace
        Same,       // this company's file of this fiscal year
        Other,      // another company's file, or another fiscal year's
        Unreadable, // a file whose company and year cannot be read
    };
    Kind Of = Kind::NoFile;
    std::string Company;  // the file's company (KOMONSAKINAME)
    std::string YearFrom; // its fiscal year, yyyymmdd
    std::string YearTo;

    // Replacing the file needs the user's word (the wizard asks; the command line wants
    // --force).
    bool NeedsConsent() const { return Of == Kind::Other || Of == Kind::Unreadable; }
};

// Reads the company and fiscal year of file and compares them with the export's: company is
// the data set's name as the export writes it, yearStart and yearEnd its fiscal year.
TargetOwner ReadTargetOwner(const std::filesystem::path& file, const std::string& company,
                            const Date& yearStart, const Date& yearEnd);

// The wizard's question before it replaces a file that NeedsConsent, with the file as detail.
Message ReplaceQuestion(const TargetOwner& owner, const std::filesystem::path& file);

// The command line's refusal of a file that NeedsConsent when --force was not given.
Message ReplaceRefusal(const TargetOwner& owner, const std::filesystem::path& file);

} // namespace zr::review
