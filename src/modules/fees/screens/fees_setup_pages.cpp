/*
 * Builds the fee type page and the fee category page as plain widgets from the app context.
 */
#include "modules/fees/screens/fees_setup_pages.h"

#include "modules/fees/screens/fees_category_screen.h"
#include "modules/fees/screens/fees_type_screen.h"

namespace tessivo {

QWidget* createFeesTypeScreen(AppContext& context)
{
    return new FeesTypeScreen(context);
}

QWidget* createFeesCategoryScreen(AppContext& context)
{
    return new FeesCategoryScreen(context);
}

}  // namespace tessivo
