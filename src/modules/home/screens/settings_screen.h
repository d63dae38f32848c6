#pragma once

#include <QWidget>

namespace tessivo {

struct AppContext;

// Main page 7 of the home screen: opens the school-information page, writes a backup
// copy of the database into a folder the user picks, and shows the About dialog.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(AppContext& context, QWidget* parent = nullptr);

private:
    void navigateToSchoolInformation();
    void backupDatabase();
    void showAboutDialog();

    AppContext& m_context;
};

}  // namespace tessivo
