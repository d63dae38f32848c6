#pragma once

#include "core/platform/file_dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tessivo::test {

// Answers the file dialogs from queues filled by the test; an empty queue answers
// as a cancel. Records every request so a test can check the title and filter.
class FakeFileDialogs final : public FileDialogs {
public:
    struct Request {
        enum class Kind { OpenImage, PickFolder, SaveFile } kind;
        QString title;
        QString suggestedName;
        QStringList extensions;
    };

    void answerOpenImage(std::optional<QString> path) { m_images.append(std::move(path)); }
    void answerPickFolder(std::optional<QString> path) { m_folders.append(std::move(path)); }
    void answerSaveFile(std::optional<QString> path) { m_saves.append(std::move(path)); }

    const QList<Request>& requests() const { return m_requests; }
    // Runs while an image dialog is open, as the desktop may act in the meantime.
    void whileImageOpen(std::function<void()> work) { m_whileOpen = std::move(work); }

    std::optional<QString> openImageFile(const QStringList& extensions) override
    {
        m_requests.append({Request::Kind::OpenImage, {}, {}, extensions});
        if (m_whileOpen)
            m_whileOpen();
        return next(m_images);
    }
    std::optional<QString> pickFolder(const QString& title) override
    {
        m_requests.append({Request::Kind::PickFolder, title, {}, {}});
        return next(m_folders);
    }
    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QStringList& extensions) override
    {
        m_requests.append({Request::Kind::SaveFile, title, suggestedName, extensions});
        return next(m_saves);
    }

private:
    static std::optional<QString> next(QList<std::optional<QString>>& queue)
    {
        return queue.isEmpty() ? std::nullopt : queue.takeFirst();
    }

    QList<std::optional<QString>> m_images;
    QList<std::optional<QString>> m_folders;
    QList<std::optional<QString>> m_saves;
    QList<Request> m_requests;
    std::function<void()> m_whileOpen;
};

}  // namespace tessivo::test
