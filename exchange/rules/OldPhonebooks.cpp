/*
 * Reads the older phonebook letter files as ProfileFiles and stores their entries through an
 * ImportTarget, the Yellow Pages book first and then the White Pages. Each letter section names
 * entry sections, OldPhonebookRecord makes a record of each, and each letter file ends as one
 * batch. A failure or a false `pause` ends the whole import with the counts reached so far.
 */
#include "exchange/rules/OldPhonebooks.h"

#include "exchange/rules/ProfileFile.h"
#include "platform/files/Paths.h"

namespace exchange {

using books::ContactRecord;
using books::Field;

namespace {

struct KeyField {
    const char *key;
    Field field;
};
constexpr KeyField kKeys[] = {
    {"Title", Field::Title},     {"First", Field::FirstName}, {"Last", Field::LastName},    {"OS", Field::JobTitle},
    {"Company", Field::Company}, {"Street", Field::Address1}, {"Street2", Field::Address2}, {"Country", Field::Country},
    {"Phone", Field::HomePhone}, {"Work", Field::WorkPhone},  {"Fax", Field::FaxNumber},    {"Note", Field::Memo},
    {"Class", Field::Class},     {"PSal", Field::Salutation},
};
constexpr Field kBlank[] = {Field::Address3,      Field::Address4,     Field::PostalCode,
                            Field::PagerNumber,   Field::OtherPhone,   Field::EMailAddress,
                            Field::DateReference, Field::CustomField1, Field::CustomField2};

}  // namespace

ContactRecord OldPhonebookRecord(const ProfileFile &file, const QString &entry) {
    ContactRecord r;
    // value() with size 512 keeps at most 511 characters, and a missing key gives an empty field.
    for (const KeyField &k : kKeys) r.set(k.field, file.value(entry, QString::fromLatin1(k.key), QString(), 512));
    for (Field f : kBlank) r.set(f, QString());
    return r;
}

OldPhonebookCounts ImportOldPhonebookFiles(const QString &folder, const QString &yellowPath, const QString &whitePath,
                                           const std::function<bool()> &pause) {
    OldPhonebookCounts out;
    struct Pass {
        const char *extension;
        QString book;
        ImportCounts *counts;
    } passes[] = {{".DAT", yellowPath, &out.yellow}, {".DAB", whitePath, &out.white}};
    for (const Pass &pass : passes) {
        QString error;
        auto target = ImportTarget::Open(pass.book, &error);
        if (!target) {
            out.error = error;
            return out;
        }
        for (int letter = 0; letter < 27; ++letter) {
            // Letters 0 to 25 give "A" to "Z" and 26 gives "SY", so letter 2 of the Yellow pass
            // reads "CNames.DAT" and its section "CName".
            const QString prefix = letter < 26 ? QString(QChar(u'A' + letter)) : QStringLiteral("SY");
            const QString path =
                paths::JoinName(folder, prefix + QStringLiteral("Names") + QLatin1String(pass.extension));
            // A missing or unreadable letter file reads as one without sections: it stores
            // nothing, but its batch is still ended.
            const ProfileFile file = ProfileFile::Read(path);
            for (const QString &entry : file.keys(prefix + QStringLiteral("Name"))) {
                if (target->StoreImportedEntry(OldPhonebookRecord(file, entry)) == StoreOutcome::Failed) {
                    out.error = target->lastError();
                    break;
                }
            }
            // After a failed store, endBatch is not called. Either failure returns at once, so a
            // failure in the Yellow Pages pass leaves the White Pages pass unrun.
            if (!out.error.isEmpty() || !target->endBatch(&error)) {
                if (out.error.isEmpty()) out.error = error;
                *pass.counts = target->counts();
                return out;
            }
            // Stopping leaves `error` empty and keeps the counts of the book in progress.
            if (pause && !pause()) {
                *pass.counts = target->counts();
                return out;
            }
        }
        *pass.counts = target->counts();
    }
    return out;
}

}  // namespace exchange
