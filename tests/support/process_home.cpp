/*
 * Points HOME at a fresh temporary folder and unsets the XDG folders, so they fall back beneath
 * it.
 */
#include "process_home.h"

#include <QFile>

namespace tessivo::test {

ProcessHome::ProcessHome()
{
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
}

}  // namespace tessivo::test
