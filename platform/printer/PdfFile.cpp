#include "platform/printer/PdfFile.h"

#include <QDateTime>
#include <deque>
#include <string>

#include "platform/printer/PageContent.h"
#include "platform/printer/PageDeflater.h"
#include "platform/printer/PdfFaces.h"
#include "platform/printer/PdfFontObjects.h"
#include "platform/printer/PdfObjects.h"
#include "platform/printer/PdfSyntax.h"

namespace printer {

using namespace pdf;

struct PdfFile::Impl {
    PdfObjects file;
    std::vector<int> pages;                                   // the page objects
    double sheetWidth = 612, sheetHeight = 792, margin = 18;  // points

    FaceTable faces;
    PageContent content{faces};
    std::string contentBytes;  // the page being written

    // The pages' contents are deflated at most kPagesInFlight behind the printer.
    PageDeflater deflater;
    // The pages handed to it and not yet written: their objects and sheets.
    struct Pending {
        int stream = 0, page = 0;
        double width = 0, height = 0;
    };
    std::deque<Pending> pending;
    std::vector<std::string> ready;  // deflated contents of the first pending pages

    // Called while the file waits for its pages and between the pieces of its
    // end (begin()); `stopped` once it said to stop there.
    std::function<bool()> between;
    bool stopped = false;
    bool stop() {
        stopped = true;
        return false;
    }
    // The events are answered between the pieces of the file's end.
    bool goOn() { return !between || between() || stop(); }

    // Writes the pages whose contents are deflated, once no more than
    // `behind` are left to deflate. While the pages are deflated the thread
    // answers its events; at the file's end (`mayStop`) it stops once those
    // abandon the job.
    bool writePages(size_t behind, bool mayStop = false) {
        ready.clear();
        bool gaveUp = false;
        const auto wait = [this, mayStop] { return between() || !mayStop; };
        if (!deflater.take(behind, ready, between ? std::function<bool()>(wait) : std::function<bool()>(), gaveUp))
            return gaveUp ? stop() : file.fail(QStringLiteral("Out of memory."));
        std::string &out = file.out;
        for (const std::string &bytes : ready) {
            const Pending page = pending.front();
            pending.pop_front();
            file.putStream(page.stream, bytes, " /Filter /FlateDecode");
            file.beginObject(page.page);
            out.append("<< /Type /Page /Parent ");
            putRef(out, PdfObjects::kPageTree);
            out.append(" /MediaBox [0 0 ");
            putNum(out, page.width);
            out.push_back(' ');
            putNum(out, page.height);
            out.append("] /Resources ");
            putRef(out, PdfObjects::kResources);
            out.append(" /Contents ");
            putRef(out, page.stream);
            out.append(" >>\n");
            file.endObject();
        }
        // The pages go on to the disk, not into a buffer.
        return ready.empty() || file.flush();
    }

    bool page(const PrintedPage &printed, const std::vector<PrintFont> &fonts) {
        const bool landscape = printed.orientation == vbPRORLandscape;
        const double width = landscape ? sheetHeight : sheetWidth;
        const double height = landscape ? sheetWidth : sheetHeight;
        content.write(printed, fonts, height - margin, margin, contentBytes);
        const Pending page{file.newObject(), file.newObject(), width, height};
        pending.push_back(page);
        pages.push_back(page.page);
        // The next page's content most likely takes as much room.
        const size_t room = contentBytes.size() + contentBytes.size() / 4;
        deflater.add(std::move(contentBytes));
        contentBytes = std::string();
        contentBytes.reserve(room);
        return writePages(kPagesInFlight);
    }

    bool finish() {
        if (!writePages(0, true) || !goOn()) return false;
        std::vector<int> fontObjects, wideObjects;
        for (const auto &face : faces.faces()) {
            if (!goOn()) return false;
            fontObjects.push_back(file.newObject());
            wideObjects.push_back(face->wideText.empty() ? 0 : file.newObject());
            if (!PutFace(file, *face, fontObjects.back(), wideObjects.back()) || !file.flush()) return false;
        }
        std::string &out = file.out;
        file.beginObject(PdfObjects::kResources);
        out.append("<< /ProcSet [/PDF /Text] /Font <<");
        for (size_t i = 0; i < faces.faces().size(); ++i) {
            out.append(" /F");
            putInt(out, faces.faces()[i]->number);
            out.push_back(' ');
            putRef(out, fontObjects[i]);
            if (!wideObjects[i]) continue;
            out.append(" /U");
            putInt(out, faces.faces()[i]->number);
            out.push_back(' ');
            putRef(out, wideObjects[i]);
        }
        out.append(" >> >>\n");
        file.endObject();

        file.beginObject(PdfObjects::kPageTree);
        out.append("<< /Type /Pages /Count ");
        putInt(out, static_cast<long long>(pages.size()));
        out.append(" /Kids [");
        for (size_t i = 0; i < pages.size(); ++i) {
            out.push_back(i % 10 == 0 ? '\n' : ' ');
            putRef(out, pages[i]);
        }
        out.append("] >>\n");
        file.endObject();

        file.beginObject(PdfObjects::kCatalog);
        out.append("<< /Type /Catalog /Pages ");
        putRef(out, PdfObjects::kPageTree);
        out.append(" >>\n");
        file.endObject();

        file.beginObject(PdfObjects::kInfo);
        out.append("<< /Creator (Dorvane) /Producer (Dorvane) /CreationDate (D:");
        out.append(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toStdString());
        out.append("Z) >>\n");
        file.endObject();

        return file.putEnd() && file.flush();
    }
};

PdfFile::PdfFile() : d_(std::make_unique<Impl>()) {}
PdfFile::~PdfFile() = default;

bool PdfFile::begin(int fd, const QPageSize &paper, double margin, std::function<bool()> between) {
    d_ = std::make_unique<Impl>();
    d_->file.open(fd);
    d_->between = std::move(between);
    const QSizeF sheet = paper.size(QPageSize::Point);
    if (!sheet.isEmpty()) {
        d_->sheetWidth = sheet.width();
        d_->sheetHeight = sheet.height();
    }
    d_->margin = margin * kPointsPerInch;
    // The second line's bytes above 127 tell a reader the file is binary.
    d_->file.out.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    return d_->file.flush();
}

bool PdfFile::page(const PrintedPage &page, const std::vector<PrintFont> &fonts) {
    return d_->file.error().isEmpty() && d_->page(page, fonts);
}

bool PdfFile::finish() {
    return d_->file.error().isEmpty() && d_->finish();
}

bool PdfFile::stopped() const {
    return d_->stopped;
}

QString PdfFile::error() const {
    return d_->file.error();
}

}  // namespace printer
