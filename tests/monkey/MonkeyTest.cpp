// Random input for every window of the program: keys with and without
// modifiers, typed text, clicks, double clicks, drags, the wheel, the pointer
// entering, hovering over and leaving controls, focus changes, the menu
// commands, closing and reopening, on small fixture books and a planner
// database. It passes when nothing crashes, no sanitizer reports, no event ever
// reaches a file dialog, and the books and the planner database read back whole.
//
// Everything it can touch lies in a temporary folder of its own: HOME, the XDG
// folders, the working folder and the temporary folder point there; the common
// dialogs answer only paths inside it; the drive list holds one folder inside it;
// serial ports, printers, sounds, help and hand-offs are stand-ins.
//
// DORVANE_MONKEY_SEED (a number, or "random") and DORVANE_MONKEY_EVENTS change
// the fixed seed and count; the seed is printed with every failure, so a run
// can be replayed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHoverEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <random>

#include "books/rules/BookFile.h"
#include "books/rules/ContactRecord.h"
#include "common/Vesk.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/help/Help.h"
#include "platform/serial/SerialPort.h"
#include "platform/sound/Sound.h"
#include "platform/system/Volumes.h"
#include "platform/waits/Waits.h"
#include "shell/Calendar.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/RecordingLauncher.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "tests/testsupport/TestSupport.h"

using shell::Calendar;

namespace {

using Rng = std::mt19937;

int pick(Rng &rng, int n) {
    return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(rng));
}
bool chance(Rng &rng, int percent) {
    return pick(rng, 100) < percent;
}

// The environment variables a run moves into its folder, restored afterwards.
class Sandbox {
public:
    Sandbox() {
        const QString root = dir_.path();
        for (const char *sub : {"home", "data", "config", "cache", "runtime", "tmp", "work", "files", "stick"})
            QDir(root).mkpath(QLatin1String(sub));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        set("HOME", root + QStringLiteral("/home"));
        set("XDG_DATA_HOME", root + QStringLiteral("/data"));
        set("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
        set("XDG_CACHE_HOME", root + QStringLiteral("/cache"));
        set("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
        set("TMPDIR", root + QStringLiteral("/tmp"));
        oldCwd_ = QDir::currentPath();
        QDir::setCurrent(root + QStringLiteral("/work"));
    }
    ~Sandbox() {
        QDir::setCurrent(oldCwd_);
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }
    QString root() const { return dir_.path(); }
    bool holds(const QString &path) const {
        const QString clean = QDir::cleanPath(QDir(root()).absoluteFilePath(path));
        return clean.startsWith(root() + QLatin1Char('/'));
    }

private:
    struct Saved {
        const char *name;
        bool had;
        QByteArray value;
    };
    void set(const char *name, const QString &value) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, QFile::encodeName(value));
    }
    QTemporaryDir dir_;
    std::vector<Saved> saved_;
    QString oldCwd_;
};

// Message and input boxes answered at random with one of the buttons they show.
class RandomBoxes : public dialogs::Backend {
public:
    explicit RandomBoxes(Rng &rng) : rng_(rng) {}
    int messageBox(const dialogs::BoxRequest &request) override {
        switch (request.buttons()) {
            case dialogs::vbOKCancel:
                return chance(rng_, 50) ? dialogs::vbOK : dialogs::vbCancel;
            case 2:  // abort, retry, ignore
                return 3 + pick(rng_, 3);
            case dialogs::vbYesNoCancel: {
                const int answers[] = {dialogs::vbYes, dialogs::vbNo, dialogs::vbCancel};
                return answers[pick(rng_, 3)];
            }
            case dialogs::vbYesNo:
                return chance(rng_, 50) ? dialogs::vbYes : dialogs::vbNo;
            case 5:  // retry, cancel: retrying forever would never end
                return chance(rng_, 30) ? 4 : dialogs::vbCancel;
            default:
                return dialogs::vbOK;
        }
    }
    void modelessBox(const dialogs::BoxRequest &) override {}
    QString inputBox(const dialogs::BoxRequest &request) override {
        switch (pick(rng_, 4)) {
            case 0:
                return QString();
            case 1:
                return request.defaultText;
            case 2:
                return QStringLiteral("12:30 PM");
            default:
                return QStringLiteral("Zoë Ärger 5");
        }
    }

private:
    Rng &rng_;
};

