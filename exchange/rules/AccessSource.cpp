/*
 * Reads an Access file through a helper process. Open runs the helper's "tables" command, and the
 * HelperSource it returns keeps the path and table names, running "fields" or "rows" for each
 * later call. RunHelper starts the process and collects its standard output until it ends or a
 * deadline passes. It turns crashes, timeouts and refusals (exit codes 2 and 3) into sentences for
 * a person. Output is read as lists only when the helper exited with 0, and a table's whole output
 * is held in memory before the first row is visited.
 */
#include "exchange/rules/AccessSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "exchange/rules/AccessList.h"
#include "exchange/rules/ExchangeLog.h"
#include "platform/waits/Waits.h"

namespace exchange {

namespace {

// The helper program lies beside the program; its answers come back as lists.
QString HelperPath() {
    // A non-empty value of this environment variable names the helper instead of the path beside
    // the application.
    const QString env = qEnvironmentVariable("DORVANE_ACCESS_READER");
    if (!env.isEmpty()) return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dorvane-access-reader");
}

// What the helper answered: its whole output when it did its work, else why not,
// for a person.
struct HelperAnswer {
    // Set only when the helper exited normally with code 0; `why` is then unused.
    std::optional<std::string> out;
    QString why;
};

// The reason a helper that refused gives as its last list, or "".
QString ReasonOf(const std::string &out) {
    std::vector<std::string> values, last;
    size_t pos = 0;
    while (ReadList(out, pos, values)) last = values;
    // Only a list of exactly one value is a reason; anything else leaves the caller's `refused`
    // text to be used.
    if (last.size() != 1) return {};
    return QString::fromUtf8(last[0].data(), static_cast<qsizetype>(last[0].size()));
}

// Runs the helper on the file `arguments[1]`; `refused` says what a refusal
// without a reason means. Events run while it works, so the program's windows
// repaint and answer meanwhile; a caller keeps its own window from acting twice.
// A helper that failed, crashed or took longer than `seconds` gives no output.
HelperAnswer RunHelper(const QStringList &arguments, int seconds, const QString &refused) {
    HelperAnswer answer;
    const QString file = QDir::toNativeSeparators(arguments.value(1));
    QProcess process;
    process.setProgram(HelperPath());
    process.setArguments(arguments);
    // Standard input and error go to the null device, so the helper's lists on standard output are
    // all that is read.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(10000)) {
        answer.why = QStringLiteral("The Access reader %1 cannot be started: %2.")
                         .arg(QDir::toNativeSeparators(HelperPath()), process.errorString());
        qCWarning(lcExchange).noquote() << answer.why;
        return answer;
    }
    std::string out;
    // Appends whatever output is waiting; it runs on each readyRead and once more after the end,
    // so output that came just before exit is kept.
    const auto take = [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        out.append(chunk.constData(), static_cast<size_t>(chunk.size()));
    };
    const auto stop = [&] {
        // Killed, then given up to five seconds to end, so the process has settled before the
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished(5000);
    };
    const QString tooLong =
        QStringLiteral("Reading %1 took longer than %2 seconds and was given up: the file may be damaged.")
            .arg(file)
            .arg(seconds);
    const auto fail = [&](const QString &why) {
        answer.why = why;
        qCWarning(lcExchange).noquote() << "Access reader:" << why;
        return answer;
    };
    // With an application object, a local event loop waits and ends on the helper's finish or on
    // the deadline; without one, the helper is polled in slices of 200 ms.
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, take);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(seconds * 1000);
        const waits::Waiting mark(QStringLiteral("the Access reader on %1, at most %2 seconds").arg(file).arg(seconds));
        // A helper that has already ended sends no later finished signal, so entering the loop
        // would wait out the whole deadline.
        if (process.state() != QProcess::NotRunning) loop.exec();
        // Still running: the time is up, or the program is ending.
        if (process.state() != QProcess::NotRunning) {
            stop();
            return fail(tooLong);
        }
    } else {
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning) {
            // 1000LL keeps the product from overflowing int for large `seconds`.
            if (clock.elapsed() > seconds * 1000LL) {
                stop();
                return fail(tooLong);
            }
            process.waitForReadyRead(200);
            take();
        }
    }
    take();
    // A crash of the helper is taken as a damaged part of the file.
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("The Access reader stopped on a damaged part of %1.").arg(file));
    // Codes 2 and 3 are the helper's refusals, and its last list carries the reason.
    if (process.exitCode() == 2 || process.exitCode() == 3) {
        const QString why = ReasonOf(out);
        return fail(why.isEmpty() ? refused : why);
    }
    if (process.exitCode() != 0)
        return fail(QStringLiteral("The Access reader failed on %1 (exit code %2).").arg(file).arg(process.exitCode()));
    answer.out = std::move(out);
    return answer;
}

