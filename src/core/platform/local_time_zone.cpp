/*
 * Points TZ at the system zone file when TZ is unset and that file exists; otherwise it changes
 * nothing.
 */
#include "core/platform/local_time_zone.h"

#include <QFileInfo>
#include <QtGlobal>

namespace tessivo {

void keepLocalTimeZoneLoaded()
{
    static const char kSystemZoneFile[] = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(kSystemZoneFile)))
        return;
    qputenv("TZ", QByteArray(":") + kSystemZoneFile);
}

}  // namespace tessivo
