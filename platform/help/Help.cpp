#include "platform/help/Help.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace help {

namespace {

std::function<void(QWidget *)> &placement() {
    static std::function<void(QWidget *)> place;
    return place;
}

// A plain browser window of its own, not owned by any window of the program, so
// it opens even while the main window is minimised. One window serves every
// request.
class BrowserBackend : public Backend {
public:
    void showContents(const QString &file) override {
        if (!window_) {
            window_ = new QTextBrowser;
            window_->setObjectName(QStringLiteral("HelpBrowser"));
            window_->setAttribute(Qt::WA_DeleteOnClose);
            window_->setOpenExternalLinks(true);
            window_->resize(640, 520);
            if (placement()) placement()(window_);
        }
        window_->setWindowTitle(QStringLiteral("Dorvane Help"));
        const Location at = SplitLocation(file);
        if (QFileInfo::exists(at.page)) {
            window_->setSearchPaths({QFileInfo(at.page).absolutePath()});
            QUrl url = QUrl::fromLocalFile(at.page);
            if (!at.anchor.isEmpty()) url.setFragment(at.anchor);
            window_->setSource(url);
        } else {
            window_->setHtml(QStringLiteral("<p>The help pages were not found at %1.</p>").arg(at.page.toHtmlEscaped()));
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

void SetPlacement(std::function<void(QWidget *)> place) {
    placement() = std::move(place);
}

void ShowHelpContents(const QString &helpFile) {
    current()->showContents(helpFile);
}

Location SplitLocation(const QString &helpFile) {
    const qsizetype hash = helpFile.lastIndexOf(QLatin1Char('#'));
    // A "#" inside a folder name is part of the path, not an anchor.
    if (hash < 0 || helpFile.indexOf(QLatin1Char('/'), hash) >= 0) return {helpFile, QString()};
    return {helpFile.left(hash), helpFile.mid(hash + 1)};
}

}  // namespace help
