/*
 * Reads and writes a Firebird blob whole, in segments of at most 32768 bytes. OpenBlob holds the
 * open blob so that an exception between open and close still releases the interface. Close clears
 * the pointer so the destructor does nothing afterwards.
 */
#include "fb/Blob.h"

#include "fb/Status.h"

#include <algorithm>

namespace zr::fb {
namespace {

constexpr unsigned kSegmentSize = 32768;

// Closes a blob that an exception left open.
struct OpenBlob {
    Firebird::IBlob* blob;
    ~OpenBlob() {
        if (blob != nullptr) {
            blob->release();
        }
    }
    void Close(Status& status) {
        blob->close(&status); // releases the interface on success
        blob = nullptr;
    }
};

} // namespace

std::string ReadBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                     ISC_QUAD id) {
    Status status;
    OpenBlob blob{attachment->openBlob(&status, transaction, &id, 0, nullptr)};
    std::string bytes;
    char buffer[kSegmentSize];
    for (;;) {
        unsigned length = 0;
        const int result = blob.blob->getSegment(&status, sizeof buffer, buffer, &length);
        bytes.append(buffer, length);
        // A call may fill only part of the buffer; whatever length reports is appended, and only
        // the no-data result ends the loop.
        if (result == Firebird::IStatus::RESULT_NO_DATA) {
            break;
        }
    }
    blob.Close(status);
    return bytes;
}

ISC_QUAD WriteBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                   std::string_view bytes) {
    Status status;
    ISC_QUAD id{};
    OpenBlob blob{attachment->createBlob(&status, transaction, &id, 0, nullptr)};
    // Empty bytes write no segment and give an empty blob; 70000 bytes go as 32768, 32768 and
    // 4464.
    for (std::size_t pos = 0; pos < bytes.size(); pos += kSegmentSize) {
        const auto length =
            static_cast<unsigned>(std::min<std::size_t>(kSegmentSize, bytes.size() - pos));
        blob.blob->putSegment(&status, length, bytes.data() + pos);
    }
    blob.Close(status);
    return id;
}

} // namespace zr::fb
