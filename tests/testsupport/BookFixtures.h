#pragma once
// Book fixtures of the tests, for the layers from the address books up.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "books/rules/ContactRecord.h"

namespace testsupport {

// Book fixtures: a person or company entry with every field written blank, and a
// writer of whole files (records as given, then optional trailing bytes).
books::ContactRecord Person(const QString &last, const QString &first);
books::ContactRecord Company(const QString &company);
// `n` people, "Person000", "Person001", … all first-named "Pat": a book whose
// reports run to many pages.
std::vector<books::ContactRecord> NumberedPeople(int n);
// The record with one more field set: With(Person("Lee", "Ann"), Field::Memo, "met in Oslo").
books::ContactRecord With(books::ContactRecord record, books::Field field, const QString &value);
void WriteBook(const QString &path, const std::vector<books::ContactRecord> &records,
               const QByteArray &trailing = QByteArray());
// Every record of a book file, deleted ones included, in file order.
std::vector<books::ContactRecord> ReadBook(const QString &path);
// Keys of the live records of a book file, in file order.
QStringList LiveKeys(const QString &path);

}  // namespace testsupport
