#include "app/startup.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

namespace tessivo {

QString databaseOpenFailureText(const QString& path, const QString& error)
{
    return QStringLiteral("The database could not be opened.\n") + path + QLatin1Char('\n') + error;
}

void configureApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessivo"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace tessivo
