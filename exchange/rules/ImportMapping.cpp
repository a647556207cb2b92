#include "exchange/rules/ImportMapping.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "books/rules/BookFile.h"
#include "platform/text/VbText.h"

namespace exchange {

using books::ContactRecord;
using books::Field;

namespace {

using Member = QString ImportAnswers::*;
constexpr std::array<Member, QuestionCount> kMembers = {
    &ImportAnswers::FieldTitle,         &ImportAnswers::FieldFirstName,      &ImportAnswers::FieldLastName,
    &ImportAnswers::FieldJobTitle,      &ImportAnswers::FieldCompany,        &ImportAnswers::FieldStreet,
    &ImportAnswers::FieldCity,          &ImportAnswers::FieldState,          &ImportAnswers::FieldZip,
    &ImportAnswers::FieldCityStateZip,  &ImportAnswers::FieldCountry,        &ImportAnswers::FieldAddress2,
    &ImportAnswers::FieldHomePhone,     &ImportAnswers::FieldWorkPhone,      &ImportAnswers::FieldPagerNumber,
    &ImportAnswers::FieldFaxNumber,     &ImportAnswers::FieldOtherPhone,     &ImportAnswers::ImportEMailColumn,
    &ImportAnswers::FieldMemo,          &ImportAnswers::FieldSalutation,     &ImportAnswers::FieldClass,
    &ImportAnswers::FieldDateReference, &ImportAnswers::ImportCustom1Column, &ImportAnswers::ImportCustom2Column,
    &ImportAnswers::FieldSpouseName,    &ImportAnswers::FieldWebPage,
};

// The field each question fills; the city line questions fill Address2 together.
struct Target {
    Question question;
    Field field;
};
constexpr std::array<Target, 21> kTargets = {{
    {Question::Title, Field::Title},
    {Question::FirstName, Field::FirstName},
    {Question::LastName, Field::LastName},
    {Question::JobTitle, Field::JobTitle},
    {Question::Company, Field::Company},
    {Question::Street, Field::Address1},
    {Question::Address2, Field::Address3},
    {Question::Country, Field::Country},
    {Question::HomePhone, Field::HomePhone},
    {Question::WorkPhone, Field::WorkPhone},
    {Question::FaxNumber, Field::FaxNumber},
    {Question::PagerNumber, Field::PagerNumber},
    {Question::OtherPhone, Field::OtherPhone},
    {Question::EMail, Field::EMailAddress},
    {Question::WebPage, Field::WebPage},
    {Question::Salutation, Field::Salutation},
    {Question::Class, Field::Class},
    {Question::Memo, Field::Memo},
    {Question::DateReference, Field::DateReference},
    {Question::Custom1, Field::CustomField1},
    {Question::Custom2, Field::CustomField2},
}};

// Whether any of the `n` bytes at `p` is zero.
inline bool HoldsZeroByte(const char *p, size_t n) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = kOnes * 0x80;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if ((w - kOnes) & ~w & kHigh) return true;
    }
    for (; i < n; ++i)
        if (p[i] == '\0') return true;
    return false;
}

inline void put(char *record, Field f, std::string_view value) {
    // Most lines leave most questions without a value.
    if (value.empty()) return;
    const books::FieldSpec &s = books::Spec(f);
    size_t b = 0, e = value.size();
    while (b < e && value[b] == ' ') ++b;
    while (e > b && value[e - 1] == ' ') --e;
    const size_t n = std::min(e - b, static_cast<size_t>(s.width));
    if (n == 0) return;
    char *out = record + s.offset;
    const char *from = value.data() + b;
    std::memcpy(out, from, n);
    // The value is searched, not the bytes just copied: reading those back at
    // once waits for the copy to reach the cache, for every field of every row.
    if (!HoldsZeroByte(from, n)) return;
    for (size_t i = 0; i < n; ++i)
        if (out[i] == '\0') out[i] = ' ';
}

}  // namespace

QString &ImportAnswers::choice(Question q) {
    return this->*kMembers[static_cast<int>(q)];
}
const QString &ImportAnswers::choice(Question q) const {
    return this->*kMembers[static_cast<int>(q)];
}

ContactRecord BuildImportedEntry(const RowValues &values, bool splitAddress) {
    ContactRecord r;
    BuildImportedEntry(values, splitAddress, r.data());
    return r;
}

