#pragma once
// Caller identification: the caller-ID lines a modem reports, the five forms in
// which a caller's number is looked for in the books, the report line of a
// matching entry and the summary the report window shows of it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "books/rules/ContactRecord.h"

namespace telephony {

struct CallerIdReport {
    QString number;
    QString name;
};

// Reads a modem's caller-ID output: "NMBR = ..." and "NAME = ..." lines (with
// "DATE", "TIME" and "MESG" lines beside them) between "RING"s. A call is
// complete when its name follows its number, or when any other line (a "RING")
// follows the number; flush() completes a number that arrived alone.
class CallerIdParser {
public:
    std::vector<CallerIdReport> feed(const QByteArray &bytes);
    std::vector<CallerIdReport> flush();
    bool pending() const { return haveNumber_; }

private:
    void line(const QString &text, std::vector<CallerIdReport> &out);
    void complete(std::vector<CallerIdReport> &out);

    QByteArray partial_;
    QString number_, name_;
    bool haveNumber_ = false;
    bool haveName_ = false;
};

// The caller's number as stored in the books: the number itself; "def-ghij";
// "(abc) def-ghij"; "abc def-ghij"; "abc-def-ghij"; built from its first three
// characters, the next three and the rest, each trimmed.
std::array<QString, 5> CallerNumberForms(const QString &number);

// Whether a record holds the number in its home, work, fax or other phone. An
// empty number and an empty field never match; deleted entries never match.
bool RecordHoldsCaller(books::RecordView r, const std::array<QString, 5> &forms);

// An entry of the report as its line names it: the book's tag, "Y" or "W", and
// the entry's name, "Last, First" for a person, the company for an entry whose
// last name is blank or was never written.
struct CallReportEntry {
    QChar tag;
    QString name;
};
CallReportEntry ReportEntryOf(QChar tag, books::RecordView r);
// Its line: the tag, ": " and the name.
QString CallReportLine(const CallReportEntry &entry);

// What finds a report entry in its book again: the book file and the names,
// read from the entry's name as any contact key is.
struct CallReportKey {
    QString bookFileName;  // "\DATAY.RUQ" or "\DATAW.RUQ"
    bool isCompany = false;
    QString lastName, firstName, company;
};
CallReportKey ReportKeyOf(const CallReportEntry &entry);

// Whether a record is the entry of a report key: exact names for a person; for
// a company line the same company, not blank, and a last name that is blank or
// was never written.
bool RecordMatchesReport(books::RecordView r, const CallReportKey &key);

// The report window's summary of an entry, lines joined by CR LF.
QString CallReportSummary(books::RecordView r, bool company);

}  // namespace telephony