// The common dialogs: a file dialog answers a file inside the sandbox or is
// cancelled; font, colour and printer choices are random; nothing real is shown.
class SandboxDialogs : public commondialog::Backend {
public:
    SandboxDialogs(Rng &rng, const Sandbox &box) : rng_(rng), box_(box) {}
    int outside = 0;  // answers that would have left the sandbox (must stay 0)

    commondialog::FileAnswer file(const commondialog::FileRequest &r) override {
        commondialog::FileAnswer a;
        if (chance(rng_, 35)) return a;
        const QString folder = box_.root() + QStringLiteral("/files/");
        QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        if (r.save || names.isEmpty() || chance(rng_, 20)) {
            const QString ext = r.defaultExt.isEmpty() ? QStringLiteral("txt") : r.defaultExt;
            names = {QStringLiteral("saved.") + ext, QStringLiteral("Other Name.") + ext, QStringLiteral("x")};
        }
        a.path = folder + names.at(pick(rng_, int(names.size())));
        if (!box_.holds(a.path)) {
            ++outside;
            return {};
        }
        a.accepted = true;
        a.filterIndex = 1 + pick(rng_, 2);
        return a;
    }
    commondialog::FontAnswer font(const commondialog::FontRequest &r) override {
        commondialog::FontAnswer a;
        if (chance(rng_, 40)) return a;
        a.accepted = true;
        a.font = r.current;
        const QString names[] = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                                 QStringLiteral("No Such Font")};
        const double sizes[] = {1, 8, 10, 12, 36, 200};
        a.font.name = names[pick(rng_, 3)];
        a.font.size = sizes[pick(rng_, 6)];
        a.font.bold = chance(rng_, 50);
        a.font.italic = chance(rng_, 30);
        a.font.color = pick(rng_, 0xffffff);
        return a;
    }
    commondialog::ColorAnswer color(const commondialog::ColorRequest &) override {
        commondialog::ColorAnswer a;
        a.accepted = chance(rng_, 60);
        a.color = pick(rng_, 0xffffff);
        return a;
    }
    commondialog::PrinterAnswer printer(const commondialog::PrinterRequest &r) override {
        commondialog::PrinterAnswer a;
        if (chance(rng_, 40)) return a;
        a.accepted = true;
        a.orientation = 1 + pick(rng_, 2);
        if (chance(rng_, 50)) {
            a.outputFile = box_.root() + QStringLiteral("/files/printed.pdf");
        } else {
            a.deviceName = r.deviceName.isEmpty() ? QStringLiteral("Office Laser") : r.deviceName;
        }
        return a;
    }
    void help(const commondialog::HelpRequest &) override {}

private:
    Rng &rng_;
    const Sandbox &box_;
};

// Counts, and swallows, every event meant for a file dialog or anything inside
// one, or for a view of the disk that could change it: such views rename (F2),
// move (drops) and delete files where they stand.
class FileDialogGuard : public QObject {
public:
    int reached = 0;
    bool eventFilter(QObject *o, QEvent *) override {
        if (auto *view = qobject_cast<QAbstractItemView *>(o)) {
            if (auto *disk = qobject_cast<QFileSystemModel *>(view->model()); disk && !disk->isReadOnly()) {
                ++reached;
                return true;
            }
        }
        for (QObject *p = o; p; p = p->parent()) {
            if (qobject_cast<QFileDialog *>(p)) {
                ++reached;
                return true;
            }
        }
        return false;
    }
};

