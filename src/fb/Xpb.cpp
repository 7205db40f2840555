/*
 * Wraps a client-library parameter-block builder of the given kind. Every insert goes through the
 * shared Status, so a failure throws Error, and the insert calls return the object so they can be
 * chained. Buffer and Length read the block as built so far, and the destructor disposes of the
 * builder.
 */
#include "fb/Xpb.h"

#include "fb/Master.h"

namespace zr::fb {

Xpb::Xpb(Status& status, unsigned kind)
    : status_(status), builder_(Util()->getXpbBuilder(&status, kind, nullptr, 0)) {}

Xpb::~Xpb() {
    builder_->dispose();
}

Xpb& Xpb::Tag(unsigned char tag) {
    builder_->insertTag(&status_, tag);
    return *this;
}

Xpb& Xpb::Int(unsigned char tag, int value) {
    builder_->insertInt(&status_, tag, value);
    return *this;
}

Xpb& Xpb::String(unsigned char tag, const std::string& value) {
    builder_->insertString(&status_, tag, value.c_str());
    return *this;
}

const unsigned char* Xpb::Buffer() {
    return builder_->getBuffer(&status_);
}

unsigned Xpb::Length() {
    return builder_->getBufferLength(&status_);
}

} // namespace zr::fb
