#pragma once
// A PDF file's objects as they go to its descriptor: each numbered as it is
// made, its place in the file kept for the cross-reference table, the bytes
// handed to the file piece by piece.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/PageDeflater.h"

namespace printer {

class PdfObjects {
public:
    // Fixed object numbers; pages and fonts follow.
    static constexpr int kCatalog = 1, kPageTree = 2, kResources = 3, kInfo = 4, kFirstFree = 5;

    // Writes to `fd`, which stays the caller's; the fixed objects are numbered.
    void open(int fd);

    // The bytes not yet handed to the file: an object's dictionary goes here.
    std::string out;

    int newObject();
    void beginObject(int object);
    void endObject() { out.append("endobj\n"); }
    // A stream object holding `data`; `extra` goes into its dictionary.
    void putStream(int object, std::string_view data, std::string_view extra = {});
    // A stream object holding `data` deflated.
    bool putPackedStream(int object, std::string_view data, const std::string &extra);
    // Hands what is written to the file.
    bool flush();
    // The cross-reference table and the trailer, after every object; the
    // table goes to the file a piece at a time as it is made. False when the
    // file refused a piece.
    bool putEnd();

    // False, keeping the first reason a file failed.
    bool fail(const QString &why);
    // Why the file could not be written, in words for a person; "" while it can.
    const QString &error() const { return error_; }

private:
    int fd_ = -1;
    QString error_;
    long long written_ = 0;           // bytes handed to the file
    std::vector<long long> offsets_;  // of each object, by number; [0] unused
    Zip zip_;
    std::string packed_;  // a stream deflated
};

}  // namespace printer
