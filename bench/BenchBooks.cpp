#include "bench/BenchBooks.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>

#include "books/BookFile.h"

namespace benchbooks {
namespace {

QString word(QRandomGenerator &rng, int minLen, int maxLen) {
    const int len = minLen + static_cast<int>(rng.bounded(maxLen - minLen + 1));
    QString s;
    for (int i = 0; i < len; ++i) s += QChar((i == 0 ? 'A' : 'a') + static_cast<char>(rng.bounded(26)));
    return s;
}

}  // namespace

void WriteBook(const QString &path, quint32 seed, Fill fill) {
    const bool everyField = fill == Fill::EveryField;
    QRandomGenerator rng(seed);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < kEntries; ++i) {
        auto r = Vesk::ContactRecord::Blank();
        if (i % 10 == 0) {
            r.set(Vesk::Field::Company, word(rng, 5, 30) + QStringLiteral(" Inc."));
        } else {
            r.set(Vesk::Field::LastName, word(rng, 3, 14));
            r.set(Vesk::Field::FirstName, word(rng, 3, 10));
            if (everyField) r.set(Vesk::Field::JobTitle, word(rng, 5, 20));
        }
        if (everyField) {
            r.set(Vesk::Field::Address1,
                  QString::number(rng.bounded(999)) + u' ' + word(rng, 4, 12) + QStringLiteral(" Street"));
            r.set(Vesk::Field::Address3, word(rng, 4, 12));
            r.set(Vesk::Field::PostalCode, QString::number(10000 + rng.bounded(89999)));
            r.set(Vesk::Field::HomePhone, QStringLiteral("555-%1").arg(rng.bounded(10000), 4, 10, QChar(u'0')));
            r.set(Vesk::Field::EMailAddress, word(rng, 4, 10).toLower() + QStringLiteral("@example.com"));
            r.set(Vesk::Field::Memo, word(rng, 10, 60));
        } else {
            r.set(Vesk::Field::HomePhone, QStringLiteral("555-0100"));
            r.set(Vesk::Field::Address1, QStringLiteral("12 Main Street"));
        }
        f.write(i % 97 == 0 ? Vesk::ContactRecord::DeletedMarker().data() : r.data(), Vesk::RecordLength);
    }
}

std::size_t ReadFileBytes(const QString &path, std::vector<char> &buffer) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    std::size_t got = 0;
    ssize_t r;
    while ((r = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0) got += static_cast<std::size_t>(r);
    ::close(fd);
    return got;
}

}  // namespace benchbooks