// Every record of every book file under `folder` (and one level down) is whole.
QStringList BrokenBooks(const QString &folder) {
    QStringList broken;
    QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.RUQ"), QStringLiteral("*.ruq")}, QDir::Files);
    for (const QFileInfo &f : files) {
        if (f.size() % books::RecordLength != 0) {
            broken << QStringLiteral("%1: %2 bytes").arg(f.filePath()).arg(f.size());
            continue;
        }
        auto book = books::BookFile::Open(f.filePath(), books::BookFile::Mode::Read, nullptr, true);
        if (!book) {
            broken << f.filePath() + QStringLiteral(": does not open");
            continue;
        }
        books::ContactRecord r;
        for (int n = 1; n <= book->recordCount(); ++n)
            if (!book->read(n, r)) broken << QStringLiteral("%1: record %2 does not read").arg(f.filePath()).arg(n);
    }
    return broken;
}

// Small books: same-named entries, a company whose names are zero bytes, a name
// as long as its field, freed and never-written slots.
void WriteFixtureBooks(const QString &dataFolder) {
    using testsupport::Company;
    using testsupport::Person;
    using testsupport::With;
    std::vector<books::ContactRecord> yellow;
    const char *lasts[] = {"Abbot", "Baker", "Smith", "smith", "Ørsted", "Zhang", "O'Neil", "Lee"};
    for (int i = 0; i < 24; ++i) {
        auto r = Person(QString::fromUtf8(lasts[i % 8]), QStringLiteral("Ann%1").arg(i % 5));
        r.set(books::Field::HomePhone, QStringLiteral("555-01%1").arg(i, 2, 10, QLatin1Char('0')));
        r.set(books::Field::Company, i % 3 ? QStringLiteral("Acme") : QString());
        r.set(books::Field::Memo, QStringLiteral("Met at the fair & again in spring"));
        yellow.push_back(r);
    }
    yellow.push_back(Person(QStringLiteral("Smith"), QStringLiteral("Ann0")));  // a twin
    yellow.push_back(Company(QStringLiteral("Acme")));
    yellow.push_back(books::ContactRecord::DeletedMarker());
    yellow.push_back(books::ContactRecord());
    auto zeroNames = Company(QStringLiteral("Zero Names Ltd"));
    for (books::Field f : {books::Field::LastName, books::Field::FirstName})
        std::fill_n(zeroNames.data() + books::Spec(f).offset, books::Spec(f).width, '\0');
    yellow.push_back(zeroNames);
    yellow.push_back(Person(QString(20, QLatin1Char('W')), QString(15, QLatin1Char('w'))));
    testsupport::WriteBook(dataFolder + QStringLiteral("/DATAY.RUQ"), yellow);

    std::vector<books::ContactRecord> white;
    for (int i = 0; i < 12; ++i)
        white.push_back(With(Person(QString::fromUtf8(lasts[(i + 3) % 8]), QStringLiteral("Bo%1").arg(i)),
                             books::Field::WorkPhone, QStringLiteral("555-02%1").arg(i)));
    testsupport::WriteBook(dataFolder + QStringLiteral("/DATAW.RUQ"), white);
}

struct RunSettings {
    quint32 seed = 20261214;
    int events = 3000;
};

RunSettings SettingsFromEnvironment() {
    RunSettings s;
    const QByteArray seed = qgetenv("DORVANE_MONKEY_SEED");
    if (seed == "random")
        s.seed = QRandomGenerator::system()->generate();
    else if (!seed.isEmpty())
        s.seed = seed.toUInt();
    if (const int events = qEnvironmentVariableIntValue("DORVANE_MONKEY_EVENTS"); events > 0) s.events = events;
    return s;
}

