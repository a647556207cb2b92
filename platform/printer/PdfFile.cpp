#include "platform/printer/PdfFile.h"

#include <unistd.h>
#include <zlib.h>

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/printer/FontTables.h"
#include "platform/printer/RedrawnFont.h"
#include "platform/printer/TrueTypeSubset.h"
#include "platform/printer/UnicodeCMap.h"
#include "platform/text/Windows1252.h"

namespace printer {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kDotsPerPoint = kFontDotsPerInch / kPointsPerInch;

// Fixed object numbers; pages and fonts follow.
constexpr int kCatalog = 1, kPageTree = 2, kResources = 3, kInfo = 4, kFirstFree = 5;

void putInt(std::string &out, long long v) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out.append(buffer, end);
}

// llround's value without a call into the library, which a page would make for
// every number it writes: the nearest whole number, halves away from zero. The
// part of a number the cast cuts off is exact.
long long nearest(double v) {
    long long n = static_cast<long long>(v);
    const double rest = v - static_cast<double>(n);
    if (rest >= 0.5)
        ++n;
    else if (rest <= -0.5)
        --n;
    return n;
}

// A number of hundredths of a point, without trailing zeros, written at `at`
// (room for kNumberRoom bytes); the end of it. A hundredth of a point is finer
// than the printer's own dots.
constexpr size_t kNumberRoom = 24;
char *putHundredths(char *at, long long n) {
    if (n < 0) {
        *at++ = '-';
        n = -n;
    }
    at = std::to_chars(at, at + 20, n / 100).ptr;
    const int fraction = static_cast<int>(n % 100);
    if (fraction != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *at++ = static_cast<char>('0' + fraction % 10);
    }
    return at;
}

void putHundredths(std::string &out, long long n) {
    char buffer[kNumberRoom];
    out.append(buffer, putHundredths(buffer, n));
}

// A number to a hundredth, as putHundredths writes it.
void putNum(std::string &out, double v) {
    putHundredths(out, nearest(v * 100));
}

void putRef(std::string &out, int object) {
    putInt(out, object);
    out.append(" 0 R");
}

// A colour component of 0..255 as a fraction of 1.
void putComponent(std::string &out, int c) {
    if (c == 0) {
        out.push_back('0');
    } else if (c == 255) {
        out.push_back('1');
    } else {
        const int thousandths = (c * 1000 + 127) / 255;
        out.append("0.");
        out.push_back(static_cast<char>('0' + thousandths / 100));
        out.push_back(static_cast<char>('0' + thousandths / 10 % 10));
        out.push_back(static_cast<char>('0' + thousandths % 10));
    }
}

// A printer colour (r + 256 g + 65536 b) followed by `op`; system colour values
// (high bit set) have no meaning on paper and print black.
void putColor(std::string &out, int value, std::string_view op) {
    if (value < 0 || value > 0xFFFFFF) value = 0;
    putComponent(out, value & 0xFF);
    out.push_back(' ');
    putComponent(out, (value >> 8) & 0xFF);
    out.push_back(' ');
    putComponent(out, (value >> 16) & 0xFF);
    out.push_back(' ');
    out.append(op);
    out.push_back('\n');
}

// A name's characters that a PDF name may hold as they are.
std::string pdfName(const QString &name) {
    std::string out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7F && !std::strchr("()<>[]{}/%#", static_cast<char>(u))) out.push_back(char(u));
    }
    return out;
}

// The characters of the code page's bytes; the bytes no glyph stands for (the
// controls, and the five the code page leaves undefined) have none.
const std::array<char16_t, 256> &codePage() {
    static const std::array<char16_t, 256> chars = [] {
        std::array<char16_t, 256> out{};
        std::string all(256, '\0');
        for (int b = 0; b < 256; ++b) all[size_t(b)] = static_cast<char>(b);
        const QString text = cp1252::decode(std::string_view(all));
        for (int b = 32; b < 256; ++b) {
            const char16_t c = text[b].unicode();
            out[size_t(b)] = (c == 0x7F || (c >= 0x80 && c < 0xA0)) ? 0 : c;
        }
        return out;
    }();
    return chars;
}

// The bytes a glyph stands for. A soft hyphen shows only where a line breaks
// at it, and the printer breaks no line within a text: it prints nothing and
// takes no room, as the printer measured it.
const std::array<bool, 256> &drawable() {
    static const std::array<bool, 256> shown = [] {
        std::array<bool, 256> out{};
        for (size_t b = 0; b < 256; ++b) out[b] = codePage()[b] != 0;
        out[0xAD] = false;
        return out;
    }();
    return shown;
}

// How a byte goes into a PDF string: not at all (no glyph stands for it), as
// it is, or after a backslash (the string's own delimiters).
enum ByteKind : unsigned char { kHidden, kPlain, kEscaped };
const std::array<unsigned char, 256> &byteKinds() {
    static const std::array<unsigned char, 256> kinds = [] {
        std::array<unsigned char, 256> out{};
        for (size_t b = 0; b < 256; ++b) out[b] = drawable()[b] ? kPlain : kHidden;
        for (const char c : {'(', ')', '\\'}) out[size_t(c)] = kEscaped;
        return out;
    }();
    return kinds;
}

// The width of the outline, in points, that draws a face of `size` points
// bold that has no bold of its own, as heavy as Qt draws it on the screen.
// Qt grows each glyph's outline by an em/24 as it draws it into the cache of
// glyphs it keeps for sizes up to 64 pixels (48 points on a screen of 96 dots
// an inch); a larger glyph is filled from its outline grown by an em/1536. An
// outline's stroke grows a glyph by its width.
double boldStroke(double size) {
    return size < 48 ? size / 24 : size / 1536;
}

// The code page's byte of a character; -1 when it has none.
int byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    const std::array<char16_t, 256> &chars = codePage();
    for (int b = 0x80; b < 0xA0; ++b)
        if (chars[size_t(b)] != 0 && chars[size_t(b)] == c) return b;
    return -1;
}

// Characters the screen shows nothing for: controls, marks that steer the
// layout, and halves of a character left alone.
bool printsNothing(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------

}  // namespace

