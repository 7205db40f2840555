#pragma once

#include "sample/DataSetGenerator.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zr::sample {

struct SampleOptions {
    // The machine-wide application-data folder; the installation goes into its HomeDir.
    std::filesystem::path appDataDir;
    int journalLines = kDefaultJournalLines;
    std::uint32_t seed = 1;
    // Replace an installation that is already there.
    bool force = false;
    // More clients beside the demo's own data sets (ClientDataSets.h), and what is told as each
    // of them is made (its code, how many are made, how many there are).
    int clients = 0;
    std::function<void(const std::string& code, int made, int count)> clientMade;
};

// Why an installation could not be made. The first two are the caller's to fix (the command
// line's exit code 2); Failed is anything that went wrong while building.
class SampleError : public std::runtime_error {
public:
    enum class Kind { AlreadyExists, NotWritable, Failed };
    SampleError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind GetKind() const { return kind_; }

private:
    Kind kind_;
};

struct SampleOperator {
    int code = 0; // the code typed at the logon
    std::string name;
    int jobLevel = 0;
    std::string password;
};

// The operators of the demo installation.
const std::vector<SampleOperator>& SampleOperators();

struct SampleInstallation {
    std::filesystem::path dataRoot; // the application-data folder + HomeDir
    std::filesystem::path sysDir;   // holds the system database
    struct DataSet {
        int rec = 0;
        std::filesystem::path folder;
        std::string companyName;
        int dataType = 0;
        std::string version;
    };
    std::vector<DataSet> dataSets;
    // Data sets kept on the installation's shared server (NETDRIVE 1): not in their local
    // working folder until received.
    struct SharedDataSet {
        int rec = 0;
        std::filesystem::path shareFolder;
        std::filesystem::path localFolder;
        std::string companyName;
        int gassan = 0;
        std::vector<std::filesystem::path> children; // share folders of the merged children
    };
    std::vector<SharedDataSet> sharedDataSets;
};

// Lays out a complete accounting installation with the demo data sets under
// options.appDataDir + HomeDir (names from AppInfo.ini beside the executable). The installation
// is built beside its place and moved in at the end, so a failure leaves either the previous
// installation or none, never a half-made one. Throws SampleError.
SampleInstallation CreateSampleInstallation(const SampleOptions& options);

} // namespace zr::sample
