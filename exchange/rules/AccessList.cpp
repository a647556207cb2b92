/*
 * Frames lists of byte strings in the helper's output and reads them back. ReadList moves `pos`
 * past one list, so calling it in a loop walks the lists in order.
 */
#include "exchange/rules/AccessList.h"

#include <cctype>

namespace exchange {

void WriteList(std::string &out, const std::vector<std::string> &values) {
    for (const std::string &v : values) {
        out += std::to_string(v.size());
        out += ':';
        out += v;
    }
    out += '\n';
}

bool ReadList(const std::string &in, std::size_t &pos, std::vector<std::string> &values) {
    values.clear();
    if (pos >= in.size()) return false;
    while (pos < in.size() && in[pos] != '\n') {
        std::size_t len = 0, digits = 0;
        while (pos < in.size() && std::isdigit(static_cast<unsigned char>(in[pos]))) {
            // At most nine digits, so `len` stays below 10^9 and cannot overflow.
            if (++digits > 9) return false;
            len = len * 10 + static_cast<std::size_t>(in[pos++] - '0');
        }
        // The length must fit in the bytes left after ':'; "5:abc" fails.
        if (digits == 0 || pos >= in.size() || in[pos] != ':' || in.size() - pos - 1 < len) return false;
        values.emplace_back(in, pos + 1, len);
        pos += 1 + len;
    }
    if (pos >= in.size()) return false;
    ++pos;
    return true;
}

}  // namespace exchange
