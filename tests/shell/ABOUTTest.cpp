/*
 * Checks the About box, which ABOUT::ShowAboutBox opens as one shared frmAbout: its design size,
 * centring, stay-on-top flag, modeless state, fixed texts, and that Enter, Esc or Ok destroys it.
 * Its link label, picture and mail label either hand a URL to the recording launcher or, when the
 * IEEnhanced setting is "NO", start nothing and show an exclamation box whose answer is queued
 * beforehand. The fixture deletes any box still open after each test, so every test begins with
 * none. ABOUT::CenterForm and ABOUT::ZoomOpenForm are also tested on plain widgets: the zoom grows
 * the window in five equal steps from a fixed corner and then centres it.
 */
#include "shell/ABOUT.h"
#include "common/HandOff.h"
#include "common/Vesk.h"
#include "shell/frmAbout.h"
#include "tests/testsupport/RecordingLauncher.h"
#include "tests/testsupport/TestSupport.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using shell::frmAbout;
using testsupport::RecordingLauncher;

namespace {

class AboutBox : public ::testing::Test {
protected:
    void TearDown() override {
        // ShowAboutBox reuses an existing box, so a box left from one test would carry its
        // position and state into the next.
        delete frmAbout::Existing();
    }
    // Closing schedules deletion through the event loop. Sending the deferred-delete events runs
    // it now, so Existing() can be checked straight away.
    static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static void setSetting(const char *key, const QString &value) {
        // Every option is written under the value name "StringValue" as a REG_SZ string.
        Vesk::SetSettingValue(QString::fromLatin1(key), QStringLiteral("StringValue"), value, Vesk::REG_SZ);
    }
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    RecordingLauncher launched;
};

}  // namespace

TEST_F(AboutBox, EndsAtItsDesignedSizeCentredAndOnTop) {
    frmAbout *box = ABOUT::ShowAboutBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->size(), QSize(462, 334));
    EXPECT_EQ(box->size(), frmAbout::DesignSize());
    const QRect screen = box->screen()->geometry();
    const QRect frame = box->frameGeometry();
    // Halving odd pixel sizes can round either way, so the centres may differ by one pixel.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(box->isModal());
    // Every control lies inside the window.
    for (QWidget *w : box->findChildren<QWidget *>()) {
        // Names the control that fails, since the loop covers every child widget.
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        EXPECT_TRUE(box->rect().contains(w->geometry()));
    }
}

TEST_F(AboutBox, OpeningTwiceKeepsOneBoxAnimatedAgain) {
    frmAbout *first = ABOUT::ShowAboutBox();
    // Moving the first box away shows that the second call lays it out again, not only that it
    // returns the same object.
    first->move(0, 0);
    frmAbout *second = ABOUT::ShowAboutBox();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->size(), frmAbout::DesignSize());
    EXPECT_NE(second->pos(), QPoint(0, 0));
}

TEST_F(AboutBox, TextsAreFixed) {
    frmAbout *box = ABOUT::ShowAboutBox();
    EXPECT_EQ(box->Label2[0]->text(), QStringLiteral("Ruq Tavrel and Kivorama"));
    EXPECT_EQ(box->Label2[1]->text(), box->Label2[0]->text());
    // Two labels carry the same text at the same height, the second one pixel to the left of the
    // first.
    EXPECT_EQ(box->Label2[1]->x(), box->Label2[0]->x() - 1);
    EXPECT_EQ(box->Label2[1]->y(), box->Label2[0]->y());
    EXPECT_EQ(box->lblVersion->text(), QStringLiteral("Version 8.0"));
    EXPECT_EQ(box->cmdOkay->text(), QStringLiteral("&Ok"));
    // The title bar names the box, so the window manager's task list and title
    // bar do not show a blank.
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Dorvane"));
    // Without a home page of its own the link opens the help pages, and says so
    // in words: never a path of the installation.
    EXPECT_EQ(box->Label1->toolTip(),
              QStringLiteral("Click Here to Visit Our Web Site: ") +
                  (Vesk::HomePageConfigured() ? Vesk::HomePageAddress() : QStringLiteral("the help pages")));
    EXPECT_FALSE(box->Label1->text().contains(QStringLiteral("file:")));
    EXPECT_FALSE(box->Label1->toolTip().contains(QStringLiteral("/share/")));
    EXPECT_TRUE(box->Label1->text().startsWith(QStringLiteral("Click Here to Visit Our Web Site: ")));
    EXPECT_TRUE(box->Label3->text().startsWith(QStringLiteral("E-Mail: ")));
}

TEST_F(AboutBox, EnterAndEscBothClose) {
    // Each pass opens a new box, because the previous one has been destroyed.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        frmAbout *box = ABOUT::ShowAboutBox();
        QTest::keyClick(box, static_cast<Qt::Key>(key));
        gone();
        EXPECT_EQ(frmAbout::Existing(), nullptr);
    }
    // The Ok button closes the box in the same way as the keys.
    QTest::mouseClick(ABOUT::ShowAboutBox()->cmdOkay, Qt::LeftButton);
    gone();
    EXPECT_EQ(frmAbout::Existing(), nullptr);
}