struct PdfFile::Impl {
    // A font face as it is embedded: the widths and glyphs of the code page's
    // bytes, and which bytes the file shows.
    struct Face {
        int number = 0;  // the resource /F<number>
        QRawFont raw;    // at its design size: advances in font units
        bool embedded = false;
        // Its file holds outlines of another kind than TrueType's (compact
        // outlines, whether of an OpenType file or a collection, or Type 1):
        // the file's glyphs are drawn afresh as TrueType outlines from the
        // shapes the face gives, so that every reader shows them alike.
        bool redrawn = false;
        double unitsPerEm = 1000;
        double ascent = 0, descent = 0;   // as the printer measures lines, thousandths of an em
        std::array<double, 256> width{};  // thousandths of an em
        std::array<quint32, 256> glyph{};
        std::array<bool, 256> used{};
        bool boldFace = false, italicFace = false;
        // The characters beyond the code page the file shows in the face, by
        // the two-byte codes of the face's second font, which numbers them 1,
        // 2, ... as they are first shown: their glyphs and widths.
        QHash<char32_t, quint32> glyphOfChar;  // the face's glyph of each character looked up, 0 for none
        QHash<char32_t, unsigned> wideCode;
        std::vector<char32_t> wideChar;  // by code - 1
        std::vector<quint32> wideGlyph;
        std::vector<double> wideWidth;  // thousandths of an em
    };

    // A font of the job's table as it is drawn.
    struct JobFont {
        Face *face = nullptr;
        int pixels = 1000;                  // its size in the printer's dots, as the layout measured it
        double ascent = 0;                  // dots from the top of a line to its baseline
        double tabStop = 0;                 // dots between tab stops
        bool bold = false, italic = false;  // as asked
        bool emboldened = false;            // bold asked of a face that has no bold of its own
        bool slanted = false;               // italic asked of a face that has no slant of its own
        // The face each byte is drawn in: the font's, or for a character it
        // lacks the face Qt lays that character out in, as the printer measured it.
        std::array<Face *, 256> drawnBy{};
        bool mixed = false;  // some byte is drawn in another face
        QFont font;          // as the printer lays it out
        // The face each character beyond the code page is drawn in, found as
        // it is first shown; shared by the sizes of a face and style.
        std::shared_ptr<QHash<char32_t, Face *>> wideDrawnBy;
    };

    int fd = -1;
    QString error;
    long long written = 0;                                    // bytes handed to the file
    std::string out;                                          // bytes not yet handed to it
    std::vector<long long> offsets;                           // of each object, by number; [0] unused
    std::vector<int> pages;                                   // the page objects
    double sheetWidth = 612, sheetHeight = 792, margin = 18;  // points

    std::vector<std::unique_ptr<Face>> faces;
    QHash<QByteArray, Face *> faceByFile;
    std::vector<JobFont> jobFonts;

    // A zlib stream deflating bytes at its fastest level: a page's content
    // shrinks to a fifth, and the slower levels win a few per cent more.
    struct Zip {
        z_stream zip{};
        bool ready = false;
        Zip() = default;
        Zip(const Zip &) = delete;
        Zip &operator=(const Zip &) = delete;
        ~Zip() {
            if (ready) deflateEnd(&zip);
        }
        // `data` deflated into `packed`; false when zlib has no memory for it.
        bool deflateInto(std::string_view data, std::string &packed) {
            if (!ready) {
                if (deflateInit(&zip, Z_BEST_SPEED) != Z_OK) return false;
                ready = true;
            } else if (deflateReset(&zip) != Z_OK) {
                return false;
            }
            packed.resize(deflateBound(&zip, static_cast<uLong>(data.size())));
            zip.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
            zip.avail_in = static_cast<uInt>(data.size());
            zip.next_out = reinterpret_cast<Bytef *>(packed.data());
            zip.avail_out = static_cast<uInt>(packed.size());
            if (deflate(&zip, Z_FINISH) != Z_STREAM_END) return false;
            packed.resize(zip.total_out);
            return true;
        }
    };

    // Deflating the pages' contents costs as much as laying them out: it goes
    // on beside the layout, on threads of their own. The contents are handed
    // over a batch of pages at a time, so that a thread wakes once for many
    // pages, and the pages are written in their order as their batches are
    // deflated, at most kPagesInFlight behind the printer. On a busy machine
    // the threads may wait for their turn longer than the printer takes to
    // lay out that many pages: the printer's thread then deflates the oldest
    // batch no thread has begun itself rather than wait for them.
    static constexpr size_t kBatch = 16;
    struct PageDeflater {
        struct Batch {
            std::vector<std::string> contents;  // deflated in place
            bool done = false;
        };
        std::vector<std::thread> threads;
        std::mutex mutex;
        std::condition_variable work, done;
        std::deque<Batch> batches;  // handed over and not yet taken, oldest first
        size_t started = 0;         // batches a thread has begun, counted from the first of `batches`
        size_t unwritten = 0;       // pages in `batches`
        int idle = 0;               // threads waiting for a batch
        bool stopping = false, failed = false;
        std::vector<std::string> filling;  // the batch being filled
        Zip ownZip;                        // the printer's thread's, for the batches it deflates
        std::string ownPacked;

        PageDeflater() = default;
        PageDeflater(const PageDeflater &) = delete;
        PageDeflater &operator=(const PageDeflater &) = delete;
        ~PageDeflater() {
            {
                const std::lock_guard<std::mutex> hold(mutex);
                stopping = true;
            }
            work.notify_all();
            for (std::thread &t : threads) t.join();
        }

        void add(std::string &&content) {
            filling.push_back(std::move(content));
            if (filling.size() >= kBatch) hand();
        }

        void hand() {
            if (filling.empty()) return;
            // Two threads keep up with the layout even on a busy machine.
            if (threads.empty())
                for (int i = 0; i < 2; ++i) threads.emplace_back([this] { serve(); });
            bool wake = false;
            {
                const std::lock_guard<std::mutex> hold(mutex);
                unwritten += filling.size();
                batches.push_back({std::move(filling), false});
                wake = idle > 0;
            }
            filling.clear();
            if (wake) work.notify_one();
        }

