#pragma once
// A connection to one table of an SQLite file, shaped after a form's data
// control: a database name, one selection of the table's rows at a time, a
// forward cursor over its result with a current row, and single-row writes on
// the row under the cursor. Which table, which columns every file must hold,
// which column stays unique, the indexes a sound file gets and the words of
// the messages come from the table's owner (`TableShape`).
//
// The file is SQLite. It is opened read-write and never created: a missing or
// unreadable file is an error reported once through `Error`, and every later
// operation finds no row until an open succeeds (each Refresh tries again). A
// file of zero bytes holds no data: it is filled with the delivered empty
// database before it is opened.
//
// Another running copy may use the same file at any moment, so no statement is
// left open between calls: a result is read in pages by row id, each page a
// statement finished at once, and each write is one short transaction that
// waits for the other copy's lock and tries again. An edit or delete names its row by row id and by every
// value it was read with; a row another copy changed meanwhile is left alone.
//
// At the first open the file is checked: a file that is damaged, or missing
// the table or one of its columns, is reported once through `Error` with the
// reason, and writes are refused from then on (a damaged file is opened
// read-only and never written). A file that takes no writes (read-only, on a
// full disk) opens as any other: a write it refuses fails with the reason in
// the words of every failed write (files::WhyNotWritten), told by the write's
// caller alone. Every page
// is checked beside the program, so that a large file does not hold up the
// start; its finding is reported when it arrives, and the first write, or a
// read that fails, waits for it.
//
// A selection and a find name a column and a value; the value always travels
// as a bound parameter, and a column the table does not have is refused. A
// selection may also name one row by its row id, the row's identity in the
// file, or the rows of one of the shape's partial indexes.
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace datacontrol {

class DataControl : public QObject {
    Q_OBJECT
public:
    // Error numbers, in the data control's own numbering.
    enum ErrorNumber : int {
        errNoCurrentRecord = 3021,
        errUpdateWithoutEdit = 3020,
        errFileNotFound = 3024,
        errNotADatabase = 3343,
        errNoSuchTable = 3078,
        errRefusedSource = 3075,
        errNoSuchField = 3265,
        errNotOpen = 3420,
        errEngine = 3146,
        errDiskFull = 3026,
        errReadOnly = 3027,
        errDamaged = 3049,
        errDataChanged = 3197,
        errLocked = 3260,
    };
    // Responses of the error event: go on silently, or show the error's text.
    enum Response : int { dataErrContinue = 0, dataErrDisplay = 1 };

    // The table a connection serves, as its owner defines it.
    struct Index {
        QString name;
        QStringList columns;
        // A partial index: the condition of the rows it holds, an SQL expression
        // of the owner's over the table's columns, with no value of the user's
        // ("" for an index of every row). A selection naming the index reads
        // those rows through it.
        QString where = {};
    };
    struct TableShape {
        QString table;
        QStringList columns;         // every file must hold them
        QString uniqueColumn;        // a value another copy stored already moves on past the highest ("": none)
        std::vector<Index> indexes;  // made in a file found sound and writable that lacks them
        QString templateFile;        // the delivered empty file that fills a file of zero bytes
        // The words of the messages: what the file is ("The <fileNoun> '<path>'
        // cannot be read"), the rows ("<rowsNoun> cannot be saved: ...") and one
        // row ("The <rowNoun> was changed ...").
        QString fileNoun, rowsNoun, rowNoun;
    };
    // Rows whose `column` holds the text `value`; every row when `column` is "".
    // With a `rowId` other than 0, only the row of that row id; with an `index`,
    // only the rows that the shape's partial index of that name holds.
    struct Condition {
        QString column;
        QString value;
        qint64 rowId = 0;
        QString index = {};
        bool operator==(const Condition &) const = default;
    };

    explicit DataControl(TableShape shape, QObject *parent = nullptr);
    ~DataControl() override;

    // Pointing at another file closes the current one; the new file is opened on
    // the next Refresh.
    void setDatabaseName(const QString &path);
    QString databaseName() const { return databaseName_; }

    // The rows the next Refresh reads (the whole table until set).
    void setSelection(const Condition &where);
    Condition selection() const { return selection_; }
    const TableShape &shape() const { return shape_; }

    // Runs the record source again; its first row, if any, becomes current.
    // False (with lastError()) when the file cannot be opened or the source is
    // refused; the result is then empty.
    bool Refresh();

    // Opens the named file if it is not open yet, as Refresh does first. False
    // (with lastError(); the failure is reported once) when it cannot be opened.
    bool OpenDatabase();

    // One row's id and its values of the columns a scan reads, as UTF-8 text (a
    // null view for NULL), valid only during the call. A visitor never calls
    // back into the connection.
    using RowVisitor = std::function<void(qint64 rowId, const QByteArrayView *values)>;
    // Which rows a scan reads: those whose `column` lies between two texts, both
    // included (no column: every row; an empty text leaves that end open); and
    // with `maxRows`, at most that many after the row id `afterRow`. The scan
    // moves `afterRow` to the last row it handed over and counts them in
    // `rowsRead`, so that the next scan goes on from there.
    struct ScanRange {
        QString column;
        QString from, to;
        qint64 afterRow = std::numeric_limits<qint64>::min();
        int maxRows = 0;
        int rowsRead = 0;
    };
    // Runs the record source again and reads it to its end in one statement,
    // handing the named columns of each row (of those `range` takes, when
    // given) to `visit`: in parts (`maxRows`) in row order, else in whatever
    // order the database finds them fastest (an index may serve). Afterwards no row is current, as after
    // MoveNext past the last row. False (with lastError()) when the file cannot
    // be opened, the source or a column is refused, or the read fails.
    bool ScanToEnd(const QStringList &columns, const RowVisitor &visit, ScanRange *range = nullptr);

    // For each text of the column `key` from `from` to `to` (both included, in
    // text order), the last row by row id whose column `value` holds a text
    // other than "": its row id and the two values, key first, go to `visit`,
    // in text order; a text without such a row is skipped. With an index led
    // by `key` and `value` this is one walk over the span's entries in that
    // index; with one led by `key` alone, one statement of two short look-ups
    // a text, however many rows share it; else the rows of the span are read.
    // False (with lastError()) when the file cannot be opened, a column is
    // refused or the read fails.
    bool LastRowOfEach(const QString &key, const QString &from, const QString &to, const QString &value,
                       const RowVisitor &visit);

    // Reads the named columns of every row of the record source's table, as
    // ScanToEnd does in parts of `rowsPerPart` rows in row order, in another
    // thread on a connection of its own: each part is a statement of its own,
    // so no lock is held between parts and the program's writes wait at most
    // for one part. `visit` runs in that thread; then `done` runs in this
    // object's thread, with whether every part was read. Starting another,
    // CancelScanBeside, pointing at another file and the end of this object
    // cancel the read: its `done` then never runs. False (with lastError())
    // when the file cannot be opened or a column is refused; nothing is read.
    bool ScanBeside(const QStringList &columns, RowVisitor visit, std::function<void(bool read)> done,
                    int rowsPerPart = 4096);
    void CancelScanBeside();
    // The read beside the program is held or its thread is still at work. When
    // it is done, the read's `done` comes in a later turn of the event loop,
    // unless the read is cancelled first.
    bool scanBesideRunning() const;
    // While held, work beside the program waits: a read beside (ScanBeside)
    // and the deep check of a file opened start only when released, so that
    // nothing takes a processor or the memory caches from a window that is
    // still to appear. What needs the check's finding before then (a write, a
    // read that fails) starts it at once; a cancel drops a held read.
    void holdBesideWork(bool held);
    bool besideWorkHeld() const;

    // "EOF": no current row.
    bool Eof() const;
    // The current row's row id, its identity in the file; 0 with no current row.
    qint64 rowId() const;
    bool MoveFirst();
    bool MoveNext();

    // Begins a new row (AddNew) or an edit of the current row (Edit); Update
    // stores it. Field writes between go to the pending row.
    bool AddNew();
    bool Edit();
    bool Update();
    void CancelUpdate();
    bool Delete();

    // The shape's unique column keeps its values unique: before a new row is
    // stored, inside the same transaction, a value another copy stored already
    // is replaced by the one a millisecond after the table's highest (a value
    // that is no date-time gets a "+").
    // A column's value in the row the last successful Update stored, and that
    // row's row id.
    QVariant storedField(const QString &name) const;
    qint64 storedRowId() const { return storedRowId_; }

    // The file's state as this connection's last read found it: a number that
    // moves on with every change stored in the file, by this connection or by
    // another (another copy of the program, another program), and when the file
    // is opened again. What was read at one number may be out of date at
    // another. Asking costs no read of its own; 0 while no file is open.
    qint64 ChangeMark() const;

    // Why rows cannot be stored in this file ("" when they can, or when it has
    // not been opened yet). Set at the open and by a write that fails for good.
    QString unwritableReason() const { return unwritableReason_; }

    // Moves to the first row of the current result whose column holds the
    // criterion's text. False with no current row when none does, or when the
    // column is not there.
    bool FindFirst(const Condition &criterion);
    bool NoMatch() const { return noMatch_; }

    // The current row's (or the pending row's) value of a column, by name without
    // regard to case; a null QVariant for no row or no such column.
    QVariant field(const QString &name) const;
    QString fieldText(const QString &name) const { return field(name).toString(); }
    // Writes a column of the pending row. QDate is stored as yyyy-MM-dd and
    // QDateTime as CanonicalDateTime.
    bool setField(const QString &name, const QVariant &value);
    QStringList fieldNames() const;

    QString lastError() const { return lastError_; }
    int lastErrorNumber() const { return lastErrorNumber_; }

    // The text form of a date-time value in this store: ISO with milliseconds.
    static QString CanonicalDateTime(const QDateTime &at);

signals:
    // Errors the connection meets on its own (the file failing to open). The
    // handler may change `response`; left at dataErrDisplay, the connection
    // shows the error's text in a message box.
    void Error(int dataErr, int &response);

private:
    struct Impl;
    bool ensureOpen();
    void fail(int number, const QString &text);
    // The source's columns of `names`, quoted for SQL; false (and the error
    // set) when one is not there.
    bool quotedColumns(const QStringList &names, QStringList *columns);
    // Runs `sql` (its first column the row id, then `count` values) with
    // `params` bound in order, as texts but for the one at position
    // `numberParam` (from 1; 0 for none), bound as a number; hands each row to
    // `visit`, trying again while the file is busy and no row was handed over.
    bool visitRows(const QString &sql, const std::vector<QByteArray> &params, int numberParam, int count,
                   const RowVisitor &visit);
    void readFailed();
    void reportOwnError(int number, const QString &text);
    bool openFile();
    bool prepareSelection();
    // Opens the file and makes the selection's statement ready, as Refresh does,
    // without reading a row: no row is current after.
    bool openSource();
    QString damagedReason(const QString &why) const;
    QString rowChanged(const QString &notDone) const;
    void startDeepCheck();
    void settleDeepCheck();
    QString checkFile(bool *damaged);
    bool write(const std::function<int()> &body);

    QString databaseName_;
    TableShape shape_;
    Condition selection_;
    QString lastError_;
    int lastErrorNumber_ = 0;
    bool noMatch_ = false;
    bool openReported_ = false;  // the open's failure or unwritable file was told
    QString unwritableReason_;
    qint64 storedRowId_ = 0;
    std::unique_ptr<Impl> d_;
};

}  // namespace datacontrol
