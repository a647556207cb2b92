#include "tests/testsupport/BookFixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include "books/rules/BookFile.h"

namespace testsupport {

Vesk::ContactRecord Person(const QString &last, const QString &first) {
    auto r = Vesk::ContactRecord::Blank();
    r.set(Vesk::Field::LastName, last);
    r.set(Vesk::Field::FirstName, first);
    return r;
}

Vesk::ContactRecord Company(const QString &company) {
    auto r = Vesk::ContactRecord::Blank();
    r.set(Vesk::Field::Company, company);
    return r;
}

Vesk::ContactRecord With(Vesk::ContactRecord record, Vesk::Field field, const QString &value) {
    record.set(field, value);
    return record;
}

void WriteBook(const QString &path, const std::vector<Vesk::ContactRecord> &records, const QByteArray &trailing) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    for (const auto &r : records) f.write(r.data(), Vesk::RecordLength);
    f.write(trailing);
}

QStringList LiveKeys(const QString &path) {
    QStringList keys;
    auto book = Vesk::BookFile::Open(path, Vesk::BookFile::Mode::Read);
    if (!book) return keys;
    book->forEach([&](int, Vesk::RecordView r) {
        if (r.isLive()) keys << Vesk::ContactKey(r);
        return true;
    });
    return keys;
}

}  // namespace testsupport