        // Moves the deflated contents into `into`, oldest first, once no more
        // than `behind` pages are left to deflate; false when one could not be.
        // While it waits or deflates, `whileWaiting` is called every kEventPace ms; the wait
        // ends, false and `gaveUp` set, once it returns false.
        bool take(size_t behind, std::vector<std::string> &into, const std::function<bool()> &whileWaiting,
                  bool &gaveUp) {
            if (filling.size() > behind) hand();
            auto eventsRan = std::chrono::steady_clock::now();
            std::unique_lock<std::mutex> hold(mutex);
            for (;;) {
                while (!batches.empty() && batches.front().done) {
                    for (std::string &c : batches.front().contents) into.push_back(std::move(c));
                    unwritten -= batches.front().contents.size();
                    batches.pop_front();
                    --started;
                }
                if (failed || unwritten + filling.size() <= behind) return !failed;
                if (started < batches.size()) {
                    deflateNext(hold, ownZip, ownPacked);
                } else if (!whileWaiting) {
                    done.wait(hold);
                    continue;
                } else {
                    done.wait_for(hold, std::chrono::milliseconds(kEventPace));
                }
                // Deflating here or waiting, the events run at their pace.
                if (whileWaiting &&
                    std::chrono::steady_clock::now() - eventsRan >= std::chrono::milliseconds(kEventPace)) {
                    hold.unlock();
                    const bool goOn = whileWaiting();
                    hold.lock();
                    eventsRan = std::chrono::steady_clock::now();
                    if (!goOn) {
                        gaveUp = true;
                        return false;
                    }
                }
            }
        }

        // Deflates the oldest batch no thread has begun, its contents in place,
        // with `hold` let go meanwhile; a batch stays where it is until it is
        // done and taken.
        void deflateNext(std::unique_lock<std::mutex> &hold, Zip &zip, std::string &packed) {
            Batch &batch = batches[started++];
            hold.unlock();
            bool ok = true;
            for (std::string &content : batch.contents) {
                ok = ok && zip.deflateInto(content, packed);
                content.swap(packed);
            }
            hold.lock();
            batch.done = true;
            failed = failed || !ok;
        }

        void serve() {
            Zip zip;
            std::string packed;
            std::unique_lock<std::mutex> hold(mutex);
            for (;;) {
                ++idle;
                work.wait(hold, [this] { return stopping || started < batches.size(); });
                --idle;
                if (stopping) return;
                deflateNext(hold, zip, packed);
                done.notify_all();
            }
        }
    };
    PageDeflater deflater;
    // The pages handed to it and not yet written: their objects and sheets.
    struct Pending {
        int stream = 0, page = 0;
        double width = 0, height = 0;
    };
    std::deque<Pending> pending;
    std::vector<std::string> ready;  // deflated contents of the first pending pages
    Zip fontZip;
    std::string packed;  // a font's file deflated

    std::string content;
    // A piece of text as the operators that show it, from kLead on: the move
    // to where it starts goes into the room before it, and both go to the
    // page's content at once.
    std::vector<char> quoted;
    static constexpr size_t kLead = 96;
    std::string faceOps;      // the operators setting a face in a piece of text
    bool penTouched = false;  // they set the colour and width of outlines
    size_t quotedSize = 0;    // 0 when nothing of it prints

    int newObject() {
        offsets.push_back(0);
        return static_cast<int>(offsets.size()) - 1;
    }
    void beginObject(int object) {
        offsets[size_t(object)] = written + static_cast<long long>(out.size());
        putInt(out, object);
        out.append(" 0 obj\n");
    }
    void endObject() { out.append("endobj\n"); }

    bool fail(const QString &why) {
        if (error.isEmpty()) error = why;
        return false;
    }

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

