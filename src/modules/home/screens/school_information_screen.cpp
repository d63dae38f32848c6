/*
 * Builds the school-profile form and moves the profile between it and the school-info store. The
 * constructor lays out four text fields and a logo box in a scrolling card, stacks that card under
 * a standing-failure line, and puts Save below the stack. runFirstLoads then calls loadSchoolInfo,
 * which reads the store, reports any failure, fills the fields and decides whether Save is
 * offered. saveSchoolInfo validates the fields, builds a SchoolInfo from them, the held logo path
 * and the kept creation time, writes it through the store, and pops the page on success.
 * m_logoPath and the logo box change together, only through setLogoPath.
 */
#include "modules/home/screens/school_information_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/models/school_info.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/utils/validators.h"
#include "core/widgets/colors.h"
#include "modules/home/widgets/school_logo_box.h"
#include "shared/providers/school_info_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/form_validator.h"
#include "shared/widgets/message_bar.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// The trimmed text, or nothing when only blanks are left.
std::optional<QString> optionalText(const QString& text)
{
    // Blanks at both ends are dropped: "  12 Main St " gives "12 Main St", and "   " gives
    // nullopt, so the optional fields are never saved as blank text.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QLabel* darkLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // The dark colour comes first and the caller's style is appended after it, so the style only
    // adds size and weight.
    label->setStyleSheet(QStringLiteral("background: transparent; color: %1; ").arg(colors::kTextDark.name()) + style);
    return label;
}

}  // namespace

QString SchoolInformationScreen::validateSchoolName(const QString& text)
{
    // A name of only blanks fails, which matches the trim saveSchoolInfo applies to the name.
    return text.trimmed().isEmpty() ? QStringLiteral("School name is required") : QString();
}

QString SchoolInformationScreen::validatePhone(const QString& text)
{
    // The phone is optional: an empty field passes, and only a non-empty one is counted.
    if (text.isEmpty())
        return {};
    static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
    // Non-digits are removed from a copy before counting. "+91 98765 43210" keeps 12 digits and
    // passes; "12345" keeps 5 and fails.
    const qsizetype digits = QString(text).remove(nonDigit).size();
    return digits >= 10 && digits <= 12 ? QString() : QStringLiteral("Phone number must be 10-12 digits");
}

