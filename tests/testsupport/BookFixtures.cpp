/*
 * Builds contact records for tests, writes them as raw book files, and reads book files back
 * through books::BookFile so a test can check what a change left on disk.
 */
#include "tests/testsupport/BookFixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include "books/rules/BookFile.h"

namespace testsupport {

books::ContactRecord Person(const QString &last, const QString &first) {
    auto r = books::ContactRecord::Blank();
    r.set(books::Field::LastName, last);
    r.set(books::Field::FirstName, first);
    return r;
}

// Names are zero-padded to three digits, so below 1000 they sort in the order they were made:
// Person007 before Person010.
std::vector<books::ContactRecord> NumberedPeople(int n) {
    std::vector<books::ContactRecord> people;
    for (int i = 0; i < n; ++i)
        people.push_back(Person(QStringLiteral("Person%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Pat")));
    return people;
}

books::ContactRecord Company(const QString &company) {
    auto r = books::ContactRecord::Blank();
    r.set(books::Field::Company, company);
    return r;
}

books::ContactRecord With(books::ContactRecord record, books::Field field, const QString &value) {
    record.set(field, value);
    return record;
}

// Records follow one another with nothing between them, each exactly books::RecordLength bytes,
// and the trailing bytes come after the last one. When the file cannot be opened, the assertion
// fails the test and returns from this function.
void WriteBook(const QString &path, const std::vector<books::ContactRecord> &records, const QByteArray &trailing) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    for (const auto &r : records) f.write(r.data(), books::RecordLength);
    f.write(trailing);
}

// A file that cannot be opened gives an empty vector, the same as an empty book; the callback
// returns true to go on to the last record.
std::vector<books::ContactRecord> ReadBook(const QString &path) {
    std::vector<books::ContactRecord> records;
    auto book = books::BookFile::Open(path, books::BookFile::Mode::Read);
    if (!book) return records;
    book->forEach([&](int, books::RecordView r) {
        records.emplace_back(r);
        return true;
    });
    return records;
}

QStringList LiveKeys(const QString &path) {
    QStringList keys;
    auto book = books::BookFile::Open(path, books::BookFile::Mode::Read);
    if (!book) return keys;
    book->forEach([&](int, books::RecordView r) {
        if (r.isLive()) keys << books::ContactKey(r);
        return true;
    });
    return keys;
}

}  // namespace testsupport
