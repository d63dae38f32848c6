#pragma once

#include <QWidget>

class QLabel;

namespace tessivo {

class AppBar;
class Navigator;

// A page that shows one line of text in its centre. It stands in for pages that are
// not built yet (named like the real class, showing its title) and serves as the
// salary-slip route's error page.
class PlainPage : public QWidget {
    Q_OBJECT
public:
    // A main page of the home screen.
    PlainPage(const QString& objectName, const QString& text, QWidget* parent = nullptr);
    // A page above the home page, with its own app bar whose back arrow pops it.
    PlainPage(const QString& objectName, const QString& barTitle, const QString& text, Navigator& navigator,
              QWidget* parent = nullptr);

    QString text() const;
    AppBar* appBar() const { return m_appBar; }

private:
    void addBody(const QString& text);

    AppBar* m_appBar = nullptr;
    QLabel* m_text = nullptr;
};

}  // namespace tessivo
