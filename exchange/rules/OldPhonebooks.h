#pragma once
// The older phonebook files: per book 27 initialization files in the program's
// folder, "ANames" to "ZNames" and "SYNames", with ".DAT" for the Yellow Pages and
// ".DAB" for the White Pages. A letter section ("AName" ... "SYName") lists the
// entries' section names; each entry's section holds its fields by key.
#include <QString>
#include <functional>

#include "exchange/rules/ImportStore.h"

namespace exchange {

// The record of one entry section: the 14 keys in their fields (cut to the
// width), the other written fields blank, WebPage, FileAttachment and SpouseName
// never written.
class ProfileFile;
books::ContactRecord OldPhonebookRecord(const ProfileFile &file, const QString &entry);

struct OldPhonebookCounts {
    ImportCounts yellow, white;
    QString error;  // a book that could not be written; the import ended there
};

// Reads every letter file of both books from `folder` (names matched without
// regard to case) and stores each entry in the book file at `yellowPath` or
// `whitePath`. `pause` runs between letters; false stops the import.
OldPhonebookCounts ImportOldPhonebookFiles(const QString &folder, const QString &yellowPath, const QString &whitePath,
                                           const std::function<bool()> &pause = {});

}  // namespace exchange
