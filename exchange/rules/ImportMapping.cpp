#include "exchange/rules/ImportMapping.h"

#include <cmath>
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

inline void put(char *record, Field f, std::string_view value) {
    const books::FieldSpec &s = books::Spec(f);
    value = books::TrimBlanks(value);
    const size_t n = std::min(value.size(), static_cast<size_t>(s.width));
    char *out = record + s.offset;
    if (n == 0) return;
    std::memcpy(out, value.data(), n);
    for (char *zero = static_cast<char *>(std::memchr(out, '\0', n)); zero;
         zero = static_cast<char *>(std::memchr(zero + 1, '\0', static_cast<size_t>(out + n - zero - 1))))
        *zero = ' ';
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

int BuildImportedEntry(const RowValues &values, bool splitAddress, char *r) {
    std::memset(r, ' ', books::RecordLength);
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
    return replaced;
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
    MapTextRow(values, columns, r.data());
    return r;
}

int MapTextRow(const std::vector<std::string> &values, const TextColumns &columns, char *out,
               const std::vector<char> *replaced) {
    RowValues row;
    const bool marked = replaced && !replaced->empty();
    for (int q = 0; q < QuestionCount; ++q) {
        const int c = columns.column[q];
        if (c >= 0 && c < static_cast<int>(values.size())) {
            row[q].text = values[static_cast<size_t>(c)];
            row[q].replaced =
                marked && static_cast<size_t>(c) < replaced->size() && (*replaced)[static_cast<size_t>(c)];
        }
        // An empty state or zip column adds nothing to the city line.
        row[q].named = row[q].text.find_first_not_of(' ') != std::string_view::npos;
    }
    return BuildImportedEntry(row, columns.splitAddress, out);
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
