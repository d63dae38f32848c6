#include "modules/fees/screens/fees_setup_pages.h"

#include "app/app_context.h"
#include "app/plain_page.h"

namespace tessivo {

// Stand-ins until the set-up pages are built.
QWidget* createFeesTypeScreen(AppContext& context)
{
    return new PlainPage(QStringLiteral("FeesTypeScreen"), QStringLiteral("Fee Types"), QStringLiteral("Fee Types"),
                         context.navigator);
}

QWidget* createFeesCategoryScreen(AppContext& context)
{
    return new PlainPage(QStringLiteral("FeesCategoryScreen"), QStringLiteral("Fee Categories"),
                         QStringLiteral("Fee Categories"), context.navigator);
}

}  // namespace tessivo