    bool flush() {
        const char *at = out.data();
        size_t left = out.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, at, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail(QString::fromLocal8Bit(std::strerror(errno)));
            }
            at += n;
            left -= static_cast<size_t>(n);
            written += n;
        }
        out.clear();
        return true;
    }

    // A stream object holding `data`; `extra` goes into its dictionary.
    void putStream(int object, std::string_view data, std::string_view extra = {}) {
        beginObject(object);
        out.append("<< /Length ");
        putInt(out, static_cast<long long>(data.size()));
        out.append(extra);
        out.append(" >>\nstream\n");
        out.append(data);
        out.append("\nendstream\n");
        endObject();
    }

    // A stream object holding `data` deflated.
    bool putPackedStream(int object, std::string_view data, const std::string &extra) {
        if (!fontZip.deflateInto(data, packed)) return fail(QStringLiteral("Out of memory."));
        putStream(object, packed, " /Filter /FlateDecode" + extra);
        return true;
    }

    // Writes the pages whose contents are deflated, once no more than
    // `behind` are left to deflate. While the pages are deflated the thread
    // answers its events; at the file's end (`mayStop`) it stops once those
    // abandon the job.
    bool writePages(size_t behind, bool mayStop = false) {
        ready.clear();
        bool gaveUp = false;
        const auto wait = [this, mayStop] { return between() || !mayStop; };
        if (!deflater.take(behind, ready, between ? std::function<bool()>(wait) : std::function<bool()>(), gaveUp))
            return gaveUp ? stop() : fail(QStringLiteral("Out of memory."));
        for (const std::string &content : ready) {
            const Pending page = pending.front();
            pending.pop_front();
            putStream(page.stream, content, " /Filter /FlateDecode");
            beginObject(page.page);
            out.append("<< /Type /Page /Parent ");
            putRef(out, kPageTree);
            out.append(" /MediaBox [0 0 ");
            putNum(out, page.width);
            out.push_back(' ');
            putNum(out, page.height);
            out.append("] /Resources ");
            putRef(out, kResources);
            out.append(" /Contents ");
            putRef(out, page.stream);
            out.append(" >>\n");
            endObject();
        }
        // The pages go on to the disk, not into a buffer.
        return ready.empty() || flush();
    }

    Face *faceFor(const QFont &font) {
        const QFontMetricsF measured(font);
        return faceOf(QRawFont::fromFont(font), font, measured.ascent() / font.pixelSize(),
                      measured.descent() / font.pixelSize());
    }

    // The faces the characters `made`'s face lacks are drawn in.
    void findFallbacks(JobFont &made, const QFont &font) {
        Face *face = made.face;
        made.drawnBy.fill(face);
        if (!face->embedded) return;
        // Found once for a face and style, whatever its sizes.
        for (const JobFont &known : jobFonts)
            if (known.face == face && known.bold == made.bold && known.italic == made.italic) {
                made.drawnBy = known.drawnBy;
                made.mixed = known.mixed;
                return;
            }
        const std::array<char16_t, 256> &chars = codePage();
        for (size_t b = 32; b < 256; ++b) {
            if (face->glyph[b] != 0 || !chars[b] || !drawable()[b]) continue;
            QTextLayout layout(QString(QChar(chars[b])), font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            if (runs.isEmpty() || !runs.front().rawFont().isValid()) continue;
            const QRawFont other = runs.front().rawFont();
            Face *fallback =
                faceOf(other, font, other.ascent() / other.pixelSize(), other.descent() / other.pixelSize());
            if (fallback == face || fallback->glyph[b] == 0) continue;
            made.drawnBy[b] = fallback;
            made.mixed = true;
        }
    }

    // The face of `raw`, a face of `font`, whose lines stand `ascent` and
    // `descent` ems above and below their baselines.
    Face *faceOf(QRawFont raw, const QFont &font, double ascent, double descent) {
        const bool valid = raw.isValid() && raw.unitsPerEm() > 0;
        const QByteArray head = valid ? raw.fontTable("head") : QByteArray();
        // TrueType outlines, told by the version of the table of the glyphs' limits.
        const bool trueType = head.size() >= 54 && sfnt::u32(raw.fontTable("maxp"), 0) == 0x00010000;
        // A TrueType face's file is known by its header, which holds its checksum
        // and dates; another face by its name, and whether Qt slants its outlines
        // for an italic asked of an upright face.
        QByteArray key;
        if (!valid)
            key = QByteArray("\1") + font.family().toUtf8();
        else if (trueType)
            key = raw.familyName().toUtf8() + '\0' + head;
        else
            key = QByteArray("\2") + raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() +
                  (font.italic() ? "\0i" : "");
        if (Face *known = faceByFile.value(key)) return known;
        auto face = std::make_unique<Face>();
        face->number = static_cast<int>(faces.size()) + 1;
        face->ascent = ascent * 1000;
        face->descent = descent * 1000;
        const std::array<char16_t, 256> &chars = codePage();
        if (valid) {
            face->embedded = true;
            face->redrawn = !trueType;
            face->unitsPerEm = raw.unitsPerEm();
            raw.setPixelSize(face->unitsPerEm);
            face->raw = raw;
            if (trueType) {
                const unsigned macStyle = sfnt::u16(head, 44);
                const QByteArray os2 = raw.fontTable("OS/2");
                face->boldFace = (macStyle & 1) || (os2.size() >= 6 && sfnt::u16(os2, 4) >= 600);
                face->italicFace = (macStyle & 2) || sfnt::s16(raw.fontTable("post"), 4) != 0;
            } else {
                // The outlines Qt gives of an upright face asked for italic are
                // already slanted.
                const QString family = raw.familyName(), style = raw.styleName();
                face->boldFace = QFontDatabase::weight(family, style) >= QFont::DemiBold;
                face->italicFace = font.italic() || QFontDatabase::italic(family, style);
            }
            for (int b = 32; b < 256; ++b) {
                const QChar c(chars[size_t(b)]);
                if (c.isNull()) continue;
                quint32 glyph = 0;
                int n = 1;
                if (!raw.glyphIndexesForChars(&c, 1, &glyph, &n) || n != 1) glyph = 0;
                QPointF advance;
                raw.advancesForGlyphIndexes(&glyph, &advance, 1);
                face->glyph[size_t(b)] = glyph;
                face->width[size_t(b)] = advance.x() * 1000.0 / face->unitsPerEm;
            }
        } else {
            // No file to embed: the viewer's own sans serif face, at the widths
            // Qt measures.
            QFont design(font);
            design.setPixelSize(1000);
            const QFontMetricsF metrics(design);
            for (int b = 32; b < 256; ++b)
                if (chars[size_t(b)]) face->width[size_t(b)] = metrics.horizontalAdvance(QChar(chars[size_t(b)]));
            face->boldFace = font.bold();
            face->italicFace = font.italic();
        }
        Face *made = face.get();
        faces.push_back(std::move(face));
        faceByFile.insert(key, made);
        return made;
    }

    // The face's glyph of `c`, 0 when it has none.
    static quint32 glyphFor(Face &face, char32_t c) {
        if (!face.embedded) return 0;
        const auto known = face.glyphOfChar.constFind(c);
        if (known != face.glyphOfChar.constEnd()) return *known;
        const QString text = QString::fromUcs4(&c, 1);
        quint32 glyphs[2] = {0, 0};
        int n = 2;
        if (!face.raw.glyphIndexesForChars(text.constData(), int(text.size()), glyphs, &n) || n != 1) glyphs[0] = 0;
        face.glyphOfChar.insert(c, glyphs[0]);
        return glyphs[0];
    }

    // The code of `c` in the face's second font, numbered when first shown;
    // the face's box for a missing glyph when no face has it.
    static unsigned wideCodeOf(Face &face, char32_t c) {
        const auto known = face.wideCode.constFind(c);
        if (known != face.wideCode.constEnd()) return *known;
        const quint32 glyph = glyphFor(face, c);
        QPointF advance;
        face.raw.advancesForGlyphIndexes(&glyph, &advance, 1);
        face.wideChar.push_back(c);
        face.wideGlyph.push_back(glyph);
        face.wideWidth.push_back(advance.x() * 1000.0 / face.unitsPerEm);
        const auto code = static_cast<unsigned>(face.wideChar.size());
        face.wideCode.insert(c, code);
        return code;
    }

    // The face a character beyond the code page is drawn in: the font's own,
    // or the face Qt lays it out in when the font lacks it; nullptr when the
    // font has no file and no face with a file has the character.
    Face *wideDrawer(const JobFont &font, char32_t c) {
        const auto known = font.wideDrawnBy->constFind(c);
        if (known != font.wideDrawnBy->constEnd()) return *known;
        Face *drawer = font.face->embedded ? font.face : nullptr;
        if (glyphFor(*font.face, c) == 0) {
            QTextLayout layout(QString::fromUcs4(&c, 1), font.font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            if (!runs.isEmpty() && runs.front().rawFont().isValid()) {
                const QRawFont other = runs.front().rawFont();
                Face *fallback =
                    faceOf(other, font.font, other.ascent() / other.pixelSize(), other.descent() / other.pixelSize());
                if (glyphFor(*fallback, c) != 0) drawer = fallback;
            }
        }
        font.wideDrawnBy->insert(c, drawer);
        return drawer;
    }

    JobFont &jobFont(size_t index, const std::vector<PrintFont> &fonts) {
        // The job's font table only grows: each font is resolved once, when first drawn.
        while (jobFonts.size() <= index) {
            const PrintFont &f = fonts[jobFonts.size()];
            const QFont font = MakePrintFont(f.name, f.size, f.bold, f.italic);
            const QFontMetricsF metrics(font);
            JobFont made;
            made.face = faceFor(font);
            made.pixels = font.pixelSize();
            made.ascent = metrics.ascent();
            made.tabStop = TabStopDistance(metrics);
            made.bold = f.bold;
            made.italic = f.italic;
            made.emboldened = f.bold && !made.face->boldFace;
            made.slanted = f.italic && !made.face->italicFace;
            made.font = font;
            for (const JobFont &known : jobFonts)
                if (known.face == made.face && known.bold == made.bold && known.italic == made.italic)
                    made.wideDrawnBy = known.wideDrawnBy;
            if (!made.wideDrawnBy) made.wideDrawnBy = std::make_shared<QHash<char32_t, Face *>>();
            findFallbacks(made, font);
            jobFonts.push_back(made);
        }
        return jobFonts[index];
    }

    // Whether `c` is none of the code page's bytes.
    static bool beyondCodePage(char16_t c) { return (c >= 0x80 && c < 0xA0) || c > 0xFF; }

    // encode() of the usual piece: characters of the code page, each drawn in
    // the font's own face, which the piece starts in. Nearly every character
    // of a report goes through this loop.
    double encodeInOwnFace(QStringView piece, Face &face) {
        const size_t room = kLead + 2 * static_cast<size_t>(piece.size()) + 5;
        if (quoted.size() < room) quoted.resize(std::max(room, 2 * quoted.size()));
        const std::array<unsigned char, 256> &kind = byteKinds();
        const char16_t *c = piece.utf16();
        char *const first = quoted.data() + kLead + 1;
        char *at = first;
        double width = 0;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const unsigned b = c[i];
            const unsigned k = kind[b];
            if (k == kHidden) continue;
            if (k == kEscaped) *at++ = '\\';
            *at++ = static_cast<char>(b);
            face.used[b] = true;
            width += face.width[b];
        }
        if (at == first) {
            quotedSize = 0;
            return width;
        }
        quoted[kLead] = '(';
        at = std::copy_n(")Tj", 3, at);
        quotedSize = static_cast<size_t>(at - first + 1);
        return width;
    }

    // Appends to `at` the operators that set `face` at `size` points, drawn
    // bold and slanted as `font` asks of it, where the bytes before it in a
    // face of `from`'s kind ended: `x`, `baseline` in points.
    void appendFace(char *&at, const JobFont &font, const Face &from, const Face &face, bool wide, double size,
                    int color, double x, double baseline) {
        std::string &op = faceOps;
        op.assign(wide ? "/U" : "/F");
        putInt(op, face.number);
        op.push_back(' ');
        putNum(op, size);
        op.append(" Tf\n");
        const bool bold = font.bold && !face.boldFace, wasBold = font.bold && !from.boldFace;
        if (bold != wasBold) {
            if (bold) {
                putColor(op, color, "RG");
                putNum(op, boldStroke(size));
                op.append(" w\n");
                penTouched = true;
            }
            op.append(bold ? "2 Tr\n" : "0 Tr\n");
        }
        const bool slant = font.italic && !face.italicFace, wasSlanted = font.italic && !from.italicFace;
        if (slant != wasSlanted) {
            op.append(slant ? "1 0 0.21 1 " : "1 0 0 1 ");
            putNum(op, x);
            op.push_back(' ');
            putNum(op, baseline);
            op.append(" Tm\n");
        }
        at = std::copy(op.begin(), op.end(), at);
    }

    // The characters of a text without tabs shown in `font` at `size` points
    // from `x`, `baseline` (points), as operators into `quoted` (the faces'
    // characters marked used); its width in thousandths of an em. The code
    // page's characters are shown as its bytes in a face's first font, any
    // other character by its code in the face's second font. A character the
    // face lacks is shown in the face Qt lays it out in, and the font's own
    // face is set back after it, as at the text's start. `plain`: every
    // character of the piece is one of the code page's.
    double encode(QStringView piece, bool plain, const JobFont &font, double size, int color, double x,
                  double baseline) {
        if (plain && !font.mixed) return encodeInOwnFace(piece, *font.face);
        const std::array<bool, 256> &shown = drawable();
        // A letter and the accents typed after it print as the one letter
        // the screen shows, where the face has it.
        QString composed;
        const QStringView text =
            plain ? piece : QStringView(composed = piece.toString().normalized(QString::NormalizationForm_C));
        // Each byte escaped at most once, the string's delimiters and its
        // operator; where the faces change, theirs.
        const size_t perChar = plain ? (font.mixed ? 160 : 2) : 176;
        const size_t room = kLead + perChar * static_cast<size_t>(text.size()) + 177;
        if (quoted.size() < room) quoted.resize(std::max(room, 2 * quoted.size()));
        char *at = quoted.data() + kLead;
        Face *current = font.face;
        bool currentWide = false;  // the face's second font is set
        bool open = false;         // a string is being written
        double width = 0;
        auto switchTo = [&](Face *drawer, bool wide) {
            if (drawer == current && wide == currentWide) return;
            if (open) at = std::copy_n(currentWide ? ">Tj " : ")Tj ", 4, at);
            open = false;
            appendFace(at, font, *current, *drawer, wide, size, color, x + width * size / 1000, baseline);
            current = drawer;
            currentWide = wide;
        };
        auto take = [&](unsigned b) {
            if (!shown[b]) return;
            Face *drawer = font.drawnBy[b];
            switchTo(drawer, false);
            if (!open) *at++ = '(';
            open = true;
            if (b == '(' || b == ')' || b == '\\') *at++ = '\\';
            *at++ = static_cast<char>(b);
            drawer->used[b] = true;
            width += drawer->width[b];
        };
        if (plain) {
            for (const QChar c : piece) take(c.unicode());
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (qsizetype i = 0; i < text.size(); ++i) {
                char32_t c = text[i].unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
                    ++i;
                }
                const int b = byteOf(c);
                if (b >= 0) {
                    take(unsigned(b));
                    continue;
                }
                if (printsNothing(c)) continue;
                Face *drawer = wideDrawer(font, c);
                if (!drawer) {
                    take('?');
                    continue;
                }
                const unsigned code = wideCodeOf(*drawer, c);
                switchTo(drawer, true);
                if (!open) *at++ = '<';
                open = true;
                for (int shift = 12; shift >= 0; shift -= 4) *at++ = kHex[(code >> shift) & 0xF];
                width += drawer->wideWidth[code - 1];
            }
        }
        if (open) at = std::copy_n(currentWide ? ">Tj" : ")Tj", 3, at);
        // Back at the piece's start: the text after it moves on from there.
        if (current != font.face || currentWide)
            appendFace(at, font, *current, *font.face, false, size, color, x, baseline);
        quotedSize = static_cast<size_t>(at - (quoted.data() + kLead));
        return width;
    }

    bool page(const PrintedPage &printed, const std::vector<PrintFont> &fonts) {
        const bool landscape = printed.orientation == vbPRORLandscape;
        const double width = landscape ? sheetHeight : sheetWidth;
        const double height = landscape ? sheetWidth : sheetHeight;
        const double top = height - margin;
        std::string &c = content;
        c.clear();
        // Lines end square, as a pen's ends do on the screen.
        c.append("2 J\n");
        int face = -1, pixels = -1, fill = 0, stroke = 0, mode = 0;
        double penWidth = -1;  // of lines, and of the outlines of texts drawn bold
        // The texts between two lines are one text object, each placed from
        // the start of the one before: the page's content is most of the file
        // and of the time it takes to deflate. The start of the text line, in
        // hundredths of a point: each move is rounded from where the last one
        // was rounded to, so that moves add up to no error.
        bool inText = false, lineSlanted = false;
        long long lineX = 0, lineY = 0;
        // The operators that move there, written at `at`; the end of them.
        const auto moveTo = [&](char *at, double x, double y, bool slanted) {
            const long long toX = nearest(x * 100), toY = nearest(y * 100);
            if (!inText) {
                at = std::copy_n("BT\n", 3, at);
                inText = true;
                lineX = lineY = 0;
                lineSlanted = false;
            }
            if (slanted == lineSlanted && (!slanted || toY == lineY)) {
                // Along the baseline a slant moves nothing up or down.
                at = putHundredths(at, toX - lineX);
                *at++ = ' ';
                at = putHundredths(at, toY - lineY);
                at = std::copy_n(" Td", 3, at);
            } else {
                const std::string_view matrix = slanted ? "1 0 0.21 1 " : "1 0 0 1 ";
                at = std::copy(matrix.begin(), matrix.end(), at);
                at = putHundredths(at, toX);
                *at++ = ' ';
                at = putHundredths(at, toY);
                at = std::copy_n(" Tm", 3, at);
            }
            lineX = toX;
            lineY = toY;
            lineSlanted = slanted;
            return at;
        };
        static_assert(kLead >= 3 + 11 + 2 * kNumberRoom + 4, "the room before a text holds its move");
        for (const Mark &mark : printed.marks) {
            if (mark.kind == Mark::Line) {
                if (inText) c.append("ET\n");
                inText = false;
                const LineItem &line = mark.line;
                if (line.color != stroke) {
                    putColor(c, line.color, "RG");
                    stroke = line.color;
                }
                const double w = line.width * kPointsPerInch;
                if (w != penWidth) {
                    putNum(c, w);
                    c.append(" w\n");
                    penWidth = w;
                }
                putNum(c, margin + line.x1 * kPointsPerInch);
                c.push_back(' ');
                putNum(c, top - line.y1 * kPointsPerInch);
                c.append(" m ");
                putNum(c, margin + line.x2 * kPointsPerInch);
                c.push_back(' ');
                putNum(c, top - line.y2 * kPointsPerInch);
                c.append(" l S\n");
                continue;
            }
            if (mark.length == 0 || mark.font >= fonts.size()) continue;
            JobFont &font = jobFont(mark.font, fonts);
            const QStringView text = printed.textOf(mark);
            const double size = font.pixels / kDotsPerPoint;
            const double perThousandth = font.pixels / 1000.0;  // dots
            // Each piece between tabs from where the one before ended; a tab moves
            // on to the printer's next tab stop, as the layout measured it.
            const double left = mark.x * kFontDotsPerInch;
            const double baseline = top - (mark.y * kFontDotsPerInch + font.ascent) / kDotsPerPoint;
            double x = left;
            bool started = false;  // the text's colour and face are set
            qsizetype from = 0;
            for (;;) {
                // Texts are short: a plain loop finds the tab sooner than a
                // search, and tells meanwhile whether the piece holds only the
                // code page's characters.
                qsizetype tab = from;
                bool beyond = false;
                for (; tab < text.size() && text[tab] != u'\t'; ++tab) beyond |= beyondCodePage(text[tab].unicode());
                const QStringView piece = text.mid(from, tab - from);
                if (tab == text.size()) tab = -1;
                quotedSize = 0;
                const double advance = piece.isEmpty() ? 0
                                                       : encode(piece, !beyond, font, size, mark.line.color,
                                                                margin + x / kDotsPerPoint, baseline) *
                                                             perThousandth;
                if (quotedSize > 0) {
                    if (!started) {
                        if (mark.line.color != fill) {
                            putColor(c, mark.line.color, "rg");
                            fill = mark.line.color;
                        }
                        if (font.face->number != face || font.pixels != pixels) {
                            c.append("/F");
                            putInt(c, font.face->number);
                            c.push_back(' ');
                            putNum(c, size);
                            c.append(" Tf\n");
                            face = font.face->number;
                            pixels = font.pixels;
                        }
                        const int wanted = font.emboldened ? 2 : 0;
                        if (wanted != mode) {
                            if (wanted) {
                                // A face drawn bold by outlining its glyphs in the text's colour.
                                if (mark.line.color != stroke) {
                                    putColor(c, mark.line.color, "RG");
                                    stroke = mark.line.color;
                                }
                                const double w = boldStroke(size);
                                if (w != penWidth) {
                                    putNum(c, w);
                                    c.append(" w\n");
                                    penWidth = w;
                                }
                            }
                            putInt(c, wanted);
                            c.append(" Tr\n");
                            mode = wanted;
                        }
                        started = true;
                    }
                    char move[kLead];
                    const size_t moved =
                        static_cast<size_t>(moveTo(move, margin + x / kDotsPerPoint, baseline, font.slanted) - move);
                    char *const line = quoted.data() + kLead - moved;
                    std::copy_n(move, moved, line);
                    line[moved + quotedSize] = '\n';
                    c.append(line, moved + quotedSize + 1);
                    if (penTouched) {
                        stroke = INT_MIN;
                        penWidth = -1;
                        penTouched = false;
                    }
                }
                x += advance;
                if (tab < 0) break;
                if (font.tabStop > 0) x = NextTabStop(x, font.tabStop);
                from = tab + 1;
            }
        }
        if (inText) c.append("ET\n");

        const Pending page{newObject(), newObject(), width, height};
        pending.push_back(page);
        pages.push_back(page.page);
        // The next page's content most likely takes as much room.
        const size_t room = content.size() + content.size() / 4;
        deflater.add(std::move(content));
        content = std::string();
        content.reserve(room);
        return writePages(kPagesInFlight);
    }

    // The descriptor of an embedded face named `baseName`, its file `file` in `fileObject`.
    void putDescriptor(int object, const Face &face, const std::string &baseName, const std::string &file,
                       int fileObject) {
        const QByteArray head = sfnt::tableOf(file, "head"), post = sfnt::tableOf(file, "post");
        const double fileUnit = sfnt::u16(head, 18) > 0 ? 1000.0 / sfnt::u16(head, 18) : 1;
        int flags = 32;  // not symbolic: the code page's characters
        if (sfnt::u32(post, 12) != 0) flags |= 1;
        if (face.italicFace) flags |= 64;
        beginObject(object);
        out.append("<< /Type /FontDescriptor /FontName /");
        out.append(baseName);
        out.append(" /Flags ");
        putInt(out, flags);
        out.append(" /FontBBox [");
        for (int i = 0; i < 4; ++i) {
            if (i) out.push_back(' ');
            putNum(out, std::round(sfnt::s16(head, 36 + 2 * i) * fileUnit));
        }
        out.append("] /ItalicAngle ");
        putNum(out, static_cast<qint32>(sfnt::u32(post, 4)) / 65536.0);
        out.append(" /Ascent ");
        putNum(out, std::round(face.ascent));
        out.append(" /Descent ");
        putNum(out, -std::round(face.descent));
        out.append(" /CapHeight ");
        putNum(out, std::round(face.raw.capHeight() * 1000.0 / face.unitsPerEm));
        out.append(" /StemV ");
        putInt(out, face.boldFace ? 120 : 80);
        out.append(" /FontFile2 ");
        putRef(out, fileObject);
        out.append(" >>\n");
        endObject();
    }

    // The face's fonts: `fontObject` shows the code page's bytes; `wideObject`,
    // when the file shows characters beyond it, shows them by their two-byte
    // codes. Both draw from the one file of the face's glyphs.
    bool putFace(const Face &face, int fontObject, int wideObject) {
        std::string baseName = "Helvetica";
        std::string file;
        std::vector<quint32> wideGlyphs = face.wideGlyph;  // the glyphs of the second font's codes in the file
        if (face.embedded) {
            // A subset is named for the file it stands in: a tag of six capitals.
            const int n = face.number - 1;
            baseName = std::string("DORV") + char('A' + n / 26 % 26) + char('A' + n % 26) + '+' +
                       pdfName(sfnt::postScriptName(face.raw));
            // The glyphs of the code page's characters the file shows, each
            // with its character; then those of the other characters.
            std::vector<std::pair<unsigned, quint32>> mapped;
            for (int b = 32; b < 256; ++b)
                if (face.used[size_t(b)]) mapped.emplace_back(codePage()[size_t(b)], face.glyph[size_t(b)]);
            if (!face.redrawn) {
                std::vector<quint32> shown;
                for (const auto &m : mapped) shown.push_back(m.second);
                shown.insert(shown.end(), face.wideGlyph.begin(), face.wideGlyph.end());
                file = TrueTypeSubset(face.raw, shown, mapped);
            }
            if (file.empty())
                file = RedrawnFont({face.raw, face.ascent, face.descent, face.boldFace, face.italicFace}, mapped,
                                   face.wideGlyph, wideGlyphs);
        }
        const int descriptor = file.empty() ? 0 : newObject();
        const int fileObject = file.empty() ? 0 : newObject();
        const int byteMap = newObject();

        beginObject(fontObject);
        out.append("<< /Type /Font /Subtype /TrueType /BaseFont /");
        out.append(baseName);
        out.append(" /FirstChar 32 /LastChar 255 /Widths [");
        for (int b = 32; b < 256; ++b) {
            if (b > 32) out.push_back(b % 16 == 0 ? '\n' : ' ');
            putNum(out, face.width[size_t(b)]);
        }
        out.append("] /Encoding /WinAnsiEncoding");
        if (descriptor) {
            out.append(" /FontDescriptor ");
            putRef(out, descriptor);
        }
        out.append(" /ToUnicode ");
        putRef(out, byteMap);
        out.append(" >>\n");
        endObject();

        std::vector<std::pair<unsigned, char32_t>> codes;
        for (int b = 32; b < 256; ++b)
            if (face.used[size_t(b)]) codes.emplace_back(b, codePage()[size_t(b)]);
        if (!putPackedStream(byteMap, ToUnicodeCMap(1, codes), {})) return false;
        if (!descriptor) return true;
        putDescriptor(descriptor, face, baseName, file, fileObject);

        std::string extra = " /Length1 ";
        putInt(extra, static_cast<long long>(file.size()));
        if (!putPackedStream(fileObject, file, extra)) return false;
        if (!wideObject) return true;

        // The second font: keyed by character id, its codes its ids, each id
        // drawn by the glyph the map of ids to glyphs gives.
        const int cidFont = newObject(), wideDescriptor = newObject(), glyphMap = newObject(), wideMap = newObject();
        beginObject(wideObject);
        out.append("<< /Type /Font /Subtype /Type0 /BaseFont /");
        out.append(baseName);
        out.append(" /Encoding /Identity-H /DescendantFonts [");
        putRef(out, cidFont);
        out.append("] /ToUnicode ");
        putRef(out, wideMap);
        out.append(" >>\n");
        endObject();
        beginObject(cidFont);
        out.append("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /");
        out.append(baseName);
        out.append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ");
        putRef(out, wideDescriptor);
        out.append(" /CIDToGIDMap ");
        putRef(out, glyphMap);
        out.append(" /W [1 [");
        for (size_t i = 0; i < face.wideWidth.size(); ++i) {
            if (i > 0) out.push_back(i % 16 == 0 ? '\n' : ' ');
            putNum(out, face.wideWidth[i]);
        }
        out.append("]] >>\n");
        endObject();
        putDescriptor(wideDescriptor, face, baseName, file, fileObject);
        std::string glyphs;
        sfnt::put16(glyphs, 0);
        for (const quint32 g : wideGlyphs) sfnt::put16(glyphs, g);
        if (!putPackedStream(glyphMap, glyphs, {})) return false;
        codes.clear();
        for (size_t i = 0; i < face.wideChar.size(); ++i) codes.emplace_back(unsigned(i + 1), face.wideChar[i]);
        return putPackedStream(wideMap, ToUnicodeCMap(2, codes), {});
    }

    bool finish() {
        if (!writePages(0, true) || !goOn()) return false;
        std::vector<int> fontObjects, wideObjects;
        for (const auto &face : faces) {
            if (!goOn()) return false;
            fontObjects.push_back(newObject());
            wideObjects.push_back(face->wideChar.empty() ? 0 : newObject());
            if (!putFace(*face, fontObjects.back(), wideObjects.back()) || !flush()) return false;
        }
        beginObject(kResources);
        out.append("<< /ProcSet [/PDF /Text] /Font <<");
        for (size_t i = 0; i < faces.size(); ++i) {
            out.append(" /F");
            putInt(out, faces[i]->number);
            out.push_back(' ');
            putRef(out, fontObjects[i]);
            if (!wideObjects[i]) continue;
            out.append(" /U");
            putInt(out, faces[i]->number);
            out.push_back(' ');
            putRef(out, wideObjects[i]);
        }
        out.append(" >> >>\n");
        endObject();

        beginObject(kPageTree);
        out.append("<< /Type /Pages /Count ");
        putInt(out, static_cast<long long>(pages.size()));
        out.append(" /Kids [");
        for (size_t i = 0; i < pages.size(); ++i) {
            out.push_back(i % 10 == 0 ? '\n' : ' ');
            putRef(out, pages[i]);
        }
        out.append("] >>\n");
        endObject();

        beginObject(kCatalog);
        out.append("<< /Type /Catalog /Pages ");
        putRef(out, kPageTree);
        out.append(" >>\n");
        endObject();

        beginObject(kInfo);
        out.append("<< /Creator (Dorvane) /Producer (Dorvane) /CreationDate (D:");
        out.append(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toStdString());
        out.append("Z) >>\n");
        endObject();

        const long long xref = written + static_cast<long long>(out.size());
        out.append("xref\n0 ");
        putInt(out, static_cast<long long>(offsets.size()));
        out.append("\n0000000000 65535 f \n");
        for (size_t i = 1; i < offsets.size(); ++i) {
            char line[21];
            std::snprintf(line, sizeof line, "%010lld 00000 n \n", offsets[i]);
            out.append(line, 20);
        }
        out.append("trailer\n<< /Size ");
        putInt(out, static_cast<long long>(offsets.size()));
        out.append(" /Root ");
        putRef(out, kCatalog);
        out.append(" /Info ");
        putRef(out, kInfo);
        out.append(" >>\nstartxref\n");
        putInt(out, xref);
        out.append("\n%%EOF\n");
        return flush();
    }
};

PdfFile::PdfFile() : d_(std::make_unique<Impl>()) {}
PdfFile::~PdfFile() = default;

bool PdfFile::begin(int fd, const QPageSize &paper, double margin, std::function<bool()> between) {
    d_ = std::make_unique<Impl>();
    d_->fd = fd;
    d_->between = std::move(between);
    const QSizeF sheet = paper.size(QPageSize::Point);
    if (!sheet.isEmpty()) {
        d_->sheetWidth = sheet.width();
        d_->sheetHeight = sheet.height();
    }
    d_->margin = margin * kPointsPerInch;
    while (d_->offsets.size() < size_t(kFirstFree)) d_->newObject();
    // The second line's bytes above 127 tell a reader the file is binary.
    d_->out.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    return d_->flush();
}

bool PdfFile::page(const PrintedPage &page, const std::vector<PrintFont> &fonts) {
    return d_->error.isEmpty() && d_->page(page, fonts);
}

bool PdfFile::finish() {
    return d_->error.isEmpty() && d_->finish();
}

bool PdfFile::stopped() const {
    return d_->stopped;
}

QString PdfFile::error() const {
    return d_->error;
}

}  // namespace printer
