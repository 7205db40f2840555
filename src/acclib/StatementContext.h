#pragma once

#include "acclib/DataSetFacts.h"
#include "acclib/StatementLayout.h"
#include "acclib/StatementSource.h"

namespace zr {

// Everything a load or a computation of statement lines works with, held by the owner of the
// open data set.
struct StatementContext {
    const StatementLayout& Layout;
    const DataSetFacts& Facts;
    StatementSource& Source;
};

} // namespace zr
