#pragma once
// The import wizard's state that its importers read: the kind of source, the
// separator, the chosen table, and one column choice per question. With a table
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

// 1 delimited text, 0 an Access database.
extern int ImportTextMode;
// The text source's separator (a tab or ","); the export keeps its own here too.
extern QString FieldSeparator;
extern QString ImportTable;
// The last double-click's answer: a column name, or a list position as text.
extern QString ImportChoice;
// The text source's last column position (columns less one).
extern int ImportColumnCount;
// The target book: 1 "Yellow Pages", 2 "White Pages".
extern int ImportBook;
extern ImportAnswers Answers;

}  // namespace exchange
