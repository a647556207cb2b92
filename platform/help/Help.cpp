#include "platform/help/Help.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace help {

namespace {

// A plain browser window of its own, not owned by any window of the program, so
// it opens even while the main window is minimised. One window serves every
// request.
class BrowserBackend : public Backend {
public:
    void showContents(const QString &file) override {
        if (!window_) {
            window_ = new QTextBrowser;
            window_->setAttribute(Qt::WA_DeleteOnClose);
            window_->setOpenExternalLinks(true);
            window_->resize(640, 520);
        }
        window_->setWindowTitle(QStringLiteral("Dorvane Help"));
        if (QFileInfo::exists(file)) {
            window_->setSearchPaths({QFileInfo(file).absolutePath()});
            window_->setSource(QUrl::fromLocalFile(file));
        } else {
            window_->setHtml(QStringLiteral("<p>The help pages were not found at %1.</p>").arg(file.toHtmlEscaped()));
        }
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
    }

private:
    QPointer<QTextBrowser> window_;
};

std::unique_ptr<Backend> &current() {
    static std::unique_ptr<Backend> b = std::make_unique<BrowserBackend>();
    return b;
}

}  // namespace

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend) {
    auto previous = std::move(current());
    current() = backend ? std::move(backend) : std::make_unique<BrowserBackend>();
    return previous;
}

void ShowHelpContents(const QString &helpFile) {
    current()->showContents(helpFile);
}

}  // namespace help