// The windows a person can reach now: an open popup menu, else the modal
// window, else every visible window; in a fixed order so a seed replays.
QList<QWidget *> ReachableWindows() {
    if (QWidget *popup = QApplication::activePopupWidget()) return {popup};
    if (QWidget *modal = QApplication::activeModalWidget()) return {modal};
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && !qobject_cast<QMenu *>(w) && !w->inherits("QTipLabel")) out << w;
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) {
        const auto key = [](QWidget *w) {
            return QString::fromLatin1(w->metaObject()->className()) + u'|' + w->objectName() + u'|' + w->windowTitle();
        };
        return key(a) < key(b);
    });
    return out;
}

// A window as a failure names it: class, object name and title.
QString Described(const QWidget *w) {
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle());
}

// What holds a loop now: the popup, the modal window and the program's own
// waits, outermost first.
QStringList LoopHolders() {
    QStringList out;
    if (const QWidget *popup = QApplication::activePopupWidget()) out << QStringLiteral("popup ") + Described(popup);
    if (const QWidget *modal = QApplication::activeModalWidget()) out << QStringLiteral("modal ") + Described(modal);
    for (const QString &wait : waits::Running()) out << QStringLiteral("wait: ") + wait;
    return out;
}

QList<QWidget *> Targets(QWidget *window) {
    QList<QWidget *> out{window};
    for (QWidget *c : window->findChildren<QWidget *>())
        if (c->isVisible() && c->isEnabled() && c->width() > 0 && c->height() > 0) out << c;
    return out;
}

class Monkey : public QObject {
public:
    Monkey(Rng &rng, Calendar &main, int events) : rng_(rng), main_(&main), left_(events) {
        collectMenuActions(main.menuBar());
    }

    // Runs until every event is sent and every window opened on the way is
    // closed again; false when the run could not unwind its open windows.
    bool run() {
        QEventLoop loop;
        loop_ = &loop;
        QTimer::singleShot(0, this, [this] { step(); });
        loop.exec();
        returned_ = true;
        if (unwinding_.isValid())
            std::cerr << "monkey: unwound in " << unwinding_.elapsed() << " ms" << std::endl;
        return !stuck_;
    }
    QStringList log;            // the last events, shown with a failure
    QSet<QString> windowsSeen;  // the classes of the windows that took events

private:
    void collectMenuActions(QWidget *menuHolder) {
        for (QAction *a : menuHolder->actions()) {
            if (a->menu())
                collectMenuActions(a->menu());
            else if (!a->isSeparator())
                actions_ << a;
        }
    }

    void note(const QString &what) {
        log << what;
        if (log.size() > 30) log.removeFirst();
    }

    // The events nest at most this deep; deeper, the step unwinds one.
    static constexpr int kMaxDepth = 5;
    // The longest a wait of the program's own holds a loop by design, with room
    // for a loaded machine: the dial's three-second pause for the modem, a
    // print job's end writing its file.
    static constexpr std::chrono::seconds kLongestWait{60};

    void step() {
        if (left_ <= 0) {
            drain();
            return;
        }
        // The next step first: an event that opens a window with a loop of its
        // own is answered from inside that loop.
        QTimer::singleShot(0, this, [this] { step(); });
        --left_;
        if (depth_ > kMaxDepth) {
            unwindOne();
            return;
        }
        ++depth_;
        randomEvent();
        --depth_;
    }

