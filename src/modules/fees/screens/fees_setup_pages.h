#pragma once

class QWidget;

namespace tessivo {

struct AppContext;

// The fee set-up pages that the fee collection page pushes directly, without a route.
QWidget* createFeesTypeScreen(AppContext& context);
QWidget* createFeesCategoryScreen(AppContext& context);

}  // namespace tessivo
