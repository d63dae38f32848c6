/*
 * Paints the staff cards of the payroll list and builds what each card shows and offers.
 * staffCardTexts turns a Staff into the card's strings once per member; paint reads them back
 * under TextsRole and lays out the avatar on the left, a salary column right-aligned against the
 * menu button, and the name, chips and e-mail between the two. Fonts and their metrics are built
 * once in a shared static that both cardHeight and paint use, so the fixed card height and the
 * middle column's layout always agree. StaffCardMenu adds its generate, edit and delete entries in
 * that order.
 */
#include "modules/payroll/widgets/staff_card.h"

#include "core/utils/number_format.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/info_chip.h"

#include <QApplication>
#include <QPainter>

namespace tessivo {

namespace {

const QColor kAvatarFill = QColor::fromRgba(0x1A2196F3u);    // the primary blue at 10 %
const QColor kAvatarBorder = QColor::fromRgba(0x4D2196F3u);  // at 30 %
constexpr int kNamePixels = 16;
constexpr int kSmallPixels = 12;
constexpr int kSalaryPixels = 16;
constexpr int kEmailIcon = 14;
constexpr int kLineGap = 4;
constexpr int kChipGap = 8;

using card_face::pixelFont;

// Made once: a scroll paints many cards a frame.
struct CardFonts {
    // Members initialize in declaration order, so each metrics object is built from a font that
    // already exists and middleHeight reads chipHeight and emailRow already set; reordering the
    // fields would read values not yet initialized.
    QFont name = pixelFont(kNamePixels, QFont::Bold);
    QFont small = pixelFont(kSmallPixels);
    QFont salary = pixelFont(kSalaryPixels, QFont::Bold);
    QFontMetrics nameMetrics{name};
    QFontMetrics smallMetrics{small};
    QFontMetrics salaryMetrics{salary};
    // The chip row's height comes from a chip sized for a short sample text and is used as the row
    // height for both the code and the position chip.
    int chipHeight = InfoChip::sizeFor(QStringLiteral("ID")).height();
    int emailRow = qMax(kEmailIcon, smallMetrics.height());
    // The middle column is the name line, a gap, the chip row, a gap and the e-mail row, stacked.
    int middleHeight = nameMetrics.height() + kLineGap + chipHeight + kLineGap + emailRow;
};

const CardFonts& cardFonts()
{
    // Built on the first call and kept for the rest of the program, so no paint rebuilds fonts or
    // metrics.
    static const CardFonts fonts;
    return fonts;
}

}  // namespace

StaffCardTexts staffCardTexts(const Staff& staff)
{
    StaffCardTexts texts;
    texts.name = staff.name;
    // The header's example "ID: STF001" comes from a staffId of "STF001".
    texts.code = QStringLiteral("ID: ") + staff.staffId;
    texts.position = staff.position;
    texts.hasEmail = staff.email.has_value();
    // hasEmail keeps whether an address exists, because email alone cannot tell a real address
    // from the "No email" placeholder.
    texts.email = staff.email.value_or(QStringLiteral("No email"));
    texts.salary = number_format::rupees(staff.monthlySalary, number_format::RupeeStyle::IndianWhole);
    return texts;
}

// The base is given the card height before the body runs; the photo cache falls back to a device
// pixel ratio of 1.0 when no application object exists.
StaffCardDelegate::StaffCardDelegate(QObject* parent)
    : CardListDelegate(cardHeight(), kGapBelow, parent),
      m_photos(kPhotoSize, qApp ? qApp->devicePixelRatio() : 1.0)
{
}

int StaffCardDelegate::cardHeight()
{
    // The taller of the 60-pixel photo and the middle column, plus padding above and below; with a
    // middle height of 70 and a padding of 16 the card is 102 high. The static computes it only
    // once.
    static const int height = qMax(kPhotoSize, cardFonts().middleHeight) + 2 * kPadding;
    return height;
}

void StaffCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto texts = index.data(TextsRole).value<StaffCardTexts>();
    const CardFonts& fonts = cardFonts();
    const QRect card = cardAt(option.rect);

