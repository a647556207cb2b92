// Failures leave a trace in the log: each layer writes its failures to a
// category of its own, off by default and turned on with QT_LOGGING_RULES.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <vector>

#include "platform/datacontrol/DataControl.h"
#include "platform/dialogs/MessageBox.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/TestSupport.h"

namespace {

struct Logged {
    QString category, text;
};
std::vector<Logged> *g_logged = nullptr;

void capture(QtMsgType, const QMessageLogContext &context, const QString &text) {
    if (g_logged && QString::fromLatin1(context.category).startsWith(u"dorvane."))
        g_logged->push_back({QString::fromLatin1(context.category), text});
}

// Captures the program's log lines under the given rules for its lifetime.
class LogCapture {
public:
    explicit LogCapture(const QString &rules) {
        g_logged = &lines;
        previous_ = qInstallMessageHandler(capture);
        QLoggingCategory::setFilterRules(rules);
    }
    ~LogCapture() {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous_);
        g_logged = nullptr;
    }
    bool has(const QString &category, const QString &part) const {
        for (const Logged &l : lines)
            if (l.category == category && l.text.contains(part)) return true;
        return false;
    }
    std::vector<Logged> lines;

private:
    QtMessageHandler previous_ = nullptr;
};

// A planner file that is missing: the data control's own failure, and the box
// that tells the user of it.
void openMissingFile(const QString &path) {
    DataControl data(testsupport::AppointShape());
    data.setDatabaseName(path);
    data.Refresh();
}

TEST(FailureLog, FailuresAreLoggedPerLayerOnlyWhenTurnedOn) {
    testsupport::ScriptedDialogs boxes;
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/gone/ruq.mdb");
    {
        LogCapture off{QString()};
        boxes.answer(dialogs::vbOK);
        openMissingFile(missing);
        EXPECT_TRUE(off.lines.empty()) << off.lines.front().text.toStdString();
    }
    {
        LogCapture on{QStringLiteral("dorvane.*=true")};
        boxes.answer(dialogs::vbOK);
        openMissingFile(missing);
        EXPECT_TRUE(on.has(QStringLiteral("dorvane.datacontrol"), missing));
        EXPECT_TRUE(on.has(QStringLiteral("dorvane.datacontrol"), QStringLiteral("shown to the user")));
        EXPECT_TRUE(on.has(QStringLiteral("dorvane.dialogs"), missing));
    }
    {
        LogCapture one{QStringLiteral("dorvane.*=false\ndorvane.dialogs=true")};
        boxes.answer(dialogs::vbOK);
        openMissingFile(missing);
        EXPECT_FALSE(one.has(QStringLiteral("dorvane.datacontrol"), missing));
        EXPECT_TRUE(one.has(QStringLiteral("dorvane.dialogs"), missing));
    }
    EXPECT_EQ(boxes.shown().size(), 3u);
}

}  // namespace
