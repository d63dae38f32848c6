#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tessivo::test {

// A home folder of the whole test process's own, made before the application object: Qt's
// file dialogs keep their history below the home's configuration folder, which must not be
// the real one.
class ProcessHome {
public:
    ProcessHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

}  // namespace tessivo::test
