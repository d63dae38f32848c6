#pragma once

#include "core/utils/excel_export_util.h"
#include "shared/widgets/busy_cursor.h"

#include <optional>

namespace tessivo {

class Messenger;

// A workbook export told through the program's busy cursor and message bar.
class MessageBarExportFeedback final : public ExportFeedback {
public:
    explicit MessageBarExportFeedback(Messenger& messenger) : m_messenger(messenger) {}

    void setBusy(bool busy) override;
    void succeeded(const QString& text) override;
    void failed(const QString& text) override;

private:
    Messenger& m_messenger;
    std::optional<BusyCursor> m_busy;
};

}  // namespace tessivo
