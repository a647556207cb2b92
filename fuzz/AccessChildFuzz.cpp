// Fuzz target: the program's Access path over mutations of an Access database. The
// reading runs in the helper process; whatever a damaged file does to it, this
// process must get a clean refusal or clean rows.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#include "exchange/rules/AccessSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_accesschild";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/input.mdb");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    auto source = exchange::AccessSource::Open(path);
    if (!source) return 0;
    for (const QString &table : source->tables()) {
        auto fields = source->fields(table);
        if (!fields) continue;
        source->forEachRow(table, *fields, [](const std::vector<QString> &) { return true; });
        break;
    }
    return 0;
}
