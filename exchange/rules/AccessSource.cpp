#include "exchange/rules/AccessSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "exchange/rules/AccessList.h"

namespace exchange {

namespace {

// The helper program lies beside the program; its answers come back as lists.
QString HelperPath() {
    const QString env = qEnvironmentVariable("DORVANE_ACCESS_READER");
    if (!env.isEmpty()) return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dorvane-access-reader");
}

// Runs the helper; its whole output, or nothing when it failed, crashed or took
// longer than `seconds`. Events run while it works, so the program's windows
// repaint and answer meanwhile; a caller keeps its own window from acting twice.
std::optional<std::string> RunHelper(const QStringList &arguments, int seconds) {
    QProcess process;
    process.setProgram(HelperPath());
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(10000)) return std::nullopt;
    std::string out;
    const auto take = [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        out.append(chunk.constData(), static_cast<size_t>(chunk.size()));
    };
    const auto stop = [&] {
        process.kill();
        process.waitForFinished(5000);
    };
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, take);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(seconds * 1000);
        if (process.state() != QProcess::NotRunning) loop.exec();
        // Still running: the time is up, or the program is ending.
        if (process.state() != QProcess::NotRunning) {
            stop();
            return std::nullopt;
        }
    } else {
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning) {
            if (clock.elapsed() > seconds * 1000LL) {
                stop();
                return std::nullopt;
            }
            process.waitForReadyRead(200);
            take();
        }
    }
    take();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return out;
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

    std::optional<QStringList> fields(const QString &table) override {
        if (!tables_.contains(table)) return std::nullopt;
        auto out = RunHelper({QStringLiteral("fields"), path_, table}, 60);
        std::vector<std::string> values;
        size_t pos = 0;
        if (!out || !ReadList(*out, pos, values)) return std::nullopt;
        return ToStrings(values);
    }

    bool forEachRow(const QString &table, const QStringList &columns,
                    const std::function<bool(const std::vector<QString> &)> &visit) override {
        // Only a listed table is opened, by its listed name.
        if (!tables_.contains(table)) return false;
        QStringList arguments{QStringLiteral("rows"), path_, table};
        arguments += columns;
        auto out = RunHelper(arguments, 600);
        if (!out) return false;
        std::vector<std::string> values;
        std::vector<QString> row;
        size_t pos = 0;
        while (ReadList(*out, pos, values)) {
            if (values.size() != static_cast<size_t>(columns.size())) return false;
            row.assign(values.size(), QString());
            for (size_t i = 0; i < values.size(); ++i)
                row[i] = QString::fromUtf8(values[i].data(), static_cast<qsizetype>(values[i].size()));
            if (!visit(row)) return true;
        }
        return pos == out->size();
    }

private:
    QString path_;
    QStringList tables_;
};

}  // namespace

std::unique_ptr<AccessSource> AccessSource::Open(const QString &path) {
    if (!QFileInfo(path).isFile()) return nullptr;
    auto out = RunHelper({QStringLiteral("tables"), path}, 60);
    std::vector<std::string> values;
    size_t pos = 0;
    if (!out || !ReadList(*out, pos, values)) return nullptr;
    return std::make_unique<HelperSource>(path, ToStrings(values));
}

}  // namespace exchange
