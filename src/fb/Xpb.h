#pragma once

#include "fb/Status.h"

#include <string>

namespace zr::fb {

// A parameter block (DPB, TPB, SPB) built by the client library, released with the object.
class Xpb {
public:
    Xpb(Status& status, unsigned kind);
    ~Xpb();
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    Xpb& Tag(unsigned char tag);
    Xpb& Int(unsigned char tag, int value);
    Xpb& String(unsigned char tag, const std::string& value);

    const unsigned char* Buffer();
    unsigned Length();

private:
    Status& status_;
    Firebird::IXpbBuilder* builder_;
};

} // namespace zr::fb