TEST_F(AboutBox, ThePictureOpensTheHomePageLikeTheLinkAndTheBoxStaysOpen) {
    // A lower-case "yes" still lets both the link label and the picture launch a URL.
    setSetting("IEEnhanced", QStringLiteral("yes"));
    frmAbout *box = ABOUT::ShowAboutBox();
    QTest::mouseClick(box->Label1, Qt::LeftButton);
    QTest::mouseClick(box->Picture2, Qt::LeftButton);
    ASSERT_EQ(launched.calls().size(), 2u);
    EXPECT_EQ(launched.calls()[0].url, QUrl(Vesk::HomePageAddress()));
    EXPECT_EQ(launched.calls()[1].url, launched.calls()[0].url);
    EXPECT_EQ(frmAbout::Existing(), box);
    EXPECT_TRUE(box->isVisible());
}

// In program mode with no browser named the links start nothing and say which
// box of the Preferences to fill.
TEST_F(AboutBox, LinksSayWhatToSetWithoutABrowserInProgramMode) {
    setSetting("IEEnhanced", QStringLiteral("NO"));
    frmAbout *box = ABOUT::ShowAboutBox();
    // One answer is queued for each box the click is expected to show.
    boxes.answer(dialogs::vbOK);
    QTest::mouseClick(box->Label1, Qt::LeftButton);
    boxes.answer(dialogs::vbOK);
    QTest::mouseClick(box->Label3, Qt::LeftButton);
    EXPECT_TRUE(launched.calls().empty());
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("\"Your Web Browser:\""))) << boxes.shown()[0].text.toStdString();
    // The mail link opens the help pages when the build names no support address.
    EXPECT_TRUE(boxes.shown()[1].text.contains(Vesk::SupportMailAddress().isEmpty()
                                                   ? QStringLiteral("\"Your Web Browser:\"")
                                                   : QStringLiteral("\"Your E-Mail Reader\"")))
        << boxes.shown()[1].text.toStdString();
    // Every message box these links show uses the exclamation icon.
    for (const auto &shown : boxes.shown()) EXPECT_EQ(shown.icon(), dialogs::vbExclamation);
}

TEST_F(AboutBox, TheMailLinkWritesToSupportOrOpensTheHelpPages) {
    setSetting("IEEnhanced", QStringLiteral("YES"));
    QTest::mouseClick(ABOUT::ShowAboutBox()->Label3, Qt::LeftButton);
    ASSERT_EQ(launched.calls().size(), 1u);
    // The expected URL depends on whether the build names a support address.
    if (Vesk::SupportMailAddress().isEmpty()) {
        EXPECT_EQ(launched.calls()[0].url, QUrl(Vesk::HomePageAddress()));
    } else {
        EXPECT_EQ(launched.calls()[0].url, Vesk::MailToUrl(Vesk::SupportMailAddress()));
    }
}

TEST(CenterForm, CentresAnyWindowKeepingItsSize) {
    QWidget w;
    w.resize(200, 100);
    w.show();
    // The window is already shown, so its frame geometry is real when it is centred.
    ABOUT::CenterForm(&w);
    EXPECT_EQ(w.size(), QSize(200, 100));
    const QRect screen = w.screen()->geometry();
    EXPECT_LE(std::abs(w.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(w.frameGeometry().center().y() - screen.center().y()), 1);
}

namespace {

// Records every size a window takes and where its top-left corner stands then.
class ResizeRecorder : public QObject {
public:
    std::vector<QSize> sizes;
    std::vector<QPoint> corners;

protected:
    // Stores the size from each resize event and the widget's position at that moment. Returning
    // false lets the event reach the widget.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize) {
            auto *w = static_cast<QWidget *>(watched);
            sizes.push_back(static_cast<QResizeEvent *>(event)->size());
            corners.push_back(w->pos());
        }
        return false;
    }
};

}  // namespace

TEST(ZoomOpenForm, GrowsFromNothingInFifthsFromAFixedCornerThenCentres) {
    QWidget w;
    w.setFixedSize(100, 50);
    ResizeRecorder recorder;
    w.installEventFilter(&recorder);
    ABOUT::ZoomOpenForm(&w);
    // Each step adds a fifth of 100×50: 20 wide and 10 high, from 0×0 up to the full 100×50.
    const std::vector<QSize> expected = {QSize(0, 0),   QSize(20, 10), QSize(40, 20),
                                         QSize(60, 30), QSize(80, 40), QSize(100, 50)};
    EXPECT_EQ(recorder.sizes, expected);
    // Every step keeps the top-left corner of the first, so the window grows out from one fixed
    // point.
    for (const QPoint &corner : recorder.corners) EXPECT_EQ(corner, recorder.corners.front());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(100, 50));
    // The steps need a variable size, so the fixed size is restored afterwards: minimum and
    // maximum both equal 100×50 again.
    EXPECT_EQ(w.minimumSize(), QSize(100, 50));  // fixed again after the steps
    EXPECT_EQ(w.maximumSize(), QSize(100, 50));
    const QRect screen = w.screen()->geometry();
    EXPECT_LE(std::abs(w.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(w.frameGeometry().center().y() - screen.center().y()), 1);
}
