#include "exchange/rules/DelimitedText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"

namespace exchange {

BookText ToBookText(const QByteArray &raw) {
    BookText out;
    bool nul = false;
    out.form = filetext::FormOf(raw, &nul);
    if (out.form.encoding == filetext::Encoding::Windows1252) {
        // The bytes are the books' own: shared, not copied, unless a mark leads
        // them (which holds no NUL byte).
        out.bytes = out.form.mark ? raw.sliced(3) : raw;
        out.holdsNul = nul;
        return out;
    }
    const QString text = filetext::Decode(raw, out.form, nullptr, &out.reading);
    out.holdsNul = text.contains(QChar(u'\0'));
    out.bytes = cp1252::encodeClosest(text, &out.replacedAt);
    return out;
}

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kCr = kOnes * '\r';
constexpr uint64_t kLf = kOnes * '\n';

// The high bit set in each zero byte of `v` (and possibly in bytes above the
// first zero byte; the lowest one set is always exact).
constexpr uint64_t ZeroBytes(uint64_t v) {
    return (v - kOnes) & ~v & (kOnes << 7);
}

}  // namespace

DelimitedReader::DelimitedReader(std::string_view text, std::string_view separator) : text_(text), sep_(separator) {
    stops_['\r'] = stops_['\n'] = true;
    if (!sep_.empty()) {
        stops_[static_cast<unsigned char>(sep_[0])] = true;
        sepWord_ = kOnes * static_cast<unsigned char>(sep_[0]);
    }
}

bool DelimitedReader::atLineEnd(size_t p) const {
    return p >= text_.size() || text_[p] == '\r' || text_[p] == '\n';
}

size_t DelimitedReader::skipLineEnd(size_t p) {
    if (p < text_.size() && text_[p] == '\r') ++p;
    if (p < text_.size() && text_[p] == '\n') ++p;
    ++line_;
    return p;
}

namespace {

// How many line breaks (LF, CR LF or CR alone) end in [from, to) of `text`.
int LineBreaks(std::string_view text, size_t from, size_t to) {
    int lines = 0;
    const char *const data = text.data();
    for (size_t i = from; i < to;) {
        // Eight bytes at a time up to the first CR or LF.
        if (i + 8 <= to) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            const uint64_t hit = ZeroBytes(word ^ kCr) | ZeroBytes(word ^ kLf);
            if (!hit) {
                i += 8;
                continue;
            }
            i += static_cast<size_t>(std::countr_zero(hit)) / 8;
        }
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= text.size() || data[i + 1] != '\n'))) ++lines;
        ++i;
    }
    return lines;
}

}  // namespace

std::string_view DelimitedReader::readField(std::string *built) {
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '"' && !quotesUnclosed_) {
        // Quoted: find the closing quote first, so that a quote never closed
        // leaves the value as written.
        size_t p = pos_ + 1;
        int lines = 0;
        bool closed = false, asWritten = true;
        if (built) built->clear();
        while (p < text_.size()) {
            // The run up to the next quote is the value's as it stands.
            const size_t quote = std::min(text_.find('"', p), text_.size());
            lines += LineBreaks(text_, p, quote);
            if (built) built->append(text_.data() + p, quote - p);
            p = quote;
            if (p >= text_.size()) break;
            if (p + 1 < text_.size() && text_[p + 1] == '"') {
                if (built) *built += '"';
                asWritten = false;
                p += 2;
                continue;
            }
            closed = true;
            ++p;
            break;
        }
        if (closed) {
            // Text after the closing quote belongs to the value as written.
            const size_t close = p - 1, from = p;
            while (!atLineEnd(p) && !atSeparator(p)) ++p;
            pos_ = p;
            line_ += lines;
            if (!built) return {};
            if (asWritten && p == from) return text_.substr(start + 1, close - start - 1);
            built->append(text_.data() + from, p - from);
            return *built;
        }
        // No quote after this one closes a value either: later quotes are
        // taken as written, which also keeps the reading linear.
        quotesUnclosed_ = true;
        pos_ = start;
    }
    const size_t found = [&] {
        const char *data = text_.data();
        const size_t size = text_.size();
        size_t p = pos_;
        for (;;) {
            // Eight bytes at a time up to the first that may end the value.
            while (p + 8 <= size) {
                uint64_t word;
                std::memcpy(&word, data + p, 8);
                const uint64_t hit = ZeroBytes(word ^ kCr) | ZeroBytes(word ^ kLf) | ZeroBytes(word ^ sepWord_);
                if (hit) {
                    p += static_cast<size_t>(std::countr_zero(hit)) / 8;
                    break;
                }
                p += 8;
            }
            while (p < size && !stops_[static_cast<unsigned char>(data[p])]) ++p;
            if (p >= size) return size;
            const char c = data[p];
            if (c == '\r' || c == '\n' || atSeparator(p)) return p;
            ++p;
        }
    }();
    pos_ = found;
    return text_.substr(start, found - start);
}

