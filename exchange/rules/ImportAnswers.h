#pragma once
// The import wizard's answers: the kind of source, the separator, the chosen
// table, the target book, and one column choice per question. With a table
// source a choice holds a column name or "None"; with a text source it holds a
// list position as decimal text, and the position after the last column stands
// for "None".
#include <QString>
#include <array>

namespace exchange {

// The questions in the order the wizard asks them.
enum class Question : int {
    Title,
    FirstName,
    LastName,
    JobTitle,
    Company,
    Street,
    City,
    State,
    Zip,
    CityStateZip,
    Country,
    Address2,
    HomePhone,
    WorkPhone,
    PagerNumber,
    FaxNumber,
    OtherPhone,
    EMail,
    Memo,
    Salutation,
    Class,
    DateReference,
    Custom1,
    Custom2,
    SpouseName,
    WebPage,
};
inline constexpr int QuestionCount = 26;

struct ImportAnswers {
    QString FieldTitle, FieldFirstName, FieldLastName, FieldJobTitle, FieldCompany, FieldStreet;
    QString FieldCity, FieldState, FieldZip, FieldCityStateZip, FieldCountry, FieldAddress2;
    QString FieldHomePhone, FieldWorkPhone, FieldPagerNumber, FieldFaxNumber, FieldOtherPhone;
    QString ImportEMailColumn, FieldMemo, FieldSalutation, FieldClass, FieldDateReference;
    QString ImportCustom1Column, ImportCustom2Column, FieldSpouseName, FieldWebPage;
    // 6: city, state and zip code stand in columns of their own; 7: one column.
    int SplitAddressAnswer = 7;

    QString &choice(Question q);
    const QString &choice(Question q) const;
};

// Everything the wizard has been told, from its first page to its last: the
// wizard keeps one and hands it to each step, and its import buttons hand it to
// the importers. A wizard started again starts from a fresh one.
struct ImportWizardAnswers {
    // The step counter: 0 before the source is chosen, one more at every
    // double-click, 10 once the combined city, state and zip code is answered.
    int ImportStep = 0;
    // 1 delimited text, 0 an Access database.
    int ImportTextMode = 0;
    // The text source's separator: a tab or ",".
    QString FieldSeparator;
    QString ImportTable;
    // The last double-click's answer: a column name, or a list position as text.
    QString ImportChoice;
    // The text source's last column position (columns less one).
    int ImportColumnCount = 0;
    // The target book: 1 "Yellow Pages", 2 "White Pages".
    int ImportBook = 1;
    ImportAnswers Answers;
};

}  // namespace exchange
