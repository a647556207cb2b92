#pragma once
// A stand-in for the main window's side of the entry commands, and small helpers
// shared by the entry tests.
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "books/rules/BookFile.h"
#include "books/rules/Entries.h"
#include "books/rules/EntrySave.h"
#include "platform/dialogs/MessageBox.h"
#include "tests/testsupport/TestSupport.h"

namespace entrytest {

class FakeHost : public books::EntryHost {
public:
    int index = -1;
    QString line;
    int record = 0;  // the record the selected line was made from
    bool listVisible = true;
    QString bookFile = books::YellowBookFile;
    int refreshes = 0;
    std::vector<int> letters;

    void select(const QString &l) {
        line = l;
        index = l.isEmpty() ? -1 : 0;
    }
    int selectedIndex() const override { return index; }
    // The entry of `l` as the list would keep it, with the selected record.
    books::ContactEntry entryOf(const QString &l) const { return books::ContactEntryOfKey(l, record); }
    books::ContactEntry selectedEntry() const override { return entryOf(line); }
    bool contactListVisible() const override { return listVisible; }
    QString currentBookFile() const override { return bookFile; }
    void refreshContactList() override { ++refreshes; }
    void requestLetter(int letter) override { letters.push_back(letter); }
};

// A temporary home whose data folder (the books' folder) exists.
class BookHome : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(home.dataFolder()); }
    QString yellow() const { return home.dataFolder() + QStringLiteral("/DATAY.RUQ"); }
    QString white() const { return home.dataFolder() + QStringLiteral("/DATAW.RUQ"); }
    books::ContactRecord recordAt(const QString &path, int n) const {
        books::ContactRecord r;
        auto book = books::BookFile::Open(path, books::BookFile::Mode::Read);
        if (book) book->read(n, r);
        return r;
    }
    testsupport::TempHome home;
};

// The entry commands' fixture: the books' home, scripted message boxes and the
// stand-in for the main window.
class EntryCommandTest : public BookHome {
protected:
    testsupport::ScriptedDialogs boxes;
    FakeHost host;
};

// The styles of the boxes the entry commands show.
inline constexpr int Question = dialogs::vbYesNo | dialogs::vbQuestion;
inline constexpr int Warning = dialogs::vbOKOnly | dialogs::vbExclamation;

inline void ExpectBox(const dialogs::BoxRequest &box, const QString &text, const QString &title, int style) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.style, style);
}

inline books::EntryInput PersonInput(const QString &last, const QString &first) {
    books::EntryInput in;
    in[books::Field::LastName] = last;
    in[books::Field::FirstName] = first;
    return in;
}

inline books::EntryInput CompanyInput(const QString &company) {
    books::EntryInput in;
    in[books::Field::Company] = company;
    in.company = true;
    return in;
}

}  // namespace entrytest
