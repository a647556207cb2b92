/*
 * A font dialog. The constructor fills a list of printable families, a size list limited to the
 * request's range, style and effect check boxes and a colour list, then sets them from the
 * request's current font, and only after that connects the change signals. choice() reads the
 * controls back into a FontChoice, applying the same size limits and falling back to the request's
 * values where the controls give nothing usable. updateSample draws exactly that choice, so the
 * sample always matches what the dialog will return. The effects group, including the colour, is
 * hidden unless the request asks for effects, and the request's colour is then kept.
 */
#include "platform/commondialog/FontColorDialog.h"
#include "platform/fonts/Colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/printer/Printer.h"

namespace commondialog {
namespace {


// The installed families that print, and the Windows font names that map to
// one of them, so that a stored "Arial" is found again by its own name.
QStringList familyNames() {
    QStringList names;
    // Only families that printer::FontExists accepts are listed.
    for (const QString &family : QFontDatabase::families())
        if (printer::FontExists(family)) names << family;
    for (const char *windowsName : {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"}) {
        const QString name = QString::fromLatin1(windowsName);
        // An extra name is added only when it is not already listed (ignoring case) and FontExists
        // accepts it.
        if (!names.contains(name, Qt::CaseInsensitive) && printer::FontExists(name)) names << name;
    }
    names.removeDuplicates();
    // Sorted ignoring case, so the order does not depend on the font database.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Six significant digits drop trailing zeros: 12.0 gives "12" and 10.5 gives "10.5", so list items
// and findText agree.
QString sizeText(double size) {
    return QString::number(size, 'g', 6);
}

}  // namespace

// The values are in the same BGR integer form as FontChoice::color and are drawn with
// colors::FromBgr; the table order is the list order.
const std::vector<std::pair<QString, int>> &FontColorDialog::BasicColors() {
    static const std::vector<std::pair<QString, int>> colors = {
        {QStringLiteral("Black"), 0x000000},  {QStringLiteral("Maroon"), 0x000080},
        {QStringLiteral("Green"), 0x008000},  {QStringLiteral("Olive"), 0x008080},
        {QStringLiteral("Navy"), 0x800000},   {QStringLiteral("Purple"), 0x800080},
        {QStringLiteral("Teal"), 0x808000},   {QStringLiteral("Gray"), 0x808080},
        {QStringLiteral("Silver"), 0xC0C0C0}, {QStringLiteral("Red"), 0x0000FF},
        {QStringLiteral("Lime"), 0x00FF00},   {QStringLiteral("Yellow"), 0x00FFFF},
        {QStringLiteral("Blue"), 0xFF0000},   {QStringLiteral("Fuchsia"), 0xFF00FF},
        {QStringLiteral("Aqua"), 0xFFFF00},   {QStringLiteral("White"), 0xFFFFFF},
    };
    return colors;
}

// request_ keeps the request so choice() can fall back to its values and limits later.
FontColorDialog::FontColorDialog(const FontRequest &request, QWidget *parent) : QDialog(parent), request_(request) {
    setWindowTitle(QStringLiteral("Font"));
    auto *grid = new QGridLayout;

    auto *fontLabel = new QLabel(QStringLiteral("&Font:"));
    grid->addWidget(fontLabel, 0, 0);
    familyEdit_ = new QLineEdit;
    fontLabel->setBuddy(familyEdit_);
    families_ = new QListWidget;
    families_->addItems(familyNames());
    grid->addWidget(familyEdit_, 1, 0);
    grid->addWidget(families_, 2, 0);

    auto *sizeLabel = new QLabel(QStringLiteral("&Size:"));
    grid->addWidget(sizeLabel, 0, 1);
    sizes_ = new QComboBox;
    sizeLabel->setBuddy(sizes_);
    sizes_->setEditable(true);
    // Without limits the range is 1..1638. Example: Min 10 and Max 20 keep only 10, 11, 12, 14,
    // 16, 18 and 20 in the list.
    const double low = request.limitSizes() ? request.min : 1;
    const double high = request.limitSizes() ? request.max : 1638;
    for (double size : {8.0, 9.0, 10.0, 11.0, 12.0, 14.0, 16.0, 18.0, 20.0, 22.0, 24.0, 26.0, 28.0, 36.0, 48.0, 72.0})
        if (size >= low && size <= high) sizes_->addItem(sizeText(size));
    // Two decimals in the C locale, so the decimal point is "." just as QLocale::c() expects when
    // choice() parses the text.
    auto *validator = new QDoubleValidator(low, high, 2, sizes_);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    sizes_->setValidator(validator);
    grid->addWidget(sizes_, 1, 1, Qt::AlignTop);

    auto *style = new QVBoxLayout;
    bold_ = new QCheckBox(QStringLiteral("&Bold"));
    italic_ = new QCheckBox(QStringLiteral("&Italic"));
    style->addWidget(bold_);
    style->addWidget(italic_);
    style->addStretch();
    grid->addLayout(style, 2, 1);

    auto *effects = new QGroupBox(QStringLiteral("Effects"));
    auto *effectsLayout = new QVBoxLayout(effects);
    underline_ = new QCheckBox(QStringLiteral("&Underline"));
    strikethru_ = new QCheckBox(QStringLiteral("Stri&keout"));
    colors_ = new QComboBox;
    for (const auto &[name, value] : BasicColors()) {
        QPixmap swatch(16, 16);
        swatch.fill(colors::FromBgr(value));
        colors_->addItem(QIcon(swatch), name, value);
    }
    effectsLayout->addWidget(strikethru_);
    effectsLayout->addWidget(underline_);
    auto *colorLabel = new QLabel(QStringLiteral("&Color:"));
    colorLabel->setBuddy(colors_);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(colors_);
    // Hiding the group also hides the colour list; choice() then returns the request's colour.
    effects->setVisible(request.showEffects());
    grid->addWidget(effects, 3, 0);

    sample_ = new QLabel(QStringLiteral("AaBbYyZz"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(160, 60);
    sample_->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(sample_, 3, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    if (request.flags & cdlCFApply) buttons->addButton(QDialogButtonBox::Apply);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Start from what the dialog holds, as the control did.
    const FontChoice &c = request.current;
    selectFamily(c.name);
    // The shown size is clamped when limits apply; a size of 0 leaves the box empty.
    const QString size =
        c.size > 0 ? sizeText(request.limitSizes() ? std::clamp(c.size, low, high) : c.size) : QString();
    // A listed size is selected in the list, any other stands in the box alone.
    if (const int row = size.isEmpty() ? -1 : sizes_->findText(size); row >= 0)
        sizes_->setCurrentIndex(row);
    else
        sizes_->setCurrentIndex(-1);
    // Set after the index, because selecting no row clears the edit text.
    sizes_->setEditText(size);
    bold_->setChecked(c.bold);
    italic_->setChecked(c.italic);
    underline_->setChecked(c.underline);
    strikethru_->setChecked(c.strikethru);
    // Masked to 24 bits to match the list data. A colour not in the list gets its own "Custom"
    // entry at the end.
    int colorRow = colors_->findData(c.color & 0xFFFFFF);
    if (colorRow < 0) {
        QPixmap swatch(16, 16);
        swatch.fill(colors::FromBgr(c.color));
        colors_->addItem(QIcon(swatch), QStringLiteral("Custom"), c.color & 0xFFFFFF);
        colorRow = colors_->count() - 1;
    }
    colors_->setCurrentIndex(colorRow);

    connect(familyEdit_, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Typing moves to the first family that starts with the text, ignoring case.
        const auto found = families_->findItems(text, Qt::MatchStartsWith);
        if (!found.isEmpty()) families_->setCurrentItem(found.front());
    });
    connect(families_, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        // While the user types in the edit box, it is not overwritten, so partial text stays as
        // typed.
        if (!familyEdit_->hasFocus()) familyEdit_->setText(text);
        updateSample();
    });
    for (QCheckBox *box : {bold_, italic_, underline_, strikethru_})
        connect(box, &QCheckBox::toggled, this, &FontColorDialog::updateSample);
    connect(sizes_, &QComboBox::currentTextChanged, this, &FontColorDialog::updateSample);
    connect(colors_, &QComboBox::currentIndexChanged, this, &FontColorDialog::updateSample);
    updateSample();
}

void FontColorDialog::selectFamily(const QString &name) {
    // MatchFixedString compares the whole name, ignoring case.
    auto found = families_->findItems(name.trimmed(), Qt::MatchFixedString);
    if (found.isEmpty() && printer::FontExists(name)) {
        // A name known only through a substitute still reads as itself.
        families_->addItem(name.trimmed());
        families_->sortItems();
        found = families_->findItems(name.trimmed(), Qt::MatchFixedString);
    }
    if (!found.isEmpty()) {
        families_->setCurrentItem(found.front());
        families_->scrollToItem(found.front(), QAbstractItemView::PositionAtCenter);
        familyEdit_->setText(found.front()->text());
    } else {
        // An unknown name stays only in the edit box; no list item is selected for it.
        familyEdit_->setText(name.trimmed());
    }
}

FontChoice FontColorDialog::choice() const {
    FontChoice c;
    // The name comes from the selected list item, not from the edit box.
    c.name = families_->currentItem() ? families_->currentItem()->text() : QString();
    bool ok = false;
    c.size = QLocale::c().toDouble(sizes_->currentText().trimmed(), &ok);
    // Text that does not parse, an empty box included, keeps the request's size.
    if (!ok) c.size = request_.current.size;
    // 0 is no size at all (an empty box on a first use): the caller keeps the size
    // it has rather than taking the lower limit.
    if (c.size <= 0)
        c.size = 0;
    else if (request_.limitSizes())
        c.size = std::clamp(c.size, request_.min, request_.max);
    c.bold = bold_->isChecked();
    c.italic = italic_->isChecked();
    c.underline = underline_->isChecked();
    c.strikethru = strikethru_->isChecked();
    // The list's colour counts only when effects were offered.
    c.color = request_.showEffects() ? colors_->currentData().toInt() : request_.current.color;
    return c;
}

void FontColorDialog::updateSample() {
    const FontChoice c = choice();
    QFont font(c.name);
    // A size of 0 keeps the font's default point size.
    if (c.size > 0) font.setPointSizeF(c.size);
    font.setBold(c.bold);
    font.setItalic(c.italic);
    font.setUnderline(c.underline);
    font.setStrikeOut(c.strikethru);
    sample_->setFont(font);
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, colors::FromBgr(c.color));
    sample_->setPalette(palette);
}

}  // namespace commondialog