    // After the last event: closes popups and modal windows, ends a drag and
    // closes the windows a waiting command holds open, tick by tick, until the
    // first loop has returned. A wait of the program's own holds its loop for
    // its time, and the run may have nested them kMaxDepth deep: the unwinding
    // gives up only when what holds a loop has stayed the same for
    // kLongestWait, or the whole unwinding has outlasted one longest wait a
    // level, and then names what holds it.
    void drain() {
        if (returned_) return;
        const QStringList holders = LoopHolders();
        if (!unwinding_.isValid()) {
            unwinding_.start();
            sinceChange_.start();
        } else if (holders != lastHolders_) {
            sinceChange_.start();
        }
        lastHolders_ = holders;
        const auto ms = [](std::chrono::seconds s) { return qint64(std::chrono::milliseconds(s).count()); };
        if (sinceChange_.hasExpired(ms(kLongestWait)) || unwinding_.hasExpired(ms(kLongestWait * (kMaxDepth + 1)))) {
            std::cerr << "monkey: could not unwind in " << unwinding_.elapsed() / 1000
                      << " s; what holds a loop, outermost first:\n  "
                      << (holders.isEmpty() ? QStringLiteral("nothing named") : holders.join(QStringLiteral("\n  ")))
                             .toStdString()
                      << "\nlast events:\n"
                      << log.join(u'\n').toStdString() << std::endl;
            stuck_ = true;
            std::abort();
        }
        const bool unwound = unwindOne();
        if (!unwound) loop_->exit();
        // A wait that runs for its time is waited for without spinning.
        QTimer::singleShot(unwound ? 0 : 10, this, [this] { drain(); });
    }

    // Ends one thing that holds a loop of its own; false when nothing is open.
    bool unwindOne() {
        QWidget *open = QApplication::activePopupWidget();
        if (!open) open = QApplication::activeModalWidget();
        // Escape ends a drag and closes a popup or dialog as a person would.
        if (QWidget *to = open ? open : main_.data()) QTest::keyClick(to, Qt::Key_Escape);
        if (!open) return closeWaitedWindow();
        QWidget *still = QApplication::activePopupWidget();
        if (!still) still = QApplication::activeModalWidget();
        if (still == open) open->close();
        return true;
    }

    // While the program waits in a loop of its own with no popup or modal
    // window open, it may be printing, which the printer icon cancels, or wait
    // for a window a person closes (the signature of a merge, the times of a
    // schedule): cancels the job, else closes one window beside the main one.
    bool closeWaitedWindow() {
        if (waits::Running().isEmpty()) return false;
        if (main_ && main_->Image8 && main_->Image8->isVisible()) {
            QTest::mouseClick(main_->Image8, Qt::LeftButton);
            return true;
        }
        for (QWidget *w : ReachableWindows()) {
            if (w == main_.data()) continue;
            w->close();
            return true;
        }
        return false;
    }

    QPoint somewhere(QWidget *w) {
        return QPoint(pick(rng_, std::max(1, w->width())), pick(rng_, std::max(1, w->height())));
    }

    Qt::KeyboardModifiers randomModifiers() {
        Qt::KeyboardModifiers m;
        if (chance(rng_, 30)) m |= Qt::ShiftModifier;
        if (chance(rng_, 25)) m |= Qt::ControlModifier;
        if (chance(rng_, 10)) m |= Qt::AltModifier;
        if (chance(rng_, 3)) m |= Qt::MetaModifier;
        return m;
    }

    Qt::Key randomKey() {
        static const Qt::Key keys[] = {
            Qt::Key_A,        Qt::Key_C,     Qt::Key_D,      Qt::Key_E,         Qt::Key_F,      Qt::Key_N,
            Qt::Key_P,        Qt::Key_S,     Qt::Key_T,      Qt::Key_V,         Qt::Key_X,      Qt::Key_Z,
            Qt::Key_Y,        Qt::Key_1,     Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Escape, Qt::Key_Tab,
            Qt::Key_Backtab,  Qt::Key_Space, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Insert, Qt::Key_Home,
            Qt::Key_End,      Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,        Qt::Key_Down,   Qt::Key_PageUp,
            Qt::Key_PageDown, Qt::Key_F1,    Qt::Key_F2,     Qt::Key_F3,        Qt::Key_F4,     Qt::Key_F5,
            Qt::Key_F10,      Qt::Key_Menu,  Qt::Key_Comma,  Qt::Key_Minus};
        return keys[pick(rng_, int(std::size(keys)))];
    }