EntryChanges BuildImportedEntry(const RowValues &values, bool splitAddress, char *r) {
    // Blanks copied a line of the cache at a time: a memset of this size is
    // made one string instruction, which holds up the reads that follow it.
    static constexpr auto kBlanks = [] {
        std::array<char, 64> b{};
        b.fill(' ');
        return b;
    }();
    size_t at = 0;
    for (; at + kBlanks.size() <= books::RecordLength; at += kBlanks.size())
        std::memcpy(r + at, kBlanks.data(), kBlanks.size());
    std::memcpy(r + at, kBlanks.data(), books::RecordLength - at);
    auto value = [&](Question q) { return values[static_cast<int>(q)]; };
    int replaced = 0;
    for (const Target &t : kTargets) {
        put(r, t.field, value(t.question).text);
        replaced += value(t.question).replaced;
    }
    put(r, Field::SpouseName, value(Question::SpouseName).text);
    replaced += value(Question::SpouseName).replaced;
    if (!splitAddress) {
        put(r, Field::Address2, value(Question::CityStateZip).text);
        replaced += value(Question::CityStateZip).replaced;
    } else {
        // One buffer for every row's line.
        thread_local std::string line;
        const auto trim = [] {
            const std::string_view t = books::TrimBlanks(line);
            line.assign(t.data(), t.size());
        };
        line.assign(value(Question::City).text);
        if (value(Question::State).named) {
            trim();
            line += ", ";
            line += value(Question::State).text;
        }
        if (value(Question::Zip).named) {
            trim();
            line += ' ';
            line += value(Question::Zip).text;
        }
        put(r, Field::Address2, line);
        replaced += value(Question::City).replaced ||
                    (value(Question::State).named && value(Question::State).replaced) ||
                    (value(Question::Zip).named && value(Question::Zip).replaced);
    }
    EntryChanges changes{replaced, false};
    const bool first = value(Question::FirstName).replaced, last = value(Question::LastName).replaced;
    if (replaced && (first || last || value(Question::Company).replaced)) {
        // A person is found by both names, a company listing by its company.
        const bool person = !books::TrimBlanks(books::RecordView(r).raw(Field::LastName)).empty();
        changes.name = person ? first || last : value(Question::Company).replaced;
    }
    return changes;
}

TextColumns ResolveTextAnswers(const ImportAnswers &answers, int importColumnCount) {
    TextColumns out;
    out.splitAddress = answers.SplitAddressAnswer == 6;
    for (int q = 0; q < QuestionCount; ++q) {
        const double v = vb::Val(answers.choice(static_cast<Question>(q)));
        const bool none = !std::isfinite(v) || v < 0 || v > 1e9 || static_cast<int>(v) == importColumnCount + 1;
        out.column[q] = none ? -1 : static_cast<int>(v);
    }
    return out;
}

ContactRecord MapTextRow(const std::vector<std::string> &values, const TextColumns &columns) {
    ContactRecord r;
    TextRowMapper(columns).map(std::vector<std::string_view>(values.begin(), values.end()), r.data());
    return r;
}

TextRowMapper::TextRowMapper(const TextColumns &columns) : splitAddress_(columns.splitAddress) {
    for (int q = 0; q < QuestionCount; ++q)
        if (columns.column[q] >= 0) mapped_.push_back({q, static_cast<size_t>(columns.column[q])});
}

EntryChanges TextRowMapper::map(const std::vector<std::string_view> &values, char *out,
                                const std::vector<char> *replaced) {
    const bool marked = replaced && !replaced->empty();
    for (const Mapped &m : mapped_) {
        QuestionValue &v = row_[m.question];
        v.text = {};
        if (m.column < values.size()) {
            // Each half of the value is read on its own: the reader has just
            // stored them one by one, and one read of both would wait for those
            // stores to reach the cache.
            const size_t size = values[m.column].size();
            v.text = std::string_view(values[m.column].data(), size);
        }
        v.replaced = marked && m.column < replaced->size() && (*replaced)[m.column];
        // An empty state or zip column adds nothing to the city line.
        v.named = v.text.find_first_not_of(' ') != std::string_view::npos;
    }
    return BuildImportedEntry(row_, splitAddress_, out);
}

Storable CheckStorable(books::RecordView entry) {
    // The book's own test of a free slot decides, as it does for every reader.
    if (books::IsFreeSlot(entry))
        return entry.state() == books::RecordState::Deleted ? Storable::DeletedMark : Storable::Unnamed;
    const std::string_view last = books::TrimBlanks(entry.raw(Field::LastName));
    if (!last.empty() && !entry.isAllZero(Field::LastName)) return Storable::Yes;
    const bool company = !books::TrimBlanks(entry.raw(Field::Company)).empty() && !entry.isAllZero(Field::Company);
    return company ? Storable::Yes : Storable::Unnamed;
}

}  // namespace exchange
