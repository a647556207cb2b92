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
    out.form = filetext::FormOf(raw);
    if (out.form.encoding == filetext::Encoding::Windows1252) {
        // The bytes are the books' own: shared, not copied, unless a mark leads them.
        out.bytes = out.form.mark ? raw.sliced(3) : raw;
        out.holdsNul = out.bytes.contains('\0');
        return out;
    }
    const QString text = filetext::Decode(raw, out.form);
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

void DelimitedReader::readField(std::string &out) {
    out.clear();
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '"' && !quotesUnclosed_) {
        // Quoted: find the closing quote first, so that a quote never closed
        // leaves the value as written.
        size_t p = pos_ + 1;
        int lines = 0;
        bool closed = false;
        while (p < text_.size()) {
            // The run up to the next quote is the value's as it stands.
            const size_t quote = std::min(text_.find('"', p), text_.size());
            for (size_t i = p; i < quote; ++i)
                if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++lines;
            out.append(text_.data() + p, quote - p);
            p = quote;
            if (p >= text_.size()) break;
            if (p + 1 < text_.size() && text_[p + 1] == '"') {
                out += '"';
                p += 2;
                continue;
            }
            closed = true;
            ++p;
            break;
        }
        if (closed) {
            // Text after the closing quote belongs to the value as written.
            while (!atLineEnd(p) && !atSeparator(p)) out += text_[p++];
            pos_ = p;
            line_ += lines;
            return;
        }
        out.clear();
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
    out.assign(text_.substr(pos_, found - pos_));
    pos_ = found;
}

bool DelimitedReader::replacedWithin(size_t from, size_t to) {
    const std::vector<qsizetype> &at = *replaced_;
    while (nextReplaced_ < at.size() && static_cast<size_t>(at[nextReplaced_]) < from) ++nextReplaced_;
    return nextReplaced_ < at.size() && static_cast<size_t>(at[nextReplaced_]) < to;
}

bool DelimitedReader::next(std::vector<std::string> &values, bool keepLeadingBlanks) {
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
    for (;;) {
        if (values.size() <= count) values.emplace_back();
        const size_t from = pos_;
        readField(values[count++]);
        if (marked) holds_.push_back(replacedWithin(from, pos_));
        if (pos_ < text_.size() && atSeparator(pos_)) {
            pos_ += sep_.size();
            continue;
        }
        if (pos_ < text_.size()) pos_ = skipLineEnd(pos_);
        break;
    }
    values.resize(count);
    // Trailing blanks of the line are not part of its last value.
    std::string &last = values.back();
    while (!last.empty() && last.back() == ' ') last.pop_back();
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