    QString randomText() {
        static const QString pieces[] = {QStringLiteral("Smith"),    QStringLiteral("ann"),  QStringLiteral("Ærø, Ça"),
                                         QStringLiteral("12:45 PM"), QStringLiteral("@€{}"), QStringLiteral("áé"),
                                         QStringLiteral("DELETED"),  QStringLiteral(" "),    QStringLiteral("5550101"),
                                         QStringLiteral("Zoë"),      QStringLiteral("a,b"),  QStringLiteral("~|\\")};
        QString t;
        for (int i = 0, n = 1 + pick(rng_, 3); i < n; ++i) t += pieces[pick(rng_, int(std::size(pieces)))];
        return t;
    }

    void fillClipboard() {
        switch (pick(rng_, 4)) {
            case 0:
                QApplication::clipboard()->setText(randomText());
                break;
            case 1:
                QApplication::clipboard()->setText(QString(20000 + pick(rng_, 50000), QLatin1Char('q')));
                break;
            case 2: {
                auto *data = new QMimeData;
                data->setHtml(QStringLiteral("<b>bold</b><table><tr><td>x</td></tr></table><img src=\"nothing.png\">"));
                data->setText(QStringLiteral("bold x"));
                QApplication::clipboard()->setMimeData(data);
                break;
            }
            default:
                QApplication::clipboard()->clear();
        }
    }

