#pragma once

#include <QDateTime>
#include <QString>
#include "shared/widgets/page_states.h"

#include <QWidget>

#include <optional>

namespace tessivo {

struct AppContext;
class AppBar;
class CustomButton;
class CustomTextField;
class FormValidator;
class SchoolLogoBox;

// The form for the school's profile, pushed from the settings page: name, address,
// phone, e-mail and the path of a logo file (kept where it lies, never copied). It loads
// the shared profile after its first frame and leaves after a successful save.
class SchoolInformationScreen : public QWidget {
    Q_OBJECT
public:
    explicit SchoolInformationScreen(AppContext& context, QWidget* parent = nullptr);

    // The form's checks, in the order the page runs them; each gives the message or an empty text.
    static QString validateSchoolName(const QString& text);
    static QString validatePhone(const QString& text);

    AppBar* appBar() const { return m_appBar; }
    const std::optional<QString>& logoPath() const { return m_logoPath; }

private:
    void loadSchoolInfo();
    void pickLogo();
    void setLogoPath(const std::optional<QString>& path);
    void offerSave(bool offered);
    void saveSchoolInfo();

    AppContext& m_context;
    AppBar* m_appBar = nullptr;
    FormValidator* m_form = nullptr;
    CustomTextField* m_name = nullptr;
    CustomTextField* m_address = nullptr;
    CustomTextField* m_phone = nullptr;
    CustomTextField* m_email = nullptr;
    SchoolLogoBox* m_logoBox = nullptr;
    CustomButton* m_save = nullptr;
    QStackedWidget* m_body = nullptr;
    LoadFailure m_loadFailure;
    std::optional<QString> m_logoPath;
    // The stored profile's creation time, kept by every save of it.
    std::optional<QDateTime> m_createdAt;
};

}  // namespace tessivo