SchoolInformationScreen::SchoolInformationScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("SchoolInformationScreen"));
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);

    m_appBar = new AppBar(QStringLiteral("School Information"), true, this);
    // Back leaves through the navigator without saving anything.
    connect(m_appBar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });

    m_form = new FormValidator(this);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("schoolDetailsCard"));
    card->setProperty("card", true);
    auto* scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("schoolDetailsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This has no parent yet; the scroll area takes it at setWidget, once the form inside it is
    // built.
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("schoolDetails"));
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#schoolDetails { background: transparent; border: none; }"));
    auto* cardLayout = new QVBoxLayout(card);
    // The card's rounded border stays clear of the scrolling content.
    cardLayout->setContentsMargins(1, 1, 1, 1);
    cardLayout->addWidget(scroll);

    auto* form = new QVBoxLayout(details);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(0);
    form->addWidget(darkLabel(QStringLiteral("School Details"), QStringLiteral("font-size: 18px; font-weight: bold;"),
                              details));
    form->addSpacing(24);

    // Each field joins the form validator, so m_form->validate() in saveSchoolInfo checks every
    // one of them, and each field gets 16px of space below it.
    const auto addField = [&](const QString& objectName, const QString& label) {
        auto* field = new CustomTextField(label, details);
        field->setObjectName(objectName);
        m_form->addField(field);
        form->addWidget(field);
        form->addSpacing(16);
        return field;
    };
    m_name = addField(QStringLiteral("schoolNameField"), QStringLiteral("School Name"));
    m_name->setValidator(&SchoolInformationScreen::validateSchoolName);
    m_address = addField(QStringLiteral("addressField"), QStringLiteral("Address"));
    m_address->setMaxLines(3);
    m_phone = addField(QStringLiteral("phoneField"), QStringLiteral("Phone Number"));
    m_phone->setKeyboardType(CustomTextField::KeyboardType::Phone);
    // The filters keep typing to digits and at most 12 characters, which is the top of
    // validatePhone's range.
    m_phone->setInputFilters({input_filters::digitsOnly(), input_filters::maxLength(12)});
    m_phone->setValidator(&SchoolInformationScreen::validatePhone);
    m_email = addField(QStringLiteral("emailField"), QStringLiteral("Email"));
    m_email->setKeyboardType(CustomTextField::KeyboardType::Email);
    m_email->setValidator(&validators::email);

    form->addWidget(darkLabel(QStringLiteral("School Logo"), QStringLiteral("font-weight: 500;"), details));
    form->addSpacing(8);
    m_logoBox = new SchoolLogoBox(details);
    m_logoBox->setObjectName(QStringLiteral("logoBox"));
    connect(m_logoBox, &SchoolLogoBox::chooseRequested, this, &SchoolInformationScreen::pickLogo);
    // Clearing sets the path to nothing, so the next save stores no logo.
    connect(m_logoBox, &SchoolLogoBox::clearRequested, this, [this] { setLogoPath(std::nullopt); });
    form->addWidget(m_logoBox);
    form->addStretch(1);
    scroll->setWidget(details);

    // Offered once the profile is read.
    m_save = new CustomButton(QStringLiteral("Save School Information"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(pageBodyMargins());
    body->setSpacing(16);
    // A failed read stands in place of the form: empty fields would read as a school without
    // details, and saving them would replace the stored ones.
    m_body = new QStackedWidget(this);
    // The form card is page 0 of the stack; loadSchoolInfo returns to it once a read gives a
    // profile.
    m_body->addWidget(card);
    auto* standing = new StandingFailure(this);
    // m_loadFailure shows a failed read on this line above the stack.
    m_loadFailure.setStandingLine(standing);
    body->addWidget(standing);
    body->addWidget(m_body, 1);
    // Save sits outside the stack, so it stays visible whichever page the stack shows.
    body->addWidget(m_save);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addLayout(body, 1);

    // loadSchoolInfo goes to runFirstLoads together with m_loadFailure, the object it reports
    // into.
    runFirstLoads(this, m_context, [this] { loadSchoolInfo(); }, m_loadFailure);
}

void SchoolInformationScreen::loadSchoolInfo()
{
    SchoolInfoProvider& store = m_context.schoolInfo;
    // The read's outcome goes to m_loadFailure, which tells the messenger about a failure.
    // m_loadFailure then tests true while the read has failed, and both offerSave and
    // saveSchoolInfo rely on that.
    LoadOutcome load;
    load.read(QStringLiteral("Error loading school information: "), store.tryLoadSchoolInfo());
    m_loadFailure.finish(load, m_context.messenger);
    // A profile held from an earlier read stands, under the failure; without one the failure
    // takes the form's place.
    const std::optional<SchoolInfo>& profile = store.schoolInfo();
    // showLoadFailure is told whether a profile is held; its result says whether the failure now
    // stands in the form's place.
    const bool failureInPlace = showLoadFailure(m_body, m_loadFailure, profile.has_value());
    // Held details may be older than the stored ones: saving them would write over what another
    // program changed, so Save waits for a read that succeeds.
    offerSave(!m_loadFailure && profile);
    // When the failure stands in place, or the store holds no profile, the fields are left as they
    // are.
    if (failureInPlace || !profile)
        return;
    // Back to the form, in case an earlier failed read had replaced it.
    m_body->setCurrentIndex(0);
    m_name->setText(profile->schoolName);
    m_address->setText(profile->address.value_or(QString()));
    m_phone->setText(profile->phoneNo.value_or(QString()));
    m_email->setText(profile->email.value_or(QString()));
    setLogoPath(profile->logoPath);
    // The creation time is kept only from a profile with an id; otherwise the first save stamps it
    // with the current time.
    if (profile->id)
        m_createdAt = profile->createdAt;
}

void SchoolInformationScreen::pickLogo()
{
    // A cancelled dialog and an empty path both leave the current logo in place.
    const std::optional<QString> picked = m_context.fileDialogs.openImageFile(image_types::kCommon);
    if (picked && !picked->isEmpty())
        setLogoPath(picked);
}

void SchoolInformationScreen::setLogoPath(const std::optional<QString>& path)
{
    // Only the path is held. saveSchoolInfo writes it as it stands, and the file stays where it
    // lies.
    m_logoPath = path;
    m_logoBox->setLogoPath(path);
}

void SchoolInformationScreen::offerSave(bool offered)
{
    // Without an offer, the button is given an empty action in place of the save.
    m_save->setOnPressed(offered ? std::function<void()>([this] { saveSchoolInfo(); }) : std::function<void()>());
}

void SchoolInformationScreen::saveSchoolInfo()
{
    // However it is reached, no save writes the details a failed read left standing.
    if (m_loadFailure || !m_form->validate())
        return;
    // The button shows loading around the write and stops before either outcome is reported.
    m_save->setLoading(true);

    // One clock reading serves both times, so a first save has createdAt equal to updatedAt.
    const QDateTime now = m_context.clock.now();
    SchoolInfo profile;
    profile.schoolName = m_name->text().trimmed();
    profile.address = optionalText(m_address->text());
    profile.phoneNo = optionalText(m_phone->text());
    profile.email = optionalText(m_email->text());
    profile.logoPath = m_logoPath;
    profile.createdAt = m_createdAt.value_or(now);
    profile.updatedAt = now;
    const Result<void> saved = m_context.schoolInfo.trySaveSchoolInfo(profile);

    m_save->setLoading(false);
    if (!saved) {
        // The store's error is added to the message as its reason.
        m_context.messenger.show(
            store_failure::withReason(QStringLiteral("Failed to save school information"), saved.error()),
            MessageKind::Failure);
        return;
    }
    m_context.messenger.show(QStringLiteral("School information saved successfully!"), MessageKind::Success);
    // Only a successful save leaves the page; after a failure the form keeps its entries for
    // another try.
    m_context.navigator.pop();
}

}  // namespace tessivo