    // The pointer entering, hovering over and leaving a control, each step with
    // some chance, as the window system sends them: none is a mouse event.
    void passOver(const QPointer<QWidget> &w, const QString &name) {
        const QPointF at(somewhere(w));
        const QPointF global(w->mapToGlobal(at));
        note(QStringLiteral("enter, hover and leave at %1,%2 on %3").arg(at.x()).arg(at.y()).arg(name));
        if (chance(rng_, 80)) {
            QEnterEvent enter(at, w->mapTo(w->window(), at), global);
            QApplication::sendEvent(w, &enter);
        }
        QPointF last = at;
        for (const QEvent::Type type : {QEvent::HoverEnter, QEvent::HoverMove, QEvent::HoverMove, QEvent::HoverLeave}) {
            if (!w) return;
            if (!chance(rng_, 80)) continue;
            const QPointF next(somewhere(w));
            QHoverEvent hover(type, next, QPointF(w->mapToGlobal(next)), last, randomModifiers());
            QApplication::sendEvent(w, &hover);
            last = next;
        }
        if (w && chance(rng_, 80)) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
        }
    }

    void randomEvent() {
        // A closed main window is opened again, as starting the program would.
        if (main_ && main_->isHidden() && chance(rng_, 50)) {
            note(QStringLiteral("show the main window"));
            main_->show();
            return;
        }
        const QList<QWidget *> windows = ReachableWindows();
        if (windows.isEmpty()) {
            if (main_) main_->show();
            return;
        }
        QWidget *window = windows.at(pick(rng_, int(windows.size())));
        windowsSeen.insert(QString::fromLatin1(window->metaObject()->className()));
        const QList<QWidget *> targets = Targets(window);
        QPointer<QWidget> w = targets.at(pick(rng_, int(targets.size())));
        const QString name = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() +
                             QStringLiteral(" in ") + window->objectName();
        const int kind = pick(rng_, 100);
        if (kind < 22) {
            const Qt::Key key = randomKey();
            const Qt::KeyboardModifiers mods = randomModifiers();
            note(QStringLiteral("key %1 mods %2 to %3").arg(key).arg(int(mods)).arg(name));
            QTest::keyClick(w, key, mods);
        } else if (kind < 30) {
            const Qt::Key mods[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta};
            const Qt::Key key = mods[pick(rng_, 5)];
            note(QStringLiteral("modifier %1 to %2").arg(key).arg(name));
            testsupport::TapModifier(w, key);
        } else if (kind < 42) {
            const QString text = randomText();
            note(QStringLiteral("type \"%1\" to %2").arg(text, name));
            testsupport::TypeAsPerson(w, text);
        } else if (kind < 48) {
            // The editing keys in the order that once broke a paste.
            note(QStringLiteral("select all, undo, paste to ") + name);
            fillClipboard();
            const Qt::Key keys[] = {Qt::Key_A, Qt::Key_Z, Qt::Key_V, Qt::Key_X, Qt::Key_C, Qt::Key_V};
            for (Qt::Key k : keys) {
                if (!w) break;
                if (chance(rng_, 80)) testsupport::CtrlKey(w, k);
            }
        } else if (kind < 62) {
            const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                               Qt::MiddleButton};
            const Qt::MouseButton b = buttons[pick(rng_, 5)];
            const QPoint at = somewhere(w);
            note(QStringLiteral("click %1 at %2,%3 on %4").arg(int(b)).arg(at.x()).arg(at.y()).arg(name));
            QTest::mouseClick(w, b, randomModifiers() & Qt::ShiftModifier, at);
        } else if (kind < 69) {
            const QPoint at = somewhere(w);
            note(QStringLiteral("double click at %1,%2 on %3").arg(at.x()).arg(at.y()).arg(name));
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
        } else if (kind < 77) {
            QPoint at = somewhere(w);
            note(QStringLiteral("drag from %1,%2 on %3").arg(at.x()).arg(at.y()).arg(name));
            QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
            for (int i = 0; i < 4 && w; ++i) {
                at += QPoint(pick(rng_, 81) - 40, pick(rng_, 81) - 40);
                QTest::mouseMove(w, at);
            }
            if (w) QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
        } else if (kind < 80) {
            const QPoint at = somewhere(w);
            const int delta = chance(rng_, 50) ? 120 : -120;
            note(QStringLiteral("wheel %1 on %2").arg(delta).arg(name));
            QWheelEvent wheel(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                              randomModifiers(), Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &wheel);
        } else if (kind < 84) {
            passOver(w, name);
        } else if (kind < 87) {
            note(QStringLiteral("focus to ") + name);
            window->activateWindow();
            if (w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::TabFocusReason);
        } else if (kind < 96) {
            QAction *a = actions_.at(pick(rng_, int(actions_.size())));
            if (!a || !a->isEnabled()) return;
            note(QStringLiteral("menu command ") + a->objectName() + u' ' + a->text());
            a->trigger();
        } else {
            note(QStringLiteral("close ") + window->objectName());
            window->close();
        }
    }

    Rng &rng_;
    QPointer<Calendar> main_;
    int left_;
    int depth_ = 0;
    QElapsedTimer unwinding_;    // since the last event was sent
    QElapsedTimer sinceChange_;  // since what holds a loop last changed
    QStringList lastHolders_;
    bool returned_ = false;
    bool stuck_ = false;
    QEventLoop *loop_ = nullptr;
    QList<QPointer<QAction>> actions_;
};

