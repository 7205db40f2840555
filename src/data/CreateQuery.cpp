/*
 * Picks the transaction from the connection name and the snapshot flag and wraps it in a new
 * query; any std::exception during construction gives null instead.
 */
#include "data/CreateQuery.h"

#include "data/TDM.h"

namespace zr {

std::unique_ptr<fb::Query> CreateQuery(TDM& dm, const std::string& name, bool snapshot) {
    try {
        fb::Transaction& transaction =
            name == kSystemConnection ? dm.IBTransactionDEF
                                      : (snapshot ? dm.IBTransactionDATSS : dm.IBTransactionDAT);
        return std::make_unique<fb::Query>(transaction);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace zr
