/*
 * Numbers a PDF's objects, records where each one starts and buffers their bytes in `out` until
 * flush() writes them to the descriptor. An object's offset is the count of bytes already written
 * plus the bytes still buffered, so `written_` and `out` together always give the file position.
 * putEnd() builds the cross-reference table from those offsets and needs every object to have been
 * begun first.
 */
#include "platform/printer/PdfObjects.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printer/PdfSyntax.h"

namespace printer {

using namespace pdf;

namespace {

// The table's entries written to the file at a time: a buffer this size stays
// at hand, where the whole table of a long job would be megabytes made anew.
constexpr size_t kEntriesAPiece = 4096;

}  // namespace

void PdfObjects::open(int fd) {
    fd_ = fd;
    while (offsets_.size() < size_t(kFirstFree)) newObject();
}

int PdfObjects::newObject() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size()) - 1;
}

void PdfObjects::beginObject(int object) {
    // Valid only while `out` holds exactly the bytes not yet written, which holds because flush()
    // clears it only after advancing `written_`.
    offsets_[size_t(object)] = written_ + static_cast<long long>(out.size());
    putInt(out, object);
    out.append(" 0 obj\n");
}

bool PdfObjects::fail(const QString &why) {
    if (error_.isEmpty()) error_ = why;
    return false;
}

bool PdfObjects::flush() {
    const char *at = out.data();
    size_t left = out.size();
    // write() may take less than asked, so the loop resumes after each partial write and retries
    // on EINTR. On any other error `out` is left as it was and only the first reason is kept.
    while (left > 0) {
        const ssize_t n = ::write(fd_, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        at += n;
        left -= static_cast<size_t>(n);
        written_ += n;
    }
    out.clear();
    return true;
}

void PdfObjects::putStream(int object, std::string_view data, std::string_view extra) {
    beginObject(object);
    out.append("<< /Length ");
    putInt(out, static_cast<long long>(data.size()));
    out.append(extra);
    out.append(" >>\nstream\n");
    out.append(data);
    out.append("\nendstream\n");
    endObject();
}

bool PdfObjects::putPackedStream(int object, std::string_view data, const std::string &extra) {
    // The deflated bytes go into the reused `packed_` buffer, so a long job does not allocate one
    // per stream.
    if (!zip_.deflateInto(data, packed_)) return fail(QStringLiteral("Out of memory."));
    putStream(object, packed_, " /Filter /FlateDecode" + extra);
    return true;
}

bool PdfObjects::putEnd() {
    // The table's own offset, taken before any of it is appended, for startxref.
    const long long xref = written_ + static_cast<long long>(out.size());
    out.append("xref\n0 ");
    putInt(out, static_cast<long long>(offsets_.size()));
    out.append("\n0000000000 65535 f \n");
    // Each entry is twenty bytes: the offset in ten digits, then " 00000 n \n".
    char line[21] = "0000000000 00000 n \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
        long long offset = offsets_[i];
        // Fills the ten digits from the right, so offset 1234 becomes "0000001234".
        for (int digit = 9; digit >= 0; --digit, offset /= 10) line[digit] = char('0' + offset % 10);
        out.append(line, 20);
        // Pieces of 4096 entries are flushed along the way. The last partial piece and the trailer
        // stay in `out` for the caller's flush().
        if (i % kEntriesAPiece == 0 && !flush()) return false;
    }
    out.append("trailer\n<< /Size ");
    putInt(out, static_cast<long long>(offsets_.size()));
    out.append(" /Root ");
    putRef(out, kCatalog);
    out.append(" /Info ");
    putRef(out, kInfo);
    out.append(" >>\nstartxref\n");
    putInt(out, xref);
    out.append("\n%%EOF\n");
    return true;
}

}  // namespace printer
