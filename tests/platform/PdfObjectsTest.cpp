// A PDF's objects as they reach the file: the cross-reference table finds
// each where it was written, and a stream deflated reads back whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/printer/PdfObjects.h"

// Object numbers below kFirstFree are written by hand before newObject hands out any, so every
// number from 1 up to the last has an object and the table has no gaps.
TEST(PdfObjects, TheCrossReferenceTableFindsEachObjectWhereItWasWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("objects.pdf"));
    // PdfObjects::open takes a raw descriptor; O_TRUNC makes a rerun start from an empty file, so
    // offsets count from this run's first byte.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    printer::PdfObjects objects;
    objects.open(fd);
    objects.out.append("%PDF-1.4\n");
    const std::string data(2000, 'x');
    for (int object = 1; object < printer::PdfObjects::kFirstFree; ++object) {
        objects.beginObject(object);
        objects.out.append("<< >>\n");
        objects.endObject();
        // Flushing after each object makes the buffer reach the file in several writes, so the
        // offsets the table records must add up across writes and not restart with each buffer.
        ASSERT_TRUE(objects.flush()) << "written piece by piece";
    }
    const int stream = objects.newObject();
    EXPECT_EQ(stream, printer::PdfObjects::kFirstFree);
    // Two thousand identical bytes deflate to far fewer, so the /Length the dictionary gives
    // differs from /Length1, which gives the inflated size.
    ASSERT_TRUE(objects.putPackedStream(stream, data, " /Length1 2000"));
    // As many objects as a long report's pages make: the table is written in
    // more than one piece.
    int last = stream;
    for (int i = 0; i < 10000; ++i) {
        last = objects.newObject();
        objects.beginObject(last);
        objects.out.append("<< >>\n");
        objects.endObject();
    }
    ASSERT_TRUE(objects.putEnd());
    ASSERT_TRUE(objects.flush());
    ::close(fd);
    EXPECT_TRUE(objects.error().isEmpty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The +1 skips the newline before the keyword, so xref is the offset of "xref" itself, the
    // number startxref must give.
    const qsizetype xref = bytes.lastIndexOf("\nxref\n") + 1;
    ASSERT_GT(xref, 0);
    EXPECT_TRUE(bytes.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF\n"));
    // After the split, table[0] is "xref", table[1] the subsection header "0 count", table[2] the
    // entry of the free object 0, and table[2 + n] the entry of object n.
    const QList<QByteArray> table = bytes.mid(xref).split('\n');
    ASSERT_GT(table.size(), 3 + last);
    // The count is last + 1 because object 0 has an entry of its own.
    EXPECT_EQ(table[1], "0 " + QByteArray::number(last + 1));
    for (int object = 1; object <= last; ++object) {
        // Each entry begins with a ten-digit, zero-padded offset; left(10) takes it and toLongLong
        // drops the padding.
        const qsizetype at = table[2 + object].left(10).toLongLong();
        EXPECT_TRUE(bytes.mid(at).startsWith(QByteArray::number(object) + " 0 obj\n")) << object;
    }
    // The stream's bytes as its dictionary tells them, inflated.
    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("<< /Length (\\d+) /Filter /FlateDecode /Length1 2000 >>\nstream\n"))
            .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(length.hasMatch());
    const QByteArray packed = bytes.mid(length.capturedEnd(), length.captured(1).toLongLong());
    // 4000 bytes leaves room over the 2000 expected; uncompress sets size to the bytes it actually
    // wrote, and the resize keeps only those.
    std::string inflated(4000, '\0');
    uLongf size = 4000;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(inflated.data()), &size,
                         reinterpret_cast<const Bytef *>(packed.constData()), static_cast<uLong>(packed.size())),
              Z_OK);
    inflated.resize(size);
    EXPECT_EQ(inflated, data);
}