TEST(Monkey, RandomInputLeavesEveryWindowAliveAndTheDataWhole) {
    const RunSettings settings = SettingsFromEnvironment();
    const QString replay =
        QStringLiteral("seed %1, %2 events (replay: DORVANE_MONKEY_SEED=%1 DORVANE_MONKEY_EVENTS=%2)")
            .arg(settings.seed)
            .arg(settings.events);
    std::cerr << "monkey: " << replay.toStdString() << std::endl;
    SCOPED_TRACE(replay.toStdString());
    Rng rng(settings.seed);

    // Random keys copy, cut and paste: the clipboard stays this run's own.
    testsupport::ClipboardLock clipboardLock;
    Sandbox box;
    ASSERT_TRUE(QDir::currentPath().startsWith(box.root()));
    ASSERT_TRUE(QDir::homePath().startsWith(box.root()));
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 41)));
    FileDialogGuard guard;
    qApp->installEventFilter(&guard);
    auto previousBoxes = dialogs::SetBackend(std::make_unique<RandomBoxes>(rng));
    auto dialogsOwned = std::make_unique<SandboxDialogs>(rng, box);
    SandboxDialogs *common = dialogsOwned.get();
    auto previousCommon = commondialog::SetBackend(std::move(dialogsOwned));
    auto previousHelp = help::SetBackend(std::make_unique<help::Recorder>());
    auto previousSound = sound::SetBackend(std::make_unique<sound::Recorder>());
    testsupport::RecordingLauncher launches;
    testsupport::RecordingPrinter printers;
    sys::SetMountedVolumes(
        std::vector<sys::Volume>{{box.root() + QStringLiteral("/stick"), QStringLiteral("STICK"), true}});
    serial::SetDeviceMap([&box](int port) { return box.root() + QStringLiteral("/tmp/no-port-%1").arg(port); });

    ASSERT_TRUE(paths::EnsureDataFolder().ok);
    const QString data = paths::DataFolder();
    ASSERT_TRUE(box.holds(data)) << data.toStdString();
    WriteFixtureBooks(data);
    testsupport::InsertAppointRows(data + QStringLiteral("/ruq.mdb"),
                                   {{"m1", "2026-12-14", "08:30 AM", "09:00 AM", "Stand-up", "Event"},
                                    {"m2", "2026-12-14", "09:00 AM", "11:00 AM", "Review with Ann Smith", "Event"},
                                    {"m3", "2026-12-14", "10:00 AM", "10:30 AM", "Call Bo 555-0142", "Meeting"},
                                    {"m4", "2026-12-15", "12:00 PM", "01:00 PM", "Lunch", "Event"}});
    QFile::copy(data + QStringLiteral("/DATAW.RUQ"), box.root() + QStringLiteral("/files/copy.RUQ"));
    {
        QFile text(box.root() + QStringLiteral("/files/notes.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Smith,Ann,555-0101\r\nBaker,Bo,555-0102\r\n");
    }
    Vesk::SetSettingValue(QStringLiteral("IEEnhanced"), QString(), QStringLiteral("YES"), Vesk::REG_SZ);

    int programEnds = 0;
    bool unwound = false;
    QStringList lastEvents;
    {
        auto window = std::make_unique<Calendar>();
        window->setProgramEnd([&programEnds] { ++programEnds; });
        window->Form_Load();
        window->show();
        Monkey monkey(rng, *window, settings.events);
        unwound = monkey.run();
        lastEvents = monkey.log;
        QStringList seen(monkey.windowsSeen.begin(), monkey.windowsSeen.end());
        seen.sort();
        std::cerr << "monkey: windows that took events: " << seen.join(QStringLiteral(", ")).toStdString() << std::endl;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible()) w->close();
        window->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();

    const std::string recent = lastEvents.join(u'\n').toStdString();
    EXPECT_TRUE(unwound) << "windows with loops of their own stayed open; last events:\n" << recent;
    EXPECT_EQ(guard.reached, 0) << "an event reached a file dialog; last events:\n" << recent;
    EXPECT_EQ(common->outside, 0);
    EXPECT_EQ(BrokenBooks(data), QStringList()) << recent;
    EXPECT_EQ(BrokenBooks(box.root() + QStringLiteral("/stick")), QStringList()) << recent;
    EXPECT_EQ(testsupport::PlannerDatabaseFault(data + QStringLiteral("/ruq.mdb")), QString()) << recent;

    qApp->removeEventFilter(&guard);
    serial::SetDeviceMap({});
    sys::SetMountedVolumes(std::nullopt);
    sound::SetBackend(std::move(previousSound));
    help::SetBackend(std::move(previousHelp));
    commondialog::SetBackend(std::move(previousCommon));
    dialogs::SetBackend(std::move(previousBoxes));
}

}  // namespace