// The answer of a helper that said it did its work but whose output does not
// read as lists.
QString GarbledAnswer(const QString &path) {
    return QStringLiteral("The Access reader's answer about %1 could not be read.").arg(QDir::toNativeSeparators(path));
}

// Writes only when the caller asked for a reason.
void Say(QString *why, const QString &text) {
    if (why) *why = text;
}

QStringList ToStrings(const std::vector<std::string> &values) {
    QStringList out;
    for (const std::string &v : values) out << QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
    return out;
}

class HelperSource : public AccessSource {
public:
    HelperSource(QString path, QStringList tables) : path_(std::move(path)), tables_(std::move(tables)) {}
    QStringList tables() const override { return tables_; }

    std::optional<QStringList> fields(const QString &table, QString *why) override {
        const QString cannot = QStringLiteral("The fields of the table \"%1\" in %2 cannot be read.")
                                   .arg(table, QDir::toNativeSeparators(path_));
        // A name missing from the catalogue is refused without running the helper, so only listed
        // names ever reach it.
        if (!tables_.contains(table)) {
            Say(why, cannot);
            return std::nullopt;
        }
        const HelperAnswer answer = RunHelper({QStringLiteral("fields"), path_, table}, 60, cannot);
        std::vector<std::string> values;
        size_t pos = 0;
        if (!answer.out) {
            Say(why, answer.why);
            return std::nullopt;
        }
        // Only the first list is taken, as the field names by position.
        if (!ReadList(*answer.out, pos, values)) {
            Say(why, GarbledAnswer(path_));
            return std::nullopt;
        }
        return ToStrings(values);
    }

    bool forEachRow(const QString &table, const QStringList &columns, QString *why, const RowVisit &visit) override {
        const QString cannot =
            QStringLiteral("The table \"%1\" in %2 cannot be read.").arg(table, QDir::toNativeSeparators(path_));
        // Only a listed table is opened, by its listed name.
        if (!tables_.contains(table)) {
            Say(why, cannot);
            return false;
        }
        QStringList arguments{QStringLiteral("rows"), path_, table};
        arguments += columns;
        // Rows get 600 seconds, against 60 for the catalogue and the fields.
        const HelperAnswer answer = RunHelper(arguments, 600, cannot);
        if (!answer.out) {
            Say(why, answer.why);
            return false;
        }
        const std::string *out = &*answer.out;
        std::vector<std::string> values;
        std::vector<QString> row;
        size_t pos = 0;
        while (ReadList(*out, pos, values)) {
            // Each list must hold one value per column asked for; any other count makes the whole
            // answer unreadable.
            if (values.size() != static_cast<size_t>(columns.size())) {
                Say(why, GarbledAnswer(path_));
                return false;
            }
            row.assign(values.size(), QString());
            for (size_t i = 0; i < values.size(); ++i)
                row[i] = QString::fromUtf8(values[i].data(), static_cast<qsizetype>(values[i].size()));
            // A visitor that answers false ends the walk, and the call still returns true, since
            // the reading ended as asked.
            if (!visit(row)) return true;
        }
        // True only when the lists run exactly to the end of the output; bytes left over mean
        // broken framing.
        if (pos == out->size()) return true;
        Say(why, GarbledAnswer(path_));
        return false;
    }

private:
    QString path_;
    QStringList tables_;
};

}  // namespace

std::unique_ptr<AccessSource> AccessSource::Open(const QString &path, QString *why) {
    const QString file = QDir::toNativeSeparators(path);
    // The path must be an existing regular file before the helper is started.
    if (!QFileInfo(path).isFile()) {
        Say(why, QStringLiteral("%1 is no file.").arg(file));
        return nullptr;
    }
    const HelperAnswer answer = RunHelper({QStringLiteral("tables"), path}, 60,
                                          QStringLiteral("%1 cannot be read as an Access database.").arg(file));
    std::vector<std::string> values;
    size_t pos = 0;
    if (!answer.out) {
        Say(why, answer.why);
        return nullptr;
    }
    if (!ReadList(*answer.out, pos, values)) {
        Say(why, GarbledAnswer(path));
        return nullptr;
    }
    // The table names are kept so that fields and forEachRow can check a name before running the
    // helper.
    return std::make_unique<HelperSource>(path, ToStrings(values));
}

}  // namespace exchange