bool DelimitedReader::replacedWithin(size_t from, size_t to) {
    const std::vector<qsizetype> &at = *replaced_;
    while (nextReplaced_ < at.size() && static_cast<size_t>(at[nextReplaced_]) < from) ++nextReplaced_;
    return nextReplaced_ < at.size() && static_cast<size_t>(at[nextReplaced_]) < to;
}

bool DelimitedReader::next(std::vector<std::string> &values, bool keepLeadingBlanks) {
    std::vector<std::string_view> views;
    if (!read(&views, keepLeadingBlanks)) return false;
    values.resize(views.size());
    for (size_t i = 0; i < views.size(); ++i) values[i].assign(views[i]);
    return true;
}

bool DelimitedReader::next(std::vector<std::string_view> &values, bool keepLeadingBlanks) {
    return read(&values, keepLeadingBlanks);
}

bool DelimitedReader::skip() {
    const bool more = read(nullptr, false);
    // Where the next value starts among the replaced characters, as next()
    // would have left it.
    if (replaced_) replacedWithin(pos_, pos_);
    return more;
}

bool DelimitedReader::read(std::vector<std::string_view> *values, bool keepLeadingBlanks) {
    if (sep_.empty()) return false;
    for (;;) {
        if (pos_ >= text_.size()) return false;
        size_t p = pos_;
        while (p < text_.size() && text_[p] == ' ') ++p;
        if (atLineEnd(p)) {
            if (p >= text_.size()) {
                pos_ = p;
                return false;
            }
            pos_ = skipLineEnd(p);
            continue;
        }
        if (!keepLeadingBlanks) pos_ = p;
        break;
    }
    startLine_ = line_;
    size_t count = 0;
    const bool marked = replaced_ && !replaced_->empty();
    holds_.clear();
    if (values) values->clear();
    for (;;) {
        std::string *built = nullptr;
        if (values) {
            // A deque keeps each string where it is as more are added.
            if (built_.size() <= count) built_.emplace_back();
            built = &built_[count];
        }
        ++count;
        const size_t from = pos_;
        const std::string_view value = readField(built);
        if (values) {
            values->push_back(value);
            if (marked) holds_.push_back(replacedWithin(from, pos_));
        }
        if (pos_ < text_.size() && atSeparator(pos_)) {
            pos_ += sep_.size();
            continue;
        }
        if (pos_ < text_.size()) pos_ = skipLineEnd(pos_);
        break;
    }
    if (!values) return true;
    // Trailing blanks of the line are not part of its last value.
    std::string_view &last = values->back();
    while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
    return true;
}

std::vector<QString> HeaderColumns(const QByteArray &bookText, std::string_view separator) {
    std::vector<QString> names;
    DelimitedReader reader(std::string_view(bookText.constData(), bookText.size()), separator);
    std::vector<std::string> values;
    // The header is the file's first line: a blank first line holds no columns.
    size_t p = 0;
    while (p < static_cast<size_t>(bookText.size()) && bookText[p] == ' ') ++p;
    if (p >= static_cast<size_t>(bookText.size()) || bookText[p] == '\r' || bookText[p] == '\n') return names;
    if (!reader.next(values, true)) return names;
    for (size_t i = 0; i < values.size(); ++i) {
        const QString name = cp1252::decode(values[i]);
        names.push_back(i == 0 ? name : vb::Trim(name));
    }
    return names;
}

}  // namespace exchange