    // save and restore bracket every font, pen and clip change below, so the next card starts from
    // the painter's previous state.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    card_face::paint(*painter, card);
    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    // The avatar: the photo filling the circle, or the person icon.
    const QRect photo(inner.left(), inner.center().y() - kPhotoSize / 2 + 1, kPhotoSize, kPhotoSize);
    // The thumbnail is looked up by the photo's absolute path from PhotoFileRole; the three
    // colours are the fill, the border and the icon colour.
    card_face::paintAvatar(*painter, photo, m_photos.thumbnail(index.data(PhotoFileRole).toString()),
                           {kAvatarFill, kAvatarBorder, colors::kPrimary});

    // The salary column, right-aligned before the menu button.
    const QRect menu = menuButtonAt(option.rect);
    const QString caption = QStringLiteral("Monthly Salary");
    // The column is as wide as the wider of the caption and the amount, so both lines right-align
    // on the same edge.
    const int salaryWidth = qMax(fonts.smallMetrics.horizontalAdvance(caption),
                                 fonts.salaryMetrics.horizontalAdvance(texts.salary));
    const int columnHeight = fonts.smallMetrics.height() + fonts.salaryMetrics.height();
    // The column ends 8 pixels left of the menu button and is centred vertically on the inner
    // rectangle.
    const QRect salary(menu.left() - 8 - salaryWidth, inner.center().y() - columnHeight / 2, salaryWidth,
                       columnHeight);
    painter->setFont(fonts.small);
    painter->setPen(colors::kGrey);
    painter->drawText(QRect(salary.left(), salary.top(), salaryWidth, fonts.smallMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, caption);
    painter->setFont(fonts.salary);
    painter->setPen(colors::kSuccess);
    painter->drawText(QRect(salary.left(), salary.top() + fonts.smallMetrics.height(), salaryWidth,
                            fonts.salaryMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, texts.salary);

    // The middle column: name, chips, e-mail.
    const int left = photo.right() + 1 + 16;
    // Clamped at zero so a very narrow card gives empty text rectangles instead of a negative
    // width.
    const int width = qMax(0, salary.left() - 16 - left);
    int y = inner.top() + (inner.height() - fonts.middleHeight) / 2;
    painter->setFont(fonts.name);
    painter->setPen(colors::kTextDark);
    painter->drawText(QRect(left, y, width, fonts.nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      fonts.nameMetrics.elidedText(texts.name, Qt::ElideRight, width));
    y += fonts.nameMetrics.height() + kLineGap;

    // The chips draw at their natural widths, so the clip keeps a long position chip from running
    // into the salary column.
    painter->setClipRect(QRect(left, y, width, fonts.chipHeight));
    // InfoChip::paint's return value, added to left, places the position chip kChipGap pixels
    // after the code chip.
    const int x = left + InfoChip::paint(*painter, QPoint(left, y), texts.code) + kChipGap;
    InfoChip::paint(*painter, QPoint(x, y), texts.position);
    painter->setClipping(false);
    y += fonts.chipHeight + kLineGap;

    // The icon is centred in the e-mail row, which is as tall as the larger of the icon and the
    // small font.
    const int iconTop = y + (fonts.emailRow - kEmailIcon) / 2;
    painter->drawPixmap(left, iconTop, icons::pixmap(QStringLiteral("email"), colors::kGrey, kEmailIcon));
    const int textLeft = left + kEmailIcon + 4;
    const int textRoom = qMax(0, left + width - textLeft);
    painter->setFont(fonts.small);
    painter->setPen(colors::kGrey);
    painter->drawText(QRect(textLeft, y, textRoom, fonts.emailRow), Qt::AlignLeft | Qt::AlignVCenter,
                      fonts.smallMetrics.elidedText(texts.email, Qt::ElideRight, textRoom));

    // The menu button is painted last so nothing else covers it.
    paintMenuButton(painter, menu);
    painter->restore();
}

StaffCardMenu::StaffCardMenu(QWidget* parent) : CardMenu(parent)
{
    setObjectName(QStringLiteral("staffCardMenu"));
    m_generate = addEntry(QStringLiteral("payment"), colors::kPrimary, QStringLiteral("Generate Payroll"),
                          QStringLiteral("generatePayrollAction"));
    m_edit = addEditEntry();
    m_delete = addDeleteEntry();
}

}  // namespace tessivo
